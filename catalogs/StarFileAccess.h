// Shared plumbing of the star catalogue readers: finding and mapping the read-only data files,
// checking their sizes, little-endian field loads from mapped bytes and the binary search that
// every sorted index file uses.
//
// The catalogue files have no header: their entry count is the file size divided by the entry
// size. A size that is not a whole number of entries means a truncated file, which is refused.
// Field loads below read from mapped memory whose bounds were checked once against the file
// size; records are packed and unaligned, so every field is assembled byte by byte.
#pragma once

#include "MappedFile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A catalogue file as the readers see it: mapped read-only from the data folders or, while a set
// of files in memory is installed (SetMemoryDataFiles), a view of those bytes. A file of the data
// folders is mapped once for the run and shared by every CCatalogFile that opens it (see
// ReleaseMappedDataFiles); Close lets go of this view only.
class CCatalogFile {
public:
    bool IsOpen() const { return m_open; }
    const uint8_t* Data() const { return m_view.data(); }
    size_t Size() const { return m_view.size(); }
    std::span<const uint8_t> Bytes() const { return m_view; }
    void Close();

private:
    friend bool OpenCatalogFile(const char*, CCatalogFile&, bool);
    std::shared_ptr<const CMappedFile> m_mapped;
    std::span<const uint8_t> m_view;
    bool m_open = false;
};

namespace starfiles {

// Data files held in memory under the program's relative names ("star\Tycho2\Tycho2.dat";
// compared without regard to case, '/' and '\' alike). While installed, every reader of the star,
// deep-sky and constellation files takes its files from here and from nowhere else, so that a
// fuzzing harness parses buffers without writing, locating or mapping a file per lookup. The map
// must outlive its use; null returns to the data folders.
using MemoryDataFiles = std::map<std::string, std::vector<uint8_t>>;
void SetMemoryDataFiles(const MemoryDataFiles* files);
// The key under which a relative name is looked up in a MemoryDataFiles map.
std::string MemoryDataFileKey(std::string_view relativePath);
// The files in memory now installed, or null.
const MemoryDataFiles* MemoryDataFilesInUse();

// Whether the data file is there (in the data folders, or among the files in memory while they
// are installed); nothing is opened or read.
bool DataFileExists(const char* relativePath);

// Finds the data file through the data folders and maps it read-only; false when it is missing
// or cannot be mapped. With randomAccess the kernel is told not to read ahead.
//
// The data files are the program's read-only catalogues: the first open of a file maps it, and
// the mapping stays for the rest of the run, shared by every later open of the same file. A lookup
// by name (a target list's rows, a search) then costs a binary search over pages already mapped,
// not a mapping, its page faults and an unmapping for every name. A file that was missing is
// looked for again at its next open. Changing the data folders (StoreDataRoot, StoreCDPath) drops
// the mappings made under the old ones.
bool MapDataFile(const char* relativePath, CCatalogFile& file, bool randomAccess = false);
// Lets go of the mappings that the data files keep for the run (the tables' Free functions call
// it; a file changed on disk since is read as it is now at its next open). A CCatalogFile still
// open keeps its own view until it is closed.
void ReleaseMappedDataFiles();
// Reads a whole data file; false when it is missing or unreadable.
bool ReadDataFile(const char* relativePath, std::vector<uint8_t>& bytes);
// Reads count bytes at offset of a data file, from its mapping for the run; false when the file
// is missing or the range does not lie wholly inside it.
bool ReadDataFileRange(const char* relativePath, uint64_t offset, size_t count, std::vector<uint8_t>& bytes);

// Number of whole entries in a file of that size, or -1 when a partial entry is left over.
inline int64_t EntryCount(size_t fileSize, size_t entrySize) {
    if (entrySize == 0 || fileSize % entrySize != 0) return -1;
    return static_cast<int64_t>(fileSize / entrySize);
}

inline uint8_t LoadU8(const uint8_t* p) {
    return p[0];
}
inline uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int16_t LoadI16(const uint8_t* p) {
    return static_cast<int16_t>(LoadU16(p));
}
inline uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t LoadI32(const uint8_t* p) {
    return static_cast<int32_t>(LoadU32(p));
}
inline int64_t LoadI64(const uint8_t* p) {
    return static_cast<int64_t>(static_cast<uint64_t>(LoadU32(p)) |
                                (static_cast<uint64_t>(LoadU32(p + 4)) << 32));
}
float LoadF32(const uint8_t* p);

// The text of a fixed char[N] field: it ends at the first NUL or after N bytes.
std::string LoadFixedText(const uint8_t* p, size_t fieldSize);

// Binary search over count entries of entrySize bytes from base, sorted ascending by keyOf:
// lo = 0, hi = count - 1, mid = (lo + hi) / 2 until the key is met or lo > hi. Returns the
// entry's index or -1.
template <class Key, class KeyOf>
int64_t BinarySearch(const uint8_t* base, int64_t count, size_t entrySize, const Key& key, KeyOf keyOf) {
    int64_t lo = 0;
    int64_t hi = count - 1;
    while (lo <= hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        const Key entryKey = keyOf(base + static_cast<size_t>(mid) * entrySize);
        if (key == entryKey) return mid;
        if (key < entryKey)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

// ASCII comparison without regard to case (the catalogue texts are Windows-1252 bytes; only the
// ASCII letters fold, as the program always compared them).
bool EqualsNoCase(const std::string& a, const std::string& b);
std::string ToLowerAscii(std::string text);
std::string ToUpperAscii(std::string text);

}  // namespace starfiles
