#include "StarFileAccess.h"

#include "BinaryReader.h"
#include "Utility.h"

#include <sys/mman.h>

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

const starfiles::MemoryDataFiles*& MemoryFiles() {
    static const starfiles::MemoryDataFiles* files = nullptr;
    return files;
}

// A relative name as a key of the map, in place: backslashes for slashes, ASCII lower case.
void NormaliseKey(std::string& key) {
    for (char& c : key) {
        if (c == '/') c = '\\';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

// The bytes of a file in memory; null when it is not there. A fuzzing run looks files up hundreds
// of times, so the key is built in a buffer that is kept, not allocated for every lookup.
const std::vector<uint8_t>* MemoryFile(const char* relativePath) {
    const starfiles::MemoryDataFiles* files = MemoryFiles();
    thread_local std::string key;
    key.assign(relativePath);
    NormaliseKey(key);
    const auto it = files->find(key);
    return it == files->end() ? nullptr : &it->second;
}

// The data files mapped this run, by their keys (MemoryDataFileKey), under the data folders they
// were found in.
struct MappedDataFile {
    std::shared_ptr<const CMappedFile> file;
    bool randomAccess = false;  // the kernel was told not to read ahead
};

struct MappedDataFiles {
    std::mutex lock;
    std::string dataRoot, cdRoot;
    std::unordered_map<std::string, MappedDataFile> files;
};

MappedDataFiles& Mapped() {
    static MappedDataFiles mapped;
    return mapped;
}

// The mapping of the data file for the run: the one made at its first open, else a new one; null
// when the file is missing or cannot be mapped.
std::shared_ptr<const CMappedFile> MappingForRun(const char* relativePath, bool randomAccess) {
    MappedDataFiles& m = Mapped();
    std::lock_guard<std::mutex> guard(m.lock);
    const char* cd = GetCDPath();
    if (m.dataRoot != GetDataPath() || m.cdRoot != (cd ? cd : "")) {
        m.files.clear();
        m.dataRoot = GetDataPath();
        m.cdRoot = cd ? cd : "";
    }
    std::string key = starfiles::MemoryDataFileKey(relativePath);
    auto found = m.files.find(key);
    if (found == m.files.end()) {
        std::string path;
        auto file = std::make_shared<CMappedFile>();
        if (!LocateDataFile(relativePath, path) || !file->Open(path)) return nullptr;
        found = m.files.emplace(std::move(key), MappedDataFile{std::move(file), false}).first;
    }
    MappedDataFile& entry = found->second;
    if (randomAccess && !entry.randomAccess && entry.file->Size() > 0) {
        ::madvise(const_cast<uint8_t*>(entry.file->Data()), entry.file->Size(), MADV_RANDOM);
        entry.randomAccess = true;
    }
    return entry.file;
}

}  // namespace

void CCatalogFile::Close() {
    m_mapped.reset();
    m_view = {};
    m_open = false;
}

bool OpenCatalogFile(const char* relativePath, CCatalogFile& file, bool randomAccess) {
    file.Close();
    if (MemoryFiles()) {
        const std::vector<uint8_t>* bytes = MemoryFile(relativePath);
        if (!bytes) return false;
        file.m_view = std::span<const uint8_t>(bytes->data(), bytes->size());
        file.m_open = true;
        return true;
    }
    file.m_mapped = MappingForRun(relativePath, randomAccess);
    if (!file.m_mapped) return false;
    file.m_view = file.m_mapped->Bytes();
    file.m_open = true;
    return true;
}

namespace starfiles {

void SetMemoryDataFiles(const MemoryDataFiles* files) {
    MemoryFiles() = files;
}

std::string MemoryDataFileKey(std::string_view relativePath) {
    std::string key(relativePath);
    NormaliseKey(key);
    return key;
}

const MemoryDataFiles* MemoryDataFilesInUse() {
    return MemoryFiles();
}

bool DataFileExists(const char* relativePath) {
    if (MemoryFiles()) return MemoryFile(relativePath) != nullptr;
    std::string path;
    return LocateDataFile(relativePath, path);
}

bool MapDataFile(const char* relativePath, CCatalogFile& file, bool randomAccess) {
    return OpenCatalogFile(relativePath, file, randomAccess);
}

bool ReadDataFile(const char* relativePath, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (MemoryFiles()) {
        const std::vector<uint8_t>* file = MemoryFile(relativePath);
        if (!file) return false;
        bytes = *file;
        return true;
    }
    std::string path;
    if (!LocateDataFile(relativePath, path)) return false;
    return ReadWholeFile(path, bytes);
}

bool ReadDataFileRange(const char* relativePath, uint64_t offset, size_t count, std::vector<uint8_t>& bytes) {
    bytes.clear();
    CCatalogFile file;
    if (!MapDataFile(relativePath, file)) return false;
    const uint64_t size = file.Size();
    if (offset > size || count > size - offset) return false;
    bytes.assign(file.Data() + offset, file.Data() + offset + count);
    return true;
}

void ReleaseMappedDataFiles() {
    MappedDataFiles& m = Mapped();
    std::lock_guard<std::mutex> guard(m.lock);
    m.files.clear();
}

float LoadF32(const uint8_t* p) {
    const uint32_t bits = LoadU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string LoadFixedText(const uint8_t* p, size_t fieldSize) {
    size_t n = 0;
    while (n < fieldSize && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

namespace {
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::string ToLowerAscii(std::string text) {
    for (char& c : text)
        c = LowerAscii(c);
    return text;
}

std::string ToUpperAscii(std::string text) {
    for (char& c : text)
        c = UpperAscii(c);
    return text;
}

}  // namespace starfiles
