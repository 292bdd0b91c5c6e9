// The star information record: what the star information window shows of one star of the chart,
// filled from the star under the cursor. The star finder fills it with the star's catalogue data;
// until it is built the record holds the star's id in the chart's star lists and the name the
// chart shows it under.
#pragma once

#include <cstdint>
#include <string>

class CObserverDoc;
class CSolarSystem;
class CStarCatalog;
class CStarLayer;

struct StarInfo {
    int32_t Id = -1;   // StarObjectId: a visible Tycho-2 star, a GSC star or a GCVS variable
    std::string Name;  // Windows-1252
};

// Fills the record for a star of the chart's current star lists, by its StarObjectId; false when
// the id names no star of the lists (they were collected again since the id was taken).
bool FillStarInfoFromHit(const CStarLayer& layer, const CStarCatalog& catalog, CObserverDoc& observer,
                         CSolarSystem* solarSystem, int32_t id, StarInfo& info);
