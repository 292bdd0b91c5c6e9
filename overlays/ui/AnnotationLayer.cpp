#include "AnnotationLayer.h"

#include "AnnotationDialogs.h"
#include "AnnotationDrawing.h"
#include "BinaryReader.h"
#include "ChartLayerContext.h"
#include "Codec.h"
#include "EyepieceFovDlg.h"
#include "FinderDlgs.h"
#include "FontConvert.h"
#include "FrameDlgs.h"
#include "Geometry.h"
#include "InstrumentFields.h"
#include "MapAnnotation.h"
#include "MapProjection.h"
#include "Profile.h"
#include "Utility.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr const char* kSection = "Annotation";
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180.0;

int ScreenDpi(bool vertical) {
    if (const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                    ? QGuiApplication::primaryScreen()
                                    : nullptr)
        return static_cast<int>(vertical ? screen->logicalDotsPerInchY() : screen->logicalDotsPerInchX());
    return 96;
}

int DpiY(const QPainter& dc) {
    return dc.device() ? dc.device()->logicalDpiY() : 96;
}

QRect ToQRect(const DeviceRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The J2000 place of a client pixel.
void PixelToSky(const CMapProjection& p, int px, int py, double& x, double& y, double& ra, double& dec) {
    p.ScreenToPlane(px, py, x, y);
    p.PlaneToSky(x, y, ra, dec);
}

// An ellipse in its rectangle, drawn only when it is no wider and no higher than `largest`.
void EllipseUpTo(QPainter& dc, const DeviceRect& r, int largest) {
    const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
    if (w < 1 || h < 1 || w > largest || h > largest) return;
    dc.drawEllipse(QRect(r.left, r.top, static_cast<int>(w) - 1, static_cast<int>(h) - 1));
}

}  // namespace

// ---- Settings ----

CAnnotationLayer::CAnnotationLayer() {
    const int dpiX = ScreenDpi(false), dpiY = ScreenDpi(true);
    textBoxWidth = 2 * dpiX;
    textBoxHeight = dpiY;
    lineWidth = 2 * dpiX;
    lineHeight = 2 * dpiY;
    auto readInt = [](const char* key, int32_t& value) { value = GetProfileInt(kSection, key, value); };
    auto readByte = [](const char* key, uint8_t& value) {
        value = static_cast<uint8_t>(GetProfileInt(kSection, key, value));
    };
    readByte("TextDevPos", TextDevPos);
    readInt("TextAnchor", TextAnchor);
    readInt("TextBorder", TextBorder);
    readByte("TextTransparent", TextTransparent);
    readInt("TextScreen", TextScreen);
    readInt("TextPrinter", TextPrinter);
    readInt("TextBkScreen", TextBkScreen);
    readInt("TextBkPrinter", TextBkPrinter);
    const std::string font = GetProfileString(kSection, "TextFont");
    if (!font.empty()) textFont = ParseLogFont(font, GetProfileString(kSection, "TextFace"));
    readInt("LineArrow", LineArrow);
    readInt("LineThickness", LineThickness);
    readInt("LineScreen", LineScreen);
    readInt("LinePrinter", LinePrinter);
    readInt("EyepieceThickness", EyepieceThickness);
    readInt("EyepieceScreen", EyepieceScreen);
    readInt("EyepiecePrinter", EyepiecePrinter);
    BarlowPower = GetProfileInt(kSection, "BarlowPower", 1000) / 1000.0;
    readInt("FinderThickness", FinderThickness);
    readInt("FinderScreen", FinderScreen);
    readInt("FinderPrinter", FinderPrinter);
    readInt("FrameThickness", FrameThickness);
    readInt("FrameScreen", FrameScreen);
    readInt("FramePrinter", FramePrinter);
}

void CAnnotationLayer::SaveSettings() const {
    const std::pair<const char*, int> keys[] = {
        {"TextDevPos", TextDevPos},
        {"TextAnchor", TextAnchor},
        {"TextBorder", TextBorder},
        {"TextTransparent", TextTransparent},
        {"TextScreen", TextScreen},
        {"TextPrinter", TextPrinter},
        {"TextBkScreen", TextBkScreen},
        {"TextBkPrinter", TextBkPrinter},
        {"LineArrow", LineArrow},
        {"LineThickness", LineThickness},
        {"LineScreen", LineScreen},
        {"LinePrinter", LinePrinter},
        {"EyepieceThickness", EyepieceThickness},
        {"EyepieceScreen", EyepieceScreen},
        {"EyepiecePrinter", EyepiecePrinter},
        {"BarlowPower", NearestInt(BarlowPower * 1000.0)},
    };
    for (const auto& [key, value] : keys)
        WriteProfileInt(kSection, key, value);
    WriteProfileString(kSection, "TextFont", FormatLogFontNumbers(textFont));
    WriteProfileString(kSection, "TextFace", textFont.faceName);
}

// ---- Shapes and drawing ----

int CAnnotationLayer::BuildScreenShapes(const DeviceMetrics& dc, CAnnotationList& list,
                                        const CMapProjection& projection) {
    m_Shapes.clear();
    BuildAnnotationShapes(dc, list, projection, m_Shapes);
    return 1;
}

void CAnnotationLayer::Draw(const CMapProjection& projection, QPainter& dc, int colourMode) const {
    if (m_Shapes.empty()) return;
    const int dpiY = DpiY(dc);
    const int largest = std::max(projection.m_Width, projection.m_Height);
    const double chartRotationDeg = projection.m_Rotation * kRadToDeg;
    const int sx = projection.m_FlipH < 0 ? -1 : 1, sy = projection.m_FlipV < 0 ? -1 : 1;
    const double aspect = projection.m_Aspect > 0 ? 1.0 / projection.m_Aspect : 1.0;
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setBrush(Qt::NoBrush);
    for (const AnnotationShape& s : m_Shapes) {
        const QColor colour = AnnotationModeColour(s.colour, colourMode);
        const int thickness = s.kind == kAnnotFrame ? s.p[3] : s.p[0];
        dc.setPen(
            QPen(colour, AnnotationPenWidth(dpiY, thickness), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        switch (s.kind) {
            case kAnnotEyepiece:
                EllipseUpTo(dc, s.r1, largest);
                break;
            case kAnnotTelRad:
                EllipseUpTo(dc, s.r1, largest);
                EllipseUpTo(dc, s.r2, largest);
                EllipseUpTo(dc, s.r3, largest);
                break;
            case kAnnotFinder:
                EllipseUpTo(dc, s.r1, largest);
                if (s.p[1] > 1) EllipseUpTo(dc, s.r2, largest);
                if (s.p[1] > 2) EllipseUpTo(dc, s.r3, largest);
                break;
            case kAnnotFrame: {
                const double angle = mod360(s.p[2] / 100.0 + chartRotationDeg) * kDegToRad;
                const double sn = std::sin(angle), cs = std::cos(angle);
                auto outline = [&](double x0, double y0, int w, int h) {
                    const int corners[4][2] = {{-w, h}, {w, h}, {w, -h}, {-w, -h}};
                    QPolygon polygon;
                    for (const auto& k : corners) {
                        const double X = k[0] * cs - k[1] * sn, Y = k[0] * sn + k[1] * cs;
                        polygon << QPoint(SaturatedInt(x0 + sx * std::trunc(X * aspect)),
                                          SaturatedInt(y0 - sy * std::trunc(Y)));
                    }
                    polygon << polygon.front();
                    dc.drawPolyline(polygon);
                };
                // The frame's outlines are drawn whatever their size.
                outline(s.cx, s.cy, s.p[0], s.p[1]);
                const double gx = std::trunc(s.cx - double(s.p[6]) * sx * sn);
                const double gy = std::trunc(s.cy - double(s.p[6]) * sy * cs);
                if (s.q0) outline(gx, gy, s.p[4], s.p[5]);
                if (s.q1) {
                    auto circle = [&](double radius) {
                        const double r = std::trunc(radius);
                        if (!(2 * r <= largest) || r < 0) return;
                        const int ir = static_cast<int>(r);
                        dc.drawEllipse(QRect(s.cx - ir, s.cy - ir, 2 * ir, 2 * ir));
                    };
                    if (s.q0) {
                        circle(std::sqrt(Square(double(s.p[6]) + s.p[5]) + Square(double(s.p[4]))));
                        if (s.p[6] - s.p[5] > 0) circle(s.p[6] - s.p[5]);
                    } else {
                        circle(std::sqrt(Square(double(s.p[0])) + Square(double(s.p[1]))));
                    }
                }
                break;
            }
            case kAnnotText: {
                const QRect box = ToQRect(s.r1);
                if (box.isEmpty()) break;
                if (!s.q0) {
                    const QColor back = colourMode == kColourModeMono ? QColor(Qt::white)
                                        : colourMode == kColourModeRed
                                            ? QColor(Qt::black)
                                            : ToQColor(static_cast<ColourRef>(s.background));
                    dc.fillRect(box.adjusted(-s.p[0], -s.p[0], s.p[0], s.p[0]), back);
                }
                dc.setFont(FontFromDeviceLogFont(s.font));
                dc.setPen(colour);
                dc.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, AnnotationText(s.text));
                break;
            }
            case kAnnotLine: {
                const DeviceRect& r = s.r1;
                // Clipped to the device first: an end far off the chart is no trouble to the pen.
                ScreenPoint a{r.left, r.top}, b{r.right, r.bottom};
                const DeviceRect bounds{-largest, -largest, 2 * largest + projection.m_Rect.right,
                                        2 * largest + projection.m_Rect.bottom};
                if (ClipLineInt(a, b, bounds)) dc.drawLine(a.x, a.y, b.x, b.y);
                if (s.p[1] > 0) {
                    const double phi = std::atan2(double(r.bottom) - r.top, double(r.right) - r.left);
                    const int length = dpiY / 10;
                    QPoint e1, e2;
                    ArrowHeadEnds(r.right, r.bottom, phi, length, false, e1, e2);
                    dc.drawLine(QPoint(r.right, r.bottom), e1);
                    dc.drawLine(QPoint(r.right, r.bottom), e2);
                    if (s.p[1] > 1) {
                        ArrowHeadEnds(r.left, r.top, phi, length, true, e1, e2);
                        dc.drawLine(QPoint(r.left, r.top), e1);
                        dc.drawLine(QPoint(r.left, r.top), e2);
                    }
                }
                break;
            }
            default:
                break;
        }
    }
    dc.restore();
}

// ---- New marks ----

std::unique_ptr<CAnnotationTracker> CAnnotationLayer::BeginText(QWidget* parent, const QPoint& centre,
                                                                ColourRef skyColour, int dpiY) {
    CTextAnnotationDlg dlg(parent, true);
    dlg.TextScreen = TextScreen;
    dlg.TextPrinter = TextPrinter;
    dlg.BackScreen = TextBkScreen;
    dlg.BackPrinter = TextBkPrinter;
    dlg.Font = textFont;
    dlg.DpiY = dpiY;
    dlg.Anchor = TextAnchor;
    dlg.DevicePosition = TextDevPos;
    dlg.Border = TextBorder;
    dlg.Background = TextTransparent ? 0 : 1;
    dlg.SkyColour = skyColour;
    if (dlg.exec() != QDialog::Accepted) return nullptr;
    TextScreen = dlg.TextScreen;
    TextPrinter = dlg.TextPrinter;
    TextBkScreen = dlg.BackScreen;
    TextBkPrinter = dlg.BackPrinter;
    textFont = dlg.Font;
    TextAnchor = dlg.Anchor;
    TextDevPos = static_cast<uint8_t>(dlg.DevicePosition);
    TextBorder = dlg.Border;
    TextTransparent = dlg.Background == 0 ? 1 : 0;
    if (dlg.Text.empty()) return nullptr;
    auto tracker = std::make_unique<CTextTracker>();
    tracker->Text = dlg.Text;
    tracker->Font = textFont;
    tracker->Anchor = TextAnchor;
    tracker->Border = TextBorder;
    tracker->TextScreen = TextScreen;
    tracker->TextPrinter = TextPrinter;
    tracker->BackScreen = TextBkScreen;
    tracker->BackPrinter = TextBkPrinter;
    tracker->DevicePosition = TextDevPos;
    tracker->Transparent = TextTransparent;
    const int cx = centre.x(), cy = centre.y();
    tracker->Rect = {cx - textBoxWidth / 2, cy - textBoxHeight / 2, cx + textBoxWidth / 2,
                     cy + textBoxHeight / 2};
    return tracker;
}

std::unique_ptr<CAnnotationTracker> CAnnotationLayer::BeginLine(QWidget* parent, const QPoint& centre,
                                                                ColourRef skyColour) {
    CLineAnnotationDlg dlg(parent);
    dlg.Arrow = LineArrow;
    dlg.Thickness = LineThickness;
    dlg.Screen = LineScreen;
    dlg.Printer = LinePrinter;
    dlg.SkyColour = skyColour;
    if (dlg.exec() != QDialog::Accepted) return nullptr;
    LineArrow = dlg.Arrow;
    LineThickness = dlg.Thickness;
    LineScreen = dlg.Screen;
    LinePrinter = dlg.Printer;
    auto tracker = std::make_unique<CLineTracker>();
    tracker->Thickness = LineThickness;
    tracker->Arrows = LineArrow;
    tracker->ScreenColour = LineScreen;
    tracker->PrinterColour = LinePrinter;
    const int cx = centre.x(), cy = centre.y();
    tracker->Rect = {cx - lineWidth / 2, cy - lineHeight / 2, cx + lineWidth / 2 + 1,
                     cy + lineHeight / 2 + 1};
    return tracker;
}

std::unique_ptr<CAnnotationTracker> CAnnotationLayer::BeginEyepiece(QWidget* parent,
                                                                    const CMapProjection& projection,
                                                                    const QPoint& centre, ColourRef skyColour,
                                                                    std::string& telescope,
                                                                    std::string& eyepiece) {
    CEyepieceFovDlg dlg(parent);
    dlg.CurrentTelescope = telescope;
    dlg.CurrentEyepiece = eyepiece;
    dlg.Barlow = BarlowPower;
    dlg.Thickness = EyepieceThickness;
    dlg.ScreenColour = EyepieceScreen;
    dlg.PrinterColour = EyepiecePrinter;
    dlg.SkyColour = skyColour;
    const bool accepted = dlg.exec() == QDialog::Accepted;
    telescope = dlg.CurrentTelescope;
    eyepiece = dlg.CurrentEyepiece;
    if (!accepted) return nullptr;
    BarlowPower = dlg.Barlow;
    EyepieceThickness = dlg.Thickness;
    EyepieceScreen = dlg.ScreenColour;
    EyepiecePrinter = dlg.PrinterColour;
    return MakeEyepieceTracker(projection, centre, dlg.TrueField);
}

std::unique_ptr<CAnnotationTracker> CAnnotationLayer::BeginFinder(QWidget* parent,
                                                                  const CMapProjection& projection,
                                                                  const QPoint& centre, ColourRef skyColour) {
    CFinderListDlg dlg(parent);
    dlg.Thickness = FinderThickness;
    dlg.ScreenColour = FinderScreen;
    dlg.PrinterColour = FinderPrinter;
    dlg.SkyColour = skyColour;
    if (dlg.exec() != QDialog::Accepted) return nullptr;
    FinderThickness = dlg.Thickness;
    FinderScreen = dlg.ScreenColour;
    FinderPrinter = dlg.PrinterColour;
    return MakeFinderTracker(projection, centre, dlg.Result);
}

std::unique_ptr<CAnnotationTracker> CAnnotationLayer::BeginFrame(QWidget* parent,
                                                                 const CMapProjection& projection,
                                                                 const QPoint& centre, ColourRef skyColour) {
    CFrameListDlg dlg(parent);
    dlg.Thickness = FrameThickness;
    dlg.ScreenColour = FrameScreen;
    dlg.PrinterColour = FramePrinter;
    dlg.SkyColour = skyColour;
    if (dlg.exec() != QDialog::Accepted) return nullptr;
    FrameThickness = dlg.Thickness;
    FrameScreen = dlg.ScreenColour;
    FramePrinter = dlg.PrinterColour;
    return MakeFrameTracker(projection, centre, dlg.Result);
}

std::unique_ptr<CAnnotationTracker> CAnnotationLayer::MakeEyepieceTracker(const CMapProjection& projection,
                                                                          const QPoint& centre,
                                                                          double trueFieldDeg) const {
    if (!(trueFieldDeg > 0)) return nullptr;
    auto tracker = std::make_unique<CEyepieceTracker>();
    tracker->Diameter = trueFieldDeg;
    tracker->Thickness = EyepieceThickness;
    tracker->ScreenColour = EyepieceScreen;
    tracker->PrinterColour = EyepiecePrinter;
    tracker->Rect = {centre.x(), centre.y(), centre.x(), centre.y()};
    ResizeCircleTracker(*tracker, projection);
    return tracker;
}

std::unique_ptr<CAnnotationTracker> CAnnotationLayer::MakeFinderTracker(const CMapProjection& projection,
                                                                        const QPoint& centre,
                                                                        const FinderRecord& finder) const {
    auto tracker = std::make_unique<CFinderTracker>();
    tracker->Count = finder.Count;
    for (size_t i = 0; i < 3; ++i)
        tracker->DiametersArcmin[i] = finder.Diameters[i];
    tracker->Diameter = finder.Diameters[0] / 60.0;
    tracker->Thickness = FinderThickness;
    tracker->ScreenColour = FinderScreen;
    tracker->PrinterColour = FinderPrinter;
    tracker->Rect = {centre.x(), centre.y(), centre.x(), centre.y()};
    ResizeCircleTracker(*tracker, projection);
    return tracker;
}

std::unique_ptr<CAnnotationTracker> CAnnotationLayer::MakeFrameTracker(const CMapProjection& projection,
                                                                       const QPoint& centre,
                                                                       const FrameRecord& frame) const {
    auto tracker = std::make_unique<CFrameTracker>();
    const double W = frame.Width / 3600.0, H = frame.Height / 3600.0;
    tracker->FrameWidth = W;
    tracker->FrameHeight = H;
    // The rotation of the last frame placed, as it was stored: relative to the sky.
    tracker->Rotation = lastFrameRotation;
    tracker->Diameter = std::sqrt(W * W + H * H);
    if (frame.GuideFrame == 1) {
        tracker->GuideWidth = frame.GuideWidth / 3600.0;
        tracker->GuideHeight = frame.GuideHeight / 3600.0;
        tracker->GuideSeparation = frame.GuideSeparation / 3600.0;
        tracker->GuideFrame = 1;
        const double GW = tracker->GuideWidth, GH = tracker->GuideHeight, S = tracker->GuideSeparation;
        tracker->Diameter = std::max(tracker->Diameter, std::sqrt(Square(2 * (GH / 2 + S)) + GW * GW));
    }
    tracker->RotationCircles = frame.RotationCircles == 1 ? 1 : 0;
    tracker->Thickness = FrameThickness;
    tracker->ScreenColour = FrameScreen;
    tracker->PrinterColour = FramePrinter;
    tracker->Rect = {centre.x(), centre.y(), centre.x(), centre.y()};
    ResizeFrameTracker(*tracker, projection);
    return tracker;
}

void CAnnotationLayer::ResizeCircleTracker(CEyepieceTracker& tracker, const CMapProjection& projection) {
    const QPoint c = tracker.Centre();
    const int e = AnnotationHalfSize(projection.GetReferenceSize(), tracker.Diameter, projection.m_Field);
    tracker.Width = tracker.Height = 2 * e + 1;
    tracker.Rect = {c.x() - e, c.y() - e, c.x() + e + 1, c.y() + e + 1};
}

void CAnnotationLayer::ResizeFrameTracker(CFrameTracker& tracker, const CMapProjection& projection) {
    const QPoint c = tracker.Centre();
    const double R = projection.GetReferenceSize(), F = projection.m_Field;
    const int e = AnnotationHalfSize(R, tracker.Diameter, F);
    tracker.FixedWidth = tracker.FixedHeight = 2 * e + 1;
    tracker.Rect = {c.x() - e, c.y() - e, c.x() + e + 1, c.y() + e + 1};
    tracker.HalfWidth = AnnotationHalfSize(R, tracker.FrameWidth, F);
    tracker.HalfHeight = AnnotationHalfSize(R, tracker.FrameHeight, F);
    tracker.GuideHalfWidth = AnnotationHalfSize(R, tracker.GuideWidth, F);
    tracker.GuideHalfHeight = AnnotationHalfSize(R, tracker.GuideHeight, F);
    tracker.Separation = AnnotationFullSize(R, tracker.GuideSeparation, F);
}

void CAnnotationLayer::ResizeTracker(CAnnotationTracker& tracker, const CMapProjection& projection) {
    if (auto* frame = dynamic_cast<CFrameTracker*>(&tracker))
        ResizeFrameTracker(*frame, projection);
    else if (auto* circle = dynamic_cast<CEyepieceTracker*>(&tracker))
        ResizeCircleTracker(*circle, projection);
}

// ---- Placing ----

void CAnnotationLayer::AppendShape(const CAnnotationList& list, const CMapProjection& projection,
                                   const DeviceMetrics& dc) {
    AnnotationShape shape;
    if (!list.Annotations.empty() && BuildAnnotationShape(dc, list.Annotations.back(), projection, shape))
        m_Shapes.push_back(std::move(shape));
}

void CAnnotationLayer::Place(const CAnnotationTracker& tracker, CAnnotationList& list,
                             const CMapProjection& projection, const DeviceMetrics& dc,
                             const DeviceRect& client) {
    switch (tracker.Kind) {
        case kAnnotEyepiece:
            PlaceEyepiece(static_cast<const CEyepieceTracker&>(tracker), list, projection, dc);
            break;
        case kAnnotFrame:
            PlaceFrame(static_cast<const CFrameTracker&>(tracker), list, projection, dc);
            break;
        case kAnnotText:
            PlaceText(static_cast<const CTextTracker&>(tracker), list, projection, dc, client);
            break;
        case kAnnotLine:
            PlaceLine(static_cast<const CLineTracker&>(tracker), list, projection, dc);
            break;
        case kAnnotFinder:
            PlaceFinder(static_cast<const CFinderTracker&>(tracker), list, projection, dc);
            break;
        default:
            break;
    }
}

void CAnnotationLayer::PlaceEyepiece(const CEyepieceTracker& tracker, CAnnotationList& list,
                                     const CMapProjection& projection, const DeviceMetrics& dc) {
    const QPoint c = tracker.Centre();
    double x = 0, y = 0, ra = 0, dec = 0;
    PixelToSky(projection, c.x(), c.y(), x, y, ra, dec);
    list.AddEyepiece(x, y, ra, dec, tracker.Diameter, tracker.Thickness, tracker.ScreenColour,
                     tracker.PrinterColour);
    AppendShape(list, projection, dc);
}

void CAnnotationLayer::PlaceFinder(const CFinderTracker& tracker, CAnnotationList& list,
                                   const CMapProjection& projection, const DeviceMetrics& dc) {
    const QPoint c = tracker.Centre();
    double x = 0, y = 0, ra = 0, dec = 0;
    PixelToSky(projection, c.x(), c.y(), x, y, ra, dec);
    const int diameters[3] = {tracker.DiametersArcmin[0], tracker.DiametersArcmin[1],
                              tracker.DiametersArcmin[2]};
    list.AddFinder(x, y, ra, dec, tracker.Count, diameters, tracker.Thickness, tracker.ScreenColour,
                   tracker.PrinterColour);
    AppendShape(list, projection, dc);
}

void CAnnotationLayer::PlaceFrame(const CFrameTracker& tracker, CAnnotationList& list,
                                  const CMapProjection& projection, const DeviceMetrics& dc) {
    // The rotation as the user saw it on the screen, turned into one relative to the sky.
    double a = tracker.Rotation;
    if ((projection.m_FlipH < 0) != (projection.m_FlipV < 0)) a = 360.0 - a;
    if (projection.m_FlipV < 0) a += 180.0;
    const double stored = mod360(a - projection.m_Rotation * kRadToDeg);
    lastFrameRotation = stored;
    const QPoint c = tracker.Centre();
    double x = 0, y = 0, ra = 0, dec = 0;
    PixelToSky(projection, c.x(), c.y(), x, y, ra, dec);
    list.AddFrame(x, y, ra, dec, tracker.FrameWidth, tracker.FrameHeight, tracker.GuideWidth,
                  tracker.GuideHeight, tracker.GuideSeparation, NearestInt(stored * 100.0),
                  tracker.GuideFrame != 0, tracker.RotationCircles != 0, tracker.Thickness,
                  tracker.ScreenColour, tracker.PrinterColour);
    AppendShape(list, projection, dc);
}

void CAnnotationLayer::PlaceText(const CTextTracker& tracker, CAnnotationList& list,
                                 const CMapProjection& projection, const DeviceMetrics& dc,
                                 const DeviceRect& client) {
    const DeviceRect& r = tracker.Rect;
    const int dpiY = dc.dpiY > 0 ? dc.dpiY : 96;
    textBoxWidth = r.right - r.left;
    textBoxHeight = r.bottom - r.top;
    MapAnnotation a;
    a.Kind = kAnnotText;
    if (tracker.DevicePosition) {
        int ox = 0, oy = 0;
        switch (tracker.Anchor) {
            case 0:
                ox = r.left - client.left, oy = r.top - client.top;
                break;
            case 1:
                ox = r.left - client.left, oy = client.bottom - r.bottom;
                break;
            case 2:
                ox = client.right - r.right, oy = r.top - client.top;
                break;
            case 3:
                ox = client.right - r.right, oy = client.bottom - r.bottom;
                break;
            default:
                ox = (r.left + r.right) / 2 - (client.left + client.right) / 2;
                oy = (r.top + r.bottom) / 2 - (client.top + client.bottom) / 2;
                break;
        }
        a.Sizes[0] = static_cast<int>(int64_t(ox) * 720 / dpiY);
        a.Sizes[1] = static_cast<int>(int64_t(oy) * 720 / dpiY);
    } else {
        int px = (r.left + r.right) / 2, py = (r.top + r.bottom) / 2;
        switch (tracker.Anchor) {
            case 0:
                px = r.left, py = r.top;
                break;
            case 1:
                px = r.left, py = r.bottom;
                break;
            case 2:
                px = r.right, py = r.top;
                break;
            case 3:
                px = r.right, py = r.bottom;
                break;
            default:
                break;
        }
        PixelToSky(projection, px, py, a.PlaneX, a.PlaneY, a.RA, a.Dec);
    }
    a.Styles = {tracker.Anchor, static_cast<int32_t>(int64_t(tracker.Font.height) * 720 / dpiY),
                static_cast<int32_t>(int64_t(textBoxWidth) * 720 / dpiY),
                static_cast<int32_t>(int64_t(textBoxHeight) * 720 / dpiY), tracker.Border};
    a.Flags = {tracker.DevicePosition, tracker.Transparent};
    a.Colours = {tracker.TextScreen, tracker.TextPrinter, tracker.BackScreen, tracker.BackPrinter};
    a.Text = tracker.Text;
    a.Font = tracker.Font;
    list.AddText(a);
    AppendShape(list, projection, dc);
}

void CAnnotationLayer::PlaceLine(const CLineTracker& tracker, CAnnotationList& list,
                                 const CMapProjection& projection, const DeviceMetrics& dc) {
    const DeviceRect& r = tracker.Rect;
    // Signed: the line may point any way.
    lineWidth = r.right - r.left;
    lineHeight = r.bottom - r.top;
    double x = 0, y = 0, ra = 0, dec = 0, ex = 0, ey = 0, era = 0, edec = 0;
    PixelToSky(projection, r.left, r.top, x, y, ra, dec);
    PixelToSky(projection, r.right, r.bottom, ex, ey, era, edec);
    list.AddLine(x, y, ra, dec, ex, ey, era, edec, tracker.Thickness, tracker.Arrows, tracker.ScreenColour,
                 tracker.PrinterColour);
    AppendShape(list, projection, dc);
}

void CAnnotationLayer::SkipLegacyAnnotationBlock(CBinaryReader& file, int version) {
    if (version > 3) return;
    const int16_t count = file.ReadI16();
    if (count < 0) throw CFileFormatError("annotation count");
    file.CheckCount(static_cast<uint64_t>(count), 26);
    file.Skip(static_cast<size_t>(count) * 26);
}

// ---- The chart's passes ----

int CAnnotationLayer::Compute(const ChartComputeContext& cx, CAnnotationList& list) {
    list.Compute(cx.Projection);
    return BuildScreenShapes(cx.Device, list, cx.Projection);
}

void CAnnotationLayer::Reproject(const ChartComputeContext& cx, CAnnotationList& list) {
    Reproject(cx.Device, list, cx.Projection);
}

void CAnnotationLayer::Draw(const ChartPaintContext& pc) const {
    Draw(pc.Projection, pc.Painter, pc.ColourMode);
}
