// The chart view's part in moving around the chart: centring on a place with the search marker,
// a new window on a view, lock-on, and its mouse handed to the annotation being placed and to the
// navigator (CChartNavigator has the rest); and the chart's lighting, miscellaneous-items and
// download commands.
#include "ChartProgram.h"
#include "CommandIds.h"
#include "DownloadDataDlg.h"
#include "ElementFiles.h"
#include "LightingDlg.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MiscItemLevelsDlg.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdio>

// ---- Positions ----

void CMapView::CentreOnPosition(double ra, double dec) {
    CMapDoc& doc = m_Doc;
    // The view being left is saved before the projection changes; pushed any later, the history
    // would hold the new centre instead of the old one.
    PushViewHistory();
    m_Projection.SetCentreRADec(doc.m_Observer, ra, dec);
    // The marker wants a J2000 place, so it takes the centre the projection has just worked out,
    // not the arguments ra and dec. This line therefore has to follow SetCentreRADec.
    if (m_App.ShowSearchMarker) doc.m_SearchMarker.Set(m_Projection.m_RA2000, m_Projection.m_Dec2000);
    // The chart stays where it was sent: a lock on a moving body ends.
    LockOn = 0;
    // Both flags are dropped before the recompute, since the stored field and positions belong to
    // the former centre.
    doc.FieldValid = doc.PositionsValid = 0;
    RecomputeMap(1, 1);
}

// Borrows this chart's projection to write the temporary copy, then puts it back. Nothing is
// recomputed or redrawn in between and no history entry is pushed, so this window keeps its own
// view.
void CMapView::OpenInNewWindow(double ra, double dec, double halfField) {
    // This chart stands on the new view only long enough to be saved as a temporary copy, which a
    // new window opens.
    const CMapProjection saved = m_Projection;
    m_Projection.SetCentreRADec(m_Doc.m_Observer, ra, dec);
    m_Projection.SetField(halfField);
    const int written = SaveTempCopy();
    // The old projection returns whether or not the copy was written, and before the new window
    // opens, so nothing that runs during the opening sees the borrowed view.
    m_Projection = saved;
    if (written) m_App.OpenDocumentFile(m_App.MapFileTempPath);
    // A copy that no window took is not left behind.
    if (m_App.MapFileTempCopy) {
        std::remove(m_App.MapFileTempPath.c_str());
        m_App.MapFileTempCopy = 0;
    }
}

// Records what the chart is to follow. Kind 1 is a body of the solar system (the popup passes
// PlanetHit), 3 a comet and 4 an asteroid, the two kinds AfterDownload ends. Another kind is
// ignored and leaves a present lock as it was. The body number is kept in 16 bits.
void CMapView::LockOnObject(int kind, int body, const std::string& name) {
    if (kind != 1 && kind != 3 && kind != 4) return;
    LockOn = 1;
    LockOnKind = static_cast<int16_t>(kind);
    LockOnBody = static_cast<int16_t>(body);
    LockOnName = name;
}

// ---- The mouse: the annotation being placed first, then the navigator ----

void CMapView::mousePressEvent(QMouseEvent* event) {
    const bool ready = ChartComputed != 0;
    // The short-circuit sets the priority: the navigator sees a press only when the pending
    // annotation has not taken it, and the base class only when neither has. QWidget's own handler
    // ignores the event, which lets it go on to the parent widget.
    if (m_Pending.MousePress(event, ready) || m_Navigator.MousePress(event, ready)) return;
    QWidget::mousePressEvent(event);
}

void CMapView::mouseMoveEvent(QMouseEvent* event) {
    // A move the annotation takes stops here, so the navigator does not act on the same drag. The
    // navigator's handling, unlike a press, does not end the event: the base class gets it as
    // well.
    if (m_Pending.MouseMove(event)) return;
    m_Navigator.MouseMove(event);
    QWidget::mouseMoveEvent(event);
}

void CMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_Pending.MouseRelease(event) || m_Navigator.MouseRelease(event)) return;
    QWidget::mouseReleaseEvent(event);
}

void CMapView::leaveEvent(QEvent* event) {
    // Only the navigator is told that the pointer has left; a pending annotation stays as it is.
    m_Navigator.MouseLeave();
    QWidget::leaveEvent(event);
}

void CMapView::wheelEvent(QWheelEvent* event) {
    // The base class is not called, so whether the event counts as accepted is left to the
    // navigator.
    m_Navigator.Wheel(event);
}

// ---- Settings dialogs of the chart ----

void CMapView::OnLighting() {
    // The dialog works on its own copy of the settings, so cancelling leaves the chart untouched.
    // The eight fields are copied in here and out again below; a new setting has to be added to
    // both lists or its edit is lost.
    CLightingDlg dlg(window());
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
    Redraw();
}

void CMapView::OnMiscItems() {
    CMiscItemLevelsDlg dlg(window());
    // The order matters: the results are read back by position, the compass at index 0 and the
    // shadow at index 1. The compass layer's switch is Visible, the shadow layer's is On.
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
    RecomputeMap(1, 0);
}

// Builds the callbacks the download dialog uses: three that point the document at a new file, and
// two that test whether a file can be read. The lambdas hold a reference to the document itself,
// not to a local, so they outlive this call but must not outlive the document.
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
        doc.m_Asteroids.CatalogType = 0;
        doc.m_Asteroids.Clear();
    };
    installers.satellites = [&doc](const std::string& path) { doc.m_Satellites.SetTleFile(path); };
    installers.cometsReadable = [](const std::string& path) {
        // The records are read only to be counted and are then dropped. A file that yields no
        // record counts as unreadable, so an empty list is refused.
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
    dlg.exec();
    // The result of exec is not consulted: the two flags say what was installed, even when the
    // dialog was closed by cancelling.
    AfterDownload(dlg.CometsInstalled, dlg.AsteroidsInstalled);
}

// Brings the chart into line with newly installed files. A hidden layer is not rebuilt here, and
// if no layer was rebuilt there is no redraw.
void CMapView::AfterDownload(bool comets, bool asteroids) {
    CMapDoc& doc = m_Doc;
    CObserverDoc& observer = doc.m_Observer;
    bool rebuilt = false;
    // A lock on an object of a replaced catalogue ends; a shown layer collects from the new one.
    if (comets) {
        if (LockOn && LockOnKind == 3) LockOn = 0;
        if (m_CometLayer.Visible) {
            Step("download comets", [&] {
                doc.m_Comets.Clear();
                // The steps depend on each other: the collected objects feed the display list,
                // which is then projected. Clear comes first so that none of the old catalogue's
                // objects remain.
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
    // One redraw serves both layers when comets and asteroids were installed together.
    if (rebuilt) Redraw();
}

// ---- Commands ----

void CMapView::RegisterNavigationCommands() {
    auto keyText = [this](CCmdUI& ui) { KeyText(ui); };
    OnCommand(cmd::PopupCentre, [this](int) {
        PushViewHistory();
        const QPoint click = m_ObjectMenu->ClickPoint;
        // The last argument is 1 only for a chart with no rotation at all; at a rotation of 5
        // degrees, for example, it is 0.
        CentreOnClientPoint(click.x(), click.y(), m_Projection.m_RotationDegrees == 0 ? 1 : 0);
    });
    OnCommand(cmd::PopupLockPlanet, [this](int) {
        // A negative PlanetHit means the click met no planet, and the command then does nothing.
        // Index 0 is a valid body.
        if (PlanetHit >= 0) LockOnObject(1, PlanetHit, std::string());
    });
    // Clearing LockOn is enough to end the lock; kind, body and name keep their old values and
    // count only while LockOn is set.
    OnCommand(cmd::TViewUnlock, [this](int) { LockOn = 0; });
    OnUpdate(cmd::TViewUnlock, [this](CCmdUI& ui) {
        KeyText(ui);
        // The item is both enabled and ticked exactly while a lock is on, so choosing it can only
        // release.
        ui.Enable(LockOn != 0);
        ui.SetCheck(LockOn != 0);
    });

    OnCommand(cmd::TObjectLighting, [this](int) { OnLighting(); });
    OnCommand(cmd::TObjectMisc, [this](int) { OnMiscItems(); });
    for (int id : {cmd::TObjectLighting, cmd::TObjectMisc})
        OnUpdate(id, keyText);
    OnCommand(cmd::MToolsDownloadData, [this](int) { OnDownloadData(); });
}
