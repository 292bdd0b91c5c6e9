// Data catalog files (.cvd) made the way users make them: fixed-column text lines compiled by
// Catforge's compiler. A sample of NGC 2000.0 (Sinnott 1988, CDS VII/118) in its own layout, and
// synthetic catalogues of any size in a layout with two name fields, decimal positions, a
// magnitude, two sizes, a position angle and a type code.
#pragma once

#include "CatalogDefinition.h"

#include <cstdint>
#include <string>
#include <vector>

// ---- NGC 2000.0 sample ----

// Lines of NGC 2000.0 as the catalogue lays them out: name 1-5, type 7-9, RA 11-12 h and
// 14-17 decimal minutes, Dec sign 20, degrees 21-22, minutes 24-25, source 27, constellation
// 30-32, size limit 33, size 34-38 (arcminutes), magnitude 41-44, photographic flag 45,
// description 47-96; each line ends with CR LF.
inline constexpr int kNgcCount = 9;
inline constexpr int kNgcLength = 98;
extern const char* const kNgcLines[kNgcCount];

// Expected values, worked by hand from the lines: J2000 positions in degrees, magnitude x 100,
// size in arcseconds, symbol and ObjectType from the type rules.
struct NgcExpected {
    const char* name;
    double raDeg, decDeg;
    int magnitude, size, symbol, type;
};
extern const NgcExpected kNgcExpected[kNgcCount];

// The sample's definition: name prefix "NGC", type rules Gx, OC, Gb, Pl, Nb, one user symbol (a
// box).
CatalogDefinition NgcDefinition();

// Compiles the lines with the definition into folder/fileName (the data file written beside it);
// the path of the data catalog file, or "" when the compiler refused.
std::string CompileDataCatalog(const CatalogDefinition& definition, const std::vector<std::string>& lines,
                               const std::string& folder, const std::string& fileName);
// The NGC sample, its lines in reverse order (the compiler sorts them): folder/ngc.cvd.
std::string CompileNgc(const std::string& folder);

// ---- Synthetic catalogues ----

struct SyntheticObject {
    std::string name;   // columns 1-12
    std::string name2;  // columns 13-20
    double raDeg = 0;   // J2000
    double decDeg = 0;
    int magnitude = 9999;    // x 100, 9999 none (blank field)
    int majorSize = 0;       // arcseconds, 0 none (blank field)
    int minorSize = 0;       // arcseconds
    int positionAngle = -1;  // degrees, -1 none
    std::string typeCode =
        "Gx";  // Gx galaxy (3, 1), OC open cluster (5, 3), St star (9, 8), Nb (1, 6), Us (user 1, 0)
};

inline constexpr int kSyntheticLength = 80;  // 79 text columns and a line feed

// The layout: two name fields (prefixes "SYN " and "ALT "), RA in decimal degrees, Dec in signed
// decimal degrees, magnitude, major and minor size in arcseconds, position angle, type code with
// its rules, and one user symbol ("Cross").
CatalogDefinition SyntheticDefinition();
std::string SyntheticLine(const SyntheticObject& object);
// count objects spread evenly over the sphere (a fixed seed), with magnitudes from 2 to 16, a
// third without magnitude, two thirds with sizes.
std::vector<SyntheticObject> RandomObjects(int count, uint32_t seed);
std::vector<std::string> SyntheticLines(const std::vector<SyntheticObject>& objects);
