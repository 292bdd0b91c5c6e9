#include "StarInfo.h"

#include "StarLayer.h"

bool FillStarInfoFromHit(const CStarLayer& layer, const CStarCatalog& catalog, CObserverDoc&, CSolarSystem*,
                         int32_t id, StarInfo& info) {
    // An id outside the lists has no designation.
    std::string name = layer.GetStarDesignation(catalog, id, false);
    if (name.empty()) return false;
    info.Id = id;
    info.Name = std::move(name);
    return true;
}
