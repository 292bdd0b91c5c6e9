// User-catalogue objects by name, the information window's record, the telescope's target, and
// the user catalogues' half of the advanced object search.
#include "AstroHelpers.h"
#include "CatalogSearch.h"
#include "Constellation.h"
#include "DataCatalogFields.h"
#include "DataCatalogFile.h"
#include "DataCatalogReader.h"
#include "DataCatalogSet.h"
#include "NumberText.h"
#include "ObserverDoc.h"
#include "TextHelpers.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace f = data_catalog_fields;

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kJ2000 = 2451545.0;

// The search's range tests: mode 1 "at most limit", 2 "between", 3 "at least limit" (limits read
// the other way round when upperIsFirst is false).
bool PassesRange(int mode, int value, int first, int lower, int upper, int last, bool upperIsFirst) {
    switch (mode) {
        case 1:
            // For magnitudes, where a smaller value is brighter, a first limit of 1000 passes 900.
            // For sizes the same mode asks for the limit or more.
            return upperIsFirst ? value <= first : value >= first;
        case 2:
            // Both ends are included, and the direction flag plays no part here.
            return value >= lower && value <= upper;
        case 3:
            return upperIsFirst ? value >= last : value <= last;
        default:
            // Mode 0, or any other number, sets no limit.
            return true;
    }
}

// Takes radians, as the record angles are decoded, and hands on degrees for J2000.
int Constellation2000(double ra, double dec) {
    return ConstellationFromPosition(ra * kRadToDeg, dec * kRadToDeg, kJ2000);
}

}  // namespace

// Adds 2.5 log10 of the area to the magnitude, all in hundredths. Magnitude 1000 and a size of 120
// by 120 arcseconds give an area of 3.14 square arcminutes, which adds 124 and makes 1124. The
// answer is 9999, no value, for types other than 1 and for objects without a magnitude or major
// size. A minor size of 0 is taken as a round object.
int16_t CatalogSurfaceBrightness(int type, int magnitude, int majorSize, int minorSize) {
    if (type != 1 || magnitude == 9999 || majorSize == 0) return 9999;
    // Square arcminutes of an ellipse whose diameters are given in arcseconds.
    const double area =
        majorSize * static_cast<double>(minorSize != 0 ? minorSize : majorSize) * std::numbers::pi / 14400.0;
    // A negative size can bring the area to zero or below, where the logarithm has no usable
    // value.
    if (!(area > 0)) return 9999;
    const double value = magnitude + std::round(2.5 * std::log10(area) * 100.0);
    // Checked while still a double, because converting a value that does not fit 16 bits would not
    // keep it.
    if (value < -32768 || value > 32767) return 9999;
    return static_cast<int16_t>(value);
}

// ---- By name ----

template <class Accept>
bool CDataCatalogSet::FindRecord(const std::string& name, int type, bool filterRecordTypes,
                                 Accept&& accept) const {
    // Both the wanted name and each record's name go through MakeSearchKey, so they are compared
    // in the same form. The caller's string stays as it was.
    std::string wanted = name;
    MakeSearchKey(wanted);
    std::string recordName, key;
    for (size_t c = 0; c < Entries.size(); ++c) {
        const DataCatalogEntry& entry = Entries[c];
        // Without type rules the default type speaks for the whole catalogue, so a mismatch spares
        // opening the file. Type 0 asks for any type. The Active switch is not looked at:
        // catalogues switched off are searched too.
        if (!entry.HasTypeRules && type != 0 && type != entry.DefaultType) continue;
        CDataCatalogReader reader;
        // A catalogue that cannot be opened is passed over and the search goes on with the next
        // one.
        if (!reader.Open(entry)) continue;
        bool found = false;
        reader.ForEachRecord(0, entry.RecordCount, [&](std::span<const uint8_t> record, int32_t offset) {
            // Returning true from this callback means go on to the next record. A record that
            // yields no name cannot match.
            if (!DataCatalogRecordName(entry, record, recordName)) return true;
            key = recordName;
            MakeSearchKey(key);
            if (key != wanted) return true;
            // Needed only for catalogues with type rules, as the others were settled by their
            // default type before opening. Tested after the name, so it is read only for records
            // that already match.
            if (filterRecordTypes && entry.HasTypeRules && type != 0 && f::I16(record, f::kType) != type)
                return true;
            // The accept callback has the last word: true ends the search, false lets it look for
            // a later record of the same name.
            found = accept(static_cast<int>(c), entry, record, offset, recordName);
            return !found;
        });
        // The first match in entry order wins, so of two catalogues holding the same name the
        // earlier one answers.
        if (found) return true;
    }
    return false;
}

// Record types are not filtered here: the type passed in can only rule out catalogues without type
// rules, and a match replaces it with the type actually found. Asking for type 3 may therefore
// return a record of type 5 from a catalogue with rules. When nothing matches, type and foundName
// are left unchanged.
bool CDataCatalogSet::FindObject(const std::string& name, int& type, std::string& foundName) const {
    return FindRecord(name, type, false,
                      [&](int, const DataCatalogEntry& entry, std::span<const uint8_t> record, int32_t,
                          const std::string& recordName) {
                          // As the record's own name field has it: without trailing blanks.
                          foundName = std::string(TrimTrailingWhiteSpace(recordName));
                          // A catalogue with type rules gives each record its own type.
                          type = entry.HasTypeRules ? f::I16(record, f::kType) : entry.DefaultType;
                          return true;
                      });
}

// The same search as FindObjectDetails, with the magnitude, sizes and angle thrown away.
bool CDataCatalogSet::FindObjectPosition(const std::string& name, int type, CObserverDoc& observer,
                                         CSolarSystem* solarSystem, double& ra, double& dec, int& catalog,
                                         int32_t& offset, int noCorrection) const {
    int16_t magnitude = 0, positionAngle = 0;
    int32_t majorSize = 0, minorSize = 0;
    return FindObjectDetails(name, type, observer, solarSystem, ra, dec, magnitude, majorSize, minorSize,
                             positionAngle, catalog, offset, noCorrection);
}

// Differs from FindObjectPosition in the date: the apparent place is worked out for julianDate,
// not for the observer's own time.
bool CDataCatalogSet::FindObjectPositionAtEpoch(const std::string& name, int type, CObserverDoc& observer,
                                                CSolarSystem* solarSystem, double julianDate, double& ra,
                                                double& dec, int& catalog, int32_t& offset,
                                                int noCorrection) const {
    const bool found = FindRecord(name, type, true,
                                  [&](int c, const DataCatalogEntry&, std::span<const uint8_t> record,
                                      int32_t recordOffset, const std::string&) {
                                      ra = DataCatalogAngleRad(f::I32(record, f::kRA));
                                      dec = DataCatalogAngleRad(f::I32(record, f::kDec));
                                      catalog = c;
                                      // Together with the catalogue number this offset identifies
                                      // the record, and GetObjectInfoAt takes the pair to read it
                                      // again.
                                      offset = recordOffset;
                                      return true;
                                  });
    // Done only after a match, since ra and dec are corrected in place and would otherwise still
    // hold the caller's values. A nonzero noCorrection leaves the mean place from the record.
    if (found && !noCorrection) MeanToApparentAt(observer, solarSystem, julianDate, ra, dec);
    return found;
}

bool CDataCatalogSet::FindObjectDetails(const std::string& name, int type, CObserverDoc& observer,
                                        CSolarSystem* solarSystem, double& ra, double& dec,
                                        int16_t& magnitude, int32_t& majorSize, int32_t& minorSize,
                                        int16_t& positionAngle, int& catalog, int32_t& offset,
                                        int noCorrection) const {
    const bool found = FindRecord(name, type, true,
                                  [&](int c, const DataCatalogEntry&, std::span<const uint8_t> record,
                                      int32_t recordOffset, const std::string&) {
                                      ra = DataCatalogAngleRad(f::I32(record, f::kRA));
                                      dec = DataCatalogAngleRad(f::I32(record, f::kDec));
                                      magnitude = f::I16(record, f::kMagnitude);
                                      // Sizes are stored in 16 bits and widened to the caller's
                                      // 32-bit variables.
                                      majorSize = f::I16(record, f::kMajor);
                                      minorSize = f::I16(record, f::kMinor);
                                      positionAngle = f::I16(record, f::kPositionAngle);
                                      catalog = c;
                                      offset = recordOffset;
                                      return true;
                                  });
    // Uses the observer's current date; otherwise the same rule as in FindObjectPositionAtEpoch.
    if (found && !noCorrection) MeanToApparent(observer, solarSystem, ra, dec, 0);
    return found;
}

// ---- Details ----

bool CDataCatalogSet::FillObjectInfo(int catalog, int32_t offset, const std::string* name,
                                     CObserverDoc& observer, CSolarSystem* solarSystem,
                                     DataCatalogObjectInfo& info) const {
    if (catalog < 0 || catalog >= static_cast<int>(Entries.size())) return false;
    const DataCatalogEntry& entry = Entries[static_cast<size_t>(catalog)];
    CDataCatalogReader reader;
    std::vector<uint8_t> record;
    // Each failure up to this point returns before info is touched, so the caller keeps what it
    // had.
    if (!reader.Open(entry) || !reader.ReadRecordAt(offset, record)) return false;
    const DataCatalogRecord binary = DecodeDataCatalogRecord(record);

    // A pointer into Entries, not a copy: it is good only while the set's catalogue list is not
    // changed.
    info.Catalog = &entry;
    // The caller's name comes first, then the record's name field. If the chosen one is empty, the
    // name is derived from the record by the catalogue's entry.
    info.Name = name ? *name : binary.Name;
    if (info.Name.empty()) DataCatalogRecordName(entry, record, info.Name);
    info.Magnitude = binary.Magnitude;
    info.MajorSize = binary.MajorAxis;
    info.MinorSize = binary.MinorAxis;
    info.PositionAngle = binary.PositionAngle;
    info.SurfaceBrightness =
        CatalogSurfaceBrightness(binary.ObjectType, binary.Magnitude, binary.MajorAxis, binary.MinorAxis);
    info.RA2000 = DataCatalogAngleRad(binary.RA);
    info.Dec2000 = DataCatalogAngleRad(binary.Dec);
    info.Constellation = static_cast<int16_t>(Constellation2000(info.RA2000, info.Dec2000));
    // The conversion works in place, so the apparent place starts as a copy and the J2000 pair
    // survives beside it.
    info.RAApparent = info.RA2000;
    info.DecApparent = info.Dec2000;
    MeanToApparent(observer, solarSystem, info.RAApparent, info.DecApparent, 0);
    // This and the rise, set and transit times need the apparent place, so they must follow the
    // conversion.
    RADecToAltAz(observer, info.RAApparent, info.DecApparent, info.Altitude, info.Azimuth);
    observer.RiseSetTransit(info.RAApparent, info.DecApparent, info.Rise, info.Set, info.Transit);
    FormatLocalDateTime(observer, info.DateTimeText);
    info.JulianDate = observer.JulianDate();
    // Moved away last, because the name fallback above still reads the bytes.
    info.Record = std::move(record);
    return true;
}

bool CDataCatalogSet::GetObjectInfo(int n, CObserverDoc& observer, CSolarSystem* solarSystem,
                                    DataCatalogObjectInfo& info) const {
    if (n < 0 || n >= static_cast<int>(Found.size())) return false;
    const DataCatalogObject& object = Found[static_cast<size_t>(n)];
    std::string name;
    // The result is not checked: an empty name makes FillObjectInfo fall back to the record.
    GetFoundObjectName(n, name);
    return FillObjectInfo(object.Catalog, object.RecordOffset, &name, observer, solarSystem, info);
}

bool CDataCatalogSet::GetObjectInfoAt(int catalog, int32_t offset, CObserverDoc& observer,
                                      CSolarSystem* solarSystem, DataCatalogObjectInfo& info) const {
    // With no name given, the record supplies it.
    return FillObjectInfo(catalog, offset, nullptr, observer, solarSystem, info);
}

bool CDataCatalogSet::GetSlewTarget(int n, CObserverDoc& observer, CSolarSystem* solarSystem, double& ra,
                                    double& dec, std::string& name) const {
    if (n < 0 || n >= static_cast<int>(Found.size())) return false;
    const DataCatalogObject& object = Found[static_cast<size_t>(n)];
    // The found position is a mean place, converted below to the apparent one for the observer's
    // time. An index out of range leaves the outputs untouched, but when only the name fails, ra
    // and dec are already filled although the result is false.
    ra = object.RA;
    dec = object.Dec;
    MeanToApparent(observer, solarSystem, ra, dec, 0);
    return GetFoundObjectName(n, name);
}

// ---- Advanced search ----

void CDataCatalogSet::Search(const DeepSkySearchCriteria& criteria, std::vector<SearchResultEntry>& results,
                             CObserverDoc& observer) const {
    // Selected by the search switch alone, whether or not the catalogue is shown on the chart.
    // Results are appended catalogue by catalogue.
    for (size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].IncludeInSearch) SearchCatalog(static_cast<int>(i), criteria, results, observer);
}

void CDataCatalogSet::SearchCatalog(int index, const DeepSkySearchCriteria& c,
                                    std::vector<SearchResultEntry>& results, CObserverDoc& observer) const {
    if (index < 0 || index >= static_cast<int>(Entries.size())) return;
    const DataCatalogEntry& entry = Entries[static_cast<size_t>(index)];
    // Bit 0 accepts any type; otherwise bit n accepts type n, and the bounds keep the shift
    // defined.
    auto typeWanted = [&c](int type) {
        return (c.TypeMask & 1u) != 0 || (type >= 0 && type < 32 && (c.TypeMask & (1u << type)) != 0);
    };
    // A catalogue of one type that is not wanted is passed over whole.
    if (!entry.HasTypeRules && !typeWanted(entry.DefaultType)) return;
    CDataCatalogReader reader;
    if (!reader.Open(entry)) return;

    // The name list, split at ',' and ';' once.
    std::vector<std::string> pieces;
    // "M31,NGC;" gives the two pieces "M31" and "NGC". Blanks around a piece are kept as part of
    // it. With the filter on and no pieces left, no record can match.
    if (c.NameFilterOn) {
        size_t start = 0;
        while (start <= c.NameList.size()) {
            const size_t stop = c.NameList.find_first_of(",;", start);
            const std::string piece =
                c.NameList.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
            // Empty pieces (",," or a list ending in ';') name nothing.
            if (!piece.empty()) pieces.push_back(piece);
            if (stop == std::string::npos) break;
            start = stop + 1;
        }
    }

    // The callback returns true on every path, so a rejected record is merely skipped and the
    // whole catalogue is read. Plain field tests stand first, ahead of the constellation lookup,
    // the precession and the name comparison.
    reader.ForEachRecord(0, entry.RecordCount, [&](std::span<const uint8_t> record, int32_t) {
        const int type = f::I16(record, f::kType);
        if (!typeWanted(type)) return true;

        const int magnitude = f::I16(record, f::kMagnitude);
        // 9999 means no magnitude and must not reach the range test, where it would pass as a very
        // faint object. Such a record stays when no magnitude limit is set or the criteria include
        // it.
        if (magnitude == 9999) {
            if (c.MagnitudeMode != 0 && !c.IncludeNoMagnitude) return true;
        } else if (!PassesRange(c.MagnitudeMode, magnitude, c.MagBrighterThan, c.MagLower, c.MagUpper,
                                c.MagFainterThan, true)) {
            return true;
        }

        // The larger axis decides. Record sizes are in arcseconds and the criteria in arcminutes,
        // hence the factor 60: a lower limit of 5 asks for 300 or more. Only a record with both
        // axes 0 counts as having no size.
        const int major = f::I16(record, f::kMajor), minor = f::I16(record, f::kMinor);
        if (major == 0 && minor == 0) {
            if (c.SizeMode != 0 && !c.IncludeNoSize) return true;
        } else if (!PassesRange(c.SizeMode, std::max(major, minor), c.SizeLargerThan * 60, c.SizeLower * 60,
                                c.SizeUpper * 60, c.SizeSmallerThan * 60, false)) {
            return true;
        }

        const double ra2000 = DataCatalogAngleRad(f::I32(record, f::kRA));
        const double dec2000 = DataCatalogAngleRad(f::I32(record, f::kDec));
        if (c.ConstellationFilter) {
            // A result outside the selection list, a negative one included, is rejected before it
            // is used as an index.
            const int constellation = Constellation2000(ra2000, dec2000);
            if (constellation < 0 || constellation >= static_cast<int>(c.Constellations.size()) ||
                !c.Constellations[static_cast<size_t>(constellation)])
                return true;
        }

        if (c.PositionMode != 0) {
            // The mean place of the observer's date.
            double alpha = ra2000, delta = dec2000;
            PrecessRADec(observer, alpha, delta, -1);
            if (!MatchesSearchPosition(c, observer.LatitudeRad(), alpha, delta)) return true;
        }

        if (c.NameFilterOn) {
            bool matched = false;
            for (const std::string& piece : pieces)
                if (MatchesNamePrefix(entry, record, piece)) {
                    matched = true;
                    break;
                }
            if (!matched) return true;
        }

        SearchResultEntry result;
        // Copies up to the first zero byte, and at most kSearchResultNameSize - 1 bytes when there
        // is none.
        result.Name.assign(
            reinterpret_cast<const char*>(record.data() + f::kName),
            strnlen(reinterpret_cast<const char*>(record.data() + f::kName), kSearchResultNameSize - 1));
        result.Type = static_cast<int16_t>(type);
        results.push_back(std::move(result));
        return true;
    });
}

// Appends one row per catalogue in entry order, the order SetSearchSelection relies on when it
// takes the rows back.
void CDataCatalogSet::GetSearchSelection(std::vector<CatalogSearchSelection>& rows) const {
    for (const DataCatalogEntry& e : Entries)
        rows.push_back(CatalogSearchSelection{e.Name, e.IncludeInSearch});
}

// Rows are matched by position and their names are not compared. Rows used are removed, leaving
// the rest for the next reader; with fewer rows than catalogues, the remaining catalogues keep
// their switch.
void CDataCatalogSet::SetSearchSelection(std::vector<CatalogSearchSelection>& rows) {
    const size_t taken = std::min(rows.size(), Entries.size());
    for (size_t i = 0; i < taken; ++i)
        Entries[i].IncludeInSearch = rows[i].Include ? 1 : 0;
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(taken));
}
