// The world map view's commands: moving the view, the levels and the view history, the context
// menu, annotations, the map's dialogs, saving, and the status-bar panes.
#include "ChartHost.h"
#include "Codec.h"
#include "CommandIds.h"
#include "DialogSupport.h"
#include "FontConvert.h"
#include "Format.h"
#include "InfoLocalCircumstancesDlg.h"
#include "MessageBox.h"
#include "Profile.h"
#include "ProgramMenus.h"
#include "ProgramStrings.h"
#include "SaveFileDialog.h"
#include "SolarCircumstancesRecord.h"
#include "StringTable.h"
#include "TargetListPromptsQt.h"
#include "Utility.h"
#include "WorldDoc.h"
#include "WorldMapDialogs.h"
#include "WorldView.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
// Radians in one degree. Centre coordinates are held in radians and field sizes in degrees, so
// angles are multiplied by this on the way into the projection and divided by it for dialogs and
// the status bar.
constexpr double kDeg = kPi / 180.0;

// What the place dialog remembers for the whole run, for every world map.
int g_lastHeight = 0;
// Signed: negative when the dialog's AfterUT was chosen. The dialog itself works with the
// magnitude and a flag.
int g_lastTimeDifference = 0;
bool g_lastDaylightSaving = false;
}  // namespace

void CWorldView::KeyText(CCmdUI& ui) const {
    m_Program.UpdateMenuText(ui);
}

// The keyed helper gives a command its handler plus an update handler that only sets the menu
// text. Commands that also need greying or a check mark register a further update handler after
// it, and that one has to call KeyText itself.
void CWorldView::RegisterCommands() {
    auto keyed = [this](int id, Handler handler) {
        OnCommand(id, std::move(handler));
        OnUpdate(id, [this](CCmdUI& ui) { KeyText(ui); });
    };
    // The four directions share one handler; Scroll tells them apart by the command id it is
    // passed.
    for (int id : {cmd::GScrollLeft, cmd::GScrollRight, cmd::GScrollUp, cmd::GScrollDown})
        keyed(id, [this](int command) { Scroll(command); });
    keyed(cmd::TZoomIn, [this](int) { ZoomIn(); });
    keyed(cmd::TZoomOut, [this](int) { ZoomOut(); });
    OnUpdate(cmd::TZoomOut, [this](CCmdUI& ui) {
        // The same condition on which ZoomOut returns without doing anything.
        ui.Enable(m_Projection.m_HalfField < CWorldProjection::kMaxHalfField);
        KeyText(ui);
    });
    // The ids must be consecutive, because the level is the offset from the first one: GLevel01
    // gives level 0.
    OnCommandRange(cmd::GLevel01, cmd::GLevel10, [this](int id) { GoToLevel(id - cmd::GLevel01); });
    OnUpdateRange(cmd::GLevel01, cmd::GLevel10, [this](CCmdUI& ui) { KeyText(ui); });
    keyed(cmd::MViewLastView, [this](int) { LastView(); });
    OnUpdate(cmd::MViewLastView, [this](CCmdUI& ui) {
        ui.Enable(!m_History.IsEmpty());
        KeyText(ui);
    });
    // Both popup commands use the point stored when the menu opened, since by the time an item is
    // chosen the cursor has moved onto the menu.
    OnCommand(cmd::PopupCentre, [this](int) { CentreOnClientPoint(menuPoint); });
    OnCommand(cmd::PopupWorldLocalCircumstances, [this](int) { LocalCircumstancesAt(menuPoint); });
    keyed(cmd::TViewField, [this](int) { OnViewMap(); });

    // Annotations: not while a tracker is being placed.
    keyed(cmd::TAnnotText, [this](int) { InsertText(); });
    keyed(cmd::TAnnotLine, [this](int) { InsertLine(); });
    for (int id : {cmd::TAnnotText, cmd::TAnnotLine})
        OnUpdate(id, [this](CCmdUI& ui) {
            ui.Enable(!m_Tracker);
            KeyText(ui);
        });
    keyed(cmd::MViewCleanUpMap, [this](int) { CleanMap(); });

    // The map's settings.
    keyed(cmd::MMapMapSettings, [this](int) { OnMapSettings(); });
    keyed(cmd::MMapLatLongGrid, [this](int) { OnGridSettings(); });
    keyed(cmd::MMapPlaceNames, [this](int) {
        // Place names matter only when the layers are painted, so dropping the cached picture is
        // enough; nothing is recomputed or reprojected.
        m_GeographyView.PlaceNames = !m_GeographyView.PlaceNames;
        m_ImageValid = false;
        update();
    });
    OnUpdate(cmd::MMapPlaceNames, [this](CCmdUI& ui) {
        ui.SetCheck(m_GeographyView.PlaceNames ? 1 : 0);
        KeyText(ui);
    });
    // The eclipse-line and eclipse-settings dialogs and the central-line table belong to the
    // eclipse windows; the table is offered only while the eclipse has a central line.
    OnUpdate(cmd::MMapCentralLine, [this](CCmdUI& ui) {
        // This function registers no handler for the table, so the item stays grey unless one has
        // been registered elsewhere, even for an eclipse with a central line.
        ui.Enable(m_Doc.m_Eclipse.m_HasCentralLine != 0 && FindHandler(cmd::MMapCentralLine) != nullptr);
        KeyText(ui);
    });

    // Files.
    keyed(cmd::MFileSave, [this](int) { OnFileSave(); });
    OnUpdate(cmd::MFileSave, [this](CCmdUI& ui) {
        ui.Enable(!m_Doc.GetPathName().empty());
        KeyText(ui);
    });
    keyed(cmd::MFileSaveAs, [this](int) { OnFileSaveAs(); });
    keyed(cmd::MFileSaveDefaults, [this](int) { OnSaveDefaults(); });
    // The window's close, as the window's close box does it.
    keyed(cmd::MFileClose, [this](int) {
        // Climbs to the nearest enclosing MDI subwindow and closes that rather than this widget,
        // so the frame's own close handling runs. Outside an MDI area the loop ends and nothing
        // happens.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* child = qobject_cast<QMdiSubWindow*>(w)) {
                child->close();
                return;
            }
    });

    // Status-bar panes.
    OnUpdate(pane::AltAz, [this](CCmdUI& ui) {
        ui.SetText(QString::fromStdString(StatusPlaceText()));
        ui.Enable(true);
    });
    OnUpdate(pane::Separation, [this](CCmdUI& ui) {
        // A negative distance, the initial -1, means nothing has been measured; zero is a real
        // result and is shown.
        if (distanceKm < 0) return ui.Enable(false);
        ui.SetText(QString::fromStdString(StrFormat("%1dkm @ %1d\u00b0", distanceKm, bearing)));
        ui.Enable(true);
    });
    OnUpdate(pane::Level, [this](CCmdUI& ui) {
        // Levels count from 0 inside the program and from 1 on screen: level 0 reads "Lvl 1".
        ui.SetText(QString::fromStdString(StrFormat("Lvl %1d", level + 1)));
        ui.Enable(true);
    });
    for (int id : {pane::TimeDate, pane::MagLimit, pane::RADec, pane::DeepSkyMagLimit})
        OnUpdate(id, [](CCmdUI& ui) { ui.Enable(false); });
}

std::string CWorldView::StatusPlaceText() const {
    if (!m_CursorInside) return std::string();
    double lon = 0, lat = 0;
    ClientToGeo(m_Cursor, lon, lat);
    // Hundredths of an arcsecond, rounded; degrees and minutes truncated.
    const int la = std::abs(NearestInt(lat / kDeg * 360000.0)),
              lo = std::abs(NearestInt(lon / kDeg * 360000.0));
    // Latitude 51.5 degrees is 18540000 hundredths: 51 whole degrees leave 180000, and at 6000 to
    // the minute that is 30, shown as 51°30'. Rounding to hundredths first keeps a value a hair
    // under a whole minute, through floating-point error, from showing one minute too low.
    const int laD = la / 360000, laM = (la - laD * 360000) / 6000;
    const int loD = lo / 360000, loM = (lo - loD * 360000) / 6000;
    // The hemisphere comes from the unrounded value because la and lo have lost their signs. Zero
    // counts as N and W.
    return StrFormat("%02d\u00b0%02d'%c %03d\u00b0%02d'%c", laD, laM, lat >= 0 ? 'N' : 'S', loD, loM,
                     lon >= 0 ? 'W' : 'E');
}

// ---- Moving the view ----

void CWorldView::PushHistory() {
    // Callers must push before they change the projection, otherwise the entry would hold the new
    // view and LastView would go nowhere. The level is not stored.
    m_History.Push({m_Projection.m_CentreLong, m_Projection.m_CentreLat, m_Projection.m_HalfField});
}

// Moves the centre by a third of the half field, so a half field of 30 degrees gives a step of 10.
// Scrolling adds no history entry, so LastView returns to the view before the last zoom, jump or
// centring. The field does not change, so the level stays and SetLevel is not needed.
void CWorldView::Scroll(int command) {
    const double step = m_Projection.m_HalfField / 3.0 * kDeg;
    switch (command) {
        case cmd::GScrollLeft:
            // Longitude is positive to the west, so moving left adds to it. The result is wrapped
            // into one turn.
            m_Projection.m_CentreLong = mod2pi(m_Projection.m_CentreLong + step);
            break;
        case cmd::GScrollRight:
            m_Projection.m_CentreLong = mod2pi(m_Projection.m_CentreLong - step);
            break;
        case cmd::GScrollUp:
            m_Projection.m_CentreLat += step;  // not limited: past the pole the map turns over
            break;
        case cmd::GScrollDown:
            m_Projection.m_CentreLat -= step;
            break;
        default:
            // An unknown command leaves before anything is invalidated or recomputed.
            return;
    }
    m_Doc.InvalidateView();
    RecomputeAndRedraw(true);
}

void CWorldView::ZoomIn() {
    // Tested before the push, so repeated zooming at the limit does not fill the history with
    // identical views.
    if (m_Projection.m_HalfField <= kMinHalfField) return;
    PushHistory();
    // The last step is shortened to land on the limit: 0.0006 / 1.5 would be 0.0004, so 0.0005 is
    // used.
    m_Projection.m_HalfField = std::max(m_Projection.m_HalfField / 1.5, kMinHalfField);
    // The level follows from the field here, so takeField is false; with true the level's own
    // field would replace the one just set.
    SetLevel(LevelForField(m_Program.ViewLevels(), m_Projection.m_HalfField), false, true);
}

void CWorldView::ZoomOut() {
    // Written as a negated comparison so that a half field that is not a number also returns.
    if (!(m_Projection.m_HalfField < CWorldProjection::kMaxHalfField)) return;
    PushHistory();
    m_Projection.m_HalfField = std::min(m_Projection.m_HalfField * 1.5, CWorldProjection::kMaxHalfField);
    SetLevel(LevelForField(m_Program.ViewLevels(), m_Projection.m_HalfField), false, true);
}

// The reverse of zooming: the level is given and takeField is true, so the half field comes from
// the level. The centre is kept.
void CWorldView::GoToLevel(int newLevel) {
    PushHistory();
    SetLevel(newLevel, true, true);
}

// Restores the newest entry and removes it from the history. The view being left is not pushed, so
// there is no way forward again. The level is worked out from the restored field, and may
// therefore differ from one that was chosen directly with GoToLevel.
void CWorldView::LastView() {
    ViewHistoryEntry entry;
    if (!m_History.Pop(entry)) return;
    // The entry's ra and dec hold the map's longitude and latitude in radians, in the order
    // PushHistory stores them.
    m_Projection.m_CentreLong = entry.ra;
    m_Projection.m_CentreLat = entry.dec;
    m_Projection.m_HalfField = entry.field;
    SetLevel(LevelForField(m_Program.ViewLevels(), m_Projection.m_HalfField), false, true);
}

void CWorldView::CentreOnClientPoint(const QPoint& point) {
    PushHistory();
    double lon = 0, lat = 0;
    // Converted through the projection as it stands, into locals, so both coordinates are complete
    // before the centre is changed.
    ClientToGeo(point, lon, lat);
    m_Projection.m_CentreLong = lon;
    m_Projection.m_CentreLat = lat;
    m_Doc.InvalidateView();
    RecomputeAndRedraw(true);
}

void CWorldView::GoToView(double lon, double lat, double halfField, bool showDialog) {
    if (showDialog) {
        CWorldViewMapDlg dlg(window());
        // Longitude into (-180, 180], east negative.
        double lonDeg = mod360(lon / kDeg);
        // 350 degrees becomes -10, which is 10 degrees east; exactly 180 stays as it is.
        if (lonDeg > 180.0) lonDeg -= 360.0;
        dlg.Longitude = ToDms(lonDeg);
        dlg.Latitude = ToDms(lat / kDeg);
        // The dialog shows the full width of the field while the map keeps half of it: a half
        // field of 30 appears as 60 and is halved again on return.
        dlg.Field = 2.0 * halfField;
        if (dlg.exec() != QDialog::Accepted) return;
        lon = FromDms(dlg.Longitude) * kDeg;
        lat = FromDms(dlg.Latitude) * kDeg;
        halfField = dlg.Field / 2.0;
    }
    // Checked before the push, so a refused view leaves both map and history untouched. The
    // negated test also refuses a field that is not a number; an infinite one passes and is
    // clamped to the maximum below.
    if (!std::isfinite(lon) || !std::isfinite(lat) || !(halfField > 0)) return;
    PushHistory();
    m_Projection.m_CentreLong = lon;
    m_Projection.m_CentreLat = lat;
    m_Projection.m_HalfField = std::clamp(halfField, kMinHalfField, CWorldProjection::kMaxHalfField);
    SetLevel(LevelForField(m_Program.ViewLevels(), m_Projection.m_HalfField), false, true);
}

void CWorldView::OnViewMap() {
    GoToView(m_Projection.m_CentreLong, m_Projection.m_CentreLat, m_Projection.m_HalfField, true);
}

// ---- The context menu ----

std::vector<int> CWorldView::ContextMenuCommands() {
    return {cmd::PopupCentre, cmd::PopupWorldLocalCircumstances};
}

void CWorldView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu runs its own event loop, so another request can arrive while it is open; letting it
    // through would overwrite menuPoint under the first menu.
    if (menuOpen) return;
    // Kept in client coordinates, as ClientToGeo expects; the global position serves only to place
    // the menu.
    menuPoint = event->pos();
    QMenu menu(this);
    menu.setObjectName("WorldContextMenu");
    // The items run the view's own commands, so the menu and the command table never differ.
    for (const int id : ContextMenuCommands()) {
        const QString text = id == cmd::PopupCentre ? tr("Centre Here") : tr("Local Circumstances Here...");
        menu.addAction(text, this, [this, id] {
            if (const Handler* handler = FindHandler(id)) (*handler)(id);
        });
    }
    menuOpen = true;
    menu.exec(event->globalPos());
    menuOpen = false;
}

// Offers the clicked place in the dialog, stores the accepted answers in the document's observer,
// then has the eclipse computed for that observer and shows the report. Cancelling changes neither
// the observer nor the remembered values.
void CWorldView::LocalCircumstancesAt(const QPoint& point) {
    double lon = 0, lat = 0;
    ClientToGeo(point, lon, lat);
    CWorldLocationDlg dlg(window());
    dlg.Longitude = ToDms(lon / kDeg);
    dlg.Latitude = ToDms(lat / kDeg);
    dlg.Height = g_lastHeight;
    // The sign is split off for the dialog and put back after it: -60 is shown as 60 with AfterUT
    // set, and becomes -60 again on acceptance.
    dlg.TimeDifference = std::abs(g_lastTimeDifference);
    dlg.AfterUT = g_lastTimeDifference < 0 ? 1 : 0;
    dlg.DaylightSaving = g_lastDaylightSaving;
    if (dlg.exec() != QDialog::Accepted) return;
    const double lonDeg = FromDms(dlg.Longitude), latDeg = FromDms(dlg.Latitude);
    g_lastHeight = dlg.Height;
    g_lastTimeDifference = dlg.AfterUT ? -dlg.TimeDifference : dlg.TimeDifference;
    g_lastDaylightSaving = dlg.DaylightSaving;
    CObserverDoc& observer = m_Doc.m_Observer;
    // The observer holds whole hundredths of an arcsecond, 360000 to the degree: 51.5 degrees is
    // stored as 18540000.
    observer.m_Latitude = NearestInt(latDeg * 360000.0);
    observer.m_Longitude = NearestInt(lonDeg * 360000.0);
    observer.m_Height = static_cast<int16_t>(g_lastHeight);
    observer.m_TimeDifference = static_cast<int16_t>(g_lastTimeDifference);
    observer.m_DST = g_lastDaylightSaving ? 1 : 0;

    SolarEclipseLocalCircumstances result;
    // The order matters: the circumstances are computed only when the elements are valid, and
    // result is used only after success. The observer keeps the new place even when this fails.
    if (!m_Doc.m_Eclipse.m_ElementsValid || !m_Doc.m_Eclipse.LocalCircumstances(observer, result)) {
        ShowMessage("Unable to calculate the local circumstances of this eclipse.", MsgIcon::Information);
        return;
    }
    const SolarCircumstancesRecord record =
        MakeSolarCircumstancesRecord(m_Doc.m_Eclipse, observer, m_Doc.m_EclipseType, result);
    CInfoLocalCircumstancesDlg report(record, window());
    report.DoModal();
}

// ---- Annotations ----

void CWorldView::InsertText() {
    // One tracker at a time; it stays until CommitTracker, DropTracker or CleanMap ends it.
    if (m_Tracker) return;
    const int mode = m_Program.ScreenColourMode();
    m_Tracker = m_AnnotationsView.InsertText(this, FromQColor(BackgroundColour(mode)), WindowMetrics());
    // A repaint is enough, as the tracker is painted over the cached picture and the picture stays
    // valid.
    update();
}

void CWorldView::InsertLine() {
    if (m_Tracker) return;
    m_Tracker =
        m_AnnotationsView.InsertLine(this, FromQColor(BackgroundColour(m_Program.ScreenColourMode())));
    update();
}

void CWorldView::CommitTracker() {
    if (!m_Tracker) return;
    // Taken out of the member first, so nothing called during the commit finds a tracker still
    // being placed. The object itself lives until the function returns.
    const std::unique_ptr<CAnnotationTracker> tracker = std::move(m_Tracker);
    if (const auto* text = dynamic_cast<const CTextTracker*>(tracker.get()))
        m_AnnotationsView.CommitText(m_Doc.m_Annotations, m_Projection, *text, WindowMetrics());
    else if (const auto* line = dynamic_cast<const CLineTracker*>(tracker.get()))
        m_AnnotationsView.CommitLine(m_Doc.m_Annotations, m_Projection, *line, WindowMetrics());
    unsetCursor();
    m_Doc.m_Modified = true;
    // The committed mark is now part of the map, so the cached picture has to be drawn again.
    m_ImageValid = false;
    update();
}

// Abandons the tracker without touching the document or the cached picture.
void CWorldView::DropTracker() {
    m_Tracker.reset();
    unsetCursor();
    update();
}

void CWorldView::CleanMap() {
    m_Doc.m_Annotations.RemoveAll();
    // With no mark left, the map differs from its file only when the file holds some: a map whose
    // file holds none (or that has no file yet) holds nothing the user made.
    m_Doc.m_Modified = m_Doc.m_SavedAnnotationCount > 0;
    // The view's side of the annotations is emptied together with the document's, so the two stay
    // in step.
    m_AnnotationsView.RemoveAll();
    m_Tracker.reset();
    m_ImageValid = false;
    update();
}

// ---- Settings dialogs ----

void CWorldView::OnMapSettings() {
    CWorldMapSettingsDlg dlg(window());
    dlg.ScreenQuality = m_Doc.m_Geography.ScreenQuality;
    dlg.PrintQuality = m_Doc.m_Geography.PrintQuality;
    if (dlg.exec() != QDialog::Accepted) return;
    m_Doc.m_Geography.ScreenQuality = CWorldGeography::ClampQuality(dlg.ScreenQuality);
    m_Doc.m_Geography.PrintQuality = CWorldGeography::ClampQuality(dlg.PrintQuality);
    // Both flags are cleared, the geography's own and the document's, so that the recomputation
    // below takes up the new quality.
    m_Doc.m_Geography.m_Computed = false;
    m_Doc.m_Computed = false;
    RecomputeAndRedraw(true);
}

void CWorldView::OnGridSettings() {
    if (!m_GridView.EditGrid(m_Doc.m_Grid, window())) return;
    // The edited grid may have other level limits, so the current level is applied again before
    // the redraw.
    m_GridView.SetLevel(level);
    m_Doc.m_Grid.m_Computed = false;
    m_Doc.m_Computed = false;
    RecomputeAndRedraw(true);
}

// ---- Files ----

void CWorldView::OnFileSave() {
    if (!m_Doc.GetPathName().empty()) SaveFile();
}

bool CWorldView::SaveChanges() {
    return m_Doc.GetPathName().empty() ? OnFileSaveAs() : SaveFile();
}

bool CWorldView::OnFileSaveAs() {
    const std::string folder = GetProfileString("Paths", "MainFile");
    const QString filter = QtNameFilters(LoadResString(IDS_MAPFILE_FILTER));
    // A name without a dot gets ".cvp" before the dialog asks about replacing a file.
    CSaveFileDialog dialog(window(), tr("Save As"), FileDialogStart(folder), filter, QStringLiteral("cvp"));
    dialog.setObjectName("WorldSaveAsDlg");
    const QString file = dialog.Choose();
    if (file.isEmpty()) return false;
    // Remembered as soon as a name is chosen, even if the write then fails. absolutePath gives no
    // trailing slash, so one is added.
    WriteProfileString("Paths", "MainFile", QFileInfo(file).absolutePath().toStdString() + "/");
    // The map takes the new name only when its file was written.
    const std::string pathName = m_Doc.GetPathName();
    // SaveFile writes to the document's path name, so the new name must be in place before the
    // call and is put back if the write fails.
    m_Doc.SetPathName(file.toStdString());
    if (!SaveFile()) {
        m_Doc.SetPathName(pathName);
        return false;
    }
    m_Program.AddToRecentFileList(file.toStdString());
    return true;
}

void CWorldView::OnSaveDefaults() {
    if (ShowMessage("Do you want to save the current map settings\nas the default for the world map?",
                    MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes) {
        SaveDefaults();
        // Written now: a settings file that cannot be written, or that is left as it is, is said at
        // once, with the reason.
        CommitSettings(SettingsCommit::Asked);
    }
}
