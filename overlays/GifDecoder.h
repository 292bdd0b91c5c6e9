// The GIF decoder the picture download uses, and the packed device-independent bitmaps (DIBs)
// it produces.
//
// The decoder follows the GIF87a definition (Graphics Interchange Format, version 87a) and its
// variable-length-code LZW compression, and reads GIF89a files as well, which is what sky-survey
// servers send: their extension blocks (graphic control, comment, application, plain text) are
// passed over, each a chain of data sub-blocks. It decodes the first image of the file (an
// animation's first frame) into a packed 8-bit DIB: a 40-byte BITMAPINFOHEADER (biSize 40, width,
// positive height (rows bottom-up), 1 plane, 8 bits, no compression, other fields 0), 256 palette
// entries (blue, green, red, 0; those the file's colour table does not fill are 0), then the rows,
// each padded to a multiple of 4 bytes, GIF row 0 last. Interlaced images are put in row order.
//
// A packed DIB lives in a byte vector (the caller owns it); its size is computed in 64 bits and a
// DIB above kMaxDibBytes is refused as not enough memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

using PackedDib = std::vector<uint8_t>;

constexpr uint64_t kMaxDibBytes = uint64_t{1} << 28;

// The error numbers of the decoder.
enum : int {
    kGifNoError = 0,
    kGifCannotOpen = 101,
    kGifReadFailed = 102,  // a read failed or the file ended early
    kGifNotGif = 103,      // the file begins with neither "GIF87a" nor "GIF89a"
    kGifUnknownRecord = 107,
    kGifNoMemory = 109,
    kGifCannotClose = 110,
    kGifBadData = 112,   // an unknown code, a repeat with nothing to repeat, a chain longer than the table
    kGifEarlyEnd = 113,  // the end-of-information code before the last pixel
};

class CGifDecoder {
public:
    // True with the packed DIB; false (dib empty) with the error number set.
    bool DecodeToDib(const std::string& path, PackedDib& dib);
    // The same from the file's bytes.
    bool DecodeToDib(std::span<const uint8_t> bytes, PackedDib& dib);
    int LastError() const { return m_Error; }

private:
    int m_Error = kGifNoError;
};

// ---- Packed DIB helpers (a 40-byte info header or a 12-byte core header at the front) ----

// Frees the DIB's memory.
void DibFree(PackedDib& dib);
// The palette's entries: an info header's biClrUsed when not 0; otherwise 2, 16 or 256 for 1, 4 or
// 8 bits per pixel, 0 for other bit counts.
uint32_t DibColourCount(const uint8_t* header);
// The palette's size in bytes: 4 per entry after an info header, 3 after a core header.
uint32_t DibPaletteBytes(const uint8_t* header);
// A zero-filled DIB with an info header; bits raised to 1, 4, 8 or 24 (a request above 24 gives 4).
// Empty when the size exceeds kMaxDibBytes or the dimensions are not positive.
PackedDib DibCreate(int width, int height, int bits);
// The first pixel row (the bottom row).
uint8_t* DibBits(uint8_t* header);
const uint8_t* DibBits(const uint8_t* header);
// Fields of the info header.
int32_t DibWidth(const uint8_t* header);
int32_t DibHeight(const uint8_t* header);
uint16_t DibBitCount(const uint8_t* header);
// Bytes per row: the row's bits rounded up to a multiple of 32.
uint32_t DibRowBytes(int width, int bits);
