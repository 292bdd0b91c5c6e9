// Object types: the integer code that, with an object's name, identifies an object everywhere
// (search, information windows, target lists, observing log, notes, data catalogs), and the one
// table of their display names.
#pragma once

#include <cstdint>

enum ObjectType : int32_t {
    kObjectAll = 0,
    kObjectGalaxy = 1,
    kObjectGalaxyCluster = 2,
    kObjectOpenCluster = 3,
    kObjectGlobularCluster = 4,
    kObjectPlanetaryNebula = 5,
    kObjectBrightNebula = 6,
    kObjectDarkNebula = 7,
    kObjectStar = 8,
    kObjectSupernovaRemnant = 9,
    kObjectQuasar = 10,
    kObjectRadioSource = 11,
    kObjectXRaySource = 12,
    kObjectPlanet = 100,
    kObjectComet = 101,
    kObjectAsteroid = 102,
    kObjectDoubleStar = 103,
    kObjectVariableStar = 104,
    kObjectUnknown = 9999,
};

struct ObjectTypeEntry {
    int32_t code;
    const char* name;
};

// The 19 types in list order ("All" first), then an entry with code -1 and no name that ends the
// table. Lists of types walk it from the first entry until a negative code.
extern const ObjectTypeEntry ObjectTypeTable[20];

// The display name of a code. Code 0 is looked up as 9999 ("Unknown"); a code not in the table
// also gives "Unknown". The text lives for the whole run.
const char* ObjectTypeName(int code);

// The name of a deep-sky type as the chart's lists, tooltips and information pages show it:
// "Unclassified" for 0 and for anything outside galaxy..X-ray source (1..12), else the type's
// name from the table.
const char* DeepSkyTypeText(int type);
