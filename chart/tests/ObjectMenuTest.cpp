// The object menu's items from what lay under the cursor and the menu settings: every group and
// every condition, without a window.
#include "CommandIds.h"
#include "ObjectMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<int> Ids(const std::vector<ObjectMenuItem>& items) {
    std::vector<int> ids;
    for (const ObjectMenuItem& item : items)
        ids.push_back(item.Id);
    return ids;
}

std::string TextOf(const std::vector<ObjectMenuItem>& items, int id) {
    for (const ObjectMenuItem& item : items)
        if (item.Id == id) return item.Text;
    return "<none>";
}

bool Has(const std::vector<ObjectMenuItem>& items, int id) {
    return TextOf(items, id) != "<none>";
}

// Every switch on: each group shows all the items it can have.
ObjectMenuSettings AllOn() {
    ObjectMenuSettings s;
    s.MenuPicture = s.MenuTargetList = s.MenuLog = s.MenuQuery = 1;
    s.DownloadPicture = 0;
    s.BkImageLevel = 6;
    s.ViewLevel = 6;
    s.LogLoaded = true;
    s.CanSlew = true;
    return s;
}

MenuObject Hit(const std::string& name, bool picture = true) {
    return MenuObject{true, name, picture};
}

TEST(ObjectMenu, NothingHitGivesCentreAndTheClickedPointSlew) {
    ObjectMenuSettings s = AllOn();
    ObjectMenuHits hits;
    hits.ImageAvailable = true;
    s.CanSlew = false;
    EXPECT_EQ(Ids(BuildObjectMenu(hits, s)), (std::vector<int>{cmd::PopupCentre}));
    s.CanSlew = true;
    const auto items = BuildObjectMenu(hits, s);
    EXPECT_EQ(Ids(items), (std::vector<int>{cmd::PopupCentre, cmd::PopupSlewPoint}));
    EXPECT_EQ(items[0].Text, "Centre");
    EXPECT_EQ(items[1].Text, "Slew Telescope");
}

// One group at a time with every switch on: the group's items in their order.
struct GroupCase {
    const char* kind;
    void (*place)(ObjectMenuHits&);
    std::vector<int> ids;  // after Centre
};

class ObjectMenuGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ObjectMenuGroups, ItemsInOrder) {
    ObjectMenuHits hits;
    hits.ImageAvailable = true;
    GetParam().place(hits);
    std::vector<int> expected{cmd::PopupCentre};
    expected.insert(expected.end(), GetParam().ids.begin(), GetParam().ids.end());
    EXPECT_EQ(Ids(BuildObjectMenu(hits, AllOn())), expected) << GetParam().kind;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ObjectMenuGroups,
    ::testing::Values(
        GroupCase{"star",
                  [](ObjectMenuHits& h) { h.Star = Hit("alp Ori"); },
                  {cmd::PopupAboutStar, cmd::PopupPictureStar, cmd::PopupBkImageStar, cmd::PopupAddStar,
                   cmd::PopupLogStar, cmd::PopupQueryStar, cmd::PopupSlewStar}},
        GroupCase{"planet",
                  [](ObjectMenuHits& h) {
                      h.Body = Hit("Mars");
                      h.BodyIndex = 4;
                  },
                  {cmd::PopupAboutBody, cmd::PopupLockPlanet, cmd::PopupPictureBody, cmd::PopupAddBody,
                   cmd::PopupLogBody, cmd::PopupQueryBody, cmd::PopupOrbitBody, cmd::PopupSlewBody}},
        // The Moon has no orbit item.
        GroupCase{"Moon",
                  [](ObjectMenuHits& h) {
                      h.Body = Hit("Moon");
                      h.BodyIndex = 0;
                  },
                  {cmd::PopupAboutBody, cmd::PopupLockPlanet, cmd::PopupPictureBody, cmd::PopupAddBody,
                   cmd::PopupLogBody, cmd::PopupQueryBody, cmd::PopupSlewBody}},
        GroupCase{"comet",
                  [](ObjectMenuHits& h) { h.Comet = Hit("C/1995 O1 (Hale-Bopp)"); },
                  {cmd::PopupAboutComet, cmd::PopupLockComet, cmd::PopupPictureComet, cmd::PopupAddComet,
                   cmd::PopupLogComet, cmd::PopupQueryComet, cmd::PopupOrbitComet, cmd::PopupSlewComet}},
        GroupCase{"asteroid",
                  [](ObjectMenuHits& h) { h.Asteroid = Hit("4 Vesta"); },
                  {cmd::PopupAboutAsteroid, cmd::PopupLockAsteroid, cmd::PopupPictureAsteroid,
                   cmd::PopupAddAsteroid, cmd::PopupLogAsteroid, cmd::PopupQueryAsteroid,
                   cmd::PopupOrbitAsteroid, cmd::PopupSlewAsteroid}},
        GroupCase{
            "deep sky",
            [](ObjectMenuHits& h) { h.DeepSky = Hit("M 42"); },
            {cmd::PopupAboutDeepSky, cmd::PopupPictureDeepSky, cmd::PopupBkImageDeepSky, cmd::PopupAddDeepSky,
             cmd::PopupLogDeepSky, cmd::PopupQueryDeepSky, cmd::PopupSlewDeepSky}},
        // A target-list entry is on the list already: no add item.
        GroupCase{"target list",
                  [](ObjectMenuHits& h) { h.TargetList = Hit("NGC 2244"); },
                  {cmd::PopupAboutTargetList, cmd::PopupPictureTargetList, cmd::PopupBkImageTargetList,
                   cmd::PopupLogTargetList, cmd::PopupQueryTargetList, cmd::PopupSlewTargetList}},
        GroupCase{"quick catalogue",
                  [](ObjectMenuHits& h) { h.QuickCatalog = Hit("Mel 111"); },
                  {cmd::PopupAboutQuickCatalog, cmd::PopupPictureQuickCatalog, cmd::PopupBkImageQuickCatalog,
                   cmd::PopupAddQuickCatalog, cmd::PopupLogQuickCatalog, cmd::PopupQueryQuickCatalog,
                   cmd::PopupSlewQuickCatalog}},
        GroupCase{"track label",
                  [](ObjectMenuHits& h) {
                      h.TrackLabelTime = 2461000.5;
                      h.TrackLabelText = "Mar 3";
                  },
                  {cmd::PopupTrackTime, cmd::PopupSlewPoint}},
        GroupCase{"pass point",
                  [](ObjectMenuHits& h) {
                      h.PassTime = 2461000.75;
                      h.PassSatellite = "ISS (ZARYA)";
                  },
                  {cmd::PopupPassTime, cmd::PopupSlewPoint}}),
    [](const auto& info) {
        std::string name = info.param.kind;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(ObjectMenu, TextsNameTheObject) {
    ObjectMenuHits hits;
    hits.ImageAvailable = true;
    hits.Star = Hit("alp Ori");
    hits.Body = Hit("Jupiter");
    hits.BodyIndex = 5;
    hits.TargetList = Hit("M 1");
    hits.TrackLabelTime = 0.0;  // a label at the epoch itself still counts
    hits.TrackLabelText = "Jupiter 12 Mar";
    hits.PassTime = 2461000.75;
    hits.PassSatellite = "ISS";
    const auto items = BuildObjectMenu(hits, AllOn());
    // The program's own texts.
    EXPECT_EQ(TextOf(items, cmd::PopupAddStar), "Add alp Ori to Target List");
    EXPECT_EQ(TextOf(items, cmd::PopupLogStar), "Log Observation of alp Ori");
    EXPECT_EQ(TextOf(items, cmd::PopupQueryBody), "Query Observations of Jupiter");
    EXPECT_EQ(TextOf(items, cmd::PopupSlewBody), "Slew to Jupiter");
    EXPECT_EQ(TextOf(items, cmd::PopupTrackTime), "Jupiter 12 Mar Track Time");
    EXPECT_EQ(TextOf(items, cmd::PopupPassTime), "ISS Track Time");
    // Our labels, each naming the object.
    EXPECT_EQ(TextOf(items, cmd::PopupAboutStar), "About alp Ori");
    EXPECT_EQ(TextOf(items, cmd::PopupPictureStar), "Picture of alp Ori");
    EXPECT_EQ(TextOf(items, cmd::PopupBkImageStar), "Background Image of alp Ori");
    EXPECT_EQ(TextOf(items, cmd::PopupLockPlanet), "Lock on Jupiter");
    EXPECT_EQ(TextOf(items, cmd::PopupOrbitBody), "Orbit of Jupiter...");
    EXPECT_EQ(TextOf(items, cmd::PopupAboutTargetList), "About M 1...");
    // Groups in their fixed order: star, body, track label, target list, pass point.
    const std::vector<int> ids = Ids(items);
    auto at = [&ids](int id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
    EXPECT_LT(at(cmd::PopupSlewStar), at(cmd::PopupAboutBody));
    EXPECT_LT(at(cmd::PopupSlewBody), at(cmd::PopupTrackTime));
    EXPECT_LT(at(cmd::PopupTrackTime), at(cmd::PopupAboutTargetList));
    EXPECT_LT(at(cmd::PopupSlewTargetList), at(cmd::PopupPassTime));
    // Each group slews to its own object: no slew to the clicked point.
    EXPECT_FALSE(Has(items, cmd::PopupSlewPoint));
}

TEST(ObjectMenu, LongNamesAreNotCut) {
    const std::string name(300, 'x');
    ObjectMenuHits hits;
    hits.DeepSky = Hit(name);
    const auto items = BuildObjectMenu(hits, AllOn());
    EXPECT_EQ(TextOf(items, cmd::PopupAddDeepSky), "Add " + name + " to Target List");
}

// The switches one at a time, on the star group (Centre and About always stay).
struct ConditionCase {
    const char* what;
    void (*change)(ObjectMenuSettings&, ObjectMenuHits&);
    std::vector<int> gone;
};

class ObjectMenuConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(ObjectMenuConditions, TakeTheirItemsAway) {
    ObjectMenuSettings s = AllOn();
    ObjectMenuHits hits;
    hits.ImageAvailable = true;
    hits.Star = Hit("alp Ori");
    const std::vector<int> before = Ids(BuildObjectMenu(hits, s));
    GetParam().change(s, hits);
    std::vector<int> expected;
    for (int id : before)
        if (std::find(GetParam().gone.begin(), GetParam().gone.end(), id) == GetParam().gone.end())
            expected.push_back(id);
    EXPECT_EQ(Ids(BuildObjectMenu(hits, s)), expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ObjectMenuConditions,
    ::testing::Values(
        ConditionCase{"no picture menu",
                      [](ObjectMenuSettings& s, ObjectMenuHits&) { s.MenuPicture = 0; },
                      {cmd::PopupPictureStar}},
        ConditionCase{"no picture file, no download",
                      [](ObjectMenuSettings&, ObjectMenuHits& h) { h.Star.PictureFound = false; },
                      {cmd::PopupPictureStar}},
        ConditionCase{"no picture file but downloads",
                      [](ObjectMenuSettings& s, ObjectMenuHits& h) {
                          h.Star.PictureFound = false;
                          s.DownloadPicture = 1;
                      },
                      {}},
        ConditionCase{"level below the image level",
                      [](ObjectMenuSettings& s, ObjectMenuHits&) { s.ViewLevel = 5; },
                      {cmd::PopupBkImageStar}},
        ConditionCase{"images never",
                      [](ObjectMenuSettings& s, ObjectMenuHits&) {
                          s.BkImageLevel = -1;
                          s.ViewLevel = 9;
                      },
                      {cmd::PopupBkImageStar}},
        ConditionCase{"images from the first level",
                      [](ObjectMenuSettings& s, ObjectMenuHits&) { s.BkImageLevel = s.ViewLevel = 0; },
                      {}},
        ConditionCase{"no image for the point",
                      [](ObjectMenuSettings&, ObjectMenuHits& h) { h.ImageAvailable = false; },
                      {cmd::PopupBkImageStar}},
        ConditionCase{"no target-list items",
                      [](ObjectMenuSettings& s, ObjectMenuHits&) { s.MenuTargetList = 0; },
                      {cmd::PopupAddStar}},
        ConditionCase{"no log items",
                      [](ObjectMenuSettings& s, ObjectMenuHits&) { s.MenuLog = 0; },
                      {cmd::PopupLogStar}},
        ConditionCase{"no query items",
                      [](ObjectMenuSettings& s, ObjectMenuHits&) { s.MenuQuery = 0; },
                      {cmd::PopupQueryStar}},
        ConditionCase{"log not loaded",
                      [](ObjectMenuSettings& s, ObjectMenuHits&) { s.LogLoaded = false; },
                      {cmd::PopupLogStar, cmd::PopupQueryStar}},
        ConditionCase{"cannot slew",
                      [](ObjectMenuSettings& s, ObjectMenuHits&) { s.CanSlew = false; },
                      {cmd::PopupSlewStar}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ' || c == ',' || c == '-') c = '_';
        return name;
    });

TEST(ObjectMenu, PicturesOfMovingObjectsAreNeverFetched) {
    // Downloads on and no file anywhere: stars, deep sky, target-list and quick-catalogue entries
    // still offer a picture (it will be fetched); bodies, comets and asteroids do not.
    ObjectMenuSettings s = AllOn();
    s.DownloadPicture = 1;
    ObjectMenuHits hits;
    for (MenuObject* object : {&hits.Star, &hits.Body, &hits.Comet, &hits.Asteroid, &hits.DeepSky,
                               &hits.TargetList, &hits.QuickCatalog})
        *object = Hit("X", false);
    hits.BodyIndex = 6;
    const auto items = BuildObjectMenu(hits, s);
    for (int id : {cmd::PopupPictureStar, cmd::PopupPictureDeepSky, cmd::PopupPictureTargetList,
                   cmd::PopupPictureQuickCatalog})
        EXPECT_TRUE(Has(items, id)) << id;
    for (int id : {cmd::PopupPictureBody, cmd::PopupPictureComet, cmd::PopupPictureAsteroid})
        EXPECT_FALSE(Has(items, id)) << id;
    // Their pictures show when a file is there, downloads or not.
    s.DownloadPicture = 0;
    hits.Body.PictureFound = hits.Comet.PictureFound = hits.Asteroid.PictureFound = true;
    const auto found = BuildObjectMenu(hits, s);
    for (int id : {cmd::PopupPictureBody, cmd::PopupPictureComet, cmd::PopupPictureAsteroid})
        EXPECT_TRUE(Has(found, id)) << id;
    // And nothing shows a picture item without the picture menu.
    s.MenuPicture = 0;
    for (const ObjectMenuItem& item : BuildObjectMenu(hits, s))
        EXPECT_EQ(item.Text.find("Picture"), std::string::npos) << item.Id;
}

TEST(ObjectMenu, DistinctNamesKeepTheFirstOfEach) {
    EXPECT_EQ(DistinctNames({"alp Ori", "Betelgeuse", "alp Ori", "HR 2061", "Betelgeuse", "ALP ORI"}),
              (std::vector<std::string>{"alp Ori", "Betelgeuse", "HR 2061", "ALP ORI"}));
    EXPECT_TRUE(DistinctNames({}).empty());
}

struct StepCase {
    int limit, delta, expected;
};
class CommandMagLimitSteps : public ::testing::TestWithParam<StepCase> {};
TEST_P(CommandMagLimitSteps, StopAtTheEnds) {
    EXPECT_EQ(StepCommandMagLimit(GetParam().limit, GetParam().delta), GetParam().expected)
        << GetParam().limit << " " << GetParam().delta;
}
INSTANTIATE_TEST_SUITE_P(Table, CommandMagLimitSteps,
                         ::testing::Values(StepCase{1200, 50, 1250}, StepCase{1200, -50, 1150},
                                           StepCase{1980, 50, 2000}, StepCase{2000, 50, 2000},
                                           StepCase{-180, -50, -200}, StepCase{-200, -50, -200},
                                           // Beyond an end: not pushed further, but back inward.
                                           StepCase{2500, 50, 2500}, StepCase{2500, -50, 2450},
                                           StepCase{-300, -50, -300}, StepCase{-300, 50, -250},
                                           // The int16 edge never wraps.
                                           StepCase{32767, 50, 32767}, StepCase{-32768, -50, -32768}));

struct InfoStepCase {
    int index, count, result;
    bool star;
    int next;
};
class InfoHitSteps : public ::testing::TestWithParam<InfoStepCase> {};
TEST_P(InfoHitSteps, PreviousNextStopOrAgain) {
    const InfoStepCase& c = GetParam();
    EXPECT_EQ(NextInfoHit(c.index, c.count, c.result, c.star), c.next)
        << c.index << " of " << c.count << ", result " << c.result;
}
INSTANTIATE_TEST_SUITE_P(Table, InfoHitSteps,
                         ::testing::Values(InfoStepCase{1, 3, 1, true, 2}, InfoStepCase{1, 3, -1, false, 0},
                                           InfoStepCase{1, 3, 0, false, -1},
                                           // 2 closes the star window; any other window shows the hit again.
                                           InfoStepCase{1, 3, 2, true, -1}, InfoStepCase{1, 3, 2, false, 1},
                                           InfoStepCase{1, 3, 7, true, 1},
                                           // Off either end.
                                           InfoStepCase{2, 3, 1, true, -1}, InfoStepCase{0, 3, -1, false, -1},
                                           InfoStepCase{0, 1, 1, true, -1}));

}  // namespace
