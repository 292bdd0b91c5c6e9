#include "WorldAnnotationsView.h"

#include "AnnotationDialogs.h"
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
constexpr int kMaxThickness = 400;    // quarter points
constexpr int kMaxFontPixels = 4096;  // beyond any page

ColourRef ReadColour(const char* key, ColourRef value) {
    return static_cast<ColourRef>(GetProfileInt(kSection, key, static_cast<int>(value)));
}

// A size or offset of the file (1/720 inch, points) in pixels of the device, held within 1e8
// pixels (a kilometre of paper) so that any number a file holds gives a box whose edges, added to
// a place on the device (held within 1e9, CWorldProjection::PlaneToPixel), stay integers.
int Scale(double value, int dpi, int per) {
    constexpr double kReach = 1e8;
    const double pixels = value * dpi / per;
    if (!(pixels > -kReach)) return -static_cast<int>(kReach);  // NaN too
    if (pixels > kReach) return static_cast<int>(kReach);
    return static_cast<int>(pixels);
}
}  // namespace

QFont AnnotationFont(const LogFont& font, int pixelHeight) {
    QFont f;
    if (!font.faceName.empty() && font.faceName != "SYSTEM") f.setFamily(FromCp1252(font.faceName));
    f.setPixelSize(
        std::clamp(pixelHeight == INT_MIN ? kMaxFontPixels : std::abs(pixelHeight), 1, kMaxFontPixels));
    if (font.weight > 0) f.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(font.italic != 0);
    f.setUnderline(font.underline != 0);
    f.setStrikeOut(font.strikeOut != 0);
    return f;
}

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

std::unique_ptr<CAnnotationTracker> CWorldAnnotationsView::InsertText(QWidget* window, ColourRef background) {
    CTextAnnotationDlg dlg(window ? window->window() : nullptr);
    dlg.Font = TextFont;
    dlg.ScreenColour = TextScreen;
    dlg.PrinterColour = TextPrinter;
    dlg.ScreenBack = TextBkScreen;
    dlg.PrinterBack = TextBkPrinter;
    dlg.Anchor = TextAnchor;
    dlg.Border = TextBorder;
    dlg.OnWindow = TextDevPos;
    dlg.Opaque = !TextTransparent;
    dlg.BackgroundColour = background;
    if (dlg.exec() != QDialog::Accepted) return nullptr;
    TextFont = dlg.Font;
    TextScreen = dlg.ScreenColour;
    TextPrinter = dlg.PrinterColour;
    TextBkScreen = dlg.ScreenBack;
    TextBkPrinter = dlg.PrinterBack;
    TextAnchor = dlg.Anchor;
    TextBorder = dlg.Border;
    TextDevPos = dlg.OnWindow;
    TextTransparent = !dlg.Opaque;
    if (dlg.Text.empty()) return nullptr;
    const int cx = window ? window->width() / 2 : 0, cy = window ? window->height() / 2 : 0;
    const QPoint first(cx - textBoxWidth / 2, cy - textBoxHeight / 2);
    auto tracker = std::make_unique<CAnnotationTracker>(CAnnotationTracker::kText, first,
                                                        first + QPoint(textBoxWidth, textBoxHeight));
    tracker->Text = dlg.Text;
    tracker->Font = TextFont;
    tracker->ScreenColour = TextScreen;
    tracker->PrinterColour = TextPrinter;
    tracker->ScreenBack = TextBkScreen;
    tracker->PrinterBack = TextBkPrinter;
    tracker->Anchor = TextAnchor;
    tracker->Border = TextBorder;
    tracker->OnWindow = TextDevPos;
    tracker->Transparent = TextTransparent;
    return tracker;
}

std::unique_ptr<CAnnotationTracker> CWorldAnnotationsView::InsertLine(QWidget* window) {
    CLineAnnotationDlg dlg(window ? window->window() : nullptr);
    dlg.Arrows = LineArrow;
    dlg.Thickness = LineThickness;
    dlg.ScreenColour = LineScreen;
    dlg.PrinterColour = LinePrinter;
    if (dlg.exec() != QDialog::Accepted) return nullptr;
    LineArrow = dlg.Arrows;
    LineThickness = dlg.Thickness;
    LineScreen = dlg.ScreenColour;
    LinePrinter = dlg.PrinterColour;
    const int cx = window ? window->width() / 2 : 0, cy = window ? window->height() / 2 : 0;
    auto tracker = std::make_unique<CAnnotationTracker>(
        CAnnotationTracker::kLine, QPoint(cx - lineBoxWidth / 2, cy - lineBoxHeight / 2),
        QPoint(cx + lineBoxWidth / 2 + 1, cy + lineBoxHeight / 2 + 1));
    tracker->Thickness = LineThickness;
    tracker->Arrows = LineArrow;
    tracker->ScreenColour = LineScreen;
    tracker->PrinterColour = LinePrinter;
    return tracker;
}

void CWorldAnnotationsView::CommitText(CWorldAnnotations& annotations, const CWorldProjection& projection,
                                       const CAnnotationTracker& t, const DeviceMetrics& screen) {
    const QRect box = t.Box();
    textBoxWidth = box.width();
    textBoxHeight = box.height();
    const int dpi = screen.dpiY > 0 ? screen.dpiY : 96;
    const DeviceRect& s = projection.m_Surface;
    const int fontHeight = t.Font.height * 720 / dpi;
    const int boxWidth = box.width() * 720 / dpi, boxHeight = box.height() * 720 / dpi;
    if (t.OnWindow) {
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
                            boxWidth, boxHeight, true, t.Transparent, t.Border,
                            static_cast<int32_t>(t.ScreenColour), static_cast<int32_t>(t.PrinterColour),
                            static_cast<int32_t>(t.ScreenBack), static_cast<int32_t>(t.PrinterBack));
    } else {
        const int right = box.left() + box.width(), bottom = box.top() + box.height();
        const QPoint anchors[5] = {box.topLeft(), QPoint(box.left(), bottom), QPoint(right, box.top()),
                                   QPoint(right, bottom), box.center()};
        const QPoint a = anchors[t.Anchor >= 0 && t.Anchor <= 4 ? t.Anchor : 0];
        double x = 0, y = 0, lon = 0, lat = 0;
        projection.PixelToPlane(a.x(), a.y(), x, y);
        projection.PlaneToGeo(x, y, lon, lat);
        annotations.AddText(x, y, lon, lat, t.Text, t.Font, t.Anchor, fontHeight, boxWidth, boxHeight, false,
                            t.Transparent, t.Border, static_cast<int32_t>(t.ScreenColour),
                            static_cast<int32_t>(t.PrinterColour), static_cast<int32_t>(t.ScreenBack),
                            static_cast<int32_t>(t.PrinterBack));
    }
    AnnotationScreenItem item;
    item.kind = kWorldText;
    item.box = QRect(box.left(), box.top(), box.width(), box.height());
    item.text = FromCp1252(t.Text);
    item.text.remove(QLatin1Char('\r'));
    item.font = AnnotationFont(t.Font, t.Font.height);
    item.border = t.Border * dpi / 72;
    item.transparent = t.Transparent;
    item.colour = t.ScreenColour;
    item.back = t.ScreenBack;
    items.push_back(item);
}

void CWorldAnnotationsView::CommitLine(CWorldAnnotations& annotations, const CWorldProjection& projection,
                                       const CAnnotationTracker& t, const DeviceMetrics& screen) {
    lineBoxWidth = std::abs(t.Second().x() - t.First().x());
    lineBoxHeight = std::abs(t.Second().y() - t.First().y());
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
    projection.PixelToPlane(t.First().x(), t.First().y(), x1, y1);
    projection.PlaneToGeo(x1, y1, lon1, lat1);
    projection.PixelToPlane(t.Second().x(), t.Second().y(), x2, y2);
    projection.PlaneToGeo(x2, y2, lon2, lat2);
    annotations.AddLine(x1, y1, lon1, lat1, x2, y2, lon2, lat2, t.Thickness, t.Arrows,
                        static_cast<int32_t>(t.ScreenColour), static_cast<int32_t>(t.PrinterColour));
    AnnotationScreenItem item;
    item.kind = kWorldLine;
    item.start = t.First();
    item.end = t.Second();
    item.thickness = t.Thickness;
    item.arrows = t.Arrows;
    item.colour = t.ScreenColour;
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
        item.font = AnnotationFont(a.Font, height);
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
        item.text = FromCp1252(a.Text);
        item.text.remove(QLatin1Char('\r'));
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
        pen.setWidth(std::clamp(Scale(item.thickness, dpi, 288), 0, Scale(kMaxThickness, dpi, 288)));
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
