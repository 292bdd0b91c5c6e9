#include "PendingAnnotation.h"

#include "AnnotationLayer.h"
#include "AnnotationTrackers.h"
#include "ChartHost.h"
#include "Utility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <utility>

CPendingAnnotation::CPendingAnnotation(CChartHost& chart, QWidget& view, CAnnotationLayer& layer,
                                       CAnnotationList& annotations)
    : m_Chart(chart), m_View(view), m_Layer(layer), m_Annotations(annotations) {}

CPendingAnnotation::~CPendingAnnotation() = default;

void CPendingAnnotation::Start(std::unique_ptr<CAnnotationTracker> tracker) {
    if (!tracker) return;
    m_Tracker = std::move(tracker);
    m_View.update();
}

void CPendingAnnotation::Place() {
    if (!m_Tracker) return;
    std::unique_ptr<CAnnotationTracker> tracker = std::move(m_Tracker);
    m_Layer.Place(*tracker, m_Annotations, m_Chart.Projection(), m_Chart.WindowMetrics(),
                  DeviceRect{0, 0, m_View.width(), m_View.height()});
    m_View.unsetCursor();
    m_Chart.Redraw();
}

void CPendingAnnotation::Cancel() {
    if (!m_Tracker) return;
    m_Tracker.reset();
    m_View.unsetCursor();
    m_View.update();
}

void CPendingAnnotation::Update() {
    if (!m_Tracker) return;
    // Circles and frames keep their angular size about the same centre; texts and lines their
    // rectangle.
    CAnnotationLayer::ResizeTracker(*m_Tracker, m_Chart.Projection());
    m_View.update();
}

bool CPendingAnnotation::RotateFrame(int degrees) {
    auto* frame = dynamic_cast<CFrameTracker*>(m_Tracker.get());
    if (!frame) return false;
    frame->Rotation = mod360(frame->Rotation + degrees);
    m_View.update();
    return true;
}

void CPendingAnnotation::Paint(QPainter& painter) const {
    if (m_Tracker) m_Tracker->Draw(painter, m_View.logicalDpiX(), m_View.logicalDpiY());
}

bool CPendingAnnotation::MousePress(QMouseEvent* event, bool chartReady) {
    if (!m_Tracker || event->button() != Qt::LeftButton || !chartReady) return false;
    const QPoint at = event->position().toPoint();
    if (!m_Tracker->BeginTrack(m_Tracker->HitTest(at), at)) Place();
    event->accept();
    return true;
}

bool CPendingAnnotation::MouseMove(QMouseEvent* event) {
    if (!m_Tracker) return false;
    const QPoint at = event->position().toPoint();
    if (m_Tracker->IsTracking()) {
        m_Tracker->TrackTo(at);
        m_View.update();
        return true;
    }
    // The cursor follows the tracker's parts.
    const int hit = m_Tracker->HitTest(at);
    if (hit == kTrackerNothing)
        m_View.unsetCursor();
    else
        m_View.setCursor(m_Tracker->CursorFor(hit));
    return false;
}

bool CPendingAnnotation::MouseRelease(QMouseEvent* event) {
    if (!m_Tracker || !m_Tracker->IsTracking() || event->button() != Qt::LeftButton) return false;
    m_Tracker->TrackTo(event->position().toPoint());
    m_Tracker->EndTrack();
    m_View.update();
    event->accept();
    return true;
}

bool CPendingAnnotation::KeyPress(QKeyEvent* event) {
    if (!m_Tracker) return false;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Place();
            event->accept();
            return true;
        case Qt::Key_Escape:
            Cancel();
            event->accept();
            return true;
        default:
            return false;
    }
}
