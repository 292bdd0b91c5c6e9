#include "DataFileRecords.h"

#include "Format.h"

#include <algorithm>
#include <fstream>

namespace {

// The file's length in bytes; -1 when it cannot be opened.
int64_t OpenForReading(const std::string& path, std::ifstream& file) {
    file.open(path, std::ios::binary);
    if (!file.is_open()) return -1;
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    file.seekg(0, std::ios::beg);
    return end < 0 ? -1 : static_cast<int64_t>(end);
}

// What may fill the lines after the last record: blanks, and the end-of-file mark (Ctrl-Z) that
// DOS programs wrote at the end of a text file.
bool IsFiller(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\x1A';
}

std::string ByteCount(int64_t n) {
    return StrFormat("%lld byte%s", static_cast<long long>(n), n == 1 ? "" : "s");
}

}  // namespace

int32_t DetectRecordLength(std::span<const uint8_t> start) {
    const size_t searched = std::min(start.size(), kRecordLengthProbeBytes);
    for (size_t i = 0; i < searched; ++i) {
        if (start[i] == '\n') return static_cast<int32_t>(i + 1);
        if (start[i] == '\r') {
            const bool lineFeedFollows = i + 1 < start.size() && start[i + 1] == '\n';
            return static_cast<int32_t>(lineFeedFollows ? i + 2 : i + 1);
        }
    }
    return 0;
}

bool DetectRecordLengthOfFile(const std::string& path, int32_t& length) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) return false;
    std::vector<uint8_t> start(kRecordLengthProbeBytes + 1);
    file.read(reinterpret_cast<char*>(start.data()), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    length = DetectRecordLength(start);
    return true;
}

bool CountDataFileRecords(const std::string& path, int32_t recordLength, int64_t& records,
                          bool& partialTail) {
    if (recordLength < 1) return false;
    std::ifstream file;
    const int64_t size = OpenForReading(path, file);
    if (size < 0) return false;
    records = size / recordLength;
    partialTail = size % recordLength != 0;
    return true;
}

bool CheckDataFileLines(const std::string& path, int32_t recordLength, DataFileLines& lines) {
    lines = DataFileLines();
    if (recordLength < 1) return false;
    std::ifstream file;
    const int64_t size = OpenForReading(path, file);
    if (size < 0) return false;
    lines.Bytes = size;

    int64_t lineStart = 0;  // file offset of the line being read
    int64_t lineNumber = 1;
    bool lineBlank = true;  // it holds only filler so far
    int64_t records = 0;
    // The first line that is not a record. While every line after it is blank as well, it may
    // only begin the blank lines at the end of the file; a line with data after it settles it.
    bool misfit = false;
    bool settled = false;
    auto endLine = [&](int64_t end, bool hasLineEnd) {
        lines.HasLineEnds = lines.HasLineEnds || hasLineEnd;
        if (!misfit) {
            if (end - lineStart == recordLength && hasLineEnd) {
                ++records;
            } else {
                misfit = true;
                lines.BadLine = lineNumber;
                lines.BadLineLength = end - lineStart;
                lines.BadLineHasLineEnd = hasLineEnd;
            }
        }
        if (misfit && !lineBlank) settled = true;
        lineStart = end;
        ++lineNumber;
        lineBlank = true;
    };

    std::vector<char> block(64 * 1024);
    int64_t offset = 0;        // file offset of block[0]
    bool afterReturn = false;  // the previous byte was a carriage return
    while (!settled &&
           (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0)) {
        const int64_t got = static_cast<int64_t>(file.gcount());
        for (int64_t i = 0; i < got && !settled; ++i) {
            const char c = block[static_cast<size_t>(i)];
            const int64_t at = offset + i;
            if (afterReturn) {
                afterReturn = false;
                if (c == '\n') {  // CR LF
                    endLine(at + 1, true);
                    continue;
                }
                endLine(at, true);  // CR alone
                if (settled) break;
            }
            if (c == '\n') {
                endLine(at + 1, true);
            } else if (c == '\r') {
                afterReturn = true;
            } else {
                lineBlank = lineBlank && IsFiller(c);
            }
        }
        offset += got;
    }
    if (!settled) {
        if (afterReturn) endLine(size, true);
        if (lineStart < size) endLine(size, false);
    }

    if (!lines.HasLineEnds) {
        // Records without line ends, one after the other; a shorter tail is not a record.
        lines.Records = size / recordLength;
        lines.BadLine = 0;
        lines.BadLineLength = 0;
        lines.BadLineHasLineEnd = true;
        return true;
    }
    lines.Records = records;
    if (misfit && !settled) {
        // Only blank lines from the first misfit to the end: they are not records.
        lines.BadLine = 0;
        lines.BadLineLength = 0;
        lines.BadLineHasLineEnd = true;
    }
    return true;
}

std::string DescribeBadLine(const DataFileLines& lines, int32_t recordLength) {
    if (!lines.BadLineHasLineEnd)
        return StrFormat("is %s long and has no line end, but the record length is %s, line end included.",
                         ByteCount(lines.BadLineLength).c_str(), ByteCount(recordLength).c_str());
    return StrFormat("is %s long, line end included, but the record length is %s.",
                     ByteCount(lines.BadLineLength).c_str(), ByteCount(recordLength).c_str());
}

bool ReadDataFileRecords(const std::string& path, int32_t recordLength, int64_t first, int count,
                         std::vector<std::string>& records, bool& reachedEnd) {
    records.clear();
    reachedEnd = false;
    if (recordLength < 1) return false;
    std::ifstream file;
    const int64_t size = OpenForReading(path, file);
    if (size < 0) return false;
    // Records that the file holds whole from `first` on; nothing is read or allocated beyond them.
    const int64_t available = first < 0 || first > size / recordLength ? 0 : size / recordLength - first;
    const int64_t wanted = std::max(count, 0);
    const int64_t shown = std::min(wanted, available);
    reachedEnd = shown < wanted;
    if (shown == 0) return true;
    file.seekg(static_cast<std::streamoff>(first * recordLength));
    records.reserve(static_cast<size_t>(shown));
    for (int64_t i = 0; i < shown; ++i) {
        std::string record(static_cast<size_t>(recordLength), '\0');
        if (!file.read(record.data(), recordLength)) {
            reachedEnd = true;  // the file shrank while it was read
            break;
        }
        records.push_back(std::move(record));
    }
    return true;
}

std::string_view FieldBytes(std::string_view record, const FieldDefinition& field) {
    const int64_t first = std::max<int64_t>(field.StartColumn, 1) - 1;
    const int64_t end = std::min<int64_t>(field.EndColumn, static_cast<int64_t>(record.size()));
    if (end <= first) return {};
    return record.substr(static_cast<size_t>(first), static_cast<size_t>(end - first));
}
