// Test fixtures of sky plates and pictures written by independent writers: FITS files by cfitsio
// (Debian's libcfitsio-dev), GIF files by giflib (libgif-dev), with a few reads of the same files
// by those libraries and by WCSTools' xy2sky as oracles.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// ---- FITS ----

using CardValue = std::variant<long, double, std::string>;

struct FitsCard {
    std::string key;
    CardValue value;
};

struct FitsFixture {
    int bitpix = 16;
    std::vector<long> axes{0, 0};  // NAXIS1, NAXIS2 (more or fewer for other NAXIS)
    // Pixels row by row, the file's first row first (the image's bottom row).
    std::vector<int16_t> pixels;
    std::vector<FitsCard> cards;
    // Cards written as they stand (80 characters at most), after the cards above.
    std::vector<std::string> records;
    // Blank cards added so that the header holds exactly this many cards before END (0: none).
    int cardsBeforeEnd = 0;
};

// Writes the file with cfitsio; an empty string on success, else cfitsio's error text.
std::string WriteFits(const std::string& path, const FitsFixture& fixture);
// The pixels cfitsio reads back (first row first).
std::vector<int16_t> ReadFitsPixels(const std::string& path);

// A plate solution of our own making: a plate centre (J2000 degrees), 25-micron pixels at 67.2
// arcseconds per millimetre (1.68 arcseconds a pixel), the plate centre at plate pixel (4000,
// 4000), a linear solution with a small skew and a cubic term, as the survey's cards hold one.
std::vector<FitsCard> PlateSolutionCards(double raDeg, double decDeg);
// An extract of width x height pixels of that plate about its centre (CNPIX = 4000 - size / 2):
// a sky of 2000 rising by `skySlope` a row and a column, and a star (a Gaussian of peak `peak`
// above the sky, sigma 1.2 pixels) centred on the FITS pixel (starX, starY), 1-based.
FitsFixture PlateExtract(double raDeg, double decDeg, int width, int height, double starX, double starY,
                         int peak = 20000, int skySlope = 1);

// The same extract as a field of stars: a sky of 3000 with noise and a gentle gradient, and `stars`
// stars of random places and brightness (a fixed sequence for a seed).
FitsFixture StarFieldExtract(double raDeg, double decDeg, int width, int height, int stars,
                             unsigned seed = 1);

// The J2000 place (degrees) xy2sky gives for FITS pixels (1-based), or nothing when WCSTools is
// not installed or fails.
std::optional<std::vector<std::pair<double, double>>> Xy2Sky(
    const std::string& fitsPath, const std::vector<std::pair<double, double>>& pixels);

// ---- GIF ----

struct GifFixture {
    GifFixture() = default;
    GifFixture(int w, int h, std::vector<uint8_t> pixels, std::vector<uint8_t> global,
               std::vector<uint8_t> local = {})
        : width(w),
          height(h),
          indices(std::move(pixels)),
          globalPalette(std::move(global)),
          localPalette(std::move(local)) {}

    int width = 0, height = 0;
    std::vector<uint8_t> indices;        // row by row, top row first
    std::vector<uint8_t> globalPalette;  // RGB triples (a power of two of them); empty: none
    std::vector<uint8_t> localPalette;   // RGB triples; empty: none
    bool interlaced = false;
    bool extensionBlock = false;  // a comment extension before the image
    // A GIF89a file as an animation is written: a graphic control extension, a comment of several
    // sub-blocks and the looping application extension ("NETSCAPE2.0") before the image.
    bool gif89a = false;
    // A second image of the same size after the first (with a graphic control extension and a plain
    // text extension before it, and its own colour table); empty: none.
    std::vector<uint8_t> secondFrame;
};

// Writes a GIF87a file with giflib's encoder (GIF89a with `gif89a`); false when giflib fails.
bool WriteGif(const std::string& path, const GifFixture& fixture);

// What giflib's DGifSlurp makes of a file: the first image's indices (rows in order, interlaced
// images put in order) and its colour table (RGB triples).
struct GifSlurp {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> indices;
    std::vector<uint8_t> palette;
};
GifSlurp SlurpGif(const std::string& path);

// A GIF87a stream made by hand: the header, a logical screen of the image's size with a global
// table of 2^tableBits grey entries, one image descriptor and the given LZW codes, each written
// with the code size the decoder must be using at that point (grown as GIF's LZW grows it: after
// every code but the first after a clear, while the table is not full). The codes end with the
// zero-length block and the trailer unless cut.
std::vector<uint8_t> HandMadeGif(int width, int height, int tableBits, int initialCodeSize,
                                 const std::vector<int>& codes, bool interlaced = false);

// A copy of the file's bytes with the header card of that keyword replaced by the text (padded).
std::vector<uint8_t> ReplaceCard(std::vector<uint8_t> bytes, const std::string& keyword,
                                 const std::string& card);

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
