// Moving around the chart: the rubber-band zoom and the distance measurement of the left button,
// the wheel, rotation, centring, going to a position through the view-map dialog, the view
// history, zooming and scrolling, looking at the horizon's four points and the zenith, the level
// commands and lock-on; and the chart's lighting, miscellaneous-items and download commands.
#include "AstroHelpers.h"
#include "ChartNavigation.h"
#include "ChartProgram.h"
#include "CommandIds.h"
#include "DownloadDataDlg.h"
#include "ElementFiles.h"
#include "LightingDlg.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MiscItemLevelsDlg.h"
#include "SphericalMath.h"
#include "ViewMapDlg.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>

// Turns mouse, wheel and menu input into changes of m_Projection and then brings the chart up to
// date. RegisterNavigationCommands binds command ids to the methods; the wheel runs the same
// commands through RunCommand, and a left drag goes by way of ZoomToRect to GoToPosition. Steps
// that can be taken back call PushViewHistory first, because it reads the projection that the next
// lines overwrite. Then the projection moves, and either SetViewLevel takes over or FieldValid and
// PositionsValid are cleared and RecomputeMap is called. The epoch text is static, so all charts
// share the last one accepted in the dialog.
std::string CMapView::GoToEpochText = "J2000.0";

namespace {
constexpr double kDeg = sphere::kDegToRad;
// The look commands are checked while the chart stands within this of their view.
constexpr double kLookTolerance = 0.1;
// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;
}  // namespace

// ---- Positions ----

void CMapView::ClientToRADec(int x, int y, double& ra, double& dec) const {
    // The point goes from window pixels to the projection plane, from there to the sky, and
    // PrecessRADec then changes ra and dec in place. The result is in radians, in the form
    // SetCentreRADec and GoToPosition take.
    double px = 0, py = 0;
    m_Projection.ScreenToPlane(x, y, px, py);
    m_Projection.PlaneToSky(px, py, ra, dec);
    PrecessRADec(m_Doc.m_Observer, ra, dec, -1);
}

// Keeps centre and field only: neither the rotation nor the level is stored, and OnLastView works
// the level out again from the field.
void CMapView::PushViewHistory() {
    m_ViewHistory.Push({m_Projection.m_RA, m_Projection.m_Dec, m_Projection.m_Field});
}

// Records the old view and ends a lock, which CentreOnClientPoint does not do; ra and dec are in
// radians.
void CMapView::CentreOnPosition(double ra, double dec) {
    CMapDoc& doc = m_Doc;
    PushViewHistory();
    m_Projection.SetCentreRADec(doc.m_Observer, ra, dec);
    // The marker is placed from the projection's own J2000 centre, so this has to follow
    // SetCentreRADec.
    if (m_App.ShowSearchMarker) doc.m_SearchMarker.Set(m_Projection.m_RA2000, m_Projection.m_Dec2000);
    // The chart stays where it was sent: a lock on a moving body ends.
    LockOn = 0;
    // A new centre covers another part of the sky, so both flags are dropped before RecomputeMap.
    // Methods here that move the centre and recompute by themselves clear the same pair.
    doc.FieldValid = doc.PositionsValid = 0;
    RecomputeMap(1, 1);
}

// Leaves the view history and LockOn alone: a caller that wants the step to be undoable pushes the
// view first, as the PopupCentre command does and Scroll does not.
void CMapView::CentreOnClientPoint(int x, int y, int resetRotation) {
    CMapDoc& doc = m_Doc;
    double ra = 0, dec = 0;
    ClientToRADec(x, y, ra, dec);
    m_Projection.SetCentreRADec(doc.m_Observer, ra, dec);
    doc.FieldValid = doc.PositionsValid = 0;
    RecomputeMap(1, resetRotation);
}

// The field is in degrees and is half of what the chart spans, the measure m_Field holds. The
// arguments are only a proposal when the dialog is shown, since ReadViewMapData replaces them with
// what was entered.
void CMapView::GoToPosition(double ra, double dec, double halfField, bool showDialog) {
    CMapDoc& doc = m_Doc;
    if (showDialog) {
        CViewMapDlg dlg(window());
        dlg.Data = FillViewMapData(ra, dec, halfField, GoToEpochText, NewMap);
        if (dlg.exec() != QDialog::Accepted) return;
        // Both choices are kept before the position is read, so they are offered again even when
        // the entered values are refused on the next line.
        GoToEpochText = dlg.Data.EpochText;
        NewMap = dlg.Data.NewWindow;
        if (!ReadViewMapData(dlg.Data, doc.m_Observer, ra, dec, halfField)) return;
    }
    // No chart shows a field of 0 (nor anything that is not a number).
    if (!(halfField > 0) || !std::isfinite(halfField) || !std::isfinite(ra) || !std::isfinite(dec)) return;

    // NewMap is a member and keeps the choice of the last accepted dialog, so it also decides for
    // calls that show none.
    if (NewMap) {
        // This chart stands on the new view only long enough to be saved as a temporary copy,
        // which a new window opens.
        const CMapProjection saved = m_Projection;
        m_Projection.SetCentreRADec(doc.m_Observer, ra, dec);
        m_Projection.SetField(halfField);
        // The result is held so that the old projection is back before OpenDocumentFile runs, and
        // is put back as well when writing failed.
        const int written = SaveTempCopy();
        m_Projection = saved;
        if (written) m_App.OpenDocumentFile(m_App.MapFileTempPath);
        // A copy that no window took is not left behind.
        if (m_App.MapFileTempCopy) {
            std::remove(m_App.MapFileTempPath.c_str());
            m_App.MapFileTempCopy = 0;
        }
        // This chart has not moved, so nothing goes on its view history.
        return;
    }
    PushViewHistory();
    m_Projection.SetCentreRADec(doc.m_Observer, ra, dec);
    m_Projection.SetField(halfField);
    SetViewLevel(LevelForField(Levels(), halfField), 0, 1, 1);
}

// ---- Rotation, zoom and scrolling ----

void CMapView::Rotate(int degrees) {
    // A pending frame gets the turn first; when it takes it, the chart itself stays as it is.
    if (RotatePendingFrame(degrees)) return;
    // The flips are handed over so that the turn goes the way the user asked for on a mirrored
    // chart too.
    m_Projection.Rotate(RotationAsSeen(degrees, m_Projection.m_FlipH, m_Projection.m_FlipV));
    // A turn keeps centre and field, so projecting the layers again is enough and the document's
    // flags stay valid.
    ReprojectLayers(WindowMetrics());
    Redraw();
}

// Takes the new field in degrees without checking it; the zoom commands test their limits before
// they call. While the zoom is locked the field changes and the level stays.
void CMapView::Zoom(double newField) {
    CMapDoc& doc = m_Doc;
    PushViewHistory();
    m_Projection.SetField(newField);
    int resetRotation = 0;
    if (!m_Projection.m_ZoomLocked) {
        const int level = LevelForField(Levels(), m_Projection.m_Field);
        // The rotation is reset only when the new level scrolls in another mode than the chart is
        // in. The comparison has to come before SetViewLevel, which is told the outcome.
        resetRotation = Levels()[level].ScrollMode != m_Projection.m_CentreMode ? 1 : 0;
        SetViewLevel(level, 0, 0, resetRotation);
    }
    doc.FieldValid = doc.PositionsValid = 0;
    RecomputeMap(1, resetRotation);
}

void CMapView::OnZoomLock() {
    // Locking changes nothing on the chart at once. Unlocking lets the level catch up with the
    // field, which may have been zoomed far from it in the meantime.
    m_Projection.m_ZoomLocked = m_Projection.m_ZoomLocked ? 0 : 1;
    if (!m_Projection.m_ZoomLocked) SetViewLevel(LevelForField(Levels(), m_Projection.m_Field), 0, 1, 1);
}

// Moves the centre in the chart's own coordinates, either right ascension and declination or
// altitude and azimuth, and puts nothing on the view history.
void CMapView::Scroll(int direction) {
    CMapDoc& doc = m_Doc;
    CMapProjection& p = m_Projection;
    // A step is a third of m_Field, in radians: a field of 45 degrees gives 15 degrees, about
    // 0.262.
    const double step = p.m_Field * kDeg / 3.0;
    // A turned chart is handled as a free one whatever its mode, because its axes no longer run
    // along the window's sides.
    const int mode = p.m_RotationDegrees != 0 ? CMapProjection::kCentreFree : p.m_CentreMode;
    if (mode == CMapProjection::kCentreFree) {
        // A turned chart moves by a quarter of the window towards the side, as the user sees it.
        const int w = width(), h = height();
        // Indexed by direction, so the order top, bottom, left, right has to match the scroll
        // constants. In a window of 800 by 600, scrolling up centres on the point (400, 150).
        const QPoint targets[] = {{w / 2, h / 4}, {w / 2, 3 * h / 4}, {w / 4, h / 2}, {3 * w / 4, h / 2}};
        // Keeps an unknown direction from reading outside the table.
        if (direction < 0 || direction > kScrollRight) return;
        CentreOnClientPoint(targets[direction].x(), targets[direction].y(), 0);
        return;
    }
    if (mode == CMapProjection::kCentreRADec) {
        // Copies are used because ScrollRADec changes its arguments in place, while the centre may
        // only be set through SetCentreRADec.
        double ra = p.m_RA, dec = p.m_Dec;
        ScrollRADec(direction, step, p.m_FlipH, p.m_FlipV, ra, dec);
        p.SetCentreRADec(doc.m_Observer, ra, dec);
    } else {
        // The horizontal centre is worked out from right ascension and declination for the
        // observer, not taken from m_Alt and m_Az.
        double alt = 0, az = 0;
        RADecToAltAz(doc.m_Observer, p.m_RA, p.m_Dec, alt, az);
        ScrollAltAz(direction, step, p.m_FlipH, p.m_FlipV, alt, az);
        p.SetCentreAltAz(doc.m_Observer, alt, az);
    }
    doc.FieldValid = doc.PositionsValid = 0;
    RecomputeMap(1, 1);
}

// All angles are in degrees. fieldDeg is what the chart shows and levelFieldDeg is what picks the
// level; the two differ for the zenith.
void CMapView::LookAt(double altDeg, double azDeg, double fieldDeg, double levelFieldDeg) {
    CMapDoc& doc = m_Doc;
    // Read before SetField overwrites it, to tell below whether the field really changes.
    const double before = m_Projection.m_Field;
    PushViewHistory();
    m_Projection.SetCentreAltAz(doc.m_Observer, altDeg * kDeg, azDeg * kDeg);
    m_Projection.SetField(fieldDeg);
    // A chart that keeps its field keeps its level.
    if (fieldDeg == levelFieldDeg && before == fieldDeg) {
        doc.FieldValid = doc.PositionsValid = 0;
        RecomputeMap(1, 1);
        return;
    }
    // For the zenith the chart shows a field of 91 but takes the level that belongs to 90. As the
    // two differ, that view always comes through here.
    SetViewLevel(LevelForField(Levels(), levelFieldDeg), 0, 1, 1);
}

// An empty history leaves the chart as it is. The view being left is not pushed, so calling this
// again goes further back instead of to and fro.
void CMapView::OnLastView() {
    ViewHistoryEntry entry;
    if (!m_ViewHistory.Pop(entry)) return;
    m_Projection.SetCentreRADec(m_Doc.m_Observer, entry.ra, entry.dec);
    m_Projection.SetField(entry.field);
    SetViewLevel(LevelForField(Levels(), m_Projection.m_Field), 0, 1, 1);
}

void CMapView::SetLevelCommand(int level) {
    // Levels count from 0. A bad one is refused before the push, so it leaves no entry in the
    // history.
    if (level < 0 || level >= kLevelCount) return;
    PushViewHistory();
    const int resetRotation = Levels()[level].ScrollMode != m_Projection.m_CentreMode ? 1 : 0;
    SetViewLevel(level, 1, 1, resetRotation);
}

// Kind 1 is a planet, found by its body index; 3 is a comet and 4 an asteroid, which the object
// menu locks by name with a body of 0. Another kind leaves an existing lock untouched.
void CMapView::LockOnObject(int kind, int body, const std::string& name) {
    if (kind != 1 && kind != 3 && kind != 4) return;
    LockOn = 1;
    LockOnKind = static_cast<int16_t>(kind);
    LockOnBody = static_cast<int16_t>(body);
    LockOnName = name;
}

// ---- The left button and the wheel ----

void CMapView::ZoomToRect(const QPoint& start, const QPoint& end) {
    // Only the height of the rectangle sets the new field; its width matters just for the centre.
    const double fullField =
        ZoomRectFullField(std::abs(end.y() - start.y()), m_Projection.m_Field, m_Projection.m_Height);
    // Written as a negated comparison so that a result that is not a number is refused together
    // with zero and negative ones.
    if (!(fullField > 0)) return;
    double ra = 0, dec = 0;
    ClientToRADec((start.x() + end.x()) / 2, (start.y() + end.y()) / 2, ra, dec);
    // GoToPosition takes half the field, so a rectangle spanning 10 degrees is passed on as 5.
    GoToPosition(ra, dec, fullField / 2, m_App.ConfirmZoom != 0);
}

// The first click only sets the starting point. Each later one measures from the click before it:
// after A, B and C the panes have shown A to B, then B to C.
void CMapView::MeasureAt(int x, int y) {
    double ra = 0, dec = 0;
    ClientToRADec(x, y, ra, dec);
    if (MeasureStarted)
        MeasureSeparation(LastClickRA, LastClickDec, ra, dec, MeasuredDistance, MeasuredAngle);
    // Stored after the measurement, which still needs the previous click.
    LastClickRA = ra;
    LastClickDec = dec;
    MeasureStarted = 1;
    m_App.UpdateStatusPanes();
}

void CMapView::OnLeftButtonReleased(const QPoint& start, const QPoint& end) {
    // A drag counts from a twentieth of an inch on.
    const int least = WindowMetrics().dpiX / 20;
    // At 96 dots per inch the integer division gives 4, so a move of 5 pixels in either direction
    // zooms and one of 4 still measures, at the point where the button went down.
    if (std::abs(end.x() - start.x()) > least || std::abs(end.y() - start.y()) > least)
        ZoomToRect(start, end);
    else
        MeasureAt(start.x(), start.y());
}

void CMapView::mousePressEvent(QMouseEvent* event) {
    if (AnnotationMousePress(event)) return;
    if (event->button() == Qt::RightButton) {
        // Cleared with each press, so a turn made during an earlier press cannot suppress the menu
        // of this one.
        m_RightButtonTurned = false;
        event->accept();
        return;
    }
    // Without a computed chart there is nothing to zoom or measure, so no tracking starts.
    if (event->button() != Qt::LeftButton || !ChartComputed) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_Tracking = true;
    // Start and end are set alike, which keeps DrawTracker from drawing until the mouse moves.
    m_TrackStart = m_TrackEnd = event->position().toPoint();
    event->accept();
}

void CMapView::mouseMoveEvent(QMouseEvent* event) {
    if (AnnotationMouseMove(event)) return;
    if (m_Tracking) {
        m_TrackEnd = event->position().toPoint();
        update();
    }
    m_CursorPoint = event->position().toPoint();
    // During a drag Qt goes on sending moves from outside the widget, so the position has to be
    // tested against its area.
    m_CursorOverView = rect().contains(m_CursorPoint);
    UpdateCursorPanes();
    QWidget::mouseMoveEvent(event);
}

void CMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (AnnotationMouseRelease(event)) return;
    if (event->button() == Qt::RightButton) {
        // The object menu follows the button's release, as the system's context menu does; a
        // release that ends a turn of the chart with the wheel opens none.
        event->accept();
        if (m_RightButtonTurned) {
            m_RightButtonTurned = false;
            return;
        }
        OnContextMenu(event->globalPosition().toPoint());
        return;
    }
    // A release whose press did not start tracking here is no click and goes to the base class.
    if (event->button() != Qt::LeftButton || !m_Tracking) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Tracking ends before the release is handled: that may open the view-map dialog, and repaints
    // behind it must not draw the outline any more.
    m_Tracking = false;
    update();
    OnLeftButtonReleased(m_TrackStart, event->position().toPoint());
    event->accept();
}

void CMapView::leaveEvent(QEvent* event) {
    // The last cursor point stays stored; this flag alone says that it no longer counts.
    m_CursorOverView = false;
    UpdateCursorPanes();
    QWidget::leaveEvent(event);
}

void CMapView::DrawTracker(QPainter& painter) const {
    if (!m_Tracking || m_TrackStart == m_TrackEnd) return;
    // An inverting outline shows on every sky colour.
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A drag can run upwards or to the left, which would give the rectangle a negative size
    // without normalizing.
    painter.drawRect(QRect(m_TrackStart, m_TrackEnd).normalized());
    painter.restore();
}

void CMapView::wheelEvent(QWheelEvent* event) {
    // Fine wheels send parts of a notch, so these add up across events: three of 40 run one
    // command. A single delta of -300 runs two and leaves -60 for the next event.
    m_WheelRemainder += event->angleDelta().y();
    const Qt::MouseButtons buttons = event->buttons();
    // Turned towards the user (a negative delta) picks the first of each pair.
    while (std::abs(m_WheelRemainder) >= kWheelNotch) {
        const bool towardsUser = m_WheelRemainder < 0;
        // Brings the remainder one notch nearer to zero, which is what ends the loop.
        m_WheelRemainder += towardsUser ? kWheelNotch : -kWheelNotch;
        int id = 0;
        if (buttons & Qt::LeftButton)
            id = towardsUser ? cmd::GScrollRight : cmd::GScrollLeft;
        else if (buttons & Qt::RightButton) {
            id = towardsUser ? cmd::TRotateClockwise : cmd::TRotateAnticlockwise;
            // Tells mouseReleaseEvent that the coming release ends a turn and is not a request for
            // the object menu.
            m_RightButtonTurned = true;
        } else
            id = towardsUser ? cmd::GScrollDown : cmd::GScrollUp;
        RunCommand(id);
    }
    event->accept();
}

// ---- Settings dialogs of the chart ----

void CMapView::OnLighting() {
    CLightingDlg dlg(window());
    // The dialog edits its own copy, so cancelling leaves the chart's settings untouched.
    SkyLightingSettings& s = dlg.Settings;
    s.VaryLighting = VaryLighting;
    s.LowerTwilight = LowerTwilight;
    s.UpperTwilight = UpperTwilight;
    s.Moonlight = Moonlight;
    s.MinMoonAlt = MinMoonAlt;
    s.MinMoonPhase = MinMoonPhase;
    s.LightingLevelLow = LightingLevelLow;
    s.LightingLevelHigh = LightingLevelHigh;
    if (dlg.exec() != QDialog::Accepted) return;
    VaryLighting = s.VaryLighting;
    LowerTwilight = s.LowerTwilight;
    UpperTwilight = s.UpperTwilight;
    Moonlight = s.Moonlight;
    MinMoonAlt = s.MinMoonAlt;
    MinMoonPhase = s.MinMoonPhase;
    LightingLevelLow = s.LightingLevelLow;
    LightingLevelHigh = s.LightingLevelHigh;
    // Lighting moves no object, so painting again is enough and nothing is recomputed.
    Redraw();
}

void CMapView::OnMiscItems() {
    CMiscItemLevelsDlg dlg(window());
    // The order matters: the accepted values are read back by position, 0 for the compass rose and
    // 1 for the Earth's shadow.
    dlg.Items = {{tr("Compass Rose").toStdString(), m_CompassLayer.Visible, m_CompassLayer.LevelLow,
                  m_CompassLayer.LevelHigh},
                 {tr("Earth's Shadow").toStdString(), m_EarthShadowLayer.On, m_EarthShadowLayer.LevelLow,
                  m_EarthShadowLayer.LevelHigh}};
    if (dlg.exec() != QDialog::Accepted) return;
    const MiscLevelItem& compass = dlg.Items[0];
    const MiscLevelItem& shadow = dlg.Items[1];
    m_CompassLayer.Visible = static_cast<int16_t>(compass.On);
    m_CompassLayer.LevelLow = compass.LevelLow;
    m_CompassLayer.LevelHigh = compass.LevelHigh;
    m_EarthShadowLayer.On = static_cast<int16_t>(shadow.On);
    m_EarthShadowLayer.LevelLow = shadow.LevelLow;
    m_EarthShadowLayer.LevelHigh = shadow.LevelHigh;
    // The centre has not moved, so the document's flags stay set and the rotation is kept.
    RecomputeMap(1, 0);
}

// The installers refer to the document by reference and must not outlive it; OnDownloadData uses
// them only for its modal dialog.
DownloadInstallers CMapView::ChartDownloadInstallers() {
    CMapDoc& doc = m_Doc;
    DownloadInstallers installers;
    // The catalogues read their new files when they next collect.
    installers.comets = [&doc](const std::string& path) {
        doc.m_Comets.Catalog = path;
        doc.m_Comets.Clear();
    };
    installers.asteroids = [&doc](const std::string& path) {
        doc.m_Asteroids.Catalog = path;
        // The type goes back to 0 along with the new path, so that nothing of the previous file's
        // type carries over.
        doc.m_Asteroids.CatalogType = 0;
        doc.m_Asteroids.Clear();
    };
    installers.satellites = [&doc](const std::string& path) { doc.m_Satellites.SetTleFile(path); };
    // Reads the file into local records that are thrown away; one usable record is enough, and the
    // document is not touched.
    installers.cometsReadable = [](const std::string& path) {
        std::vector<CometElements> records;
        ElementFileSummary summary;
        ReadCometCatalog(path, nullptr, records, &summary);
        return summary.records > 0;
    };
    installers.asteroidsReadable = [](const std::string& path) {
        std::vector<AsteroidElements> records;
        ElementFileSummary summary;
        ReadAsteroidCatalog(path, nullptr, records, &summary);
        return summary.records > 0;
    };
    return installers;
}

void CMapView::OnDownloadData() {
    CDownloadDataDlg dlg(ChartDownloadInstallers(), window());
    // The dialog's result is not asked for: the two flags tell what was installed, however it was
    // closed.
    dlg.exec();
    AfterDownload(dlg.CometsInstalled, dlg.AsteroidsInstalled);
}

void CMapView::AfterDownload(bool comets, bool asteroids) {
    CMapDoc& doc = m_Doc;
    CObserverDoc& observer = doc.m_Observer;
    bool rebuilt = false;
    // A lock on an object of a replaced catalogue ends; a shown layer collects from the new one.
    if (comets) {
        // Kind 3 is a comet lock; locks on planets and asteroids go on.
        if (LockOn && LockOnKind == 3) LockOn = 0;
        if (m_CometLayer.Visible) {
            Step("download comets", [&] {
                // The order is fixed: collecting fills the places from the new file, the display
                // list is built from them, and only then can it be projected.
                doc.m_Comets.Clear();
                doc.m_Comets.CollectVisible(observer, &doc.m_SolarSystem, m_Projection, 0);
                m_CometLayer.BuildDisplayList(doc.m_Comets, m_Projection);
                m_CometLayer.Project(m_Projection);
            });
            rebuilt = true;
        }
    }
    if (asteroids) {
        if (LockOn && LockOnKind == 4) LockOn = 0;
        if (m_AsteroidLayer.Visible) {
            Step("download asteroids", [&] {
                doc.m_Asteroids.Clear();
                doc.m_Asteroids.CollectVisible(observer, &doc.m_SolarSystem, m_Projection, 0);
                m_AsteroidLayer.BuildDisplayList(doc.m_Asteroids, m_Projection);
                m_AsteroidLayer.Project(m_Projection);
            });
            rebuilt = true;
        }
    }
    // One repaint serves both catalogues, and none is made when neither layer was shown.
    if (rebuilt) Redraw();
}

// ---- Commands ----

void CMapView::RegisterNavigationCommands() {
    auto keyText = [this](CCmdUI& ui) { KeyText(ui); };
    auto look = [this](int id, double azDeg) {
        OnCommand(id, [this, azDeg](int) { LookAt(45.0, azDeg, 45.0, 45.0); });
        OnUpdate(id, [this, azDeg](CCmdUI& ui) {
            KeyText(ui);
            const CMapProjection& p = m_Projection;
            // The difference in azimuth is wrapped by std::remainder, so a chart at 359.95 degrees
            // is 0.05 from north and is checked, not 359.95 away.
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
    OnCommand(cmd::TViewZenith, [this](int) { LookAt(90.0, 0.0, 91.0, 90.0); });
    OnUpdate(cmd::TViewZenith, [this](CCmdUI& ui) {
        KeyText(ui);
        const CMapProjection& p = m_Projection;
        // Azimuth is left out because it has no meaning when looking straight up.
        ui.SetCheck(p.m_CentreMode == CMapProjection::kCentreAltAz &&
                    std::fabs(p.m_Alt / kDeg - 90.0) < kLookTolerance &&
                    std::fabs(p.m_Field - 91.0) < kLookTolerance);
    });

    OnCommand(cmd::TViewField, [this](int) {
        GoToPosition(m_Projection.m_RA, m_Projection.m_Dec, m_Projection.m_Field, true);
    });
    OnUpdate(cmd::TViewField, keyText);
    OnCommand(cmd::TZoomIn, [this](int) {
        // When the field cannot get any smaller no zoom runs, so the history gains no entry for a
        // view that did not change.
        const double field = ZoomInField(m_Projection.m_Field);
        if (field < m_Projection.m_Field) Zoom(field);
    });
    OnCommand(cmd::TZoomOut, [this](int) {
        if (m_Projection.m_Field < kMaxZoomOutFieldDeg) Zoom(ZoomOutField(m_Projection.m_Field));
    });
    for (int id : {cmd::TZoomIn, cmd::TZoomOut})
        OnUpdate(id, keyText);
    OnCommand(cmd::TZoomLock, [this](int) { OnZoomLock(); });
    OnUpdate(cmd::TZoomLock, [this](CCmdUI& ui) {
        KeyText(ui);
        ui.SetCheck(m_Projection.m_ZoomLocked != 0);
    });

    // Positive degrees turn anticlockwise.
    const struct {
        int id, degrees;
    } rotations[] = {{cmd::TRotateAnticlockwise, 1},
                     {cmd::GRotateAnticlickwise10, 10},
                     {cmd::TRotateClockwise, -1},
                     {cmd::GRotateClockwise10, -10}};
    for (const auto& r : rotations) {
        const int degrees = r.degrees;
        OnCommand(r.id, [this, degrees](int) { Rotate(degrees); });
        OnUpdate(r.id, keyText);
    }
    const struct {
        int id, direction;
    } scrolls[] = {{cmd::GScrollUp, kScrollUp},
                   {cmd::GScrollDown, kScrollDown},
                   {cmd::GScrollLeft, kScrollLeft},
                   {cmd::GScrollRight, kScrollRight}};
    for (const auto& s : scrolls) {
        const int direction = s.direction;
        OnCommand(s.id, [this, direction](int) { Scroll(direction); });
        OnUpdate(s.id, keyText);
    }

    OnCommand(cmd::MViewLastView, [this](int) { OnLastView(); });
    OnUpdate(cmd::MViewLastView, [this](CCmdUI& ui) {
        KeyText(ui);
        ui.Enable(!m_ViewHistory.IsEmpty());
    });
    for (int id = cmd::GLevel01; id <= cmd::GLevel10; ++id) {
        // The handler receives the command id, so the level is its distance from GLevel01:
        // GLevel03 gives 2. This relies on the ten ids being consecutive.
        OnCommand(id, [this](int level) { SetLevelCommand(level - cmd::GLevel01); });
        OnUpdate(id, keyText);
    }

    OnCommand(cmd::PopupCentre, [this](int) {
        // CentreOnClientPoint keeps no history, so the old view is pushed here.
        PushViewHistory();
        const QPoint click = m_ObjectMenu->ClickPoint;
        CentreOnClientPoint(click.x(), click.y(), m_Projection.m_RotationDegrees == 0 ? 1 : 0);
    });
    OnCommand(cmd::PopupLockPlanet, [this](int) {
        // A planet is followed by its index and needs no name.
        if (PlanetHit >= 0) LockOnObject(1, PlanetHit, std::string());
    });
    OnCommand(cmd::TViewUnlock, [this](int) { LockOn = 0; });
    OnUpdate(cmd::TViewUnlock, [this](CCmdUI& ui) {
        KeyText(ui);
        ui.Enable(LockOn != 0);
        ui.SetCheck(LockOn != 0);
    });

    OnCommand(cmd::TObjectLighting, [this](int) { OnLighting(); });
    OnCommand(cmd::TObjectMisc, [this](int) { OnMiscItems(); });
    for (int id : {cmd::TObjectLighting, cmd::TObjectMisc})
        OnUpdate(id, keyText);
    OnCommand(cmd::MToolsDownloadData, [this](int) { OnDownloadData(); });
}
