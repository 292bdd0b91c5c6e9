// The constellation boundaries as an overlay file: a test writes the shipped conbound.dat's 12829
// vertices as "move" and "draw" lines, the overlay set parses them, and every point the overlay
// draws lands within a pixel of the boundary lines the constellation part builds from the same file
// (and every boundary point within a pixel of the overlay's lines), on 1920 x 1080 charts.
#include "BinaryReader.h"
#include "Constellations.h"
#include "Format.h"
#include "OverlayFile.h"
#include "OverlayTestSupport.h"
#include "TestEnvironment.h"

#include <cmath>
#include <map>
#include <numbers>

#include <gtest/gtest.h>

namespace {

// The overlay's points may stand off the boundary's straight lines by the float precision of the
// file and the curvature of half-degree steps: far below this. Pixels are compared before the
// layers truncate them to whole pixels.
constexpr double kPixelTol = 1.0;
constexpr int kCell = 16;

struct Pixel {
    double x = 0, y = 0;
};
struct Segment {
    Pixel a, b;
};

double DistanceToSegment(const Pixel& p, const Segment& s) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (s.a.x + t * dx), p.y - (s.a.y + t * dy));
}

// Segments bucketed by the pixel cells they cross, for a nearest-line search.
class CSegmentGrid {
public:
    void Add(const Segment& s) {
        const int x0 = Cell(std::min(s.a.x, s.b.x) - 2), x1 = Cell(std::max(s.a.x, s.b.x) + 2);
        const int y0 = Cell(std::min(s.a.y, s.b.y) - 2), y1 = Cell(std::max(s.a.y, s.b.y) + 2);
        const size_t index = m_Segments.size();
        m_Segments.push_back(s);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                m_Cells[{x, y}].push_back(index);
    }
    double Distance(const Pixel& p) const {
        double best = 1e9;
        const auto it = m_Cells.find({Cell(p.x), Cell(p.y)});
        if (it == m_Cells.end()) return best;
        for (size_t i : it->second)
            best = std::min(best, DistanceToSegment(p, m_Segments[i]));
        return best;
    }
    size_t Size() const { return m_Segments.size(); }

private:
    static int Cell(double v) { return static_cast<int>(std::floor(v / kCell)); }
    std::vector<Segment> m_Segments;
    std::map<std::pair<int, int>, std::vector<size_t>> m_Cells;
};

std::string BoundaryOverlay(const std::vector<uint8_t>& conbound) {
    std::string text = "title Constellation boundaries\n";
    CBinaryReader in(conbound);
    while (in.Remaining() >= 28) {
        in.Skip(8);
        const double sinRA = in.ReadF32(), cosRA = in.ReadF32(), sinDec = in.ReadF32(), cosDec = in.ReadF32();
        const int32_t pen = in.ReadI32();
        double ra = std::atan2(sinRA, cosRA);
        if (ra < 0) ra += 2 * std::numbers::pi;
        const double dec = std::atan2(sinDec, cosDec);
        text += StrFormat("%s %.10f, %.10f\n", pen == 0 ? "move" : "draw", ra * 12 / std::numbers::pi,
                          dec * 180 / std::numbers::pi);
    }
    return text;
}

// The device position of a plane point on a chart without rotation or flips, unrounded.
Pixel ExactPixel(const CMapProjection& p, double x, double y) {
    return {p.m_CentreX - p.m_ScaleX * x, p.m_CentreY + p.m_ScaleY * y};
}

// The runs of a list of (x, y, pen) points as pixel segments; pen 0 starts a run.
template <class Points, class Get>
std::vector<Segment> Runs(const CMapProjection& p, const Points& points, Get get) {
    std::vector<Segment> out;
    bool have = false;
    Pixel last;
    for (const auto& point : points) {
        double x = 0, y = 0;
        int pen = 0;
        get(point, x, y, pen);
        const Pixel here = ExactPixel(p, x, y);
        if (pen != 0 && have) out.push_back({last, here});
        last = here;
        have = true;
    }
    return out;
}

TEST(OverlayOracle, BoundaryOverlayLandsOnTheConstellationBoundaries) {
    std::vector<uint8_t> conbound;
    ASSERT_TRUE(ReadWholeFile(SourceRoot() + "/data/root/Data/conbound.dat", conbound));
    ASSERT_EQ(conbound.size(), 12829u * 28);
    const std::string overlay = BoundaryOverlay(conbound);
    auto observer = TestObserver();
    const struct {
        const char* where;
        double raDeg, decDeg, fieldDeg;
    } charts[] = {{"Orion at 45 degrees", 83.8, 1.0, 45},
                  {"Orion at 90 degrees", 83.8, 1.0, 90},
                  {"the pole at 45 degrees", 0.0, 90.0, 45},
                  {"across 0h at 45 degrees", 0.0, 20.0, 45}};
    for (const auto& c : charts) {
        SCOPED_TRACE(c.where);
        const CMapProjection chart = ChartAbout(*observer, c.raDeg, c.decDeg, c.fieldDeg, 1920, 1080);
        COverlaySet set;
        set.SetProjection(chart);
        set.ParseText(overlay, *observer);
        CConstellations constellations;
        constellations.BuildBoundaries(chart, conbound);

        CSegmentGrid boundaries, overlays;
        for (const Segment& s : Runs(chart, constellations.Boundaries,
                                     [](const ConstellationBoundaryPoint&b, double&x, double&y, int&pen) {
                                         x = b.X, y = b.Y, pen = b.Pen;
                                     }))
            boundaries.Add(s);
        for (const Segment& s : Runs(chart, set.Items, [](const OverlayItem&i, double&x, double&y, int&pen) {
                 x = i.x, y = i.y, pen = i.code == kOverlayDraw ? 1 : 0;
             }))
            overlays.Add(s);
        ASSERT_GT(boundaries.Size(), 1000u);
        ASSERT_EQ(chart.m_Rotation, 0.0);
        ASSERT_GE(overlays.Size(), boundaries.Size());

        int far = 0, checked = 0;
        double worst = 0;
        for (const OverlayItem& i : set.Items) {
            if (i.code != kOverlayDraw) continue;
            const double d = boundaries.Distance(ExactPixel(chart, i.x, i.y));
            worst = std::max(worst, d);
            far += d > kPixelTol;
            ++checked;
        }
        EXPECT_EQ(far, 0) << "of " << checked << " overlay points; the worst " << worst << " px away";
        far = 0;
        for (const ConstellationBoundaryPoint& b : constellations.Boundaries) {
            far += overlays.Distance(ExactPixel(chart, b.X, b.Y)) > kPixelTol;
        }
        EXPECT_EQ(far, 0) << "boundary points off the overlay's lines";
    }
}

}  // namespace
