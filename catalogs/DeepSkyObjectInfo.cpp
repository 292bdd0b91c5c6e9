// The record of a deep-sky object's information window: the database record and names, the
// records of the detail catalogues that hold the object, and the object's place and
// rise/transit/set for the observer.

#include "AstroHelpers.h"
#include "Constellation.h"
#include "DataFolderCatalogs.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyReader.h"
#include "ObserverDoc.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kJ2000 = 2451545.0;

}  // namespace

bool CDeepSkyCatalog::GetObjectInfo(int32_t record, CObserverDoc& doc, CSolarSystem* solarSystem,
                                    DeepSkyObjectInfo& info) const {
    return FillObjectInfo(record, nullptr, doc, solarSystem, info);
}

bool CDeepSkyCatalog::GetVisibleObjectInfo(int entry, CObserverDoc& doc, CSolarSystem* solarSystem,
                                           DeepSkyObjectInfo& info) const {
    if (entry < 0 || entry >= static_cast<int>(m_Objects.size())) return false;
    const VisibleDeepSkyObject& object = m_Objects[static_cast<size_t>(entry)];
    return FillObjectInfo(object.Record, &object, doc, solarSystem, info);
}

bool CDeepSkyCatalog::FillObjectInfo(int32_t number, const VisibleDeepSkyObject* visible, CObserverDoc& doc,
                                     CSolarSystem* solarSystem, DeepSkyObjectInfo& info) const {
    info.HasNgcIc = info.HasSac = info.HasLeda = info.HasHarris = info.HasPn = 0;
    info.SourcesNotInDataFolder = 0;
    info.PopularName.clear();
    info.PopularNames.clear();
    info.SurfaceBrightness = kNoMagnitude;

    CDeepSkyReader reader;
    DeepSkyRecord record;
    if (!reader.Open() || !CDeepSkyReader::ReadRecord(number, record)) return false;
    info.Record = record;

    info.Names = reader.GetNames(record);
    if (info.Names.size() > static_cast<size_t>(kObjectInfoNameSlots))
        info.Names.resize(kObjectInfoNameSlots);

    // Each catalogue under its own Sources bit; a catalogue that has no record for the object, or
    // whose files are missing, leaves its flag 0. The chart's filler reads them in the order SAC,
    // NGC/IC, PGC, globular clusters, planetary nebulae; the one by record number reads the PGC
    // last. The catalogues are independent, so the order changes nothing but the file accesses.
    if (record.Sources & kSourceSac) info.HasSac = ReadSacDetails(number, info.Sac) ? 1 : 0;
    if (record.Sources & kSourceNgcIc) info.HasNgcIc = ReadNgcIcDetails(number, info.NgcIc) ? 1 : 0;
    if (visible && (record.Sources & kSourcePgc)) {
        info.HasLeda = ReadLedaDetails(number, info.Leda) ? 1 : 0;
        if (info.HasLeda) ReadLedaNames(info.Leda, info.LedaNames);
    }
    if (record.Sources & kSourceGlobularClusters)
        info.HasHarris = ReadHarrisDetails(number, info.Harris) ? 1 : 0;
    if (record.Sources & kSourcePlanetaryNebulae) info.HasPn = ReadPnDetails(number, info.Pn) ? 1 : 0;
    if (!visible && (record.Sources & kSourcePgc)) {
        info.HasLeda = ReadLedaDetails(number, info.Leda) ? 1 : 0;
        if (info.HasLeda) ReadLedaNames(info.Leda, info.LedaNames);
    }
    info.SourcesNotInDataFolder =
        static_cast<uint32_t>(record.Sources) & ~DeepSkySourcesInDataFolder() &
        (kSourceSac | kSourceNgcIc | kSourcePgc | kSourceGlobularClusters | kSourcePlanetaryNebulae);

    if (record.Flags & kDeepSkyHasPopularName) {
        std::string popular;
        if (CDeepSkyReader::GetPopularName(number, popular)) info.PopularName = popular;
    }
    info.PopularNames = DeepSkyPopularNames(info.Names);

    info.Type = static_cast<uint8_t>(record.Type & 0xFF);
    const double ra = record.RA / kDeepSkyUnitsPerDegree * kDegToRad;
    const double dec = record.Dec / kDeepSkyUnitsPerDegree * kDegToRad;

    if (visible) {
        info.Name = visible->Designation;
        info.Magnitude = visible->Magnitude;
        info.MajorSize = visible->MajorSize;
        info.MinorSize = visible->MinorSize;
        info.PositionAngle = visible->PositionAngle;
    } else {
        info.Name = reader.GetFirstName(record);
        if (info.Name.size() > kDesignationLength) info.Name.resize(kDesignationLength);
        info.Magnitude = record.Magnitude;
        info.MajorSize = record.MajorSize;
        info.MinorSize = record.MinorSize;
        info.PositionAngle = record.PositionAngle;
    }

    info.Constellation =
        static_cast<int16_t>(ConstellationFromPosition(ra * kRadToDeg, dec * kRadToDeg, kJ2000));

    info.RA2000 = ra;
    info.Dec2000 = dec;
    double raApparent = ra, decApparent = dec;
    MeanToApparent(doc, solarSystem, raApparent, decApparent, 0);
    info.RAApparent = raApparent;
    info.DecApparent = decApparent;
    RADecToAltAz(doc, raApparent, decApparent, info.Altitude, info.Azimuth);
    info.JulianDate = doc.JulianDate();
    doc.RiseSetTransit(raApparent, decApparent, info.Rise, info.Set, info.Transit);
    return true;
}
