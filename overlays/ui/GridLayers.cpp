/*
 * Places, draws and stores the coordinate grids of a chart. BuildFromGrid copies a computed grid's
 * points together with their pixel positions, and Reproject later renews the pixels from those
 * copies without computing the grid again. Draw paints from the copies, and Visible, set by
 * SetViewLevel, the profile or a map file, decides how much of them appears. The alt-azimuth layer
 * also fills the ground; its horizon line comes from the copies, so they must be current for the
 * projection it is given.
 */
#include "GridLayers.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CoordGrid.h"
#include "FontConvert.h"
#include "HorizonGround.h"
#include "MapProjection.h"
#include "PixelLines.h"
#include "Profile.h"

#include <QFontMetrics>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QStaticText>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

struct LayerDefaults {
    const char* section;
    int visible, low, high, low2, high2;
};

// Indexed by CGridLayer::Kind, so the rows must keep the order of that enum. In the first row
// levels 3 to 5 show the whole grid, and the pair of -1 matches no level.
constexpr LayerDefaults kDefaults[] = {
    {"RADecGrid", 1, 3, 5, -1, -1},
    {"AltAzGrid", 2, 0, 2, 3, 5},
    {"EclipticGrid", 0, -1, -1, 0, 4},
    {"GalacticGrid", 0, -1, -1, -1, -1},
};

int DpiX(const QPainter& dc) {
    return dc.device() ? dc.device()->logicalDpiX() : 96;
}
int DpiY(const QPainter& dc) {
    return dc.device() ? dc.device()->logicalDpiY() : 96;
}

// Limits a profile value to -1 to 9, the stored form of the dialogs' 0 to 10: an entry of 50
// becomes 9 and one of -7 becomes -1.
int16_t ProfileLevel(const char* section, const char* key, int value) {
    return static_cast<int16_t>(std::clamp(GetProfileInt(section, key, value), -1, 9));
}

// Both ends count as inside. The test of low is needed because a range of -1 to 4 would otherwise
// contain level 2; with it, a low end of -1 switches the range off.
bool InRange(int level, int low, int high) {
    return low <= level && level <= high && low >= 0;
}

// The colour of an entry in a colour mode: black when printing in black, pure red at night.
ColourRef ModeColour(const ColourEntry& entry, int colourMode) {
    if (colourMode == kColourModeMono) return 0;
    if (colourMode == kColourModeRed) return RGBColour(255, 0, 0);
    return entry.colour;
}

QPen ModePen(const ColourEntry& entry, int colourMode) {
    ColourEntry e = entry;
    e.colour = ModeColour(entry, colourMode);
    return MakePen(e);
}

// The pixel runs of a line set: a move starts a run, a draw continues it; runs of two or more
// points are drawn as one polyline each.
void DrawRuns(QPainter& dc, const std::vector<GridScreenPoint>& points) {
    QPolygon run;
    auto flush = [&] {
        if (run.size() >= 2) DrawPixelPolyline(dc, run);
        run.clear();
    };
    for (const GridScreenPoint& p : points) {
        // The codes move, draw, draw, move, draw give two polylines, of three and of two points. A
        // point with another code is passed over without ending the run.
        if (p.code == kPenMove) {
            flush();
            run << QPoint(p.px, p.py);
        } else if (p.code == kPenDraw) {
            run << QPoint(p.px, p.py);
        }
    }
    // The last run has no move after it to end it.
    flush();
}

// Whether a label kind is placed as a longitude (to the left of and below its point).
bool IsLongitudeKind(int kind) {
    return kind == CCoordGrid::kLabelRA || kind == CCoordGrid::kLabelAzimuth ||
           kind == CCoordGrid::kLabelLongitude;
}

bool IsKnownKind(int kind) {
    return IsLongitudeKind(kind) || kind == CCoordGrid::kLabelDec || kind == CCoordGrid::kLabelAltitude ||
           kind == CCoordGrid::kLabelLatitude;
}

void Copy(const std::vector<GridPlanePoint>& from, std::vector<GridScreenPoint>& to,
          const CMapProjection& p) {
    // Swapping with an empty vector gives the old storage back, which clear would keep.
    std::vector<GridScreenPoint>().swap(to);
    to.reserve(from.size());
    for (const GridPlanePoint& point : from) {
        GridScreenPoint s{point.code, point.x, point.y, 0, 0};
        p.PlaneToScreen(s.x, s.y, s.px, s.py);
        to.push_back(s);
    }
}

// Starts from the stored plane positions and not from the old pixels, so rounding to whole pixels
// does not add up over many scrolls.
void Project(std::vector<GridScreenPoint>& points, const CMapProjection& p) {
    for (GridScreenPoint& s : points)
        p.PlaneToScreen(s.x, s.y, s.px, s.py);
}

}  // namespace

CGridLayer::CGridLayer(Kind kind) : m_Kind(kind) {
    const LayerDefaults& d = kDefaults[kind];
    Visible = static_cast<int16_t>(std::clamp(GetProfileInt(d.section, "Visible", d.visible), 0, 2));
    LevelLow = ProfileLevel(d.section, "LevelLow", d.low);
    LevelHigh = ProfileLevel(d.section, "LevelHigh", d.high);
    LevelLow2 = ProfileLevel(d.section, "LevelLow2", d.low2);
    LevelHigh2 = ProfileLevel(d.section, "LevelHigh2", d.high2);
}

const char* CGridLayer::Section() const {
    return kDefaults[m_Kind].section;
}

void CGridLayer::SaveSettings() const {
    const char* section = Section();
    WriteProfileInt(section, "Visible", Visible);
    WriteProfileInt(section, "LevelLow", LevelLow);
    WriteProfileInt(section, "LevelHigh", LevelHigh);
    WriteProfileInt(section, "LevelLow2", LevelLow2);
    WriteProfileInt(section, "LevelHigh2", LevelHigh2);
}

// The first range wins where the two overlap. With the alt-azimuth defaults, levels 0 to 2 give 2,
// levels 3 to 5 give 1 and level 6 gives 0.
void CGridLayer::SetViewLevel(int level) {
    if (InRange(level, LevelLow, LevelHigh))
        Visible = 2;
    else if (InRange(level, LevelLow2, LevelHigh2))
        Visible = 1;
    else
        Visible = 0;
}

int CGridLayer::BuildFromGrid(const CCoordGrid& grid, const CMapProjection& projection) {
    Copy(grid.Lines, Lines, projection);
    Copy(grid.SecondLines, SecondLines, projection);
    Copy(grid.Labels, Labels, projection);
    Copy(grid.SecondLabels, SecondLabels, projection);
    return 1;
}

void CGridLayer::Reproject(const CMapProjection& projection) {
    for (std::vector<GridScreenPoint>* points : {&Lines, &SecondLines, &Labels, &SecondLabels})
        Project(*points, projection);
}

// Right ascension comes in minutes of time: 120 gives 2h, 90 gives 1h30m and 65 gives 1h05m. Other
// kinds are whole degrees.
QString CGridLayer::LabelText(int kind, int value) {
    if (kind == CCoordGrid::kLabelRA) {
        if (value % 60 == 0) return QString::asprintf("%dh", value / 60);
        return QString::asprintf("%dh%02dm", value / 60, value % 60);
    }
    return QString::asprintf("%d", value) + QChar(0x00B0);
}

// Gives the boxes without a painter. It shares PlaceLabels with Draw, so equal metrics and
// resolution give equal positions.
std::vector<CGridLayer::LabelBox> CGridLayer::LabelBoxes(const QFontMetrics& metrics, int dpiX, int dpiY,
                                                         bool labelVisible) const {
    // Label texts repeat along every line (the same declination on each meridian): each is
    // measured once.
    QHash<int32_t, LaidOutText> texts;
    // The key is the whole code, so 30 degrees and 30 minutes do not share a text. The reference
    // points into the hash and may not outlast the next insertion, so PlaceLabels must finish with
    // one before it asks for another.
    return PlaceLabels(
        [&](int32_t code) -> const LaidOutText& {
            auto it = texts.find(code);
            if (it == texts.end()) {
                const QString text = LabelText(GridLabelKind(code), GridLabelValue(code));
                it = texts.insert(code, LaidOutText{text, QStaticText(), metrics.horizontalAdvance(text)});
            }
            return it.value();
        },
        metrics.height(), dpiX, dpiY, labelVisible);
}

// Puts the reference circle's labels first and the grid's after them; Draw relies on this order,
// since its first loop stops at the first box not marked second. The result is empty when the
// layer is hidden or labels are off.
std::vector<CGridLayer::LabelBox> CGridLayer::PlaceLabels(
    const std::function<const LaidOutText&(int32_t code)>& shape, int h, int dpiX, int dpiY,
    bool labelVisible) const {
    std::vector<LabelBox> boxes;
    if (Visible == 0 || !labelVisible) return boxes;
    (void)dpiX;
    // A twentieth of an inch, the arm length of the cross in Draw: 4 pixels at 96 dpi.
    const int ty = dpiY / 20;
    boxes.reserve(SecondLabels.size() + (Visible == 2 ? Labels.size() : 0));
    for (const GridScreenPoint& p : SecondLabels) {
        if (!IsKnownKind(GridLabelKind(p.code))) continue;
        const LaidOutText& laidOut = shape(p.code);
        LabelBox box;
        box.text = laidOut.text;
        box.code = p.code;
        box.anchor = QPoint(p.px, p.py);
        box.second = true;
        const int w = laidOut.width;
        // Odd widths round to the left under a cross: a text 31 wide starts at px - 16. With the
        // whole grid the circle's labels go left of and below the point, whatever their kind.
        if (Visible == 1) {
            // Centred under the cross.
            box.rect = QRect(p.px - w + w / 2, p.py + ty, w, h);
            box.cross = true;
        } else {
            box.rect = QRect(p.px - w, p.py, w, h);
        }
        boxes.push_back(box);
    }
    if (Visible != 2) return boxes;
    for (const GridScreenPoint& p : Labels) {
        const int kind = GridLabelKind(p.code);
        if (!IsKnownKind(kind)) continue;
        const LaidOutText& laidOut = shape(p.code);
        LabelBox box;
        box.text = laidOut.text;
        box.code = p.code;
        box.anchor = QPoint(p.px, p.py);
        const int w = laidOut.width;
        // A longitude box has its top right corner at the point, a latitude box its bottom left.
        // For a text of 20 by 12 at (100, 50) the boxes start at (80, 50) and (100, 38).
        box.rect = IsLongitudeKind(kind) ? QRect(p.px - w, p.py, w, h) : QRect(p.px, p.py - h, w, h);
        boxes.push_back(box);
    }
    return boxes;
}

// Must run before LayOut in each painting, because m_Texts is keyed by label code alone and would
// otherwise return texts laid out in the former font. The height in the key tells apart the same
// font at two resolutions.
void CGridLayer::UseTextFont(const QFont& font, const QFontMetrics& metrics) const {
    // The texts stay laid out while the font (and the device's resolution in it) stays the same.
    const QString key = font.key() + QString::number(metrics.height());
    if (key == m_TextFont) return;
    m_Texts.clear();
    m_TextFont = key;
}

// The cache changes inside const drawing, so two threads must not draw one layer at once.
const CGridLayer::LaidOutText& CGridLayer::LayOut(int32_t code, const QFont& font,
                                                  const QFontMetrics& metrics) const {
    auto it = m_Texts.find(code);
    if (it == m_Texts.end()) {
        const QString text = LabelText(GridLabelKind(code), GridLabelValue(code));
        LaidOutText laidOut{text, QStaticText(text), metrics.horizontalAdvance(text)};
        laidOut.laidOut.setTextFormat(Qt::PlainText);
        laidOut.laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.laidOut.prepare(QTransform(), font);
        it = m_Texts.insert(code, laidOut);
    }
    return it.value();
}

// The grid argument supplies just the labels switch; the positions come from the copies, so
// BuildFromGrid or Reproject must have run for the projection in use.
void CGridLayer::Draw(QPainter& dc, const CCoordGrid& grid, const ColourEntry& lines,
                      const ColourEntry& mainLine, const ColourEntry& labels, const LogFont& font,
                      int colourMode) const {
    if (Visible == 0) return;
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setBrush(Qt::NoBrush);
    const QPen gridPen = ModePen(lines, colourMode), mainPen = ModePen(mainLine, colourMode);
    const QColor textColour = ToQColor(ModeColour(labels, colourMode));
    const int dpiX = DpiX(dc), dpiY = DpiY(dc);
    dc.setFont(FontFromLogFont(font, dpiY));
    const QFontMetrics metrics(dc.font(), dc.device());
    UseTextFont(dc.font(), metrics);
    const QFont textFont = dc.font();
    const std::vector<LabelBox> boxes =
        PlaceLabels([&](int32_t code) -> const LaidOutText& { return LayOut(code, textFont, metrics); },
                    metrics.height(), dpiX, dpiY, grid.LabelVisible != 0);
    // Text stands with its top-left corner at the box's.
    auto text = [&](const LabelBox& box) {
        dc.drawStaticText(box.rect.topLeft(), LayOut(box.code, textFont, metrics).laidOut);
    };

    // The reference circle and its labels, each under a cross when the circle is shown alone.
    dc.setPen(mainPen);
    DrawRuns(dc, SecondLines);
    const int tx = dpiX / 20, ty = dpiY / 20;
    size_t next = 0;
    for (; next < boxes.size() && boxes[next].second; ++next) {
        const LabelBox& box = boxes[next];
        if (box.cross) {
            dc.setPen(mainPen);
            dc.drawLine(box.anchor.x() - tx, box.anchor.y(), box.anchor.x() + tx + 1, box.anchor.y());
            dc.drawLine(box.anchor.x(), box.anchor.y() - ty, box.anchor.x(), box.anchor.y() + ty + 1);
        }
        dc.setPen(textColour);
        text(box);
    }
    if (Visible == 2) {
        dc.setPen(gridPen);
        DrawRuns(dc, Lines);
        dc.setPen(textColour);
        for (; next < boxes.size(); ++next)
            text(boxes[next]);
    }
    dc.restore();
}

void CGridLayer::WriteMapFile(CBinaryWriter& file) const {
    for (int16_t v : {Visible, LevelLow, LevelHigh, LevelLow2, LevelHigh2})
        file.WriteI16(v);
}

void CGridLayer::ReadMapFile(CBinaryReader& file, int version) {
    if (m_Kind == kEcliptic || m_Kind == kGalactic) {
        // Such files hold no block for these layers, so reading here would take bytes that belong
        // to what follows; the current values stay.
        if (version < 6) return;
        Visible = file.ReadI16();
        LevelLow = file.ReadI16();
        LevelHigh = file.ReadI16();
        LevelLow2 = file.ReadI16();
        LevelHigh2 = file.ReadI16();
        return;
    }
    // The RA/Dec layer.
    Visible = file.ReadI16();
    // The block grew with the version: 2 bytes up to version 4, 6 in version 5 and 10 from version
    // 6. Fields the file lacks keep their values.
    if (version >= 5) {
        LevelLow = file.ReadI16();
        LevelHigh = file.ReadI16();
    }
    if (version >= 6) {
        LevelLow2 = file.ReadI16();
        LevelHigh2 = file.ReadI16();
    }
}

// ---- Alt-azimuth layer and the solid horizon ----

CAltAzGridLayer::CAltAzGridLayer() : CGridLayer(kAltAz) {
    SolidHorizonLevelLow = ProfileLevel("AltAzGrid", "SolidHorizonLevelLow", 0);
    SolidHorizonLevelHigh = ProfileLevel("AltAzGrid", "SolidHorizonLevelHigh", 2);
}

// Not virtual: a call through a CGridLayer reference would set Visible but leave SolidHorizon as
// it was.
void CAltAzGridLayer::SetViewLevel(int level) {
    CGridLayer::SetViewLevel(level);
    SolidHorizon = InRange(level, SolidHorizonLevelLow, SolidHorizonLevelHigh) ? 1 : 0;
}

void CAltAzGridLayer::SaveSettings() const {
    CGridLayer::SaveSettings();
    WriteProfileInt("AltAzGrid", "SolidHorizonLevelLow", SolidHorizonLevelLow);
    WriteProfileInt("AltAzGrid", "SolidHorizonLevelHigh", SolidHorizonLevelHigh);
}

ColourRef CAltAzGridLayer::GroundColour(const ColourEntry& fill, int colourMode) {
    if (colourMode == kColourModeMono) return RGBColour(192, 192, 192);
    if (colourMode == kColourModeRed) return RGBColour(64, 0, 0);
    return fill.colour;
}

QTransform PlaneToDeviceTransform(const CMapProjection& p) {
    // x' = cx - fh sx (x cos r - y sin r),  y' = cy + fv sy (x sin r + y cos r)
    const double sx = p.m_ScaleX * p.m_FlipH, sy = p.m_ScaleY * p.m_FlipV;
    // QTransform takes both factors of x before those of y. Without rotation and with flip factors
    // of 1, at a scale of 100 and centre (400, 300), the point (1, 0.5) goes to (300, 350).
    return QTransform(-sx * p.m_CosRotation, sy * p.m_SinRotation, sx * p.m_SinRotation, sy * p.m_CosRotation,
                      p.m_CentreX, p.m_CentreY);
}

void CAltAzGridLayer::DrawSolidHorizon(QPainter& dc, CObserverDoc& observer, const CMapProjection& projection,
                                       const ColourEntry& fill, int colourMode) const {
    if (!SolidHorizon) return;
    const QColor colour = ToQColor(GroundColour(fill, colourMode));
    const DeviceRect& r = projection.m_Rect;
    if (r.Width() <= 0 || r.Height() <= 0) return;
    // What is wanted of the plane: a circle about the centre that holds the chart's corners.
    double reach = 0;
    for (const auto& [px, py] :
         {std::pair{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}}) {
        double x = 0, y = 0;
        projection.ScreenToPlane(px, py, x, y);
        reach = std::max(reach, std::hypot(x, y));
    }
    const double scale = std::max(std::fabs(projection.m_ScaleX), std::fabs(projection.m_ScaleY));
    // Written as a negation so that NaN fails it too; a scale of zero would divide by zero below.
    if (!(scale > 0) || !std::isfinite(reach)) return;
    // The margin of 2 percent and 4 pixels keeps the outer edge of the ground beyond the visible
    // corners: a reach of 1.25 at scale 400 becomes 1.285.
    reach = reach * 1.02 + 4.0 / scale;
    // Chords within a fifth of a pixel of the horizon.
    const PlaneRegion ground = GroundOnPlane(observer, projection, reach, 0.2 / scale);

    dc.save();
    // The ground reaches past the chart, so it is cut at the edge; intersecting keeps a clip the
    // caller has set.
    dc.setClipRect(QRect(r.left, r.top, r.Width(), r.Height()), Qt::IntersectClip);
    dc.setPen(Qt::NoPen);
    dc.setBrush(colour);
    if (ground.kind == PlaneRegion::kAll) {
        dc.drawRect(QRect(r.left, r.top, r.Width(), r.Height()));
    } else if (ground.kind == PlaneRegion::kRings) {
        const QTransform toDevice = PlaneToDeviceTransform(projection);
        QPainterPath path;
        // A ring inside another one cuts a hole, whichever way the two run.
        path.setFillRule(Qt::OddEvenFill);
        for (const std::vector<PlaneXY>& ring : ground.rings) {
            QPolygonF polygon;
            polygon.reserve(static_cast<qsizetype>(ring.size()));
            for (const PlaneXY& p : ring)
                polygon << toDevice.map(QPointF(p.x, p.y));
            path.addPolygon(polygon);
            path.closeSubpath();
        }
        dc.drawPath(path);
    }
    dc.restore();
    // The horizon line over the ground's edge, in the ground's colour.
    dc.save();
    dc.setBrush(Qt::NoBrush);
    dc.setPen(QPen(colour, 0, Qt::SolidLine));
    DrawRuns(dc, SecondLines);
    dc.restore();
}

void CAltAzGridLayer::WriteMapFile(CBinaryWriter& file) const {
    CGridLayer::WriteMapFile(file);
    file.WriteI16(SolidHorizon ? 1 : 0);
    file.WriteI16(SolidHorizonLevelLow);
    file.WriteI16(SolidHorizonLevelHigh);
}

// Does not use the base version, which would read Visible whatever the version: an alt-azimuth
// block has nothing before version 5, 6 bytes in version 5, 10 in versions 6 to 9 and 16 from
// version 10.
void CAltAzGridLayer::ReadMapFile(CBinaryReader& file, int version) {
    if (version >= 5) {
        Visible = file.ReadI16();
        LevelLow = file.ReadI16();
        LevelHigh = file.ReadI16();
    }
    if (version >= 6) {
        LevelLow2 = file.ReadI16();
        LevelHigh2 = file.ReadI16();
    }
    if (version >= 10) {
        SolidHorizon = file.ReadI16() == 1 ? 1 : 0;
        SolidHorizonLevelLow = file.ReadI16();
        SolidHorizonLevelHigh = file.ReadI16();
    }
}

// Without the skip, the reads after it would start two bytes early in these files.
void SkipLegacyMapFileField(CBinaryReader& file, int version) {
    if (version >= 2 && version <= 5) file.Skip(2);
}

// ---- The chart's passes ----

namespace {

// The colour roles of a grid's lines, reference circle and labels, and its label font, by kind.
struct GridRoles {
    int Lines, MainLine, Labels, Font;
};
// Rows in the order of CGridLayer::Kind, which indexes them.
constexpr GridRoles kGridRoles[] = {
    {kColourRADecGridLines, kColourCelestialEquator, kColourRADecGridLabels, kFontRADecGridLabels},
    {kColourAltAzGridLines, kColourHorizon, kColourAltAzGridLabels, kFontAltAzGridLabels},
    {kColourEclipticGridLines, kColourEcliptic, kColourEclipticGridLabels, kFontEclipticGridLabels},
    {kColourGalacticGridLines, kColourGalacticEquator, kColourGalacticGridLabels, kFontGalacticGridLabels},
};

}  // namespace

void CGridLayer::Reproject(const ChartComputeContext& cx) {
    Reproject(cx.Projection);
}

void CGridLayer::Draw(const ChartPaintContext& pc, const CCoordGrid& grid) const {
    const GridRoles& roles = kGridRoles[m_Kind];
    Draw(pc.Painter, grid, pc.Colours[roles.Lines], pc.Colours[roles.MainLine], pc.Colours[roles.Labels],
         pc.Fonts[roles.Font], pc.ColourMode);
}

// The observer is dereferenced before SolidHorizon is tested, so the context must carry one even
// while the horizon is off.
void CAltAzGridLayer::DrawSolidHorizon(const ChartPaintContext& pc) const {
    DrawSolidHorizon(pc.Painter, *pc.Observer, pc.Projection, pc.Colours[kColourHorizonFill], pc.ColourMode);
}
