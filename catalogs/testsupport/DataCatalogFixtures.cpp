/*
 * Builds small data catalogs by the route a user's text file takes: a definition describes fixed
 * columns, the lines are written to disk, and the compiler turns both into a data catalog file.
 * One half holds a fixed nebula sample with its expected results, the other generates lines of any
 * number from synthetic objects. The column numbers in a definition, the text of its lines and its
 * record length form one contract, so a change to one needs the others changed too. Field
 * references inside a definition are 0-based positions in Fields, with -1 for an unused slot.
 */
#include "DataCatalogFixtures.h"

#include "CatforgeDoc.h"
#include "DataCatalogCompiler.h"
#include "Format.h"

#include <cmath>
#include <fstream>
#include <random>

// The rows ascend by number and cover each type rule, two southern declinations, magnitudes
// followed by the flag "p", and a blank magnitude in NGC 7000.
const char* const kNgcLines[kNgcCount] = {
    "  224 Gx  00 42.7  +41 16 s  And  190.   3.5  ! Andromeda Galaxy = M31, eeB, eL, vmE            \r\n",
    "  869 OC  02 19.0  +57 09 s  Per   30.   4.3  ! h Persei, vL, vRi, vmC                          \r\n",
    " 1976 Nb  05 35.4  -05 27 s  Ori   66.   4.0  ! Orion Nebula = M42, eeB, eeL, eiF               \r\n",
    " 5194 Gx  13 29.9  +47 12 s  CVn  11.0   8.4  ! Whirlpool Galaxy = M51, vB, vL                  \r\n",
    " 6205 Gb  16 41.7  +36 28 s  Her  16.6   5.9  ! = M13, eB, vRi, vgeCM, st 11...                 \r\n",
    " 7000 Nb  20 58.8  +44 20 s  Cyg  120.        North America Nebula, pB, eL                      \r\n",
    " 7009 Pl  21 04.2  -11 22 s  Aqr   2.5   8.0p Saturn Nebula, !!, vB, S, ell                     \r\n",
    " 7662 Pl  23 25.9  +42 33 s  And   2.2   9.2p Blue Snowball, vB, pS, R                          \r\n",
    " 7790 OC  23 58.4  +61 13 s  Cas   5.0   8.5  pL, pRi, pC                                       \r\n",
};

// Worked values: 00 42.7 gives 42.7 / 60 * 15 = 10.675 degrees, and 190 arcminutes give 190 * 60 =
// 11400 arcseconds. The minus sign stands outside the parentheses so that it covers the minutes
// too: -05 27 is -5.45, not -4.55. The blank magnitude of NGC 7000 is expected as 9999.
const NgcExpected kNgcExpected[kNgcCount] = {
    {"NGC  224", (0 + 42.7 / 60) * 15, 41 + 16 / 60.0, 350, 11400, 3, 1},
    {"NGC  869", (2 + 19.0 / 60) * 15, 57 + 9 / 60.0, 430, 1800, 5, 3},
    {"NGC 1976", (5 + 35.4 / 60) * 15, -(5 + 27 / 60.0), 400, 3960, 1, 6},
    {"NGC 5194", (13 + 29.9 / 60) * 15, 47 + 12 / 60.0, 840, 660, 3, 1},
    {"NGC 6205", (16 + 41.7 / 60) * 15, 36 + 28 / 60.0, 590, 996, 4, 4},
    {"NGC 7000", (20 + 58.8 / 60) * 15, 44 + 20 / 60.0, 9999, 7200, 1, 6},
    {"NGC 7009", (21 + 4.2 / 60) * 15, -(11 + 22 / 60.0), 800, 150, 6, 5},
    {"NGC 7662", (23 + 25.9 / 60) * 15, 42 + 33 / 60.0, 920, 132, 6, 5},
    {"NGC 7790", (23 + 58.4 / 60) * 15, 61 + 13 / 60.0, 850, 300, 5, 3},
};

CatalogDefinition NgcDefinition() {
    CatalogDefinition d;
    d.Title = "NGC 2000.0 (sample)";
    d.Notes = "Sinnott 1988, Sky Catalogue 2000.0";
    d.RecordLength = kNgcLength;
    // Columns are 1-based and inclusive, while the indexes below count this list from 0: 2 and 3
    // are RAh and RAm, 10 is size, 11 is mag. Inserting a field shifts all later indexes, those in
    // the type rules included.
    d.Fields = {{"Name", "", 1, 5},        {"Type", "", 7, 9},         {"RAh", "h", 11, 12},
                {"RAm", "min", 14, 17},    {"DE-", "", 20, 20},        {"DEd", "deg", 21, 22},
                {"DEm", "arcmin", 24, 25}, {"Source", "", 27, 27},     {"Const", "", 30, 32},
                {"l_size", "", 33, 33},    {"size", "arcmin", 34, 38}, {"mag", "mag", 41, 44},
                {"n_mag", "", 45, 45},     {"Desc", "", 47, 96}};
    d.RAFormat = 1;
    d.RAFields = {2, 3, -1};
    d.DecFormat = 1;
    d.DecFields = {4, 5, 6, -1};
    d.Epoch = "J2000.0";
    d.LabelCount = 1;
    d.LabelFields = {0, -1, -1};
    // No blank follows the prefix because the right-justified number brings its own: "NGC" and "
    // 224" make the expected "NGC  224".
    d.LabelPrefixes = {"NGC", "", ""};
    d.SizeMode = 1;
    d.SizeUnit = 1;
    d.MajorAxisField = 10;
    d.MagnitudeCount = 1;
    d.MagnitudeFields = {11, -1, -1};
    d.TypeMode = 1;
    // Each rule gives the field to test, the symbol, the object type and the text to match: {1, 3,
    // 1, "Gx"} reads field 1 (Type) and yields symbol 3, type 1, as kNgcExpected has it.
    d.TypeRules = {{1, 3, 1, "Gx"}, {1, 5, 3, "OC"}, {1, 4, 4, "Gb"}, {1, 6, 5, "Pl"}, {1, 1, 6, "Nb"}};
    d.UserSymbols = {{"Box", "-8,-8,MA,16,0,DR,0,16,DR,-16,0,DR,0,-16,DR"}};
    return d;
}

std::string CompileDataCatalog(const CatalogDefinition& definition, const std::vector<std::string>& lines,
                               const std::string& folder, const std::string& fileName) {
    std::string data;
    for (const std::string& line : lines)
        data += line;
    CCatforgeDoc doc;
    doc.m_Definition = definition;
    doc.m_Definition.DataFilePath = folder + "/" + fileName + ".dat";
    // The stream is a temporary that closes at the end of this statement, so the data is flushed
    // before the compiler runs.
    std::ofstream(doc.m_Definition.DataFilePath, std::ios::binary) << data;
    CDataCatalogCompiler compiler;
    const std::string path = folder + "/" + fileName;
    // The callback stands in for the choice of an output file: it hands over the path and returns
    // true to go on.
    const bool written = compiler.OnCompile(doc, [&](const std::string&, std::string& chosen) {
        chosen = path;
        return true;
    });
    return written ? path : std::string();
}

std::string CompileNgc(const std::string& folder) {
    std::vector<std::string> lines;
    for (int i = kNgcCount - 1; i >= 0; --i)
        lines.emplace_back(kNgcLines[i]);
    return CompileDataCatalog(NgcDefinition(), lines, folder, "ngc.cvd");
}

CatalogDefinition SyntheticDefinition() {
    CatalogDefinition d;
    d.Title = "Synthetic catalogue";
    d.Notes = "Objects spread over the whole sky";
    d.RecordLength = kSyntheticLength;
    d.Fields = {{"Name", "", 1, 12},     {"Name2", "", 13, 20}, {"RA", "deg", 21, 32},
                {"Dec", "deg", 33, 44},  {"Mag", "", 45, 50},   {"Major", "\"", 51, 58},
                {"Minor", "\"", 59, 66}, {"PA", "deg", 67, 70}, {"Type", "", 71, 72}};
    d.RAFormat = 3;
    d.RAFields = {2, -1, -1};
    d.DecFormat = 2;
    // The sign has no column of its own here, so the slot that holds DE- in the NGC layout stays
    // -1 and Dec carries its sign itself.
    d.DecFields = {-1, 3, -1, -1};
    d.Epoch = "J2000.0";
    d.LabelCount = 2;
    d.LabelFields = {0, 1, -1};
    // These prefixes end in a blank because the names start at the left edge of their columns.
    d.LabelPrefixes = {"SYN ", "ALT ", ""};
    d.SizeMode = 2;
    d.SizeUnit = 2;
    d.MajorAxisField = 5;
    d.MinorAxisField = 6;
    d.HasPositionAngle = 1;
    d.PositionAngleField = 7;
    d.MagnitudeCount = 1;
    d.MagnitudeFields = {4, -1, -1};
    d.TypeMode = 1;
    d.TypeRules = {{8, 3, 1, "Gx"}, {8, 5, 3, "OC"}, {8, 9, 8, "St"}, {8, 1, 6, "Nb"}, {8, -1, 0, "Us"}};
    d.UserSymbols = {{"Cross", "-8,0,MA,16,0,DR,0,-8,MA,0,16,DR"}};
    return d;
}

// Starts from a blank line and overwrites columns in place, so a value that is left out stays
// blank. Magnitude 1234 becomes " 12.34" in columns 45-50. Numbers are not cut to their columns:
// one wider than its format would run into the next field.
std::string SyntheticLine(const SyntheticObject& o) {
    std::string line(kSyntheticLength - 1, ' ');
    auto put = [&line](int column, const std::string& text) {
        line.replace(static_cast<size_t>(column - 1), text.size(), text);
    };
    put(1, o.name.substr(0, 12));
    put(13, o.name2.substr(0, 8));
    put(21, StrFormat("%12.7f", o.raDeg));
    put(33, StrFormat("%+12.7f", o.decDeg));
    if (o.magnitude != 9999) put(45, StrFormat("%6.2f", o.magnitude / 100.0));
    if (o.majorSize != 0) put(51, StrFormat("%8d", o.majorSize));
    if (o.minorSize != 0) put(59, StrFormat("%8d", o.minorSize));
    if (o.positionAngle >= 0) put(67, StrFormat("%4d", o.positionAngle));
    put(71, o.typeCode.substr(0, 2));
    line.resize(kSyntheticLength - 1);
    return line + "\n";
}

// The same seed repeats the same objects with the same standard library; the mapping done by
// uniform_real_distribution is not fixed by the standard. Each draw advances the shared generator,
// so adding or reordering draws changes all the values that follow.
std::vector<SyntheticObject> RandomObjects(int count, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    static const char* const kTypes[] = {"Gx", "OC", "St", "Nb", "Us"};
    std::vector<SyntheticObject> objects;
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        SyntheticObject o;
        o.name = StrFormat("%d", i + 1);
        o.raDeg = 360.0 * unit(random);
        // Uniform over the sphere: sin(dec) uniform.
        o.decDeg = std::asin(2.0 * unit(random) - 1.0) * 180.0 / 3.141592653589793;
        // The remainder of i by 3 picks the mix: 0 has magnitude and sizes, 1 only a magnitude, 2
        // only sizes. With five types in rotation the combinations repeat every 15 objects.
        if (i % 3 != 2) o.magnitude = 200 + static_cast<int>(unit(random) * 1400);
        if (i % 3 != 1) {
            o.majorSize = 5 + static_cast<int>(unit(random) * 3000);
            o.minorSize = o.majorSize / 2;
            o.positionAngle = static_cast<int>(unit(random) * 180);
        }
        o.typeCode = kTypes[i % 5];
        objects.push_back(std::move(o));
    }
    return objects;
}

std::vector<std::string> SyntheticLines(const std::vector<SyntheticObject>& objects) {
    std::vector<std::string> lines;
    lines.reserve(objects.size());
    for (const SyntheticObject& o : objects)
        lines.push_back(SyntheticLine(o));
    return lines;
}
