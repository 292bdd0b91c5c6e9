#include "DataCatalogSet.h"

#include "AstroHelpers.h"
#include "DataCatalogFields.h"
#include "DataCatalogFile.h"
#include "DataCatalogReader.h"
#include "MapProjection.h"
#include "MappedFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

namespace f = data_catalog_fields;

namespace {

// A covering radius from 5 degrees on is a wide field: no apparent-place correction.
constexpr double kWideFieldRadius = 0.0872664626;
// Points further than about 95 degrees from the centre are not projected.
constexpr double kMinCosDistance = -0.09;
constexpr double kRadiansToHours = 12.0 / std::numbers::pi;

int HourOf(double ra) {
    return static_cast<int>(std::floor(ra * kRadiansToHours));
}

}  // namespace

CDataCatalogSet::CDataCatalogSet(const std::vector<CatalogListEntry>& list) {
    Entries.reserve(list.size());
    for (const CatalogListEntry& item : list) {
        DataCatalogEntry entry;
        entry.Name = item.Name;
        entry.Path = item.Path;
        entry.LevelLow = item.LevelLow;
        entry.LevelHigh = item.LevelHigh;
        LoadCatalogHeader(entry);
        Entries.push_back(std::move(entry));
    }
}

// ---- Levels ----

void CDataCatalogSet::SetLevel(int level) {
    for (DataCatalogEntry& e : Entries)
        if (e.LevelLow != -1 && e.LevelHigh != -1)
            e.Active = (level >= e.LevelLow && level <= e.LevelHigh) ? 1 : 0;
}

void CDataCatalogSet::GetLevelList(std::vector<CatalogLevelRow>& rows) const {
    for (const DataCatalogEntry& e : Entries)
        rows.push_back(CatalogLevelRow{e.Name, e.LevelLow, e.LevelHigh, e.Active ? 1 : 0, 0});
}

// ---- Collection ----

void CDataCatalogSet::Invalidate() {
    Found.clear();
    for (DataCatalogEntry& e : Entries)
        e.Computed = 0;
}

bool CDataCatalogSet::CollectInField(CObserverDoc& observer, CSolarSystem* solarSystem,
                                     const CMapProjection& projection, const std::string& nameFilter) {
    CentreRA = projection.m_RA2000;
    CentreDec = projection.m_Dec2000;
    Radius = projection.m_CoverRadius;
    CosRadius = std::cos(Radius);
    SinCentreRA = std::sin(CentreRA);
    CosCentreRA = std::cos(CentreRA);
    SinCentreDec = std::sin(CentreDec);
    CosCentreDec = std::cos(CentreDec);
    WideField = Radius >= kWideFieldRadius ? 1 : 0;

    int wrap = 0;
    projection.GetFieldRADecWindow(RAMin, RAMax, wrap, DecMin, DecMax);
    RAWraps = wrap;

    // The hours of right ascension the window touches.
    HourZones.fill(0);
    const int low = HourOf(RAMin), high = HourOf(RAMax);
    if (!RAWraps) {
        for (int h = std::max(low, 0); h <= std::min(23, high); ++h)
            HourZones[static_cast<size_t>(h)] = 1;
    } else {
        for (int h = 0; h <= std::min(23, high); ++h)
            HourZones[static_cast<size_t>(h)] = 1;
        for (int h = std::clamp(low, 0, 23); h <= 23; ++h)
            HourZones[static_cast<size_t>(h)] = 1;
    }

    bool collected = false;
    for (size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].Active &&
            CollectCatalog(observer, solarSystem, projection, static_cast<int>(i), nameFilter))
            collected = true;
    return collected;
}

bool CDataCatalogSet::CollectCatalog(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection&,
                                     int index, const std::string& nameFilter) {
    if (index < 0 || index >= static_cast<int>(Entries.size())) return false;
    DataCatalogEntry& entry = Entries[static_cast<size_t>(index)];
    if (entry.Computed) return false;
    CDataCatalogReader reader;
    if (!reader.Open(entry)) return false;

    const bool filtered = !nameFilter.empty();
    auto visit = [&](std::span<const uint8_t> record, int32_t offset) {
        if (filtered && !MatchesNamePrefix(entry, record, nameFilter)) return true;
        const double ra = DataCatalogAngleRad(f::I32(record, f::kRA));
        const double dec = DataCatalogAngleRad(f::I32(record, f::kDec));
        if (dec < DecMin || dec > DecMax) return true;
        if (!RAWraps ? (ra < RAMin || ra > RAMax) : (ra > RAMax && ra < RAMin)) return true;

        double sinRA, cosRA, sinDec, cosDec;
        if (WideField) {
            sinRA = f::F32(record, f::kSinRA);
            cosRA = f::F32(record, f::kCosRA);
            sinDec = f::F32(record, f::kSinDec);
            cosDec = f::F32(record, f::kCosDec);
        } else {
            // Aberration and nutation of the observer's date, expressed on J2000 axes.
            double a = ra, d = dec;
            ApparentPlaceJ2000(observer, solarSystem, a, d, 1);
            sinRA = std::sin(a);
            cosRA = std::cos(a);
            sinDec = std::sin(d);
            cosDec = std::cos(d);
        }
        // The chart's stereographic projection about the J2000 centre.
        const double cosDA = cosRA * CosCentreRA + sinRA * SinCentreRA;
        const double cosC = cosDA * cosDec * CosCentreDec + sinDec * SinCentreDec;
        if (cosC < CosRadius || cosC < kMinCosDistance) return true;
        const double k = 2.0 / (1.0 + cosC);

        DataCatalogObject object;
        object.Catalog = static_cast<int16_t>(index);
        object.RA = ra;
        object.Dec = dec;
        object.PlaneX = k * cosDec * (sinRA * CosCentreRA - cosRA * SinCentreRA);
        object.PlaneY = k * (cosDA * cosDec * SinCentreDec - sinDec * CosCentreDec);
        object.RecordOffset = offset;
        // The name field is NUL-terminated in the file; a damaged one is cut at 31 bytes.
        std::memcpy(object.Name.data(), record.data() + f::kName, object.Name.size() - 1);
        object.Name.back() = '\0';
        object.Magnitude = f::I16(record, f::kMagnitude);
        object.MajorSize = f::I16(record, f::kMajor);
        object.MinorSize = f::I16(record, f::kMinor);
        object.PositionAngle = f::I16(record, f::kPositionAngle);
        object.Symbol = f::I16(record, f::kSymbol);
        object.Type = f::I16(record, f::kType);
        Found.push_back(object);
        return true;
    };
    for (int h = 0; h < 24; ++h)
        if (HourZones[static_cast<size_t>(h)])
            reader.ForEachRecord(entry.HourIndex[static_cast<size_t>(h)],
                                 entry.HourIndex[static_cast<size_t>(h) + 1], visit);
    entry.Computed = 1;
    return true;
}

// ---- Found objects ----

bool CDataCatalogSet::GetFoundObjectName(int n, std::string& name) const {
    if (n < 0 || n >= static_cast<int>(Found.size())) return false;
    name = Found[static_cast<size_t>(n)].Name.data();
    if (name.empty()) name = "(Unnamed object)";
    return true;
}

int CDataCatalogSet::GetFoundObjectType(int n) const {
    if (n < 0 || n >= static_cast<int>(Found.size())) return 9999;
    return Found[static_cast<size_t>(n)].Type;
}

bool CDataCatalogSet::ReadFoundRecord(int n, std::vector<uint8_t>& record) const {
    if (n < 0 || n >= static_cast<int>(Found.size())) return false;
    const DataCatalogObject& object = Found[static_cast<size_t>(n)];
    if (object.Catalog < 0 || object.Catalog >= static_cast<int>(Entries.size())) return false;
    CDataCatalogReader reader;
    return reader.Open(Entries[static_cast<size_t>(object.Catalog)]) &&
           reader.ReadRecordAt(object.RecordOffset, record);
}

bool CDataCatalogSet::MatchesNamePrefix(const DataCatalogEntry& entry, std::span<const uint8_t> record,
                                        const std::string& filter) {
    if (filter.empty()) return true;
    std::string name;
    if (!DataCatalogRecordName(entry, record, name) || name.size() < filter.size()) return false;
    for (size_t i = 0; i < filter.size(); ++i) {
        char a = name[i], b = filter[i];
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
        if (a != b) return false;
    }
    return true;
}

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
