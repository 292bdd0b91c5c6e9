/*
 * Looks up variable stars by sky zone or by name and fetches the text that describes a variability
 * class. The zone table is loaded once and shared; GcvsZoneOf gives a zone number, and
 * GcvsZoneStart of it and of the next number bound its records. A lookup by name goes through the
 * sorted name index to a record position and reads just that record. Records stay raw bytes,
 * decoded by the accessors on each call.
 */
#include "GcvsCatalog.h"

#include "HtmlText.h"
#include "StarFileAccess.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace starfiles;

namespace {

// An empty vector means not loaded, which LoadGcvsZoneTable tests.
std::vector<uint16_t>& ZoneTable() {
    static std::vector<uint16_t> table;
    return table;
}

// The lines of a text file without their line ends (a final line end opens no further line).
std::vector<std::string> SplitLines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t b : bytes) {
        if (b == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            // A moved-from string has no specified content, so it must be cleared before reuse.
            line.clear();
        } else {
            line += static_cast<char>(b);
        }
    }
    if (!line.empty()) {
        if (line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

bool IsHeader(const std::string& line) {
    return !line.empty() && line[0] == ':';
}

}  // namespace

GcvsNumberCode GcvsRecord::NumberCode() const {
    return LoadI16(Bytes.data() + 2);
}
uint32_t GcvsRecord::RA() const {
    return LoadU32(Bytes.data() + 4);
}
int32_t GcvsRecord::Dec() const {
    return LoadI32(Bytes.data() + 8);
}
uint16_t GcvsRecord::GalacticLongitude() const {
    return LoadU16(Bytes.data() + 12);
}
int16_t GcvsRecord::GalacticLatitude() const {
    return LoadI16(Bytes.data() + 14);
}

std::string GcvsRecord::Text(size_t offset, size_t width) const {
    if (offset >= kGcvsRecordSize) return std::string();
    // Compared by subtraction, so a huge width cannot overflow: offset 116 with width 17 gives the
    // last 4 characters.
    width = std::min(width, kGcvsRecordSize - offset);
    return std::string(reinterpret_cast<const char*>(Bytes.data()) + offset, width);
}

GcvsRecord GcvsRecord::FromBytes(const uint8_t* bytes) {
    GcvsRecord r;
    // The caller must supply kGcvsRecordSize readable bytes.
    std::copy(bytes, bytes + kGcvsRecordSize, r.Bytes.begin());
    return r;
}

int GcvsZoneOf(double raDegrees, double decDegrees) {
    // RA 45, Dec +25 gives band 6 and sector 1, so zone 73. Dec -90 would give band 18 and RA 360
    // sector 12, which the clamps bring back to 17 and 11. A position exactly on a band's northern
    // edge belongs to that band: +80 is in band 1.
    const int band = std::clamp(static_cast<int>(std::floor((90.0 - decDegrees) / 10.0)), 0, 17);
    const int sector = std::clamp(static_cast<int>(std::floor(raDegrees / 30.0)), 0, 11);
    return 12 * band + sector;
}

bool LoadGcvsZoneTable() {
    std::vector<uint16_t>& table = ZoneTable();
    if (!table.empty()) return true;
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(kGcvsZoneFile, bytes)) return false;
    if (bytes.size() != kGcvsZoneFileSize) return false;
    std::vector<uint16_t> zones(kGcvsZoneCount + 1);
    for (size_t j = 0; j < zones.size(); ++j) {
        zones[j] = LoadU16(bytes.data() + 2 * j);
        // Falling starts would give a zone a negative length. The shared table is set only after
        // this check has passed for each entry.
        if (j > 0 && zones[j] < zones[j - 1]) return false;
    }
    table = std::move(zones);
    return true;
}

void FreeGcvsZoneTable() {
    ZoneTable().clear();
    ZoneTable().shrink_to_fit();
}

int GcvsZoneStart(int j) {
    const std::vector<uint16_t>& table = ZoneTable();
    // Before loading, each entry reads as 0, so a zone's start and end agree and it looks empty.
    if (j < 0 || j >= static_cast<int>(table.size())) return 0;
    return table[static_cast<size_t>(j)];
}

bool ReadGcvsRecord(int constellation, int numberCode, GcvsRecord& record) {
    CCatalogFile names;
    if (!MapDataFile(kGcvsNameIndexFile, names)) return false;
    const int64_t count = EntryCount(names.Size(), kGcvsNameEntrySize);
    if (count <= 0) return false;
    // Number codes stay below 10000, so each pair has its own key: constellation 5 with code 335
    // gives 50335.
    const int32_t key = constellation * 10000 + numberCode;
    const int64_t at = BinarySearch(names.Data(), count, kGcvsNameEntrySize, key,
                                    [](const uint8_t* p) { return LoadI32(p); });
    if (at < 0) return false;
    const uint16_t index = LoadU16(names.Data() + static_cast<size_t>(at) * kGcvsNameEntrySize + 4);
    std::vector<uint8_t> bytes;
    if (!ReadDataFileRange(kGcvsRecordFile, static_cast<uint64_t>(index) * kGcvsRecordSize, kGcvsRecordSize,
                           bytes))
        return false;
    // Assigned last, so record is untouched when the lookup fails.
    record = GcvsRecord::FromBytes(bytes.data());
    return true;
}

void GetGcvsClassDescription(const std::string& classCode, std::string& text) {
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(kGcvsClassFile, bytes)) return;
    const std::vector<std::string> lines = SplitLines(bytes);
    size_t i = 0;
    // The whole line after the colon must equal the code, letter case included; a longer code that
    // merely begins with it does not match.
    while (i < lines.size() &&
           !(IsHeader(lines[i]) && lines[i].compare(1, std::string::npos, classCode) == 0))
        ++i;
    if (i == lines.size()) return;
    // Several classes may share one description: skip the headers that follow the match.
    ++i;
    while (i < lines.size() && IsHeader(lines[i]))
        ++i;
    std::string description;
    bool first = true;
    bool afterEmpty = false;
    for (; i < lines.size() && !IsHeader(lines[i]); ++i) {
        const std::string& line = lines[i];
        if (first) {
            description = HtmlEscape(line);
            first = false;
        } else if (line.empty()) {
            description += "<p>";
            afterEmpty = true;
        } else {
            // Lines of a paragraph are joined by one blank, except right after "<p>": the lines
            // "x", "y", "", "z" become "x y<p>z".
            if (!afterEmpty) description += ' ';
            description += HtmlEscape(line);
            afterEmpty = false;
        }
    }
    text += description;
}
