// The asteroid element files: the program's own catalogue, astorb.dat and mpcorb.dat.

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ElementFiles.h"
#include "ElementText.h"
#include "Format.h"
#include "MappedFile.h"
#include "SmallBodyOrbit.h"
#include "TempFile.h"
#include "Utility.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace elementtext;

namespace {

// The columns of the own catalogue.
constexpr size_t kFlagColumn = 0;
constexpr size_t kNumberColumn = 1, kNumberWidth = 6;
constexpr size_t kNameColumn = 8, kNameWidth = 31;
constexpr size_t kFieldsColumn = 40;

// Selection while reading. Returns whether the record is kept; `stop` is set when method 1 has
// reached its limit (the record that reached it is still kept).
bool Select(const AsteroidSelection& s, const AsteroidElements& e, bool ownCatalogue, bool& stop) {
    switch (s.method) {
        case 0:
            return !ownCatalogue || e.flag == 'A';
        case 1:
            if (e.number >= s.numberLimit) stop = true;
            return true;
        case 2:
            return e.semiMajorAxis >= s.aLow && e.semiMajorAxis <= s.aHigh;
        default:
            return false;
    }
}

// A number field of fixed columns: blank is 0 (an unnumbered asteroid).
bool NumberField(std::string_view field, int32_t& number) {
    if (Trim(field).empty()) {
        number = 0;
        return true;
    }
    long v = 0;
    if (!FieldInteger(field, v) || v < INT32_MIN || v > INT32_MAX) return false;
    number = static_cast<int32_t>(v);
    return true;
}

}  // namespace

bool ParseAsteroidCatalogLine(std::string_view line, AsteroidElements& r) {
    if (line.empty() || line.front() == ';' || line.size() <= kFieldsColumn) return false;
    AsteroidElements e;
    e.flag = line[kFlagColumn];
    if (!NumberField(Columns(line, kNumberColumn, kNumberWidth), e.number)) return false;
    SetSmallBodyName(e.name, std::string(Trim(Columns(line, kNameColumn, kNameWidth))));
    CFieldScanner in(line.substr(kFieldsColumn));
    if (!in.Int16(e.epochYear) || !in.Int16(e.epochMonth) || !in.Double(e.epochDay) ||
        !in.Double(e.meanAnomaly) || !in.Double(e.semiMajorAxis) || !in.Double(e.eccentricity) ||
        !in.Double(e.argPerihelion) || !in.Double(e.ascendingNode) || !in.Double(e.inclination) ||
        !in.Double(e.absMagH) || !in.Double(e.slopeG))
        return false;
    if (!ElementsGiveOrbit(e)) return false;
    r = e;
    return true;
}

std::string FormatAsteroidCatalogLine(const AsteroidElements& r) {
    std::string head = StrFormat("%c%6d %s", r.flag ? r.flag : ' ', r.number, r.name);
    // The fields begin at column 40 whatever the head holds.
    head.resize(kFieldsColumn, ' ');
    return head + StrFormat("%1d %02d %6.3lf %10.6lf %10.7lf %10.8lf %10.6lf %10.6lf %10.6lf %6.2lf %5.2lf\n",
                            r.epochYear, r.epochMonth, r.epochDay, r.meanAnomaly, r.semiMajorAxis,
                            r.eccentricity, r.argPerihelion, r.ascendingNode, r.inclination, r.absMagH,
                            r.slopeG);
}

bool ReadAsteroidCatalog(const std::string& path, const AsteroidSelection* selection,
                         std::vector<AsteroidElements>& records, ElementFileSummary* summary) {
    return ReadRecordLines(path, records, summary, ParseAsteroidCatalogLine, [&](const AsteroidElements& e) {
        bool stop = false;
        if (!selection || Select(*selection, e, true, stop)) records.push_back(e);
        return !stop;
    });
}

void ParseAsteroidCatalog(const std::vector<uint8_t>& bytes, std::vector<AsteroidElements>& records,
                          ElementFileSummary& summary) {
    records.clear();
    TakeRecordLines<AsteroidElements>(bytes, summary, ParseAsteroidCatalogLine,
                                      [&](const AsteroidElements& e) {
                                          records.push_back(e);
                                          return true;
                                      });
}

bool WriteAsteroidCatalog(const std::string& path, const std::vector<AsteroidElements>& records,
                          FileSaveError* error) {
    return WriteRecordLines(path, records, 128, FormatAsteroidCatalogLine, error);
}

// ---- astorb.dat ----

namespace {

bool ParseAstorbRecord(std::string_view rec, AsteroidElements& r) {
    using namespace AstorbLayout;
    AsteroidElements e;
    long year = 0, month = 0;
    if (!NumberField(rec.substr(kNumber, kNumberLength), e.number)) return false;
    SetSmallBodyName(e.name, std::string(Trim(rec.substr(kName, kNameLength))));
    if (!FieldDouble(rec.substr(kH, kHLength), e.absMagH) ||
        !FieldDouble(rec.substr(kG, kGLength), e.slopeG) ||
        !FieldInteger(rec.substr(kYear, kYearLength), year) ||
        !FieldInteger(rec.substr(kMonth, kMonthLength), month) ||
        !FieldDouble(rec.substr(kDay, kDayLength), e.epochDay) ||
        !FieldDouble(rec.substr(kM, kMLength), e.meanAnomaly) ||
        !FieldDouble(rec.substr(kOmega, kOmegaLength), e.argPerihelion) ||
        !FieldDouble(rec.substr(kNode, kNodeLength), e.ascendingNode) ||
        !FieldDouble(rec.substr(kI, kILength), e.inclination) ||
        !FieldDouble(rec.substr(kE, kELength), e.eccentricity) ||
        !FieldDouble(rec.substr(kA, kALength), e.semiMajorAxis))
        return false;
    if (year < INT16_MIN || year > INT16_MAX || month < INT16_MIN || month > INT16_MAX) return false;
    e.epochYear = static_cast<int16_t>(year);
    e.epochMonth = static_cast<int16_t>(month);
    if (!ElementsGiveOrbit(e)) return false;
    r = e;
    return true;
}

}  // namespace

bool ReadAstorb(const std::string& path, const AsteroidSelection& selection,
                std::vector<AsteroidElements>& records) {
    records.clear();
    CMappedFile file;
    if (path.empty() || !file.Open(path)) return false;
    const std::string_view bytes(reinterpret_cast<const char*>(file.Data()), file.Size());
    // The record length from the first record's line end: LF at byte 266, or CR LF at 266-267.
    constexpr size_t kLfLength = 267;
    size_t length = 0;
    if (bytes.size() < kLfLength) return true;
    if (bytes[266] == '\n')
        length = kLfLength;
    else if (bytes.size() >= kLfLength + 1 && bytes[266] == '\r' && bytes[267] == '\n')
        length = kLfLength + 1;
    else
        return true;
    for (size_t offset = 0; offset < bytes.size(); offset += length) {
        const std::string_view rec = bytes.substr(offset, length);
        if (rec.size() < static_cast<size_t>(AstorbLayout::kShortestRecord)) break;
        AsteroidElements e;
        if (!ParseAstorbRecord(rec, e)) continue;
        bool stop = false;
        if (Select(selection, e, false, stop)) records.push_back(e);
        if (stop) break;
    }
    return true;
}

// ---- mpcorb.dat ----

namespace {

// A packed month or day: '1'-'9', or a capital letter counting from 'A' = 10.
int PackedDigit(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 55;
    return -1;
}

// Columns of the MPC's export layout, 1-based as it documents them.
std::string_view Cols(std::string_view line, size_t first, size_t last) {
    return Columns(line, first - 1, last - first + 1);
}

}  // namespace

bool UnpackMpcDate(std::string_view p, int& year, int& month, int& day) {
    if (p.size() != 5 || p[0] < 'A' || p[0] > 'Z' || p[1] < '0' || p[1] > '9' || p[2] < '0' || p[2] > '9')
        return false;
    year = (p[0] - 55) * 100 + (p[1] - '0') * 10 + (p[2] - '0');
    month = PackedDigit(p[3]);
    day = PackedDigit(p[4]);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool ParseMpcorbLine(std::string_view line, AsteroidElements& r) {
    AsteroidElements e;
    // Packed numbers and provisional designations do not read as a number: those are 0.
    long number = 0;
    e.number = FieldInteger(Cols(line, 1, 7), number) && number >= 0 && number <= INT32_MAX
                   ? static_cast<int32_t>(number)
                   : 0;
    // H and G may be left blank; a blank or zero H is 49.9 and G 0.15, as the MPC intends.
    const std::string_view hField = Cols(line, 9, 13), gField = Cols(line, 15, 19);
    if (!Trim(hField).empty() && !FieldDouble(hField, e.absMagH)) return false;
    if (!Trim(gField).empty() && !FieldDouble(gField, e.slopeG)) return false;
    if (Trim(hField).empty()) e.absMagH = 0;
    if (Trim(gField).empty()) e.slopeG = 0;
    if (e.absMagH == 0) e.absMagH = 49.9;
    if (e.slopeG == 0) e.slopeG = 0.15;
    int year, month, day;
    if (!UnpackMpcDate(Cols(line, 21, 25), year, month, day)) return false;
    e.epochYear = static_cast<int16_t>(year);
    e.epochMonth = static_cast<int16_t>(month);
    e.epochDay = day;
    if (!FieldDouble(Cols(line, 27, 35), e.meanAnomaly) ||
        !FieldDouble(Cols(line, 38, 46), e.argPerihelion) ||
        !FieldDouble(Cols(line, 49, 57), e.ascendingNode) ||
        !FieldDouble(Cols(line, 60, 68), e.inclination) || !FieldDouble(Cols(line, 71, 79), e.eccentricity) ||
        !FieldDouble(Cols(line, 93, 103), e.semiMajorAxis))
        return false;
    // The readable name; its leading blanks go too, so that names compare as typed.
    SetSmallBodyName(e.name, std::string(Trim(Cols(line, 175, 194))));
    if (!ElementsGiveOrbit(e)) return false;
    r = e;
    return true;
}

bool ReadMpcorb(const std::string& path, const AsteroidSelection& selection,
                std::vector<AsteroidElements>& records) {
    records.clear();
    CMappedFile file;
    if (path.empty() || !file.Open(path)) return false;
    // A record line holds at least 159 characters besides its line feed.
    constexpr size_t kShortestRecord = 159;
    bool header = true;
    ForEachLine(file.Bytes(), [&](std::string_view line) {
        if (header) {
            if (line.size() > 5 && line.substr(0, 4) == "----") header = false;
            return true;
        }
        if (line.size() < kShortestRecord) return true;
        AsteroidElements e;
        if (!ParseMpcorbLine(line, e)) return true;
        bool stop = false;
        if (Select(selection, e, false, stop)) records.push_back(e);
        return !stop;
    });
    return true;
}

// ---- The default catalogues ----

std::string DefaultElementFile(const char* name) {
    std::string path;
    GetDataFileName(name, path);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 || errno != ENOENT) return path;
    std::string shipped;
    std::vector<uint8_t> bytes;
    if (!LocateDataFile((std::string("Data\\") + name).c_str(), shipped) || !ReadWholeFile(shipped, bytes))
        return path;
    // Written whole beside the target, then linked to its name: a reader never sees half a file,
    // and a file that appeared meanwhile is not replaced.
    const std::string folder = path.substr(0, path.find_last_of('/'));
    const std::string temp = MakeTempFile(".elements", ".tmp", folder);
    if (temp.empty()) return path;
    if (SaveFileAtomically(temp, bytes)) ::link(temp.c_str(), path.c_str());
    ::unlink(temp.c_str());
    return path;
}
