// The placement trackers offscreen: every kind drawn twice leaves the picture as it was (and once
// changes it, inverting what it covers), circles and frames keep their size when dragged, a line
// may be turned inside out and a text block may not, and the parts of a tracker the cursor meets.
#include "AnnotationTrackers.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr int kDpi = 96;

// A picture with a different colour at every pixel, so that any change shows.
QImage Busy(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, (x * y) & 0xFF));
    return image;
}

void DrawOnce(QImage& image, const CAnnotationTracker& tracker) {
    QPainter painter(&image);
    tracker.Draw(painter, kDpi, kDpi);
}

std::unique_ptr<CAnnotationTracker> Eyepiece() {
    auto t = std::make_unique<CEyepieceTracker>();
    t->Rect = {100, 80, 201, 181};
    t->Width = t->Height = 101;
    t->Thickness = 288;  // an inch: a pen of 96 pixels
    return t;
}

std::unique_ptr<CAnnotationTracker> Finder(int first) {
    auto t = std::make_unique<CFinderTracker>();
    t->Rect = {100, 80, 201, 181};
    t->Width = t->Height = 101;
    t->Count = 3;
    t->DiametersArcmin = {first, 60, 20};
    return t;
}

std::unique_ptr<CAnnotationTracker> Frame() {
    auto t = std::make_unique<CFrameTracker>();
    t->Rect = {60, 40, 241, 221};
    t->FixedWidth = t->FixedHeight = 181;
    t->HalfWidth = 60, t->HalfHeight = 40, t->GuideHalfWidth = 10, t->GuideHalfHeight = 6, t->Separation = 70;
    t->GuideFrame = 1, t->RotationCircles = 1;
    t->Rotation = 37;
    t->Thickness = 3;
    return t;
}

std::unique_ptr<CAnnotationTracker> Text() {
    auto t = std::make_unique<CTextTracker>();
    t->Rect = {20, 30, 260, 150};
    t->Text = "Horsehead Nebula, IC 434\r\nand the \xe6 of Orion";
    t->Font.height = -18;
    return t;
}

std::unique_ptr<CAnnotationTracker> Line() {
    auto t = std::make_unique<CLineTracker>();
    t->Rect = {250, 200, 40, 30};  // drawn from lower right to upper left
    t->Arrows = 2;
    t->Thickness = 10;
    return t;
}

TEST(Trackers, DrawnTwiceLeavesThePictureAsItWas) {
    const struct {
        const char* kind;
        std::function<std::unique_ptr<CAnnotationTracker>()> make;
    } cases[] = {
        {"eyepiece", Eyepiece},
        {"finder", [] { return Finder(120); }},
        {"finder without a first diameter", [] { return Finder(0); }},
        {"frame", Frame},
        {"text", Text},
        {"line", Line},
    };
    const QImage original = Busy(300, 240);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto tracker = c.make();
        QImage image = original;
        DrawOnce(image, *tracker);
        int changed = 0, inverted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb before = original.pixel(x, y), after = image.pixel(x, y);
                if (before == after) continue;
                ++changed;
                inverted += (after & 0xFFFFFF) == (~before & 0xFFFFFF);
            }
        EXPECT_GT(changed, 50) << "drawn once, the tracker shows";
        // Outlines are inverted; only the text is combined with its picture by XOR.
        if (std::string(c.kind) != "text") {
            EXPECT_EQ(inverted, changed);
        }
        DrawOnce(image, *tracker);
        EXPECT_EQ(image, original) << "drawn again, it is gone";
    }
}

TEST(Trackers, FinderCirclesScaleWithTheFirst) {
    // 120', 60' and 20' in a 101-pixel circle: radii of 50, 25 and 8 pixels about (150, 130).
    QImage image(300, 240, QImage::Format_RGB32);
    image.fill(Qt::black);
    DrawOnce(image, *Finder(120));
    EXPECT_NE(image.pixel(150 + 25, 130), qRgb(0, 0, 0));
    EXPECT_NE(image.pixel(150, 130 - 8), qRgb(0, 0, 0));
    // Without a first diameter there is nothing to scale the others by: the outer circle alone.
    QImage without(300, 240, QImage::Format_RGB32);
    without.fill(Qt::black);
    DrawOnce(without, *Finder(0));
    EXPECT_EQ(without.pixel(150 + 25, 130), qRgb(0, 0, 0));
    EXPECT_NE(without.pixel(100, 130), qRgb(0, 0, 0));
}

TEST(Trackers, DraggingKeepsFixedSizesAndOnlyALineTurnsInsideOut) {
    // Circles and frames: any press inside moves them, and their size stays whatever is dragged.
    auto eyepiece = Eyepiece();
    EXPECT_EQ(eyepiece->HitTest({150, 130}), kTrackerMiddle);
    EXPECT_EQ(eyepiece->HitTest({98, 78}), kTrackerNothing) << "no handles";
    EXPECT_EQ(eyepiece->CursorFor(kTrackerMiddle), Qt::SizeAllCursor);
    ASSERT_TRUE(eyepiece->BeginTrack(kTrackerMiddle, {150, 130}));
    eyepiece->TrackTo({10, 300});
    eyepiece->EndTrack();
    EXPECT_EQ(eyepiece->Rect.left, -40);
    EXPECT_EQ(eyepiece->Rect.top, 250);
    EXPECT_EQ(eyepiece->Rect.right - eyepiece->Rect.left, 101);
    EXPECT_EQ(eyepiece->Rect.bottom - eyepiece->Rect.top, 101);
    for (int handle = kTrackerTopLeft; handle <= kTrackerLeft; ++handle) {
        DeviceRect r{0, 0, 300, 17};
        eyepiece->AdjustRect(handle, r);
        EXPECT_EQ(r.right - r.left, 101) << handle;
        EXPECT_EQ(r.bottom - r.top, 101) << handle;
    }
    EXPECT_FALSE(eyepiece->BeginTrack(kTrackerNothing, {0, 0}));

    // A line's end handle dragged past its start: the line now points the other way, its start
    // unmoved.
    auto line = std::make_unique<CLineTracker>();
    line->Rect = {100, 100, 200, 150};
    const int hit = line->HitTest({203, 153});
    ASSERT_EQ(hit, kTrackerBottomRight);
    EXPECT_EQ(line->CursorFor(hit), Qt::SizeFDiagCursor);
    line->BeginTrack(hit, {203, 153});
    line->TrackTo({53, 43});
    line->EndTrack();
    EXPECT_EQ(line->Rect.left, 100);
    EXPECT_EQ(line->Rect.top, 100);
    EXPECT_EQ(line->Rect.right, 50);
    EXPECT_EQ(line->Rect.bottom, 40);
    // Its end handle is where the end is now.
    EXPECT_EQ(line->HitTest({47, 37}), kTrackerBottomRight);

    // A text block dragged inside out is set upright again.
    auto text = Text();
    text->BeginTrack(kTrackerRight, {263, 90});
    text->TrackTo({3, 90});
    text->EndTrack();
    EXPECT_EQ(text->Rect.left, 0);
    EXPECT_EQ(text->Rect.right, 20);
}

}  // namespace
