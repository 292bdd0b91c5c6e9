// The picture formats a chart can be saved in: those the picture library (FreeImage) can write a
// 24-bit picture in.
#pragma once

#include <string>
#include <vector>

struct PictureFormatChoice {
    int format;               // the library's format number
    std::string name;         // its short name ("PNG")
    std::string description;  // its description ("Portable Network Graphics")
};

// In the library's order of format numbers.
std::vector<PictureFormatChoice> WritablePictureFormats();
