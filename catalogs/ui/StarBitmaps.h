// The star symbol bitmaps: star1.bmp, star2.bmp ... in the "Bitmaps" folder, one set for the
// program. Bitmap 0 (the file star1.bmp) is for the faintest stars, the last for the brightest.
// A bitmap's pixels are an intensity mask on black: black is transparent, brighter pixels are
// painted, by colour scheme:
//   2 red:             the pixel's red value, green and blue dropped;
//   1 black and white: the pixel inverted (each channel 255 minus itself);
//   0 normal, a tint:  each channel blended from what lies beneath to the tint by the pixel's value;
//   0 normal, tint 0:  the pixel as it is.
#pragma once

#include "ColourTables.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;

struct StarBitmap {
    QImage Image;  // the file's pixels (RGB32)
    int32_t Width = 0;
    int32_t Height = 0;
};

class CStarBitmaps {
public:
    // Loads star1.bmp, star2.bmp ... from the user's own "Bitmaps" folder when it holds star1.bmp,
    // otherwise from the "Bitmaps" folder of the data folders; stops at the first number whose
    // file is missing or cannot be read. Loading again replaces the set.
    void Load();
    // The same from one folder.
    void LoadFromFolder(const std::string& folder);
    int Count() const { return static_cast<int>(m_Bitmaps.size()); }
    void GetSize(int n, int* width, int* height) const;
    // Paints bitmap n centred on (x, y): its top-left at (x - width / 2, y - height / 2).
    void Draw(QPainter& dc, int n, int x, int y, ColourRef tint, int colourScheme) const;
    // Bitmap n as it is painted for the tint and scheme: a premultiplied image, transparent where
    // the bitmap is black (n must be a bitmap of the set).
    const QImage& Painted(int n, ColourRef tint, int colourScheme) const;

private:
    std::vector<StarBitmap> m_Bitmaps;
    // The painted forms of the bitmaps, by bitmap, tint and scheme.
    mutable std::unordered_map<uint64_t, QImage> m_Painted;
};

// The program's set, loaded from the data folders the first time it is asked for (the main frame
// asks at start-up).
const CStarBitmaps& ProgramStarBitmaps();
void LoadProgramStarBitmaps();
