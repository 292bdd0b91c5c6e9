#include "PictureWriter.h"

#include <FreeImage.h>

#include <cstring>

PictureSaveResult SavePictureFile(const uint8_t* pixels, int width, int height, int strideBytes, int format,
                                  const std::string& path, int flags) {
    if (pixels == nullptr || width <= 0 || height <= 0) return PictureSaveResult::NoMemory;
    FIBITMAP* dib = FreeImage_Allocate(width, height, 24);
    if (dib == nullptr) return PictureSaveResult::NoMemory;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * strideBytes;
        BYTE* line = FreeImage_GetScanLine(dib, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t argb = 0;
            std::memcpy(&argb, row + static_cast<size_t>(x) * 4, sizeof argb);
            line[FI_RGBA_RED] = static_cast<BYTE>((argb >> 16) & 0xFF);
            line[FI_RGBA_GREEN] = static_cast<BYTE>((argb >> 8) & 0xFF);
            line[FI_RGBA_BLUE] = static_cast<BYTE>(argb & 0xFF);
            line += 3;
        }
    }
    const BOOL saved = FreeImage_Save(static_cast<FREE_IMAGE_FORMAT>(format), dib, path.c_str(), flags);
    FreeImage_Unload(dib);
    return saved ? PictureSaveResult::Saved : PictureSaveResult::NotSaved;
}
