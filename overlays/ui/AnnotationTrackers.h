// The outline that follows the user while a new annotation is being placed: an eyepiece circle,
// finder circles, a rotated camera frame with its guide frame, a text block or a line with arrow
// heads. The tracker keeps its rectangle on the device; the chart view paints it over the cached
// chart image (never into it, never on paper) with inverting raster operations, so that drawing it
// twice leaves every pixel as it was.
//
// Hit codes of the rectangle: 0 top left, 1 top right, 2 bottom right, 3 bottom left, 4 top,
// 5 right, 6 bottom, 7 left (the resize handles, which only the text and line trackers have), 8
// the middle (a move), -1 nothing. A drag moves the edges the handle names; trackers of a fixed
// size keep it. Only the line tracker may be turned inside out: its rectangle's (left, top) is the
// line's start and (right, bottom) its end, and it is never normalised.
//
// Thicknesses are in 1/288 inch: the outline's pen is dpiY x thickness / 288 pixels wide.
#pragma once

#include "DeviceMetrics.h"
#include "FontTables.h"

#include <QPoint>
#include <Qt>

#include <array>
#include <cstdint>
#include <string>

class QPainter;

enum TrackerHit : int {
    kTrackerNothing = -1,
    kTrackerTopLeft = 0,
    kTrackerTopRight = 1,
    kTrackerBottomRight = 2,
    kTrackerBottomLeft = 3,
    kTrackerTop = 4,
    kTrackerRight = 5,
    kTrackerBottom = 6,
    kTrackerLeft = 7,
    kTrackerMiddle = 8
};

class CAnnotationTracker {
public:
    CAnnotationTracker(int kind, bool resizeHandles) : Kind(kind), m_Handles(resizeHandles) {}
    virtual ~CAnnotationTracker() = default;
    CAnnotationTracker(const CAnnotationTracker&) = delete;
    CAnnotationTracker& operator=(const CAnnotationTracker&) = delete;

    // The tracker's shape at a rectangle, inverting, with the focus rectangle around it.
    virtual void DrawTrackerRect(QPainter& dc, const DeviceRect& rect, int dpiX, int dpiY) const = 0;
    // Keeps a tracker's size while it is dragged by a handle (trackers of a fixed size).
    virtual void AdjustRect(int handle, DeviceRect& rect) const {}
    // Whether a drag may turn the rectangle inside out.
    virtual bool AllowsInversion() const { return false; }

    // The shape at the tracker's own rectangle.
    void Draw(QPainter& dc, int dpiX, int dpiY) const { DrawTrackerRect(dc, Rect, dpiX, dpiY); }

    int HitTest(const QPoint& point) const;
    // The cursor over a part of the tracker (the arrow over nothing).
    Qt::CursorShape CursorFor(int hit) const;

    // A drag by the part `hit` from the point; false for a press on nothing.
    bool BeginTrack(int hit, const QPoint& at);
    void TrackTo(const QPoint& at);
    // The drag ends where the last move left it; a rectangle that may not be inverted is
    // normalised.
    void EndTrack();
    bool IsTracking() const { return m_TrackHit != kTrackerNothing; }

    // The centre of the rectangle, as the class library's centre point.
    QPoint Centre() const { return QPoint((Rect.left + Rect.right) / 2, (Rect.top + Rect.bottom) / 2); }

    int Kind;             // the annotation kind
    double Diameter = 0;  // degrees: the circle, the first finder circle, the frame's bounding circle
    DeviceRect Rect;

protected:
    // The handle squares, side kHandleSize, outside the rectangle.
    DeviceRect HandleRect(int handle) const;
    static constexpr int kHandleSize = 7;

private:
    bool m_Handles;
    int m_TrackHit = kTrackerNothing;
    QPoint m_TrackStart;
    DeviceRect m_TrackRect;
};

// Kind 0: a circle of fixed size; width and height 2e + 1 for a circle of pixel radius e.
class CEyepieceTracker : public CAnnotationTracker {
public:
    CEyepieceTracker() : CAnnotationTracker(0, false) {}
    explicit CEyepieceTracker(int kind) : CAnnotationTracker(kind, false) {}
    void DrawTrackerRect(QPainter& dc, const DeviceRect& rect, int dpiX, int dpiY) const override;
    void AdjustRect(int handle, DeviceRect& rect) const override;

    int Width = 0, Height = 0;  // pixels
    int Thickness = 0;
    int32_t ScreenColour = 0xFFFFFF, PrinterColour = 0;
};

// Kind 5: up to three circles; the base diameter is circle 1 in degrees.
class CFinderTracker : public CEyepieceTracker {
public:
    CFinderTracker() : CEyepieceTracker(5) {}
    void DrawTrackerRect(QPainter& dc, const DeviceRect& rect, int dpiX, int dpiY) const override;

    int Count = 1;
    std::array<int, 3> DiametersArcmin{};
};

// Kind 2: a camera frame turned by Rotation (degrees on the screen), with an optional guide frame
// and rotation circles; a fixed size (the bounding circle, 2e + 1 pixels).
class CFrameTracker : public CAnnotationTracker {
public:
    CFrameTracker() : CAnnotationTracker(2, false) {}
    void DrawTrackerRect(QPainter& dc, const DeviceRect& rect, int dpiX, int dpiY) const override;
    void AdjustRect(int handle, DeviceRect& rect) const override;

    // Degrees.
    double FrameWidth = 0, FrameHeight = 0, GuideWidth = 0, GuideHeight = 0, GuideSeparation = 0;
    double Rotation = 0;  // on the screen, 0..360
    // Pixels.
    int HalfWidth = 0, HalfHeight = 0, GuideHalfWidth = 0, GuideHalfHeight = 0, Separation = 0;
    int FixedWidth = 0, FixedHeight = 0;
    int RotationCircles = 0, GuideFrame = 0;
    int Thickness = 0;
    int32_t ScreenColour = 0xFFFFFF, PrinterColour = 0;
};

// Kind 3: a text block, resizable; the text in its font, word-wrapped.
class CTextTracker : public CAnnotationTracker {
public:
    CTextTracker() : CAnnotationTracker(3, true) {}
    void DrawTrackerRect(QPainter& dc, const DeviceRect& rect, int dpiX, int dpiY) const override;

    std::string Text;  // Windows-1252
    LogFont Font;      // height in device units
    int Anchor = 0, Border = 0;
    int32_t TextScreen = 0xFFFFFF, TextPrinter = 0, BackScreen = 0xFF0000, BackPrinter = 0xFFFFFF;
    uint8_t DevicePosition = 0, Transparent = 1;
};

// Kind 4: a line from (left, top) to (right, bottom), with arrow heads; may be inverted.
class CLineTracker : public CAnnotationTracker {
public:
    CLineTracker() : CAnnotationTracker(4, true) {}
    void DrawTrackerRect(QPainter& dc, const DeviceRect& rect, int dpiX, int dpiY) const override;
    bool AllowsInversion() const override { return true; }

    int Thickness = 0;
    int Arrows = 0;  // 0 none, 1 at the end, 2 at both ends
    int32_t ScreenColour = 0xFFFFFF, PrinterColour = 0;
};

// The two strokes of an arrow head of length `length` at (x, y), pointing along phi (radians, on
// the device) when `forward`, against it otherwise: the ends of the strokes.
void ArrowHeadEnds(int x, int y, double phi, int length, bool forward, QPoint& a, QPoint& b);
