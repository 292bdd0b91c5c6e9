/*
 * Makes small FITS and GIF files for the picture tests and reads them back by ways of their own.
 * FITS files go through cfitsio from a fixture of axes, cards and pixels, which the plate and star
 * field builders fill with a plate solution and computed stars. GIF files come from giflib, or are
 * put together byte by byte where a test chooses the LZW codes itself. An installed command line
 * tool serves as an outside reference for pixel to sky positions. Failures come back as an error
 * text, an empty result or false, so the calling test decides what they mean.
 */
#include "PictureFixtures.h"

#include <fitsio.h>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string FitsError(int status) {
    char text[FLEN_STATUS] = {};
    fits_get_errstatus(status, text);
    return text;
}

}  // namespace

// ---- FITS ----

std::string WriteFits(const std::string& path, const FitsFixture& f) {
    // cfitsio's writing calls do nothing once status is nonzero, so the steps below run without
    // checks between them and a single test at the end covers them all.
    int status = 0;
    fitsfile* file = nullptr;
    // The leading exclamation mark makes cfitsio replace a file already at this path instead of
    // failing.
    const std::string name = "!" + path;
    fits_create_file(&file, name.c_str(), &status);
    // Copied because cfitsio takes a pointer to non-const. Without axes the file gets a header and
    // no image data.
    std::vector<long> axes = f.axes;
    fits_create_img(file, f.bitpix, int(axes.size()), axes.empty() ? nullptr : axes.data(), &status);
    // The type held by the card picks the cfitsio type code. An update replaces a keyword that is
    // already there, so a fixture can also override a card cfitsio wrote itself.
    for (const FitsCard& card : f.cards) {
        if (const long* l = std::get_if<long>(&card.value)) {
            long v = *l;
            fits_update_key(file, TLONG, card.key.c_str(), &v, nullptr, &status);
        } else if (const double* d = std::get_if<double>(&card.value)) {
            double v = *d;
            fits_update_key(file, TDOUBLE, card.key.c_str(), &v, nullptr, &status);
        } else {
            std::string v = std::get<std::string>(card.value);
            fits_update_key(file, TSTRING, card.key.c_str(), v.data(), nullptr, &status);
        }
    }
    // Raw records are appended as they stand, so a keyword may occur twice or be laid out in a way
    // the typed calls would not produce.
    for (const std::string& record : f.records)
        fits_write_record(file, record.c_str(), &status);
    // Fills the header up to a chosen length, END not counted. With 35 cards END is the 36th, and
    // 36 times 80 bytes fill one 2880 byte block exactly. A header already that long gets nothing
    // added.
    if (f.cardsBeforeEnd > 0) {
        int exist = 0, more = 0;
        fits_get_hdrspace(file, &exist, &more, &status);
        for (int i = exist; i < f.cardsBeforeEnd; ++i)
            fits_write_record(file, "COMMENT   filler", &status);
    }
    if (!f.pixels.empty()) {
        std::vector<int16_t> data = f.pixels;
        fits_write_img(file, TSHORT, 1, long(data.size()), data.data(), &status);
    }
    fits_close_file(file, &status);
    return status ? FitsError(status) : std::string();
}

// Pixels come in file order, the first axis running fastest. If the file does not open, the axes
// stay 0 and nothing is allocated; an error at any step gives an empty vector.
std::vector<int16_t> ReadFitsPixels(const std::string& path) {
    int status = 0;
    fitsfile* file = nullptr;
    fits_open_file(&file, path.c_str(), READONLY, &status);
    long axes[2] = {0, 0};
    int naxis = 0;
    fits_get_img_dim(file, &naxis, &status);
    fits_get_img_size(file, 2, axes, &status);
    std::vector<int16_t> pixels(size_t(axes[0]) * size_t(axes[1]));
    int anyNull = 0;
    short nullValue = 0;
    fits_read_img(file, TSHORT, 1, long(pixels.size()), &nullValue, pixels.data(), &anyNull, &status);
    fits_close_file(file, &status);
    return status ? std::vector<int16_t>() : pixels;
}

// Splits the place into hours, minutes and seconds and into degrees, minutes and seconds by
// truncation: 83.8 degrees are 5.58667 hours, so 5, 35 and about 12. The declination is split
// without its sign, which has a card of its own, because -0.5 degrees has 0 whole degrees and
// would lose it.
std::vector<FitsCard> PlateSolutionCards(double raDeg, double decDeg) {
    const double hours = raDeg / 15.0;
    const int h = int(hours);
    const int m = int((hours - h) * 60.0);
    const double s = ((hours - h) * 60.0 - m) * 60.0;
    const double d = std::fabs(decDeg);
    const int dd = int(d);
    const int dm = int((d - dd) * 60.0);
    const double ds = ((d - dd) * 60.0 - dm) * 60.0;
    return {
        {"PLTRAH", long(h)},   {"PLTRAM", long(m)},
        {"PLTRAS", s},         {"PLTDECSN", std::string(decDeg < 0 ? "-" : "+")},
        {"PLTDECD", long(dd)}, {"PLTDECM", long(dm)},
        {"PLTDECS", ds},       {"PLTSCALE", 67.2},
        {"XPIXELSZ", 25.0},    {"YPIXELSZ", 25.0},
        {"PPO1", 0.0},         {"PPO2", 0.0},
        {"PPO3", 100000.0},    {"PPO4", 0.0},
        {"PPO5", 0.0},         {"PPO6", 100000.0},
        {"AMDX1", 67.2},       {"AMDX2", 0.02},
        {"AMDX3", 0.1},        {"AMDX8", 1.0e-6},
        {"AMDY1", 67.2},       {"AMDY2", -0.03},
        {"AMDY3", -0.05},      {"AMDY8", 1.0e-6},
    };
}

// Sky of 2000 plus a slope, with one Gaussian star. The star's place counts pixels from 1 as FITS
// does, hence the i + 1 and j + 1: a star at (50, 50) peaks at i = j = 49. With peak 20000 and no
// slope that pixel holds 22000 and its neighbour about 16130.
FitsFixture PlateExtract(double raDeg, double decDeg, int width, int height, double starX, double starY,
                         int peak, int skySlope) {
    FitsFixture f;
    f.axes = {width, height};
    f.cards = PlateSolutionCards(raDeg, decDeg);
    // Puts the middle of the extract at plate pixel 4000, which at 25 microns a pixel is the
    // 100000 of PPO3 and PPO6, the plate's centre.
    f.cards.push_back({"CNPIX1", long(4000 - width / 2)});
    f.cards.push_back({"CNPIX2", long(4000 - height / 2)});
    f.pixels.resize(size_t(width) * height);
    constexpr double kSigma = 1.2;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const double dx = i + 1 - starX, dy = j + 1 - starY;
            const double star = peak * std::exp(-(dx * dx + dy * dy) / (2 * kSigma * kSigma));
            f.pixels[size_t(j) * width + i] = int16_t(std::min(32767.0, 2000.0 + skySlope * (i + j) + star));
        }
    return f;
}

// Borrows the header of a plate extract, with its star off the picture and of no height, and then
// overwrites all the pixels. The noise is drawn first and then x, y and peak for each star, so a
// change in that order changes the field a seed gives.
FitsFixture StarFieldExtract(double raDeg, double decDeg, int width, int height, int stars, unsigned seed) {
    FitsFixture f = PlateExtract(raDeg, decDeg, width, height, -100, -100, 0, 0);
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, 60);
    std::uniform_real_distribution<double> at(0, 1);
    // Summed in double and converted once at the end, so overlapping stars add up before the clamp
    // to 16 bits.
    std::vector<double> sky(f.pixels.size());
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            sky[size_t(j) * width + i] = 3000 + 0.5 * (i + j) + noise(rng);
    for (int s = 0; s < stars; ++s) {
        const double cx = at(rng) * width, cy = at(rng) * height;
        // Cubing makes faint stars far more common than bright ones. A draw of 0.5 gives a peak of
        // 3125, a sigma of 1.1875 and a reach of 5 pixels; the loops clip that box to the picture.
        const double peak = 25000 * std::pow(at(rng), 3), sigma = 1.0 + 1.5 * peak / 25000;
        const int reach = int(4 * sigma) + 1;
        for (int y = std::max(0, int(cy) - reach); y < std::min(height, int(cy) + reach + 1); ++y)
            for (int x = std::max(0, int(cx) - reach); x < std::min(width, int(cx) + reach + 1); ++x)
                sky[size_t(y) * width + x] +=
                    peak * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (2 * sigma * sigma));
    }
    for (size_t i = 0; i < sky.size(); ++i)
        f.pixels[i] = int16_t(std::clamp(sky[i], -32768.0, 32767.0));
    return f;
}

// Gives one (ra, dec) in degrees for each pixel, in the same order, or nothing if the tool is not
// installed, cannot be started or answers with another number of places.
std::optional<std::vector<std::pair<double, double>>> Xy2Sky(
    const std::string& fitsPath, const std::vector<std::pair<double, double>>& pixels) {
    if (access("/usr/bin/xy2sky", X_OK) != 0) return std::nullopt;
    std::vector<std::string> args = {"xy2sky", "-d", "-n", "9", fitsPath};
    for (const auto& [x, y] : pixels) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", x);
        args.push_back(text);
        std::snprintf(text, sizeof text, "%.6f", y);
        args.push_back(text);
    }
    // The pointers are taken only after the last argument is added, since a growing vector moves
    // its strings.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's writing end, and it has no use for the
    // reading end.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/usr/bin/xy2sky", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the writing end has to go before the loop, or read would never see the
    // end of the output. Reading comes before waitpid because a child facing a full pipe would not
    // exit.
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(out[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    waitpid(pid, &status, 0);
    std::vector<std::pair<double, double>> places;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        double ra = 0, dec = 0;
        // Lines that do not begin with two numbers are passed over; the count below then shows
        // whether each pixel got its answer.
        if (std::sscanf(line.c_str(), "%lf %lf", &ra, &dec) == 2) places.emplace_back(ra, dec);
    }
    if (places.size() != pixels.size()) return std::nullopt;
    return places;
}

// ---- GIF ----

bool WriteGif(const std::string& path, const GifFixture& g) {
    int error = 0;
    GifFileType* file = EGifOpenFileName(path.c_str(), false, &error);
    if (!file) return false;
    // Set before the screen descriptor, because giflib writes the signature together with it.
    EGifSetGifVersion(file, g.gif89a);
    // The palette is a run of red, green, blue bytes, and its number of colours must be a power of
    // two, as giflib makes no map otherwise. An empty palette gives null, which giflib takes as no
    // table.
    auto makeMap = [](const std::vector<uint8_t>& rgb) -> ColorMapObject* {
        if (rgb.empty()) return nullptr;
        const int count = int(rgb.size() / 3);
        ColorMapObject* map = GifMakeMapObject(count, nullptr);
        for (int i = 0; i < count; ++i)
            map->Colors[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
        return map;
    };
    ColorMapObject* global = makeMap(g.globalPalette);
    ColorMapObject* local = makeMap(g.localPalette);
    const int bits = global ? global->BitsPerPixel : local ? local->BitsPerPixel : 8;
    bool ok = EGifPutScreenDesc(file, g.width, g.height, bits, 0, global) == GIF_OK;
    if (ok && g.extensionBlock) {
        const char comment[] = "made for a test";
        ok = EGifPutExtension(file, COMMENT_EXT_FUNC_CODE, int(sizeof comment - 1), comment) == GIF_OK;
    }
    // An animation's frame: how long it shows, and a transparent colour.
    auto graphicControl = [file](int delay) {
        // The block applies to what is drawn next, so it is written ahead of it. The delay counts
        // hundredths of a second: 50 is half a second.
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_BACKGROUND;
        gcb.DelayTime = delay;
        gcb.TransparentColor = 1;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&gcb, extension);
        return EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    };
    if (ok && g.gif89a) {
        // Loop for ever: the application extension's identifier block, then sub-block 1 with the
        // loop count 0.
        const char identifier[] = "NETSCAPE2.0";
        const GifByteType loop[] = {1, 0, 0};
        ok = EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(file, int(sizeof identifier - 1), identifier) == GIF_OK &&
             EGifPutExtensionBlock(file, int(sizeof loop), loop) == GIF_OK &&
             EGifPutExtensionTrailer(file) == GIF_OK;
        // giflib cuts a comment into sub-blocks of 255 bytes.
        const std::string comment = "A comment of more than one sub-block: " + std::string(300, '*');
        // The text is 338 characters long, so it goes out as sub-blocks of 255 and 83 bytes.
        ok = ok && EGifPutComment(file, comment.c_str()) == GIF_OK;
        ok = ok && graphicControl(50);
    }
    // An interlaced image's rows go out in the order of its four passes.
    std::vector<int> rows;
    if (g.interlaced) {
        // For 10 rows the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. giflib writes
        // lines in the order it is handed them, so the sorting has to happen here.
        for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
            for (int r = start; r < g.height; r += step)
                rows.push_back(r);
    } else {
        for (int r = 0; r < g.height; ++r)
            rows.push_back(r);
    }
    // The indices are stored top row first, width by height of them, whatever the order of
    // writing. Each row is copied because giflib wants a line it may alter. After a failure
    // nothing more is written.
    auto putImage = [&](const std::vector<uint8_t>& indices, ColorMapObject* map) {
        if (!ok) return;
        ok = EGifPutImageDesc(file, 0, 0, g.width, g.height, g.interlaced, map) == GIF_OK;
        for (int r : rows) {
            if (!ok) break;
            std::vector<GifPixelType> line(indices.begin() + size_t(r) * g.width,
                                           indices.begin() + size_t(r + 1) * g.width);
            ok = EGifPutLine(file, line.data(), g.width) == GIF_OK;
        }
    };
    putImage(g.indices, local);
    ColorMapObject* second = nullptr;
    if (ok && !g.secondFrame.empty()) {
        // Its own colour table: the first frame's, reversed.
        std::vector<uint8_t> rgb = g.localPalette.empty() ? g.globalPalette : g.localPalette;
        // Reversing the bytes turns round the components as well as the colours: 1, 2, 3, 4, 5, 6
        // becomes 6, 5, 4, 3, 2, 1, so index 0 shows the former last colour with red and blue
        // exchanged.
        std::reverse(rgb.begin(), rgb.end());
        second = makeMap(rgb);
        ok = graphicControl(70);
        // Text drawn over the picture: a 12-byte grid block, then the text.
        const GifByteType grid[12] = {0, 0, 0, 0, 8, 0, 8, 0, 8, 8, 1, 0};
        const char text[] = "second frame";
        ok = ok && EGifPutExtensionLeader(file, PLAINTEXT_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(file, int(sizeof grid), grid) == GIF_OK &&
             EGifPutExtensionBlock(file, int(sizeof text - 1), text) == GIF_OK &&
             EGifPutExtensionTrailer(file) == GIF_OK;
        putImage(g.secondFrame, second);
    }
    // Closed even after a failure, to release giflib's handle. giflib keeps copies of the colour
    // maps, so the three made here are freed here; a null one is accepted.
    const bool closed = EGifCloseFile(file, &error) == GIF_OK;
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    GifFreeMapObject(second);
    if (!ok || !closed) return false;
    std::vector<uint8_t> bytes = ReadBytes(path);
    if (bytes.size() < 6) return false;
    if (g.gif89a) return std::memcmp(bytes.data(), "GIF89a", 6) == 0;
    // giflib stamps a file with an extension block GIF89a; the image is GIF87a all the same.
    std::memcpy(bytes.data(), "GIF87a", 6);
    WriteBytes(path, bytes);
    return true;
}

// Returns the first frame only, its rows from top to bottom because DGifSlurp undoes interlacing.
// Everything is copied out before the close, which frees giflib's images.
GifSlurp SlurpGif(const std::string& path) {
    GifSlurp out;
    int error = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &error);
    if (!file) return out;
    if (DGifSlurp(file) == GIF_OK && file->ImageCount > 0) {
        const SavedImage& image = file->SavedImages[0];
        out.width = image.ImageDesc.Width;
        out.height = image.ImageDesc.Height;
        out.indices.assign(image.RasterBits, image.RasterBits + size_t(out.width) * out.height);
        // A frame's own table takes precedence over the global one. With neither, the palette
        // stays empty and the read still counts as good.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : file->SColorMap;
        if (map)
            for (int i = 0; i < map->ColorCount; ++i) {
                out.palette.push_back(map->Colors[i].Red);
                out.palette.push_back(map->Colors[i].Green);
                out.palette.push_back(map->Colors[i].Blue);
            }
        out.ok = true;
    }
    DGifCloseFile(file, &error);
    return out;
}

// Writes the codes exactly as given, so a test can build streams an encoder would not. Clear and
// end codes must be in the list, since none are added, and each code must fit the width current at
// its place or its high bits run into the next one. The interlaced flag is only set; no rows are
// reordered.
std::vector<uint8_t> HandMadeGif(int width, int height, int tableBits, int initialCodeSize,
                                 const std::vector<int>& codes, bool interlaced) {
    std::vector<uint8_t> b = {'G', 'I', 'F', '8', '7', 'a'};
    auto u16 = [&b](int v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    u16(width);
    u16(height);
    // Global table present, eight bits of colour resolution, and the table's size in the low three
    // bits: 2 table bits give 0xF1 and four greys, 0, 85, 170 and 255.
    b.push_back(uint8_t(0x80 | 0x70 | (tableBits - 1)));
    b.push_back(0);
    b.push_back(0);
    for (int i = 0; i < (1 << tableBits); ++i) {
        const uint8_t grey = uint8_t(i * 255 / std::max(1, (1 << tableBits) - 1));
        b.insert(b.end(), {grey, grey, grey});
    }
    b.push_back(',');
    u16(0);
    u16(0);
    u16(width);
    u16(height);
    b.push_back(interlaced ? 0x40 : 0);
    b.push_back(uint8_t(initialCodeSize));

    // The codes, least significant bit first, with GIF's growing code size.
    const int clear = 1 << initialCodeSize, end = clear + 1;
    int size = initialCodeSize + 1, next = clear + 2;
    bool previous = false;
    std::vector<uint8_t> data;
    uint32_t buffer = 0;
    int bits = 0;
    for (int code : codes) {
        buffer |= uint32_t(code) << bits;
        bits += size;
        while (bits >= 8) {
            data.push_back(uint8_t(buffer));
            buffer >>= 8;
            bits -= 8;
        }
        // The clear code itself has gone out at the old width; only the codes after it start again
        // at the small one.
        if (code == clear) {
            size = initialCodeSize + 1;
            next = clear + 2;
            previous = false;
            continue;
        }
        if (code == end) continue;
        // Follows the decoder's table, which gains an entry with each code but the first after a
        // clear. From initial size 2, the third code brings next to 8, so the fourth is written in
        // 4 bits. The width stops at 12.
        if (previous && next < 4096) {
            ++next;
            if (next == (1 << size) && size < 12) ++size;
        }
        previous = true;
    }
    if (bits > 0) data.push_back(uint8_t(buffer));
    // Each sub-block starts with its length, at most 255: 300 bytes become blocks of 255 and 45. A
    // zero length then ends the image data.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        b.push_back(uint8_t(n));
        b.insert(b.end(), data.begin() + at, data.begin() + at + n);
    }
    b.push_back(0);
    b.push_back(';');
    return b;
}

// Overwrites the first card with this keyword in place, so the file's length and the position of
// its data stay the same. Padding the keyword to 8 characters keeps AMDX1 from matching AMDX10.
// Without a match the bytes come back unchanged.
std::vector<uint8_t> ReplaceCard(std::vector<uint8_t> bytes, const std::string& keyword,
                                 const std::string& card) {
    std::string key = keyword;
    key.resize(8, ' ');
    std::string text = card;
    text.resize(80, ' ');
    for (size_t at = 0; at + 80 <= bytes.size(); at += 80)
        if (std::equal(key.begin(), key.end(), bytes.begin() + at)) {
            std::copy(text.begin(), text.end(), bytes.begin() + at);
            break;
        }
    return bytes;
}

// A file that cannot be opened reads as empty.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held before.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
