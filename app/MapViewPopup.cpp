// The chart's object menu: a right click offers, for each kind of object under the cursor, its
// information, picture, background image, target list, observing log, orbit and telescope items
// (the items themselves come from BuildObjectMenu). The view remembers which object of each kind
// the menu found; the item commands act on those until the next menu.
//
// The menu's items are the command table's actions, so an item whose command has no handler (or
// whose update handler disables it) is grey and never runs.
#include "AstroHelpers.h"
#include "ChartProgram.h"
#include "Codec.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "InfoWindows.h"
#include "MapDoc.h"
#include "MapView.h"
#include "StarCatalog.h"
#include "StringTable.h"
#include "TextHelpers.h"
#include "Utility.h"
#include "WaitCursor.h"

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include <functional>

namespace {

// A picture window's caption: these words, then the name the picture was found or fetched under.
constexpr const char* kPictureCaption = "Picture   ";

// A menu item's text on the screen; an ampersand in a name is shown, not taken for a shortcut.
QString MenuText(const std::string& text) {
    // A name such as "A & B" becomes "A && B", which Qt shows as "A & B".
    QString shown = FromCp1252(text);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return shown;
}

// The string's id is the base plus the index, so the caller must have checked that body lies
// between 0 and kBodyCount - 1. The text is turned into code page 1252, the encoding that MenuText
// and the captions convert from.
std::string BodyName(int body) {
    return Utf8ToCp1252(LoadResString(kBodyNameStringBase + body));
}

// The J2000 place of a named object (radians), as the picture and background-image addresses
// and the background images' centres take it: stars from the star catalogue, other objects from
// the deep-sky database.
bool FindJ2000Position(CMapDoc& doc, const std::string& name, int type, bool starPosition, double& ra,
                       double& dec) {
    // The wait cursor lasts until either lookup returns.
    CWaitCursorScope wait;
    if (starPosition)
        return CStarCatalog::FindStarPosition(name, doc.m_Observer, &doc.m_SolarSystem, ra, dec, true);
    // The lookup insists on reporting a record number, which is not needed here.
    int32_t record = 0;
    return doc.m_DeepSky.FindObjectPosition(name, type, doc.m_Observer, &doc.m_SolarSystem, ra, dec, record,
                                            1);
}

// A picture file named by the whole name's file key.
bool FindKeyedPicture(const std::string& name, std::string& path) {
    // The key is built the same way when a picture is downloaded, so both sides agree on the
    // file's name.
    std::string key;
    MakeFileNameKey(key, name, true);
    return FindImageFile(key, path);
}

}  // namespace

// ---- Building and running the menu ----

ObjectMenuSettings CMapView::MenuSettings() const {
    // Takes a snapshot of the program's options and this chart's level, so BuildObjectMenu can
    // decide from plain values without reaching into the program.
    ObjectMenuSettings s;
    s.MenuPicture = m_App.MenuPicture;
    s.MenuTargetList = m_App.MenuTargetList;
    s.MenuLog = m_App.MenuLog;
    s.MenuQuery = m_App.MenuQuery;
    s.DownloadPicture = m_App.DownloadPicture;
    s.BkImageLevel = m_App.BkLevel;
    s.ViewLevel = CurrentLevel;
    s.LogLoaded = m_App.ObservingLog.IsLoaded();
    // Slewing is offered only when a telescope is connected and can do it.
    s.CanSlew = m_App.Telescope.IsConnected() && m_App.Telescope.CanSlew;
    return s;
}

// Only the first hit counts. An empty name gives false, so callers must not use name and type in
// that case.
bool CMapView::DeepSkyHitObject(std::string& name, int& type) const {
    if (m_DeepSkyHits.empty()) return false;
    const int id = m_DeepSkyHits.front().Id;
    name = GetDeepSkyObjectName(id);
    type = GetDeepSkyObjectType(id);
    return !name.empty();
}

// Finds what lies under the point and turns it into menu items. The hits go into members and not
// just into the result, because the item commands run later and read them from there.
std::vector<ObjectMenuItem> CMapView::ObjectMenuAt(int x, int y) {
    CMapDoc& doc = m_Doc;
    const DeviceMetrics dc = WindowMetrics();
    GatherHits(dc, x, y);
    // Emptied before the test, so a label found for an earlier menu cannot show up in this one.
    TrackLabelText.clear();
    // A negative time means that no label was hit; the PopupTrackTime command tests for it.
    TrackLabelTime = Step("hit track labels", [&] {
        return m_TrackLayer.HitTestLabel(doc.m_Tracks, dc, x, y, m_Projection, TrackLabelText);
    });
    // The test below is skipped when there are no tracks, so "no pass" has to be set here or the
    // previous menu's pass would still count.
    PassTime = -1.0;
    PassSatellite.clear();
    if (m_SatellitePassLayer.HasTracks())
        PassTime = Step("hit satellite passes", [&] {
            return m_SatellitePassLayer.HitTest(dc, x, y, m_Projection, PassRA, PassDec, PassSatellite);
        });

    const ObjectMenuSettings settings = MenuSettings();
    // Picture files are looked for only where a found file decides whether the item shows.
    const bool lookForFile = settings.MenuPicture != 0;
    // With downloading on, the picture items of stars, deep-sky objects and list entries do not
    // depend on a file, which saves the search. Bodies, comets and asteroids have no download and
    // use lookForFile alone.
    const bool lookUnlessFetched = lookForFile && !settings.DownloadPicture;
    std::string path;
    ObjectMenuHits hits;
    if (!m_StarHits.empty()) {
        hits.Star = {true, m_StarHits.front().Designation, false};
        // A variable and not a constant, because GetDisplayName takes the type by reference and
        // may change it for the picture lookup.
        int type = 8;
        if (lookUnlessFetched) {
            const std::string display = GetDisplayName(hits.Star.Name, type);
            hits.Star.PictureFound = HasObjectPicture(display, type);
        }
    }
    // Both ends are checked because the index goes on to select a string resource.
    if (PlanetHit >= 0 && PlanetHit < kBodyCount) {
        hits.Body = {true, BodyName(PlanetHit), false};
        hits.BodyIndex = PlanetHit;
        hits.Body.PictureFound = lookForFile && FindImageFile(hits.Body.Name, path);
    }
    // The hit counts only if the layer still has a name for that index; the name is written
    // straight into the result.
    if (CometHit >= 0 && m_CometLayer.GetItemName(CometHit, hits.Comet.Name)) {
        hits.Comet.Hit = true;
        hits.Comet.PictureFound = lookForFile && FindKeyedPicture(hits.Comet.Name, path);
    }
    // The picture is looked for under the label here, and PopupPictureAsteroid uses the label too.
    // If the two differed, the item could show and then find nothing.
    if (AsteroidHit >= 0 && m_AsteroidLayer.GetItemLabel(AsteroidHit, hits.Asteroid.Name)) {
        hits.Asteroid.Hit = true;
        hits.Asteroid.PictureFound = lookForFile && FindKeyedPicture(hits.Asteroid.Name, path);
    }
    hits.TrackLabelTime = TrackLabelTime;
    hits.TrackLabelText = TrackLabelText;
    if (!m_DeepSkyHits.empty()) {
        hits.DeepSky = {true, m_DeepSkyHits.front().Name, false};
        std::string name;
        int type = 0;
        if (lookUnlessFetched && DeepSkyHitObject(name, type))
            hits.DeepSky.PictureFound = HasObjectPicture(name, type);
    }
    if (TargetListHit >= 0 && doc.m_TargetList.GetEntryName(TargetListHit, hits.TargetList.Name)) {
        hits.TargetList.Hit = true;
        if (lookUnlessFetched)
            hits.TargetList.PictureFound =
                HasObjectPicture(hits.TargetList.Name, doc.m_TargetList.GetEntryType(TargetListHit));
    }
    if (QuickCatalogHit >= 0 && doc.m_QuickCatalog.GetEntryName(QuickCatalogHit, hits.QuickCatalog.Name)) {
        hits.QuickCatalog.Hit = true;
        // The name is used as the catalogue gives it, without asking for a display name, just as
        // the picture command does.
        hits.QuickCatalog.PictureFound = lookUnlessFetched && FindKeyedPicture(hits.QuickCatalog.Name, path);
    }
    hits.PassTime = PassTime;
    hits.PassSatellite = PassSatellite;
    hits.ImageAvailable =
        m_BkImageLayer.IsImageAvailableAt(x, y, m_Projection, m_App.BackgroundImageSources());
    return BuildObjectMenu(hits, settings);
}

void CMapView::OnContextMenu(const QPoint& globalPoint) {
    // One menu at a time, and none before the chart is computed, since there would be nothing to
    // hit.
    if (PopupOpen || !ChartComputed) return;
    // The menu's commands go to the active chart: this one.
    if (!IsActiveView())
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* child = qobject_cast<QMdiSubWindow*>(w)) {
                // Walking up the parents ends at the first subwindow, the one that holds this
                // view.
                if (QMdiArea* area = child->mdiArea()) area->setActiveSubWindow(child);
                break;
            }
    ClickScreenPoint = globalPoint;
    // The hit tests need window coordinates and QMenu needs screen coordinates, so both forms of
    // the click are kept.
    ClickPoint = mapFromGlobal(globalPoint);
    // A click beside the chart's rectangle opens no menu, though it has already made the window
    // active.
    if (!m_Projection.m_Rect.Contains(ClickPoint.x(), ClickPoint.y())) return;
    RunObjectMenu(ObjectMenuAt(ClickPoint.x(), ClickPoint.y()), globalPoint);
}

void CMapView::RunObjectMenu(const std::vector<ObjectMenuItem>& items, const QPoint& globalPoint) {
    CCommandTable& table = m_App.Commands();
    QMenu menu;
    menu.setObjectName("ObjectMenu");
    for (const ObjectMenuItem& item : items) {
        // The action belongs to the command table and is only lent to the menu. Its text is
        // therefore set anew each time, as the last menu may have named another object.
        QAction* action = table.Action(item.Id);
        action->setText(MenuText(item.Text));
        menu.addAction(action);
    }
    // Must come before exec, so that the update handlers have greyed the items by the time the
    // menu appears.
    table.UpdateMenu(&menu);
    // The menu runs its own event loop, and its commands run inside it: the clock tick waits
    // until both are done (the remembered hits point into lists a computation rebuilds).
    QPointer<CMapView> self(this);
    // The old value is remembered because the view may already be busy, and setting 0 afterwards
    // would end that state too early.
    const int wasBusy = Busy;
    Busy = 1;
    PopupOpen = 1;
    menu.exec(globalPoint);
    // A command run from the menu can destroy the view. QPointer is then null, and no member may
    // be touched any more, not even to reset the flags.
    if (!self) return;
    PopupOpen = 0;
    Busy = wasBusy;
}

// ---- What the items do ----

void CMapView::ShowObjectPicture(const std::vector<std::string>& names, const std::string& displayName,
                                 bool starPosition, int type, bool download) {
    // Tries the names in the order given and shows the first picture file found, with the name
    // that matched in the caption. Only when none matches is the place looked up and a picture
    // fetched.
    std::string path;
    for (const std::string& name : names)
        if (FindKeyedPicture(name, path)) {
            m_App.ShowPicture(path, kPictureCaption + Cp1252ToUtf8(name));
            return;
        }
    // Bodies, comets and asteroids have no place that FindJ2000Position could supply, so their
    // callers stop here.
    if (!download) return;
    // None is here: fetch one for the object's J2000 place, which the address takes (the
    // download says what goes wrong).
    double ra = 0, dec = 0;
    if (!FindJ2000Position(m_Doc, displayName, type, starPosition, ra, dec)) return;
    std::string key;
    // The download gets the key of the display name, the name that callers also include in their
    // search or pass alone.
    MakeFileNameKey(key, displayName, true);
    if (m_App.DownloadObjectPicture(displayName, ra, dec, key, path))
        m_App.ShowPicture(path, kPictureCaption + Cp1252ToUtf8(displayName));
}

void CMapView::ShowBackgroundImage(const std::string& name, int type, bool starPosition) {
    std::string key, path;
    MakeFileNameKey(key, name, true);
    // Each test guards the next: an empty key names no file, and only a file that was found is
    // added.
    bool added = !key.empty() && FindBGImageFile(key.c_str(), path) && m_BkImageLayer.AddImage(path, false);
    if (!added) {
        double ra = 0, dec = 0;
        // The place is needed only when no local image could be added, so the lookup with its wait
        // cursor is left until here.
        if (!FindJ2000Position(m_Doc, name, type, starPosition, ra, dec)) return;
        added = m_BkImageLayer.ShowImageFor(m_App.BackgroundImageSources(), name, ra, dec, key);
    }
    if (!added) return;
    // The new image has to be rendered for the present projection before the chart is painted; if
    // nothing was added, neither happens.
    m_BkImageLayer.RenderTiles(WindowMetrics(), m_Doc.m_Observer, &m_Doc.m_SolarSystem, m_Projection);
    Redraw();
}

void CMapView::OnBkImageDeepSky() {
    std::string name;
    int type = 0;
    if (!DeepSkyHitObject(name, type)) return;
    // GetDisplayName may change the type along with the name, so the call stands on its own line
    // and the next one passes the updated type.
    const std::string display = GetDisplayName(name, type);
    ShowBackgroundImage(display, type, false);
}

void CMapView::OnBkImageStar() {
    if (m_StarHits.empty() || m_StarHits.front().Designation.empty()) return;
    int type = 8;
    const std::string display = GetDisplayName(m_StarHits.front().Designation, type);
    // Passes the star type 8 itself, whatever GetDisplayName made of the variable.
    ShowBackgroundImage(display, 8, true);
}

// Stars of the target list take their place from the star catalogue, as the quick catalogue's do.
void CMapView::OnBkImageTarget() {
    std::string name;
    // The index is tested first and the name second, as the list may have changed since the menu
    // found the entry.
    if (TargetListHit < 0 || !m_Doc.m_TargetList.GetEntryName(TargetListHit, name)) return;
    int type = m_Doc.m_TargetList.GetEntryType(TargetListHit);
    const std::string display = GetDisplayName(name, type);
    ShowBackgroundImage(display, type, IsStarType(type));
}

void CMapView::OnBkImageQuickCat() {
    std::string name;
    if (QuickCatalogHit < 0 || !m_Doc.m_QuickCatalog.GetEntryName(QuickCatalogHit, name)) return;
    const int type = m_Doc.m_QuickCatalog.GetEntryType(QuickCatalogHit);
    // The catalogue's own name is used without a display name. A star type sends the position
    // lookup to the star catalogue.
    ShowBackgroundImage(name, type, IsStarType(type));
}

void CMapView::AddToTargetList(const std::string& name, int type) {
    // A hit can lack a name, and an entry without one could not be found again.
    if (name.empty()) return;
    CTargetList& list = m_App.TargetList;
    // The list is saved as soon as something is added to it.
    if (list.Add(name, type, true, true)) list.Save(true);
}

void CMapView::LogNamedObject(const std::string& name, int type, LogLookup lookup) {
    CMapDoc& doc = m_Doc;
    CObserverDoc& observer = doc.m_Observer;
    // kLogStar asks only the star catalogue, kLogObject only the object database, and the third
    // value asks both, stars first.
    const bool stars = lookup != kLogObject, objects = lookup != kLogStar;
    double ra = 0, dec = 0, alt = 0, az = 0;
    // The position serves for altitude and azimuth only; right ascension and declination in the
    // log come from the summary. Without a position both horizontal values stay 0.
    const bool placed = (stars && doc.FindStarPosition(name, ra, dec, true)) ||
                        (objects && doc.FindObjectPosition(name, type, ra, dec, true));
    if (placed) RADecToAltAz(observer, ra, dec, alt, az);
    ObjectSummary summary;
    summary.Name = name;
    summary.Type = static_cast<int16_t>(type);
    const bool made = (stars && GetStarSummary(summary)) || (objects && GetObjectSummary(summary));
    if (!made) {
        // Without a summary the observation is still logged, with zeros for the place and 9999 for
        // an unknown magnitude.
        m_App.LogObservation(name, type, observer, 0, 0, 0, 0, 9999);
        return;
    }
    // A type of 0 goes into the log as 9999, the code for an unknown type.
    if (type == 0) type = 9999;
    m_App.LogObservation(name, type, observer, summary.RA, summary.Dec, alt, az, summary.Magnitude);
}

void CMapView::QueryNames(const std::string& name, int type) {
    // Must be a statement of its own: GetAlternativeNames takes the type by reference, and the
    // query below has to use the value it leaves.
    const std::vector<std::string> names = DistinctNames(GetAlternativeNames(name, type));
    m_App.ShowLogRecordsForNames(names, type);
}

void CMapView::RegisterPopupCommands() {
    CMapDoc& doc = m_Doc;
    // Each item with its update, which shows the key text.
    auto item = [this](int id, std::function<void()> action) {
        // The table passes the command id to its handlers. None of these items needs it, so it is
        // dropped here.
        OnCommand(id, [action = std::move(action)](int) { action(); });
        OnUpdate(id, [this](CCmdUI& ui) { KeyText(ui); });
    };
    // The remembered hit of each kind: its name (and type), false when there is none or its index
    // no longer fits its list.
    auto star = [this](std::string& name) {
        // Stars are taken from the front of the hit list; one without a designation counts as no
        // hit.
        if (m_StarHits.empty()) return false;
        name = m_StarHits.front().Designation;
        return !name.empty();
    };
    auto body = [this](std::string& name) {
        if (PlanetHit < 0 || PlanetHit >= kBodyCount) return false;
        name = BodyName(PlanetHit);
        return true;
    };
    auto comet = [this](std::string& name) {
        // The index is tested for a hit first, then GetItemName confirms that the layer still
        // knows it.
        return CometHit >= 0 && m_CometLayer.GetItemName(CometHit, name);
    };
    auto asteroid = [this](std::string& name) {
        return AsteroidHit >= 0 && m_AsteroidLayer.GetItemName(AsteroidHit, name);
    };
    auto target = [this, &doc](std::string& name, int& type) {
        // The type is read only after the name was found, so an index that no longer fits is not
        // used a second time.
        if (TargetListHit < 0 || !doc.m_TargetList.GetEntryName(TargetListHit, name)) return false;
        type = doc.m_TargetList.GetEntryType(TargetListHit);
        return true;
    };
    auto quick = [this, &doc](std::string& name, int& type) {
        if (QuickCatalogHit < 0 || !doc.m_QuickCatalog.GetEntryName(QuickCatalogHit, name)) return false;
        type = doc.m_QuickCatalog.GetEntryType(QuickCatalogHit);
        return true;
    };

    // ---- Information ----
    item(cmd::PopupAboutStar, [this] { m_Objects.ShowStarHitWindows(m_StarHits); });
    // The whole hit list is passed on, unlike the other deep-sky items, which act on the first hit
    // alone.
    item(cmd::PopupAboutDeepSky, [this] { m_Objects.ShowDeepSkyHitWindows(m_DeepSkyHits); });
    item(cmd::PopupAboutBody, [this] { ShowPlanetInfo(PlanetHit, 0); });
    item(cmd::PopupAboutComet, [this] {
        // The window and its ephemeris name the comet by its place, not its element: an
        // earlier comet without a place makes the two differ.
        if (CometHit >= 0 && static_cast<size_t>(CometHit) < m_CometLayer.Items().size())
            ShowCometInfo(m_CometLayer.Items()[static_cast<size_t>(CometHit)].placeIndex, 0);
    });
    item(cmd::PopupAboutAsteroid, [this] {
        // Like the comet item, this needs the place index and not the layer's own. The size test
        // protects against a list that has become shorter since the menu opened.
        if (AsteroidHit >= 0 && static_cast<size_t>(AsteroidHit) < m_AsteroidLayer.Items().size())
            ShowAsteroidInfo(m_AsteroidLayer.Items()[static_cast<size_t>(AsteroidHit)].placeIndex, 0);
    });
    item(cmd::PopupAboutQuickCatalog, [this, &doc, quick] {
        // The dialog's name hides the widget's window() from here on, hence the explicit call
        // through this.
        CInfoQuickCatDlg window(this->window());
        int type = 0;
        // The helper writes the entry's name straight into the dialog, which is simply dropped if
        // the entry is gone.
        if (!quick(window.Name, type)) return;
        if (!doc.m_QuickCatalog.GetObjectInfo(QuickCatalogHit, doc.m_Observer, &doc.m_SolarSystem,
                                              window.Info))
            return;
        window.Index = QuickCatalogHit;
        window.Observer = &doc.m_Observer;
        window.Services = m_Objects.InfoServices();
        // Marks the view as busy while the modal window is open and restores the state on leaving
        // the block.
        CBusyScope busy(Busy);
        window.DoModal();
    });
    item(cmd::PopupAboutTargetList, [this, target] {
        std::string name;
        int type = 0;
        if (!target(name, type)) return;
        const std::string display = GetDisplayName(name, type);
        ShowObjectInfo(type, display);
    });

    // ---- Following a moving object ----
    item(cmd::PopupLockComet, [this, comet] {
        std::string name;
        // The lock keeps the name and not the index, because a new computation rebuilds the list
        // and can move the comet within it.
        if (comet(name)) LockOnObject(3, 0, name);
    });
    item(cmd::PopupLockAsteroid, [this, asteroid] {
        std::string name;
        if (asteroid(name)) LockOnObject(4, 0, name);
    });

    // ---- Pictures ----
    item(cmd::PopupPictureStar, [this, star] {
        std::string name;
        if (!star(name)) return;
        int type = 8;
        const std::string display = GetDisplayName(name, type);
        // The alternative names get a type variable of their own, as that call may change it. The
        // picture is fetched with the type that belongs to the display name.
        int alternatives = 8;
        ShowObjectPicture(GetAlternativeNames(name, alternatives), display, true, type, true);
    });
    item(cmd::PopupPictureDeepSky, [this] {
        std::string name;
        int type = 0;
        if (!DeepSkyHitObject(name, type)) return;
        // Two copies are needed: the next call changes one and GetAlternativeNames the other. C++
        // leaves the order of evaluating arguments open, so sharing a variable would make the
        // passed type uncertain.
        int displayType = type;
        const std::string display = GetDisplayName(name, displayType);
        ShowObjectPicture(GetAlternativeNames(name, type), display, false, displayType, true);
    });
    // Stars of the target list take their place from the star catalogue, as the quick catalogue's
    // do; other entries from the object database.
    item(cmd::PopupPictureTargetList, [this, target] {
        std::string name;
        int type = 0;
        if (!target(name, type)) return;
        const std::string display = GetDisplayName(name, type);
        // Only the display name is tried, not the alternatives, and the same name is used for the
        // download.
        ShowObjectPicture({display}, display, IsStarType(type), type, true);
    });
    item(cmd::PopupPictureQuickCatalog, [this, quick] {
        std::string name;
        int type = 0;
        if (quick(name, type)) ShowObjectPicture({name}, name, IsStarType(type), type, true);
    });
    // Bodies, comets and asteroids show only a picture that is there.
    item(cmd::PopupPictureBody, [this, body] {
        std::string name, path;
        // A body's picture is stored under its plain name, not under a file key, which matches the
        // test made while the menu was built.
        if (body(name) && FindImageFile(name, path))
            m_App.ShowPicture(path, kPictureCaption + Cp1252ToUtf8(name));
    });
    item(cmd::PopupPictureComet, [this, comet] {
        std::string name;
        if (comet(name)) ShowObjectPicture({name}, name, false, 101, false);
    });
    item(cmd::PopupPictureAsteroid, [this] {
        std::string label;
        // Uses the label, as ObjectMenuAt did when it decided whether to offer this item.
        if (AsteroidHit >= 0 && m_AsteroidLayer.GetItemLabel(AsteroidHit, label))
            ShowObjectPicture({label}, label, false, 102, false);
    });

    // ---- Background images ----
    item(cmd::PopupBkImageDeepSky, [this] { OnBkImageDeepSky(); });
    item(cmd::PopupBkImageStar, [this] { OnBkImageStar(); });
    item(cmd::PopupBkImageTargetList, [this] { OnBkImageTarget(); });
    item(cmd::PopupBkImageQuickCatalog, [this] { OnBkImageQuickCat(); });

    // ---- The target list ----
    item(cmd::PopupAddStar, [this, star] {
        std::string name;
        // The types passed by these items are fixed by kind: 8 for a star, 100 for a body, 101 for
        // a comet and 102 for an asteroid. Deep-sky and quick-catalogue entries bring their own.
        if (star(name)) AddToTargetList(name, 8);
    });
    item(cmd::PopupAddBody, [this, body] {
        std::string name;
        if (body(name)) AddToTargetList(name, 100);
    });
    item(cmd::PopupAddComet, [this, comet] {
        std::string name;
        if (comet(name)) AddToTargetList(name, 101);
    });
    item(cmd::PopupAddAsteroid, [this, asteroid] {
        std::string name;
        if (asteroid(name)) AddToTargetList(name, 102);
    });
    item(cmd::PopupAddDeepSky, [this] {
        std::string name;
        int type = 0;
        if (DeepSkyHitObject(name, type)) AddToTargetList(name, type);
    });
    item(cmd::PopupAddQuickCatalog, [this, quick] {
        std::string name;
        int type = 0;
        if (quick(name, type)) AddToTargetList(name, type);
    });

    // ---- The observing log ----
    item(cmd::PopupLogStar, [this, star] {
        std::string name;
        if (!star(name)) return;
        int type = 8;
        const std::string display = GetDisplayName(name, type);
        // The display name of a star may be known only to the object database, so both sources are
        // allowed.
        LogNamedObject(display, type, kLogStarOrObject);
    });
    item(cmd::PopupLogDeepSky, [this] {
        std::string name;
        int type = 0;
        if (!DeepSkyHitObject(name, type)) return;
        const std::string display = GetDisplayName(name, type);
        LogNamedObject(display, type, kLogObject);
    });
    item(cmd::PopupLogTargetList, [this, target] {
        std::string name;
        int type = 0;
        if (!target(name, type)) return;
        const std::string display = GetDisplayName(name, type);
        // A listed entry can be either kind; its type picks the one source to ask, with no second
        // try in the other.
        LogNamedObject(display, type, IsStarType(type) ? kLogStar : kLogObject);
    });
    item(cmd::PopupLogQuickCatalog, [this, quick] {
        std::string name;
        int type = 0;
        if (quick(name, type)) LogNamedObject(name, type, IsStarType(type) ? kLogStar : kLogObject);
    });
    item(cmd::PopupLogBody, [this, &doc, body] {
        std::string name;
        if (!body(name)) return;
        double ra = 0, dec = 0;
        doc.m_SolarSystem.GetApparentRADec(PlanetHit, ra, dec);
        // Altitude and azimuth come from the body's placement on the chart, so they agree with
        // what is plotted and need no conversion.
        const BodyChartState& state = doc.m_SolarSystem.m_Placements[PlanetHit];
        ObjectSummary summary;
        summary.Name = name;
        summary.Type = 100;
        // If there is no summary, the body is logged with its place all the same and with 9999 as
        // its magnitude.
        const int magnitude = GetPlanetSummary(PlanetHit, summary) ? summary.Magnitude : 9999;
        m_App.LogObservation(name, 100, doc.m_Observer, ra, dec, state.altitude, state.azimuth, magnitude);
    });
    // A comet or asteroid by its place on the chart (as the telescope is sent there): the altitude
    // and azimuth of the topocentric place the chart plots, the geocentric apparent place as its
    // right ascension and declination. Without a place, zeros.
    auto logSmallBody = [this, &doc](const std::string& name, int type, int place) {
        CObserverDoc& observer = doc.m_Observer;
        const bool comet = type == 101;
        double ra = 0, dec = 0, plottedRA = 0, plottedDec = 0, alt = 0, az = 0;
        // Also serves as the range check: Places() is indexed below only when GetItemRADec
        // accepted the place.
        if (comet ? doc.m_Comets.GetItemRADec(place, plottedRA, plottedDec)
                  : doc.m_Asteroids.GetItemRADec(place, plottedRA, plottedDec)) {
            const size_t i = static_cast<size_t>(place);
            ra = comet ? doc.m_Comets.Places()[i].ra : doc.m_Asteroids.Places()[i].ra;
            dec = comet ? doc.m_Comets.Places()[i].dec : doc.m_Asteroids.Places()[i].dec;
            // The plotted pair is used for the horizon and not the pair that is logged, because
            // nearness makes the two differ for the observer.
            RADecToAltAz(observer, plottedRA, plottedDec, alt, az);
        }
        ObjectSummary summary;
        summary.Name = name;
        summary.Type = static_cast<int16_t>(type);
        const bool made = comet ? GetCometSummary(place, summary) : GetAsteroidSummary(place, summary);
        m_App.LogObservation(name, type, observer, ra, dec, alt, az, made ? summary.Magnitude : 9999);
    };
    item(cmd::PopupLogComet, [this, comet, logSmallBody] {
        std::string name;
        // The layer's index is turned into the place index first, since logSmallBody reads the
        // catalogue and not the layer.
        if (comet(name)) logSmallBody(name, 101, m_CometLayer.PlaceIndex(CometHit));
    });
    item(cmd::PopupLogAsteroid, [this, asteroid, logSmallBody] {
        std::string name;
        if (asteroid(name)) logSmallBody(name, 102, m_AsteroidLayer.PlaceIndex(AsteroidHit));
    });

    // ---- Observations on record ----
    item(cmd::PopupQueryStar, [this, star] {
        std::string name;
        if (star(name)) QueryNames(name, 8);
    });
    item(cmd::PopupQueryDeepSky, [this] {
        std::string name;
        int type = 0;
        if (DeepSkyHitObject(name, type)) QueryNames(name, type);
    });
    for (const auto& [id, type] : {std::pair{cmd::PopupQueryBody, 100}, std::pair{cmd::PopupQueryComet, 101},
                                   std::pair{cmd::PopupQueryAsteroid, 102}}) {
        // A structured binding cannot be captured by a lambda in C++17, so the type is copied into
        // an ordinary variable.
        const int kind = type;
        item(id, [this, kind, body, comet, asteroid] {
            std::string name;
            // The kind selects the helper, and each helper checks its own remembered hit.
            const bool found = kind == 100 ? body(name) : kind == 101 ? comet(name) : asteroid(name);
            if (found) m_App.ShowLogRecords(name, kind);
        });
    }
    item(cmd::PopupQueryTargetList, [this, target] {
        std::string name;
        int type = 0;
        if (!target(name, type)) return;
        const std::string display = GetDisplayName(name, type);
        // Asks for the display name alone, whereas the star and deep-sky items go through
        // QueryNames and find records under any of the object's names.
        m_App.ShowLogRecords(display, type);
    });
    item(cmd::PopupQueryQuickCatalog, [this, quick] {
        std::string name;
        int type = 0;
        if (quick(name, type)) m_App.ShowLogRecords(name, type);
    });

    // ---- Time jumps ----
    item(cmd::PopupTrackTime, [this] {
        // The order spares the user a question: without a label under the click, the confirmation
        // is not asked for.
        if (TrackLabelTime < 0 || !ConfirmLeaveTimeMode()) return;
        SetLocalTime(TrackLabelTime);
    });
    item(cmd::PopupPassTime, [this, &doc] {
        if (PassTime < 0 || !ConfirmLeaveTimeMode()) return;
        CObserverDoc& observer = doc.m_Observer;
        int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
        // The time difference is taken off before the pass time is split into a date, because the
        // calendar fields must match what SetTime expects. Doing it afterwards would mean carrying
        // over hours, days and months by hand.
        CObserverDoc::CalendarDate(PassTime - observer.TimeDifference(), second, minute, hour, day, month,
                                   year);
        observer.SetTime(second, minute, hour, day, month, year);
        // Comes after SetTime, since the projection reads the observer when it places the centre
        // and would otherwise work with the old time.
        m_Projection.SetCentreRADec(observer, PassRA, PassDec);
        // Here the time has changed as well as the centre, so TimeValid is cleared along with the
        // usual two.
        doc.FieldValid = doc.TimeValid = doc.PositionsValid = 0;
        RecomputeMap(1, 1);
    });
}
