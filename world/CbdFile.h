// The geography files of the world map: coastlines, country borders and state borders in the
// compressed binary form (.cbd) of the World Data Bank II vectors. A file is mapped, its dictionary
// read, and only the segments whose boxes may be in the view are decoded; the whole file is never
// read.
//
// All integers little-endian; angles in arcseconds, longitude EAST positive.
//
// Header, 40 bytes:
//   0  i32  magic 0x20770002
//   4  i32  offset of the segment dictionary from the start of the file
//   8  i32  number of segments
//  12  i32  size of the dictionary in bytes
//  16  i32  size of the largest segment's stroke data in bytes
//  20  20   not used
// Dictionary entry, 28 bytes, one per segment:
//   0  i32  segment id (not used)
//   4  i32  maximum latitude      8  i32  minimum latitude
//  12  i32  maximum longitude    16  i32  minimum longitude
//  20  i32  file offset of the segment
//  24  i16  size of the segment's stroke data in bytes
//  26  i16  rank (1 most important)
// Segment: a 16-byte header, then the strokes:
//   0  i32  origin longitude      4  i32  origin latitude      8  i32  not used
//  12  i16  number of strokes    14  2    not used
// A stroke moves the pen by (dx, dy), dx along the longitude. With w the next 16-bit word:
//   short stroke, bit 14 of w set (one word): dy = the low byte as a signed 8-bit number; dx = the
//     7-bit signed number of bit 15 (sign) and bits 8-13: 0..63 for w >= 0, w >> 8 (arithmetic,
//     -64..-1) for w < 0;
//   long stroke, bit 14 clear (four words w0..w3): dx = (h0 << 16) | s(w1), dy = (h2 << 16) | s(w3),
//     h0 being w0 with bit 14 set when w0 is negative (h2 likewise from w2) and s() the word
//     sign-extended to 32 bits.
#pragma once

#include "MappedFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int32_t kCbdMagic = 0x20770002;
inline constexpr size_t kCbdHeaderSize = 40;
inline constexpr size_t kCbdEntrySize = 28;
inline constexpr size_t kCbdSegmentHeaderSize = 16;

struct CbdSegmentEntry {
    int32_t id = 0;
    int32_t maxLat = 0, minLat = 0;
    int32_t maxLong = 0, minLong = 0;
    int32_t offset = 0;
    int16_t size = 0;  // bytes of stroke data
    int16_t rank = 0;
};

// One point of a segment, arcseconds (longitude east positive).
struct CbdPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Decodes the stroke at the start of `data` (at most `available` bytes). Returns the bytes it
// takes (2 or 8), or 0 when the data end inside it.
size_t DecodeCbdStroke(const uint8_t* data, size_t available, int32_t& dx, int32_t& dy);

class CCbdFile {
public:
    // Maps the file and reads its header and dictionary. False (and nothing kept open) when the
    // file is missing or cannot be mapped, its magic is wrong, or its dictionary does not lie
    // whole inside the file or is too short for its number of segments.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_File.IsOpen(); }

    const std::vector<CbdSegmentEntry>& Dictionary() const { return m_Entries; }
    int32_t LargestSegment() const { return m_Largest; }

    // The points of segment `index`: the origin, then the pen after each stroke. A segment whose
    // header or strokes run past the end of the file, or past the stroke data its entry gives,
    // ends with the points read before that; an offset outside the file gives no point.
    void ReadSegment(size_t index, std::vector<CbdPoint>& points) const;

    // The file at `path` opened once and kept open for the run: a world map reads the same few
    // files at every change of view, and mapping them and reading their dictionaries again costs
    // more than the drawing. Opened afresh when the file's size, times or inode changed; null when
    // it cannot be opened.
    static std::shared_ptr<const CCbdFile> Shared(const std::string& path);

private:
    CMappedFile m_File;
    std::vector<CbdSegmentEntry> m_Entries;
    int32_t m_Largest = 0;
};
