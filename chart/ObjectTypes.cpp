#include "ObjectTypes.h"

const ObjectTypeEntry ObjectTypeTable[20] = {
    {kObjectAll, "All"},
    {kObjectGalaxy, "Galaxy"},
    {kObjectGalaxyCluster, "Cluster of Galaxies"},
    {kObjectOpenCluster, "Open Cluster"},
    {kObjectGlobularCluster, "Globular Cluster"},
    {kObjectPlanetaryNebula, "Planetary Nebula"},
    {kObjectBrightNebula, "Bright Nebula"},
    {kObjectDarkNebula, "Dark Nebula"},
    {kObjectStar, "Star"},
    {kObjectSupernovaRemnant, "Supernova Remnant"},
    {kObjectQuasar, "Quasar"},
    {kObjectRadioSource, "Radio Source"},
    {kObjectXRaySource, "X-Ray Source"},
    {kObjectPlanet, "Planet"},
    {kObjectComet, "Comet"},
    {kObjectAsteroid, "Asteroid"},
    {kObjectDoubleStar, "Double Star"},
    {kObjectVariableStar, "Variable Star"},
    {kObjectUnknown, "Unknown"},
    {-1, nullptr},
};

namespace {
constexpr const char* kUnknownName = "Unknown";
constexpr const char* kUnclassifiedName = "Unclassified";
}  // namespace

const char* ObjectTypeName(int code) {
    if (code == kObjectAll) code = kObjectUnknown;
    for (const ObjectTypeEntry* e = ObjectTypeTable; e->code >= 0; ++e)
        if (e->code == code) return e->name;
    return kUnknownName;
}

const char* DeepSkyTypeText(int type) {
    if (type < kObjectGalaxy || type > kObjectXRaySource) return kUnclassifiedName;
    return ObjectTypeName(type);
}
