// The chart's annotation being placed: the tracker that follows the user until the mark is placed
// (mouse, keys, the rotation of a camera frame, the chart changing under it). The commands that
// start one are the overlays' (AnnotationCommands.h); the chart window owns this holder.
//
// At most one tracker is pending. Enter places it, Esc cancels it; a left click on it drags it,
// a click elsewhere places it. It is painted over the chart image, never into it.
#pragma once

#include <memory>

class CAnnotationLayer;
class CAnnotationList;
class CAnnotationTracker;
class CChartHost;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QWidget;

class CPendingAnnotation {
public:
    // The chart, its window (cursor, repaint, resolution), the annotation layer and the list a
    // placed mark joins.
    CPendingAnnotation(CChartHost& chart, QWidget& view, CAnnotationLayer& layer,
                       CAnnotationList& annotations);
    ~CPendingAnnotation();

    // A tracker from one of the layer's Begin functions becomes the pending one and is shown.
    void Start(std::unique_ptr<CAnnotationTracker> tracker);
    // The pending tracker becomes a mark where it stands; cancelling drops it.
    void Place();
    void Cancel();
    // After the chart changed: circles and frames take the new field's sizes about their centre.
    void Update();
    // The rotation commands turn a pending camera frame instead of the chart; false when none.
    bool RotateFrame(int degrees);
    CAnnotationTracker* Tracker() const { return m_Tracker.get(); }

    void Paint(QPainter& painter) const;
    // The pending tracker's part of the mouse and keys: true when it took the event. chartReady:
    // the chart is computed.
    bool MousePress(QMouseEvent* event, bool chartReady);
    bool MouseMove(QMouseEvent* event);
    bool MouseRelease(QMouseEvent* event);
    bool KeyPress(QKeyEvent* event);

private:
    CChartHost& m_Chart;
    QWidget& m_View;
    CAnnotationLayer& m_Layer;
    CAnnotationList& m_Annotations;
    // The annotation being placed, null when none is.
    std::unique_ptr<CAnnotationTracker> m_Tracker;
};
