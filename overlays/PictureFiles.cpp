/*
 * Moves pictures between files and memory through FreeImage. Loading picks the format from the
 * file name, refuses a picture with too many pixels as early as the format allows, and turns
 * whatever was decoded into one 32-bit layout. Saving checks a packed DIB against its own header,
 * rebuilds it as a library bitmap and encodes that into a temporary file, which then takes the
 * target's place. Library bitmaps are held by a small owner type, so each early return releases
 * them.
 */
#include "PictureFiles.h"

#include "AtomicSave.h"
#include "TempFile.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Owns one library bitmap, which may be null, and unloads it at the end of the scope. Copying is
// disabled because two owners would unload the same bitmap twice.
struct Bitmap {
    FIBITMAP* dib = nullptr;
    explicit Bitmap(FIBITMAP* d) : dib(d) {}
    ~Bitmap() {
        if (dib) FreeImage_Unload(dib);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
};

// The product is formed in 64 bits because two large sides can overflow an int. The limit itself
// still passes: 16384 x 16384 is exactly 2^28.
bool TooManyPixels(FIBITMAP* dib) {
    return int64_t(FreeImage_GetWidth(dib)) * int64_t(FreeImage_GetHeight(dib)) > kMaxPicturePixels;
}

}  // namespace

// The picture is emptied first, so every result other than Loaded leaves it 0 x 0 without pixels.
PictureLoadResult LoadPictureFile(const std::string& path, PictureImage& picture) {
    picture = PictureImage();
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return PictureLoadResult::UnknownFormat;
    // The header alone first, where the format allows it: a huge picture is refused before its
    // pixels are decoded.
    if (FreeImage_FIFSupportsNoPixels(format)) {
        Bitmap header(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
        if (!header.dib) return PictureLoadResult::Unreadable;
        if (TooManyPixels(header.dib)) return PictureLoadResult::TooLarge;
    }
    Bitmap loaded(FreeImage_Load(format, path.c_str(), 0));
    if (!loaded.dib) return PictureLoadResult::Unreadable;
    // Formats without a header-only read are measured here for the first time, before the 32-bit
    // copy is made.
    if (TooManyPixels(loaded.dib)) return PictureLoadResult::TooLarge;
    Bitmap converted(FreeImage_ConvertTo32Bits(loaded.dib));
    if (!converted.dib) return PictureLoadResult::Unreadable;
    const int width = int(FreeImage_GetWidth(converted.dib)),
              height = int(FreeImage_GetHeight(converted.dib));
    if (width <= 0 || height <= 0) return PictureLoadResult::Unreadable;
    picture.Width = width;
    picture.Height = height;
    picture.Pixels.resize(size_t(width) * size_t(height));
    // The library keeps its rows bottom to top; its 32-bit pixels are B, G, R, A in memory.
    for (int y = 0; y < height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(converted.dib, height - 1 - y);
        uint32_t* out = picture.Pixels.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x, line += 4)
            out[x] = uint32_t(line[FI_RGBA_ALPHA]) << 24 | uint32_t(line[FI_RGBA_RED]) << 16 |
                     uint32_t(line[FI_RGBA_GREEN]) << 8 | uint32_t(line[FI_RGBA_BLUE]);
    }
    return PictureLoadResult::Loaded;
}

bool SaveDibAsJpeg(const PackedDib& dib, const std::string& path, int flags) {
    if (dib.size() < 40) return false;
    const uint8_t* header = dib.data();
    const int width = DibWidth(header), height = DibHeight(header), bits = DibBitCount(header);
    if (width <= 0 || height <= 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24)) return false;
    const uint32_t rowBytes = DibRowBytes(width, bits);
    const uint8_t* rows = DibBits(header);
    // The sum is made in 64 bits and has to fit the buffer before any row is copied.
    if (uint64_t(rows - header) + uint64_t(rowBytes) * height > dib.size()) return false;

    Bitmap bitmap(FreeImage_Allocate(width, height, bits));
    if (!bitmap.dib) return false;
    // Both keep their rows bottom first.
    const unsigned pitch = FreeImage_GetPitch(bitmap.dib);
    BYTE* out = FreeImage_GetBits(bitmap.dib);
    for (int y = 0; y < height; ++y)
        std::memcpy(out + size_t(y) * pitch, rows + size_t(y) * rowBytes, std::min<size_t>(rowBytes, pitch));
    if (bits <= 8) {
        RGBQUAD* palette = FreeImage_GetPalette(bitmap.dib);
        if (palette) std::memcpy(palette, header + 40, sizeof(RGBQUAD) * (size_t{1} << bits));
    }
    // JPEG holds grey or colour pixels: a picture with a colour palette is saved as colour.
    FIBITMAP* toSave = bitmap.dib;
    // Declared outside the condition so that the converted bitmap outlives the save; toSave only
    // borrows from one of the two owners.
    Bitmap colour(nullptr);
    if (bits != 24 && FreeImage_GetColorType(bitmap.dib) != FIC_MINISBLACK) {
        colour.dib = FreeImage_ConvertTo24Bits(bitmap.dib);
        if (!colour.dib) return false;
        toSave = colour.dib;
    }

    // Written beside the target and renamed over it only when the library has written it whole.
    const std::filesystem::path target(path);
    const std::string temporary = MakeTempFile(".picture", ".jpg", target.parent_path().string());
    if (temporary.empty()) return false;
    if (FreeImage_Save(FIF_JPEG, toSave, temporary.c_str(), flags) == 0) {
        // The error_code overload keeps a failed removal from throwing; the caller gets false
        // either way.
        std::error_code ec;
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return MoveFileIntoPlace(temporary, target.string());
}
