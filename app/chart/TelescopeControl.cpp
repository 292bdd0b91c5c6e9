#include "TelescopeControl.h"

#include "AstroHelpers.h"
#include "ChartProgram.h"
#include "Codec.h"
#include "CommandIds.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MessageBox.h"
#include "ProgramStrings.h"
#include "SolarSystem.h"
#include "StringTable.h"
#include "Telescope.h"

#include <QApplication>
#include <QPainter>

#include <string>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
// The menu texts of the sync command: with the target's name, and without one.
constexpr const char* kSyncOnTarget = "&Sync on %1";
constexpr const char* kSyncPlain = "&Sync";
// The name of a slew to the clicked point.
constexpr const char* kUserPosition = "user defined position";

class CWaitCursor {
public:
    CWaitCursor() {
        if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CWaitCursor() {
        if (qApp) QApplication::restoreOverrideCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// The slew target's name (Windows-1252), "" when none.
std::string SlewTargetName(const CTelescope& telescope) {
    char name[CTelescope::kTargetNameSize] = {};
    telescope.GetSlewTarget(name);
    return name;
}

// A text with %1 replaced by the name.
std::string WithName(const std::string& text, const std::string& nameUtf8) {
    std::string out = text;
    const size_t at = out.find("%1");
    if (at != std::string::npos) out.replace(at, 2, nameUtf8);
    return out;
}

}  // namespace

// ---- The main frame's commands ----

void RegisterFrameTelescopeCommands(CCommandTarget& frame, CTelescope& telescope,
                                    const std::function<void(CCmdUI&)>& menuText) {
    CTelescope* scope = &telescope;
    frame.OnCommand(cmd::MTelescopeConfigure, [scope](int) { scope->Configure(); });
    frame.OnUpdate(cmd::MTelescopeConfigure, menuText);

    frame.OnCommand(cmd::MTelescopeUpdateTime, [scope](int) {
        if (ShowMessage(LoadResString(IDS_TELESCOPE_SET_TIME), MsgIcon::Question, MsgButtons::YesNo) !=
            MsgAnswer::Yes)
            return;
        CWaitCursor wait;
        scope->UpdateTime();
    });
    frame.OnUpdate(cmd::MTelescopeUpdateTime, [scope, menuText](CCmdUI& ui) {
        ui.Enable(scope->IsConnected() && scope->CanUpdateTime);
        menuText(ui);
    });

    frame.OnCommand(cmd::MTelescopeSync, [scope](int) {
        const std::string text =
            WithName(LoadResString(IDS_TELESCOPE_SYNC_QUESTION), Cp1252ToUtf8(SlewTargetName(*scope)));
        if (ShowMessage(text, MsgIcon::Information, MsgButtons::OkCancel) == MsgAnswer::Ok) scope->Sync();
    });
    // The item names the target it would synchronise on.
    frame.OnUpdate(cmd::MTelescopeSync, [scope, menuText](CCmdUI& ui) {
        const std::string target = SlewTargetName(*scope);
        const bool usable = scope->IsConnected() && scope->CanSync && !target.empty();
        ui.SetText(usable ? QString::fromUtf8(WithName(kSyncOnTarget, Cp1252ToUtf8(target))) : kSyncPlain);
        ui.Enable(usable);
        menuText(ui);
    });
}

// ---- The chart view's commands ----

void CMapView::RegisterTelescopeCommands() {
    CTelescope& scope = m_App.Telescope;
    auto menuText = [this](CCmdUI& ui) { KeyText(ui); };
    auto when = [menuText](std::function<bool()> enabled) {
        return [menuText, enabled = std::move(enabled)](CCmdUI& ui) {
            ui.Enable(enabled());
            menuText(ui);
        };
    };

    OnCommand(cmd::MTelescopeOpen, [this, &scope](int) {
        if (!scope.OpenCommSession()) return;
        ShowCrossHair(true);
        if (m_Clock.TimeMode != 1) {
            // The real-time command where the chart has one, so that the clock is set as it sets it.
            if (const Handler* realTime = FindHandler(cmd::TTimeRealTime))
                (*realTime)(cmd::TTimeRealTime);
            else
                SetTimeMode(1);
        }
    });
    OnUpdate(cmd::MTelescopeOpen, when([&scope] { return !scope.IsConnected(); }));

    OnCommand(cmd::MTelescopeClose, [this, &scope](int) {
        scope.CloseCommSession();
        ShowCrossHair(false);
    });
    OnUpdate(cmd::MTelescopeClose, when([&scope] { return scope.IsConnected() != 0; }));

    OnCommand(cmd::MTelescopeUpdatePos, [this, &scope](int) {
        if (ShowMessage(LoadResString(IDS_TELESCOPE_SET_SITE), MsgIcon::Question, MsgButtons::YesNo) !=
            MsgAnswer::Yes)
            return;
        CWaitCursor wait;
        CObserverDoc& observer = m_Doc.m_Observer;
        scope.UpdatePosition(observer.LatitudeRad() * kDegreesPerRadian, observer.LongitudeHr() * 15.0,
                             observer.TimeDifferenceMin());
    });
    OnUpdate(cmd::MTelescopeUpdatePos,
             when([&scope] { return scope.IsConnected() && scope.CanUpdatePosition; }));

    OnCommand(cmd::MTelescopeAutoTrack, [this](int) { AutoTrack = AutoTrack ? 0 : 1; });
    OnUpdate(cmd::MTelescopeAutoTrack, [this, &scope, menuText](CCmdUI& ui) {
        const bool connected = scope.IsConnected() != 0;
        ui.Enable(connected);
        ui.SetCheck(connected && AutoTrack ? 1 : 0);
        menuText(ui);
    });

    for (int id : {cmd::PopupSlewStar, cmd::PopupSlewBody, cmd::PopupSlewDeepSky, cmd::PopupSlewComet,
                   cmd::PopupSlewAsteroid, cmd::PopupSlewTargetList, cmd::PopupSlewQuickCatalog,
                   cmd::PopupSlewPoint}) {
        OnCommand(id, [this](int command) {
            double ra = 0, dec = 0;
            std::string name;
            if (TelescopeTarget(command, ra, dec, name)) SlewTelescope(ra, dec, name);
        });
        OnUpdate(id, [&scope](CCmdUI& ui) { ui.Enable(scope.IsConnected() && scope.CanSlew); });
    }
}

bool CMapView::TelescopeTarget(int command, double& ra, double& dec, std::string& name) {
    CMapDoc& doc = m_Doc;
    // A user data catalog's object among the deep-sky hits: the catalog set gives place and name.
    if (command == cmd::PopupSlewDeepSky && !m_DeepSkyHits.empty() &&
        m_DeepSkyHits.front().Id >= kDataCatalogHitBase) {
        const int found = m_DataCatalogLayer.GetObjectIndex(m_DeepSkyHits.front().Id - kDataCatalogHitBase);
        return doc.m_DataCatalogs.GetSlewTarget(found, doc.m_Observer, &doc.m_SolarSystem, ra, dec, name);
    }
    switch (command) {
        case cmd::PopupSlewStar: {
            if (m_StarHits.empty()) return false;
            const int id = m_StarHits.front().Id;
            if (!m_StarLayer.GetSlewTarget(doc.m_StarCatalog, doc.m_Observer, &doc.m_SolarSystem, id, &ra,
                                           &dec))
                return false;
            name = m_StarLayer.GetStarDesignation(doc.m_StarCatalog, id, true);
            return true;
        }
        case cmd::PopupSlewBody:
            if (PlanetHit < 0 || PlanetHit >= kBodyCount) return false;
            doc.m_SolarSystem.GetTopocentricRADec(PlanetHit, ra, dec);
            name = Utf8ToCp1252(LoadResString(kBodyNameStringBase + PlanetHit));
            return true;
        case cmd::PopupSlewQuickCatalog:
            if (!doc.m_QuickCatalog.GetSlewTarget(QuickCatalogHit, doc.m_Observer, &doc.m_SolarSystem, ra,
                                                  dec))
                return false;
            return doc.m_QuickCatalog.GetEntryName(QuickCatalogHit, name);
        case cmd::PopupSlewDeepSky: {
            // Deep-sky objects (the user data catalogs' objects were taken above).
            if (m_DeepSkyHits.empty() || m_DeepSkyHits.front().Id >= kDataCatalogHitBase) return false;
            const int n = m_DeepSkyHits.front().Id;
            if (!m_DeepSkyLayer.GetSlewTarget(n, doc.m_DeepSky, doc.m_Observer, &doc.m_SolarSystem, ra, dec))
                return false;
            name = m_DeepSkyLayer.GetObjectName(doc.m_DeepSky, n, m_DeepSkyLayer.LabelOption > 1);
            return true;
        }
        case cmd::PopupSlewPoint: {
            const QPoint click = m_ObjectMenu->ClickPoint;
            if (click.x() < 0 || click.y() < 0) return false;
            // The clicked pixel -> plane -> J2000 -> of date.
            double x = 0, y = 0;
            m_Projection.ScreenToPlane(click.x(), click.y(), x, y);
            m_Projection.PlaneToSky(x, y, ra, dec);
            PrecessRADec(doc.m_Observer, ra, dec, -1);
            name = kUserPosition;
            return true;
        }
        case cmd::PopupSlewComet:
            // The topocentric place of the hit comet, named by its name.
            return doc.m_Comets.GetItemRADec(m_CometLayer.PlaceIndex(CometHit), ra, dec) &&
                   m_CometLayer.GetItemName(CometHit, name);
        case cmd::PopupSlewAsteroid:
            // The topocentric place of the hit asteroid, named by its label ("number name").
            return doc.m_Asteroids.GetItemRADec(m_AsteroidLayer.PlaceIndex(AsteroidHit), ra, dec) &&
                   m_AsteroidLayer.GetItemLabel(AsteroidHit, name);
        case cmd::PopupSlewTargetList:
            // The target's cached J2000 place brought to the apparent place of date.
            return doc.m_TargetList.GetSlewTarget(TargetListHit, doc.m_Observer, &doc.m_SolarSystem, ra,
                                                  dec) &&
                   doc.m_TargetList.GetEntryName(TargetListHit, name);
        default:
            return false;
    }
}

int CMapView::SlewTelescope(double ra, double dec, const std::string& name) {
    CTelescope& scope = m_App.Telescope;
    // The horizon the slew is tested against while the mount's own site is unknown.
    const CObserverDoc& observer = m_Doc.m_Observer;
    scope.SetObserverSite(observer.LatitudeRad() * kDegreesPerRadian, observer.LongitudeHr() * 15.0);
    const int result = scope.SlewToRADec(ra, dec);
    if (result == -1)
        ShowMessage(LoadResString(IDS_TELESCOPE_COMMAND_FAILED), MsgIcon::Warning);
    else if (result == 1)
        ShowMessage(LoadResString(IDS_TELESCOPE_BELOW_HORIZON), MsgIcon::Warning);
    scope.SetSlewTarget(result == 0 ? name.c_str() : "");
    return result;
}

// ---- The cross-hair ----

QSize CMapView::CrossHairSize() const {
    // A fifth of an inch and one pixel, so that the lines have a middle; asked of the screen the
    // view is on now.
    const DeviceMetrics dc = WindowMetrics();
    return QSize(dc.dpiX * 2 / 10 + 1, dc.dpiY * 2 / 10 + 1);
}

void CMapView::ShowCrossHair(bool show) {
    if (m_CrossHairShown != show && m_CrossHairPlaced) update(QRect(m_CrossHairPos, m_CrossHairSize));
    m_CrossHairShown = show;
}

QPoint CMapView::CrossHairCentre() const {
    return m_CrossHairPos + QPoint(m_CrossHairSize.width() / 2, m_CrossHairSize.height() / 2);
}

void CMapView::PaintCrossHair(QPainter& painter) const {
    if (!m_CrossHairShown || !m_CrossHairPlaced || m_CrossHairSize.isEmpty()) return;
    // White lines inverted into the chart, as a caret is: visible on any background, and the chart
    // image under them is left as it is.
    const int w = m_CrossHairSize.width(), h = m_CrossHairSize.height();
    const int left = m_CrossHairPos.x(), top = m_CrossHairPos.y();
    const int cx = left + w / 2, cy = top + h / 2;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawLine(cx, top, cx, top + h - 1);
    // The horizontal line leaves out the middle pixel, which the vertical one has inverted.
    if (cx > left) painter.drawLine(left, cy, cx - 1, cy);
    if (cx < left + w - 1) painter.drawLine(cx + 1, cy, left + w - 1, cy);
    painter.restore();
}

void CMapView::MoveCrossHair(int x, int y) {
    const QSize size = CrossHairSize();
    const QPoint position(x - size.width() / 2, y - size.height() / 2);
    if (m_CrossHairPlaced && position == m_CrossHairPos && size == m_CrossHairSize) return;
    if (m_CrossHairShown) {
        if (m_CrossHairPlaced) update(QRect(m_CrossHairPos, m_CrossHairSize));
        update(QRect(position, size));
    }
    m_CrossHairPos = position;
    m_CrossHairSize = size;
    m_CrossHairPlaced = true;
}

void CMapView::OnTelescopeTick() {
    CTelescope& scope = m_App.Telescope;
    if (!scope.IsConnected()) {
        // The connection went away on its own (the server or the mount did).
        ShowCrossHair(false);
        return;
    }
    // Whatever has the keyboard focus (the search box, a dialog, another chart): the telescope is
    // followed all the same.
    ShowCrossHair(true);

    // The telescope's place of date, in radians.
    double ra = 0, dec = 0;
    if (scope.ReportsRADec) {
        double raDeg = 0, decDeg = 0;
        if (!scope.GetRADec(raDeg, decDeg)) return;
        ra = raDeg * kRadiansPerDegree;
        dec = decDeg * kRadiansPerDegree;
    } else if (scope.ReportsAltAz) {
        double altDeg = 0, azDeg = 0;
        if (!scope.GetAltAz(altDeg, azDeg)) return;
        AltAzToRADec(m_Doc.m_Observer, altDeg * kRadiansPerDegree, azDeg * kRadiansPerDegree, ra, dec);
    } else {
        return;
    }
    auto pixelOf = [this](double raOfDate, double decOfDate, int& px, int& py) {
        PrecessRADec(m_Doc.m_Observer, raOfDate, decOfDate, 1);
        double x = 0, y = 0;
        m_Projection.SkyToPlane(raOfDate, decOfDate, x, y);
        m_Projection.PlaneToScreen(x, y, px, py);
    };
    int px = 0, py = 0;
    pixelOf(ra, dec, px, py);
    MoveCrossHair(px, py);

    if (!AutoTrack) return;
    // Inside the client area less a twentieth of its width and height on each side.
    const int right = width(), bottom = height();
    const QRect inner(QPoint(right / 20, bottom / 20),
                      QPoint(right - right / 20 - 1, bottom - bottom / 20 - 1));
    if (inner.contains(px, py)) return;
    m_Projection.SetCentreRADec(m_Doc.m_Observer, ra, dec);
    m_Doc.FieldValid = m_Doc.PositionsValid = 0;
    RecomputeMap(1, 1);
    // The telescope is at the new centre now.
    pixelOf(ra, dec, px, py);
    MoveCrossHair(px, py);
}
