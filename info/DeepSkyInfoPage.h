// The page of a deep-sky object's information window: the object for the observer's time (type,
// brightness, size, apparent place, altitude, azimuth, hour angle, rise, transit and set), its
// names, the printed-atlas charts, then one section for each detail catalogue that knows it:
// revised NGC/IC, SAC, PGC, Milky Way globular clusters, galactic planetary nebulae; a catalogue
// that lists the object but is not in the data folder gets its heading and a line saying so. A
// table whose rows the record leaves all out is left out with its heading.
#pragma once

#include "DeepSkyDetails.h"
#include "InfoPageParts.h"

class CHtmlPage;

// Writes the heading and body (in.Name is the object's display name).
void WriteDeepSkyInfoPage(CHtmlPage& page, const DeepSkyObjectInfo& info, const InfoPageInputs& in);

// The sections on their own.
void WriteNgcIcSection(CHtmlPage& page, const NgcIcRecord& r);
void WriteSacSection(CHtmlPage& page, const SacRecord& r);
void WritePgcSection(CHtmlPage& page, const LedaRecord& r, const std::vector<std::string>& names);
void WriteGlobularClusterSection(CHtmlPage& page, const HarrisRecord& r);
void WritePlanetaryNebulaSection(CHtmlPage& page, const PnRecord& r);

// A catalogue position in hundredths of an arcsecond: "%02dh %02dm %04.1lfs" (tenths of a second of
// time, truncated) and "%c%1d°%02d' %02d\"" (whole arcseconds, truncated).
std::string FormatCatalogueRA(int32_t raCentiArcsec);
std::string FormatCatalogueDec(int32_t decCentiArcsec);
