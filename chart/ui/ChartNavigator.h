// Moving around the chart: the rubber-band zoom and the distance measurement of the left button,
// the wheel, rotation, centring on a point, going to a position through the view-map dialog, the
// view history, zooming and scrolling, looking at the horizon's four points and the zenith, and
// the level commands; and the status bar's panes of the sky under the cursor. The chart window owns one and
// hands it its mouse; it works on the chart's projection and view history and asks the chart (CChartHost) to
// compute or reproject.
#pragma once

#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>

class CChartHost;
class CMapProjection;
class CViewHistory;
class QMouseEvent;
class QPainter;
class QWheelEvent;
class QWidget;

// What the navigator works on besides the chart host.
struct ChartNavigationParts {
    QWidget& view;  // the chart's window: its size, its repaint
    CMapProjection& projection;
    CViewHistory& history;
    // The program's choice of the view-map dialog: a new window (1) or this chart (0).
    int& newWindow;
    // Opens a new chart window on a centre of date (radians) and half field (degrees).
    std::function<void(double ra, double dec, double halfField)> openInNewWindow;
    // The rotation commands turn a camera frame being placed instead; false when there is none.
    std::function<bool(int degrees)> rotatePendingFrame;
    // A click of the distance measurement was taken (the status panes show it).
    std::function<void()> measured;
    // The right button's release: the object menu at a screen point.
    std::function<void(const QPoint& globalPoint)> contextMenu;
    // Whether the cursor panes may show the sky (the program has started, the chart is
    // computed), and the call that has them follow the cursor.
    std::function<bool()> cursorPanesReady;
    std::function<void()> cursorMoved;
};

class CChartNavigator {
public:
    CChartNavigator(CChartHost& chart, ChartNavigationParts parts);

    // The sky at a client point: right ascension and declination of date (radians).
    void ClientToRADec(int x, int y, double& ra, double& dec) const;
    // The centre of date and the field go onto the view history.
    void PushViewHistory();
    // Centres on the sky under a client point (no history entry).
    void CentreOnClientPoint(int x, int y, int resetRotation);
    // Goes to a centre of date (radians) and half field (degrees): through the view-map dialog when
    // showDialog; in a new chart window when the new-window choice is on, else in this chart.
    void GoToPosition(double ra, double dec, double halfField, bool showDialog);
    // Turns the chart by whole degrees as the user sees it (anticlockwise positive).
    void Rotate(int degrees);
    // Moves the centre by a third of the field (ScrollDirection of ChartNavigation.h).
    void Scroll(int direction);
    void Zoom(double newField);
    // Centres on an altitude and azimuth with a field; a chart that had the field keeps its level
    // when the field is the level's.
    void LookAt(double altDeg, double azDeg, double fieldDeg, double levelFieldDeg);
    // The view's level command: history, then the level with its field.
    void SetLevelCommand(int level);
    // What the left button does when released: a drag of more than a twentieth of an inch zooms
    // to the rectangle; anything smaller measures at the point where the button went down.
    void OnLeftButtonReleased(const QPoint& start, const QPoint& end);
    // The zoom to the rectangle dragged from start to end (client pixels): its centre becomes the
    // chart's centre and its height the chart's height. A rectangle that gives a field of 0 is
    // refused.
    void ZoomToRect(const QPoint& start, const QPoint& end);
    // A click of the distance measurement: from the previous click, when there is one.
    void MeasureAt(int x, int y);
    // The measurement starts again (a new chart).
    void ResetMeasurement();

    // The mouse over the chart: true when the event was taken. chartReady: the chart is computed.
    bool MousePress(QMouseEvent* event, bool chartReady);
    void MouseMove(QMouseEvent* event);
    bool MouseRelease(QMouseEvent* event);
    // The cursor left the chart's window.
    void MouseLeave();
    void Wheel(QWheelEvent* event);
    // Draws the rubber band over the chart image while the left button is dragged.
    void DrawTracker(QPainter& painter) const;

    // The navigation commands of the chart, and its cursor panes.
    void RegisterCommands();
    void RegisterCursorPanes();

    // The epoch text of the view-map dialog, kept for the whole run.
    static std::string GoToEpochText;

    // Distance measurement: the last click (right ascension and declination of date, radians),
    // the distance from the click before it and its position angle.
    int MeasureStarted = 0;
    double LastClickRA = 0, LastClickDec = 0;
    int MeasuredDistance = -1;  // arcseconds, -1 none
    int16_t MeasuredAngle = 0;  // degrees 0..359

private:
    void OnLastView();
    void OnZoomLock();
    void RunCommand(int id);
    // The sky under the cursor, right ascension and declination of date; false when the panes
    // are to stay empty.
    bool CursorPosition(double& ra, double& dec) const;

    CChartHost& m_Chart;
    ChartNavigationParts m_Parts;
    // The rubber band: where the left button went down and where the cursor is now.
    bool m_Tracking = false;
    QPoint m_TrackStart, m_TrackEnd;
    // Wheel turns smaller than a notch (fine-grained wheels and touch pads) add up.
    int m_WheelRemainder = 0;
    // The wheel turned the chart while the right button was held: its release opens no menu.
    bool m_RightButtonTurned = false;
    // Where the cursor is over the chart's window, for the cursor panes.
    QPoint m_CursorPoint;
    bool m_CursorOverView = false;
};
