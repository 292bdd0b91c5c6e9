#include "FitsImage.h"

#include "Format.h"
#include "MessageBox.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kBlock = 2880;
constexpr size_t kCard = 80;
constexpr int kHistogramBins = 32768;

const char* const kFormatMessage =
    "Although this file appears to be a FITS file,\nit is not in the correct format for display by\n"
    "Corvex Pro. The program can only handle images\nwith 16-bit data.";

int16_t BigEndian16(const uint8_t* p) {
    return static_cast<int16_t>((p[0] << 8) | p[1]);
}

}  // namespace

void CFitsImage::FileCloser::operator()(std::FILE* f) const {
    if (f) std::fclose(f);
}

CFitsImage::CFitsImage() = default;
CFitsImage::~CFitsImage() = default;

void CFitsImage::NotFits() const {
    ShowMessage(StrFormat("File \"%s\"\nis not a FITS file", m_Path.c_str()), MsgIcon::Warning);
}

void CFitsImage::FormatMessage() const {
    ShowMessage(kFormatMessage, MsgIcon::Warning);
}

bool CFitsImage::Open(const std::string& path) {
    Close();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        ShowMessage(StrFormat("Unable to open file\n\"%s\"", path.c_str()), MsgIcon::Warning);
        return false;
    }
    m_File.reset(file);
    char start[10];
    if (std::fread(start, 1, sizeof start, file) != sizeof start ||
        std::memcmp(start, "SIMPLE  = ", 10) != 0) {
        Close();
        ShowMessage(StrFormat("File \"%s\"\nis not a FITS file", path.c_str()), MsgIcon::Warning);
        return false;
    }
    m_Path = path;
    std::rewind(file);
    m_Header = DssHeader();
    m_DataStart = 0;
    m_ArcsecPerPixel = m_CentreRA = m_CentreDec = m_WidthArcmin = m_HeightArcmin = 0;
    m_Grey.clear();
    m_Grey.shrink_to_fit();
    return true;
}

void CFitsImage::Close() {
    m_File.reset();
}

bool CFitsImage::ReadHeader() {
    std::FILE* file = m_File.get();
    if (!file) return false;
    std::rewind(file);
    m_Header = DssHeader();
    char block[kBlock];
    uint64_t offset = 0;
    bool ended = false;
    while (!ended) {
        if (std::fread(block, 1, kBlock, file) != kBlock) {
            NotFits();
            return false;
        }
        offset += kBlock;
        for (size_t c = 0; c < kBlock / kCard && !ended; ++c)
            ended = ParseDssCard(block + c * kCard, m_Header);
    }
    m_DataStart = offset;

    const DssHeader& h = m_Header;
    if (h.Bitpix != 16 || h.Naxis != 2 || h.Naxis1 <= 0 || h.Naxis2 <= 0 ||
        int64_t{h.Naxis1} * h.Naxis2 > kMaxPixels) {
        FormatMessage();
        return false;
    }
    // Every pixel must be in the file: nothing is read past its end.
    if (fseeko(file, 0, SEEK_END) != 0) return false;
    const off_t size = ftello(file);
    if (size < 0 || uint64_t(size) < m_DataStart + uint64_t(h.Naxis1) * h.Naxis2 * 2) {
        NotFits();
        return false;
    }
    if (fseeko(file, static_cast<off_t>(m_DataStart), SEEK_SET) != 0) return false;

    if (!h.HasCorners)
        for (int i = 0; i < 4; ++i)
            PixelToSky(double(h.CNPix1) + (i % 2 ? h.Naxis1 : 0), double(h.CNPix2) + (i < 2 ? h.Naxis2 : 0),
                       m_Header.CornerRA[i], m_Header.CornerDec[i]);
    if (!h.HasContrast && !BuildHistogram()) {
        NotFits();
        return false;
    }
    m_ArcsecPerPixel = h.Plate.XPixelSize / 1000.0 * h.Plate.PlateScale;
    PixelToSky(double(h.CNPix1) + h.Naxis1 / 2, double(h.CNPix2) + h.Naxis2 / 2, m_CentreRA, m_CentreDec);
    m_WidthArcmin = h.Naxis1 * m_ArcsecPerPixel / 60.0;
    m_HeightArcmin = h.Naxis2 * m_ArcsecPerPixel / 60.0;
    return true;
}

bool CFitsImage::BuildHistogram() {
    // One pass over the pixels: 32768 bins for the values 0..32767, negative values in bin 0.
    std::FILE* file = m_File.get();
    const uint64_t count = uint64_t(m_Header.Naxis1) * m_Header.Naxis2;
    std::vector<uint64_t> bins(kHistogramBins, 0);
    std::vector<uint8_t> buffer(kBlock * 64);
    uint64_t left = count * 2;
    while (left > 0) {
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
        if (std::fread(buffer.data(), 1, chunk, file) != chunk) return false;
        for (size_t i = 0; i + 1 < chunk; i += 2)
            ++bins[std::max<int>(BigEndian16(buffer.data() + i), 0)];
        left -= chunk;
    }
    // Entry k: the first value v at which more than k percent of the pixels have values up to v.
    uint64_t cumulative = bins[0];
    int filled = 0;
    for (int v = 1; v < kHistogramBins && filled < 100; ++v) {
        cumulative += bins[v];
        const uint64_t percent = cumulative * 100 / count;
        while (filled < 100 && uint64_t(filled) < percent)
            m_Header.Contrast[filled++] = static_cast<int16_t>(v);
    }
    return fseeko(file, static_cast<off_t>(m_DataStart), SEEK_SET) == 0;
}

void CFitsImage::BuildGreyTable(const int16_t* percentiles, int black, int white, int brightness,
                                int contrast, uint8_t* table) {
    black = std::clamp(black, 0, 99);
    white = std::clamp(white, 0, 99);
    const int64_t L = percentiles[black];
    // A table whose white level lies below its black level gives a range of 1, never a crossed
    // clamp: every grey value stays within 0..127.
    const int64_t H = std::max<int64_t>(percentiles[99 - white], L);
    const int64_t R = H - L == 0 ? 1 : H - L;
    for (int v = -32768; v <= 32767; ++v) {
        int64_t value = v + 160 * int64_t{brightness};
        if (contrast != 0) value = (value - 8192) * (contrast + 100) / 100 + 8192;
        value = std::clamp(value, L, H);
        table[v + 32768] = static_cast<uint8_t>((value - L) * 127 / R);
    }
}

bool CFitsImage::ReadPixels(std::vector<uint8_t>& grey, int black, int white, int brightness, int contrast) {
    std::FILE* file = m_File.get();
    if (!file || fseeko(file, static_cast<off_t>(m_DataStart), SEEK_SET) != 0) return false;
    std::vector<uint8_t> table(65536);
    BuildGreyTable(m_Header.Contrast, black, white, brightness, contrast, table.data());
    const size_t width = size_t(m_Header.Naxis1), height = size_t(m_Header.Naxis2);
    grey.assign(width * height, 0);
    std::vector<uint8_t> row(width * 2);
    // The file's first row is the image's bottom row.
    for (size_t r = 0; r < height; ++r) {
        if (std::fread(row.data(), 1, row.size(), file) != row.size()) return false;
        uint8_t* out = grey.data() + (height - 1 - r) * width;
        for (size_t x = 0; x < width; ++x)
            out[x] = table[BigEndian16(row.data() + 2 * x) + 32768];
    }
    return true;
}

bool CFitsImage::MapPixels(int black, int white, int brightness, int contrast) {
    std::vector<uint8_t> grey;
    if (!ReadPixels(grey, black, white, brightness, contrast)) return false;
    m_Grey = std::move(grey);
    return true;
}

bool CFitsImage::Remap(int black, int white, int brightness, int contrast) {
    if (m_Path.empty() || m_Header.Naxis1 <= 0) return false;
    std::FILE* file = std::fopen(m_Path.c_str(), "rb");
    if (!file) return false;
    m_File.reset(file);
    // The file may have changed since it was read: it must still hold every pixel.
    bool ok = fseeko(file, 0, SEEK_END) == 0;
    const off_t size = ok ? ftello(file) : -1;
    ok = size >= 0 && uint64_t(size) >= m_DataStart + uint64_t(m_Header.Naxis1) * m_Header.Naxis2 * 2;
    std::vector<uint8_t> grey;
    ok = ok && ReadPixels(grey, black, white, brightness, contrast);
    Close();
    if (ok) m_Grey = std::move(grey);
    return ok;
}

void CFitsImage::PixelToSky(double x, double y, double& ra, double& dec) const {
    DssPlateToSky(m_Header.Plate, x, y, ra, dec);
}

void CFitsImage::Corner(int i, double& ra, double& dec) const {
    i = std::clamp(i, 0, 3);
    ra = m_Header.CornerRA[i];
    dec = m_Header.CornerDec[i];
}
