#include "PictureFormatList.h"

#include <FreeImage.h>

std::vector<PictureFormatChoice> WritablePictureFormats() {
    std::vector<PictureFormatChoice> formats;
    const int count = FreeImage_GetFIFCount();
    for (int i = 0; i < count; ++i) {
        const FREE_IMAGE_FORMAT fif = static_cast<FREE_IMAGE_FORMAT>(i);
        // The chart is handed over as a 24-bit picture (PictureWriter.h); formats that cannot
        // take one (icons, faxes, high-dynamic-range files) are not offered.
        if (!FreeImage_FIFSupportsWriting(fif) || !FreeImage_FIFSupportsExportBPP(fif, 24) ||
            !FreeImage_FIFSupportsExportType(fif, FIT_BITMAP))
            continue;
        const char* name = FreeImage_GetFormatFromFIF(fif);
        const char* description = FreeImage_GetFIFDescription(fif);
        formats.push_back({i, name ? name : "", description ? description : ""});
    }
    return formats;
}
