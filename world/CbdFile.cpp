#include "CbdFile.h"

#include "BinaryReader.h"

#include <sys/stat.h>
#include <chrono>
#include <map>
#include <mutex>

namespace {
uint16_t Word(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// (h << 16) | s(low): h is the high word with bit 14 set when it is negative, s() sign-extends.
int32_t LongComponent(uint16_t high, uint16_t low) {
    uint32_t h = high;
    if (high & 0x8000u) h |= 0x4000u;
    const uint32_t s = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(low)));
    return static_cast<int32_t>((h << 16) | s);
}
// What tells one state of a file from another without reading it.
struct FileStamp {
    off_t size = -1;
    ino_t inode = 0;
    long long mtimeNs = -1, ctimeNs = -1;
    bool operator==(const FileStamp&) const = default;
};

bool StampOf(const std::string& path, FileStamp& stamp) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    stamp.size = st.st_size;
    stamp.inode = st.st_ino;
    stamp.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return true;
}
}  // namespace

size_t DecodeCbdStroke(const uint8_t* data, size_t available, int32_t& dx, int32_t& dy) {
    if (available < 2) return 0;
    const uint16_t w = Word(data);
    if (w & 0x4000u) {
        dy = static_cast<int8_t>(w & 0xFFu);
        const auto sw = static_cast<int16_t>(w);
        dx = sw >= 0 ? static_cast<int32_t>((w & ~0x4000u) >> 8) : static_cast<int32_t>(sw >> 8);
        return 2;
    }
    if (available < 8) return 0;
    dx = LongComponent(w, Word(data + 2));
    dy = LongComponent(Word(data + 4), Word(data + 6));
    return 8;
}

bool CCbdFile::Open(const std::string& path) {
    Close();
    if (!m_File.Open(path)) return false;
    try {
        CBinaryReader file(m_File.Bytes());
        if (file.ReadI32() != kCbdMagic) throw CFileFormatError("magic");
        const int32_t dictOffset = file.ReadI32();
        const int32_t count = file.ReadI32();
        const int32_t dictSize = file.ReadI32();
        m_Largest = file.ReadI32();
        if (dictOffset < 0 || count < 0 || dictSize < 0) throw CFileFormatError("dictionary");
        if (static_cast<uint64_t>(count) * kCbdEntrySize > static_cast<uint64_t>(dictSize))
            throw CFileFormatError("dictionary size");
        file.Seek(static_cast<size_t>(dictOffset));
        file.Require(static_cast<size_t>(dictSize));
        m_Entries.resize(static_cast<size_t>(count));
        for (CbdSegmentEntry& e : m_Entries) {
            e.id = file.ReadI32();
            e.maxLat = file.ReadI32();
            e.minLat = file.ReadI32();
            e.maxLong = file.ReadI32();
            e.minLong = file.ReadI32();
            e.offset = file.ReadI32();
            e.size = file.ReadI16();
            e.rank = file.ReadI16();
        }
    } catch (const CFileFormatError&) {
        Close();
        return false;
    }
    return true;
}

void CCbdFile::Close() {
    m_File.Close();
    m_Entries.clear();
    m_Largest = 0;
}

void CCbdFile::ReadSegment(size_t index, std::vector<CbdPoint>& points) const {
    points.clear();
    if (index >= m_Entries.size()) return;
    const CbdSegmentEntry& e = m_Entries[index];
    const size_t fileSize = m_File.Size();
    if (e.offset < 0 || static_cast<size_t>(e.offset) + kCbdSegmentHeaderSize > fileSize) return;
    const uint8_t* p = m_File.Data() + e.offset;
    CBinaryReader header(p, kCbdSegmentHeaderSize);
    int32_t x = header.ReadI32();
    int32_t y = header.ReadI32();
    header.ReadI32();
    const int16_t strokes = header.ReadI16();
    points.push_back({x, y});
    // The strokes end where the entry's stroke data end, or the file does, whichever comes first.
    size_t available = fileSize - (static_cast<size_t>(e.offset) + kCbdSegmentHeaderSize);
    if (e.size >= 0 && static_cast<size_t>(e.size) < available) available = static_cast<size_t>(e.size);
    if (e.size < 0) available = 0;
    const uint8_t* s = p + kCbdSegmentHeaderSize;
    for (int i = 0; i < strokes; ++i) {
        int32_t dx = 0, dy = 0;
        const size_t used = DecodeCbdStroke(s, available, dx, dy);
        if (used == 0) break;
        s += used;
        available -= used;
        // Wrapping arithmetic: a damaged stroke moves the pen somewhere, never into undefined
        // behaviour.
        x = static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(dx));
        y = static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(dy));
        points.push_back({x, y});
    }
}

std::shared_ptr<const CCbdFile> CCbdFile::Shared(const std::string& path) {
    struct Kept {
        FileStamp stamp;
        std::shared_ptr<const CCbdFile> file;
    };
    static std::mutex mutex;
    static std::map<std::string, Kept> kept;
    std::lock_guard<std::mutex> lock(mutex);
    FileStamp stamp;
    if (!StampOf(path, stamp)) {
        kept.erase(path);
        return nullptr;
    }
    auto it = kept.find(path);
    if (it != kept.end() && it->second.stamp == stamp) return it->second.file;
    auto file = std::make_shared<CCbdFile>();
    if (!file->Open(path)) {
        kept.erase(path);
        return nullptr;
    }
    // The file system's clock ticks coarsely: a file written a moment ago may be written again
    // within the same tick, same size, and look unchanged. Such a file is read afresh each time
    // until it has stood still for a while; the data folder's files are older than that.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    constexpr long long kSettledNs = 2000000000LL;
    if (nowNs - stamp.mtimeNs > kSettledNs)
        kept[path] = Kept{stamp, file};
    else
        kept.erase(path);
    return file;
}
