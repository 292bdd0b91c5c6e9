// Saving a rendered chart as a picture file through the picture library (FreeImage).
#pragma once

#include <cstdint>
#include <string>

enum class PictureSaveResult {
    Saved,
    NoMemory,  // the library could not allocate the picture
    NotSaved,  // the library could not write the file in that format
};

// Writes a width x height picture at 24 bits per pixel in the library's format number `format`
// (0 BMP, 2 JPEG, 13 PNG, ...) with the library's save flags. `pixels` holds the image's rows top
// to bottom, each pixel a 32-bit 0xAARRGGBB value, rows `strideBytes` apart. The library keeps its
// rows bottom to top, so the first row given becomes its last scan line.
PictureSaveResult SavePictureFile(const uint8_t* pixels, int width, int height, int strideBytes, int format,
                                  const std::string& path, int flags);
