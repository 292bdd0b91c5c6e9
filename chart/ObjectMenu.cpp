#include "ObjectMenu.h"

#include "CommandIds.h"

#include <algorithm>

namespace {

// The ids of one group's items; 0 where the group has no such item.
struct GroupIds {
    int about, lock, picture, bkImage, add, log, query, orbit, slew;
};

// clang-format off
constexpr GroupIds kStarIds{
    .about = cmd::PopupAboutStar, .lock = 0, .picture = cmd::PopupPictureStar, .bkImage = cmd::PopupBkImageStar,
    .add = cmd::PopupAddStar, .log = cmd::PopupLogStar, .query = cmd::PopupQueryStar, .orbit = 0,
    .slew = cmd::PopupSlewStar};
constexpr GroupIds kBodyIds{
    .about = cmd::PopupAboutBody, .lock = cmd::PopupLockPlanet, .picture = cmd::PopupPictureBody, .bkImage = 0,
    .add = cmd::PopupAddBody, .log = cmd::PopupLogBody, .query = cmd::PopupQueryBody, .orbit = cmd::PopupOrbitBody,
    .slew = cmd::PopupSlewBody};
constexpr GroupIds kCometIds{
    .about = cmd::PopupAboutComet, .lock = cmd::PopupLockComet, .picture = cmd::PopupPictureComet, .bkImage = 0,
    .add = cmd::PopupAddComet, .log = cmd::PopupLogComet, .query = cmd::PopupQueryComet,
    .orbit = cmd::PopupOrbitComet, .slew = cmd::PopupSlewComet};
constexpr GroupIds kAsteroidIds{
    .about = cmd::PopupAboutAsteroid, .lock = cmd::PopupLockAsteroid, .picture = cmd::PopupPictureAsteroid,
    .bkImage = 0, .add = cmd::PopupAddAsteroid, .log = cmd::PopupLogAsteroid, .query = cmd::PopupQueryAsteroid,
    .orbit = cmd::PopupOrbitAsteroid, .slew = cmd::PopupSlewAsteroid};
constexpr GroupIds kDeepSkyIds{
    .about = cmd::PopupAboutDeepSky, .lock = 0, .picture = cmd::PopupPictureDeepSky,
    .bkImage = cmd::PopupBkImageDeepSky, .add = cmd::PopupAddDeepSky, .log = cmd::PopupLogDeepSky,
    .query = cmd::PopupQueryDeepSky, .orbit = 0, .slew = cmd::PopupSlewDeepSky};
// A target-list entry is on the list already: no add item.
constexpr GroupIds kTargetListIds{
    .about = cmd::PopupAboutTargetList, .lock = 0, .picture = cmd::PopupPictureTargetList,
    .bkImage = cmd::PopupBkImageTargetList, .add = 0, .log = cmd::PopupLogTargetList,
    .query = cmd::PopupQueryTargetList, .orbit = 0, .slew = cmd::PopupSlewTargetList};
constexpr GroupIds kQuickCatalogIds{
    .about = cmd::PopupAboutQuickCatalog, .lock = 0, .picture = cmd::PopupPictureQuickCatalog,
    .bkImage = cmd::PopupBkImageQuickCatalog, .add = cmd::PopupAddQuickCatalog, .log = cmd::PopupLogQuickCatalog,
    .query = cmd::PopupQueryQuickCatalog, .orbit = 0, .slew = cmd::PopupSlewQuickCatalog};
// clang-format on

// How a group offers its picture: stars, deep sky, target-list and quick-catalogue entries may
// fetch a missing picture; bodies, comets and asteroids only show one that is there.
enum class Picture { MayDownload, FoundOnly };

class CMenuBuilder {
public:
    CMenuBuilder(const ObjectMenuHits& hits, const ObjectMenuSettings& s) : m_Hits(hits), m_S(s) {}

    std::vector<ObjectMenuItem> Build() {
        Add(cmd::PopupCentre, "Centre");
        if (m_Hits.Star.Hit) Group(m_Hits.Star, kStarIds, Picture::MayDownload, "");
        if (m_Hits.Body.Hit && m_Hits.BodyIndex >= 0) {
            // The Moon's orbit is not drawn as a track.
            GroupIds ids = kBodyIds;
            if (m_Hits.BodyIndex == 0) ids.orbit = 0;
            Group(m_Hits.Body, ids, Picture::FoundOnly, "");
        }
        if (m_Hits.Comet.Hit) Group(m_Hits.Comet, kCometIds, Picture::FoundOnly, "");
        if (m_Hits.Asteroid.Hit) Group(m_Hits.Asteroid, kAsteroidIds, Picture::FoundOnly, "");
        if (m_Hits.TrackLabelTime >= 0) Add(cmd::PopupTrackTime, m_Hits.TrackLabelText + " Track Time");
        if (m_Hits.DeepSky.Hit) Group(m_Hits.DeepSky, kDeepSkyIds, Picture::MayDownload, "");
        if (m_Hits.TargetList.Hit) Group(m_Hits.TargetList, kTargetListIds, Picture::MayDownload, "...");
        if (m_Hits.QuickCatalog.Hit)
            Group(m_Hits.QuickCatalog, kQuickCatalogIds, Picture::MayDownload, "...");
        if (m_Hits.PassTime >= 0) Add(cmd::PopupPassTime, m_Hits.PassSatellite + " Track Time");
        if (m_S.CanSlew && !m_SlewAdded) Add(cmd::PopupSlewPoint, "Slew Telescope");
        return std::move(m_Items);
    }

private:
    void Add(int id, std::string text) { m_Items.push_back({id, std::move(text)}); }

    void Group(const MenuObject& object, const GroupIds& ids, Picture picture, const char* aboutSuffix) {
        const std::string& name = object.Name;
        const bool logLoaded = m_S.LogLoaded;
        Add(ids.about, "About " + name + aboutSuffix);
        if (ids.lock) Add(ids.lock, "Lock on " + name);
        const bool offerPicture =
            object.PictureFound || (picture == Picture::MayDownload && m_S.DownloadPicture != 0);
        if (m_S.MenuPicture && offerPicture) Add(ids.picture, "Picture of " + name);
        if (ids.bkImage && BackgroundImageOffered()) Add(ids.bkImage, "Background Image of " + name);
        if (ids.add && m_S.MenuTargetList) Add(ids.add, "Add " + name + " to Target List");
        if (m_S.MenuLog && logLoaded) Add(ids.log, "Log Observation of " + name);
        if (m_S.MenuQuery && logLoaded) Add(ids.query, "Query Observations of " + name);
        if (ids.orbit) Add(ids.orbit, "Orbit of " + name + "...");
        if (m_S.CanSlew) {
            Add(ids.slew, "Slew to " + name);
            m_SlewAdded = true;
        }
    }

    // From the background-image level on, where an image can be had for the point.
    bool BackgroundImageOffered() const {
        return m_S.BkImageLevel >= 0 && m_S.ViewLevel >= m_S.BkImageLevel && m_Hits.ImageAvailable;
    }

    const ObjectMenuHits& m_Hits;
    const ObjectMenuSettings& m_S;
    std::vector<ObjectMenuItem> m_Items;
    bool m_SlewAdded = false;
};

}  // namespace

std::vector<ObjectMenuItem> BuildObjectMenu(const ObjectMenuHits& hits, const ObjectMenuSettings& settings) {
    return CMenuBuilder(hits, settings).Build();
}

std::vector<std::string> DistinctNames(const std::vector<std::string>& names) {
    std::vector<std::string> distinct;
    for (const std::string& name : names)
        if (std::find(distinct.begin(), distinct.end(), name) == distinct.end()) distinct.push_back(name);
    return distinct;
}

int StepCommandMagLimit(int limit, int delta) {
    int next = limit + delta;
    if (delta > 0) next = std::min(next, std::max(limit, kCommandMagLimitFaint));
    if (delta < 0) next = std::max(next, std::min(limit, kCommandMagLimitBright));
    return next;
}

int NextInfoHit(int index, int count, int result, bool starWindow) {
    int next = index;
    if (result == -1)
        next = index - 1;
    else if (result == 1)
        next = index + 1;
    else if (result == 0 || (starWindow && result == 2))
        return -1;
    return next >= 0 && next < count ? next : -1;
}
