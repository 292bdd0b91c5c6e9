#include "Bsc5Catalog.h"

#include "StarFileAccess.h"

#include <cstdint>
#include <vector>

using namespace starfiles;

namespace {

// The decimal number at the start of a remark line (blanks before it allowed); -1 when none.
int LineNumber(const uint8_t* line) {
    size_t i = 0;
    while (i < 5 && line[i] == ' ')
        ++i;
    if (i == 5 || line[i] < '0' || line[i] > '9') return -1;
    int value = 0;
    while (i < 5 && line[i] >= '0' && line[i] <= '9')
        value = value * 10 + (line[i++] - '0');
    return value;
}

}  // namespace

bool ReadBsc5Record(int hr, std::string& record, bool& hasRemarks) {
    record.clear();
    hasRemarks = false;
    // HR numbers are 16-bit; a larger number would alias another star, so it finds none.
    if (hr < 1 || hr > INT16_MAX) return false;
    std::vector<uint8_t> bytes;
    if (!ReadDataFileRange(kBsc5RecordFile, static_cast<uint64_t>(hr - 1) * kBsc5RecordSize, kBsc5RecordSize,
                           bytes))
        return false;
    record.assign(bytes.begin(), bytes.end());
    hasRemarks = record[196] == '*';
    return true;
}

bool ReadBsc5Remarks(int hr, std::string& lines, int& count) {
    lines.clear();
    count = 0;
    if (hr < 1) return false;
    CCatalogFile file;
    if (!MapDataFile(kBsc5RemarkFile, file)) return false;
    const int64_t total = EntryCount(file.Size(), kBsc5RemarkLineSize);
    int64_t i = 0;
    while (i < total && LineNumber(file.Data() + static_cast<size_t>(i) * kBsc5RemarkLineSize) != hr)
        ++i;
    for (; i < total; ++i) {
        const uint8_t* line = file.Data() + static_cast<size_t>(i) * kBsc5RemarkLineSize;
        if (LineNumber(line) != hr) break;
        lines.append(reinterpret_cast<const char*>(line), kBsc5RemarkLineSize);
        ++count;
    }
    return count > 0;
}
