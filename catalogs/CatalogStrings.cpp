/*
 * Supplies the fixed designation tables of the catalogues and turns a constellation's written form
 * into its index. The tables are constant data whose positions carry the meaning, so entries may
 * not be reordered. The lookup holds no state: it compares the text with the chart core's
 * abbreviations and genitives, and the loop index of the match is the answer.
 */
#include "CatalogStrings.h"

#include "StarFileAccess.h"

// The position is the Bayer letter index: "alpha" is 0, "pi" 15 and "omega" 23. The array size is
// fixed by the constant, so one entry too many does not compile, but one too few does and leaves a
// null pointer at the end.
const std::array<const char*, kGreekLetterCount> GreekLetterNames = {
    "alpha", "beta",  "gamma",  "delta",   "epsilon", "zeta", "eta",     "theta",
    "iota",  "kappa", "lambda", "mu",      "nu",      "xi",   "omicron", "pi",
    "rho",   "sigma", "tau",    "upsilon", "phi",     "chi",  "psi",     "omega",
};

// The variable-star letter names in the naming sequence: R..Z, RR..ZZ, AA..QZ (J is not used).
const std::array<const char*, kStarLetterCount> StarLetterTable = {
    "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "RR", "RS", "RT", "RU", "RV", "RW", "RX", "RY",
    "RZ", "SS", "ST", "SU", "SV", "SW", "SX", "SY", "SZ", "TT", "TU", "TV", "TW", "TX", "TY", "TZ", "UU",
    "UV", "UW", "UX", "UY", "UZ", "VV", "VW", "VX", "VY", "VZ", "WW", "WX", "WY", "WZ", "XX", "XY", "XZ",
    "YY", "YZ", "ZZ", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH", "AI", "AK", "AL", "AM", "AN", "AO",
    "AP", "AQ", "AR", "AS", "AT", "AU", "AV", "AW", "AX", "AY", "AZ", "BB", "BC", "BD", "BE", "BF", "BG",
    "BH", "BI", "BK", "BL", "BM", "BN", "BO", "BP", "BQ", "BR", "BS", "BT", "BU", "BV", "BW", "BX", "BY",
    "BZ", "CC", "CD", "CE", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN", "CO", "CP", "CQ", "CR", "CS",
    "CT", "CU", "CV", "CW", "CX", "CY", "CZ", "DD", "DE", "DF", "DG", "DH", "DI", "DK", "DL", "DM", "DN",
    "DO", "DP", "DQ", "DR", "DS", "DT", "DU", "DV", "DW", "DX", "DY", "DZ", "EE", "EF", "EG", "EH", "EI",
    "EK", "EL", "EM", "EN", "EO", "EP", "EQ", "ER", "ES", "ET", "EU", "EV", "EW", "EX", "EY", "EZ", "FF",
    "FG", "FH", "FI", "FK", "FL", "FM", "FN", "FO", "FP", "FQ", "FR", "FS", "FT", "FU", "FV", "FW", "FX",
    "FY", "FZ", "GG", "GH", "GI", "GK", "GL", "GM", "GN", "GO", "GP", "GQ", "GR", "GS", "GT", "GU", "GV",
    "GW", "GX", "GY", "GZ", "HH", "HI", "HK", "HL", "HM", "HN", "HO", "HP", "HQ", "HR", "HS", "HT", "HU",
    "HV", "HW", "HX", "HY", "HZ", "II", "IK", "IL", "IM", "IN", "IO", "IP", "IQ", "IR", "IS", "IT", "IU",
    "IV", "IW", "IX", "IY", "IZ", "KK", "KL", "KM", "KN", "KO", "KP", "KQ", "KR", "KS", "KT", "KU", "KV",
    "KW", "KX", "KY", "KZ", "LL", "LM", "LN", "LO", "LP", "LQ", "LR", "LS", "LT", "LU", "LV", "LW", "LX",
    "LY", "LZ", "MM", "MN", "MO", "MP", "MQ", "MR", "MS", "MT", "MU", "MV", "MW", "MX", "MY", "MZ", "NN",
    "NO", "NP", "NQ", "NR", "NS", "NT", "NU", "NV", "NW", "NX", "NY", "NZ", "OO", "OP", "OQ", "OR", "OS",
    "OT", "OU", "OV", "OW", "OX", "OY", "OZ", "PP", "PQ", "PR", "PS", "PT", "PU", "PV", "PW", "PX", "PY",
    "PZ", "QQ", "QR", "QS", "QT", "QU", "QV", "QW", "QX", "QY", "QZ",
};
// The whole text has to match, as nothing is trimmed or cut off here; a caller with a longer
// designation must first isolate the constellation part.
int FindConstellation(const std::string& text) {
    // All abbreviations are tried before the first genitive, so an abbreviation wins even when its
    // index is higher.
    for (int i = 0; i < kConstellationCount; ++i)
        if (starfiles::EqualsNoCase(text, ConstellationAbbreviation(i))) return i;
    // Both passes count with the same index, so either form of a name yields the same number.
    for (int i = 0; i < kConstellationCount; ++i)
        if (starfiles::EqualsNoCase(text, ConstellationGenitive(i))) return i;
    // -1 cannot be mistaken for a constellation, because valid indices start at 0.
    return -1;
}
