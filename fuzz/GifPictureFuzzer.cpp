// GIF pictures (downloaded object pictures): the GIF decoder (GIF87a and GIF89a), and the picture saved as
// JPEG as a download saves it, read back by the picture library.
#include "FuzzSupport.h"
#include "GifDecoder.h"
#include "PictureFiles.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGifDecoder decoder;
    PackedDib dib;
    if (!decoder.DecodeToDib({data, size}, dib)) {
        FUZZ_CHECK(dib.empty() && decoder.LastError() != 0);
        return 0;
    }
    const uint8_t* h = dib.data();
    const int width = DibWidth(h), height = DibHeight(h);
    FUZZ_CHECK(width > 0 && height > 0 && DibBitCount(h) == 8);
    FUZZ_CHECK(dib.size() == 40 + DibPaletteBytes(h) + size_t(height) * DibRowBytes(width, 8));
    FUZZ_CHECK(dib.size() <= kMaxDibBytes);
    // Small pictures go the whole way to a JPEG file (large ones cost too much time a run).
    if (int64_t(width) * height <= 65536) {
        const std::string jpeg = fuzz::ScratchFolder() + "/picture.jpg";
        FUZZ_CHECK(SaveDibAsJpeg(dib, jpeg, 256));
        PictureImage back;
        FUZZ_CHECK(LoadPictureFile(jpeg, back) == PictureLoadResult::Loaded);
        FUZZ_CHECK(back.Width == width && back.Height == height);
    }
    return 0;
}
