// The rubber-band tracker of a new text or line annotation: a box the user moves and resizes
// before the annotation is placed. It knows its two corners (for a line, the first is the start and
// the second the end, so an inverted box gives any direction), what it carries (the text and its
// look, or the line's), how a point hits it, and how its outline is painted. The view runs the
// drag: it asks HitTest where the button went down and moves a corner or the whole box with
// Drag; the outline is painted over the view's picture, never into it.
#pragma once

#include "ColourTables.h"
#include "FontTables.h"

#include <QPoint>
#include <QRect>

#include <string>

class QPainter;

class CAnnotationTracker {
public:
    enum Kind { kText = 0, kLine = 1 };
    // What a point hits: a corner handle (top-left, top-right, bottom-right, bottom-left), the
    // inside, or nothing.
    enum Hit { kHitNothing = -1, kHitTopLeft = 0, kHitTopRight, kHitBottomRight, kHitBottomLeft, kHitInside };
    static constexpr int kHandleSize = 7;

    CAnnotationTracker(Kind kind, const QPoint& first, const QPoint& second)
        : m_Kind(kind), m_First(first), m_Second(second) {}

    Kind GetKind() const { return m_Kind; }
    QPoint First() const { return m_First; }
    QPoint Second() const { return m_Second; }
    // The box with left <= right and top <= bottom.
    QRect Box() const { return QRect(m_First, m_Second).normalized(); }

    Hit HitTest(const QPoint& point) const;
    // Moves by (dx, dy) what `hit` names: one corner or, for kHitInside, both.
    void Drag(Hit hit, int dx, int dy);
    // The outline and its handles (a line: the segment and its end handles), in a dashed pen that
    // shows on any background.
    void DrawOutline(QPainter& painter) const;

    // What a text tracker carries.
    std::string Text;
    LogFont Font;
    ColourRef ScreenColour = 0, PrinterColour = 0, ScreenBack = 0, PrinterBack = 0;
    int Anchor = 0, Border = 0;
    bool OnWindow = false, Transparent = true;
    // What a line tracker carries.
    int Thickness = 0, Arrows = 0;

private:
    Kind m_Kind;
    QPoint m_First, m_Second;
};
