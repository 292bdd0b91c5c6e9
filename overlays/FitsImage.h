// A Digitized Sky Survey plate extract in FITS form, as the background-image layer shows it.
//
// The file is the FITS standard's primary header and data unit: 2880-byte blocks of 36 cards of
// 80 characters up to the END card, then the pixels from the next block boundary as 16-bit
// big-endian integers (BITPIX 16), row by row, the first row being the bottom row of the image.
// Only two-dimensional 16-bit images are shown. The cards used and the plate model are those of
// DssPlate.h; the image is described by NAXIS1 (width), NAXIS2 (height) and CNPIX1/2 (where it was
// cut from its plate).
//
// The file is untrusted: an image size of 0 or less or above 2^28 pixels, pixel data shorter than
// the image and a header without END are refused with a message, and nothing is read beyond the
// file's end. The file is open only while it is read.
#pragma once

#include "DssPlate.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CFitsImage {
public:
    static constexpr int64_t kMaxPixels = int64_t{1} << 28;

    CFitsImage();
    ~CFitsImage();
    CFitsImage(const CFitsImage&) = delete;
    CFitsImage& operator=(const CFitsImage&) = delete;

    // Opens the file read-only and checks that it begins "SIMPLE  = "; forgets the previous
    // header and grey image. Failures show "Unable to open file\n\"%s\"" or "File \"%s\"\nis not a
    // FITS file" (warning) and return false, with nothing left open.
    bool Open(const std::string& path);
    // Reads the header of the open file, then the percentile table and corners when the file has
    // none of its own. A header without END, or pixel data cut short, shows the not-a-FITS-file
    // message; an image that is not 16-bit two-dimensional, or whose size is 0, negative or above
    // 2^28 pixels, the format message. False then.
    bool ReadHeader();
    // Fills the grey image (0..127, row 0 at the top, no padding) from the open file's pixels with
    // black and white in percent (0..90, 0..30), brightness and contrast (-20..20).
    bool MapPixels(int black, int white, int brightness, int contrast);
    // Opens the file again, maps it and closes it; false (keeping the previous grey image) when
    // the file cannot be opened or read.
    bool Remap(int black, int white, int brightness, int contrast);
    void Close();

    // Plate pixel coordinates (on the whole plate) to J2000 right ascension and declination.
    void PixelToSky(double x, double y, double& ra, double& dec) const;

    const std::string& Path() const { return m_Path; }
    int Width() const { return m_Header.Naxis1; }
    int Height() const { return m_Header.Naxis2; }
    const std::vector<uint8_t>& GreyImage() const { return m_Grey; }
    const DssHeader& Header() const { return m_Header; }
    const int16_t* PercentileTable() const { return m_Header.Contrast; }
    double ArcsecPerPixel() const { return m_ArcsecPerPixel; }
    double CentreRA() const { return m_CentreRA; }
    double CentreDec() const { return m_CentreDec; }
    double WidthArcmin() const { return m_WidthArcmin; }
    double HeightArcmin() const { return m_HeightArcmin; }
    // Corners 0..3: the grey image's top-left, top-right, bottom-left and bottom-right pixel edges.
    void Corner(int i, double& ra, double& dec) const;
    uint64_t DataStart() const { return m_DataStart; }

    // The grey value of every raw pixel value for these settings (index: value + 32768).
    static void BuildGreyTable(const int16_t* percentiles, int black, int white, int brightness, int contrast,
                               uint8_t* table);

private:
    struct FileCloser {
        void operator()(std::FILE* f) const;
    };
    bool ReadPixels(std::vector<uint8_t>& grey, int black, int white, int brightness, int contrast);
    bool BuildHistogram();
    void NotFits() const;
    void FormatMessage() const;

    std::unique_ptr<std::FILE, FileCloser> m_File;
    std::string m_Path;
    uint64_t m_DataStart = 0;
    DssHeader m_Header;
    double m_ArcsecPerPixel = 0;
    double m_CentreRA = 0, m_CentreDec = 0;
    double m_WidthArcmin = 0, m_HeightArcmin = 0;
    std::vector<uint8_t> m_Grey;
};
