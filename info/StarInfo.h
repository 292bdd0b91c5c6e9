// The star information record that the star information window shows, and its fill from a star
// of the chart's lists. Resolving stars and gathering what the star catalogues know of them
// belong to the star search; until it is built no record is filled.
#pragma once

class CObserverDoc;
class CSolarSystem;
class CStarCatalog;
class CStarLayer;

struct StarInfo {};

// Fills the record for a star of the chart by its StarObjectId (a visible Tycho-2 star, a GSC
// star or a GCVS variable); false when the star's catalogue data cannot be found.
inline bool FillStarInfoFromHit(const CStarLayer& layer, const CStarCatalog& catalog, CObserverDoc& observer,
                                CSolarSystem* solarSystem, int starObjectId, StarInfo& info) {
    return false;
}
