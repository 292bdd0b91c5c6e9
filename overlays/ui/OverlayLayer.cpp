/*
 * Turns the overlay set's items into device pixels and paints them as the small drawing program
 * they form: moves, draws and texts, mixed with items that change the pen, font or alignment for
 * what follows. Compute has the set place its items and builds m_Items, Reproject renews only the
 * pixels, and Draw walks both lists side by side. m_Items[i] must belong to set.Items[i], so a set
 * whose items have changed needs BuildScreenPoints before it is drawn.
 */
#include "OverlayLayer.h"

#include "AnnotationDrawing.h"
#include "ChartLayerContext.h"
#include "Codec.h"
#include "FontConvert.h"
#include "MapProjection.h"
#include "OverlayFile.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

namespace {

// The points of a line are gathered in a buffer of this many and drawn as one polyline; a full
// buffer is drawn and goes on from its last point.
constexpr int kBufferPoints = 1000;
// The largest font an overlay may ask for, in points.
constexpr int kMaxFontPoints = 1000;

// Decides between a definition's two colours; a painter without a device counts as a screen.
bool IsPrinter(const QPainter& dc) {
    const QPaintDevice* device = dc.device();
    return device && device->devType() == QInternal::Printer;
}

QColor DefinitionColour(ColourRef screen, ColourRef printer, bool printerDevice, int colourMode) {
    return AnnotationModeColour(static_cast<int32_t>(printerDevice ? printer : screen), colourMode);
}

Qt::PenStyle QtPenStyle(int style) {
    switch (style) {
        case kPenDash:
            return Qt::DashLine;
        case kPenDot:
            return Qt::DotLine;
        case kPenDashDot:
            return Qt::DashDotLine;
        case kPenDashDotDot:
            return Qt::DashDotDotLine;
        // A style the file gives that is none of the four above is drawn solid.
        default:
            return Qt::SolidLine;
    }
}

}  // namespace

int COverlayLayer::BuildScreenPoints(COverlaySet& set, const CMapProjection& projection) {
    m_Items.clear();
    m_Items.reserve(set.Items.size());
    for (const OverlayItem& item : set.Items) {
        OverlayScreenItem s;
        s.code = item.code;
        // Only these three codes have a position. The others still get an entry, at 0, 0, to keep
        // the two lists in step.
        if (item.code == kOverlayMove || item.code == kOverlayDraw || item.code == kOverlayText)
            projection.PlaneToScreen(item.x, item.y, s.x, s.y);
        m_Items.push_back(s);
    }
    return 1;
}

void COverlayLayer::Reproject(COverlaySet& set, const CMapProjection& projection) {
    // The codes are not refreshed, only the positions, so this serves as long as the set's items
    // are those last built. The shorter length guards the indexing when the lists differ.
    const size_t n = std::min(m_Items.size(), set.Items.size());
    for (size_t i = 0; i < n; ++i) {
        const OverlayItem& item = set.Items[i];
        if (item.code == kOverlayMove || item.code == kOverlayDraw || item.code == kOverlayText)
            projection.PlaneToScreen(item.x, item.y, m_Items[i].x, m_Items[i].y);
    }
}

void COverlayLayer::Draw(const COverlaySet& set, QPainter& dc, int colourMode, ColourRef labelColour) const {
    if (m_Items.empty()) return;
    const bool printer = IsPrinter(dc);
    const int dpiY = dc.device() ? dc.device()->logicalDpiY() : 96;
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setBrush(Qt::NoBrush);
    QPolygon buffer;
    buffer.reserve(kBufferPoints);
    // Draws the gathered line with the painter's present pen and empties the buffer. A lone point,
    // such as a move with no draw after it, leaves no mark.
    auto flush = [&dc, &buffer] {
        if (buffer.size() > 1) dc.drawPolyline(buffer);
        buffer.clear();
    };
    int horizontal = kAlignCentre, vertical = kAlignCentre;
    // Lines have the painter's pen until the file selects one. A text written before the file
    // selects a font takes the chart's label colour: the painter's pen (black on a fresh painter)
    // would vanish on the night sky.
    QPen linePen = dc.pen();
    QColor textColour = AnnotationModeColour(static_cast<int32_t>(labelColour), colourMode);
    const size_t n = std::min(m_Items.size(), set.Items.size());
    for (size_t i = 0; i < n; ++i) {
        const OverlayScreenItem& s = m_Items[i];
        const OverlayItem& item = set.Items[i];
        switch (s.code) {
            case kOverlayMove:
                // The line so far ends here; without this it would be joined to the new start.
                flush();
                buffer << QPoint(s.x, s.y);
                break;
            case kOverlayDraw:
                buffer << QPoint(s.x, s.y);
                if (buffer.size() >= kBufferPoints) {
                    // The last point is copied before flush clears the buffer, then starts the
                    // next run. 1000 points give 999 segments, and the next begins where they
                    // ended, so the line has no gap.
                    const QPoint last = buffer.back();
                    flush();
                    buffer << last;
                }
                break;
            case kOverlayText: {
                // The index comes from the item, so one outside the table skips the text; fonts
                // and pens are checked the same way.
                if (item.index < 0 || static_cast<size_t>(item.index) >= set.Texts.size()) break;
                const QString text = FromCp1252(set.Texts[static_cast<size_t>(item.index)]);
                const QFontMetrics metrics(dc.font(), dc.device());
                const int w = metrics.horizontalAdvance(text), h = metrics.height();
                // The point is the text's left edge, right edge or middle by the alignment: with
                // s.x 100 and a width of 40, x becomes 100, 60 or 80. The vertical case works
                // alike on the height.
                const int x = horizontal == kAlignStart ? s.x
                              : horizontal == kAlignEnd ? s.x - w
                                                        : s.x - w / 2;
                const int y = vertical == kAlignStart ? s.y : vertical == kAlignEnd ? s.y - h : s.y - h / 2;
                dc.setPen(textColour);
                dc.drawText(x, y + metrics.ascent(), text);
                // A line may still be waiting in the buffer, since a text does not flush it, and
                // it must be drawn in the line pen, not the text colour.
                dc.setPen(linePen);
                break;
            }
            case kOverlayFont: {
                if (item.index < 0 || static_cast<size_t>(item.index) >= set.FontDefs.size()) break;
                const OverlayFontDef& def = set.FontDefs[static_cast<size_t>(item.index)];
                // Starting from the present font means an empty face or a size of 0 keeps what was
                // selected before.
                QFont font = dc.font();
                if (!def.face.empty()) font.setFamily(FromCp1252(def.face));
                const int size = std::clamp(def.size, -kMaxFontPoints, kMaxFontPoints);
                // The size in points on the device's vertical resolution.
                const int pixels = std::abs(size * dpiY / 72);
                if (pixels > 0) font.setPixelSize(pixels);
                font.setWeight(def.bold ? QFont::Bold : QFont::Normal);
                font.setItalic(def.italic != 0);
                dc.setFont(font);
                textColour = DefinitionColour(def.screen, def.printer, printer, colourMode);
                break;
            }
            case kOverlayPen: {
                if (item.index < 0 || static_cast<size_t>(item.index) >= set.LineDefs.size()) break;
                // The points gathered so far belong to the old pen and must be drawn before it is
                // replaced.
                flush();
                const OverlayLineDef& def = set.LineDefs[static_cast<size_t>(item.index)];
                // Width in 1/288 inch.
                linePen = QPen(DefinitionColour(def.screen, def.printer, printer, colourMode),
                               AnnotationPenWidth(dpiY, def.width), QtPenStyle(def.style));
                dc.setPen(linePen);
                break;
            }
            case kOverlayAlign:
                // Both alignments are packed in one number: 18 gives horizontal 1 and vertical 2.
                // They hold until the next such item.
                horizontal = item.index / 16;
                vertical = item.index % 16;
                break;
            default:
                break;
        }
    }
    flush();
    dc.restore();
}

void COverlayLayer::ApplySelection(const CMapProjection& projection, COverlaySet& set, CObserverDoc& observer,
                                   CSolarSystem* solarSystem, std::vector<CatalogLevelRow>& rows) {
    // The order matters: the rows are taken back first, then the old parse is dropped so that
    // Compute works from the new selection. The screen items are rebuilt rather than reprojected
    // because the number of items may have changed.
    set.TakeSelection(rows);
    set.ClearParsed();
    set.Compute(observer, solarSystem, projection);
    BuildScreenPoints(set, projection);
}

// ---- The chart's passes ----

int COverlayLayer::Compute(const ChartComputeContext& cx, COverlaySet& set) {
    // The set must place its items first, as the screen points are made from their plane
    // positions.
    set.Compute(cx.Observer, cx.SolarSystem, cx.Projection);
    return BuildScreenPoints(set, cx.Projection);
}

void COverlayLayer::Reproject(const ChartComputeContext& cx, COverlaySet& set) {
    Reproject(set, cx.Projection);
}

void COverlayLayer::Draw(const ChartPaintContext& pc, const COverlaySet& set) const {
    // The screen's or the printer's table, as the device is.
    Draw(set, pc.Painter, pc.ColourMode, pc.Colours[kColourStarLabels].colour);
}

void COverlayLayer::SetViewLevel(int level, const LevelDefinition&, COverlaySet& set) {
    set.SetViewLevel(level);
}
