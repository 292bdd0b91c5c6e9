// The catalog definition: how a user's fixed-column text catalogue is laid out and shown, and its
// file, the catalog definition document (.cdd).
//
// .cdd layout (little-endian; a text is an int32 byte count n and n bytes without terminator):
//   0    8 bytes   magic "cdd0Data"
//   8    int32     format version (2 is written)
//   12   char[260] data file path, NUL-terminated
//   272  text      catalog title
//        text      notes
//        int32     record length
//        int32     field count, then per field: name (text), unit (text), start column (int32),
//                  end column (int32)
//        9 int32   RA format, RA hours/minutes/seconds fields, Dec format, Dec sign/degrees/
//                  minutes/seconds fields
//        text      epoch
//        4 int32   label count, label fields 1-3
//        3 texts   label prefixes 1-3
//        16 int32  size mode, size unit, size is diameter, major-axis field, minor-axis field,
//                  has position angle, position-angle field, magnitude count, magnitude fields
//                  1-3, default object type, default symbol, colour mode, screen colour,
//                  printer colour
//   from version 2:
//        int32     type mode
//        int32     user symbol count, then per symbol: name (text), drawing text (text)
//        int32     type rule count, then per rule: field, symbol code, object type (int32 each),
//                  value (text)
// A version-1 file ends after the printer colour. The block from the record length to the
// printer colour is the same in the data catalog file (DataCatalogFile.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;

// One named field of a record: columns are 1-based and inclusive.
struct FieldDefinition {
    std::string Name;
    std::string Unit;  // shown to the user only
    int32_t StartColumn = 1;
    int32_t EndColumn = 1;

    bool operator==(const FieldDefinition&) const = default;
};

// A chart symbol of the user's own, written in the symbol drawing language (SymbolLanguage.h).
// User symbol k is drawn for the symbol code -(k + 1).
struct UserSymbol {
    std::string Name;
    std::string DrawingText;

    bool operator==(const UserSymbol&) const = default;
};

// The first rule, in list order, whose field starts with Value decides type and symbol.
struct TypeRule {
    int32_t Field = -1;
    int32_t Symbol = 0;
    int32_t ObjectType = 0;
    std::string Value;

    bool operator==(const TypeRule&) const = default;
};

// Chart symbol codes; -(k + 1) is user symbol k.
enum SymbolCode : int32_t {
    kSymbolUnspecified = 0,  // drawn as a circle
    kSymbolBrightNebula = 1,
    kSymbolDarkNebula = 2,
    kSymbolGalaxy = 3,
    kSymbolGlobularCluster = 4,
    kSymbolOpenCluster = 5,
    kSymbolPlanetaryNebula = 6,
    kSymbolQuasar = 7,
    kSymbolRadioSource = 8,
    kSymbolStar = 9,
    kSymbolXRaySource = 10,
};
constexpr int kStandardSymbolCount = 11;
constexpr int kDefinitionObjectTypeCount = 13;  // ObjectType codes 0 to 12 are offered
// The symbol code of user symbol k, and back.
constexpr int32_t UserSymbolCode(int k) {
    return -(k + 1);
}
constexpr int UserSymbolIndex(int32_t code) {
    return -code - 1;
}
// Symbol lists show the standard symbols in code order and then the user symbols in list order.
constexpr int32_t SymbolCodeForListPosition(int position) {
    return position < kStandardSymbolCount ? position : kStandardSymbolCount - position - 1;
}
constexpr int ListPositionForSymbolCode(int32_t code) {
    return code >= 0 ? code : kStandardSymbolCount - code - 1;
}

constexpr size_t kDataFilePathSize = 260;  // bytes of the path field, terminator included

// The whole definition, member by member in the order of the .cdd file. Field indexes are 0-based
// positions in Fields; -1 chooses no field. The list edits of Catforge renumber them
// (RenumberFieldReferences, RenumberUserSymbolCodes).
struct CatalogDefinition {
    std::string DataFilePath;  // at most 259 bytes are kept in the file
    std::string Title;
    std::string Notes;
    int32_t RecordLength = 0;  // bytes per record, line-end bytes included
    std::vector<FieldDefinition> Fields;

    int32_t RAFormat = 0;  // 0 h m s; 1 h and decimal m; 2 decimal hours; 3 decimal degrees
    std::array<int32_t, 3> RAFields = {-1, -1, -1};  // hours (degrees for format 3), minutes, seconds
    int32_t DecFormat = 0;  // 0 sign d m s; 1 sign d and decimal m; 2 signed decimal degrees
    std::array<int32_t, 4> DecFields = {-1, -1, -1, -1};  // sign, degrees, minutes, seconds
    std::string Epoch = "J2000.0";

    int32_t LabelCount = 1;
    std::array<int32_t, 3> LabelFields = {-1, -1, -1};
    std::array<std::string, 3> LabelPrefixes;

    int32_t SizeMode = 0;        // 0 none; 1 major axis; 2 major and minor axes
    int32_t SizeUnit = 0;        // 0 degrees; 1 arcminutes; 2 arcseconds
    int32_t SizeIsDiameter = 1;  // 0: the size fields hold radii
    int32_t MajorAxisField = -1;
    int32_t MinorAxisField = -1;
    int32_t HasPositionAngle = 0;
    int32_t PositionAngleField = -1;  // degrees

    int32_t MagnitudeCount = 0;
    std::array<int32_t, 3> MagnitudeFields = {-1, -1, -1};

    int32_t DefaultObjectType = 0;    // ObjectType code 0 to 12
    int32_t DefaultSymbol = 0;        // symbol code
    int32_t ColourMode = 0;           // 0 the chart's colours; 1 the two colours below
    int32_t ScreenColour = 0xFFFFFF;  // Windows colour value 0x00BBGGRR
    int32_t PrinterColour = 0;
    int32_t TypeMode = 0;  // 0 defaults for every object; 1 the type rules decide

    std::vector<UserSymbol> UserSymbols;
    std::vector<TypeRule> TypeRules;

    bool operator==(const CatalogDefinition&) const = default;
};

// ---- The .cdd file ----

inline constexpr char kDefinitionMagic[] = "cdd0Data";  // 8 bytes in the file, no terminator
constexpr int32_t kDefinitionVersion = 2;

enum class DefinitionReadStatus { Ok, WrongMagic, Damaged };

std::vector<uint8_t> EncodeCatalogDefinition(const CatalogDefinition& definition);
// Decodes a whole .cdd file. Only on Ok does definition receive what was read; a file that ends
// early or whose counts exceed the bytes that remain is Damaged. A text count of 0 or less is an
// empty text and a list count of 0 or less an empty list; a version above 2 is read as version 2.
DefinitionReadStatus DecodeCatalogDefinition(std::span<const uint8_t> bytes, CatalogDefinition& definition);

// ---- Pieces shared with the data catalog file ----

void WriteCatalogText(CBinaryWriter& out, const std::string& text);
// A text; a count below 0 is an empty text when negativeIsEmpty, else CFileFormatError.
std::string ReadCatalogText(CBinaryReader& in, bool negativeIsEmpty);
// The block from the record length to the printer colour.
void WriteDefinitionLayout(CBinaryWriter& out, const CatalogDefinition& definition);
// Reads that block; throws CFileFormatError when the file ends early or a count exceeds the bytes
// that remain. negativeIsEmpty: a negative text count or field count reads as empty (the rule of
// the .cdd file); otherwise it is refused. A label prefix count of 0 or less is always empty.
void ReadDefinitionLayout(CBinaryReader& in, CatalogDefinition& definition, bool negativeIsEmpty);

// ---- Checks ----

// The index of the first field whose columns do not lie within 1..RecordLength with the start
// not after the end, or -1 when every field fits the record.
int FirstFieldOutsideRecord(const CatalogDefinition& definition);

// ---- References that follow what they name ----

// After the field list was edited: newIndexOfOld[i] is the position in the new list of the field
// that stood at position i (-1 when it was deleted), and definition.Fields already holds the new
// list. Every field reference (RA, Dec, label, size, position-angle, magnitude and rule fields)
// is moved to its field's new position; a reference to a deleted field becomes -1. A reference
// that named no field keeps naming none: unchanged while it lies outside the new list, -1 when it
// would otherwise land on a field.
void RenumberFieldReferences(CatalogDefinition& definition, std::span<const int> newIndexOfOld);
// The same for the user symbols: newIndexOfOld[k] is the new position of user symbol k (-1 when it
// was deleted) and definition.UserSymbols already holds the new list. Codes of the default symbol
// and of the rules follow their symbols; codes of a deleted symbol become 0, the circle. A user
// code that named no symbol keeps naming none (0 when it would otherwise land on a symbol);
// standard codes are left as they are.
void RenumberUserSymbolCodes(CatalogDefinition& definition, std::span<const int> newIndexOfOld);
