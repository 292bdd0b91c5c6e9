// The Hubble Guide Star Catalog (GSC 1.1): the faint stars of the deep view levels.
//
// How the files are indexed (folder "star\gsc", little-endian):
// - rgnstart.dat: exactly 38,152 bytes, 9538 uint32 byte offsets into gsc.dat; entry k starts
//   the data of region index k (region number k + 1) and entry k + 1 ends it; entry 9537 is the
//   end of the data. Read once.
// - gsc.dat: for every region, in region order, a stream of packed records; mapped read-only once.
// Both stay until exit. Positions are coded relative to the region centre, computed from the
// region's boundary (RegionBoundaries.h): without that table the catalogue stays closed.
//
// Packed records. The stars of a region carry the numbers 1, 2, 3 ... in stream order; a gap
// record skips numbers. Every record starts with a uint16 head: kind = head & 3, plate code =
// head >> 2 (14 bits).
// - Kind 3, gap: the star counter grows by head >> 2; the head of the real record (kind 0 or 1,
//   whose plate code counts) follows at once.
// - Kind 0, full record, a new star (counter + 1): uint32 w0, uint32 w1, uint8 v, then the escape
//   fields that apply in this order: uint16 position error, uint8 magnitude error, uint8 band.
//     w0 bits 0-21  RA offset from the centre, signed, 1e-5 degree
//     w0 bits 22-25 position error x 10 arcseconds; 15 = escape
//     w0 bits 26-31 magnitude error x 100; 63 = escape
//     w1 bits 0-18  Dec offset from the centre, signed, 1e-5 degree
//     w1 bits 19-29 magnitude x 100 + 200
//     w1 bits 30-31 photometric band; 3 = escape
//     v  bit 0      multiple-star flag;  bits 1-7 class (0 star, 1 galaxy, 2 blend, 3 non-star,
//                   5 possible artefact)
// - Kind 1, a further plate measurement of the same star (counter unchanged): uint32 w, uint16 s,
//   then the escapes in this order: uint16 position error, int16 magnitude difference, int16 or
//   int32 RA difference, int16 Dec difference, uint8 band. Differences are relative to the star's
//   full record, not to the previous record.
//     w bits 0-8   RA difference, signed; 254 = escape (int16), 255 = escape (int32)
//     w bits 9-17  Dec difference, signed; 255 = escape (int16)
//     w bits 18-21 position error x 10 arcseconds; 15 = escape
//     w bits 22-31 magnitude difference x 100, signed; 511 = escape
//     s bit 0 multiple flag; bits 1-3 class; bits 4-5 band, 3 = escape; bits 6-15 magnitude error x 100
// - Kind 2 does not occur; it, a record cut by the region's end, a further record with no full
//   record before it, a further record whose RA difference is a full circle or more, or a gap
//   followed by another gap mark corrupt data, which ends the region.
// Signed fields are two's complement of their width; escapes are compared after sign extension.
#pragma once

#include "RegionBoundaries.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The files this reader opens (the program's relative names).
inline constexpr const char* kGscRegionStartFile = "star\\gsc\\rgnstart.dat";
inline constexpr const char* kGscDataFile = "star\\gsc\\gsc.dat";

constexpr size_t kGscRegionStartFileSize = (kStarRegionCount + 1) * 4;  // 38,152

// One plate measurement of a star as FindGscStars returns it (positions J2000, 1e-5 degree).
struct GscStarEntry {
    int32_t RA = 0;
    int32_t Dec = 0;
    int16_t PositionError = 0;   // x 10 arcseconds
    int16_t Magnitude = 0;       // x 100
    int16_t MagnitudeError = 0;  // x 100
    int16_t Band = 0;
    int16_t Class = 0;
    char PlateId[5] = {};
    char Multiple = 'F';  // 'T' or 'F'
};

// A star as the region walk and FindGscStar give it.
struct GscStarRef {
    int16_t Region = 0;  // region number 1..9537
    int16_t Number = 0;
    int32_t RA = 0;  // 1e-5 degree
    int32_t Dec = 0;
    int16_t Magnitude = 0;  // x 100
    int16_t Class = 0;
};

// One decoded record of a region's stream.
struct GscDecodedRecord {
    int Number = 0;     // the star counter
    bool Full = false;  // kind 0
    int32_t RA = 0;     // 1e-5 degree
    int32_t Dec = 0;
    int PositionError = 0;
    int Magnitude = 0;
    int MagnitudeError = 0;
    int Band = 0;
    int Class = 0;
    bool Multiple = false;
    int PlateCode = 0;
};

// The region centre in 1e-5 degree: trunc(((min / 36000 + max / 36000) / 2) x 100000 + 0.5) for
// RA and for Dec, truncated toward zero (a negative centre rounds upward at exactly half a unit).
void GscRegionCentre(const RegionBoundary& boundary, int32_t& centreRA, int32_t& centreDec);

// Decodes the packed records of one region's bytes, never reading beyond them.
class CGscRegionDecoder {
public:
    CGscRegionDecoder() = default;
    CGscRegionDecoder(std::span<const uint8_t> data, int32_t centreRA, int32_t centreDec)
        : m_data(data), m_centreRA(centreRA), m_centreDec(centreDec) {}
    // The next record; false at the end of the region or at corrupt data (Corrupt() tells).
    bool Next(GscDecodedRecord& record);
    bool AtEnd() const { return m_pos >= m_data.size() || m_corrupt; }
    bool Corrupt() const { return m_corrupt; }

private:
    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
    int32_t m_centreRA = 0;
    int32_t m_centreDec = 0;
    int m_counter = 0;
    bool m_haveReference = false;
    int32_t m_refRA = 0;
    int32_t m_refDec = 0;
    int m_refMagnitude = 0;
    bool m_corrupt = false;
};

// Loads the region offsets (once) and maps gsc.dat; true when the catalogue is open. Stays
// closed while the region boundary table is unfilled.
bool OpenGscCatalog();
// Program exit: frees the offsets and unmaps gsc.dat.
void CloseGscCatalog();
// Unmaps gsc.dat only; the region offsets stay, and the next open maps the file again.
void UnmapGscData();
// Reads rgnstart.dat: exactly 38,152 bytes of non-decreasing offsets.
bool LoadGscRegionStarts();
// Maps gsc.dat; refused when it is shorter than the offsets claim.
bool MapGscData();

// Every record (full and further) of a star, in stream order; empty when the catalogue is not
// open, the region number is outside 1..9537 or the star does not exist.
std::vector<GscStarEntry> FindGscStars(int region, int number);
// The star's full record; false when it does not exist (a number inside a gap, past the end).
bool FindGscStar(int region, int number, GscStarRef& star);

// Walks the records of a list of regions, one output per full or further record.
class GscRegionIterator {
public:
    void Reset() {
        m_cursor = -1;
        m_inRegion = false;
    }
    // False when the list is exhausted or the catalogue is not open.
    bool Next(GscStarRef& star, std::span<const int16_t> regions);

private:
    bool m_inRegion = false;
    int m_cursor = -1;
    int m_regionIndex = 0;
    CGscRegionDecoder m_decoder;
};

// The plate identifier text of a plate code: "+056" for 0; otherwise '0', the digit '0' + code /
// 1296 and the base-36 digits (0-9, A-Z) of (code mod 1296) / 36 and code mod 36; NUL-terminated.
void GetGscPlateId(int plateCode, char text[5]);
