// A writer of .cbd geography files for the tests, written from the format's description alone (not
// from the reader): header, dictionary, then the segments; strokes as short words where they fit
// (dx -64..63, dy -128..127) unless a long one is asked for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace cbdtest {

struct Stroke {
    int32_t dx = 0, dy = 0;
    bool forceLong = false;
};

struct Segment {
    int16_t rank = 1;
    int32_t originLong = 0, originLat = 0;  // arcseconds, longitude east positive
    std::vector<Stroke> strokes;
    // The box of the dictionary; left all zero, it is taken from the points.
    int32_t maxLat = 0, minLat = 0, maxLong = 0, minLong = 0;
    bool boxGiven = false;
};

inline void PutU16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutI32(std::vector<uint8_t>& b, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// The words of one stroke.
inline void PutStroke(std::vector<uint8_t>& b, const Stroke& s) {
    const bool shortForm = !s.forceLong && s.dx >= -64 && s.dx <= 63 && s.dy >= -128 && s.dy <= 127;
    if (shortForm) {
        // Bit 14 set; bit 15 and bits 8-13 the 7-bit dx (bits 8-13 hold dx + 64 when negative);
        // the low byte dy.
        uint16_t w = 0x4000;
        w |=
            s.dx >= 0 ? static_cast<uint16_t>(s.dx << 8) : static_cast<uint16_t>(0x8000 | ((s.dx + 64) << 8));
        w |= static_cast<uint16_t>(static_cast<uint8_t>(static_cast<int8_t>(s.dy)));
        PutU16(b, w);
        return;
    }
    // Four words: a high word with bit 14 clear, then the low 16 bits, which the reader
    // sign-extends. So a negative step is at least -32768 (high word 0xBFFF, all sign but bit 14),
    // and a positive one has bit 15 of its low half clear (high word the rest).
    auto component = [&b](int32_t v) {
        if (v < 0) {
            if (v < -32768) throw std::invalid_argument("a step the format cannot hold");
            PutU16(b, 0xBFFF);
        } else {
            if ((v & 0x8000) != 0 || (v >> 16) >= 0x4000)
                throw std::invalid_argument("a step the format cannot hold");
            PutU16(b, static_cast<uint16_t>(v >> 16));
        }
        PutU16(b, static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFF));
    };
    component(s.dx);
    component(s.dy);
}

inline std::vector<uint8_t> MakeCbd(const std::vector<Segment>& segments) {
    std::vector<std::vector<uint8_t>> bodies;
    int32_t largest = 0;
    std::vector<Segment> boxed = segments;
    for (Segment& s : boxed) {
        std::vector<uint8_t> strokes;
        int32_t x = s.originLong, y = s.originLat;
        int32_t maxLat = y, minLat = y, maxLong = x, minLong = x;
        for (const Stroke& k : s.strokes) {
            PutStroke(strokes, k);
            // Wrapping as the reader's sums do, so that a test can write a damaged file.
            x = static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(k.dx));
            y = static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(k.dy));
            maxLat = std::max(maxLat, y), minLat = std::min(minLat, y);
            maxLong = std::max(maxLong, x), minLong = std::min(minLong, x);
        }
        if (!s.boxGiven) s.maxLat = maxLat, s.minLat = minLat, s.maxLong = maxLong, s.minLong = minLong;
        largest = std::max(largest, static_cast<int32_t>(strokes.size()));
        std::vector<uint8_t> body;
        PutI32(body, s.originLong);
        PutI32(body, s.originLat);
        PutI32(body, 0);
        PutU16(body, static_cast<uint16_t>(s.strokes.size()));
        PutU16(body, 0);
        body.insert(body.end(), strokes.begin(), strokes.end());
        bodies.push_back(std::move(body));
    }
    const int32_t dictOffset = 40;
    const auto dictSize = static_cast<int32_t>(28 * segments.size());
    std::vector<uint8_t> file;
    PutI32(file, 0x20770002);
    PutI32(file, dictOffset);
    PutI32(file, static_cast<int32_t>(segments.size()));
    PutI32(file, dictSize);
    PutI32(file, largest);
    file.resize(40, 0);
    int32_t offset = dictOffset + dictSize;
    for (size_t i = 0; i < boxed.size(); ++i) {
        const Segment& s = boxed[i];
        PutI32(file, static_cast<int32_t>(i + 1));
        PutI32(file, s.maxLat);
        PutI32(file, s.minLat);
        PutI32(file, s.maxLong);
        PutI32(file, s.minLong);
        PutI32(file, offset);
        PutU16(file, static_cast<uint16_t>(bodies[i].size() - 16));
        PutU16(file, static_cast<uint16_t>(s.rank));
        offset += static_cast<int32_t>(bodies[i].size());
    }
    for (const auto& body : bodies)
        file.insert(file.end(), body.begin(), body.end());
    return file;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace cbdtest
