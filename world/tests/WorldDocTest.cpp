// The world map's document: its block of the map settings file (against a writer of the tests'
// own for the annotation records), the refusal of every truncation, the computation order and
// flags, the annotations' visibility, and the texts of the eclipse's title.
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "DmsAngle.h"
#include "TestAngles.h"
#include "WorldDoc.h"
#include "WorldProjection.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>

namespace {

// The annotation record as the world-map file lays it out, written from the table of offsets.
struct AnnotationFields {
    double lon = 0, lat = 0;
    int16_t kind = 0;
    double offsetX = 0, offsetY = 0, endLon = 0, endLat = 0;
    // The first two slots serve both kinds: anchor and font height for a text, thickness and arrow
    // choice for a line (kind 1).
    int32_t anchor = 0, fontHeight = 0, boxWidth = 0, boxHeight = 0, border = 0;
    uint8_t onWindow = 0, transparent = 0;
    int32_t screen = 0, printer = 0, screenBack = 0, printerBack = 0;
    int32_t lfHeight = 0, lfWeight = 0;
    uint8_t lfItalic = 0, lfCharSet = 0;
    const char* face = "";
    std::string text;
};

// Appends the bytes as they lie in memory, so multi-byte values take the byte order of the machine
// running the test.
void Put(std::vector<uint8_t>& b, const void* v, size_t n) {
    const auto* p = static_cast<const uint8_t*>(v);
    b.insert(b.end(), p, p + n);
}

// Writes field by field, because the struct in memory has padding (after kind, for example) that
// the record lacks. An empty list gives just the two bytes of the count.
std::vector<uint8_t> AnnotationBlock(const std::vector<AnnotationFields>& list) {
    std::vector<uint8_t> b;
    const auto count = static_cast<int16_t>(list.size());
    Put(b, &count, 2);
    for (const AnnotationFields& a : list) {
        const size_t start = b.size();
        Put(b, &a.lon, 8);
        Put(b, &a.lat, 8);
        Put(b, &a.kind, 2);
        for (double d : {a.offsetX, a.offsetY, a.endLon, a.endLat})
            Put(b, &d, 8);
        for (int32_t v : {a.anchor, a.fontHeight, a.boxWidth, a.boxHeight, a.border})
            Put(b, &v, 4);
        b.push_back(a.onWindow);
        b.push_back(a.transparent);
        for (int32_t v : {a.screen, a.printer, a.screenBack, a.printerBack})
            Put(b, &v, 4);
        // 8 + 8 + 2 for place and kind, 4 * 8 for the doubles, 5 * 4 for the sizes, 2 flags and 4
        // * 4 for the colours make 88.
        EXPECT_EQ(b.size() - start, 88u);
        // LOGFONT: five int32, eight bytes, 32-byte face.
        const int32_t zero = 0;
        Put(b, &a.lfHeight, 4);
        Put(b, &zero, 4);
        Put(b, &zero, 4);
        Put(b, &zero, 4);
        Put(b, &a.lfWeight, 4);
        for (uint8_t v : {a.lfItalic, uint8_t(0), uint8_t(0), a.lfCharSet, uint8_t(4), uint8_t(0), uint8_t(2),
                          uint8_t(0)})
            b.push_back(v);
        // Zero-filled and copied to at most 31 characters, so the name stays terminated and the
        // bytes behind it are zero, as a byte comparison needs.
        char face[32] = {};
        std::strncpy(face, a.face, 31);
        Put(b, face, 32);
        EXPECT_EQ(b.size() - start, 148u);
        // The length counts bytes and no terminator follows the text; a line break \r\n counts as
        // two.
        const auto n = static_cast<int32_t>(a.text.size());
        Put(b, &n, 4);
        Put(b, a.text.data(), a.text.size());
    }
    return b;
}

std::vector<AnnotationFields> TwoAnnotations() {
    AnnotationFields text;
    text.lon = -2.25 * kDeg;
    text.lat = 48.5 * kDeg;
    text.anchor = 3;
    text.fontHeight = 120;
    text.boxWidth = 1440;
    text.boxHeight = 720;
    text.border = 6;
    text.transparent = 1;
    text.screen = 0x0000FF;
    text.printer = 0;
    text.screenBack = 0x00FFFF;
    text.printerBack = 0xFFFFFF;
    text.lfHeight = 12;
    text.lfWeight = 700;
    text.lfItalic = 1;
    text.face = "DejaVu Sans";
    // Bytes above 127 and a line break must pass through unconverted. A hex escape runs on through
    // every hex digit, so a letter from a to f directly after \xe9 would be swallowed by it.
    text.text = "Path of totality \xe9t\xe9\r\nsecond line";
    AnnotationFields line;
    line.kind = 1;
    line.lon = 10 * kDeg;
    line.lat = 5 * kDeg;
    // For a line, Compute overwrites these two with the plane place of its end. They survive the
    // file tests because those read and write without computing.
    line.offsetX = 0.25;
    line.offsetY = -0.5;
    line.endLon = -20 * kDeg;
    line.endLat = -5 * kDeg;
    line.anchor = 8;      // thickness, quarter points
    line.fontHeight = 2;  // arrows at both ends
    line.screen = 0x00FF00;
    line.printer = 0x808080;
    return {text, line};
}

// A whole document block: the doc's own writer, with the annotations of the tests' writer spliced in.
std::vector<uint8_t> DocumentBlock(CWorldDoc& doc, const std::vector<uint8_t>& annotations) {
    CBinaryWriter w;
    // Empties the caller's document too. With no annotations left the output ends in a bare zero
    // count, which is cut off below; the splice relies on the annotation block coming last.
    doc.m_Annotations.RemoveAll();
    doc.WriteMapFile(w);
    std::vector<uint8_t> bytes = w.Bytes();
    bytes.resize(bytes.size() - 2);  // the empty annotation block
    bytes.insert(bytes.end(), annotations.begin(), annotations.end());
    return bytes;
}

TEST(WorldDocTest, EmptyBlockIs97Bytes) {
    CWorldDoc doc('T', 2460409.25);
    doc.m_Eclipse.m_Lines.clear();
    CBinaryWriter w;
    doc.WriteMapFile(w);
    ASSERT_EQ(w.Size(), 97u);
    EXPECT_EQ(w.Bytes()[0], 'T');
    double jd = 0;
    // The date starts at offset 1, right after the type letter, and is therefore unaligned for a
    // double; it has to be copied out, not read through a cast pointer.
    std::memcpy(&jd, w.Bytes().data() + 1, 8);
    EXPECT_EQ(jd, 2460409.25);
}

TEST(WorldDocTest, AnnotationBlockIsByteExact) {
    const std::vector<uint8_t> block = AnnotationBlock(TwoAnnotations());
    CWorldAnnotations a;
    CBinaryReader r(block);
    a.ReadMapFile(r);
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a.At(0).Text, "Path of totality \xe9t\xe9\r\nsecond line");
    EXPECT_EQ(a.At(0).Font.faceName, "DejaVu Sans");
    EXPECT_EQ(a.At(0).Styles[kWorldAnchor], 3);
    EXPECT_EQ(a.At(1).Sizes[kWorldEndLongitude], -20 * kDeg);
    CBinaryWriter w;
    a.WriteMapFile(w);
    // Writing back what was read also covers the fields not compared one by one above.
    EXPECT_EQ(w.Bytes(), block);
}

TEST(WorldDocTest, WholeBlockRoundTripsAndEveryTruncationIsRefused) {
    CWorldDoc source(' ', 2451545.0);
    source.m_Eclipse.m_DeltaT = 63.8;
    source.m_Eclipse.m_KPenumbra = 0.2725076;
    source.m_Eclipse.m_KUmbra = 0.272281;
    source.m_Eclipse.m_Lines = {{0, 0}, {5, 40}, {6, 30}};
    source.m_Geography.ScreenQuality = 300;
    source.m_Grid.Method = 1;
    source.m_Grid.LatInterval = 15;
    const std::vector<uint8_t> bytes = DocumentBlock(source, AnnotationBlock(TwoAnnotations()));

    // Starts from another type and date than the source, so the equalities below can hold only if
    // the values were really read.
    CWorldDoc doc('P', 0.0);
    CBinaryReader r(bytes);
    doc.ReadMapFile(r);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(doc.m_EclipseType, ' ');
    EXPECT_EQ(doc.m_EclipseJD, 2451545.0);
    EXPECT_EQ(doc.m_Eclipse.m_DeltaT, 63.8);
    EXPECT_EQ(doc.m_Eclipse.m_KUmbra, 0.272281);
    EXPECT_EQ(doc.m_Eclipse.m_Lines.size(), 3u);
    EXPECT_EQ(doc.m_Geography.ScreenQuality, 300);
    EXPECT_EQ(doc.m_Grid.LatInterval, 15);
    EXPECT_EQ(doc.m_Annotations.Count(), 2);
    CBinaryWriter w;
    doc.WriteMapFile(w);
    EXPECT_EQ(w.Bytes(), bytes);

    // Runs from the empty input to one byte short of the whole. Each cut gets a fresh document, so
    // nothing left by a failed read reaches the next.
    for (size_t n = 0; n < bytes.size(); ++n) {
        CWorldDoc cut(' ', 0.0);
        CBinaryReader shortReader(bytes.data(), n);
        EXPECT_THROW(cut.ReadMapFile(shortReader), CFileFormatError)
            << "cut at " << n << " of " << bytes.size();
    }
    // Counts and lengths that no file holds.
    std::vector<uint8_t> negative = bytes;
    const size_t annotationsAt = bytes.size() - AnnotationBlock(TwoAnnotations()).size();
    // Both bytes 0xFF make the int16 count -1.
    negative[annotationsAt] = 0xFF;
    negative[annotationsAt + 1] = 0xFF;
    CBinaryReader nr(negative);
    EXPECT_THROW(CWorldDoc(' ', 0).ReadMapFile(nr), CFileFormatError);
    std::vector<uint8_t> hugeText = bytes;
    // Skips the 2 bytes of the count and the 148 fixed bytes of the first record to reach its text
    // length.
    const size_t textLengthAt = annotationsAt + 2 + 148;
    // Sets the high byte of the little-endian length: 33 becomes 0x7F000021, over two thousand
    // million. It is still positive, so a test for negative lengths alone would let it through.
    hugeText[textLengthAt + 3] = 0x7F;
    CBinaryReader hr(hugeText);
    EXPECT_THROW(CWorldDoc(' ', 0).ReadMapFile(hr), CFileFormatError);
    // A date that is not a number.
    std::vector<uint8_t> nan = bytes;
    const double notANumber = std::nan("");
    std::memcpy(nan.data() + 1, &notANumber, 8);
    CBinaryReader dr(nan);
    EXPECT_THROW(CWorldDoc(' ', 0).ReadMapFile(dr), CFileFormatError);
}

// Longitude counts positive to the west. The centre is converted from degrees to radians, while
// the half field is handed on as given.
CWorldProjection View(double latDeg, double lonWestDeg, double halfField) {
    CWorldProjection p;
    p.m_CentreLat = latDeg * kDeg;
    p.m_CentreLong = lonWestDeg * kDeg;
    p.m_HalfField = halfField;
    DeviceMetrics dc;
    const DeviceRect r{0, 0, 800, 600};
    p.SetupDevice(dc, r, r, 0);
    return p;
}

TEST(WorldDocTest, RecomputeOnceUntilTheViewChanges) {
    CWorldDoc doc(' ', 0.0);
    doc.Recompute(View(0, 0, 20));
    ASSERT_TRUE(doc.m_Computed);
    // A copy, not a reference, so that it still holds the first view's lines after later calls.
    const std::vector<GridPlanePoint> lines = doc.m_Grid.m_Lines;
    ASSERT_FALSE(lines.empty());
    doc.Projected();
    // Nothing was made stale: a second call leaves the plane data as they are.
    doc.Recompute(View(40, 60, 5));
    EXPECT_EQ(doc.m_Grid.m_Lines.size(), lines.size());
    // A change of one part: only that part is built again.
    doc.m_Computed = false;
    // Only the annotations are marked stale along with the document; the grid keeps its own flag
    // and so its lines, although the view passed in is different.
    doc.m_Annotations.m_Computed = false;
    doc.Recompute(View(40, 60, 5));
    EXPECT_EQ(doc.m_Grid.m_Lines.size(), lines.size());
    // A change of the view: every layer.
    doc.InvalidateView();
    doc.Recompute(View(40, 60, 5));
    // Also gives the equalities above their meaning: this view does yield another number of lines,
    // so an unwanted rebuild would have shown.
    EXPECT_NE(doc.m_Grid.m_Lines.size(), lines.size());
}

TEST(WorldDocTest, AnnotationVisibility) {
    CWorldAnnotations a;
    LogFont font;
    // For a text the first pair is the offset and the second the longitude and latitude. The first
    // of the two booleans pins it to the window.
    a.AddText(720, 360, 0, 0, "pinned", font, 3, 120, 1440, 720, true, true, 6, 0, 0, 0, 0);
    a.AddText(0, 0, 5 * kDeg, 5 * kDeg, "near", font, 0, 120, 1440, 720, false, true, 6, 0, 0, 0, 0);
    a.AddText(0, 0, 120 * kDeg, 5 * kDeg, "far", font, 0, 120, 1440, 720, false, true, 6, 0, 0, 0, 0);
    // Lines: both ends out of view; one end in view.
    a.AddLine(0, 0, 100 * kDeg, 0, 0, 0, -100 * kDeg, 0, 4, 1, 0, 0);
    a.AddLine(0, 0, 1 * kDeg, 1 * kDeg, 0, 0, 100 * kDeg, 0, 4, 1, 0, 0);
    a.m_Computed = false;
    const CWorldProjection view = View(0, 0, 20);
    a.Compute(view);
    EXPECT_TRUE(a.PlaceOf(0).visible) << "a text pinned to the window always shows";
    EXPECT_TRUE(a.PlaceOf(1).visible);
    EXPECT_FALSE(a.PlaceOf(2).visible);
    EXPECT_FALSE(a.PlaceOf(3).visible) << "a line whose two ends leave the view disappears";
    EXPECT_TRUE(a.PlaceOf(4).visible) << "one visible end keeps the whole line";
    double x = 0, y = 0;
    view.GeoToPlane(5 * kDeg, 5 * kDeg, x, y);
    EXPECT_DOUBLE_EQ(a.PlaceOf(1).x, x);
    view.GeoToPlane(100 * kDeg, 0, x, y);
    // Compute stores the projected end of a line in its offset slots, replacing the zeros given to
    // AddLine.
    EXPECT_DOUBLE_EQ(a.At(4).Sizes[kWorldOffsetX], x) << "the end's plane place";
    // The offsets of a text pinned to the window are kept as given.
    EXPECT_EQ(a.At(0).Sizes[kWorldOffsetX], 720);
    EXPECT_EQ(a.At(0).Flags[kWorldOnWindow], 1);
}

TEST(WorldDocTest, AnglesInDegreesMinutesAndSeconds) {
    const struct {
        double degrees;
        bool negative;
        int d, m, s;
    } cases[] = {
        {30.5, false, 30, 30, 0},  // 30.5 W
        {-0.0001, true, 0, 0, 0},  // 0.36" E: the letter follows the sign, no whole second
        {-12.345678, true, 12, 20, 44},
        {89.9999999, false, 90, 0, 0},  // the half second carries into the degrees
        {0.0, false, 0, 0, 0},
    };
    // For -12.345678 the fraction gives 20.74068 minutes, and 0.74068 of a minute is 44.44
    // seconds, rounded to 44. The sign is a separate flag because 0, 0, 0 could not carry it.
    for (const auto& c : cases) {
        const DmsAngle a = ToDms(c.degrees);
        EXPECT_EQ(a.negative, c.negative) << c.degrees;
        EXPECT_EQ(a.degrees, c.d) << c.degrees;
        EXPECT_EQ(a.minutes, c.m) << c.degrees;
        EXPECT_EQ(a.seconds, c.s) << c.degrees;
    }
    EXPECT_DOUBLE_EQ(FromDms({true, 30, 30, 0}), -30.5);
    // The way back is exact only to the whole second: 12 20 44 is 12.345556, not the 12.345678 of
    // the table above.
    EXPECT_DOUBLE_EQ(FromDms({false, 12, 20, 44}), 12.0 + 20.0 / 60.0 + 44.0 / 3600.0);
}

TEST(WorldDocTest, TitleOfAnEclipseMap) {
    // The expected month names are English, so the time locale is fixed first; the setting holds
    // for the whole process.
    std::setlocale(LC_TIME, "C");
    EXPECT_EQ(EclipseMapTitle('T', 2024, 4, 8), "Total solar eclipse of 2024 Apr 08");
    // Years are astronomical, with year 0 being 1 BC, so -584 is 1 + 584 = 585 BC. The number is
    // padded to four places, hence the two spaces.
    EXPECT_EQ(EclipseMapTitle('A', -584, 5, 28), "Annular solar eclipse of  585BC May 28");
    EXPECT_EQ(EclipseMapTitle('H', 2023, 4, 20), "Hybrid solar eclipse of 2023 Apr 20");
    EXPECT_EQ(EclipseMapTitle(' ', 2000, 1, 1), " solar eclipse of 2000 Jan 01");
    // The request's low byte is the type letter.
    CWorldDoc doc(0x1200 | 'P', 2451545.0);
    // 0x1200 | 'P' is 0x1250, and its low byte 0x50 is the letter P.
    EXPECT_EQ(doc.m_EclipseType, 'P');
}

}  // namespace
