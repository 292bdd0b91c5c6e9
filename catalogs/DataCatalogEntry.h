// One user data catalog of a chart: what the chart keeps of a data catalog file's header (the
// file itself is laid out in format/DataCatalogFile.h). The records stay in the file and
// are read on demand through CDataCatalogReader.
#pragma once

#include "DataCatalogFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A field of the source text records; columns are 0-based and inclusive here (the file stores
// them 1-based).
struct DataCatalogField {
    std::string Name;
    std::string Units;
    int32_t FirstColumn = 0;
    int32_t LastColumn = 0;
};

struct DataCatalogEntry {
    std::string Name;       // display name: the catalogue title from the catalog list
    std::string Path;       // full path of the .cvd file
    int16_t LevelLow = -1;  // view levels 0-9; -1 = no automatic activation
    int16_t LevelHigh = -1;
    int32_t Loaded = 0;    // 1 when the full header was read
    int32_t Active = 0;    // shown on the chart
    int32_t Computed = 0;  // the objects of the current field have been collected
    int32_t TextRecordLength = 0;
    int32_t FieldCount = 0;
    uint8_t IncludeInSearch = 0;
    std::vector<DataCatalogField> Fields;
    std::array<int32_t, 4> RALayout = {0, -1, -1, -1};       // format, fields 1-3 (for Catforge only)
    std::array<int32_t, 5> DecLayout = {0, -1, -1, -1, -1};  // format, sign field, fields 1-3
    std::string Epoch;                                       // of the source positions; the records are J2000
    int32_t NameFieldCount = 0;                              // 0 to 3
    int32_t NameField1 = -1;                                 // 0-based into Fields
    int32_t NameField2 = -1;
    int32_t NameField3 = -1;
    std::string NamePrefix1;
    std::string NamePrefix2;
    std::string NamePrefix3;
    std::array<int32_t, 5> SizeLayout = {0, 0, 1, -1, -1};  // format, unit, diameter flag, fields 1-2
    std::array<int32_t, 2> PositionAngleLayout = {0, -1};   // flag, field
    int32_t MagFieldCount = 0;                              // 0: the records carry no magnitude
    std::array<int32_t, 3> MagFields = {-1, -1, -1};
    int32_t DefaultType = 0;    // ObjectType of every record when HasTypeRules is 0
    int32_t DefaultSymbol = 0;  // the records carry their own symbol codes
    int32_t UseOwnColour = 0;
    int32_t ScreenColour = 0;  // 0x00BBGGRR
    int32_t PrintColour = 0;
    int32_t HasTypeRules = 0;  // 1: each record carries its own type
    int32_t UserSymbolCount = 0;
    std::vector<DataCatalogUserSymbol> UserSymbols;  // symbol code -n draws user symbol n-1
    int32_t FirstRA = 0;                             // 1/360000 degree
    int32_t LastRA = 0;
    std::array<int32_t, 25> HourIndex{};  // entry h: first record in hour h or later; [24] = RecordCount
    int32_t RecordCount = 0;
    int32_t RecordSize = 0;  // 68 + TextRecordLength
    int32_t FirstRecordOffset = 0;
};
