// Picture files through the picture library (FreeImage): loading any picture it reads for the
// picture window, and saving a downloaded picture as JPEG.
#pragma once

#include "GifDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

// A loaded picture: 32-bit pixels 0xAARRGGBB, the top row first, no padding.
struct PictureImage {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
};

enum class PictureLoadResult {
    Loaded,
    UnknownFormat,  // the file name names no format the library reads
    Unreadable,     // the library could not read it
    TooLarge,       // more than kMaxPicturePixels, refused before its pixels were decoded where the
                    // format lets the library read the header alone
};

constexpr int64_t kMaxPicturePixels = int64_t{1} << 28;

// Loads the picture in the format its file name names.
PictureLoadResult LoadPictureFile(const std::string& path, PictureImage& picture);

// Saves a packed DIB (1, 4, 8 or 24 bits) as a JPEG file with the library's JPEG flags, through a
// temporary file beside it; false (and no file) when the bitmap could not be made or written.
bool SaveDibAsJpeg(const PackedDib& dib, const std::string& path, int flags);
