// The background-image plugin: cuts a FITS extract of a requested centre and size out of
// Digitized Sky Survey plate files.
//
// The plate data are FITS files (*.fits, *.fit, *.fts in any case) in the plate folder or in its
// folders one level down, each a whole plate or a large piece of one: 16-bit two-dimensional
// images with the survey's plate cards (PLT*, PPO*, AMD*, pixel sizes; CNPIX1/2 where the file
// does not start at the plate's first pixel). The plugin reads every plate's header, takes the
// plates whose solution puts the requested centre on their pixels, and of those the one where the
// centre lies farthest from an edge. The extract is that plate's rectangle of the requested size
// about the centre (cut at the plate's edges); its header is the plate's, card by card, with
// NAXIS1/2, CNPIX1/2 and DATAMIN/DATAMAX set for the extract and the plate-wide percentile and
// corner cards left out. It is written beside the output path and renamed over it when whole.
//
// The survey part, the compression factor and the user folder of the parameter block say which
// CD set and which compression the plates came from; these plate files are one uncompressed set,
// so they are not needed.
//
// Results (ImageExtract.h): 0 written; 1 a parameter is missing or not a number; 2 no plate covers
// the centre; 3 a plate file could not be read; 4 the plate folder does not exist or cannot be
// read; 5 the extract could not be written.
#include "DssPlate.h"
#include "ImageExtract.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t kBlock = 2880;
constexpr size_t kCard = 80;
constexpr int64_t kMaxPixels = int64_t{1} << 28;

struct Plate {
    std::string path;
    std::vector<std::string> cards;  // every card before END
    DssHeader header;
    uint64_t dataStart = 0;
};

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string NativePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool IsFitsName(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".fits" || ext == ".fit" || ext == ".fts";
}

// The header of a plate file: false unless it is a 16-bit two-dimensional image with a plate
// solution and all its pixels are in the file.
bool ReadPlate(const fs::path& path, Plate& plate) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    char block[kBlock];
    bool first = true, ended = false;
    uint64_t offset = 0;
    while (!ended) {
        if (std::fread(block, 1, kBlock, file.get()) != kBlock) return false;
        offset += kBlock;
        if (first && std::memcmp(block, "SIMPLE  = ", 10) != 0) return false;
        first = false;
        for (size_t c = 0; c < kBlock / kCard && !ended; ++c) {
            const char* card = block + c * kCard;
            ended = ParseDssCard(card, plate.header);
            if (!ended) plate.cards.emplace_back(card, kCard);
        }
        if (plate.cards.size() > 100000) return false;
    }
    const DssHeader& h = plate.header;
    if (h.Bitpix != 16 || h.Naxis != 2 || h.Naxis1 <= 0 || h.Naxis2 <= 0) return false;
    if (int64_t{h.Naxis1} * h.Naxis2 > kMaxPixels) return false;
    if (h.Plate.XPixelSize <= 0 || h.Plate.YPixelSize <= 0 || h.Plate.PlateScale <= 0) return false;
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size < offset + uint64_t(h.Naxis1) * h.Naxis2 * 2) return false;
    plate.path = path.string();
    plate.dataStart = offset;
    return true;
}

// False when the folder is not one that can be listed; a sub-folder that cannot be is passed over.
bool PlateFiles(const fs::path& folder, std::vector<fs::path>& files) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return false;
    fs::directory_iterator it(folder, ec);
    if (ec) return false;
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && IsFitsName(it->path())) {
            files.push_back(it->path());
        } else if (it->is_directory(ec)) {
            std::error_code inner;
            for (fs::directory_iterator sub(it->path(), inner), subEnd; !inner && sub != subEnd;
                 sub.increment(inner))
                if (sub->is_regular_file(inner) && IsFitsName(sub->path())) files.push_back(sub->path());
        }
    }
    std::sort(files.begin(), files.end());
    return true;
}

std::string IntegerCard(const char* keyword, int64_t value) {
    char card[kCard + 1];
    std::snprintf(card, sizeof card, "%-8.8s= %20lld", keyword, static_cast<long long>(value));
    std::string text(card);
    text.resize(kCard, ' ');
    return text;
}

bool Dropped(const std::string& card) {
    // The plate's percentile table and corners describe the plate, not the extract.
    return card.compare(0, 7, "CONTRAS") == 0 ||
           (card.compare(0, 4, "CORN") == 0 && (card[5] == 'R' || card[5] == 'D'));
}

bool Replaced(const std::string& card, const char* keyword) {
    std::string padded(keyword);
    padded.resize(8, ' ');
    return card.compare(0, 8, padded) == 0;
}

int WriteExtract(const Plate& plate, int x0, int y0, int width, int height, const std::string& output) {
    File in(std::fopen(plate.path.c_str(), "rb"));
    if (!in) return IMAGE_EXTRACT_READ_FAILED;
    const DssHeader& h = plate.header;
    std::vector<uint8_t> pixels(size_t(width) * height * 2);
    int minimum = std::numeric_limits<int>::max(), maximum = std::numeric_limits<int>::min();
    for (int row = 0; row < height; ++row) {
        const uint64_t at = plate.dataStart + (uint64_t(y0 + row) * h.Naxis1 + x0) * 2;
        uint8_t* dest = pixels.data() + size_t(row) * width * 2;
        if (fseeko(in.get(), static_cast<off_t>(at), SEEK_SET) != 0) return IMAGE_EXTRACT_READ_FAILED;
        if (std::fread(dest, 1, size_t(width) * 2, in.get()) != size_t(width) * 2)
            return IMAGE_EXTRACT_READ_FAILED;
        for (int i = 0; i < width; ++i) {
            const int v = static_cast<int16_t>((dest[2 * i] << 8) | dest[2 * i + 1]);
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
        }
    }

    std::string header;
    for (const std::string& card : plate.cards) {
        if (Dropped(card)) continue;
        if (Replaced(card, "NAXIS1"))
            header += IntegerCard("NAXIS1", width);
        else if (Replaced(card, "NAXIS2"))
            header += IntegerCard("NAXIS2", height);
        else if (Replaced(card, "CNPIX1"))
            header += IntegerCard("CNPIX1", int64_t{h.CNPix1} + x0);
        else if (Replaced(card, "CNPIX2"))
            header += IntegerCard("CNPIX2", int64_t{h.CNPix2} + y0);
        else if (Replaced(card, "DATAMIN"))
            header += IntegerCard("DATAMIN", minimum);
        else if (Replaced(card, "DATAMAX"))
            header += IntegerCard("DATAMAX", maximum);
        else
            header += card;
    }
    // A plate that starts at the plate's first pixel may have no CNPIX cards: the extract needs them.
    const auto has = [&plate](const char* keyword) {
        return std::any_of(plate.cards.begin(), plate.cards.end(),
                           [keyword](const std::string& c) { return Replaced(c, keyword); });
    };
    if (!has("CNPIX1")) header += IntegerCard("CNPIX1", int64_t{h.CNPix1} + x0);
    if (!has("CNPIX2")) header += IntegerCard("CNPIX2", int64_t{h.CNPix2} + y0);
    std::string end("END");
    end.resize(kCard, ' ');
    header += end;
    header.resize((header.size() + kBlock - 1) / kBlock * kBlock, ' ');
    pixels.resize((pixels.size() + kBlock - 1) / kBlock * kBlock, 0);

    // Written beside the target and renamed over it only when every byte is there.
    std::string temporary = output + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return IMAGE_EXTRACT_WRITE_FAILED;
    File out(::fdopen(fd, "wb"));
    if (!out) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return IMAGE_EXTRACT_WRITE_FAILED;
    }
    bool ok = std::fwrite(header.data(), 1, header.size(), out.get()) == header.size() &&
              std::fwrite(pixels.data(), 1, pixels.size(), out.get()) == pixels.size();
    ok = std::fclose(out.release()) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), output.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return IMAGE_EXTRACT_WRITE_FAILED;
    }
    return IMAGE_EXTRACT_DONE;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int ImageExtract(ImageExtractParams* params) {
    if (params == nullptr || params->PlateFolder == nullptr || params->OutputPath == nullptr ||
        params->OutputPath[0] == '\0')
        return IMAGE_EXTRACT_BAD_REQUEST;
    if (!std::isfinite(params->RA) || !std::isfinite(params->Dec) || !std::isfinite(params->WidthArcmin) ||
        !std::isfinite(params->HeightArcmin) || params->WidthArcmin <= 0 || params->HeightArcmin <= 0)
        return IMAGE_EXTRACT_BAD_REQUEST;
    try {
        std::vector<fs::path> files;
        if (!PlateFiles(NativePath(params->PlateFolder), files)) return IMAGE_EXTRACT_NO_FOLDER;
        // The plate covering the centre, with the centre farthest from its edges.
        Plate best;
        double bestMargin = -1, bestX = 0, bestY = 0;
        for (const fs::path& file : files) {
            Plate plate;
            if (!ReadPlate(file, plate)) continue;
            double x = 0, y = 0;
            if (!DssSkyToPlate(plate.header.Plate, params->RA, params->Dec, x, y)) continue;
            const double col = x - plate.header.CNPix1, row = y - plate.header.CNPix2;
            const double margin = std::min({col, plate.header.Naxis1 - col, row, plate.header.Naxis2 - row});
            if (margin <= 0 || margin <= bestMargin) continue;
            best = std::move(plate);
            bestMargin = margin;
            bestX = col;
            bestY = row;
        }
        if (bestMargin <= 0) return IMAGE_EXTRACT_NO_PLATE;

        const DssHeader& h = best.header;
        const double arcsecPerPixel = h.Plate.XPixelSize / 1000.0 * h.Plate.PlateScale;
        const double wanted = std::min(params->WidthArcmin * 60.0 / arcsecPerPixel, double(h.Naxis1));
        const double wantedHeight = std::min(params->HeightArcmin * 60.0 / arcsecPerPixel, double(h.Naxis2));
        const int width = std::max(1, static_cast<int>(std::lround(wanted)));
        const int height = std::max(1, static_cast<int>(std::lround(wantedHeight)));
        int x0 = static_cast<int>(std::floor(bestX)) - width / 2;
        int y0 = static_cast<int>(std::floor(bestY)) - height / 2;
        const int x1 = std::min(x0 + width, h.Naxis1), y1 = std::min(y0 + height, h.Naxis2);
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        if (x1 <= x0 || y1 <= y0) return IMAGE_EXTRACT_NO_PLATE;
        return WriteExtract(best, x0, y0, x1 - x0, y1 - y0, params->OutputPath);
    } catch (...) {
        return IMAGE_EXTRACT_READ_FAILED;
    }
}
