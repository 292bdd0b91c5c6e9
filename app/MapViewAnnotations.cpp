// The chart's annotation being placed: the tracker that follows the user until the mark is placed
// (mouse, keys, the rotation of a camera frame, the chart changing under it). The commands that
// start one are the overlays' (AnnotationCommands.h).
//
// At most one tracker is pending. Enter places it, Esc cancels it; a left click on it drags it,
// a click elsewhere places it. It is painted over the chart image, never into it.
#include "AnnotationTrackers.h"
#include "CommandIds.h"
#include "MapDoc.h"
#include "MapView.h"
#include "Utility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// The eyepiece command as the menu runs it; the delete command, true when marks were deleted.
void CMapView::OnInsertEyepiece() {
    RunCommand(cmd::TAnnotEyepiece);
}

bool CMapView::OnDeleteAnnotations() {
    const int before = m_Doc.m_Annotations.Count();
    RunCommand(cmd::MViewDeleteAnnotations);
    return m_Doc.m_Annotations.Count() < before;
}

// ---- The pending tracker ----

void CMapView::StartPendingAnnotation(std::unique_ptr<CAnnotationTracker> tracker) {
    if (!tracker) return;
    m_PendingTracker = std::move(tracker);
    update();
}

void CMapView::PlacePendingAnnotation() {
    if (!m_PendingTracker) return;
    std::unique_ptr<CAnnotationTracker> tracker = std::move(m_PendingTracker);
    m_AnnotationLayer.Place(*tracker, m_Doc.m_Annotations, m_Projection, WindowMetrics(), ClientRect());
    unsetCursor();
    Redraw();
}

void CMapView::CancelPendingAnnotation() {
    if (!m_PendingTracker) return;
    m_PendingTracker.reset();
    unsetCursor();
    update();
}

void CMapView::UpdatePendingAnnotation(const DeviceMetrics& /*dc*/) {
    if (!m_PendingTracker) return;
    // Circles and frames keep their angular size about the same centre; texts and lines their
    // rectangle.
    CAnnotationLayer::ResizeTracker(*m_PendingTracker, m_Projection);
    update();
}

bool CMapView::RotatePendingFrame(int degrees) {
    auto* frame = dynamic_cast<CFrameTracker*>(m_PendingTracker.get());
    if (!frame) return false;
    frame->Rotation = mod360(frame->Rotation + degrees);
    update();
    return true;
}

void CMapView::PaintPendingAnnotation(QPainter& painter) const {
    if (m_PendingTracker) m_PendingTracker->Draw(painter, logicalDpiX(), logicalDpiY());
}

bool CMapView::AnnotationMousePress(QMouseEvent* event) {
    if (!m_PendingTracker || event->button() != Qt::LeftButton || !ChartComputed) return false;
    const QPoint at = event->position().toPoint();
    if (!m_PendingTracker->BeginTrack(m_PendingTracker->HitTest(at), at)) PlacePendingAnnotation();
    event->accept();
    return true;
}

bool CMapView::AnnotationMouseMove(QMouseEvent* event) {
    if (!m_PendingTracker) return false;
    const QPoint at = event->position().toPoint();
    if (m_PendingTracker->IsTracking()) {
        m_PendingTracker->TrackTo(at);
        update();
        return true;
    }
    // The cursor follows the tracker's parts.
    const int hit = m_PendingTracker->HitTest(at);
    if (hit == kTrackerNothing)
        unsetCursor();
    else
        setCursor(m_PendingTracker->CursorFor(hit));
    return false;
}

bool CMapView::AnnotationMouseRelease(QMouseEvent* event) {
    if (!m_PendingTracker || !m_PendingTracker->IsTracking() || event->button() != Qt::LeftButton)
        return false;
    m_PendingTracker->TrackTo(event->position().toPoint());
    m_PendingTracker->EndTrack();
    update();
    event->accept();
    return true;
}

void CMapView::keyPressEvent(QKeyEvent* event) {
    if (m_PendingTracker) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                PlacePendingAnnotation();
                event->accept();
                return;
            case Qt::Key_Escape:
                CancelPendingAnnotation();
                event->accept();
                return;
            default:
                break;
        }
    }
    QWidget::keyPressEvent(event);
}
