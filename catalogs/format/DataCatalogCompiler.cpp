#include "DataCatalogCompiler.h"

#include "Codec.h"
#include "DataFileRecords.h"
#include "Format.h"
#include "MessageBox.h"
#include "NumberText.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <numeric>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadToDeg = 180.0 / kPi;

// Besselian epochs count tropical years from B1950.0 = JD 2433282.4235; Julian epochs count
// Julian years of 365.25 days from J2000.0 = JD 2451545.0 (Lieske 1979).
constexpr double kB1950JulianDate = 2433282.4235;
constexpr double kTropicalYearDays = 365.2421988;
constexpr double kJ2000JulianDate = 2451545.0;
constexpr double kJulianYearDays = 365.25;

void ShowError(const std::string& text) {
    ShowMessage(text, MsgIcon::Error);
}

// Opens a data file for binary reading.
bool OpenDataFile(const std::string& path, std::ifstream& file) {
    file.open(path, std::ios::binary);
    return file.is_open();
}

// A value of one record that its binary field cannot hold.
void ShowValueProblem(int32_t recordNumber, const char* quantity, double value) {
    ShowError(
        StrFormat("Record %d of the data file gives %s of %.10g,\n"
                  "which a data catalog file cannot store.\n"
                  "Please check the data and the field definitions.",
                  recordNumber, quantity, value));
}

bool HoldsDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A field that the definition's formats read as a number of the position.
struct PositionField {
    int32_t Index;
    const char* Quantity;
};

// The fields of the right ascension and declination that the formats read (the declination's
// sign field is a mark, not a number).
std::vector<PositionField> PositionFields(const CatalogDefinition& d) {
    // Fields read by RA formats 0 to 3 (h m s; h m.m; h.h; degrees) and by Dec formats 0 to 2
    // (d m s; d m.m; d.d), after the sign field.
    constexpr int kRAFieldsRead[] = {3, 2, 1, 1};
    constexpr int kDecFieldsRead[] = {3, 2, 1};
    std::vector<PositionField> fields;
    if (d.RAFormat >= 0 && d.RAFormat < 4)
        for (int i = 0; i < kRAFieldsRead[d.RAFormat]; ++i)
            fields.push_back({d.RAFields[static_cast<size_t>(i)], "right ascension"});
    if (d.DecFormat >= 0 && d.DecFormat < 3)
        for (int i = 1; i <= kDecFieldsRead[d.DecFormat]; ++i)
            fields.push_back({d.DecFields[static_cast<size_t>(i)], "declination"});
    return fields;
}

}  // namespace

CDataCatalogCompiler::CDataCatalogCompiler() = default;
CDataCatalogCompiler::~CDataCatalogCompiler() = default;

bool CDataCatalogCompiler::OnCompile(CCatforgeDoc& doc, const DataCatalogFileChooser& chooseFile) {
    return CompileRecords(doc) && doc.WriteDataCatalog(chooseFile);
}

bool CDataCatalogCompiler::CompileRecords(CCatforgeDoc& doc) {
    const CatalogDefinition& definition = doc.m_Definition;
    if (!CheckDefinition(definition)) return false;
    if (!SetupEpoch(definition.Epoch)) {
        ShowError(
            StrFormat("The epoch \"%s\" is not a year the positions can be precessed from.\n"
                      "Please correct the epoch in the RA/Dec dialog before compiling.",
                      Cp1252ToUtf8(definition.Epoch).c_str()));
        return false;
    }
    int32_t count = 0;
    if (!CountRecords(definition, count)) return false;
    std::vector<uint8_t> records;
    if (!BuildRecords(definition, count, records)) return false;

    // Sort by right ascension. Equal right ascensions keep their file order, though nothing
    // relies on that order.
    const size_t recordSize = static_cast<size_t>(definition.RecordLength) + kDataCatalogRecordHeaderSize;
    auto recordAt = [&](const std::vector<uint8_t>& buffer, size_t i) {
        return std::span<const uint8_t>(buffer.data() + i * recordSize, recordSize);
    };
    std::vector<size_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return CompareRecordRA(recordAt(records, a), recordAt(records, b)) < 0;
    });
    std::vector<uint8_t> sorted(records.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const auto from = recordAt(records, order[i]);
        std::copy(from.begin(), from.end(), sorted.begin() + static_cast<ptrdiff_t>(i * recordSize));
    }

    doc.m_RecordCount = count;
    doc.m_RecordSize = static_cast<int32_t>(recordSize);
    doc.m_Records = std::move(sorted);
    doc.m_FirstRA = DataCatalogRecordRA(recordAt(doc.m_Records, 0));
    doc.m_LastRA = DataCatalogRecordRA(recordAt(doc.m_Records, static_cast<size_t>(count) - 1));
    BuildHourIndex(doc.m_Records, count, doc.m_RecordSize, doc.m_HourIndex);
    return true;
}

bool CDataCatalogCompiler::CheckDefinition(const CatalogDefinition& definition) {
    // A record length of 0 would never advance through the data file, and one whose records
    // could not be addressed by the chart's 32-bit file offsets cannot be compiled either.
    if (definition.RecordLength < 1 || definition.RecordLength > kMaxRecordLength) {
        ShowError(
            StrFormat("The record length is %d.\n"
                      "Please enter the correct record length in the General dialog before compiling.",
                      definition.RecordLength));
        return false;
    }
    const int bad = FirstFieldOutsideRecord(definition);
    if (bad >= 0) {
        const FieldDefinition& f = definition.Fields[static_cast<size_t>(bad)];
        ShowError(
            StrFormat("Field \"%s\" (columns %d to %d) does not lie within\n"
                      "the record length of %d bytes.\n"
                      "Please correct the fields or the record length before compiling.",
                      Cp1252ToUtf8(f.Name).c_str(), f.StartColumn, f.EndColumn, definition.RecordLength));
        return false;
    }
    return true;
}

bool CDataCatalogCompiler::SetupEpoch(const std::string& epoch) {
    const char kind = epoch.empty() ? '\0' : epoch[0];
    const double year = DecimalValue(epoch.empty() ? std::string_view() : std::string_view(epoch).substr(1));
    if (kind == 'B') {
        m_EpochJD = kB1950JulianDate + (year - 1950.0) * kTropicalYearDays;
    } else if (year == 2000.0) {
        m_EpochJD = kJ2000JulianDate;
        m_NotPrecessed = true;
        return true;
    } else {
        m_EpochJD = kJ2000JulianDate + (year - 2000.0) * kJulianYearDays;
    }
    m_NotPrecessed = false;
    if (!std::isfinite(m_EpochJD)) return false;  // a year of 1e999 digits
    // IAU 1976 precession (Lieske 1979) from the epoch to J2000: T counts centuries from J2000 to
    // the epoch, t the interval back from the epoch to J2000.
    const double T = (m_EpochJD - kJ2000JulianDate) / 36525.0;
    const double t = (kJ2000JulianDate - m_EpochJD) / 36525.0;
    const double base = 2306.2181 + 1.39656 * T - 0.000139 * T * T;
    const double arcsec = kPi / (180.0 * 3600.0);
    m_Zeta = (base * t + (0.30188 - 0.000344 * T) * t * t + 0.017998 * t * t * t) * arcsec;
    m_Z = (base * t + (1.09468 + 0.000066 * T) * t * t + 0.018203 * t * t * t) * arcsec;
    m_Theta = ((2004.3109 - 0.85330 * T - 0.000217 * T * T) * t - (0.42665 + 0.000217 * T) * t * t -
               0.041833 * t * t * t) *
              arcsec;
    return true;
}

bool CDataCatalogCompiler::CountRecords(const CatalogDefinition& definition, int32_t& count) {
    const std::string& path = definition.DataFilePath;
    // The file is read through a small buffer: the record length comes from the definition, and
    // no block of that size is allocated before the file shows it holds one.
    DataFileLines lines;
    if (!CheckDataFileLines(path, definition.RecordLength, lines)) {
        ShowError(StrFormat("Unable to open file\n\"%s\"", path.c_str()));
        return false;
    }
    if (lines.Bytes / definition.RecordLength == 0) {
        ShowError(StrFormat("There is no data in file\n\"%s\"", path.c_str()));
        return false;
    }
    // Records are read as blocks of the record length: after a line of another length every
    // record would be cut from the wrong bytes.
    if (lines.BadLine > 0) {
        ShowError(
            StrFormat("Line %lld of the data file\n\"%s\"\n%s\n"
                      "All records must have the same length, and the last line must end with a line "
                      "end.\nPlease correct the data file, or the record length in the General dialog, "
                      "before compiling.",
                      static_cast<long long>(lines.BadLine), path.c_str(),
                      DescribeBadLine(lines, definition.RecordLength).c_str()));
        return false;
    }
    const int64_t whole = lines.Records;
    if (whole == 0) {  // nothing but blank lines
        ShowError(StrFormat("There is no data in file\n\"%s\"", path.c_str()));
        return false;
    }
    // The chart addresses records with 32-bit file offsets.
    const int64_t recordSize =
        static_cast<int64_t>(definition.RecordLength) + static_cast<int64_t>(kDataCatalogRecordHeaderSize);
    if (whole > (std::numeric_limits<int32_t>::max() - (int64_t{1} << 20)) / recordSize) {
        ShowError(StrFormat("The data file\n\"%s\"\nis too large for a data catalog file.", path.c_str()));
        return false;
    }
    count = static_cast<int32_t>(whole);
    return true;
}

bool CDataCatalogCompiler::BuildRecords(const CatalogDefinition& definition, int32_t count,
                                        std::vector<uint8_t>& records) {
    std::ifstream file;
    if (!OpenDataFile(definition.DataFilePath, file)) return false;
    const size_t length = static_cast<size_t>(definition.RecordLength);
    const size_t recordSize = length + kDataCatalogRecordHeaderSize;
    records.assign(static_cast<size_t>(count) * recordSize, 0);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* record = records.data() + static_cast<size_t>(i) * recordSize;
        uint8_t* text = record + kDataCatalogRecordHeaderSize;
        if (!file.read(reinterpret_cast<char*>(text), static_cast<std::streamsize>(length))) return false;
        DataCatalogRecord binary;
        if (!ConvertRecord(definition, std::span<const uint8_t>(text, length), i + 1, binary)) return false;
        EncodeDataCatalogRecord(binary, std::span<uint8_t>(record, kDataCatalogRecordHeaderSize));
    }
    return true;
}

std::string_view CDataCatalogCompiler::FieldText(const CatalogDefinition& definition,
                                                 std::span<const uint8_t> textRecord, int32_t fieldIndex) {
    if (fieldIndex < 0 || static_cast<size_t>(fieldIndex) >= definition.Fields.size()) return {};
    return FieldBytes(std::string_view(reinterpret_cast<const char*>(textRecord.data()), textRecord.size()),
                      definition.Fields[static_cast<size_t>(fieldIndex)]);
}

bool CDataCatalogCompiler::IsBlank(std::string_view text) {
    return IsBlankText(text);
}

void CDataCatalogCompiler::PrecessToJ2000(double& ra, double& dec) {
    // Meeus (21.4), with the angles of SetupEpoch.
    const double a = std::cos(dec) * std::sin(ra + m_Zeta);
    const double b =
        std::cos(m_Theta) * std::cos(dec) * std::cos(ra + m_Zeta) - std::sin(m_Theta) * std::sin(dec);
    const double c =
        std::sin(m_Theta) * std::cos(dec) * std::cos(ra + m_Zeta) + std::cos(m_Theta) * std::sin(dec);
    ra = std::atan2(a, b) + m_Z;
    if (ra < 0) ra += 2 * kPi;
    if (ra >= 2 * kPi) ra -= 2 * kPi;
    if (ra >= 2 * kPi || ra < 0) ra = 0;  // -1e-17 + 2 pi rounds to 2 pi
    dec = std::asin(std::clamp(c, -1.0, 1.0));
}

void CDataCatalogCompiler::BuildHourIndex(std::span<const uint8_t> sortedRecords, int32_t recordCount,
                                          int32_t recordSize,
                                          std::array<int32_t, kHourIndexSize>& hourIndex) {
    int previousHour = -1;
    for (int32_t i = 0; i < recordCount; ++i) {
        const auto record = sortedRecords.subspan(static_cast<size_t>(i) * static_cast<size_t>(recordSize));
        const int hour = std::clamp(DataCatalogRecordRA(record) / kDataCatalogUnitsPerDegree / 15, 0, 23);
        if (hour > previousHour) {
            for (int h = previousHour + 1; h <= hour; ++h)
                hourIndex[static_cast<size_t>(h)] = i;
            previousHour = hour;
        }
    }
    for (int h = previousHour + 1; h < kHourIndexSize; ++h)
        hourIndex[static_cast<size_t>(h)] = recordCount;
}

bool CDataCatalogCompiler::CheckPositionText(const CatalogDefinition& d, std::span<const uint8_t> text,
                                             int32_t recordNumber) {
    // A heading line ("Name  RA h m s  Dec d m s  Mag") or any other line of words where the
    // position stands would read as 0h 0 degrees and pile its label on the equinox. A blank field
    // is a zero left out ("12 30   " for 12h 30m 0s) and passes.
    for (const PositionField& f : PositionFields(d)) {
        const std::string_view t = FieldText(d, text, f.Index);
        if (IsBlank(t) || HoldsDigit(t)) continue;
        std::string_view shown = TrimTrailingWhiteSpace(t);
        while (!shown.empty() && IsWhiteSpace(shown.front()))
            shown.remove_prefix(1);
        // The records of a file with line ends are its lines; a file without any is counted in
        // records.
        const bool isLine = !text.empty() && (text.back() == '\n' || text.back() == '\r');
        ShowError(StrFormat(
            "%s %d of the data file\n\"%s\"\nholds no number in its %s field \"%s\": \"%s\".\n"
            "A line of headings or other words cannot be compiled into a position.\n"
            "Please remove the line from the data file, or correct the RA/Dec fields, "
            "before compiling.",
            isLine ? "Line" : "Record", recordNumber, d.DataFilePath.c_str(), f.Quantity,
            Cp1252ToUtf8(d.Fields[static_cast<size_t>(f.Index)].Name).c_str(), Cp1252ToUtf8(shown).c_str()));
        return false;
    }
    return true;
}

bool CDataCatalogCompiler::ConvertRecord(const CatalogDefinition& d, std::span<const uint8_t> text,
                                         int32_t recordNumber, DataCatalogRecord& r) {
    if (!CheckPositionText(d, text, recordNumber)) return false;
    auto field = [&](int32_t index) { return FieldText(d, text, index); };
    auto integer = [&](int32_t index) { return static_cast<double>(IntegerValue(field(index))); };
    auto decimal = [&](int32_t index) { return DecimalValue(field(index)); };

    // Name: the first label field that is not blank, behind its prefix; trailing blanks removed
    // and at most 31 bytes kept.
    std::string name;
    const int labels = std::clamp(d.LabelCount, 0, 3);
    for (int i = 0; i < labels; ++i) {
        const std::string_view t = field(d.LabelFields[static_cast<size_t>(i)]);
        if (!IsBlank(t)) {
            name = d.LabelPrefixes[static_cast<size_t>(i)];
            name += t;
            break;
        }
    }
    name.resize(TrimTrailingWhiteSpace(name).size());
    if (name.size() >= kDataCatalogNameSize) name.resize(kDataCatalogNameSize - 1);
    r.Name = name;

    double ra = 0.0;
    switch (d.RAFormat) {
        case 0:
            ra = (integer(d.RAFields[0]) + integer(d.RAFields[1]) / 60.0 + decimal(d.RAFields[2]) / 3600.0) *
                 kPi / 12;
            break;
        case 1:
            ra = (integer(d.RAFields[0]) + decimal(d.RAFields[1]) / 60.0) * kPi / 12;
            break;
        case 2:
            ra = decimal(d.RAFields[0]) * kPi / 12;
            break;
        case 3:
            ra = decimal(d.RAFields[0]) * kPi / 180;
            break;
        default:
            break;
    }
    double dec = 0.0;
    switch (d.DecFormat) {
        case 0:
        case 1: {
            const double minutes = d.DecFormat == 0 ? integer(d.DecFields[2]) : decimal(d.DecFields[2]);
            const double seconds = d.DecFormat == 0 ? decimal(d.DecFields[3]) : 0.0;
            dec = (integer(d.DecFields[1]) + minutes / 60.0 + seconds / 3600.0) * kPi / 180;
            // Only the sign field's first character decides; the degrees keep their own sign.
            const std::string_view sign = field(d.DecFields[0]);
            if (!sign.empty() && sign.front() == '-') dec = -dec;
            break;
        }
        case 2:
            dec = decimal(d.DecFields[1]) * kPi / 180;
            break;
        default:
            break;
    }
    if (!m_NotPrecessed && std::isfinite(ra) && std::isfinite(dec)) PrecessToJ2000(ra, dec);
    if (!std::isfinite(ra) || !std::isfinite(dec)) {
        ShowValueProblem(recordNumber, "a position", std::isfinite(ra) ? dec * kRadToDeg : ra * kRadToDeg);
        return false;
    }
    // Right ascensions of 24 hours or more (or negative) are brought into 0..24 hours so that
    // the hour index covers every record.
    ra = mod2pi(ra);
    const double raUnits = std::trunc(ra * kRadToDeg * kDataCatalogUnitsPerDegree);
    const double decUnits = std::trunc(dec * kRadToDeg * kDataCatalogUnitsPerDegree);
    if (std::fabs(decUnits) > std::numeric_limits<int32_t>::max()) {
        ShowValueProblem(recordNumber, "a declination", dec * kRadToDeg);
        return false;
    }
    r.RA = static_cast<int32_t>(raUnits);
    if (r.RA >= kDataCatalogFullCircle) r.RA -= kDataCatalogFullCircle;  // rounding at 2 pi
    r.Dec = static_cast<int32_t>(decUnits);
    r.SinRA = static_cast<float>(std::sin(ra));
    r.CosRA = static_cast<float>(std::cos(ra));
    r.SinDec = static_cast<float>(std::sin(dec));
    r.CosDec = static_cast<float>(std::cos(dec));

    // A value is stored only when it fits its 16-bit field; a wrapped value would be another one.
    auto store = [&](double value, const char* quantity, int16_t& out) {
        if (!FitsInt16(value)) {
            ShowValueProblem(recordNumber, quantity, value);
            return false;
        }
        out = static_cast<int16_t>(value);
        return true;
    };

    r.Magnitude = kNoMagnitude;
    const int magnitudes = std::clamp(d.MagnitudeCount, 0, 3);
    for (int i = 0; i < magnitudes; ++i) {
        const std::string_view t = field(d.MagnitudeFields[static_cast<size_t>(i)]);
        if (!IsBlank(t)) {
            if (!store(RoundHalfAway(DecimalValue(t) * 100.0), "a magnitude x 100", r.Magnitude))
                return false;
            break;
        }
    }

    const double unitScale = d.SizeUnit == 0 ? 3600.0 : d.SizeUnit == 1 ? 60.0 : 1.0;
    auto size = [&](int32_t index) {
        const std::string_view t = field(index);
        if (IsBlank(t)) return 0.0;
        return std::trunc(DecimalValue(t) * unitScale * (d.SizeIsDiameter ? 1.0 : 2.0));
    };
    r.MajorAxis = 0;
    r.MinorAxis = 0;
    if (d.SizeMode == 1 || d.SizeMode == 2) {
        if (!store(size(d.MajorAxisField), "a major axis in arcseconds", r.MajorAxis)) return false;
        if (d.SizeMode == 2 && !store(size(d.MinorAxisField), "a minor axis in arcseconds", r.MinorAxis))
            return false;
    }

    r.PositionAngle = -1;
    if (d.HasPositionAngle) {
        const std::string_view t = field(d.PositionAngleField);
        if (!IsBlank(t) && !store(std::trunc(DecimalValue(t)), "a position angle", r.PositionAngle))
            return false;
    }

    int32_t symbol = d.DefaultSymbol;
    int32_t type = d.DefaultObjectType;
    if (d.TypeMode != 0) {
        for (const TypeRule& rule : d.TypeRules) {
            std::string_view t = field(rule.Field);
            if (t.size() > rule.Value.size()) t = t.substr(0, rule.Value.size());
            if (t == rule.Value) {
                symbol = rule.Symbol;
                type = rule.ObjectType;
                break;
            }
        }
    }
    return store(symbol, "a symbol code", r.Symbol) && store(type, "an object type", r.ObjectType);
}

int CompareRecordRA(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    const int32_t ra = DataCatalogRecordRA(a), rb = DataCatalogRecordRA(b);
    return ra < rb ? -1 : ra > rb ? 1 : 0;
}
