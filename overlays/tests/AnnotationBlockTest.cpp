// Chart annotations without a display: the map settings file's block against bytes written by the
// test's own writer (all six kinds and an unknown one, a font record and a Windows-1252 text;
// the short records of version 5; damaged blocks refused whole), the count of the user's edits,
// the positions pass, and the screen shapes' sizes and places.
#include "AnnotationShapes.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "MapAnnotation.h"
#include "OverlayTestSupport.h"
#include "SkyPlane.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Mark {
    double ra, dec;
    int kind;
    double sizes[4];
    int32_t ints[5];
    int flags[2];
    int32_t colours[4];
    std::string text;
};

// The 60-byte font record: five int32, eight bytes, the face in 32 bytes.
void FontRecord(CTestBytes& b, int height, int weight, const std::string& face) {
    b.I32(height).I32(0).I32(0).I32(0).I32(weight);
    b.U8(1).U8(0).U8(0).U8(0).U8(3).U8(2).U8(1).U8(0x22);
    b.Fixed(face, 32);
}

void Record(CTestBytes& b, const Mark& m, bool withFont) {
    b.F64(m.ra).F64(m.dec).I16(m.kind);
    for (double s : m.sizes)
        b.F64(s);
    for (int32_t i : m.ints)
        b.I32(i);
    b.U8(m.flags[0]).U8(m.flags[1]);
    for (int32_t c : m.colours)
        b.I32(c);
    if (withFont)
        FontRecord(b, -16, 700, "DejaVu Sans");
    else
        b.Zeros(60);
    b.I32(static_cast<int64_t>(m.text.size())).Raw(m.text);
}

// One mark of each kind, and a kind this program does not know.
std::vector<Mark> AllKinds() {
    return {
        {1.0, 0.2, 0, {0.75, 0, 0, 0}, {4, 0, 0, 0, 0}, {0, 0}, {0xFFFFFF, 0, 0, 0}, ""},
        {1.1, 0.3, 1, {0, 0, 0, 0}, {2, 0, 0, 0, 0}, {0, 0}, {0x00FF00, 0x0000FF, 0, 0}, ""},
        {1.2, -0.4, 2, {1.5, 1.0, 0.2, 0.1}, {33000, 3, 2700, 0, 0}, {1, 1}, {0xFF, 0xFF00, 0, 0}, ""},
        {0.0,
         0.0,
         3,
         {120, 60, 0, 0},
         {2, -160, 1440, 720, 6},
         {1, 0},
         {0xFFFFFF, 0, 0xFF0000, 0xFFFFFF},
         "M42 \x96 the Great Nebula\r\nin Orion"},
        {2.0, 0.5, 4, {0.1, 0.2, 2.1, 0.55}, {1, 2, 0, 0, 0}, {0, 0}, {0xFFFF, 0, 0, 0}, ""},
        {3.0, -0.1, 5, {360, 120, 30}, {3, 1, 0, 0, 0}, {0, 0}, {0x808080, 0, 0, 0}, ""},
        {4.0, 0.0, 9, {1, 2, 3, 4}, {5, 6, 7, 8, 9}, {1, 2}, {1, 2, 3, 4}, "kept"},
    };
}

TEST(AnnotationBlock, EveryKindReadAndWrittenBackByteForByte) {
    CTestBytes fixture;
    const std::vector<Mark> marks = AllKinds();
    fixture.I16(static_cast<int>(marks.size()));
    for (const Mark& m : marks)
        Record(fixture, m, m.kind == 3);
    CBinaryReader reader(fixture.bytes);
    CAnnotationList list;
    list.ReadMapFile(reader, 11);
    EXPECT_TRUE(reader.AtEnd());
    ASSERT_EQ(list.Count(), 7);
    const MapAnnotation& text = list.Annotations[3];
    EXPECT_EQ(text.Text, "M42 \x96 the Great Nebula\r\nin Orion");  // an en dash in Windows-1252
    EXPECT_EQ(text.Font.height, -16);
    EXPECT_EQ(text.Font.weight, 700);
    EXPECT_EQ(text.Font.faceName, "DejaVu Sans");
    EXPECT_EQ(text.Font.pitchAndFamily, 0x22);
    EXPECT_EQ(list.Annotations[2].Styles[0], 33000);
    EXPECT_EQ(list.Annotations[6].Kind, 9);
    CBinaryWriter out;
    list.WriteMapFile(out);
    EXPECT_EQ(out.Bytes(), fixture.bytes);
}

TEST(AnnotationBlock, Version5KeepsPositionKindAndFirstSize) {
    // 26-byte records: size1, RA, Dec, kind; everything else is zero (black, the thinnest pen).
    CTestBytes v5;
    v5.I16(2).F64(0.5).F64(1.25).F64(-0.3).I16(0).F64(2.0).F64(3.0).F64(0.1).I16(1);
    CBinaryReader reader(v5.bytes);
    CAnnotationList list;
    list.ReadMapFile(reader, 5);
    EXPECT_TRUE(reader.AtEnd());
    ASSERT_EQ(list.Count(), 2);
    const MapAnnotation& eyepiece = list.Annotations[0];
    EXPECT_EQ(eyepiece.Kind, 0);
    EXPECT_EQ(eyepiece.Sizes[0], 0.5);
    EXPECT_EQ(eyepiece.RA, 1.25);
    EXPECT_EQ(eyepiece.Dec, -0.3);
    EXPECT_EQ(eyepiece.Colours, (std::array<int32_t, 4>{}));
    EXPECT_EQ(eyepiece.Styles, (std::array<int32_t, 5>{}));
    // Written back in the present layout, which reads back to the same marks.
    CBinaryWriter out;
    list.WriteMapFile(out);
    EXPECT_EQ(out.Bytes().size(), 2u + 2 * (8 + 8 + 2 + 32 + 20 + 2 + 16 + 60 + 4));
    CBinaryReader again(out.Bytes());
    CAnnotationList back;
    back.ReadMapFile(again, 11);
    EXPECT_EQ(back.Annotations[1].Sizes[0], 2.0);
    EXPECT_EQ(back.Annotations[1].Kind, 1);
    // Before version 4 the document has no block at all.
    CBinaryReader none(v5.bytes);
    CAnnotationList untouched;
    untouched.ReadMapFile(none, 3);
    EXPECT_EQ(none.Tell(), 0u);
}

TEST(AnnotationBlock, DamagedBlocksAreRefusedWhole) {
    CTestBytes good;
    const std::vector<Mark> marks = AllKinds();
    good.I16(2);
    Record(good, marks[0], false);
    Record(good, marks[3], true);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"the text cut short", std::vector<uint8_t>(good.bytes.begin(), good.bytes.end() - 5)},
        {"a negative count", CTestBytes().I16(-1).bytes},
        {"a count beyond the records",
         [&] {
             auto b = good.bytes;
             b[0] = 3;
             return b;
         }()},
        {"a negative text length",
         [&] {
             CTestBytes b;
             b.I16(1);
             Mark m = marks[3];
             m.text.clear();
             Record(b, m, true);
             b.bytes.resize(b.bytes.size() - 4);
             b.I32(-2);
             return b.bytes;
         }()},
        {"a font record cut short",
         std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 2 + 88 + 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAnnotationList list;
        list.Annotations.resize(1);
        list.Annotations[0].Text = "before";
        CBinaryReader reader(c.bytes);
        EXPECT_THROW(list.ReadMapFile(reader, 11), CFileFormatError);
        ASSERT_EQ(list.Count(), 1) << "nothing of a damaged block is taken";
        EXPECT_EQ(list.Annotations[0].Text, "before");
    }
}

// ---- Edits the user makes ----

// What changes the marks is counted, so that a chart knows whether it holds marks its file lacks;
// what only reads them, or removes nothing, is not.
TEST(AnnotationEdits, AddingAndRemovingCountReadingAndRemovingNothingDoNot) {
    const int diameters[3] = {300, 120, 30};
    MapAnnotation text;
    text.Text = "Trapezium";
    const struct {
        const char* what;
        void (*edit)(CAnnotationList&, const MapAnnotation&, const int*);
        int count;       // marks after the edit, from one eyepiece circle
        uint64_t edits;  // edits counted by it
    } cases[] = {
        {"an eyepiece circle added",
         [](CAnnotationList& l, const MapAnnotation&, const int*) {
             l.AddEyepiece(0, 0, 1, 0, 0.5, 1, 0, 0);
         },
         2, 1},
        {"finder circles added",
         [](CAnnotationList& l, const MapAnnotation&, const int* d) {
             l.AddFinder(0, 0, 1, 0, 3, d, 1, 0, 0);
         },
         2, 1},
        {"a camera frame added",
         [](CAnnotationList& l, const MapAnnotation&, const int*) {
             l.AddFrame(0, 0, 1, 0, 1, 0.5, 0, 0, 0, 0, false, false, 1, 0, 0);
         },
         2, 1},
        {"a line added",
         [](CAnnotationList& l, const MapAnnotation&, const int*) {
             l.AddLine(0, 0, 1, 0, 1, 1, 1.1, 0.1, 1, 1, 0, 0);
         },
         2, 1},
        {"a text added", [](CAnnotationList& l, const MapAnnotation& t, const int*) { l.AddText(t); }, 2, 1},
        {"the mark removed", [](CAnnotationList& l, const MapAnnotation&, const int*) { l.RemoveAt(0); }, 0,
         1},
        {"all marks removed", [](CAnnotationList& l, const MapAnnotation&, const int*) { l.RemoveAll(); }, 0,
         1},
        {"an index past the end removed",
         [](CAnnotationList& l, const MapAnnotation&, const int*) { l.RemoveAt(1); }, 1, 0},
        {"a negative index removed",
         [](CAnnotationList& l, const MapAnnotation&, const int*) { l.RemoveAt(-1); }, 1, 0},
        {"the positions computed",
         [](CAnnotationList& l, const MapAnnotation&, const int*) {
             l.Invalidate();
             l.Annotations[0].Visible = 0;
         },
         1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAnnotationList list;
        list.AddEyepiece(0, 0, 1, 0, 0.5, 1, 0, 0);
        const uint64_t before = list.Edits();
        EXPECT_EQ(before, 1u);
        c.edit(list, text, diameters);
        EXPECT_EQ(list.Count(), c.count);
        EXPECT_EQ(list.Edits() - before, c.edits);
    }

    // Emptying an empty list changes nothing.
    CAnnotationList empty;
    empty.RemoveAll();
    EXPECT_EQ(empty.Edits(), 0u);

    // A file read in replaces the marks without counting: they are what the file holds.
    CAnnotationList marked;
    marked.AddText(text);
    CBinaryWriter out;
    marked.WriteMapFile(out);
    CAnnotationList read;
    CBinaryReader reader(out.Bytes());
    read.ReadMapFile(reader, 11);
    EXPECT_EQ(read.Count(), 1);
    EXPECT_EQ(read.Edits(), 0u);
}

// ---- Positions ----

TEST(AnnotationPositions, WhatLiesInTheField) {
    auto observer = TestObserver();
    // About (0, 0), 10 degrees half height on 800 x 600: the window reaches about 16.7 degrees.
    const CMapProjection chart = ChartAbout(*observer, 0, 0, 10);
    const double d = kTestDeg;
    auto line = [](double ra1, double dec1, double ra2, double dec2) {
        MapAnnotation a;
        a.Kind = kAnnotLine;
        a.RA = ra1, a.Dec = dec1, a.Sizes[2] = ra2, a.Sizes[3] = dec2;
        return a;
    };
    auto point = [](int kind, double ra, double dec) {
        MapAnnotation a;
        a.Kind = static_cast<int16_t>(kind);
        a.RA = ra, a.Dec = dec;
        return a;
    };
    MapAnnotation device = point(kAnnotText, 3.0, 1.0);
    device.Flags[0] = 1;
    const struct {
        const char* what;
        MapAnnotation mark;
        bool visible;
    } cases[] = {
        {"at the centre", point(kAnnotEyepiece, 0, 0), true},
        {"just west of 0h (the window wraps)", point(kAnnotEyepiece, 359.5 * d, 0), true},
        {"beyond the edge", point(kAnnotFrame, 20 * d, 0), false},
        {"behind the observer", point(kAnnotFinder, 180 * d, 0), false},
        {"not a number", point(kAnnotEyepiece, kNaN, 0), false},
        {"a text fixed on the window", device, true},
        {"a line half outside", line(0, 0, 60 * d, 0), true},
        {"a line with only its end inside", line(60 * d, 0, 1 * d, 0), true},
        {"a line across the field, both ends outside", line(0, -30 * d, 0, 30 * d), true},
        {"a line beside the field", line(40 * d, -30 * d, 40 * d, 30 * d), false},
    };
    CAnnotationList list;
    for (const auto& c : cases)
        list.Annotations.push_back(c.mark);
    list.Compute(chart);
    EXPECT_TRUE(list.IsComputed());
    const CSkyPlane plane(chart);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const MapAnnotation& a = list.Annotations[i];
        EXPECT_EQ(a.Visible != 0, cases[i].visible);
        if (a.Kind == kAnnotLine) {
            // The end's plane position goes with the rest of the record.
            const SkyPlanePoint e = plane.ProjectRADec(a.Sizes[2], a.Sizes[3]);
            EXPECT_DOUBLE_EQ(a.Sizes[0], e.X);
            EXPECT_DOUBLE_EQ(a.Sizes[1], e.Y);
        }
    }
    EXPECT_EQ(list.Annotations[5].PlaneX, 0);  // a text on the window has no place on the sky
    // Computed once until the field or time changes.
    list.Annotations[0].RA = 180 * d;
    list.Compute(chart);
    EXPECT_TRUE(list.Annotations[0].Visible);
    list.Invalidate();
    list.Compute(chart);
    EXPECT_FALSE(list.Annotations[0].Visible);
}

// ---- Shapes ----

class AnnotationShapes : public ::testing::Test {
protected:
    void SetUp() override {
        observer = TestObserver();
        chart = ChartAbout(*observer, 0, 0, 10);  // reference size 600 pixels, centre at (400, 300)
        screen.widthPixels = 800, screen.heightPixels = 600;
        printer = screen;
        printer.isPrinter = true;
    }
    AnnotationShape Shape(MapAnnotation a, const DeviceMetrics& dc) {
        CAnnotationList list;
        list.Annotations.push_back(a);
        list.Compute(chart);
        std::vector<AnnotationShape> shapes;
        BuildAnnotationShapes(dc, list, chart, shapes);
        EXPECT_EQ(shapes.size(), 1u);
        return shapes.empty() ? AnnotationShape() : shapes[0];
    }
    std::unique_ptr<CObserverDoc> observer;
    CMapProjection chart{0, 0, 0, 45};
    DeviceMetrics screen, printer;
};

bool SameRect(const DeviceRect& r, int l, int t, int rr, int b) {
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
}

TEST_F(AnnotationShapes, CirclesFramesAndLinesInPixels) {
    ASSERT_EQ(chart.GetReferenceSize(), 600);
    // v = trunc(R d / F / 4): 1 degree on a 10-degree field of 600 pixels is 15.
    MapAnnotation eyepiece;
    eyepiece.Kind = kAnnotEyepiece;
    eyepiece.Sizes[0] = 1.0;
    eyepiece.Colours = {0x111111, 0x222222, 0, 0};
    const AnnotationShape onScreen = Shape(eyepiece, screen);
    EXPECT_TRUE(SameRect(onScreen.r1, 385, 285, 416, 316));
    EXPECT_EQ(onScreen.colour, 0x111111);
    EXPECT_EQ(Shape(eyepiece, printer).colour, 0x222222);

    MapAnnotation telrad;
    telrad.Kind = kAnnotTelRad;
    const AnnotationShape rings = Shape(telrad, screen);
    EXPECT_TRUE(SameRect(rings.r1, 340, 240, 461, 361));
    EXPECT_TRUE(SameRect(rings.r2, 370, 270, 431, 331));
    EXPECT_TRUE(SameRect(rings.r3, 393, 293, 408, 308));

    MapAnnotation finder;
    finder.Kind = kAnnotFinder;
    finder.Sizes = {60, 30, 10, 0};  // arcminutes
    finder.Styles[0] = 2;
    const AnnotationShape circles = Shape(finder, screen);
    EXPECT_TRUE(SameRect(circles.r1, 385, 285, 416, 316));
    EXPECT_TRUE(SameRect(circles.r2, 393, 293, 408, 308));
    EXPECT_TRUE(SameRect(circles.r3, 0, 0, 0, 0)) << "two circles only";

    MapAnnotation frame;
    frame.Kind = kAnnotFrame;
    frame.Sizes = {2.0, 1.0, 0.4, 0.2};
    frame.Styles = {33000, 5, 1800, 0, 0};
    const AnnotationShape f = Shape(frame, screen);
    EXPECT_EQ(f.p, (std::array<int32_t, 7>{30, 15, 33000, 5, 6, 3, 15}));

    MapAnnotation line;
    line.Kind = kAnnotLine;
    line.Sizes[2] = 2 * kTestDeg;  // two degrees east: to the left of the centre
    line.Styles = {3, 2, 0, 0, 0};
    const AnnotationShape l = Shape(line, screen);
    EXPECT_EQ(l.r1.left, 400);
    EXPECT_EQ(l.r1.top, 300);
    EXPECT_LT(l.r1.right, 400);
    EXPECT_EQ(l.p[1], 2);

    // A size from a file that no chart can hold saturates instead of overflowing.
    eyepiece.Sizes[0] = 1e300;
    const AnnotationShape huge = Shape(eyepiece, screen);
    EXPECT_LT(huge.r1.left, -1000000);
    EXPECT_GT(huge.r1.right, 1000000);
    EXPECT_EQ(AnnotationHalfSize(600, kNaN, 10), 0);
    // A size that is not a number is kept in the record, but the mark is not drawn.
    eyepiece.Sizes[0] = kNaN;
    CAnnotationList nan;
    nan.Annotations = {eyepiece};
    nan.Compute(chart);
    std::vector<AnnotationShape> none;
    BuildAnnotationShapes(screen, nan, chart, none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(AnnotationHalfSize(600, 1, 0), 0);
}

TEST_F(AnnotationShapes, TextBoxesByAnchor) {
    // Lengths in 1/720 inch at 96 dpi: box 1440 x 720 is 192 x 96 pixels; offsets 720 and 360 are
    // 96 and 48 pixels; the font's -160 is -21 pixels; a 6-point border is 8 pixels.
    MapAnnotation text;
    text.Kind = kAnnotText;
    text.Flags = {1, 1};
    text.Sizes = {720, 360, 0, 0};
    text.Styles = {0, -160, 1440, 720, 6};
    text.Text = "Sample";
    const struct {
        int anchor;
        int l, t, r, b;
    } device[] = {{0, 96, 48, 288, 144},   {1, 96, 456, 288, 552},  {2, 512, 48, 704, 144},
                  {3, 512, 456, 704, 552}, {4, 400, 300, 592, 396}, {7, 0, 0, 0, 0}};
    for (const auto& c : device) {
        text.Styles[0] = c.anchor;
        const AnnotationShape s = Shape(text, screen);
        EXPECT_TRUE(SameRect(s.r1, c.l, c.t, c.r, c.b)) << "anchor " << c.anchor;
        EXPECT_EQ(s.font.height, -21);
        EXPECT_EQ(s.p[0], 8);
        EXPECT_EQ(s.q0, 1);
    }
    // On the sky the anchor is the corner (or the centre) at the mark's place: the centre here.
    text.Flags = {0, 0};
    const struct {
        int anchor;
        int l, t, r, b;
    } sky[] = {{0, 400, 300, 592, 396}, {3, 208, 204, 400, 300}, {4, 304, 252, 496, 348}};
    for (const auto& c : sky) {
        text.Styles[0] = c.anchor;
        EXPECT_TRUE(SameRect(Shape(text, screen).r1, c.l, c.t, c.r, c.b)) << "anchor " << c.anchor;
    }
    // A kind this program does not know has no shape.
    CAnnotationList list;
    list.Annotations.resize(1);
    list.Annotations[0].Kind = 9;
    list.Compute(chart);
    std::vector<AnnotationShape> shapes;
    BuildAnnotationShapes(screen, list, chart, shapes);
    EXPECT_TRUE(shapes.empty());
}

}  // namespace
