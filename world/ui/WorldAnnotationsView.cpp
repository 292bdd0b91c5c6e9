#include "WorldAnnotationsView.h"

#include "AnnotationDialogs.h"
#include "AnnotationDrawing.h"
#include "Codec.h"
#include "FontConvert.h"
#include "Profile.h"
#include "WorldAnnotations.h"
#include "WorldLayerPens.h"
#include "WorldProjection.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr const char* kSection = "WorldAnnotation";
constexpr double kPi = 3.14159265358979323846;

ColourRef ReadColour(const char* key, ColourRef value) {
    return static_cast<ColourRef>(GetProfileInt(kSection, key, static_cast<int>(value)));
}

// A size or offset of the file (1/720 inch, points) in pixels of the device, held within 1e8
// pixels (a kilometre of paper) so that any number a file holds gives a box whose edges, added to
// a place on the device (held within 1e9, CWorldProjection::PlaneToPixel), stay integers.
// The record's font at a height in pixels of the device (negative: the characters' height).
QFont DeviceFont(const LogFont& font, int pixelHeight) {
    LogFont sized = font;
    sized.height = pixelHeight;
    return FontFromDeviceLogFont(sized);
}

int Scale(double value, int dpi, int per) {
    constexpr double kReach = 1e8;
    const double pixels = value * dpi / per;
    if (!(pixels > -kReach)) return -static_cast<int>(kReach);  // NaN too
    if (pixels > kReach) return static_cast<int>(kReach);
    return static_cast<int>(pixels);
}
}  // namespace

CWorldAnnotationsView::CWorldAnnotationsView(const DeviceMetrics& screen) {
    textBoxWidth = 2 * screen.dpiX;
    textBoxHeight = screen.dpiY;
    lineBoxWidth = 2 * screen.dpiX;
    lineBoxHeight = 2 * screen.dpiY;
    TextDevPos = GetProfileInt(kSection, "TextDevPos", 0) == 1;
    TextAnchor = GetProfileInt(kSection, "TextAnchor", 0);
    TextBorder = GetProfileInt(kSection, "TextBorder", 6);
    TextTransparent = GetProfileInt(kSection, "TextTransparent", 1) == 1;
    TextScreen = ReadColour("TextScreen", 0);
    TextPrinter = ReadColour("TextPrinter", 0);
    TextBkScreen = ReadColour("TextBkScreen", 0x00FFFF);
    TextBkPrinter = ReadColour("TextBkPrinter", 0xFFFFFF);
    const std::string numbers = GetProfileString(kSection, "TextFont");
    if (numbers.empty()) {
        // The system font at its height on the screen.
        TextFont = LogFont{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "SYSTEM"};
        TextFont.height = qApp ? QFontMetrics(QApplication::font()).height() : 16;
    } else {
        TextFont = ParseLogFont(numbers, GetProfileString(kSection, "TextFace"));
    }
    LineArrow = GetProfileInt(kSection, "LineArrow", 0);
    LineThickness = GetProfileInt(kSection, "LineThickness", 0);
    LineScreen = ReadColour("LineScreen", 0);
    LinePrinter = ReadColour("LinePrinter", 0);
}

void CWorldAnnotationsView::SaveSettings() const {
    WriteProfileInt(kSection, "TextDevPos", TextDevPos ? 1 : 0);
    WriteProfileInt(kSection, "TextAnchor", TextAnchor);
    WriteProfileInt(kSection, "TextBorder", TextBorder);
    WriteProfileInt(kSection, "TextTransparent", TextTransparent ? 1 : 0);
    WriteProfileInt(kSection, "TextScreen", static_cast<int>(TextScreen));
    WriteProfileInt(kSection, "TextPrinter", static_cast<int>(TextPrinter));
    WriteProfileInt(kSection, "TextBkScreen", static_cast<int>(TextBkScreen));
    WriteProfileInt(kSection, "TextBkPrinter", static_cast<int>(TextBkPrinter));
    WriteProfileString(kSection, "TextFont", FormatLogFontNumbers(TextFont));
    WriteProfileString(kSection, "TextFace", TextFont.faceName);
    WriteProfileInt(kSection, "LineArrow", LineArrow);
    WriteProfileInt(kSection, "LineThickness", LineThickness);
    WriteProfileInt(kSection, "LineScreen", static_cast<int>(LineScreen));
    WriteProfileInt(kSection, "LinePrinter", static_cast<int>(LinePrinter));
}

std::unique_ptr<CTextTracker> CWorldAnnotationsView::InsertText(QWidget* window, ColourRef background,
                                                                const DeviceMetrics& screen) {
    CTextAnnotationDlg dlg(window ? window->window() : nullptr, false);
    dlg.Font = TextFont;
    dlg.DpiY = screen.dpiY;
    dlg.TextScreen = static_cast<int32_t>(TextScreen);
    dlg.TextPrinter = static_cast<int32_t>(TextPrinter);
    dlg.BackScreen = static_cast<int32_t>(TextBkScreen);
    dlg.BackPrinter = static_cast<int32_t>(TextBkPrinter);
    dlg.DevicePosition = TextDevPos ? 1 : 0;
    dlg.Anchor = TextAnchor;
    dlg.Background = TextTransparent ? 0 : 1;
    dlg.Border = TextBorder;
    dlg.SkyColour = background;
    if (dlg.exec() != QDialog::Accepted) return nullptr;
    TextFont = dlg.Font;
    TextScreen = static_cast<ColourRef>(dlg.TextScreen);
    TextPrinter = static_cast<ColourRef>(dlg.TextPrinter);
    TextBkScreen = static_cast<ColourRef>(dlg.BackScreen);
    TextBkPrinter = static_cast<ColourRef>(dlg.BackPrinter);
    TextDevPos = dlg.DevicePosition != 0;
    TextAnchor = dlg.Anchor;
    TextTransparent = dlg.Background == 0;
    TextBorder = dlg.Border;
    if (dlg.Text.empty()) return nullptr;
    const int cx = window ? window->width() / 2 : 0, cy = window ? window->height() / 2 : 0;
    auto tracker = std::make_unique<CTextTracker>();
    tracker->Rect = DeviceRect{cx - textBoxWidth / 2, cy - textBoxHeight / 2,
                               cx - textBoxWidth / 2 + textBoxWidth, cy - textBoxHeight / 2 + textBoxHeight};
    tracker->Text = dlg.Text;
    tracker->Font = TextFont;
    tracker->TextScreen = static_cast<int32_t>(TextScreen);
    tracker->TextPrinter = static_cast<int32_t>(TextPrinter);
    tracker->BackScreen = static_cast<int32_t>(TextBkScreen);
    tracker->BackPrinter = static_cast<int32_t>(TextBkPrinter);
    tracker->Anchor = TextAnchor;
    tracker->Border = TextBorder;
    tracker->DevicePosition = TextDevPos ? 1 : 0;
    tracker->Transparent = TextTransparent ? 1 : 0;
    return tracker;
}

std::unique_ptr<CLineTracker> CWorldAnnotationsView::InsertLine(QWidget* window, ColourRef background) {
    CLineAnnotationDlg dlg(window ? window->window() : nullptr);
    dlg.Arrow = LineArrow;
    dlg.Thickness = LineThickness;
    dlg.Screen = static_cast<int32_t>(LineScreen);
    dlg.Printer = static_cast<int32_t>(LinePrinter);
    dlg.SkyColour = background;
    if (dlg.exec() != QDialog::Accepted) return nullptr;
    LineArrow = dlg.Arrow;
    LineThickness = dlg.Thickness;
    LineScreen = static_cast<ColourRef>(dlg.Screen);
    LinePrinter = static_cast<ColourRef>(dlg.Printer);
    const int cx = window ? window->width() / 2 : 0, cy = window ? window->height() / 2 : 0;
    auto tracker = std::make_unique<CLineTracker>();
    tracker->Rect = DeviceRect{cx - lineBoxWidth / 2, cy - lineBoxHeight / 2, cx + lineBoxWidth / 2 + 1,
                               cy + lineBoxHeight / 2 + 1};
    tracker->Thickness = LineThickness;
    tracker->Arrows = LineArrow;
    tracker->ScreenColour = static_cast<int32_t>(LineScreen);
    tracker->PrinterColour = static_cast<int32_t>(LinePrinter);
    return tracker;
}

void CWorldAnnotationsView::CommitText(CWorldAnnotations& annotations, const CWorldProjection& projection,
                                       const CTextTracker& t, const DeviceMetrics& screen) {
    const QRect box =
        QRect(QPoint(t.Rect.left, t.Rect.top), QPoint(t.Rect.right - 1, t.Rect.bottom - 1)).normalized();
    textBoxWidth = box.width();
    textBoxHeight = box.height();
    const int dpi = screen.dpiY > 0 ? screen.dpiY : 96;
    const DeviceRect& s = projection.m_Surface;
    const int fontHeight = t.Font.height * 720 / dpi;
    const int boxWidth = box.width() * 720 / dpi, boxHeight = box.height() * 720 / dpi;
    if (t.DevicePosition) {
        // Offsets from the surface's edges the anchor names, or from its centre.
        int ox = 0, oy = 0;
        switch (t.Anchor) {
            case 1:
                ox = box.left() - s.left, oy = s.bottom - (box.top() + box.height());
                break;
            case 2:
                ox = s.right - (box.left() + box.width()), oy = box.top() - s.top;
                break;
            case 3:
                ox = s.right - (box.left() + box.width()), oy = s.bottom - (box.top() + box.height());
                break;
            case 4:
                ox = box.center().x() - (s.left + s.right) / 2,
                oy = box.center().y() - (s.top + s.bottom) / 2;
                break;
            default:
                ox = box.left() - s.left, oy = box.top() - s.top;
                break;
        }
        annotations.AddText(ox * 720.0 / dpi, oy * 720.0 / dpi, 0, 0, t.Text, t.Font, t.Anchor, fontHeight,
                            boxWidth, boxHeight, true, t.Transparent != 0, t.Border, t.TextScreen,
                            t.TextPrinter, t.BackScreen, t.BackPrinter);
    } else {
        const int right = box.left() + box.width(), bottom = box.top() + box.height();
        const QPoint anchors[5] = {box.topLeft(), QPoint(box.left(), bottom), QPoint(right, box.top()),
                                   QPoint(right, bottom), box.center()};
        const QPoint a = anchors[t.Anchor >= 0 && t.Anchor <= 4 ? t.Anchor : 0];
        double x = 0, y = 0, lon = 0, lat = 0;
        projection.PixelToPlane(a.x(), a.y(), x, y);
        projection.PlaneToGeo(x, y, lon, lat);
        annotations.AddText(x, y, lon, lat, t.Text, t.Font, t.Anchor, fontHeight, boxWidth, boxHeight, false,
                            t.Transparent != 0, t.Border, t.TextScreen, t.TextPrinter, t.BackScreen,
                            t.BackPrinter);
    }
    AnnotationScreenItem item;
    item.kind = kWorldText;
    item.box = QRect(box.left(), box.top(), box.width(), box.height());
    item.text = AnnotationText(t.Text);
    item.font = FontFromDeviceLogFont(t.Font);
    item.border = t.Border * dpi / 72;
    item.transparent = t.Transparent != 0;
    item.colour = static_cast<ColourRef>(t.TextScreen);
    item.back = static_cast<ColourRef>(t.BackScreen);
    items.push_back(item);
}

void CWorldAnnotationsView::CommitLine(CWorldAnnotations& annotations, const CWorldProjection& projection,
                                       const CLineTracker& t, const DeviceMetrics& screen) {
    // The rectangle's (left, top) is the start and (right, bottom) the end, in any direction.
    const QPoint first(t.Rect.left, t.Rect.top), second(t.Rect.right, t.Rect.bottom);
    lineBoxWidth = std::abs(second.x() - first.x());
    lineBoxHeight = std::abs(second.y() - first.y());
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
    projection.PixelToPlane(first.x(), first.y(), x1, y1);
    projection.PlaneToGeo(x1, y1, lon1, lat1);
    projection.PixelToPlane(second.x(), second.y(), x2, y2);
    projection.PlaneToGeo(x2, y2, lon2, lat2);
    annotations.AddLine(x1, y1, lon1, lat1, x2, y2, lon2, lat2, t.Thickness, t.Arrows, t.ScreenColour,
                        t.PrinterColour);
    AnnotationScreenItem item;
    item.kind = kWorldLine;
    item.start = first;
    item.end = second;
    item.thickness = t.Thickness;
    item.arrows = t.Arrows;
    item.colour = static_cast<ColourRef>(t.ScreenColour);
    items.push_back(item);
}

void CWorldAnnotationsView::Reproject(const CWorldAnnotations& annotations, const DeviceMetrics& dc,
                                      const CWorldProjection& projection) {
    items.clear();
    const int dpi = dc.dpiY > 0 ? dc.dpiY : 96;
    const bool printer = dc.isPrinter;
    const DeviceRect& s = projection.m_Surface;
    for (int i = 0; i < annotations.Count(); ++i) {
        const WorldAnnotationPlace& place = annotations.PlaceOf(i);
        if (!place.visible) continue;
        const MapAnnotation& a = annotations.At(i);
        AnnotationScreenItem item;
        item.kind = a.Kind;
        item.colour = static_cast<ColourRef>(a.Colours[printer ? kWorldPrinterColour : kWorldScreenColour]);
        if (a.Kind == kWorldLine) {
            int px = 0, py = 0;
            projection.PlaneToPixel(place.x, place.y, px, py);
            item.start = QPoint(px, py);
            projection.PlaneToPixel(a.Sizes[kWorldOffsetX], a.Sizes[kWorldOffsetY], px, py);
            item.end = QPoint(px, py);
            item.thickness = a.Styles[kWorldAnchor];
            item.arrows = a.Styles[kWorldFontHeight];
            items.push_back(item);
            continue;
        }
        if (a.Kind != kWorldText) continue;
        const int height = Scale(a.Styles[kWorldFontHeight], dpi, 720);
        item.font = DeviceFont(a.Font, height);
        item.border = Scale(a.Styles[kWorldBorder], dpi, 72);
        const int w = Scale(a.Styles[kWorldBoxWidth], dpi, 720),
                  h = Scale(a.Styles[kWorldBoxHeight], dpi, 720);
        const int anchor = a.Styles[kWorldAnchor];
        int left = 0, top = 0;
        if (a.Flags[kWorldOnWindow]) {
            const int ox = Scale(a.Sizes[kWorldOffsetX], dpi, 720),
                      oy = Scale(a.Sizes[kWorldOffsetY], dpi, 720);
            switch (anchor) {
                case 1:
                    left = s.left + ox, top = s.bottom - oy - h;
                    break;
                case 2:
                    left = s.right - ox - w, top = s.top + oy;
                    break;
                case 3:
                    left = s.right - ox - w, top = s.bottom - oy - h;
                    break;
                case 4:
                    left = (s.left + s.right) / 2 + ox - w / 2, top = (s.top + s.bottom) / 2 + oy - h / 2;
                    break;
                default:
                    left = s.left + ox, top = s.top + oy;
                    break;
            }
        } else {
            int px = 0, py = 0;
            projection.PlaneToPixel(place.x, place.y, px, py);
            switch (anchor) {
                case 1:
                    left = px, top = py - h;
                    break;
                case 2:
                    left = px - w, top = py;
                    break;
                case 3:
                    left = px - w, top = py - h;
                    break;
                case 4:
                    left = px - w / 2, top = py - h / 2;
                    break;
                default:
                    left = px, top = py;
                    break;
            }
        }
        item.box = QRect(left, top, w, h);
        item.text = AnnotationText(a.Text);
        item.transparent = a.Flags[kWorldTransparent] != 0;
        item.back = static_cast<ColourRef>(a.Colours[printer ? kWorldPrinterBack : kWorldScreenBack]);
        items.push_back(item);
    }
}

void CWorldAnnotationsView::Draw(QPainter& painter, const DeviceMetrics& dc, int colourMode) const {
    const int dpi = dc.dpiY > 0 ? dc.dpiY : 96;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    for (const AnnotationScreenItem& item : items) {
        if (item.kind == kWorldText) {
            QColor text = ToQColor(item.colour), back = ToQColor(item.back);
            if (colourMode == kColourModeMono) text = Qt::black, back = Qt::white;
            if (colourMode == kColourModeRed) text = QColor(255, 0, 0), back = Qt::black;
            if (!item.transparent)
                painter.fillRect(item.box.adjusted(-item.border, -item.border, item.border, item.border),
                                 back);
            painter.setFont(item.font);
            painter.setPen(text);
            painter.drawText(item.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.text);
            continue;
        }
        QPen pen(WorldLayerColour(item.colour, colourMode));
        // Quarter points; a file may hold any number, the line dialog gives up to 400 (100 points).
        pen.setWidth(AnnotationPenWidth(dpi, item.thickness));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(item.start, item.end);
        if (item.arrows >= 1) {
            const double theta = std::atan2(item.end.y() - item.start.y(), item.end.x() - item.start.x());
            const double length = dpi / 10.0;
            for (const QPoint& tip : {item.end, item.start}) {
                const bool atEnd = tip == item.end;
                if (!atEnd && item.arrows < 2) break;
                // At the end the strokes go back along the line, at the start forwards.
                const double sign = atEnd ? -1.0 : 1.0;
                for (const double side : {kPi / 6, -kPi / 6}) {
                    const QPoint to(tip.x() + static_cast<int>(sign * length * std::cos(theta + side)),
                                    tip.y() + static_cast<int>(sign * length * std::sin(theta + side)));
                    painter.drawLine(tip, to);
                }
            }
        }
    }
    painter.restore();
}
