#include "DataFileRecords.h"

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
