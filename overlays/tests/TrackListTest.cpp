// Object tracks without a display: the map settings file's block against bytes written by the
// test's own writer (version 10 written back byte for byte, version 9 records converted, damaged
// blocks refused whole, positions that are not numbers kept), the tracks' lines on the plane,
// replacing a track of the same object, and the label texts.
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "OverlayTestSupport.h"
#include "SkyPlane.h"
#include "TrackList.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TrackSpec {
    int kind;
    std::string name;
    double start, interval;
    int mark, label;
    int32_t flags[7];  // LabelDate, LabelMag, the five format flags
    int dir;
    std::vector<TrackPoint> points;
};

// A 100-byte record as the program writes it (zeros at 86 and 96, not built) and its points.
void Record10(CTestBytes& b, const TrackSpec& t) {
    b.I16(t.kind).Fixed(t.name, 32).F64(t.start).F64(t.interval).I16(t.mark).I16(t.label);
    for (int32_t f : t.flags)
        b.I32(f);
    b.I16(t.dir).I16(static_cast<int>(t.points.size())).I32(0).I32(0).I16(0).I32(0);
    for (const TrackPoint& p : t.points)
        b.F64(p.RA).F64(p.Dec).I16(p.Magnitude);
}

// The 78-byte record of versions 4 to 9: label-with-magnitude at 52 before label-with-date at 56.
void Record9(CTestBytes& b, const TrackSpec& t, int built, int planeCount) {
    b.I16(t.kind).Fixed(t.name, 32).F64(t.start).F64(t.interval).I16(t.mark);
    b.I32(t.flags[1]).I32(t.flags[0]).I16(t.dir).I16(static_cast<int>(t.points.size()));
    b.I32(0x12345678).I32(built).I16(planeCount).I32(0x0BADF00D);
    for (const TrackPoint& p : t.points)
        b.F64(p.RA).F64(p.Dec).I16(p.Magnitude);
}

const TrackSpec kMars{1,
                      "Mars",
                      2460381.5,
                      1.0,
                      5,
                      2,
                      {1, 0, 1, 1, 1, 0, 1},
                      0,
                      {{1.0, 0.1, 0}, {1.01, 0.11, 0}, {1.02, 0.12, 0}}};
const TrackSpec kCeres{
    4, "1 Ceres", 2460000.25, 0.5, 1, 1, {1, 1, 0, 0, 0, 0, 0}, 1, {{2.0, -0.2, 712}, {kNaN, kNaN, 715}}};

TEST(TrackBlock, Version10WrittenBackByteForByte) {
    CTestBytes fixture;
    fixture.I16(2);
    Record10(fixture, kMars);
    Record10(fixture, kCeres);
    CBinaryReader reader(fixture.bytes);
    CTrackList list;
    list.ReadMapFile(reader, 10);
    EXPECT_TRUE(reader.AtEnd());
    ASSERT_EQ(list.Count(), 2);
    const TrackRecord& ceres = list.Tracks[1];
    EXPECT_EQ(ceres.Kind, kTrackAsteroid);
    EXPECT_EQ(ceres.Name, "1 Ceres");
    EXPECT_EQ(ceres.Interval, 0.5);
    EXPECT_EQ(ceres.LabelMag, 1);
    EXPECT_EQ(ceres.LabelDir, 1);
    ASSERT_EQ(ceres.Points.size(), 2u);
    EXPECT_TRUE(std::isnan(ceres.Points[1].RA)) << "a position that is not a number is kept";
    EXPECT_EQ(ceres.Points[1].Magnitude, 715);
    EXPECT_EQ(list.Tracks[0].LabelFormatNoMidnightTime, 0);
    EXPECT_EQ(list.Tracks[0].LabelFormatNoYear, 1);
    CBinaryWriter out;
    list.WriteMapFile(out);
    EXPECT_EQ(out.Bytes(), fixture.bytes);
}

TEST(TrackBlock, Version9RecordsBecomeVersion10Records) {
    // Two version-9 tracks: the magnitude and date labels in their old order, the built flag and
    // plane-point count of the program that wrote them.
    CTestBytes v9;
    v9.I16(2);
    Record9(v9, kMars, 1, 3);
    Record9(v9, kCeres, 1, 2);
    CBinaryReader reader(v9.bytes);
    CTrackList list;
    list.ReadMapFile(reader, 9);
    EXPECT_TRUE(reader.AtEnd());
    ASSERT_EQ(list.Count(), 2);
    // Written as version-10 records: label interval 1 and date labels on, the other format flags
    // off, not built, zeros where the old program kept addresses. Expected bytes built by hand.
    CTestBytes expected;
    expected.I16(2);
    for (const TrackSpec* t : {&kMars, &kCeres}) {
        TrackSpec converted = *t;
        converted.label = 1;
        converted.flags[2] = 1;
        for (int i = 3; i < 7; ++i)
            converted.flags[i] = 0;
        Record10(expected, converted);
    }
    CBinaryWriter out;
    list.WriteMapFile(out);
    EXPECT_EQ(out.Bytes(), expected.bytes);
}

TEST(TrackBlock, DamagedBlocksAreRefusedWhole) {
    CTestBytes good;
    good.I16(1);
    Record10(good, kMars);
    TrackSpec longName = kMars;
    longName.name = std::string(32, 'N');  // no terminator in the field
    CTestBytes unterminated;
    unterminated.I16(1);
    Record10(unterminated, longName);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"points cut short", std::vector<uint8_t>(good.bytes.begin(), good.bytes.end() - 1)},
        {"a point count beyond the file",
         [&] {
             auto b = good.bytes;
             b[2 + 84] = 200;
             return b;
         }()},
        {"a negative point count",
         [&] {
             auto b = good.bytes;
             b[2 + 85] = 0x80;
             return b;
         }()},
        {"a negative track count", CTestBytes().I16(-3).bytes},
        {"a record cut short", std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTrackList list;
        list.Tracks.resize(1);
        list.Tracks[0].Name = "before";
        CBinaryReader reader(c.bytes);
        EXPECT_THROW(list.ReadMapFile(reader, 10), CFileFormatError);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Tracks[0].Name, "before");
    }
    // A name without its terminator is cut to 31 characters.
    CBinaryReader reader(unterminated.bytes);
    CTrackList list;
    list.ReadMapFile(reader, 10);
    EXPECT_EQ(list.Tracks[0].Name, std::string(31, 'N'));
}

// ---- The line on the plane ----

TEST(TrackPlanePoints, LeavingAndComingBackMakesTwoLinesWithEdgePoints) {
    auto observer = TestObserver();
    const CMapProjection chart = ChartAbout(*observer, 0, 0, 10);  // the window reaches 16.7 degrees
    const CSkyPlane plane(chart);
    const double d = kTestDeg, h = plane.HalfSize();
    const std::vector<TrackPoint> points = {{355 * d, 0, 10}, {0, 0, 11},         {5 * d, 0, 12},
                                            {30 * d, 0, 13},  {5 * d, 1 * d, 14}, {0, 1 * d, 15}};
    std::vector<TrackPlanePoint> out;
    BuildTrackPlanePoints(plane, points, out);
    const struct {
        int index, draw, real;
        double x;  // NaN: the position's own
    } expected[] = {{0, 0, 1, kNaN}, {1, 1, 1, kNaN}, {2, 1, 1, kNaN}, {3, 1, 0, h},
                    {4, 0, 0, h},    {4, 1, 1, kNaN}, {5, 1, 1, kNaN}};
    ASSERT_EQ(out.size(), std::size(expected));
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].Draw, expected[i].draw);
        EXPECT_EQ(out[i].Real, expected[i].real);
        if (expected[i].real) {
            EXPECT_EQ(out[i].Index, expected[i].index);
            EXPECT_EQ(out[i].Magnitude, 10 + expected[i].index);
            EXPECT_NEAR(out[i].X, plane.ProjectRADec(points[out[i].Index].RA, points[out[i].Index].Dec).X,
                        1e-12);
        } else {
            EXPECT_NEAR(out[i].X, expected[i].x, 1e-12);
        }
    }

    // A position that is not a number breaks the line and is left out; the next one starts anew.
    const std::vector<TrackPoint> gap = {{0, 0, 0}, {kNaN, 0, 0}, {1 * d, 0, 0}, {2 * d, 0, 0}};
    BuildTrackPlanePoints(plane, gap, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].Index, 2);
    EXPECT_EQ(out[1].Draw, 0);
    EXPECT_EQ(out[2].Draw, 1);

    // A track that only crosses the field between two positions is drawn over its crossing.
    const std::vector<TrackPoint> across = {{0, -40 * d, 0}, {0, 40 * d, 0}};
    BuildTrackPlanePoints(plane, across, out);
    ASSERT_EQ(out.size(), 3u);  // the first position (off the chart), then the crossing
    EXPECT_EQ(out[1].Draw, 0);
    EXPECT_EQ(out[1].Real, 0);
    EXPECT_NEAR(out[1].Y, h, 1e-12);
    EXPECT_EQ(out[2].Real, 0);
    EXPECT_NEAR(out[2].Y, -h, 1e-12);
}

TEST(TrackListAdd, ASecondTrackOfTheSameObjectReplacesTheFirst) {
    CTrackList list;
    auto track = [](int kind, const char* name, double start) {
        TrackRecord t;
        t.Kind = static_cast<int16_t>(kind);
        t.Name = name;
        t.StartJD = start;
        return t;
    };
    EXPECT_EQ(list.Add(track(4, "1 Ceres", 1)), -1);
    EXPECT_EQ(list.Add(track(4, "4 Vesta", 2)), -1);
    EXPECT_EQ(list.Add(track(3, "1 Ceres", 3)), -1) << "a comet of that name is another object";
    EXPECT_EQ(list.Add(track(4, "1 ceres", 4)), -1) << "names are compared with their case";
    EXPECT_EQ(list.Add(track(4, "1 Ceres", 5)), 0);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Tracks[0].Name, "4 Vesta");
    EXPECT_EQ(list.Tracks[3].StartJD, 5);
}

// What changes the tracks is counted, so that a chart knows whether it holds tracks its file
// lacks; computing them for a new time or field, reading a file or emptying an empty list is not.
TEST(TrackListEdits, AddingAndRemovingCountComputingReadingAndRemovingNothingDoNot) {
    auto mars = [] {
        TrackRecord t;
        t.Kind = kTrackBody;
        t.Name = "Mars";
        t.Points = kMars.points;
        return t;
    };
    const auto observer = TestObserver();
    const CMapProjection projection = ChartAbout(*observer, 57.3, 5.7, 30);
    const struct {
        const char* what;
        void (*edit)(CTrackList&, const TrackRecord&, const CMapProjection&);
        int count;       // tracks after the edit, from one track of Mars
        uint64_t edits;  // edits counted by it
    } cases[] = {
        {"a track of another planet added",
         [](CTrackList& l, const TrackRecord& t, const CMapProjection&) {
             TrackRecord venus = t;
             venus.Name = "Venus";
             l.Add(venus);
         },
         2, 1},
        {"the track of the same planet made again",
         [](CTrackList& l, const TrackRecord& t, const CMapProjection&) { l.Add(t); }, 1, 1},
        {"the tracks cleaned up",
         [](CTrackList& l, const TrackRecord&, const CMapProjection&) { l.RemoveAll(); }, 0, 1},
        {"the tracks computed for the field",
         [](CTrackList& l, const TrackRecord&, const CMapProjection& p) {
             l.Invalidate();
             l.ComputeAll(p);
             l.SetBuiltFlags(0);
         },
         1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTrackList list;
        list.Add(mars());
        const uint64_t before = list.Edits();
        EXPECT_EQ(before, 1u);
        c.edit(list, mars(), projection);
        EXPECT_EQ(list.Count(), c.count);
        EXPECT_EQ(list.Edits() - before, c.edits);
    }

    CTrackList empty;
    empty.RemoveAll();
    EXPECT_EQ(empty.Edits(), 0u);

    // A file read in replaces the tracks without counting: they are what the file holds.
    CTrackList tracked;
    tracked.Add(mars());
    CBinaryWriter out;
    tracked.WriteMapFile(out);
    CTrackList read;
    CBinaryReader reader(out.Bytes());
    read.ReadMapFile(reader, 11);
    EXPECT_EQ(read.Count(), 1);
    EXPECT_EQ(read.Edits(), 0u);
}

// ---- Labels ----

std::string English(int month) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "?";
}

TEST(TrackLabels, DatesTimesAndYears) {
    TrackRecord t;
    t.LabelFormatDate = 1;
    t.LabelFormatTime = 1;
    t.LabelFormatDateOnlyOnChange = 1;
    t.LabelFormatNoMidnightTime = 0;
    t.LabelFormatNoYear = 0;
    const double midnight = CObserverDoc::JulianDate(2024, 3, 12.0);
    const struct {
        const char* what;
        int noMidnight, dateOnlyOnChange, noYear;
        double day;  // of March 2024
        const char* text;
    } labels[] = {
        // One day at 00:00, 06:00 and 12:00: the date on the first label only.
        {"midnight", 0, 1, 0, 12.0, "12-Mar-2024  00:00"},
        {"six", 0, 1, 0, 12.25, " 06:00"},
        {"noon", 0, 1, 0, 12.5, " 12:00"},
        {"the next day", 0, 1, 0, 13.0, "13-Mar-2024  00:00"},
        // Without the time at midnight, the first label is the date alone.
        {"no midnight time", 1, 1, 0, 14.0, "14-Mar-2024 "},
        {"six again", 1, 1, 0, 14.25, " 06:00"},
        {"the date on every label", 1, 0, 0, 14.5, "14-Mar-2024  12:00"},
        {"no year", 1, 0, 1, 14.75, "14-Mar  18:00"},
    };
    TrackLabelDate last;
    for (const auto& l : labels) {
        t.LabelFormatNoMidnightTime = l.noMidnight;
        t.LabelFormatDateOnlyOnChange = l.dateOnlyOnChange;
        t.LabelFormatNoYear = l.noYear;
        EXPECT_EQ(FormatTrackLabelDate(t, midnight + (l.day - 12.0), last, English), l.text) << l.what;
    }

    // Astronomical year 0 is 1 BC, year -1 is 2 BC.
    TrackRecord dateOnly;
    dateOnly.LabelFormatTime = 0;
    TrackLabelDate none;
    EXPECT_EQ(FormatTrackLabelDate(dateOnly, CObserverDoc::JulianDate(0, 7, 4.0), none, English),
              "4-Jul-1BC ");
    EXPECT_EQ(FormatTrackLabelDate(dateOnly, CObserverDoc::JulianDate(-1, 7, 4.0), none, English),
              "4-Jul-2BC ");
    EXPECT_EQ(FormatTrackLabelDate(dateOnly, CObserverDoc::JulianDate(1, 7, 4.0), none, English), "4-Jul-1 ");

    // The whole label: the date of the position's time and its magnitude.
    TrackRecord both;
    both.StartJD = midnight;
    both.Interval = 2.0;
    both.LabelFormatTime = 0;
    both.LabelMag = 1;
    TrackLabelDate fresh;
    EXPECT_EQ(TrackLabelText(both, 3, 512, fresh, English), "18-Mar-2024  Mag:5.1 ");
    both.LabelDate = 0;
    EXPECT_EQ(TrackLabelText(both, 3, -25, fresh, English), "Mag:-0.2 ");
}

}  // namespace
