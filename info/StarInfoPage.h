// The page of a star's information window: a summary with the star's brightness, distance,
// luminosity and current position, all its designations, the printed-atlas charts, links to the
// sections, then one section for each catalogue that knows the star (bright-star, Hipparcos,
// Tycho-2, GSC, WDS, binary orbits, GCVS) and the user's notes. Each section starts at its own
// anchor and ends with a link back to the top.
#pragma once

#include "InfoPageParts.h"
#include "StarInfo.h"

#include <string>
#include <vector>

class CHtmlPage;

// What the summary works out, besides writing it.
struct StarSummary {
    int16_t Magnitude = 9999;  // x 100; 9999 unknown
    bool HasDistance = false;
    double DistanceLy = 0, DistanceErrorLy = -1;  // error -1: unknown
    bool HasLuminosity = false;
    double Luminosity = 0, LuminosityError = -1;  // solar luminosities
};

// The summary's values for a record.
StarSummary ComputeStarSummary(const StarInfo& info);

// The GCVS brightest magnitude: round(100 x the number of the 7 characters at offset 36); 9999
// when the text is not a number.
int16_t GcvsSummaryMagnitude(const GcvsRecord& record);

// Writes the whole page body (anchors, heading, sections). names receives the designations in
// page order, each in its plain form (what Query and the picture search use).
void WriteStarInfoPage(CHtmlPage& page, const StarInfo& info, const InfoPageInputs& in,
                       std::vector<std::string>& names, int16_t& summaryMagnitude);
