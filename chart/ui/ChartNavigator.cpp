#include "ChartNavigator.h"

#include "AstroHelpers.h"
#include "ChartHost.h"
#include "ChartNavigation.h"
#include "CommandIds.h"
#include "CursorPositionText.h"
#include "LevelDefinition.h"
#include "MapProjection.h"
#include "SphericalMath.h"
#include "ViewHistory.h"
#include "ViewMapDlg.h"
#include "ViewMapPosition.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>
#include <utility>

std::string CChartNavigator::GoToEpochText = "J2000.0";

namespace {
constexpr double kDeg = sphere::kDegToRad;
// The look commands are checked while the chart stands within this of their view.
constexpr double kLookTolerance = 0.1;
// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;
}  // namespace

CChartNavigator::CChartNavigator(CChartHost& chart, ChartNavigationParts parts)
    : m_Chart(chart), m_Parts(std::move(parts)) {}

// ---- Positions ----

void CChartNavigator::ClientToRADec(int x, int y, double& ra, double& dec) const {
    double px = 0, py = 0;
    m_Parts.projection.ScreenToPlane(x, y, px, py);
    m_Parts.projection.PlaneToSky(px, py, ra, dec);
    PrecessRADec(m_Chart.Observer(), ra, dec, -1);
}

void CChartNavigator::PushViewHistory() {
    const CMapProjection& p = m_Parts.projection;
    m_Parts.history.Push({p.m_RA, p.m_Dec, p.m_Field});
}

void CChartNavigator::CentreOnClientPoint(int x, int y, int resetRotation) {
    double ra = 0, dec = 0;
    ClientToRADec(x, y, ra, dec);
    m_Parts.projection.SetCentreRADec(m_Chart.Observer(), ra, dec);
    m_Chart.Recompute(CChartHost::Change::Field, resetRotation);
}

void CChartNavigator::GoToPosition(double ra, double dec, double halfField, bool showDialog) {
    CMapProjection& p = m_Parts.projection;
    if (showDialog) {
        CViewMapDlg dlg(m_Chart.DialogParent());
        dlg.Data = FillViewMapData(ra, dec, halfField, GoToEpochText, m_Parts.newWindow);
        if (dlg.exec() != QDialog::Accepted) return;
        GoToEpochText = dlg.Data.EpochText;
        m_Parts.newWindow = dlg.Data.NewWindow;
        if (!ReadViewMapData(dlg.Data, m_Chart.Observer(), ra, dec, halfField)) return;
    }
    // No chart shows a field of 0 (nor anything that is not a number).
    if (!(halfField > 0) || !std::isfinite(halfField) || !std::isfinite(ra) || !std::isfinite(dec)) return;

    if (m_Parts.newWindow) {
        m_Parts.openInNewWindow(ra, dec, halfField);
        return;
    }
    PushViewHistory();
    p.SetCentreRADec(m_Chart.Observer(), ra, dec);
    p.SetField(halfField);
    m_Chart.SetViewLevel(LevelForField(m_Chart.Program().ViewLevels(), halfField), 0, 1, 1);
}

// ---- Rotation, zoom and scrolling ----

void CChartNavigator::Rotate(int degrees) {
    if (m_Parts.rotatePendingFrame(degrees)) return;
    CMapProjection& p = m_Parts.projection;
    p.Rotate(RotationAsSeen(degrees, p.m_FlipH, p.m_FlipV));
    m_Chart.Reproject();
}

void CChartNavigator::Zoom(double newField) {
    CMapProjection& p = m_Parts.projection;
    const LevelTable& levels = m_Chart.Program().ViewLevels();
    PushViewHistory();
    p.SetField(newField);
    int resetRotation = 0;
    if (!p.m_ZoomLocked) {
        const int level = LevelForField(levels, p.m_Field);
        resetRotation = levels[level].ScrollMode != p.m_CentreMode ? 1 : 0;
        m_Chart.SetViewLevel(level, 0, 0, resetRotation);
    }
    m_Chart.Recompute(CChartHost::Change::Field, resetRotation);
}

void CChartNavigator::OnZoomLock() {
    CMapProjection& p = m_Parts.projection;
    p.m_ZoomLocked = p.m_ZoomLocked ? 0 : 1;
    if (!p.m_ZoomLocked)
        m_Chart.SetViewLevel(LevelForField(m_Chart.Program().ViewLevels(), p.m_Field), 0, 1, 1);
}

void CChartNavigator::Scroll(int direction) {
    CMapProjection& p = m_Parts.projection;
    CObserverDoc& observer = m_Chart.Observer();
    const double step = p.m_Field * kDeg / 3.0;
    const int mode = p.m_RotationDegrees != 0 ? CMapProjection::kCentreFree : p.m_CentreMode;
    if (mode == CMapProjection::kCentreFree) {
        // A turned chart moves by a quarter of the window towards the side, as the user sees it.
        const int w = m_Parts.view.width(), h = m_Parts.view.height();
        const QPoint targets[] = {{w / 2, h / 4}, {w / 2, 3 * h / 4}, {w / 4, h / 2}, {3 * w / 4, h / 2}};
        if (direction < 0 || direction > kScrollRight) return;
        CentreOnClientPoint(targets[direction].x(), targets[direction].y(), 0);
        return;
    }
    if (mode == CMapProjection::kCentreRADec) {
        double ra = p.m_RA, dec = p.m_Dec;
        ScrollRADec(direction, step, p.m_FlipH, p.m_FlipV, ra, dec);
        p.SetCentreRADec(observer, ra, dec);
    } else {
        double alt = 0, az = 0;
        RADecToAltAz(observer, p.m_RA, p.m_Dec, alt, az);
        ScrollAltAz(direction, step, p.m_FlipH, p.m_FlipV, alt, az);
        p.SetCentreAltAz(observer, alt, az);
    }
    m_Chart.Recompute(CChartHost::Change::Field);
}

void CChartNavigator::LookAt(double altDeg, double azDeg, double fieldDeg, double levelFieldDeg) {
    CMapProjection& p = m_Parts.projection;
    const double before = p.m_Field;
    PushViewHistory();
    p.SetCentreAltAz(m_Chart.Observer(), altDeg * kDeg, azDeg * kDeg);
    p.SetField(fieldDeg);
    // A chart that keeps its field keeps its level.
    if (fieldDeg == levelFieldDeg && before == fieldDeg) {
        m_Chart.Recompute(CChartHost::Change::Field);
        return;
    }
    m_Chart.SetViewLevel(LevelForField(m_Chart.Program().ViewLevels(), levelFieldDeg), 0, 1, 1);
}

void CChartNavigator::OnLastView() {
    ViewHistoryEntry entry;
    if (!m_Parts.history.Pop(entry)) return;
    CMapProjection& p = m_Parts.projection;
    p.SetCentreRADec(m_Chart.Observer(), entry.ra, entry.dec);
    p.SetField(entry.field);
    m_Chart.SetViewLevel(LevelForField(m_Chart.Program().ViewLevels(), p.m_Field), 0, 1, 1);
}

void CChartNavigator::SetLevelCommand(int level) {
    if (level < 0 || level >= kLevelCount) return;
    PushViewHistory();
    const int resetRotation =
        m_Chart.Program().ViewLevels()[level].ScrollMode != m_Parts.projection.m_CentreMode ? 1 : 0;
    m_Chart.SetViewLevel(level, 1, 1, resetRotation);
}

// ---- The left button and the wheel ----

void CChartNavigator::ZoomToRect(const QPoint& start, const QPoint& end) {
    const CMapProjection& p = m_Parts.projection;
    const double fullField = ZoomRectFullField(std::abs(end.y() - start.y()), p.m_Field, p.m_Height);
    if (!(fullField > 0)) return;
    double ra = 0, dec = 0;
    ClientToRADec((start.x() + end.x()) / 2, (start.y() + end.y()) / 2, ra, dec);
    GoToPosition(ra, dec, fullField / 2, m_Chart.Program().ConfirmZoomPreference());
}

void CChartNavigator::MeasureAt(int x, int y) {
    double ra = 0, dec = 0;
    ClientToRADec(x, y, ra, dec);
    if (MeasureStarted)
        MeasureSeparation(LastClickRA, LastClickDec, ra, dec, MeasuredDistance, MeasuredAngle);
    LastClickRA = ra;
    LastClickDec = dec;
    MeasureStarted = 1;
    m_Parts.measured();
}

void CChartNavigator::ResetMeasurement() {
    MeasuredDistance = -1;
    MeasureStarted = 0;
}

void CChartNavigator::OnLeftButtonReleased(const QPoint& start, const QPoint& end) {
    // A drag counts from a twentieth of an inch on.
    const int least = m_Chart.WindowMetrics().dpiX / 20;
    if (std::abs(end.x() - start.x()) > least || std::abs(end.y() - start.y()) > least)
        ZoomToRect(start, end);
    else
        MeasureAt(start.x(), start.y());
}

bool CChartNavigator::MousePress(QMouseEvent* event, bool chartReady) {
    if (event->button() == Qt::RightButton) {
        m_RightButtonTurned = false;
        event->accept();
        return true;
    }
    if (event->button() != Qt::LeftButton || !chartReady) return false;
    m_Tracking = true;
    m_TrackStart = m_TrackEnd = event->position().toPoint();
    event->accept();
    return true;
}

void CChartNavigator::MouseMove(QMouseEvent* event) {
    if (m_Tracking) {
        m_TrackEnd = event->position().toPoint();
        m_Parts.view.update();
    }
    m_CursorPoint = event->position().toPoint();
    m_CursorOverView = m_Parts.view.rect().contains(m_CursorPoint);
    m_Parts.cursorMoved();
}

void CChartNavigator::MouseLeave() {
    m_CursorOverView = false;
    m_Parts.cursorMoved();
}

bool CChartNavigator::MouseRelease(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The object menu follows the button's release, as the system's context menu does; a
        // release that ends a turn of the chart with the wheel opens none.
        event->accept();
        if (m_RightButtonTurned) {
            m_RightButtonTurned = false;
            return true;
        }
        m_Parts.contextMenu(event->globalPosition().toPoint());
        return true;
    }
    if (event->button() != Qt::LeftButton || !m_Tracking) return false;
    m_Tracking = false;
    m_Parts.view.update();
    OnLeftButtonReleased(m_TrackStart, event->position().toPoint());
    event->accept();
    return true;
}

void CChartNavigator::DrawTracker(QPainter& painter) const {
    if (!m_Tracking || m_TrackStart == m_TrackEnd) return;
    // An inverting outline shows on every sky colour.
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(m_TrackStart, m_TrackEnd).normalized());
    painter.restore();
}

void CChartNavigator::RunCommand(int id) {
    if (const CCommandTarget::Handler* handler = m_Chart.Commands().FindHandler(id)) (*handler)(id);
}

void CChartNavigator::Wheel(QWheelEvent* event) {
    m_WheelRemainder += event->angleDelta().y();
    const Qt::MouseButtons buttons = event->buttons();
    // Turned towards the user (a negative delta) picks the first of each pair.
    while (std::abs(m_WheelRemainder) >= kWheelNotch) {
        const bool towardsUser = m_WheelRemainder < 0;
        m_WheelRemainder += towardsUser ? kWheelNotch : -kWheelNotch;
        int id = 0;
        if (buttons & Qt::LeftButton)
            id = towardsUser ? cmd::GScrollRight : cmd::GScrollLeft;
        else if (buttons & Qt::RightButton) {
            id = towardsUser ? cmd::TRotateClockwise : cmd::TRotateAnticlockwise;
            m_RightButtonTurned = true;
        } else
            id = towardsUser ? cmd::GScrollDown : cmd::GScrollUp;
        RunCommand(id);
    }
    event->accept();
}

// ---- Commands ----

void CChartNavigator::RegisterCommands() {
    CCommandTarget& commands = m_Chart.Commands();
    CProgramHost* program = &m_Chart.Program();
    const CMapProjection& p = m_Parts.projection;
    auto keyText = [program](CCmdUI& ui) { program->UpdateMenuText(ui); };
    auto look = [&](int id, double azDeg) {
        commands.OnCommand(id, [this, azDeg](int) { LookAt(45.0, azDeg, 45.0, 45.0); });
        commands.OnUpdate(id, [&p, azDeg, keyText](CCmdUI& ui) {
            keyText(ui);
            ui.SetCheck(p.m_CentreMode == CMapProjection::kCentreAltAz &&
                        std::fabs(p.m_Alt / kDeg - 45.0) < kLookTolerance &&
                        std::fabs(std::remainder(p.m_Az / kDeg - azDeg, 360.0)) < kLookTolerance &&
                        std::fabs(p.m_Field - 45.0) < kLookTolerance);
        });
    };
    look(cmd::TViewNorth, 0.0);
    look(cmd::TViewEast, 90.0);
    look(cmd::TViewSouth, 180.0);
    look(cmd::TViewWest, 270.0);
    commands.OnCommand(cmd::TViewZenith, [this](int) { LookAt(90.0, 0.0, 91.0, 90.0); });
    commands.OnUpdate(cmd::TViewZenith, [&p, keyText](CCmdUI& ui) {
        keyText(ui);
        ui.SetCheck(p.m_CentreMode == CMapProjection::kCentreAltAz &&
                    std::fabs(p.m_Alt / kDeg - 90.0) < kLookTolerance &&
                    std::fabs(p.m_Field - 91.0) < kLookTolerance);
    });

    AddChartCommand(m_Chart, cmd::TViewField,
                    [this, &p](int) { GoToPosition(p.m_RA, p.m_Dec, p.m_Field, true); });
    AddChartCommand(m_Chart, cmd::TZoomIn, [this, &p](int) {
        const double field = ZoomInField(p.m_Field);
        if (field < p.m_Field) Zoom(field);
    });
    AddChartCommand(m_Chart, cmd::TZoomOut, [this, &p](int) {
        if (p.m_Field < kMaxZoomOutFieldDeg) Zoom(ZoomOutField(p.m_Field));
    });
    commands.OnCommand(cmd::TZoomLock, [this](int) { OnZoomLock(); });
    commands.OnUpdate(cmd::TZoomLock, [&p, keyText](CCmdUI& ui) {
        keyText(ui);
        ui.SetCheck(p.m_ZoomLocked != 0);
    });

    const struct {
        int id, degrees;
    } rotations[] = {{cmd::TRotateAnticlockwise, 1},
                     {cmd::GRotateAnticlickwise10, 10},
                     {cmd::TRotateClockwise, -1},
                     {cmd::GRotateClockwise10, -10}};
    for (const auto& r : rotations) {
        const int degrees = r.degrees;
        AddChartCommand(m_Chart, r.id, [this, degrees](int) { Rotate(degrees); });
    }
    const struct {
        int id, direction;
    } scrolls[] = {{cmd::GScrollUp, kScrollUp},
                   {cmd::GScrollDown, kScrollDown},
                   {cmd::GScrollLeft, kScrollLeft},
                   {cmd::GScrollRight, kScrollRight}};
    for (const auto& s : scrolls) {
        const int direction = s.direction;
        AddChartCommand(m_Chart, s.id, [this, direction](int) { Scroll(direction); });
    }

    commands.OnCommand(cmd::MViewLastView, [this](int) { OnLastView(); });
    commands.OnUpdate(cmd::MViewLastView, [this, keyText](CCmdUI& ui) {
        keyText(ui);
        ui.Enable(!m_Parts.history.IsEmpty());
    });
    for (int id = cmd::GLevel01; id <= cmd::GLevel10; ++id)
        AddChartCommand(m_Chart, id, [this](int level) { SetLevelCommand(level - cmd::GLevel01); });
}

// ---- Cursor panes ----

bool CChartNavigator::CursorPosition(double& ra, double& dec) const {
    if (!m_Parts.cursorPanesReady() || !m_CursorOverView) return false;
    ClientToRADec(m_CursorPoint.x(), m_CursorPoint.y(), ra, dec);
    return std::isfinite(ra) && std::isfinite(dec);
}

void CChartNavigator::RegisterCursorPanes() {
    CCommandTarget& commands = m_Chart.Commands();
    commands.OnUpdate(pane::RADec, [this](CCmdUI& ui) {
        double ra = 0, dec = 0;
        if (!CursorPosition(ra, dec)) return ui.Enable(false);
        ui.SetText(QString::fromStdString(FormatCursorRADec(ra, dec)));
        ui.Enable(true);
    });
    commands.OnUpdate(pane::AltAz, [this](CCmdUI& ui) {
        double ra = 0, dec = 0;
        if (!CursorPosition(ra, dec)) return ui.Enable(false);
        double alt = 0, az = 0;
        RADecToAltAz(m_Chart.Observer(), ra, dec, alt, az);
        ui.SetText(QString::fromStdString(FormatCursorAltAz(alt, az)));
        ui.Enable(true);
    });
}
