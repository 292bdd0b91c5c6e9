#include "ChartLayers.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

#include <cstring>

void CAnnotationLayer::SkipLegacyAnnotationBlock(CBinaryReader& file, int version) {
    if (version > 3) return;
    const int16_t count = file.ReadI16();
    if (count < 0) throw CFileFormatError("annotation count");
    file.CheckCount(static_cast<uint64_t>(count), 26);
    file.Skip(static_cast<size_t>(count) * 26);
}

void CTrackLayer::SkipLegacyTrackBlock(CBinaryReader& file, int version) {
    if (version != 2 && version != 3) return;
    const int16_t count = file.ReadI16();
    if (count < 0) throw CFileFormatError("track count");
    file.Skip(8);
    for (int16_t i = 0; i < count; ++i) {
        const auto header = file.ReadSpan(56);
        int16_t points = 0;
        std::memcpy(&points, header.data() + 50, sizeof points);
        if (points < 0) throw CFileFormatError("track point count");
        file.CheckCount(static_cast<uint64_t>(points), 14);
        file.Skip(static_cast<size_t>(points) * 14);
    }
}
