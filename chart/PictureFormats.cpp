#include "PictureFormats.h"

#include <FreeImage.h>

#include <algorithm>

bool BuildPictureFormatFilter(int format, std::string& defaultExtension, std::string& filter) {
    defaultExtension.clear();
    filter.clear();
    const FREE_IMAGE_FORMAT fif = static_cast<FREE_IMAGE_FORMAT>(format);
    const char* extensions = FreeImage_GetFIFExtensionList(fif);
    const char* description = FreeImage_GetFIFDescription(fif);
    if (extensions == nullptr || description == nullptr || *extensions == '\0') return false;

    // The list is comma-separated ("jpg,jif,jpeg,jpe").
    std::string patterns;
    const std::string list = extensions;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string ext = list.substr(start, comma - start);
        if (!ext.empty()) {
            if (defaultExtension.empty()) defaultExtension = ext;
            if (!patterns.empty()) patterns += ';';
            patterns += "*." + ext;
        }
        start = comma + 1;
    }
    filter = std::string(description) + " (" + patterns + ")|" + patterns + "|All Files (*.*)|*.*||";
    return true;
}
