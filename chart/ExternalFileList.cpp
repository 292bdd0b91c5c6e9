#include "ExternalFileList.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Utility.h"

namespace {
constexpr int16_t kListVersion = 1;

int16_t CheckedLevel(int16_t level) {
    return level >= -1 && level <= 9 ? level : -1;
}

// One record as the file holds it.
void WriteRecord(CBinaryWriter& writer, const FileListRecord& r) {
    writer.WriteFixedString(r.path, kFileListPathSize);
    writer.WriteI16(r.LevelLow);
    writer.WriteI16(r.LevelHigh);
}

}  // namespace

bool ParseFileList(const std::vector<uint8_t>& bytes, std::vector<FileListRecord>& records, bool* newer) {
    records.clear();
    if (newer) *newer = false;
    try {
        CBinaryReader reader(bytes);
        const int16_t version = reader.ReadI16();
        if (version > kListVersion) {
            if (newer) *newer = true;
            return false;
        }
        const int32_t count = reader.ReadI32();
        if (version < 0 || count < 0) return false;
        reader.CheckCount(static_cast<uint64_t>(count), kFileListRecordSize);
        std::vector<FileListRecord> read;
        read.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            FileListRecord r;
            r.path = reader.ReadFixedString(kFileListPathSize);
            r.LevelLow = CheckedLevel(reader.ReadI16());
            r.LevelHigh = CheckedLevel(reader.ReadI16());
            read.push_back(std::move(r));
        }
        records = std::move(read);
        return true;
    } catch (const CFileFormatError&) {
    }
    return false;
}

std::string FileListRecordBytes(const FileListRecord& record) {
    CBinaryWriter writer;
    WriteRecord(writer, record);
    const std::vector<uint8_t>& bytes = writer.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

FileLoad LoadFileList(const std::string& path, std::vector<FileListRecord>& records, bool* damaged) {
    records.clear();
    if (damaged) *damaged = false;
    std::vector<uint8_t> bytes;
    // From the new file the list went to earlier in the run, when its own could not take it.
    const FileLoad load = ReadUserList(path, bytes);
    if (!load.Read()) return load;
    bool newer = false;
    const bool whole = ParseFileList(bytes, records, &newer);
    if (newer) return load.AsNewer();
    if (damaged) *damaged = !whole;
    return load;
}

bool ReadFileList(const std::string& path, std::vector<FileListRecord>& records) {
    bool damaged = false;
    return LoadFileList(path, records, &damaged).Read() && !damaged;
}

bool WriteFileList(const std::string& path, const std::vector<FileListRecord>& records, std::string* error) {
    FileSaveError failure;
    if (WriteFileList(path, records, &failure)) return true;
    if (error) *error = failure.Reason();
    return false;
}

bool WriteFileList(const std::string& path, const std::vector<FileListRecord>& records,
                   FileSaveError* error) {
    CBinaryWriter writer;
    writer.WriteI16(kListVersion);
    writer.WriteI32(static_cast<int32_t>(records.size()));
    for (const FileListRecord& r : records)
        WriteRecord(writer, r);
    return SaveFileAtomically(path, writer.Bytes(), error);
}

std::string UserCatalogListPath() {
    std::string path;
    GetDataFileName("usercat.dat", path);
    return path;
}

std::string OverlayListPath() {
    std::string path;
    GetDataFileName("overlay.dat", path);
    return path;
}
