/*
 * Draws the scale bar and the compass rose, and keeps the visible flag and level range behind
 * each. The constructor takes the settings from the profile, a chart file's block may replace
 * them, and SetViewLevel turns the range into the flag. LayoutCompass, ChooseScaleBar and
 * LayoutScaleBar supply the geometry; the code here measures the text, converts rectangles and
 * paints. The scale bar needs Compute before Draw, because Draw paints the bar last chosen.
 * Neither Draw looks at Visible, so that test is left to the caller.
 */
#include "MarkLayers.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ChartLayerContext.h"
#include "DeviceMetrics.h"
#include "FontConvert.h"
#include "MapProjection.h"
#include "ObserverStrings.h"
#include "Profile.h"
#include "StringTable.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace {

// A painter without a device counts as 96 dots per inch, so the layouts still get a resolution.
int DpiX(const QPainter& dc) {
    return dc.device() ? dc.device()->logicalDpiX() : 96;
}
int DpiY(const QPainter& dc) {
    return dc.device() ? dc.device()->logicalDpiY() : 96;
}

DeviceRect ToDeviceRect(const QRect& rect) {
    // Right and bottom come out exclusive: left 10 and width 100 give 110, where QRect::right()
    // would say 109.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// The pen and text colour of a mark: the entry's own pen, or its style in the thinnest pen in
// black (printing in black) or pure red (night vision).
QPen MarkPen(const ColourEntry& entry, int colourMode) {
    ColourEntry e = entry;
    if (colourMode == kColourModeMono || colourMode == kColourModeRed) {
        e.colour = colourMode == kColourModeMono ? 0 : RGBColour(255, 0, 0);
        // Only colour and width change in the copy; the entry's style reaches MakePen as it was.
        e.penWidth = 0;
    }
    return MakePen(e);
}

}  // namespace

// ---- Level-ranged layers ----

CLevelledLayer::CLevelledLayer(const char* section, bool visibleKey, int visible, int low, int high)
    : m_Section(section), m_VisibleKey(visibleKey) {
    Visible = visibleKey ? (GetProfileInt(section, "Visible", visible) != 0 ? 1 : 0) : 0;
    // Profile values outside -1..9 are pulled to the nearer end: a LevelHigh of 12 becomes 9.
    LevelLow = static_cast<int16_t>(std::clamp(GetProfileInt(section, "LevelLow", low), -1, 9));
    LevelHigh = static_cast<int16_t>(std::clamp(GetProfileInt(section, "LevelHigh", high), -1, 9));
}

void CLevelledLayer::SetViewLevel(int level) {
    // The first test makes -1 mean never: with -1..9, level 5 would otherwise lie inside the
    // range. With 6..9, level 5 gives 0 and level 6 gives 1.
    Visible = LevelLow >= 0 && LevelLow <= level && level <= LevelHigh ? 1 : 0;
}

void CLevelledLayer::SaveSettings() const {
    if (m_VisibleKey) WriteProfileInt(m_Section, "Visible", Visible);
    WriteProfileInt(m_Section, "LevelLow", LevelLow);
    WriteProfileInt(m_Section, "LevelHigh", LevelHigh);
}

void CLevelledLayer::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(Visible ? 1 : 0);
    file.WriteI16(LevelLow);
    file.WriteI16(LevelHigh);
}

void CLevelledLayer::ReadBlock(CBinaryReader& file, int version, int firstVersion, int levelsVersion) {
    // Nothing may be read when the file is too old to hold the block, or whatever follows would be
    // read from the wrong place. The fields then keep their values; for the scale bar, a version 4
    // file sets the flag and leaves the levels alone.
    if (version < firstVersion) return;
    Visible = file.ReadI16() != 0 ? 1 : 0;
    if (version < levelsVersion) return;
    LevelLow = file.ReadI16();
    LevelHigh = file.ReadI16();
}

// ---- Compass rose ----

CCompassLayer::CCompassLayer() : CLevelledLayer("Compass", true, 0, -1, -1) {}

QString CCompassLayer::Letter(int letter) {
    RegisterObserverStrings();
    static const char kFallback[] = "NSWE";
    // The four string ids must follow one another in the order of kFallback. A letter outside 0..3
    // is clamped, and a word that loads empty gives the fallback letter.
    const QString word = QString::fromStdString(LoadResString(IDS_NORTH + std::clamp(letter, 0, 3)));
    return word.isEmpty() ? QString(QChar(kFallback[std::clamp(letter, 0, 3)])) : word.left(1);
}

CompassLayout CCompassLayer::Layout(QPainter& dc, const QRect& rect, double rotation, bool flipVertical,
                                    bool flipHorizontal, const LogFont& font) {
    // Font and device must be the ones Draw paints with, or the letters would be placed for
    // another size.
    const QFontMetrics metrics(FontFromLogFont(font, DpiY(dc)), dc.device());
    std::array<int, 4> widths{}, heights{};
    for (int i = 0; i < 4; ++i) {
        widths[static_cast<size_t>(i)] = metrics.horizontalAdvance(Letter(i));
        heights[static_cast<size_t>(i)] = metrics.height();
    }
    return LayoutCompass(ToDeviceRect(rect), rotation, flipVertical, flipHorizontal, DpiX(dc), DpiY(dc),
                         widths, heights);
}

void CCompassLayer::Draw(QPainter& dc, const QRect& rect, double rotation, bool flipVertical,
                         bool flipHorizontal, const ColourEntry& colour, const LogFont& font,
                         int colourMode) const {
    const CompassLayout layout = Layout(dc, rect, rotation, flipVertical, flipHorizontal, font);
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setFont(FontFromLogFont(font, DpiY(dc)));
    const QPen pen = MarkPen(colour, colourMode);
    dc.setPen(pen);
    for (const auto& stroke : layout.strokes)
        dc.drawLine(stroke[0].x, stroke[0].y, stroke[1].x, stroke[1].y);
    dc.setPen(pen.color());
    const QFontMetrics metrics(dc.font(), dc.device());
    // The layout gives the top left of each letter while drawText takes the baseline, hence the
    // ascent. layout.letter says which direction's letter belongs at place i.
    for (size_t i = 0; i < 4; ++i)
        dc.drawText(layout.letterTopLeft[i].x, layout.letterTopLeft[i].y + metrics.ascent(),
                    Letter(layout.letter[i]));
    dc.restore();
}

// ---- Scale bar ----

CScaleLineLayer::CScaleLineLayer() : CLevelledLayer("ScaleLine", true, 0, 6, 9) {}

QString CScaleLineLayer::LabelText(int length) {
    // Integer division gives whole units: 30 reads as 30 seconds, 300 as 5 minutes, 7200 as 2
    // degrees. A remainder would be dropped, 90 reading as 1 minute.
    if (length < 60) return QString::asprintf("%d\"", length);
    if (length < 3600) return QString::asprintf("%d'", length / 60);
    return QString::asprintf("%d", length / 3600) + QChar(0x00B0);
}

int CScaleLineLayer::ChooseLength(const DeviceMetrics& dc, double span, const QRect& rect, int spanKind) {
    // The choice stays in m_Choice for Draw and the accessors until the next call.
    m_Choice = ChooseScaleBar(ToDeviceRect(rect), span, spanKind, dc.dpiX, dc.dpiY);
    return m_Choice.pixels;
}

void CScaleLineLayer::Draw(QPainter& dc, const QRect& rect, int corner, const ColourEntry& colour,
                           const LogFont& font, int colourMode) const {
    if (!m_Choice.drawn) return;
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setFont(FontFromLogFont(font, DpiY(dc)));
    const QFontMetrics metrics(dc.font(), dc.device());
    const QString label = LabelText(m_Choice.length);
    const int pixels = m_Choice.pixels;
    const ScaleBarLayout layout = LayoutScaleBar(ToDeviceRect(rect), corner, pixels, DpiX(dc), DpiY(dc),
                                                 metrics.horizontalAdvance(label), metrics.height());
    const QPen pen = MarkPen(colour, colourMode);
    dc.setPen(pen);
    // The bar runs right from its left end, with an upright mark reaching markHalf pixels up and
    // down at both ends.
    const int x = layout.left.x, y = layout.left.y, g = layout.markHalf;
    dc.drawLine(x, y - g, x, y + g + 1);
    dc.drawLine(x, y, x + pixels, y);
    dc.drawLine(x + pixels, y - g, x + pixels, y + g + 1);
    dc.setPen(pen.color());
    dc.drawText(layout.labelTopLeft.x, layout.labelTopLeft.y + metrics.ascent(), label);
    dc.restore();
}

// ---- The chart's passes ----

namespace {

// The projection's chart rectangle (right and bottom exclusive) as Qt's inclusive rectangle.
QRect ChartRect(const CMapProjection& projection) {
    const DeviceRect& r = projection.m_Rect;
    // Left 0 and right 800 become a QRect ending at 799 and 800 wide, which ToDeviceRect turns
    // back into 800.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

}  // namespace

void CCompassLayer::Draw(const ChartPaintContext& pc) const {
    const CMapProjection& p = pc.Projection;
    Draw(pc.Painter, ChartRect(p), p.m_Rotation, p.m_FlipV < 0, p.m_FlipH < 0, pc.Colours[kColourCompass],
         pc.Fonts[kFontCompass], pc.ColourMode);
}

int CScaleLineLayer::Compute(const ChartComputeContext& cx, int printScale) {
    const CMapProjection& p = cx.Projection;
    // The span is twice m_Field. A window passes 0 whatever printScale holds.
    ChooseLength(cx.Device, 2.0 * p.m_Field, ChartRect(p), cx.Device.isPrinter ? printScale : 0);
    return 1;
}

void CScaleLineLayer::Draw(const ChartPaintContext& pc) const {
    Draw(pc.Painter, ChartRect(pc.Projection), 3, pc.Colours[kColourScaleLine], pc.Fonts[kFontMapScale],
         pc.ColourMode);
}
