// Background sky images in a chart window, end to end: a plate extract written by cfitsio with a
// star planted at a known pixel is laid behind the chart, and the star's brightest pixel must land
// where the chart puts the star's apparent place, whatever the chart's rotation and flips; the
// printout in reverse video; the display dialog; the plugin's parameter block and what the
// object menu may offer; and the extraction plugin itself cutting from a folder of plates.
#include "AstroHelpers.h"
#include "BkImageDisplayDlg.h"
#include "BkImageLayer.h"
#include "ChartTestFixture.h"
#include "CommandIds.h"
#include "DssPlate.h"
#include "FitsImage.h"
#include "PictureFixtures.h"
#include "TempFile.h"
#include "TestAngles.h"
#include "Utility.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QSlider>
#include <QStandardPaths>

#include <cmath>
#include <filesystem>

namespace {

// How far the star's brightest pixel may lie from where the chart puts the star.
constexpr double kPeakTolerancePx = 2.0;

// The centroid of a tile's brightest pixels, in chart pixels; (-1, -1) without a bitmap.
QPointF Peak(const BkImageTile& tile) {
    if (tile.Bitmap.isNull()) return {-1, -1};
    int best = -1;
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < tile.Bitmap.height(); ++y)
        for (int x = 0; x < tile.Bitmap.width(); ++x) {
            const int v = tile.Bitmap.pixelIndex(x, y);
            if (v > best) {
                best = v;
                sx = sy = n = 0;
            }
            if (v == best) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    return {tile.Rect.left + sx / n, tile.Rect.top + sy / n};
}

// With CORVEX_SCREENSHOT_DIR set, the window goes to <folder>/<name>.png: the screen on a real
// display (Xvfb), else the window as it paints itself.
void SaveScreenshot(QWidget* window, const char* name) {
    const char* folder = std::getenv("CORVEX_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    const QImage shot = QGuiApplication::platformName() == "xcb"
                            ? QGuiApplication::primaryScreen()->grabWindow(0).toImage()
                            : window->grab().toImage();
    shot.save(QString::fromUtf8(folder) + "/" + name + ".png");
}

class BackgroundImagesViewTest : public ChartFixtureTest {
protected:
    void SetUp() override {
        ChartFixtureTest::SetUp();
        savedTmp = getenv("TMPDIR") ? getenv("TMPDIR") : "";
        tmp = MakeScratchFolder("tmp");
        setenv("TMPDIR", tmp.c_str(), 1);
        StoreBGImageCacheDirectory(MakeScratchFolder("bkimage").c_str());
    }
    void TearDown() override {
        if (savedTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", savedTmp.c_str(), 1);
        ChartFixtureTest::TearDown();
    }

    // A settled chart with a field of `fieldDeg` (centre to top edge) about its present centre,
    // without the grids' lines and labels, which are drawn over the images.
    CMapView* Chart(double fieldDeg) {
        CMapView* view = SettledChart();
        if (!view) return nullptr;
        view->m_RADecGridLayer.Visible = view->m_AltAzGridLayer.Visible = 0;
        view->m_EclipticGridLayer.Visible = view->m_GalacticGridLayer.Visible = 0;
        view->m_Projection.SetField(fieldDeg);
        view->Moved();
        return view;
    }

    // A plate extract centred on the chart's J2000 centre, with a star at FITS pixel (sx, sy) of a
    // flat sky; its file and the star's J2000 place (by xy2sky, else by the plate model).
    std::string PlateAtCentre(CMapView& view, const std::string& name, int size, double sx, double sy,
                              double& starRA, double& starDec) {
        const double ra = view.m_Projection.m_RA2000 / kDeg, dec = view.m_Projection.m_Dec2000 / kDeg;
        const std::string path = folder + "/" + name;
        EXPECT_EQ(WriteFits(path, PlateExtract(ra, dec, size, size, sx, sy, 20000, 0)), "");
        StarPlace(path, sx, sy, starRA, starDec);
        return path;
    }

    static void StarPlace(const std::string& path, double sx, double sy, double& ra, double& dec) {
        if (const auto places = Xy2Sky(path, {{sx, sy}})) {
            ra = (*places)[0].first * kDeg;
            dec = (*places)[0].second * kDeg;
            return;
        }
        CFitsImage image;
        ASSERT_TRUE(image.Open(path) && image.ReadHeader());
        image.PixelToSky(image.Header().CNPix1 + sx - 0.5, image.Header().CNPix2 + sy - 0.5, ra, dec);
    }

    // Where the chart puts a star of that J2000 place.
    static QPointF Expected(CMapView& view, double ra, double dec) {
        CMapDoc& doc = view.GetDocument();
        ApparentPlaceJ2000(doc.m_Observer, &doc.m_SolarSystem, ra, dec, 1);
        double x = 0, y = 0;
        view.m_Projection.SkyToPlane(ra, dec, x, y);
        int px = 0, py = 0;
        view.m_Projection.PlaneToScreen(x, y, px, py);
        return {double(px), double(py)};
    }

    std::string tmp, savedTmp;
};

TEST_F(BackgroundImagesViewTest, ThePlantedStarLandsUnderItsPlaceAtAnyRotationAndFlip) {
    CMapView* view = Chart(0.4);
    ASSERT_NE(view, nullptr);
    double ra = 0, dec = 0;
    const std::string plate = PlateAtCentre(*view, "star.fits", 500, 330.0, 210.0, ra, dec);
    ASSERT_TRUE(view->m_BkImageLayer.AddImage(plate, false));
    for (int rotation : {0, 30, 137}) {
        for (int flip = 0; flip < 3; ++flip) {
            view->m_Projection.m_FlipH = flip == 1 ? -1 : 1;
            view->m_Projection.m_FlipV = flip == 2 ? -1 : 1;
            view->Reproject();
            const BkImageTile& tile = view->m_BkImageLayer.Tiles().at(0);
            ASSERT_FALSE(tile.Bitmap.isNull());
            const QPointF peak = Peak(tile), expected = Expected(*view, ra, dec);
            EXPECT_LE(std::hypot(peak.x() - expected.x(), peak.y() - expected.y()), kPeakTolerancePx)
                << "rotation " << rotation << " flip " << flip << ": peak " << peak.x() << "," << peak.y()
                << " expected " << expected.x() << "," << expected.y();
        }
        view->m_Navigator.Rotate(rotation == 0 ? 30 : 107);
    }
    // The chart paints the tile: the window's image shows the tile's brightest grey at the star
    // (grey i of the 128 is drawn as 2i).
    view->m_Projection.m_FlipH = view->m_Projection.m_FlipV = 1;
    view->Reproject();
    ASSERT_TRUE(Settle(*view));
    const QPointF expected = Expected(*view, ra, dec);
    const QImage& bitmap = view->m_BkImageLayer.Tiles().at(0).Bitmap;
    int top = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            top = std::max(top, bitmap.pixelIndex(x, y));
    ASSERT_GT(top, 20);
    int brightest = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            brightest = std::max(
                brightest, qGray(view->ChartImage().pixel(int(expected.x()) + dx, int(expected.y()) + dy)));
    EXPECT_EQ(brightest, 2 * top);
    // Clean-up deletes the tile; a stored image's file stays.
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewCleanUpMap));
    EXPECT_TRUE(view->m_BkImageLayer.Tiles().empty());
    EXPECT_TRUE(std::filesystem::exists(plate));
}

TEST_F(BackgroundImagesViewTest, TheChartCopiesEachTilePixelForPixelAndNothingAroundIt) {
    CMapView* view = Chart(0.4);
    ASSERT_NE(view, nullptr);
    const double ra = view->m_Projection.m_RA2000 / kDeg, dec = view->m_Projection.m_Dec2000 / kDeg;
    const std::string path = folder + "/field.fits";
    ASSERT_EQ(WriteFits(path, StarFieldExtract(ra, dec, 600, 600, 300)), "");
    ASSERT_TRUE(view->m_BkImageLayer.AddImage(path, false));
    view->m_Navigator.Rotate(30);
    ASSERT_TRUE(Settle(*view));
    const BkImageTile& tile = view->m_BkImageLayer.Tiles().at(0);
    ASSERT_FALSE(tile.Bitmap.isNull());
    const QImage& chart = view->ChartImage();
    const QRgb sky = chart.pixel(tile.Rect.left - 5, tile.Rect.top - 5);
    int shown = 0;
    for (int y = tile.Rect.top; y < tile.Rect.bottom; y += 3)
        for (int x = tile.Rect.left; x < tile.Rect.right; x += 3) {
            const int index = tile.Bitmap.pixelIndex(x - tile.Rect.left, y - tile.Rect.top);
            ASSERT_EQ(chart.pixel(x, y) & 0xFFFFFF, qRgb(2 * index, 2 * index, 2 * index) & 0xFFFFFF)
                << x << "," << y;
            shown += index > 0;
        }
    EXPECT_GT(shown, 1000) << "the field's sky shows";
    for (int x = 0; x < chart.width(); x += 7) {
        if (x < tile.Rect.left - 1 || x > tile.Rect.right) {
            EXPECT_EQ(chart.pixel(x, tile.Rect.top + 10), sky) << x;
        }
    }
    SaveScreenshot(view->window(), "chart-with-background-image");
}

TEST_F(BackgroundImagesViewTest, ATileLargerThanTheChartIsCutToItAndStillPlacesItsStar) {
    CMapView* view = Chart(0.05);
    ASSERT_NE(view, nullptr);
    double ra = 0, dec = 0;
    const std::string plate = PlateAtCentre(*view, "big.fits", 500, 260.0, 240.0, ra, dec);
    ASSERT_TRUE(view->m_BkImageLayer.AddImage(plate, false));
    view->Reproject();
    const BkImageTile& tile = view->m_BkImageLayer.Tiles().at(0);
    const DeviceRect& chart = view->m_Projection.m_Rect;
    EXPECT_EQ(tile.Rect.left, chart.left);
    EXPECT_EQ(tile.Rect.top, chart.top);
    EXPECT_EQ(tile.Rect.right, chart.right);
    EXPECT_EQ(tile.Rect.bottom, chart.bottom);
    const QPointF peak = Peak(tile), expected = Expected(*view, ra, dec);
    EXPECT_LE(std::hypot(peak.x() - expected.x(), peak.y() - expected.y()), kPeakTolerancePx);
}

TEST_F(BackgroundImagesViewTest, PrintingInReverseMakesTheSkyWhiteOutsideTheImageAndTheImageReversed) {
    CMapView* view = Chart(0.4);
    ASSERT_NE(view, nullptr);
    double ra = 0, dec = 0;
    ASSERT_TRUE(
        view->m_BkImageLayer.AddImage(PlateAtCentre(*view, "print.fits", 400, 320, 320, ra, dec), false));
    // Turned 45 degrees: the tile's rectangle has corners outside the image.
    view->m_Navigator.Rotate(45);
    DeviceMetrics printer;
    printer.dpiX = printer.dpiY = 300;
    printer.isPrinter = true;
    BkImageDisplay display = view->m_BkImageLayer.Display();
    for (int reversePrint : {1, 0}) {
        display.ReversePrint = reversePrint;
        view->m_BkImageLayer.ApplyDisplay(display);
        view->m_BkImageLayer.RenderTiles(printer, view->GetDocument().m_Observer,
                                         &view->GetDocument().m_SolarSystem, view->m_Projection);
        const QImage& bitmap = view->m_BkImageLayer.Tiles().at(0).Bitmap;
        ASSERT_FALSE(bitmap.isNull());
        // The tile's corner lies outside the turned image: the fill. Its middle is the image's
        // sky (grey 0), shown reversed when printing in reverse.
        EXPECT_EQ(bitmap.pixelIndex(1, 1), reversePrint ? 127 : 0) << reversePrint;
        EXPECT_EQ(bitmap.pixelIndex(bitmap.width() / 2, bitmap.height() / 2), reversePrint ? 127 : 0)
            << reversePrint;
    }

    // Through the printer, to PDF: the page's middle (the chart's centre, in the image) is white in
    // reverse print and black otherwise.
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm (Debian's poppler-utils) is not installed";
    view->m_Print.PrintTitle = view->m_Print.PrintStatus = view->m_Print.PrintKey = 0;
    for (int reversePrint : {1, 0}) {
        display.ReversePrint = reversePrint;
        view->m_BkImageLayer.ApplyDisplay(display);
        const std::string pdf = folder + "/print" + std::to_string(reversePrint) + ".pdf";
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        ASSERT_TRUE(view->PrintChart(printer));
        const std::string stem = folder + "/page" + std::to_string(reversePrint);
        ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", "50", "-png", "-singlefile", QString::fromStdString(pdf),
                                               QString::fromStdString(stem)}),
                  0);
        const QImage page(QString::fromStdString(stem + ".png"));
        ASSERT_FALSE(page.isNull());
        const int grey = qGray(page.pixel(page.width() / 2, page.height() / 2));
        if (reversePrint)
            EXPECT_GT(grey, 200) << "reverse print: the image's sky is white";
        else
            EXPECT_LT(grey, 50) << "the image's sky printed as it is: black";
    }
}

TEST_F(BackgroundImagesViewTest, TheDisplayDialogRendersAgainOnlyWhenTheMappingChanged) {
    CMapView* view = Chart(0.4);
    ASSERT_NE(view, nullptr);
    double ra = 0, dec = 0;
    ASSERT_TRUE(
        view->m_BkImageLayer.AddImage(PlateAtCentre(*view, "display.fits", 200, 100, 100, ra, dec), false));
    view->Reproject();
    int renders = 0;
    view->SetStepHook([&renders](const char* step) {
        if (std::string(step) == "reproject background images") ++renders;
        return true;
    });
    const auto run = [this](const std::function<void(CConfigureBkImageDlg*)>& change) {
        WhenModalOf<CConfigureBkImageDlg>([change](CConfigureBkImageDlg* d) {
            change(d);
            d->accept();
        });
        ASSERT_TRUE(app->Commands().Dispatch(cmd::TObjectBkImage));
    };
    const std::vector<uint8_t> before = view->m_BkImageLayer.Tiles().at(0).Image->GreyImage();
    // Print in reverse video only: the screen's tiles stay as they are.
    run([](CConfigureBkImageDlg* d) { d->findChild<QCheckBox*>("checkReversePrint")->setChecked(false); });
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(view->m_BkImageLayer.Display().ReversePrint, 0);
    // Nothing changed at all: nothing either.
    run([](CConfigureBkImageDlg*) {});
    EXPECT_EQ(renders, 0);
    // Brightness: the image is mapped again from its file and the tiles rendered again.
    run([](CConfigureBkImageDlg* d) { d->BrightnessSlider()->setValue(40); });
    EXPECT_EQ(renders, 1);
    EXPECT_NE(view->m_BkImageLayer.Tiles().at(0).Image->GreyImage(), before);
    run([](CConfigureBkImageDlg* d) { d->findChild<QCheckBox*>("checkReverseVideo")->setChecked(true); });
    EXPECT_EQ(renders, 2);
    view->SetStepHook({});
    // The settings are the layer's defaults for the next chart once saved.
    view->m_BkImageLayer.SaveSettings();
    EXPECT_EQ(GetProfileInt("BkImage", "Brightness", 0), 20);
    EXPECT_EQ(GetProfileInt("BkImage", "ReverseVideo", 0), 1);
    EXPECT_EQ(GetProfileInt("BkImage", "ReversePrint", 1), 0);
}

// ---- Sources ----

ImageExtractParams g_Captured;
std::string g_CapturedPlates, g_Fixture;
int g_Calls = 0;

int CaptureExtract(ImageExtractParams* params) {
    ++g_Calls;
    g_Captured = *params;
    g_CapturedPlates = params->PlateFolder;
    std::filesystem::copy_file(g_Fixture, params->OutputPath,
                               std::filesystem::copy_options::overwrite_existing);
    return 0;
}

TEST_F(BackgroundImagesViewTest, ThePluginIsAskedForTheSurveyPartAndCompressionOfTheSettings) {
    CMapView* view = Chart(0.4);
    ASSERT_NE(view, nullptr);
    g_Fixture = folder + "/fixture.fits";
    ASSERT_EQ(WriteFits(g_Fixture, PlateExtract(10, -10, 20, 20, 10, 10)), "");
    CBkImageLayer& layer = view->m_BkImageLayer;
    layer.SetExtractor(&CaptureExtract);
    BkImageSources sources;
    sources.DataSource = 0;
    sources.RealSkyVolume = 2;
    sources.RealSkyOverlap = 0;
    sources.Subsample = 8;
    sources.ShareCD = false;
    sources.RealSkyCD = "/plates/";
    sources.ImageWidth = 30;
    sources.ImageHeight = 15;
    sources.CacheImages = false;
    const struct {
        double decDeg;
        int overlap, dataSource, part;
    } cases[] = {{-10, 0, 0, 1}, {-20, 0, 0, 2}, {5, 1, 0, 1}, {-10, 1, 0, 2}, {-10, 0, 1, 3}};
    for (const auto& c : cases) {
        sources.RealSkyOverlap = c.overlap;
        sources.DataSource = c.dataSource;
        ASSERT_TRUE(layer.ShowImageFor(sources, "", 1.5, c.decDeg * kDeg, "")) << c.decDeg;
        EXPECT_EQ(g_Captured.SurveyPart, c.part) << c.decDeg << " overlap " << c.overlap;
        EXPECT_EQ(g_Captured.Compression, 100);
        EXPECT_EQ(g_Captured.Reserved, 1);
        EXPECT_EQ(g_CapturedPlates, "/plates/");
        EXPECT_DOUBLE_EQ(g_Captured.RA, 1.5);
        EXPECT_DOUBLE_EQ(g_Captured.Dec, c.decDeg * kDeg);
        EXPECT_DOUBLE_EQ(g_Captured.WidthArcmin, 30);
        EXPECT_DOUBLE_EQ(g_Captured.HeightArcmin, 15);
    }
    for (const auto& [volume, part] : {std::pair{0, 1}, std::pair{1, 2}}) {
        sources.DataSource = 0;
        sources.RealSkyVolume = volume;
        ASSERT_TRUE(layer.ShowImageFor(sources, "", 1.5, -40 * kDeg, ""));
        EXPECT_EQ(g_Captured.SurveyPart, part);
    }
    // Without a key (or without caching) the image is a temporary "IMG" file, deleted with the tile.
    ASSERT_FALSE(layer.Tiles().empty());
    const std::string temporary = layer.Tiles().back().Image->Path();
    EXPECT_EQ(std::filesystem::path(temporary).filename().string().rfind("IMG", 0), 0u) << temporary;
    EXPECT_TRUE(layer.Tiles().back().Temporary);
    // With the program's CD shared, the CD is asked for again when its "star" folder is missing;
    // Cancel ends the asking.
    const std::string cd = MakeScratchFolder("cd");
    StoreCDPath(cd.c_str());
    sources.ShareCD = true;
    messages.Clear();
    messages.Answer(MsgAnswer::Ok);
    messages.Answer(MsgAnswer::Cancel);
    ASSERT_TRUE(layer.ShowImageFor(sources, "", 1.5, 10 * kDeg, ""));
    EXPECT_EQ(g_CapturedPlates, std::string(GetCDPath()));
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[0], "Please make the second data folder\n\"" + std::string(GetCDPath()) +
                                       "\"\navailable (mount its disc or share).");
    std::filesystem::create_directories(cd + "/Star");
    messages.Clear();
    ASSERT_TRUE(layer.ShowImageFor(sources, "", 1.5, 10 * kDeg, ""));
    EXPECT_EQ(messages.Count(), 0u) << "the CD is there";
    StoreCDPath(nullptr);
    const int calls = g_Calls;
    layer.RemoveAll();
    EXPECT_FALSE(std::filesystem::exists(temporary));
    // An extractor that fails adds nothing and leaves no file.
    layer.SetExtractor([](ImageExtractParams*) { return 2; });
    sources.ShareCD = false;
    EXPECT_FALSE(layer.ShowImageFor(sources, "", 1.5, 0, ""));
    EXPECT_TRUE(layer.Tiles().empty());
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
    EXPECT_EQ(g_Calls, calls);
}

TEST_F(BackgroundImagesViewTest, TheObjectMenuOffersImagesBySourceAndPlugin) {
    CMapView* view = Chart(2.0);
    ASSERT_NE(view, nullptr);
    CBkImageLayer& layer = view->m_BkImageLayer;
    ASSERT_TRUE(layer.HasExtractor())
        << "the plugin is built beside the tests: " << CBkImageLayer::PluginFolder();
    // A layer made while the plugin folder holds no plugin has no extractor.
    CBkImageLayer::SetPluginFolder(MakeScratchFolder("noplugins"));
    {
        CBkImageLayer without;
        EXPECT_FALSE(without.HasExtractor());
    }
    CBkImageLayer::SetPluginFolder("");
    const DeviceRect& r = view->m_Projection.m_Rect;
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    for (double decDeg : {-20.0, -10.0, 10.0}) {
        view->CentreOnPosition(1.0, decDeg * kDeg);
        for (bool plugin : {true, false}) {
            CBkImageLayer::SetPluginFolder(plugin ? "" : MakeScratchFolder("none"));
            CBkImageLayer probe;
            CBkImageLayer::SetPluginFolder("");
            const struct {
                int source, volume;
                bool expected;
            } cases[] = {
                {0, 0, plugin && decDeg >= -15},
                {0, 1, plugin && decDeg <= 3},
                {0, 2, plugin},
                {1, 0, plugin},
                {2, 0, true},
                {3, 0, false},
            };
            for (const auto& c : cases) {
                BkImageSources sources;
                sources.DataSource = c.source;
                sources.RealSkyVolume = c.volume;
                EXPECT_EQ(probe.IsImageAvailableAt(x, y, view->m_Projection, sources), c.expected)
                    << "source " << c.source << " volume " << c.volume << " dec " << decDeg << " plugin "
                    << plugin;
            }
        }
    }
}

TEST_F(BackgroundImagesViewTest, ThePluginCutsTheStarsExtractFromAFolderOfPlates) {
    CMapView* view = Chart(0.3);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_BkImageLayer.HasExtractor());
    // Two plates in the plate folder: one far away, and one of 1500 pixels about the chart's
    // centre with the star 200 pixels right of and 150 above its middle.
    const std::string plates = MakeScratchFolder("plates");
    std::filesystem::create_directories(plates + "/south");
    double ra = 0, dec = 0;
    const double cRA = view->m_Projection.m_RA2000 / kDeg, cDec = view->m_Projection.m_Dec2000 / kDeg;
    ASSERT_EQ(WriteFits(plates + "/south/far.FITS", PlateExtract(cRA + 90, -cDec, 300, 300, 1, 1)), "");
    const std::string plate = plates + "/plate.fits";
    ASSERT_EQ(WriteFits(plate, PlateExtract(cRA, cDec, 1500, 1500, 951.0, 901.0, 20000, 0)), "");
    StarPlace(plate, 951.0, 901.0, ra, dec);
    // Asked by the deep-sky CDs' source for a 10' extract about the star, kept under its key.
    BkImageSources sources = app->BackgroundImageSources();
    sources.DataSource = 1;
    sources.ShareCD = false;
    sources.RealSkyCD = plates + "/";
    sources.ImageWidth = sources.ImageHeight = 10;
    ASSERT_TRUE(view->m_BkImageLayer.ShowImageFor(sources, "Planted", ra, dec, "Planted"));
    std::string stored;
    ASSERT_TRUE(FindBGImageFile("Planted", stored));
    const CFitsImage& extract = *view->m_BkImageLayer.Tiles().at(0).Image;
    EXPECT_EQ(extract.Path(), stored);
    // 10' at 1.68" a pixel: 357 pixels, cut about the star's pixel of the plate.
    EXPECT_EQ(extract.Width(), 357);
    EXPECT_EQ(extract.Header().CNPix1, 4000 - 750 + 950 - 357 / 2);
    EXPECT_EQ(extract.Header().CNPix2, 4000 - 750 + 900 - 357 / 2);
    view->Reproject();
    const QPointF peak = Peak(view->m_BkImageLayer.Tiles().at(0)), expected = Expected(*view, ra, dec);
    EXPECT_LE(std::hypot(peak.x() - expected.x(), peak.y() - expected.y()), kPeakTolerancePx);
    // No plate covers a place far from both.
    messages.Clear();
    EXPECT_FALSE(view->m_BkImageLayer.ShowImageFor(sources, "Nowhere", ra + 1.0, dec, "Nowhere"));
    EXPECT_FALSE(FindBGImageFile("Nowhere", stored));
}

TEST_F(BackgroundImagesViewTest, TheStarCommandShowsAStoredImageUnderTheStarsKey) {
    CMapView* view = Chart(0.4);
    ASSERT_NE(view, nullptr);
    double ra = 0, dec = 0;
    const std::string source = PlateAtCentre(*view, "stored.fits", 300, 150, 150, ra, dec);
    std::string stored;
    GetBGPath("TestStar", stored);  // the file key: blanks dropped
    std::filesystem::copy_file(source, stored);
    ChartHit hit;
    hit.Designation = "Test Star";
    view->m_StarHits = {hit};
    ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupBkImageStar));
    ASSERT_EQ(view->m_BkImageLayer.Tiles().size(), 1u);
    EXPECT_FALSE(view->m_BkImageLayer.Tiles()[0].Temporary);
    EXPECT_FALSE(view->m_BkImageLayer.Tiles()[0].Bitmap.isNull()) << "rendered at once";
    EXPECT_EQ(messages.Count(), 0u);
}

}  // namespace
