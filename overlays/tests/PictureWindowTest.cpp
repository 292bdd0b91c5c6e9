// The picture window offscreen: its size within the screen, its scroll bars and keys, the place
// it remembers, and the pictures it refuses; and the background images' display dialog.
#include "BkImageDisplayDlg.h"
#include "ImageDisplayWnd.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class PictureWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppProfile().DeleteAll();
        folder = MakeScratchFolder("pictures");
    }
    void TearDown() override { FlushEvents(); }

    std::string Picture(const char* name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }

    std::string folder;
    CMessageRecorder messages;
};

TEST_F(PictureWindowTest, APictureLargerThanTheScreenScrollsAndTheKeysMoveIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string path = Picture("large.bmp", screen.width() + 3000, screen.height() + 3000);
    QPointer<CImageDisplayWnd> window = new CImageDisplayWnd;
    ASSERT_TRUE(window->Open(nullptr, path, "Picture   M 31"));
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(window->windowTitle(), "Picture   M 31");
    EXPECT_EQ(window->pos(), QPoint(50, 50)) << "the default place";
    // Within the screen's free area right and below its place.
    EXPECT_LE(window->x() + window->width(), screen.right() + 1);
    EXPECT_LE(window->y() + window->height(), screen.bottom() + 1);
    // The picture as loaded: full size, its pixels where they were.
    ASSERT_EQ(window->Picture().size(), QSize(screen.width() + 3000, screen.height() + 3000));
    EXPECT_EQ(window->Picture().pixel(300, 7) & 0xFFFFFF, qRgb(300 % 256, 7, 307 % 256) & 0xFFFFFF);

    QScrollBar* h = window->horizontalScrollBar();
    QScrollBar* v = window->verticalScrollBar();
    ASSERT_TRUE(WaitUntil([&] { return h->isVisible() && v->isVisible(); }));
    EXPECT_EQ(h->maximum(), window->Picture().width() - window->viewport()->width());
    EXPECT_EQ(v->maximum(), window->Picture().height() - window->viewport()->height());
    EXPECT_EQ(v->pageStep(), window->viewport()->height());
    const int line = window->LineStep();
    EXPECT_EQ(line, std::max(1, window->logicalDpiY() / 10));

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expectH, expectV;  // -1: the scroll bar's end
    } steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 0, line},
        {Qt::Key_Right, Qt::NoModifier, line, line},
        {Qt::Key_PageDown, Qt::NoModifier, line, line + v->pageStep()},
        {Qt::Key_Up, Qt::NoModifier, line, v->pageStep()},
        {Qt::Key_PageDown, Qt::ControlModifier, line + h->pageStep(), v->pageStep()},
        {Qt::Key_Left, Qt::NoModifier, h->pageStep(), v->pageStep()},
        {Qt::Key_End, Qt::NoModifier, h->pageStep(), -1},
        {Qt::Key_Home, Qt::NoModifier, h->pageStep(), 0},
        {Qt::Key_End, Qt::ControlModifier, -1, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, -2, 0},
        {Qt::Key_Home, Qt::ControlModifier, 0, 0},
    };
    for (const auto& s : steps) {
        QTest::keyClick(window.data(), s.key, s.modifiers);
        const int expectH = s.expectH == -1   ? h->maximum()
                            : s.expectH == -2 ? h->maximum() - h->pageStep()
                                              : s.expectH;
        EXPECT_EQ(h->value(), expectH) << "key " << s.key;
        EXPECT_EQ(v->value(), s.expectV == -1 ? v->maximum() : s.expectV) << "key " << s.key;
    }

    if (const char* folder = std::getenv("CORVEX_SCREENSHOT_DIR"); folder && *folder) {
        QTest::keyClick(window.data(), Qt::Key_PageDown);
        const QImage shot = QGuiApplication::platformName() == "xcb"
                                ? QGuiApplication::primaryScreen()->grabWindow(0).toImage()
                                : window->grab().toImage();
        shot.save(QString::fromUtf8(folder) + "/picture-window.png");
    }
    // Closing writes its place and deletes the window.
    window->move(123, 87);
    window->close();
    EXPECT_EQ(GetProfileInt("ImageDisplay", "PosX", 0), 123);
    EXPECT_EQ(GetProfileInt("ImageDisplay", "PosY", 0), 87);
    EXPECT_TRUE(WaitUntil([&] {
        FlushEvents();
        return window.isNull();
    }));
}

TEST_F(PictureWindowTest, ASmallPictureShowsNoScrollBarsAndOpensWhereTheLastWasClosed) {
    WriteProfileInt("ImageDisplay", "PosX", 70);
    WriteProfileInt("ImageDisplay", "PosY", 40);
    const std::string path = Picture("small.bmp", 120, 90);
    auto* window = new CImageDisplayWnd;
    ASSERT_TRUE(window->Open(nullptr, path, "small"));
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(window->pos(), QPoint(70, 40));
    EXPECT_FALSE(window->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(window->verticalScrollBar()->isVisible());
    EXPECT_GE(window->viewport()->width(), 120);
    EXPECT_GE(window->viewport()->height(), 90);
    window->close();
}

TEST_F(PictureWindowTest, UnsupportedAndUnreadablePicturesAreReportedAndNoWindowStays) {
    std::ofstream(folder + "/notes.xyz") << "not a picture";
    std::ofstream(folder + "/broken.png") << "not a PNG either";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {folder + "/notes.xyz", "The format of the picture file\n\"" + folder +
                                    "/notes.xyz\"\nis not supported, so it cannot be loaded."},
        {folder + "/broken.png", "Unable to load the picture file\n\"" + folder + "/broken.png\""},
        {folder + "/missing.jpg", "Unable to load the picture file\n\"" + folder + "/missing.jpg\""},
    };
    for (const auto& c : cases) {
        messages.Clear();
        QPointer<CImageDisplayWnd> window = new CImageDisplayWnd;
        EXPECT_FALSE(window->Open(nullptr, c.path, "x"));
        EXPECT_TRUE(window.isNull()) << "the window deleted itself";
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0], c.message);
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    }
}

TEST(BkImageDisplayDlgTest, TheLabelsFollowTheSlidersAndTheValuesComeBack) {
    CConfigureBkImageDlg dialog;
    dialog.Display = {1, 0, 25, 5, -3, 12};
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.findChild<QLabel*>("labelBlack")->text(), "25%");
    EXPECT_EQ(dialog.findChild<QLabel*>("labelBrightness")->text(), "-3");
    // Brightness and contrast sliders run 0..40 for -20..20, with ticks every 5.
    EXPECT_EQ(dialog.BrightnessSlider()->value(), 17);
    EXPECT_EQ(dialog.ContrastSlider()->maximum(), 40);
    EXPECT_EQ(dialog.BlackSlider()->maximum(), 90);
    EXPECT_EQ(dialog.WhiteSlider()->maximum(), 30);
    EXPECT_EQ(dialog.BlackSlider()->tickInterval(), 5);
    dialog.BlackSlider()->setValue(60);
    dialog.ContrastSlider()->setValue(0);
    EXPECT_EQ(dialog.findChild<QLabel*>("labelBlack")->text(), "60%");
    EXPECT_EQ(dialog.findChild<QLabel*>("labelContrast")->text(), "-20");
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.Display.Black, 60);
    EXPECT_EQ(dialog.Display.Contrast, -20);
    EXPECT_EQ(dialog.Display.Brightness, -3);
    EXPECT_EQ(dialog.Display.ReverseVideo, 1);
    EXPECT_EQ(dialog.Display.ReversePrint, 0);
}

}  // namespace
