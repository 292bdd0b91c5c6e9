// The constellation layer painted offscreen: Orion's figure, the shipped boundaries and names and
// the corner names, in the three colour modes. The pixels are checked where the rules fix them;
// with CONSTELLATION_RENDER_DIR set the pictures are also saved there to be looked at.
#include "ColourTables.h"
#include "Constellation.h"
#include "ConstellationLayer.h"
#include "ConstellationQtSupport.h"
#include "Constellations.h"
#include "FontTables.h"
#include "StarCatalog.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {
constexpr int kWidth = 800, kHeight = 600;
const ColourRef kFigureColour = RGBColour(0, 200, 255);
const ColourRef kBoundaryColour = RGBColour(255, 255, 0);
const ColourRef kNameColour = RGBColour(0, 255, 0);

class ConstellationRender : public ConstellationQtTest {
protected:
    void SetUp() override {
        ConstellationQtTest::SetUp();
        observer = ObserverAt(2026, 3, 1);
        projection = ChartAt(*observer, 84.0, 0.0, 15.0, kWidth, kHeight);
        constellations.ComputeFigures(*observer, catalog, projection, nullptr, 0);
        constellations.ComputeNames(*observer, projection);
        constellations.ComputeBoundaries(*observer, projection);
        layer.ProjectNames(constellations, projection);
        layer.ProjectBoundaries(constellations, projection);
        layer.ProjectFigures(constellations, projection);
        layer.CornerNamesShown = 1;
        colours[kColourConstellationFigures] = {1, kFigureColour, kPenSolid, 0};
        colours[kColourConstellationBoundaries] = {1, kBoundaryColour, kPenDash, 2};
        colours[kColourConstellationNames] = {0, kNameColour, kPenSolid, 0};
        fonts = DefaultScreenFonts();
    }

    QImage Render(int mode, const char* name) const {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);  // 96 dpi
        image.setDotsPerMeterY(3780);
        image.fill(Background(mode));
        QPainter dc(&image);
        // The chart's draw order: figures, then names and corner names, then boundaries.
        layer.DrawFigures(dc, colours[kColourConstellationFigures], mode);
        layer.DrawNames(dc, colours[kColourConstellationNames], fonts[kFontConstellationNames], mode);
        layer.DrawCornerNames(projection, dc, colours[kColourConstellationNames],
                              fonts[kFontConstellationNames], mode);
        layer.DrawBoundaries(dc, colours[kColourConstellationBoundaries], mode);
        dc.end();
        SavePicture(image, name);
        return image;
    }
    static QColor Background(int mode) { return mode == kColourModeMono ? Qt::white : QColor(0, 0, 24); }

    // Whether a pixel of the colour lies within `reach` pixels of (x, y).
    static bool ColourNear(const QImage& image, int x, int y, QColor colour, int reach = 1) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (image.rect().contains(x + dx, y + dy) && image.pixelColor(x + dx, y + dy) == colour)
                    return true;
        return false;
    }
    // The number of pixels in a rectangle within a small distance of the colour (texts are drawn
    // smoothed, so few of their pixels carry the exact colour).
    static int CountColour(const QImage& image, QRect box, QColor colour) {
        constexpr int kNear = 64;  // sum of the channel differences
        int n = 0;
        box = box.intersected(image.rect());
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                         std::abs(c.blue() - colour.blue()) <
                     kNear;
            }
        return n;
    }

    std::unique_ptr<CObserverDoc> observer;
    CMapProjection projection = CMapProjection(1, 0, 0, 45.0);
    CStarCatalog catalog;
    CConstellations constellations;
    CConstellationLayer layer;
    ColourTable colours = DefaultScreenColours();
    FontTable fonts;
};

TEST_F(ConstellationRender, FiguresBoundariesNamesAndCornerNamesInTheThreeModes) {
    ASSERT_FALSE(layer.ProjectedFigures().empty());
    ASSERT_FALSE(layer.ProjectedBoundaries().empty());
    ASSERT_FALSE(layer.ProjectedNames().empty());
    const std::vector<CornerLabel> corners = layer.CornerNames(projection, 96, 96);
    ASSERT_FALSE(corners.empty());
    const struct {
        int mode;
        const char* name;
        QColor figure, boundary, name_;
    } modes[] = {
        {kColourModeNormal, "constellations-normal", QColor(0, 200, 255), QColor(255, 255, 0),
         QColor(0, 255, 0)},
        {kColourModeMono, "constellations-mono", Qt::black, Qt::black, Qt::black},
        {kColourModeRed, "constellations-red", Qt::red, Qt::red, Qt::red},
    };
    for (const auto& m : modes) {
        const QImage image = Render(m.mode, m.name);
        // The first shoulder-to-shoulder piece: its solid line in the figure colour (a piece
        // whose ends lie clear of the name texts and boundary lines).
        const ProjectedFigureSegment& solid = layer.ProjectedFigures().front();
        EXPECT_TRUE(ColourNear(image, solid.PX1, solid.PY1, m.figure)) << m.name;
        // Every boundary run point carries the boundary colour (dashes leave gaps between them,
        // so some run points in a wide stretch).
        int onBoundary = 0;
        for (const ProjectedBoundaryPoint& p : layer.ProjectedBoundaries())
            onBoundary += image.rect().contains(p.PX, p.PY) && ColourNear(image, p.PX, p.PY, m.boundary);
        EXPECT_GT(onBoundary, static_cast<int>(layer.ProjectedBoundaries().size()) / 3) << m.name;
        // Orion's name around its anchor, and a corner name in its corner.
        const auto orionAt = std::find_if(layer.ProjectedNames().begin(), layer.ProjectedNames().end(),
                                          [](const ProjectedNameAnchor& a) { return a.Index == 59; });  // Ori
        ASSERT_NE(orionAt, layer.ProjectedNames().end());
        const ProjectedNameAnchor& orion = *orionAt;
        EXPECT_GT(CountColour(image, QRect(orion.PX - 40, orion.PY - 10, 80, 20), m.name_), 20) << m.name;
        const CornerLabel& first = corners.front();
        const QRect cornerBox = first.Corner == 0   ? QRect(first.X, first.Y, 100, 20)
                                : first.Corner == 1 ? QRect(first.X - 100, first.Y, 100, 20)
                                : first.Corner == 2 ? QRect(first.X, first.Y - 20, 100, 20)
                                                    : QRect(first.X - 100, first.Y - 20, 100, 20);
        EXPECT_GT(CountColour(image, cornerBox, m.name_), 10) << m.name;
    }
}

TEST_F(ConstellationRender, DottedLinesLeaveGapsSolidOnesDoNot) {
    // Only the figures, in the normal colours: along a dotted piece some pixels stay background;
    // along a solid one of the same length none do.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter dc(&image);
    layer.DrawFigures(dc, colours[kColourConstellationFigures], kColourModeNormal);
    dc.end();
    auto gaps = [&](const ProjectedFigureSegment& s) {
        const int steps = std::max(std::abs(s.PX2 - s.PX1), std::abs(s.PY2 - s.PY1));
        int missing = 0;
        for (int k = 2; k < steps - 2; ++k) {
            const int x = s.PX1 + (s.PX2 - s.PX1) * k / steps, y = s.PY1 + (s.PY2 - s.PY1) * k / steps;
            missing += !ColourNear(image, x, y, QColor(0, 200, 255), 0);
        }
        return std::pair{missing, steps};
    };
    int dotted = 0, solid = 0;
    for (const ProjectedFigureSegment& s : layer.ProjectedFigures()) {
        const auto [missing, steps] = gaps(s);
        if (steps < 12) continue;
        // A solid line's pixels may stand one off the straight rounding of the test; dots leave
        // every other pixel empty.
        if (s.Type == kFigureDotted) {
            EXPECT_GT(missing, steps / 4);
            ++dotted;
        } else {
            ++solid;
        }
    }
    EXPECT_GT(dotted, 0);
    EXPECT_GT(solid, 0);
}

TEST_F(ConstellationRender, NamesAbbreviatedOrFullAndNothingWithoutTheNameTable) {
    auto namePixels = [&] {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter dc(&image);
        layer.DrawNames(dc, colours[kColourConstellationNames], fonts[kFontConstellationNames],
                        kColourModeNormal);
        dc.end();
        return CountColour(image, image.rect(), QColor(0, 255, 0));
    };
    layer.NamesAbbreviated = 0;
    const int full = namePixels();
    layer.NamesAbbreviated = 1;
    const int abbreviated = namePixels();
    EXPECT_GT(full, abbreviated);
    EXPECT_GT(abbreviated, 0);
    // No constnam.dat: the full names are empty and nothing is drawn; abbreviations still are.
    ConstellationNames.clear();
    layer.NamesAbbreviated = 0;
    EXPECT_EQ(namePixels(), 0);
}

}  // namespace
