// The file-dialog filter for one picture format of the picture library (FreeImage).
#pragma once

#include <string>

// Picture formats of the picture library that the chart names.
enum : int { kPictureFormatBitmap = 0, kPictureFormatJpeg = 2 };

// For FreeImage format `format`: defaultExtension = the first of its extensions; filter =
// description + " (*.e1;*.e2)|*.e1;*.e2|All Files (*.*)|*.*||". True; false (both empty) for a
// format the library does not know.
bool BuildPictureFormatFilter(int format, std::string& defaultExtension, std::string& filter);
