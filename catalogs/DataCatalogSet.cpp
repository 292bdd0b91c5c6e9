#include "DataCatalogSet.h"

#include "DataCatalogFile.h"
#include "MappedFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

void CDataCatalogSet::LoadCatalogHeader(DataCatalogEntry& entry) {
    // Everything after Name, Path and the levels comes from the file, or stays empty.
    DataCatalogEntry loaded;
    loaded.Name = entry.Name;
    loaded.Path = entry.Path;
    loaded.LevelLow = entry.LevelLow;
    loaded.LevelHigh = entry.LevelHigh;
    loaded.Active = entry.Active;
    loaded.Computed = entry.Computed;
    loaded.IncludeInSearch = entry.IncludeInSearch;

    CMappedFile file;
    DataCatalogHeader header;
    size_t firstRecordOffset = 0;
    // The version is not judged here: only files that passed the header check reach the list.
    if (!file.Open(entry.Path) ||
        DecodeDataCatalogHeader(file.Bytes(), header, firstRecordOffset) != DataCatalogReadStatus::Ok) {
        entry = std::move(loaded);
        return;
    }
    // Record offsets are 32-bit wherever the chart keeps them.
    const int64_t end = static_cast<int64_t>(firstRecordOffset) +
                        static_cast<int64_t>(header.RecordCount) * static_cast<int64_t>(header.RecordSize);
    if (end > std::numeric_limits<int32_t>::max()) {
        entry = std::move(loaded);
        return;
    }
    const CatalogDefinition& d = header.Layout;
    loaded.TextRecordLength = d.RecordLength;
    loaded.FieldCount = static_cast<int32_t>(d.Fields.size());
    for (const FieldDefinition& f : d.Fields)
        loaded.Fields.push_back({f.Name, f.Unit, f.StartColumn - 1, f.EndColumn - 1});
    loaded.RALayout = {d.RAFormat, d.RAFields[0], d.RAFields[1], d.RAFields[2]};
    loaded.DecLayout = {d.DecFormat, d.DecFields[0], d.DecFields[1], d.DecFields[2], d.DecFields[3]};
    loaded.Epoch = d.Epoch;
    loaded.NameFieldCount = d.LabelCount;
    loaded.NameField1 = d.LabelFields[0];
    loaded.NameField2 = d.LabelFields[1];
    loaded.NameField3 = d.LabelFields[2];
    loaded.NamePrefix1 = d.LabelPrefixes[0];
    loaded.NamePrefix2 = d.LabelPrefixes[1];
    loaded.NamePrefix3 = d.LabelPrefixes[2];
    loaded.SizeLayout = {d.SizeMode, d.SizeUnit, d.SizeIsDiameter, d.MajorAxisField, d.MinorAxisField};
    loaded.PositionAngleLayout = {d.HasPositionAngle, d.PositionAngleField};
    loaded.MagFieldCount = d.MagnitudeCount;
    loaded.MagFields = d.MagnitudeFields;
    loaded.DefaultType = d.DefaultObjectType;
    loaded.DefaultSymbol = d.DefaultSymbol;
    loaded.UseOwnColour = d.ColourMode;
    loaded.ScreenColour = d.ScreenColour;
    loaded.PrintColour = d.PrinterColour;
    loaded.HasTypeRules = d.TypeMode;
    loaded.UserSymbolCount = static_cast<int32_t>(header.UserSymbolCodes.size());
    loaded.UserSymbols = std::move(header.UserSymbolCodes);
    loaded.FirstRA = header.FirstRA;
    loaded.LastRA = header.LastRA;
    std::copy(header.HourIndex.begin(), header.HourIndex.end(), loaded.HourIndex.begin());
    loaded.HourIndex[kHourIndexSize] = header.RecordCount;
    loaded.RecordCount = header.RecordCount;
    loaded.RecordSize = header.RecordSize;
    loaded.FirstRecordOffset = static_cast<int32_t>(firstRecordOffset);
    loaded.Loaded = 1;
    entry = std::move(loaded);
}
