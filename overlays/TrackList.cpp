#include "TrackList.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

#include <cstring>

namespace {
int16_t PointCountAt(std::span<const uint8_t> record, size_t offset) {
    int16_t count = 0;
    std::memcpy(&count, record.data() + offset, sizeof count);
    return count;
}
}  // namespace

void CTrackList::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(0);
}

void CTrackList::ReadMapFile(CBinaryReader& file, int version) {
    if (version < 2) return;
    const int16_t count = file.ReadI16();
    if (count < 0) throw CFileFormatError("track count");
    for (int16_t i = 0; i < count; ++i) {
        size_t pointSize = 18;
        int16_t points = 0;
        if (version >= 10) {
            points = PointCountAt(file.ReadSpan(100), 84);
        } else if (version >= 4) {
            points = PointCountAt(file.ReadSpan(78), 62);
        } else {
            points = file.ReadI16();
            pointSize = 14;
        }
        if (points < 0) throw CFileFormatError("track point count");
        file.CheckCount(static_cast<uint64_t>(points), pointSize);
        file.Skip(static_cast<size_t>(points) * pointSize);
    }
}
