/*
 * Turns a right click on the chart into a menu of the objects under it and carries out the chosen
 * item. The click is hit-tested, the hits are described to the menu builder, and the resulting
 * items are run as actions of the shared command table. The handlers are registered once and take
 * no object as argument: when run, they read the hit lists and the track and pass fields left by
 * the last hit test. Those indices point into lists that a computation rebuilds, so the busy mark
 * stays set until the menu and its command are done.
 */
#include "ChartObjectMenu.h"

#include "AsteroidCatalog.h"
#include "AsteroidLayer.h"
#include "AstroHelpers.h"
#include "BkImageLayer.h"
#include "ChartHost.h"
#include "Codec.h"
#include "CometCatalog.h"
#include "CometLayer.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "DeepSkyCatalog.h"
#include "InfoWindows.h"
#include "MapProjection.h"
#include "ObjectResolver.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "StarCatalog.h"
#include "StringTable.h"
#include "TargetList.h"
#include "TargetListCatalog.h"
#include "TextHelpers.h"
#include "Utility.h"
#include "WaitCursor.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace {

// A picture window's caption: these words, then the name the picture was found or fetched under.
constexpr const char* kPictureCaption = "Picture   ";

// A menu item's text on the screen; an ampersand in a name is shown, not taken for a shortcut.
QString MenuText(const std::string& text) {
    QString shown = FromCp1252(text);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return shown;
}

// The body index is added to the base of the string table's body names, so callers must keep it
// from 0 to kBodyCount - 1. The result is in code page 1252 like the other object names here, and
// captions convert it back to UTF-8.
std::string BodyName(int body) {
    return Utf8ToCp1252(LoadResString(kBodyNameStringBase + body));
}

// A picture file named by the whole name's file key.
bool FindKeyedPicture(const std::string& name, std::string& path) {
    std::string key;
    MakeFileNameKey(key, name, true);
    return FindImageFile(key, path);
}

}  // namespace

CChartObjectMenu::CChartObjectMenu(CChartHost& chart, ChartObjectMenuParts parts)
    : m_Chart(chart), m_Parts(std::move(parts)) {}

// Builds a new resolver at each call from the chart's observer and solar system and the catalogues
// of this menu, so callers need not keep one in step with the chart.
CObjectResolver CChartObjectMenu::Resolver() {
    ChartObjectMenuParts& p = m_Parts;
    return CObjectResolver(m_Chart.Observer(), m_Chart.SolarSystem(), p.deepSky, p.dataCatalogs,
                           p.quickCatalog, p.asteroids, p.comets);
}

// ---- Building and running the menu ----

ObjectMenuSettings CChartObjectMenu::MenuSettings() const {
    // The options are the program's, shared by its charts, but the view level has to be this
    // chart's own, so it is set on the copy.
    ObjectMenuSettings s = m_Chart.Program().ObjectMenuOptions();
    s.ViewLevel = m_Chart.CurrentViewLevel();
    return s;
}

// Goes by the first deep-sky hit and ignores the others. False means no hit or a hit without a
// name; in the second case name and type have been written already, so callers must test the
// result before using them.
bool CChartObjectMenu::DeepSkyHitObject(std::string& name, int& type) const {
    if (m_Parts.hits.DeepSky.empty()) return false;
    const int id = m_Parts.hits.DeepSky.front().Id;
    name = m_Chart.GetDeepSkyObjectName(id);
    type = m_Chart.GetDeepSkyObjectType(id);
    return !name.empty();
}

// Runs the hit test and builds the menu items from it. The hit lists are held by reference and
// read after the test, so they show what it left there. For lists with several hits, such as
// stars, the first entry stands for its kind.
std::vector<ObjectMenuItem> CChartObjectMenu::ObjectMenuAt(int x, int y) {
    const ChartHitLists& at = m_Parts.hits;
    ChartPointHits point = m_Parts.hitTest(x, y);
    // These go into members, not locals, because the time jump commands read them after this
    // method has returned.
    TrackLabelTime = point.TrackLabelTime;
    TrackLabelText = std::move(point.TrackLabelText);
    PassTime = point.PassTime;
    PassRA = point.PassRA;
    PassDec = point.PassDec;
    PassSatellite = std::move(point.PassSatellite);

    const ObjectMenuSettings settings = MenuSettings();
    // Picture files are looked for only where a found file decides whether the item shows.
    const bool lookForFile = settings.MenuPicture != 0;
    // With MenuPicture 0 neither flag is set and no file is searched for. With MenuPicture 1 and
    // downloading on, the search is skipped for stars, deep-sky, target list and quick catalogue
    // objects, whose pictures can be fetched. Bodies, comets and asteroids are still searched for,
    // since their commands do not download.
    const bool lookUnlessFetched = lookForFile && !settings.DownloadPicture;
    std::string path;
    ObjectMenuHits hits;
    if (!at.Stars.empty()) {
        hits.Star = {true, at.Stars.front().Designation, false};
        int type = 8;
        if (lookUnlessFetched) {
            const std::string display = m_Chart.GetDisplayName(hits.Star.Name, type);
            hits.Star.PictureFound = m_Chart.HasObjectPicture(display, type);
        }
    }
    // A negative index means no body was hit. The upper bound protects the string table lookup in
    // BodyName.
    if (at.Planet >= 0 && at.Planet < kBodyCount) {
        hits.Body = {true, BodyName(at.Planet), false};
        hits.BodyIndex = at.Planet;
        // A body's picture is looked up by its plain name, without the file key used for comets
        // and asteroids; the picture command does the same. The path found is not used here, only
        // whether there is one.
        hits.Body.PictureFound = lookForFile && FindImageFile(hits.Body.Name, path);
    }
    if (at.Comet >= 0 && m_Parts.cometLayer.GetItemName(at.Comet, hits.Comet.Name)) {
        hits.Comet.Hit = true;
        hits.Comet.PictureFound = lookForFile && FindKeyedPicture(hits.Comet.Name, path);
    }
    // The menu shows the asteroid's label, and the picture is searched for under it, as the
    // picture command does. The other asteroid commands work with the item's name instead.
    if (at.Asteroid >= 0 && m_Parts.asteroidLayer.GetItemLabel(at.Asteroid, hits.Asteroid.Name)) {
        hits.Asteroid.Hit = true;
        hits.Asteroid.PictureFound = lookForFile && FindKeyedPicture(hits.Asteroid.Name, path);
    }
    hits.TrackLabelTime = TrackLabelTime;
    hits.TrackLabelText = TrackLabelText;
    if (!at.DeepSky.empty()) {
        // The menu text takes the name stored in the hit, while the picture search goes by the
        // name and type the chart gives for the hit's id.
        hits.DeepSky = {true, at.DeepSky.front().Name, false};
        std::string name;
        int type = 0;
        if (lookUnlessFetched && DeepSkyHitObject(name, type))
            hits.DeepSky.PictureFound = m_Chart.HasObjectPicture(name, type);
    }
    CTargetListCatalog& targets = m_Parts.targets;
    if (at.TargetList >= 0 && targets.GetEntryName(at.TargetList, hits.TargetList.Name)) {
        hits.TargetList.Hit = true;
        if (lookUnlessFetched)
            hits.TargetList.PictureFound =
                m_Chart.HasObjectPicture(hits.TargetList.Name, targets.GetEntryType(at.TargetList));
    }
    // Quick catalogue names are used as they stand, without asking the chart for a display name,
    // both here and in the commands.
    if (at.QuickCatalog >= 0 && m_Parts.quickCatalog.GetEntryName(at.QuickCatalog, hits.QuickCatalog.Name)) {
        hits.QuickCatalog.Hit = true;
        hits.QuickCatalog.PictureFound = lookUnlessFetched && FindKeyedPicture(hits.QuickCatalog.Name, path);
    }
    hits.PassTime = PassTime;
    hits.PassSatellite = PassSatellite;
    hits.ImageAvailable =
        m_Parts.bkImageLayer.IsImageAvailableAt(x, y, m_Chart.Projection(), m_Parts.bkImageSources());
    return BuildObjectMenu(hits, settings);
}

void CChartObjectMenu::OnContextMenu(const QPoint& globalPoint) {
    // A second request is ignored while a menu is open, since a new hit test would replace the
    // hits the first menu's command is about to use. Before the chart is computed there is nothing
    // to hit.
    if (PopupOpen || !m_Chart.State().ChartComputed) return;
    QWidget& view = m_Parts.view;
    // The menu's commands go to the active chart: this one.
    if (!m_Chart.Program().IsActiveView(m_Chart.Commands()))
        for (QWidget* w = view.parentWidget(); w; w = w->parentWidget())
            if (auto* child = qobject_cast<QMdiSubWindow*>(w)) {
                if (QMdiArea* area = child->mdiArea()) area->setActiveSubWindow(child);
                break;
            }
    ClickScreenPoint = globalPoint;
    ClickPoint = view.mapFromGlobal(globalPoint);
    const DeviceRect& r = m_Chart.Projection().m_Rect;
    const int x = ClickPoint.x(), y = ClickPoint.y();
    // The right and bottom edges are outside: with left 0 and right 800, x = 799 gives a menu and
    // x = 800 does not. The click points above are stored in both cases.
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return;
    RunObjectMenu(ObjectMenuAt(x, y), globalPoint);
}

// Shows the items as a popup and returns when it has closed. The actions are the command table's
// own, given new texts for this click. QMenu does not take ownership of an added action, so they
// survive the local menu and can be used for the next one.
void CChartObjectMenu::RunObjectMenu(const std::vector<ObjectMenuItem>& items, const QPoint& globalPoint) {
    CCommandTable& table = m_Parts.commands;
    QMenu menu;
    menu.setObjectName("ObjectMenu");
    for (const ObjectMenuItem& item : items) {
        QAction* action = table.Action(item.Id);
        action->setText(MenuText(item.Text));
        menu.addAction(action);
    }
    // Comes after the loop, so that the table sees the complete menu when it updates it.
    table.UpdateMenu(&menu);
    // The menu runs its own event loop, and its commands run inside it: the clock tick waits
    // until both are done (the remembered hits point into lists a computation rebuilds). A
    // command may close the chart's window, and this menu with it.
    QPointer<QWidget> view(&m_Parts.view);
    int& busy = m_Chart.BusyMark();
    // The earlier value is kept and put back, not simply cleared, so that a mark set by an outer
    // caller outlasts this menu.
    const int wasBusy = busy;
    busy = 1;
    PopupOpen = 1;
    menu.exec(globalPoint);
    // With the view gone, this object and the chart may be gone too. PopupOpen and the busy
    // reference would then point into freed memory, so nothing is restored.
    if (!view) return;
    PopupOpen = 0;
    busy = wasBusy;
}

// ---- What the items do ----

bool CChartObjectMenu::FindJ2000Position(const std::string& name, int type, bool starPosition, double& ra,
                                         double& dec) {
    // A star is looked up in the star catalogue by name alone; the type counts only for the
    // deep-sky catalogue. False means no place was found, and callers then drop the request.
    CWaitCursorScope wait;
    if (starPosition)
        return CStarCatalog::FindStarPosition(name, m_Chart.Observer(), &m_Chart.SolarSystem(), ra, dec,
                                              true);
    int32_t record = 0;
    return m_Parts.deepSky.FindObjectPosition(name, type, m_Chart.Observer(), &m_Chart.SolarSystem(), ra, dec,
                                              record, 1);
}

// Tries the names in order and shows the first picture found, captioned with the name that
// matched. If none has a file and download is set, one is fetched under the display name, which
// need not be among the names tried. Without download, a failed search ends quietly.
void CChartObjectMenu::ShowObjectPicture(const std::vector<std::string>& names,
                                         const std::string& displayName, bool starPosition, int type,
                                         bool download) {
    CProgramHost& program = m_Chart.Program();
    std::string path;
    for (const std::string& name : names)
        if (FindKeyedPicture(name, path)) {
            program.ShowPicture(path, kPictureCaption + Cp1252ToUtf8(name));
            return;
        }
    if (!download) return;
    // None is here: fetch one for the object's J2000 place, which the address takes (the
    // download says what goes wrong).
    double ra = 0, dec = 0;
    if (!FindJ2000Position(displayName, type, starPosition, ra, dec)) return;
    std::string key;
    // The key is made just as FindKeyedPicture makes it, so the download is given the same key
    // that a later search for the display name would use.
    MakeFileNameKey(key, displayName, true);
    if (program.DownloadObjectPicture(displayName, ra, dec, key, path))
        program.ShowPicture(path, kPictureCaption + Cp1252ToUtf8(displayName));
}

// Prefers an image file already present under the name's key. An empty key, a missing file or a
// file the layer does not accept all lead to the second way, which needs the object's J2000 place
// and asks the image sources.
void CChartObjectMenu::ShowBackgroundImage(const std::string& name, int type, bool starPosition) {
    CBkImageLayer& layer = m_Parts.bkImageLayer;
    std::string key, path;
    MakeFileNameKey(key, name, true);
    bool added = !key.empty() && FindBGImageFile(key.c_str(), path) && layer.AddImage(path, false);
    if (!added) {
        double ra = 0, dec = 0;
        if (!FindJ2000Position(name, type, starPosition, ra, dec)) return;
        added = layer.ShowImageFor(m_Parts.bkImageSources(), name, ra, dec, key);
    }
    if (!added) return;
    // The tiles must be rendered for the present projection before the redraw, which would
    // otherwise have no new tiles to show.
    layer.RenderTiles(m_Chart.WindowMetrics(), m_Chart.Observer(), &m_Chart.SolarSystem(),
                      m_Chart.Projection());
    m_Chart.Redraw();
}

void CChartObjectMenu::OnBkImageDeepSky() {
    std::string name;
    int type = 0;
    if (!DeepSkyHitObject(name, type)) return;
    const std::string display = m_Chart.GetDisplayName(name, type);
    ShowBackgroundImage(display, type, false);
}

void CChartObjectMenu::OnBkImageStar() {
    const std::vector<ChartHit>& stars = m_Parts.hits.Stars;
    if (stars.empty() || stars.front().Designation.empty()) return;
    int type = 8;
    const std::string display = m_Chart.GetDisplayName(stars.front().Designation, type);
    // Type 8 is passed whatever GetDisplayName leaves in its argument. For a star the place search
    // does not use the type.
    ShowBackgroundImage(display, 8, true);
}

// Stars of the target list take their place from the star catalogue, as the quick catalogue's do.
void CChartObjectMenu::OnBkImageTarget() {
    const int hit = m_Parts.hits.TargetList;
    std::string name;
    if (hit < 0 || !m_Parts.targets.GetEntryName(hit, name)) return;
    // The type is held in a variable because the display name call comes first and the value left
    // there decides between a star's place and a database object's.
    int type = m_Parts.targets.GetEntryType(hit);
    const std::string display = m_Chart.GetDisplayName(name, type);
    ShowBackgroundImage(display, type, IsStarType(type));
}

void CChartObjectMenu::OnBkImageQuickCat() {
    const int hit = m_Parts.hits.QuickCatalog;
    std::string name;
    if (hit < 0 || !m_Parts.quickCatalog.GetEntryName(hit, name)) return;
    const int type = m_Parts.quickCatalog.GetEntryType(hit);
    ShowBackgroundImage(name, type, IsStarType(type));
}

void CChartObjectMenu::AddToTargetList(const std::string& name, int type) {
    if (name.empty()) return;
    CTargetList& list = m_Parts.targetList;
    // The list is saved as soon as something is added to it.
    if (list.Add(name, type, true, true)) list.Save(true);
}

// Records an observation of an object known by name. The place lookup supplies altitude and
// azimuth; the summary supplies right ascension, declination and magnitude. The lookup argument
// says where to search: kLogStar in the stars, kLogObject in the objects, and kLogStarOrObject in
// both, stars first.
void CChartObjectMenu::LogNamedObject(const std::string& name, int type, LogLookup lookup) {
    CObserverDoc& observer = m_Chart.Observer();
    const bool stars = lookup != kLogObject, objects = lookup != kLogStar;
    double ra = 0, dec = 0, alt = 0, az = 0;
    bool placed = false;
    {
        CWaitCursorScope wait;
        const CObjectResolver resolver = Resolver();
        // The object search runs only if the star search is left out or fails, so a name known to
        // both gets the star's place. The summary below follows the same order.
        placed = (stars && resolver.FindStarPosition(name, ra, dec, false)) ||
                 (objects && resolver.FindObjectPosition(name, type, ra, dec, false));
    }
    // Without a place, altitude and azimuth stay 0 and the observation is still logged.
    if (placed) RADecToAltAz(observer, ra, dec, alt, az);
    ObjectSummary summary;
    summary.Name = name;
    summary.Type = static_cast<int16_t>(type);
    const bool made =
        (stars && m_Chart.GetStarSummary(summary)) || (objects && m_Chart.GetObjectSummary(summary));
    CProgramHost& program = m_Chart.Program();
    if (!made) {
        // With no summary the name and type are still logged, with zeros for the places, even if
        // altitude and azimuth were found above. 9999 stands for an unknown magnitude, as in the
        // other log commands.
        program.LogObservation(name, type, observer, 0, 0, 0, 0, 9999);
        return;
    }
    // A type still 0 here is logged as 9999. The change comes after the lookups, which need the
    // type as it was given.
    if (type == 0) type = 9999;
    program.LogObservation(name, type, observer, summary.RA, summary.Dec, alt, az, summary.Magnitude);
}

void CChartObjectMenu::QueryNames(const std::string& name, int type) {
    // An object may be logged under several names, so records are asked for under its alternative
    // names too, with repeated names removed first.
    const std::vector<std::string> names = DistinctNames(m_Chart.GetAlternativeNames(name, type));
    m_Chart.Program().ShowLogRecordsForNames(names, type);
}

// A comet or asteroid by its place on the chart (as the telescope is sent there): the altitude and
// azimuth of the topocentric place the chart plots, the geocentric apparent place as its right
// ascension and declination. Without a place, zeros.
void CChartObjectMenu::LogSmallBody(const std::string& name, int type, int place) {
    // The place is an index into the catalogue's Places(), not into the layer's items; callers
    // convert it with PlaceIndex. Type 101 selects the comets, and other types are treated as
    // asteroids.
    CObserverDoc& observer = m_Chart.Observer();
    const bool comet = type == 101;
    const CCometCatalog& comets = m_Parts.comets;
    const CAsteroidCatalog& asteroids = m_Parts.asteroids;
    double ra = 0, dec = 0, plottedRA = 0, plottedDec = 0, alt = 0, az = 0;
    if (comet ? comets.GetItemRADec(place, plottedRA, plottedDec)
              : asteroids.GetItemRADec(place, plottedRA, plottedDec)) {
        // Places() is indexed only after GetItemRADec has accepted the same place, so a rejected
        // index is not used here.
        const size_t i = static_cast<size_t>(place);
        ra = comet ? comets.Places()[i].ra : asteroids.Places()[i].ra;
        dec = comet ? comets.Places()[i].dec : asteroids.Places()[i].dec;
        RADecToAltAz(observer, plottedRA, plottedDec, alt, az);
    }
    ObjectSummary summary;
    summary.Name = name;
    summary.Type = static_cast<int16_t>(type);
    const CObjectResolver resolver = Resolver();
    const bool made =
        comet ? resolver.GetCometSummary(place, summary) : resolver.GetAsteroidSummary(place, summary);
    // The magnitude does not depend on the place: if the summary fails, the places found are still
    // logged, with 9999 for the magnitude.
    m_Chart.Program().LogObservation(name, type, observer, ra, dec, alt, az, made ? summary.Magnitude : 9999);
}

// Connects the menu's command ids to their actions. The handlers capture this object, the chart
// and the layers by reference or pointer, so those must outlive the registered commands. The small
// lookups below are copied into the handlers and read the hits when a command runs, not now.
void CChartObjectMenu::RegisterMenuCommands() {
    CChartHost& chart = m_Chart;
    const ChartHitLists& at = m_Parts.hits;
    CCometLayer& cometLayer = m_Parts.cometLayer;
    CAsteroidLayer& asteroidLayer = m_Parts.asteroidLayer;
    CTargetListCatalog& targets = m_Parts.targets;
    CQuickCatalog& quickCatalog = m_Parts.quickCatalog;
    // Adapts an action without arguments to the command table's handler, which is passed an int
    // that these commands do not need.
    auto item = [&chart](int id, std::function<void()> action) {
        AddChartCommand(chart, id, [action = std::move(action)](int) { action(); });
    };
    // The remembered hit of each kind: its name (and type), false when there is none or its index
    // no longer fits its list.
    auto star = [&at](std::string& name) {
        if (at.Stars.empty()) return false;
        name = at.Stars.front().Designation;
        return !name.empty();
    };
    // Repeats the range check of ObjectMenuAt, because a command can be run when no body was hit.
    auto body = [&at](std::string& name) {
        if (at.Planet < 0 || at.Planet >= kBodyCount) return false;
        name = BodyName(at.Planet);
        return true;
    };
    auto comet = [&at, &cometLayer](std::string& name) {
        return at.Comet >= 0 && cometLayer.GetItemName(at.Comet, name);
    };
    auto asteroid = [&at, &asteroidLayer](std::string& name) {
        return at.Asteroid >= 0 && asteroidLayer.GetItemName(at.Asteroid, name);
    };
    // The type is written only on success, so a handler's starting value of 0 stays when the entry
    // is gone.
    auto target = [&at, &targets](std::string& name, int& type) {
        if (at.TargetList < 0 || !targets.GetEntryName(at.TargetList, name)) return false;
        type = targets.GetEntryType(at.TargetList);
        return true;
    };
    auto quick = [&at, &quickCatalog](std::string& name, int& type) {
        if (at.QuickCatalog < 0 || !quickCatalog.GetEntryName(at.QuickCatalog, name)) return false;
        type = quickCatalog.GetEntryType(at.QuickCatalog);
        return true;
    };

    // ---- Information ----
    item(cmd::PopupAboutStar, [&chart] { chart.ShowStarHitWindows(); });
    item(cmd::PopupAboutDeepSky, [&chart] { chart.ShowDeepSkyHitWindows(); });
    item(cmd::PopupAboutBody, [&chart, &at] { chart.ShowPlanetInfo(at.Planet, 0); });
    item(cmd::PopupAboutComet, [&chart, &at, &cometLayer] {
        // The window and its ephemeris name the comet by its place, not its element: an
        // earlier comet without a place makes the two differ.
        if (at.Comet >= 0 && static_cast<size_t>(at.Comet) < cometLayer.Items().size())
            chart.ShowCometInfo(cometLayer.Items()[static_cast<size_t>(at.Comet)].placeIndex, 0);
    });
    // Like the comet's window, this one is given the place index stored in the item, after
    // checking that the hit still fits the layer's list.
    item(cmd::PopupAboutAsteroid, [&chart, &at, &asteroidLayer] {
        if (at.Asteroid >= 0 && static_cast<size_t>(at.Asteroid) < asteroidLayer.Items().size())
            chart.ShowAsteroidInfo(asteroidLayer.Items()[static_cast<size_t>(at.Asteroid)].placeIndex, 0);
    });
    // The window is filled before it opens, and if the entry's information cannot be had it does
    // not open at all. The busy mark is taken just for the modal run, during which the window uses
    // the chart's observer.
    item(cmd::PopupAboutQuickCatalog, [this, &chart, &at, &quickCatalog, quick] {
        CInfoQuickCatDlg window(chart.DialogParent());
        int type = 0;
        if (!quick(window.Name, type)) return;
        if (!quickCatalog.GetObjectInfo(at.QuickCatalog, chart.Observer(), &chart.SolarSystem(), window.Info))
            return;
        window.Index = at.QuickCatalog;
        window.Observer = &chart.Observer();
        window.Services = m_Parts.infoServices();
        CBusyScope busy(chart.BusyMark());
        window.DoModal();
    });
    item(cmd::PopupAboutTargetList, [&chart, target] {
        std::string name;
        int type = 0;
        if (!target(name, type)) return;
        const std::string display = chart.GetDisplayName(name, type);
        chart.ShowObjectInfo(type, display);
    });

    // ---- Following a moving object ----
    item(cmd::PopupLockComet, [&chart, comet] {
        // The object to follow is given by name, not by its hit index, which a computation may
        // change. Kind 3 is a comet and kind 4, below, an asteroid.
        std::string name;
        if (comet(name)) chart.LockOnObject(3, 0, name);
    });
    item(cmd::PopupLockAsteroid, [&chart, asteroid] {
        std::string name;
        if (asteroid(name)) chart.LockOnObject(4, 0, name);
    });

    // ---- Pictures ----
    item(cmd::PopupPictureStar, [this, &chart, star] {
        std::string name;
        if (!star(name)) return;
        int type = 8;
        const std::string display = chart.GetDisplayName(name, type);
        // The display name and the alternative names each get a type variable of their own, so
        // that a change made by one call cannot reach the other.
        int alternatives = 8;
        ShowObjectPicture(chart.GetAlternativeNames(name, alternatives), display, true, type, true);
    });
    item(cmd::PopupPictureDeepSky, [this, &chart] {
        std::string name;
        int type = 0;
        if (!DeepSkyHitObject(name, type)) return;
        // A copy serves the display name and the place search, while the alternative names are
        // looked up with the type of the hit itself.
        int displayType = type;
        const std::string display = chart.GetDisplayName(name, displayType);
        ShowObjectPicture(chart.GetAlternativeNames(name, type), display, false, displayType, true);
    });
    // Stars of the target list take their place from the star catalogue, as the quick catalogue's
    // do; other entries from the object database.
    item(cmd::PopupPictureTargetList, [this, &chart, target] {
        std::string name;
        int type = 0;
        if (!target(name, type)) return;
        const std::string display = chart.GetDisplayName(name, type);
        // The display name is the sole name tried here; the alternative names are used for stars
        // and deep-sky objects hit directly.
        ShowObjectPicture({display}, display, IsStarType(type), type, true);
    });
    item(cmd::PopupPictureQuickCatalog, [this, quick] {
        std::string name;
        int type = 0;
        if (quick(name, type)) ShowObjectPicture({name}, name, IsStarType(type), type, true);
    });
    // Bodies, comets and asteroids show only a picture that is there.
    item(cmd::PopupPictureBody, [&chart, body] {
        std::string name, path;
        if (body(name) && FindImageFile(name, path))
            chart.Program().ShowPicture(path, kPictureCaption + Cp1252ToUtf8(name));
    });
    item(cmd::PopupPictureComet, [this, comet] {
        std::string name;
        if (comet(name)) ShowObjectPicture({name}, name, false, 101, false);
    });
    // Takes the label, not the name the asteroid lookup gives, so that the command searches for
    // the same file as the test that built the menu item.
    item(cmd::PopupPictureAsteroid, [this, &at, &asteroidLayer] {
        std::string label;
        if (at.Asteroid >= 0 && asteroidLayer.GetItemLabel(at.Asteroid, label))
            ShowObjectPicture({label}, label, false, 102, false);
    });

    // ---- Background images ----
    item(cmd::PopupBkImageDeepSky, [this] { OnBkImageDeepSky(); });
    item(cmd::PopupBkImageStar, [this] { OnBkImageStar(); });
    item(cmd::PopupBkImageTargetList, [this] { OnBkImageTarget(); });
    item(cmd::PopupBkImageQuickCatalog, [this] { OnBkImageQuickCat(); });

    // ---- The target list ----
    item(cmd::PopupAddStar, [this, star] {
        // Fixed types mark the kinds that have no type of their own in the hit: 8 for a star, 100
        // for a body, 101 for a comet and 102 for an asteroid. Deep-sky and quick catalogue
        // entries bring theirs along.
        std::string name;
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
    item(cmd::PopupLogStar, [this, &chart, star] {
        std::string name;
        if (!star(name)) return;
        int type = 8;
        const std::string display = chart.GetDisplayName(name, type);
        // Both searches are allowed, so a star whose display name the star search does not find
        // can still be logged through the object search.
        LogNamedObject(display, type, kLogStarOrObject);
    });
    item(cmd::PopupLogDeepSky, [this, &chart] {
        std::string name;
        int type = 0;
        if (!DeepSkyHitObject(name, type)) return;
        const std::string display = chart.GetDisplayName(name, type);
        LogNamedObject(display, type, kLogObject);
    });
    item(cmd::PopupLogTargetList, [this, &chart, target] {
        std::string name;
        int type = 0;
        if (!target(name, type)) return;
        const std::string display = chart.GetDisplayName(name, type);
        LogNamedObject(display, type, IsStarType(type) ? kLogStar : kLogObject);
    });
    item(cmd::PopupLogQuickCatalog, [this, quick] {
        std::string name;
        int type = 0;
        if (quick(name, type)) LogNamedObject(name, type, IsStarType(type) ? kLogStar : kLogObject);
    });
    // The right ascension and declination are the apparent ones, asked for now, while altitude and
    // azimuth come from the placement the solar system already holds. The summary is needed just
    // for the magnitude, which is 9999 if it fails.
    item(cmd::PopupLogBody, [this, &chart, &at, body] {
        std::string name;
        if (!body(name)) return;
        CSolarSystem& solar = chart.SolarSystem();
        double ra = 0, dec = 0;
        solar.GetApparentRADec(at.Planet, ra, dec);
        const BodyChartState& state = solar.m_Placements[at.Planet];
        ObjectSummary summary;
        summary.Name = name;
        summary.Type = 100;
        const int magnitude = Resolver().GetPlanetSummary(at.Planet, summary) ? summary.Magnitude : 9999;
        chart.Program().LogObservation(name, 100, chart.Observer(), ra, dec, state.altitude, state.azimuth,
                                       magnitude);
    });
    item(cmd::PopupLogComet, [this, &at, &cometLayer, comet] {
        std::string name;
        // The lookup runs first and rejects a negative hit, so PlaceIndex is called with an index
        // the layer has just given a name for.
        if (comet(name)) LogSmallBody(name, 101, cometLayer.PlaceIndex(at.Comet));
    });
    item(cmd::PopupLogAsteroid, [this, &at, &asteroidLayer, asteroid] {
        std::string name;
        if (asteroid(name)) LogSmallBody(name, 102, asteroidLayer.PlaceIndex(at.Asteroid));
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
        // A structured binding cannot be captured by a lambda in C++17, so the type is copied to
        // an ordinary variable. It then picks the lookup: 100 the body, 101 the comet, 102 the
        // asteroid.
        const int kind = type;
        item(id, [&chart, kind, body, comet, asteroid] {
            std::string name;
            const bool found = kind == 100 ? body(name) : kind == 101 ? comet(name) : asteroid(name);
            if (found) chart.Program().ShowLogRecords(name, kind);
        });
    }
    // Records are searched under the display name, the same name the log command for target list
    // entries writes.
    item(cmd::PopupQueryTargetList, [&chart, target] {
        std::string name;
        int type = 0;
        if (!target(name, type)) return;
        const std::string display = chart.GetDisplayName(name, type);
        chart.Program().ShowLogRecords(display, type);
    });
    item(cmd::PopupQueryQuickCatalog, [&chart, quick] {
        std::string name;
        int type = 0;
        if (quick(name, type)) chart.Program().ShowLogRecords(name, type);
    });

    // ---- Time jumps ----
    item(cmd::PopupTrackTime, [this, &chart] {
        // A negative time means the click found no track label. It is tested first, so the user is
        // not asked about leaving the time mode when there is nowhere to jump.
        if (TrackLabelTime < 0 || !chart.ConfirmLeaveTimeMode()) return;
        chart.SetChartTime(TrackLabelTime, CChartHost::TimeScale::Local);
    });
    item(cmd::PopupPassTime, [this, &chart] {
        if (PassTime < 0 || !chart.ConfirmLeaveTimeMode()) return;
        CObserverDoc& observer = chart.Observer();
        int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
        // The observer's time difference is taken off the pass time before it is split into
        // calendar fields, which SetTime then takes one by one.
        CObserverDoc::CalendarDate(PassTime - observer.TimeDifference(), second, minute, hour, day, month,
                                   year);
        observer.SetTime(second, minute, hour, day, month, year);
        // The centre is moved before the computation below, so that the new time and the new field
        // are worked out together.
        chart.SetCentre(PassRA, PassDec);
        // Another time and another place: both are stale, and one computation follows.
        chart.MarkStale(CChartHost::Change::Field);
        chart.Recompute(CChartHost::Change::Time, 1);
    });
}
