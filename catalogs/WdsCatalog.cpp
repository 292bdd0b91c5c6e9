#include "WdsCatalog.h"

#include "Format.h"
#include "StarFileAccess.h"

#include <cstring>

using namespace starfiles;

namespace {

std::string TrimBlanks(std::string text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string TrimTrailingBlanks(std::string text) {
    const size_t last = text.find_last_not_of(' ');
    text.resize(last == std::string::npos ? 0 : last + 1);
    return text;
}

// A number written in a text column (blanks around it); false when it holds anything else.
bool ParseColumnNumber(const std::string& column, int& value) {
    const std::string text = TrimBlanks(column);
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::string KeyOfRecord(const uint8_t* p) {
    return WdsKey(LoadFixedText(p + 4, 4), LoadI16(p + 8));
}

}  // namespace

WdsRecord DecodeWdsRecord(const uint8_t* p) {
    WdsRecord r;
    r.RA = LoadI16(p);
    r.Dec = LoadI16(p + 2);
    r.Discoverer = LoadFixedText(p + 4, 4);
    r.Number = LoadI16(p + 8);
    r.Components = LoadFixedText(p + 10, 5);
    r.FirstYear = LoadI16(p + 15);
    r.LastYear = LoadI16(p + 17);
    r.ObservationCount = p[19];
    r.FirstPositionAngle = LoadFixedText(p + 20, 3);
    r.LastPositionAngle = LoadFixedText(p + 23, 3);
    r.FirstSeparation = LoadU16(p + 26);
    r.LastSeparation = LoadU16(p + 28);
    r.PrimaryMagnitude = LoadI16(p + 30);
    r.SecondaryMagnitude = LoadI16(p + 32);
    r.SpectralType = LoadFixedText(p + 34, 9);
    r.DmZone = p[43];
    r.PmRA = LoadI16(p + 44);
    r.PmDec = LoadI16(p + 46);
    r.DmNumber = LoadI16(p + 48);
    r.NoteIndex = LoadI16(p + 50);
    r.Flags = LoadU16(p + 52);
    return r;
}

std::string WdsKey(const std::string& discoverer, int number) {
    return StrFormat("%s %1d", discoverer.c_str(), number);
}

int LookupWdsName(const std::string& discoverer, int number) {
    const std::string key = WdsKey(discoverer, number);
    if (key.size() >= kWdsNameKeySize) return -1;
    CCatalogFile file;
    if (!MapDataFile(kWdsNameIndexFile, file)) return -1;
    const int64_t count = EntryCount(file.Size(), kWdsNameEntrySize);
    if (count <= 0) return -1;
    const int64_t at = BinarySearch(file.Data(), count, kWdsNameEntrySize, key,
                                    [](const uint8_t* p) { return LoadFixedText(p, kWdsNameKeySize); });
    if (at < 0) return -1;
    const int32_t index =
        LoadI32(file.Data() + static_cast<size_t>(at) * kWdsNameEntrySize + kWdsNameKeySize);
    return index >= 0 ? index : -1;
}

int ReadWdsRecords(int recordIndex, std::vector<WdsRecord>& records) {
    records.clear();
    if (recordIndex < 0) return 0;
    CCatalogFile file;
    if (!MapDataFile(kWdsRecordFile, file)) return 0;
    const int64_t count = EntryCount(file.Size(), kWdsRecordSize);
    if (recordIndex >= count) return 0;
    const uint8_t* base = file.Data();
    const auto at = [base](int64_t i) { return base + static_cast<size_t>(i) * kWdsRecordSize; };
    const std::string key = KeyOfRecord(at(recordIndex));
    int64_t first = recordIndex;
    while (first > 0 && KeyOfRecord(at(first - 1)) == key)
        --first;
    int64_t last = recordIndex;
    while (last + 1 < count && KeyOfRecord(at(last + 1)) == key)
        ++last;
    for (int64_t i = first; i <= last; ++i)
        records.push_back(DecodeWdsRecord(at(i)));
    return static_cast<int>(records.size());
}

bool ReadWdsDiscoverer(const std::string& discoverer, std::string& text) {
    text.clear();
    CCatalogFile file;
    if (!MapDataFile(kWdsDiscovererFile, file)) return false;
    const int64_t count = EntryCount(file.Size(), kWdsDiscovererEntrySize);
    if (count <= 0) return false;
    const int64_t at = BinarySearch(file.Data(), count, kWdsDiscovererEntrySize, discoverer,
                                    [](const uint8_t* p) { return LoadFixedText(p, 4); });
    if (at < 0) return false;
    text = LoadFixedText(file.Data() + static_cast<size_t>(at) * kWdsDiscovererEntrySize + 4, 40);
    return true;
}

bool ReadWdsNote(int noteIndex, std::string& text) {
    text.clear();
    if (noteIndex < 0) return false;
    CCatalogFile index;
    if (!MapDataFile(kWdsNotesIndexFile, index)) return false;
    const int64_t count = EntryCount(index.Size(), kWdsNoteIndexEntrySize);
    if (noteIndex >= count) return false;
    const uint8_t* e = index.Data() + static_cast<size_t>(noteIndex) * kWdsNoteIndexEntrySize;
    const int32_t offset = LoadI32(e + 20);
    const int16_t length = LoadI16(e + 24);
    if (offset < 0 || length < 0) return false;
    std::vector<uint8_t> bytes;
    if (!ReadDataFileRange(kWdsNotesFile, static_cast<uint64_t>(offset), static_cast<size_t>(length), bytes))
        return false;
    text = LoadFixedText(bytes.data(), bytes.size());
    return true;
}

bool ReadWdsSynonymNote(const std::string& designation, std::string& text) {
    text.clear();
    const std::string code = TrimBlanks(designation.substr(0, 3));
    int number = 0;
    if (code.empty() || designation.size() <= 3 || !ParseColumnNumber(designation.substr(3, 4), number))
        return false;
    CCatalogFile file;
    if (!MapDataFile(kWdsSynonymFile, file)) return false;
    const int64_t count = EntryCount(file.Size(), kWdsSynonymLineSize);
    const auto column = [&file](int64_t line, size_t from, size_t to) {  // 1-based, inclusive
        const char* p =
            reinterpret_cast<const char*>(file.Data()) + static_cast<size_t>(line) * kWdsSynonymLineSize;
        return std::string(p + from - 1, to - from + 1);
    };
    for (int64_t i = 0; i < count; ++i) {
        int lineNumber = 0;
        if (TrimBlanks(column(i, 15, 17)) != code || !ParseColumnNumber(column(i, 19, 22), lineNumber) ||
            lineNumber != number)
            continue;
        text = TrimTrailingBlanks(column(i, 24, 79));
        for (int64_t j = i + 1; j < count && TrimBlanks(column(j, 15, 17)).empty(); ++j) {
            text += ' ';
            text += TrimTrailingBlanks(column(j, 24, 79));
        }
        return true;
    }
    return false;
}
