// The FreeImage functions the program calls, each passing the call on to the library, which is
// opened at the first of them (platform/LazyLibrary.h): its image codecs and their dependencies
// would otherwise be loaded and initialised at every start. The program does not link the library
// itself; a FreeImage function not listed here is an undefined symbol at link time, to be added.
//
// Without the library every call fails as FreeImage reports a failure: no bitmap, no format, a
// count of zero, FALSE, and empty texts.
#include "LazyLibrary.h"

#include <FreeImage.h>

namespace {

CLazyLibrary& Library() {
    static CLazyLibrary library("libfreeimage.so.3");
    return library;
}

}  // namespace

// Defines Name with the declared parameters, passing the call on; Failure is returned without the
// library. The definition must match the header's declaration, or the C function clashes with it.
#define CORVEX_FREEIMAGE_FORWARD(Result, Name, Parameters, Arguments, Failure) \
    Result DLL_CALLCONV Name Parameters {                                      \
        static const auto real = Library().Symbol<decltype(&Name)>(#Name);     \
        return real ? real Arguments : Failure;                                \
    }

void DLL_CALLCONV FreeImage_Unload(FIBITMAP* dib) {
    static const auto real = Library().Symbol<decltype(&FreeImage_Unload)>("FreeImage_Unload");
    if (real) real(dib);
}

CORVEX_FREEIMAGE_FORWARD(FIBITMAP*, FreeImage_Load, (FREE_IMAGE_FORMAT fif, const char* filename, int flags),
                         (fif, filename, flags), nullptr)
CORVEX_FREEIMAGE_FORWARD(BOOL, FreeImage_Save,
                         (FREE_IMAGE_FORMAT fif, FIBITMAP* dib, const char* filename, int flags),
                         (fif, dib, filename, flags), FALSE)
CORVEX_FREEIMAGE_FORWARD(FIBITMAP*, FreeImage_Allocate,
                         (int width, int height, int bpp, unsigned redMask, unsigned greenMask,
                          unsigned blueMask),
                         (width, height, bpp, redMask, greenMask, blueMask), nullptr)
CORVEX_FREEIMAGE_FORWARD(FIBITMAP*, FreeImage_ConvertTo24Bits, (FIBITMAP * dib), (dib), nullptr)
CORVEX_FREEIMAGE_FORWARD(FIBITMAP*, FreeImage_ConvertTo32Bits, (FIBITMAP * dib), (dib), nullptr)

CORVEX_FREEIMAGE_FORWARD(unsigned, FreeImage_GetWidth, (FIBITMAP * dib), (dib), 0)
CORVEX_FREEIMAGE_FORWARD(unsigned, FreeImage_GetHeight, (FIBITMAP * dib), (dib), 0)
CORVEX_FREEIMAGE_FORWARD(unsigned, FreeImage_GetPitch, (FIBITMAP * dib), (dib), 0)
CORVEX_FREEIMAGE_FORWARD(BYTE*, FreeImage_GetBits, (FIBITMAP * dib), (dib), nullptr)
CORVEX_FREEIMAGE_FORWARD(BYTE*, FreeImage_GetScanLine, (FIBITMAP * dib, int scanline), (dib, scanline),
                         nullptr)
CORVEX_FREEIMAGE_FORWARD(RGBQUAD*, FreeImage_GetPalette, (FIBITMAP * dib), (dib), nullptr)
CORVEX_FREEIMAGE_FORWARD(FREE_IMAGE_COLOR_TYPE, FreeImage_GetColorType, (FIBITMAP * dib), (dib), FIC_RGB)
CORVEX_FREEIMAGE_FORWARD(BOOL, FreeImage_GetPixelColor,
                         (FIBITMAP * dib, unsigned x, unsigned y, RGBQUAD* value), (dib, x, y, value), FALSE)

CORVEX_FREEIMAGE_FORWARD(int, FreeImage_GetFIFCount, (), (), 0)
CORVEX_FREEIMAGE_FORWARD(FREE_IMAGE_FORMAT, FreeImage_GetFIFFromFilename, (const char* filename), (filename),
                         FIF_UNKNOWN)
CORVEX_FREEIMAGE_FORWARD(const char*, FreeImage_GetFormatFromFIF, (FREE_IMAGE_FORMAT fif), (fif), "")
CORVEX_FREEIMAGE_FORWARD(const char*, FreeImage_GetFIFDescription, (FREE_IMAGE_FORMAT fif), (fif), "")
CORVEX_FREEIMAGE_FORWARD(const char*, FreeImage_GetFIFExtensionList, (FREE_IMAGE_FORMAT fif), (fif), "")
CORVEX_FREEIMAGE_FORWARD(BOOL, FreeImage_FIFSupportsReading, (FREE_IMAGE_FORMAT fif), (fif), FALSE)
CORVEX_FREEIMAGE_FORWARD(BOOL, FreeImage_FIFSupportsWriting, (FREE_IMAGE_FORMAT fif), (fif), FALSE)
CORVEX_FREEIMAGE_FORWARD(BOOL, FreeImage_FIFSupportsNoPixels, (FREE_IMAGE_FORMAT fif), (fif), FALSE)
CORVEX_FREEIMAGE_FORWARD(BOOL, FreeImage_FIFSupportsExportType, (FREE_IMAGE_FORMAT fif, FREE_IMAGE_TYPE type),
                         (fif, type), FALSE)
CORVEX_FREEIMAGE_FORWARD(BOOL, FreeImage_FIFSupportsExportBPP, (FREE_IMAGE_FORMAT fif, int bpp), (fif, bpp),
                         FALSE)

#undef CORVEX_FREEIMAGE_FORWARD
