// Object pictures and background images downloaded from the local HTTP server of the download
// tests: the address templates, the GIF saved as JPEG in the picture cache (read back by
// FreeImage), and every failure reported with nothing left behind.
#include "AppFixture.h"
#include "BkImageLayer.h"
#include "BkImagePages.h"
#include "CommandIds.h"
#include "DownloadTestServers.h"
#include "PictureFixtures.h"
#include "PictureOptionsPages.h"
#include "TestAngles.h"
#include "Utility.h"

#include <QComboBox>
#include <QTabWidget>

#include <FreeImage.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

// JPEG is lossy: the mean and the largest difference of a channel allowed after the round trip of
// a smooth picture at the "Good" quality.
constexpr double kJpegMeanError = 3.0;
constexpr int kJpegMaxError = 40;

const auto* const kServersEnvironment = ::testing::AddGlobalTestEnvironment(new DownloadServersEnvironment);

std::vector<uint8_t> GreyRamp(int width, int height) {
    std::vector<uint8_t> p(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p[size_t(y) * width + x] = uint8_t((x * 2 + y) % 256);
    return p;
}

std::vector<uint8_t> GreyPalette() {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 256; ++i)
        rgb.insert(rgb.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
    return rgb;
}

class PictureDownloadTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Start());
        savedTmp = getenv("TMPDIR") ? getenv("TMPDIR") : "";
        tmp = MakeScratchFolder("tmp");
        setenv("TMPDIR", tmp.c_str(), 1);
        cache = MakeScratchFolder("cache");
        StoreImageCacheDirectory(cache.c_str());
        StoreBGImageCacheDirectory(MakeScratchFolder("bkcache").c_str());
        app->DownloadPicture = 1;
    }
    void TearDown() override {
        if (savedTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", savedTmp.c_str(), 1);
        AppFixture::TearDown();
    }

    // Serves a GIF87a of giflib's making under that name; its pixels.
    std::vector<uint8_t> ServeGif(CDownloadTestServers& servers, const std::string& name, int width,
                                  int height) {
        GifFixture g{width, height, GreyRamp(width, height), GreyPalette()};
        EXPECT_TRUE(WriteGif(servers.Root() + "/" + name, g));
        return g.indices;
    }

    bool TempIsEmpty() const { return std::filesystem::is_empty(tmp); }

    std::string tmp, savedTmp, cache;
};

// Within JPEG tolerance of the grey picture.
void ExpectPictureNear(const std::string& jpeg, const std::vector<uint8_t>& grey, int width, int height) {
    FIBITMAP* dib = FreeImage_Load(FIF_JPEG, jpeg.c_str(), 0);
    ASSERT_NE(dib, nullptr) << jpeg;
    ASSERT_EQ(int(FreeImage_GetWidth(dib)), width);
    ASSERT_EQ(int(FreeImage_GetHeight(dib)), height);
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(dib);
    double sum = 0;
    int worst = 0;
    for (int y = 0; y < height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(rgb, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const int d = std::abs(int(line[3 * x + FI_RGBA_GREEN]) - int(grey[size_t(y) * width + x]));
            sum += d;
            worst = std::max(worst, d);
        }
    }
    FreeImage_Unload(rgb);
    FreeImage_Unload(dib);
    EXPECT_LT(sum / (double(width) * height), kJpegMeanError);
    EXPECT_LE(worst, kJpegMaxError);
}

TEST_F(PictureDownloadTest, APictureIsFetchedForThePlaceAndSavedAsJpegUnderItsKey) {
    DOWNLOAD_SERVERS(servers);
    // The template's tokens, any case, for 6h, -30 degrees: the served file's name shows them.
    const std::vector<uint8_t> pixels =
        ServeGif(servers, "90.00000_-30.00000_1.5707963_6.000000.gif", 64, 48);
    app->URLImage = servers.Http("/<RaDeg>_<decdeg>_<rarad>_<RAHOUR>.gif");
    app->QualityJPEG = 256;
    // With and without a separator at the end of the cache setting, and a cache folder not made yet.
    for (const std::string& setting : {cache, cache + "/", cache + "/new/folder"}) {
        StoreImageCacheDirectory(setting.c_str());
        messages.Clear();
        messages.Answer(MsgAnswer::Yes);
        std::string path = "stale";
        ASSERT_TRUE(app->DownloadObjectPicture("M 31", kPi / 2, -kPi / 6, "M31", path)) << setting;
        const std::string folder = setting.back() == '/' ? setting.substr(0, setting.size() - 1) : setting;
        EXPECT_EQ(path, folder + "/M31.jpg");
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0],
                  "No picture of M 31 is currently available.\nWould you like to try to download one?");
        ExpectPictureNear(path, pixels, 64, 48);
        EXPECT_TRUE(TempIsEmpty()) << "the download's temporary file is gone";
    }
    // No: nothing is fetched. Downloads not allowed, or no key: not even asked.
    messages.Clear();
    messages.Answer(MsgAnswer::No);
    std::string path;
    EXPECT_FALSE(app->DownloadObjectPicture("M 31", kPi / 2, -kPi / 6, "Other", path));
    EXPECT_EQ(messages.Count(), 1u);
    app->DownloadPicture = 0;
    EXPECT_FALSE(app->DownloadObjectPicture("M 31", kPi / 2, -kPi / 6, "Other", path));
    app->DownloadPicture = 1;
    EXPECT_FALSE(app->DownloadObjectPicture("M 31", kPi / 2, -kPi / 6, "", path));
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_TRUE(path.empty());
}

TEST_F(PictureDownloadTest, FailedDownloadsAndUnreadablePicturesAreReportedAndKeepNothing) {
    DOWNLOAD_SERVERS(servers);
    ServeGif(servers, "fixed.gif", 8, 8);
    // A GIF89a animation, as survey servers send their pictures: its first frame is saved.
    GifFixture animation{8, 8, GreyRamp(8, 8), GreyPalette()};
    animation.gif89a = true;
    animation.secondFrame = GreyRamp(8, 8);
    ASSERT_TRUE(WriteGif(servers.Root() + "/new.gif", animation));
    // A picture cut short in its pixel data cannot be read.
    const std::vector<uint8_t> whole = ReadBytes(servers.Root() + "/fixed.gif");
    WriteBytes(servers.Root() + "/cut.gif", std::vector<uint8_t>(whole.begin(), whole.end() - 12));
    const struct {
        const char* name;
        std::string pattern;
        bool saved;
        std::vector<std::string> messages;  // after the question
    } cases[] = {
        {"a template without tokens", servers.Http("/fixed.gif"), true, {}},
        {"an unknown token",
         servers.Http("/x?ra=<ra>"),
         false,
         {"The token \"<ra>\" has not been recognised.", "Unable to download a picture of NGC 7000."}},
        {"no closing bracket",
         servers.Http("/x?ra=<radeg"),
         false,
         {"Unable to download a picture of NGC 7000."}},
        {"not found", servers.Http("/empty404"), false, {"", "Unable to download a picture of NGC 7000."}},
        {"a GIF89a file", servers.Http("/new.gif"), true, {}},
        {"a picture cut short",
         servers.Http("/cut.gif"),
         false,
         {"The picture of NGC 7000 that was downloaded could not be read."}},
    };
    for (const auto& c : cases) {
        app->URLImage = c.pattern;
        messages.Clear();
        messages.Answer(MsgAnswer::Yes);
        std::string path;
        EXPECT_EQ(app->DownloadObjectPicture("NGC 7000", 5.5, 0.77, "NGC7000", path), c.saved) << c.name;
        EXPECT_EQ(std::filesystem::exists(cache + "/NGC7000.jpg"), c.saved) << c.name;
        std::filesystem::remove(cache + "/NGC7000.jpg");
        EXPECT_TRUE(TempIsEmpty()) << c.name;
        const std::vector<std::string> texts = messages.Texts();
        ASSERT_EQ(texts.size(), 1 + c.messages.size()) << c.name;
        for (size_t i = 0; i < c.messages.size(); ++i) {
            if (!c.messages[i].empty()) {
                EXPECT_EQ(texts[1 + i], c.messages[i]) << c.name;
            }
        }
    }
}

TEST_F(PictureDownloadTest, ABackgroundImageIsDownloadedUnderItsKeyOrAsATemporaryFile) {
    DOWNLOAD_SERVERS(servers);
    ASSERT_EQ(WriteFits(servers.Root() + "/45.00000_10.00000.fits", PlateExtract(45, 10, 30, 20, 15, 10)),
              "");
    app->URLBGImage = servers.Http("/<radeg>_<decdeg>.fits");
    CBkImageLayer layer;
    BkImageSources sources = app->BackgroundImageSources();
    ASSERT_EQ(sources.DataSource, 2) << "download is the default source";
    messages.Answer(MsgAnswer::Yes);
    ASSERT_TRUE(layer.ShowImageFor(sources, "M 77", kPi / 4, kPi / 18, "M77"));
    EXPECT_EQ(messages.Texts().at(0),
              "No background image of M 77 is currently available.\nWould you like to try to download one?");
    std::string stored;
    ASSERT_TRUE(FindBGImageFile("M77", stored));
    EXPECT_EQ(layer.Tiles().at(0).Image->Path(), stored);
    EXPECT_FALSE(layer.Tiles().at(0).Temporary);
    EXPECT_EQ(layer.Tiles().at(0).Image->Width(), 30);
    // Without caching: a temporary "IMG" file, deleted with the tile.
    sources.CacheImages = false;
    messages.Answer(MsgAnswer::Yes);
    ASSERT_TRUE(layer.ShowImageFor(sources, "M 77", kPi / 4, kPi / 18, "M77"));
    EXPECT_TRUE(layer.Tiles().at(1).Temporary);
    EXPECT_FALSE(TempIsEmpty());
    layer.RemoveAll();
    EXPECT_TRUE(TempIsEmpty());
    EXPECT_TRUE(std::filesystem::exists(stored)) << "the kept image stays";

    // A place the server has no image for: reported, nothing kept; a file that is no FITS plate:
    // the reader's message, and the file is not kept either.
    sources.CacheImages = true;
    messages.Clear();
    messages.Answer(MsgAnswer::Yes);
    EXPECT_FALSE(layer.ShowImageFor(sources, "M 1", 1.0, 0.1, "M1"));
    EXPECT_EQ(messages.Texts().back(), "Unable to download image.");
    EXPECT_FALSE(FindBGImageFile("M1", stored));
    servers.Serve("57.29578_5.72958.fits", "SIMPLE  = nonsense");
    messages.Clear();
    messages.Answer(MsgAnswer::Yes);
    EXPECT_FALSE(layer.ShowImageFor(sources, "M 1", 1.0, 0.1, "M1"));
    EXPECT_NE(messages.Texts().back().find("is not a FITS file"), std::string::npos)
        << messages.Texts().back();
    EXPECT_FALSE(FindBGImageFile("M1", stored));
    EXPECT_TRUE(layer.Tiles().empty());
    // No: nothing is asked of the server.
    messages.Clear();
    messages.Answer(MsgAnswer::No);
    EXPECT_FALSE(layer.ShowImageFor(sources, "M 77", kPi / 4, kPi / 18, "M77b"));
    EXPECT_EQ(messages.Count(), 1u);
}

// The two options sheets open on the page shown last in this run; the pictures sheet refuses OK
// while no JPEG quality is chosen.
TEST_F(PictureDownloadTest, TheSheetsRememberTheirPageAndWantAJpegQuality) {
    const auto currentPage = [](QWidget* sheet) { return sheet->findChild<QTabWidget*>()->currentIndex(); };
    int opened = -1;
    WhenModal([&](QWidget* w) {
        opened = currentPage(w);
        w->findChild<QTabWidget*>()->setCurrentIndex(1);
        qobject_cast<QDialog*>(w)->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefBkImages));
    WhenModal([&](QWidget* w) {
        opened = currentPage(w);
        qobject_cast<QDialog*>(w)->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefBkImages));
    EXPECT_EQ(opened, 1) << "the survey page was shown last";
    EXPECT_EQ(BkImageSheetPage, 1);

    app->QualityJPEG = 1024;
    bool refused = false;
    WhenModal([&](QWidget* w) {
        auto* search = w->findChild<CConfigurePicturesSearchPage*>();
        EXPECT_EQ(search->QualityCombo()->currentText(), "Average");
        search->QualityCombo()->setCurrentIndex(-1);
        auto* dialog = qobject_cast<QDialog*>(w);
        dialog->accept();
        refused = dialog->isVisible() && !messages.Texts().empty() &&
                  messages.Texts().back() == "Please select a JPEG quality factor.";
        search->QualityCombo()->setCurrentIndex(0);
        dialog->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefPictures));
    EXPECT_TRUE(refused);
    EXPECT_EQ(app->QualityJPEG, 128) << "Excellent";
    EXPECT_EQ(GetProfileInt("Preferences", "QualityJPEG", 0), 128);
}

}  // namespace
