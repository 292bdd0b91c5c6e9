// The FITS plate reader: a real Digitized Sky Survey extract (the one python3-astropy ships among
// its WCS test data), plates written by cfitsio, and the survey's plate model against WCSTools'
// xy2sky.
#include "DssPlate.h"
#include "FitsImage.h"
#include "MessageRecorder.h"
#include "PictureFixtures.h"
#include "TestAngles.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

constexpr double kArcsec = kPi / (180.0 * 3600.0);
// The survey's extract of 14h29m56s -62d41m05s, as python3-astropy installs it (gzip).
constexpr const char* kDssExtract =
    "/usr/lib/python3/dist-packages/astropy/wcs/tests/data/dss.14.29.56-62.41.05.fits.gz";

const char* const kFormatMessage =
    "Although this file appears to be a FITS file,\nit is not in the correct format for display by\n"
    "Corvex Pro. The program can only handle images\nwith 16-bit data.";

// The extract unpacked into the test's folder; empty when the package is not installed.
std::string UnpackedDssExtract() {
    if (!std::filesystem::exists(kDssExtract)) return {};
    const std::string path = MakeScratchFolder("dss") + "/dss.fits";
    gzFile in = gzopen(kDssExtract, "rb");
    std::ofstream out(path, std::ios::binary);
    char buffer[8192];
    for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;)
        out.write(buffer, n);
    gzclose(in);
    return path;
}

// A copy of a FITS file whose cards with the given keyword prefixes are made blank.
std::string WithoutCards(const std::string& path, const std::vector<std::string>& prefixes) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    for (size_t at = 0; at + 80 <= bytes.size(); at += 80) {
        const std::string card(bytes.begin() + at, bytes.begin() + at + 80);
        if (card.rfind("END     ", 0) == 0) break;
        for (const std::string& p : prefixes)
            if (card.rfind(p, 0) == 0) std::fill(bytes.begin() + at, bytes.begin() + at + 80, ' ');
    }
    const std::string out = path + ".nowcs.fits";
    WriteBytes(out, bytes);
    return out;
}

double Separation(double ra1, double dec1, double ra2, double dec2) {
    const double c = std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    const double cross =
        std::hypot(std::cos(dec2) * std::sin(ra1 - ra2),
                   std::cos(dec1) * std::sin(dec2) - std::sin(dec1) * std::cos(dec2) * std::cos(ra1 - ra2));
    return std::atan2(cross, c);
}

class FitsImageTest : public ::testing::Test {
protected:
    void SetUp() override { folder = MakeScratchFolder("fits"); }

    std::string Write(const std::string& name, const FitsFixture& fixture) {
        const std::string path = folder + "/" + name;
        const std::string error = WriteFits(path, fixture);
        EXPECT_EQ(error, "") << name;
        return path;
    }

    // Open + ReadHeader, as the background-image layer reads a file.
    bool Read(CFitsImage& image, const std::string& path) { return image.Open(path) && image.ReadHeader(); }

    std::string folder;
    CMessageRecorder messages;
};

TEST_F(FitsImageTest, TheSurveysExtractReadsItsCardsAndPlacesItsObject) {
    const std::string path = UnpackedDssExtract();
    if (path.empty()) GTEST_SKIP() << "python3-astropy is not installed: its DSS extract is the fixture";
    CFitsImage image;
    ASSERT_TRUE(Read(image, path));
    EXPECT_EQ(messages.Count(), 0u);
    // The file's cards.
    const DssHeader& h = image.Header();
    EXPECT_EQ(image.Width(), 100);
    EXPECT_EQ(image.Height(), 100);
    EXPECT_EQ(h.CNPix1, 8860);
    EXPECT_EQ(h.CNPix2, 1708);
    EXPECT_EQ(h.DataMin, 2989);
    EXPECT_EQ(h.DataMax, 20136);
    EXPECT_DOUBLE_EQ(h.Plate.PlateScale, 67.2);
    EXPECT_DOUBLE_EQ(h.Plate.XPixelSize, 25.28445);
    EXPECT_DOUBLE_EQ(h.Plate.PPO[2], 1.7661698338150E+05);
    EXPECT_DOUBLE_EQ(h.Plate.AMDX[0], 6.7226158492105E+01);
    EXPECT_DOUBLE_EQ(h.Plate.AMDY[10], -1.5811855244111E-08);
    // Plate centre 14h37m46.88253s, -60d12m59.28761s (PLTDECSN '-').
    EXPECT_NEAR(h.Plate.PlateRA, (14 + 37 / 60.0 + 46.88253 / 3600.0) * kPi / 12, 1e-12);
    EXPECT_NEAR(h.Plate.PlateDec, -(60 + 12 / 60.0 + 59.28761 / 3600.0) * kPi / 180, 1e-12);
    EXPECT_DOUBLE_EQ(image.ArcsecPerPixel(), 25.28445 / 1000.0 * 67.2);
    EXPECT_FALSE(h.HasContrast);
    EXPECT_FALSE(h.HasCorners);

    // OBJCTX, OBJCTY (8910.35, 1758.93) is the object the extract was cut for: OBJCTRA
    // '14 29 56.000', OBJCTDEC '-62 41 05.00' (J2000), to 0.02 arcseconds.
    double ra = 0, dec = 0;
    image.PixelToSky(8910.35, 1758.93, ra, dec);
    const double objectRA = (14 + 29 / 60.0 + 56.0 / 3600.0) * kPi / 12;
    const double objectDec = -(62 + 41 / 60.0 + 5.0 / 3600.0) * kPi / 180;
    EXPECT_LT(Separation(ra, dec, objectRA, objectDec), 0.02 * kArcsec);

    // The model inverts: the plate pixel of that place is the one it came from.
    double x = 0, y = 0;
    ASSERT_TRUE(DssSkyToPlate(h.Plate, ra, dec, x, y));
    EXPECT_NEAR(x, 8910.35, 1e-6);
    EXPECT_NEAR(y, 1758.93, 1e-6);
}

TEST_F(FitsImageTest, ThePlateModelAgreesWithXy2SkyOverTheExtract) {
    const std::string path = UnpackedDssExtract();
    if (path.empty()) GTEST_SKIP() << "python3-astropy is not installed: its DSS extract is the fixture";
    // With the extract's CTYPE/CRVAL/CD cards xy2sky would use their tangent-plane approximation;
    // without them it uses the survey's plate model.
    const std::string plate =
        WithoutCards(path, {"CTYPE", "CRVAL", "CRPIX", "CROTA", "CDELT", "CD1_", "CD2_", "PC00"});
    std::vector<std::pair<double, double>> pixels;
    for (double x : {1.0, 25.5, 50.85, 75.0, 100.0})
        for (double y : {1.0, 33.3, 51.43, 100.0})
            pixels.emplace_back(x, y);
    const auto places = Xy2Sky(plate, pixels);
    if (!places) GTEST_SKIP() << "WCSTools' xy2sky (Debian's wcstools) is not installed";
    CFitsImage image;
    ASSERT_TRUE(Read(image, plate));
    for (size_t i = 0; i < pixels.size(); ++i) {
        // FITS pixel p is centred on plate coordinate CNPIX + p - 0.5.
        double ra = 0, dec = 0;
        image.PixelToSky(8860 + pixels[i].first - 0.5, 1708 + pixels[i].second - 0.5, ra, dec);
        const double sep =
            Separation(ra, dec, (*places)[i].first * kPi / 180, (*places)[i].second * kPi / 180);
        EXPECT_LT(sep, 0.01 * kArcsec) << "pixel " << pixels[i].first << ", " << pixels[i].second;
    }
}

TEST_F(FitsImageTest, WithoutTablesOrCornersTheHistogramAndTheCornersAreComputed) {
    const std::string path = UnpackedDssExtract();
    if (path.empty()) GTEST_SKIP() << "python3-astropy is not installed: its DSS extract is the fixture";
    CFitsImage image;
    ASSERT_TRUE(Read(image, path));
    // Entry k is the first value at which more than k percent of the pixels are reached: checked
    // against the pixels cfitsio reads.
    const std::vector<int16_t> pixels = ReadFitsPixels(path);
    ASSERT_EQ(pixels.size(), 10000u);
    const int16_t* table = image.PercentileTable();
    for (int k = 0; k < 100; ++k) {
        const int v = table[k];
        const auto atMost = [&pixels](int value) {
            return std::count_if(pixels.begin(), pixels.end(),
                                 [value](int16_t p) { return std::max<int>(p, 0) <= value; });
        };
        EXPECT_GT(atMost(v) * 100, k * 10000) << "entry " << k;
        EXPECT_LE(atMost(v - 1) * 100 / 10000, k) << "entry " << k << " is the first such value";
        if (k > 0) {
            EXPECT_GE(v, table[k - 1]);
        }
    }
    // Corners 1 to 4 at the grey image's top-left, top-right, bottom-left and bottom-right pixel
    // edges; the centre at the middle (integer halves).
    const double edges[4][2] = {{8860, 1808}, {8960, 1808}, {8860, 1708}, {8960, 1708}};
    for (int i = 0; i < 4; ++i) {
        double ra = 0, dec = 0, eRA = 0, eDec = 0;
        image.Corner(i, ra, dec);
        image.PixelToSky(edges[i][0], edges[i][1], eRA, eDec);
        EXPECT_DOUBLE_EQ(ra, eRA) << "corner " << i + 1;
        EXPECT_DOUBLE_EQ(dec, eDec) << "corner " << i + 1;
    }
    double cRA = 0, cDec = 0;
    image.PixelToSky(8910, 1758, cRA, cDec);
    EXPECT_DOUBLE_EQ(image.CentreRA(), cRA);
    EXPECT_DOUBLE_EQ(image.CentreDec(), cDec);
    EXPECT_NEAR(image.WidthArcmin(), 100 * 25.28445 / 1000.0 * 67.2 / 60.0, 1e-12);
    // The grey image has the file's first row at its bottom.
    ASSERT_TRUE(image.MapPixels(10, 0, 0, 0));
    std::vector<uint8_t> table8(65536);
    CFitsImage::BuildGreyTable(table, 10, 0, 0, 0, table8.data());
    EXPECT_EQ(image.GreyImage()[99 * 100 + 7], table8[pixels[7] + 32768]);
    EXPECT_EQ(image.GreyImage()[0 * 100 + 42], table8[pixels[99 * 100 + 42] + 32768]);
}

TEST_F(FitsImageTest, AnEndCardOpeningABlockStartsTheDataAtTheNextBlock) {
    FitsFixture f = PlateExtract(150.0, 20.0, 8, 6, 4, 3);
    f.cardsBeforeEnd = 72;  // END is the first card of the third block
    const std::string path = Write("end-first.fits", f);
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(std::string(bytes.begin() + 5760, bytes.begin() + 5763), "END")
        << "the fixture's END opens a block";
    CFitsImage image;
    ASSERT_TRUE(Read(image, path));
    EXPECT_EQ(image.DataStart(), 8640u);
    ASSERT_TRUE(image.MapPixels(0, 0, 0, 0));
    // The star's pixel (4, 3) is the brightest: white.
    EXPECT_EQ(image.GreyImage()[(6 - 3) * 8 + 3], 127);
}

TEST_F(FitsImageTest, ADeclinationSignCardMakesTheCentreSouthern) {
    FitsFixture f = PlateExtract(0, 0, 4, 4, 2, 2);
    for (FitsCard& c : f.cards) {
        if (c.key == "PLTDECSN") c.value = std::string("-");
        if (c.key == "PLTDECD") c.value = 12L;
        if (c.key == "PLTDECM") c.value = 30L;
        if (c.key == "PLTDECS") c.value = 0.0;
    }
    CFitsImage image;
    ASSERT_TRUE(Read(image, Write("south.fits", f)));
    EXPECT_NEAR(image.Header().Plate.PlateDec * 180 / kPi, -12.5, 1e-12);
}

TEST_F(FitsImageTest, ATableAndCornersOfTheFileAreTakenAsTheyStand) {
    FitsFixture f = PlateExtract(150.0, 20.0, 10, 10, 5, 5);
    // Percentiles 1000 + 10 k; the file's pixels (about 2000) would give quite another table. The
    // survey writes the ten numbers of each card bare, from column 11.
    for (int n = 0; n < 10; ++n) {
        std::string card = "CONTRAS" + std::to_string(n) + "= ";
        for (int k = 0; k < 10; ++k)
            card += std::to_string(1000 + 10 * (n * 10 + k)) + " ";
        f.records.push_back(card);
    }
    const double corners[4][2] = {{150.1, 20.1}, {149.9, 20.1}, {150.1, 19.9}, {149.9, 19.9}};
    for (int i = 0; i < 4; ++i) {
        f.cards.push_back({"CORN" + std::to_string(i + 1) + "RA", corners[i][0]});
        f.cards.push_back({"CORN" + std::to_string(i + 1) + "DEC", corners[i][1]});
    }
    CFitsImage image;
    ASSERT_TRUE(Read(image, Write("tables.fits", f)));
    EXPECT_TRUE(image.Header().HasContrast);
    EXPECT_EQ(image.PercentileTable()[0], 1000);
    EXPECT_EQ(image.PercentileTable()[57], 1570);
    EXPECT_EQ(image.PercentileTable()[99], 1990);
    for (int i = 0; i < 4; ++i) {
        double ra = 0, dec = 0;
        image.Corner(i, ra, dec);
        EXPECT_NEAR(ra, corners[i][0] * kPi / 180, 1e-12);
        EXPECT_NEAR(dec, corners[i][1] * kPi / 180, 1e-12);
    }
}

// The grey mapping: L = table[black], H = table[99 - white]; v' = v + 160 brightness, stretched
// about 8192 by (100 + contrast) percent, clamped to L..H; grey (v' - L) 127 / R.
TEST_F(FitsImageTest, GreyMappingFollowsBlackWhiteBrightnessAndContrast) {
    int16_t table[100];
    for (int k = 0; k < 100; ++k)
        table[k] = int16_t(8000 + 10 * k);  // L = 8000 + 10 black, H = 8990 - 10 white
    uint8_t grey[65536];
    const auto at = [&grey](int v) { return int(grey[v + 32768]); };
    struct Case {
        int black, white, brightness, contrast, value, expected;
    } cases[] = {
        {0, 0, 0, 0, 8000, 0},
        {0, 0, 0, 0, 8990, 127},
        {0, 0, 0, 0, 8495, (495 * 127) / 990},
        {0, 0, 0, 0, -5, 0},
        {0, 0, 0, 0, 32767, 127},
        {10, 20, 0, 0, 8100, 0},                                       // L 8100
        {10, 20, 0, 0, 8790, 127},                                     // H 8790
        {0, 0, 1, 0, 8000 - 160, 0},                                   // +160 before the clamp
        {0, 0, 1, 0, 8335, (495 * 127) / 990},                         // 8335 + 160 = 8495
        {0, 0, 0, 10, 8192 + 100, ((8192 + 110 - 8000) * 127) / 990},  // 110 percent about 8192
        {0, 0, 0, -10, 8192 - 100, ((8192 - 90 - 8000) * 127) / 990},
        {0, 0, 0, 10, 8192 - 101, ((8192 - 111 - 8000) * 127) / 990},  // (-101) 110 / 100 = -111.1 -> -111
    };
    for (const Case& c : cases) {
        CFitsImage::BuildGreyTable(table, c.black, c.white, c.brightness, c.contrast, grey);
        EXPECT_EQ(at(c.value), c.expected)
            << c.black << " " << c.white << " " << c.brightness << " " << c.contrast << " value " << c.value;
    }
    // A table whose white level lies below its black level never crosses: every grey is in 0..127.
    int16_t crossed[100];
    for (int k = 0; k < 100; ++k)
        crossed[k] = int16_t(9000 - k);
    CFitsImage::BuildGreyTable(crossed, 0, 0, 0, 0, grey);
    for (int v = -32768; v <= 32767; v += 7)
        ASSERT_LE(at(v), 127) << v;
}

TEST_F(FitsImageTest, AConstantImageHasARangeOfOneAndMapsToBlack) {
    FitsFixture f;
    f.axes = {5, 4};
    f.pixels.assign(20, 1234);
    f.cards = PlateSolutionCards(10, 10);
    CFitsImage image;
    ASSERT_TRUE(Read(image, Write("flat.fits", f)));
    // Every entry is 1234: R = 1, no division by zero.
    EXPECT_EQ(image.PercentileTable()[0], 1234);
    EXPECT_EQ(image.PercentileTable()[99], 1234);
    ASSERT_TRUE(image.MapPixels(10, 0, 0, 0));
    for (uint8_t g : image.GreyImage())
        EXPECT_EQ(g, 0);
}

TEST_F(FitsImageTest, FilesThatCannotBeShownAreRefusedWithTheirMessage) {
    const std::string good = Write("good.fits", PlateExtract(150.0, 20.0, 8, 6, 4, 3));
    struct Case {
        const char* name;
        std::string path;
        std::string message;  // empty: none
    };
    std::vector<Case> cases;

    FitsFixture naxis0;
    naxis0.axes = {};
    naxis0.cards = PlateSolutionCards(1, 1);
    FitsFixture naxis3;
    naxis3.axes = {4, 4, 2};
    naxis3.pixels.assign(32, 7);
    FitsFixture bitpix8 = PlateExtract(1, 1, 4, 4, 2, 2);
    bitpix8.bitpix = 8;
    bitpix8.pixels.assign(16, 7);
    FitsFixture float32 = PlateExtract(1, 1, 4, 4, 2, 2);
    float32.bitpix = -32;
    for (const auto& [name, fixture] : {std::pair{"naxis0.fits", naxis0}, std::pair{"naxis3.fits", naxis3},
                                        std::pair{"bitpix8.fits", bitpix8}, std::pair{"float.fits", float32}})
        cases.push_back({name, Write(name, fixture), kFormatMessage});

    // A header without END: the data blocks are read as cards to the end of the file.
    std::vector<uint8_t> bytes = ReadBytes(good);
    for (size_t at = 0; at + 80 <= 2880 * 2; at += 80)
        if (std::string(bytes.begin() + at, bytes.begin() + at + 3) == "END")
            std::fill_n(bytes.begin() + at, 3, ' ');
    WriteBytes(folder + "/no-end.fits", bytes);
    // Cut pixel data: one row short.
    CFitsImage goodImage;
    ASSERT_TRUE(Read(goodImage, good));
    std::vector<uint8_t> cut = ReadBytes(good);
    cut.resize(goodImage.DataStart() + 8 * 5 * 2);
    WriteBytes(folder + "/cut.fits", cut);
    // A size of zero columns, and one above 2^28 pixels in a small file.
    WriteBytes(folder + "/zero.fits",
               ReplaceCard(ReadBytes(good), "NAXIS1", "NAXIS1  =                    0"));
    WriteBytes(folder + "/huge.fits",
               ReplaceCard(ReplaceCard(ReadBytes(good), "NAXIS1", "NAXIS1  =                20000"), "NAXIS2",
                           "NAXIS2  =                20000"));
    const std::string notFits = "File \"%s\"\nis not a FITS file";
    auto named = [](std::string text, const std::string& path) {
        return text.replace(text.find("%s"), 2, path);
    };
    cases.push_back({"no END", folder + "/no-end.fits", named(notFits, folder + "/no-end.fits")});
    cases.push_back({"cut data", folder + "/cut.fits", named(notFits, folder + "/cut.fits")});
    cases.push_back({"no columns", folder + "/zero.fits", kFormatMessage});
    cases.push_back({"2^28 pixels", folder + "/huge.fits", kFormatMessage});
    WriteBytes(folder + "/text.fits", {'S', 'I', 'M', 'P', 'L', 'E', ' ', '=', ' '});
    cases.push_back({"no FITS", folder + "/text.fits", named(notFits, folder + "/text.fits")});
    cases.push_back({"missing", folder + "/none.fits", "Unable to open file\n\"" + folder + "/none.fits\""});

    for (const Case& c : cases) {
        messages.Clear();
        CFitsImage image;
        EXPECT_FALSE(Read(image, c.path)) << c.name;
        ASSERT_EQ(messages.Count(), 1u) << c.name;
        EXPECT_EQ(messages.Texts()[0], c.message) << c.name;
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning) << c.name;
        EXPECT_TRUE(image.GreyImage().empty()) << c.name;
    }
}

TEST_F(FitsImageTest, RemappingReadsTheFileAgainAndKeepsTheOldImageWhenItIsGone) {
    const std::string path = Write("remap.fits", PlateExtract(150.0, 20.0, 8, 6, 4, 3));
    CFitsImage image;
    ASSERT_TRUE(Read(image, path));
    ASSERT_TRUE(image.MapPixels(10, 0, 0, 0));
    image.Close();
    const std::vector<uint8_t> before = image.GreyImage();
    ASSERT_TRUE(image.Remap(10, 0, 20, 0));
    EXPECT_NE(image.GreyImage(), before) << "brightness 20 lifts the sky";
    const std::vector<uint8_t> bright = image.GreyImage();
    std::filesystem::remove(path);
    EXPECT_FALSE(image.Remap(10, 0, 0, 0));
    EXPECT_EQ(image.GreyImage(), bright);
}

}  // namespace
