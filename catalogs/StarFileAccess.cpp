#include "StarFileAccess.h"

#include "BinaryReader.h"
#include "Utility.h"

#include <sys/mman.h>

#include <cstring>
#include <fstream>

namespace starfiles {

bool MapDataFile(const char* relativePath, CMappedFile& file, bool randomAccess) {
    file.Close();
    std::string path;
    if (!LocateDataFile(relativePath, path)) return false;
    if (!file.Open(path)) return false;
    if (randomAccess && file.Size() > 0)
        ::madvise(const_cast<uint8_t*>(file.Data()), file.Size(), MADV_RANDOM);
    return true;
}

bool ReadDataFile(const char* relativePath, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::string path;
    if (!LocateDataFile(relativePath, path)) return false;
    return ReadWholeFile(path, bytes);
}

bool ReadDataFileRange(const char* relativePath, uint64_t offset, size_t count, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::string path;
    if (!LocateDataFile(relativePath, path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    if (end < 0) return false;
    const uint64_t size = static_cast<uint64_t>(end);
    if (offset > size || count > size - offset) return false;
    bytes.resize(count);
    in.seekg(static_cast<std::streamoff>(offset));
    if (count > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count))) {
        bytes.clear();
        return false;
    }
    return true;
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
