// The observation editor without its dialog: the form of a new and of a stored observation, the
// record built on OK, storing new and edited observations, and the text copy.
#include "ClockHolder.h"
#include "LogFixture.h"
#include "LogWindows.h"
#include "ObservationForm.h"
#include "ObserverDoc.h"
#include "ObservingLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

constexpr double kJdTolerance = 1e-9;  // days (a tenth of a millisecond)
constexpr double kRadiansPerSecondOfTime = std::numbers::pi / 43200.0;
constexpr double kRadiansPerArcsecond = std::numbers::pi / 648000.0;

// A log with the equipment of the magnification example: 200 mm f/5, a 25 mm eyepiece of 52
// degrees apparent field and a 2x Barlow lens, remembered as the editor's choice.
LogFixture EquipmentFixture() {
    LogFixture f;
    f.manufacturers = {"Tele Vue"};
    f.sites = {{"Garden", 51.4778, 0.0014, 46}};
    f.instruments = {{"Newtonian", -1, -1, -1, 200, 5}};
    f.eyepieces = {{"Plossl 25", -1, -1, 25, 52, 1.25f}};
    f.barlows = {{"Barlow 2x", -1, 2}};
    return f;
}

void RememberEquipment(CObservingLog& log) {
    LogEditorDefaults& d = log.GetEditorDefaults();
    d.site = 0;
    d.instrument = 0;
    d.eyepiece = 0;
    d.barlow = 0;
    d.seeing = 2;
    d.duration = 15;
    d.observer = "JS";
    d.weather = "clear";
    d.aids = "UHC";
}

// The observer at 22:30 local time on 15 March 2024, an hour east of Greenwich (UT 21:30).
CObserverDoc EveningObserver() {
    CObserverDoc observer;
    observer.SetTimeDifference(60);
    observer.SetDST(0);
    observer.SetTime(0, 30, 22, 15, 3, 2024);
    return observer;
}

// Answers the editor with a function of the form; records how often it was shown.
class EditorAnswer {
public:
    explicit EditorAnswer(std::function<bool(ObservationForm&, int&)> answer) {
        ObservingLogWindows windows;
        windows.observationEditor = [this, answer = std::move(answer)](CObservingLog&, ObservationForm& form,
                                                                       int& navigation) {
            ++shown;
            offered = form;
            return answer(form, navigation);
        };
        m_previous = SetObservingLogWindows(std::move(windows));
    }
    ~EditorAnswer() { SetObservingLogWindows(std::move(m_previous)); }
    int shown = 0;
    ObservationForm offered;

private:
    ObservingLogWindows m_previous;
};

}  // namespace

TEST(ObservationForm, RightAscensionAndDeclinationSplitAndJoin) {
    int h = 0, m = 0, s = 0, south = 0;
    SplitRightAscension(86399 * kRadiansPerSecondOfTime, h, m, s);
    EXPECT_EQ(h * 10000 + m * 100 + s, 235959);
    // 23h 59m 59.7s rounds to a whole day: 0h, not 24h (which the editor would refuse).
    SplitRightAscension(86399.7 * kRadiansPerSecondOfTime, h, m, s);
    EXPECT_EQ(h * 10000 + m * 100 + s, 0);
    SplitRightAscension(-60 * kRadiansPerSecondOfTime, h, m, s);
    EXPECT_EQ(h * 10000 + m * 100 + s, 235900);
    SplitDeclination(-30 * kRadiansPerArcsecond, south, h, m, s);
    EXPECT_EQ(south, 1);
    EXPECT_EQ(h * 10000 + m * 100 + s, 30);
    SplitDeclination(0.0, south, h, m, s);
    EXPECT_EQ(south, 0);
    EXPECT_DOUBLE_EQ(TenthsOfDegree(std::numbers::pi / 4), 45.0);
    EXPECT_DOUBLE_EQ(TenthsOfDegree(-0.1234), -7.1);  // -7.0703 degrees

    ObservationForm form;
    form.raHours = 23, form.raMinutes = 59, form.raSeconds = 59;
    form.decDegrees = 0, form.decMinutes = 0, form.decSeconds = 30, form.decSouth = 1;
    form.magnitude = -1.46, form.altitude = -12.3, form.azimuth = 359.9;
    form.fovDegrees = 1, form.fovMinutes = 5;
    form.seeingIndex = -1;
    const ObservationRecord r = RecordOfForm(form);
    EXPECT_EQ(r.ra, 86399);
    EXPECT_EQ(r.dec, -30);
    EXPECT_EQ(r.magnitude, -146);
    EXPECT_EQ(r.altitude, -123);
    EXPECT_EQ(r.azimuth, 3599);
    EXPECT_EQ(r.fieldOfView, 65);
    EXPECT_EQ(r.seeing, 0);  // no seeing chosen
}

TEST(ObservationForm, ANewObservationTakesTheObjectTheClockAndTheRememberedValues) {
    CObservingLog log;
    EquipmentFixture().Load(log);
    RememberEquipment(log);
    CObserverDoc observer = EveningObserver();

    // Local-time mode: the editor starts at the chart's 22:30, which is stored as entered.
    log.GetSearchCriteria().timeOption = 1;
    ObservationForm form =
        NewObservationForm(log, std::string(40, 'N'), 0, observer, 10684 * kRadiansPerSecondOfTime,
                           148000 * kRadiansPerArcsecond, 0.5, 1.0, 344);
    EXPECT_EQ(form.type, 9999);
    EXPECT_EQ(form.time, (LogDateTime{2024, 3, 15, 22, 30, 0}));
    EXPECT_EQ(form.raHours * 10000 + form.raMinutes * 100 + form.raSeconds, 25804);
    EXPECT_EQ(form.decDegrees * 10000 + form.decMinutes * 100 + form.decSeconds, 410640);
    EXPECT_DOUBLE_EQ(form.altitude, 28.6);
    EXPECT_DOUBLE_EQ(form.magnitude, 3.44);
    EXPECT_EQ(form.duration, 15);
    EXPECT_EQ(form.seeingIndex, 1);
    EXPECT_EQ(form.observer, "JS");
    EXPECT_EQ(form.weather, "clear");
    EXPECT_TRUE(form.notes.empty());
    // 200 mm x f/5 / 25 mm x 2 = 80x; 52 degrees / 80 = 0.65 degrees = 0 degrees 39 minutes.
    EXPECT_DOUBLE_EQ(form.magnification, 80);
    EXPECT_EQ(form.fovDegrees, 0);
    EXPECT_EQ(form.fovMinutes, 39);

    ASSERT_EQ(StoreNewObservation(log, form), 0);
    ObservationRecord stored;
    ASSERT_TRUE(log.GetObservationAt(0, stored));
    EXPECT_EQ(std::string(stored.name), std::string(31, 'N'));  // cut to 31 characters
    EXPECT_NEAR(stored.julianDate, FixtureJulianDate(2024, 3, 15, 22.5), kJdTolerance);
    EXPECT_EQ(stored.seeing, 2);
    EXPECT_EQ(log.GetText(stored.observer), "JS");
    EXPECT_EQ(stored.notes, -1);

    // UT mode: the same chart clock starts the editor at 21:30.
    log.GetSearchCriteria().timeOption = 0;
    form = NewObservationForm(log, "M 31", -1, observer, 0, 0, 0, 0, 9999);
    EXPECT_EQ(form.time, (LogDateTime{2024, 3, 15, 21, 30, 0}));
    EXPECT_EQ(form.type, -1);  // the chart's log command: no type chosen yet
    EXPECT_DOUBLE_EQ(form.magnitude, 99.99);
}

// The computer's clock stands in for a chart clock the editor cannot show, at the chart's place:
// on a computer in New York (20:20 on 31 May there) the chart an hour east of UT reads 01:20 on
// 1 June, and UT is the computer's UTC.
TEST(ObservationForm, AClockOutsideTheEditorsYearsFallsBackToTheComputer) {
    const CProcessTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    CObservingLog log;
    CObserverDoc observer = EveningObserver();
    observer.SetTime(0, 0, 12, 1, 1, 50);
    HoldComputerClock({2024, 6, 1, 0, 20, 33});
    log.GetSearchCriteria().timeOption = 1;
    EXPECT_EQ(NewObservationForm(log, "", -1, observer, 0, 0, 0, 0, 9999).time,
              (LogDateTime{2024, 6, 1, 1, 20, 0}));
    log.GetSearchCriteria().timeOption = 0;
    EXPECT_EQ(NewObservationForm(log, "", -1, observer, 0, 0, 0, 0, 9999).time,
              (LogDateTime{2024, 6, 1, 0, 20, 0}));
    ReleaseComputerClock();
}

TEST(ObservationForm, MagnificationNeedsAllThreeAndAFocalLength) {
    CObservingLog log;
    LogFixture f = EquipmentFixture();
    f.eyepieces.push_back({"Broken", -1, -1, 0, 50, 1.25f});
    f.Load(log);
    ObservationForm form;
    form.magnification = 7;
    EXPECT_FALSE(EquipmentMagnification(log, 0, 1, 0, form));  // focal length 0
    EXPECT_FALSE(EquipmentMagnification(log, 0, 0, 5, form));  // no such Barlow
    EXPECT_FALSE(EquipmentMagnification(log, -1, 0, 0, form));
    EXPECT_DOUBLE_EQ(form.magnification, 7);
    ASSERT_TRUE(EquipmentMagnification(log, 0, 0, 0, form));
    EXPECT_DOUBLE_EQ(form.magnification, 80);
}

// The true field (apparent field / magnification) in whole degrees and the whole minutes of the
// rest, truncated, shown in the form and stored in the record's arcminutes. Truncation is not
// rounding: 59.999' is 0 deg 59'. A field that the typed values make a whole number of minutes is
// that minute even where binary arithmetic lands a hair under it, and not a minute short; a field
// truly under the next minute stays under it. Expected values are the typed values' exact
// quotients (aperture x focal ratio / focal length x Barlow = magnification).
TEST(ObservationForm, FieldOfViewIsTruncatedToTheArcminute) {
    const struct Case {
        const char* what;
        float aperture, focalRatio, focalLength, apparentField, barlow;
        int degrees, minutes;
    } cases[] = {
        // 200 x 6 / 25 = 48x; 52 / 48 = 1.083333 deg = 65' exactly: (1.08333 - 1) x 60 is 4.99999...
        {"52 deg at 48x", 200, 6, 25, 52, 1, 1, 5},
        // 250 x 5 / 25 = 50x; 53.83 / 50 = 1.0766 deg = 64.596'.
        {"1.0766 deg", 250, 5, 25, 53.83f, 1, 1, 4},
        // 200 x 5 / 25 x 2 = 80x; 52 / 80 = 0.65 deg = 39' exactly.
        {"52 deg at 80x", 200, 5, 25, 52, 2, 0, 39},
        // 50 / 50x = 1 deg exactly.
        {"a whole degree", 250, 5, 25, 50, 1, 1, 0},
        // 240 x 5 / 20 = 60x; 59.999 / 60 deg = 59.999'.
        {"59.999'", 240, 5, 20, 59.999f, 1, 0, 59},
        // 1000 / 16.65 = 60.06x; 60 / 60.06 = 0.999 deg = 59.94'.
        {"60 deg at 60.06x", 200, 5, 16.65f, 60, 1, 0, 59},
        // 1000 / 10 = 100x: 0.53 deg = 31.8'.
        {"53 deg at 100x", 200, 5, 10, 53, 1, 0, 31},
        // 240 / 7 x 3 = 102.857x; 60 / 102.857 = 0.58333 deg = 35' exactly, 34.99999999999999' in
        // binary arithmetic.
        {"60 deg at 102.86x", 60, 4, 7, 60, 3, 0, 35},
        // 630 / 16.65 x 1.5 = 56.757x; 70 / 56.757 = 74' exactly, 73.999996' from the floats of
        // 6.3 and 16.65.
        {"70 deg at 56.76x", 100, 6.3f, 16.65f, 70, 1.5f, 1, 14},
        // 240 / 6 = 40x; 82 / 40 = 2.05 deg = 123' exactly, 122.99999999999999' computed.
        {"82 deg at 40x", 60, 4, 6, 82, 1, 2, 3},
        // 596.9 / 35 x 1.5 = 25.581x; 55 / 25.581 = 128.99984': 0.00016' under a minute is under it.
        {"128.99984'", 127, 4.7f, 35, 55, 1.5f, 2, 8},
    };
    CObserverDoc observer = EveningObserver();
    for (const Case& c : cases) {
        CObservingLog log;
        LogFixture f = EquipmentFixture();
        f.instruments = {{"Scope", -1, -1, -1, c.aperture, c.focalRatio}};
        f.eyepieces = {{"Eyepiece", -1, -1, c.focalLength, c.apparentField, 1.25f}};
        f.barlows = {{"Barlow", -1, c.barlow}};
        f.Load(log);
        RememberEquipment(log);
        const ObservationForm form = NewObservationForm(log, "M 13", 4, observer, 0, 0, 0, 0, 580);
        EXPECT_EQ(form.fovDegrees * 100 + form.fovMinutes, c.degrees * 100 + c.minutes) << c.what;
        ASSERT_EQ(StoreNewObservation(log, form), 0) << c.what;
        ObservationRecord stored;
        ASSERT_TRUE(log.GetObservationAt(0, stored)) << c.what;
        EXPECT_EQ(stored.fieldOfView, c.degrees * 60 + c.minutes) << c.what;
    }
}

TEST(ObservationForm, LoggingStoresOnOkOnlyAndCancelKeepsTheRememberedValues) {
    CObservingLog log;
    EquipmentFixture().Load(log);
    RememberEquipment(log);
    CObserverDoc observer = EveningObserver();
    {
        EditorAnswer cancel([](ObservationForm& form, int&) {
            form.duration = 99;
            form.site = -1;
            form.observer = "XY";
            return false;
        });
        EXPECT_FALSE(log.LogObservation("M 31", 1, observer, 0, 0, 0, 0, 344));
        EXPECT_EQ(cancel.shown, 1);
    }
    EXPECT_EQ(log.GetObservationCount(), 0);
    EXPECT_FALSE(log.IsModified());
    EXPECT_EQ(log.GetEditorDefaults().duration, 15);
    EXPECT_EQ(log.GetEditorDefaults().observer, "JS");
    {
        EditorAnswer ok([](ObservationForm& form, int&) {
            form.duration = 25;
            form.notes = "Dust lane\r\nM 32 nearby";
            return true;
        });
        EXPECT_TRUE(log.LogObservation("M 31", 1, observer, 0, 0, 0, 0, 344));
    }
    EXPECT_EQ(log.GetObservationCount(), 1);
    EXPECT_TRUE(log.IsModified());
    EXPECT_EQ(log.GetEditorDefaults().duration, 25);
    // Without an editor nothing is logged.
    EXPECT_FALSE(log.LogObservation("M 32", 1, observer, 0, 0, 0, 0, 9999));
}

// Every opening of the editor for a new observation (the chart's popup, an information window's
// Tools > Log, the Planning menu) starts from the same choices: the site and equipment chosen
// last, or the only entry of a list when nothing chosen names one of its records. With several
// entries and nothing chosen, the user chooses.
TEST(ObservationForm, EveryOpeningStartsFromTheLastChoicesOrTheOnlyEntry) {
    CObserverDoc observer = EveningObserver();
    struct Case {
        const char* what;
        int entries;         // records in each of the four lists (ids 0, 1, ...)
        int32_t remembered;  // the editor's remembered id in each list
        int32_t offered;     // the id the new observation starts with
    } const cases[] = {
        {"the choice made last", 2, 1, 1},           {"a deleted choice, one entry left", 1, 5, 0},
        {"nothing chosen yet, one entry", 1, -1, 0}, {"nothing chosen yet, two entries", 2, -1, -1},
        {"a deleted choice, two entries", 2, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogFixture f;
        for (int i = 0; i < c.entries; ++i) {
            const std::string n = std::to_string(i);
            f.sites.push_back({"Site " + n, 51, 0, 46});
            f.instruments.push_back({"Scope " + n, -1, -1, -1, 200, 5});
            f.eyepieces.push_back({"Eyepiece " + n, -1, -1, 25, 52, 1.25f});
            f.barlows.push_back({"Barlow " + n, -1, 2});
        }
        CObservingLog log;
        f.Load(log);
        LogEditorDefaults& remembered = log.GetEditorDefaults();
        remembered.site = remembered.instrument = remembered.eyepiece = remembered.barlow = c.remembered;
        const ObservationForm form = NewObservationForm(log, "M 13", 4, observer, 0, 0, 0, 0, 580);
        EXPECT_EQ(form.site, c.offered);
        EXPECT_EQ(form.instrument, c.offered);
        EXPECT_EQ(form.eyepiece, c.offered);
        EXPECT_EQ(form.barlow, c.offered);
        // The equipment offered gives its magnification: 200 mm x f/5 / 25 mm x 2.
        EXPECT_DOUBLE_EQ(form.magnification, c.offered >= 0 ? 80 : 0);
    }
}

// The site the log makes at the chart's place for a log without one is offered again when the
// first editor was cancelled: the second opening does not start without a site.
TEST(ObservationForm, ASiteMadeForACancelledObservationIsOfferedNextTime) {
    LogFixture f;
    f.instruments = {{"Naked eye", -1, -1, -1, 7, 0}};
    CObservingLog log;
    f.Load(log);
    CObserverDoc observer = EveningObserver();
    std::vector<int32_t> offered;
    EditorAnswer cancel([&offered](ObservationForm& form, int&) {
        offered.push_back(form.site);
        return false;
    });
    EXPECT_FALSE(log.LogObservation("M 13", 4, observer, 0, 0, 0, 0, 580));
    EXPECT_FALSE(log.LogObservation("", -1, observer, 0, 0, 0, 0, 9999));
    ASSERT_EQ(log.GetSiteCount(), 1);
    SiteInfo site;
    ASSERT_TRUE(log.GetSiteInfoAt(0, site));
    EXPECT_EQ(offered, (std::vector<int32_t>{site.id, site.id}));
    EXPECT_EQ(log.GetEditorDefaults().site, -1) << "a cancelled editor chose nothing";
}

TEST(ObservationForm, EditingReplacesChangedTextsAndMovesARenamedRecord) {
    LogFixture f = EquipmentFixture();
    f.observations = {{"M 31", 1, FixtureJulianDate(2023, 10, 1, 21.75), 0, 0, 0, 0, "JS", "Core", "calm"},
                      {"M 42", 6, FixtureJulianDate(2023, 12, 1, 23.0)},
                      {"NGC 253", 1, FixtureJulianDate(2023, 11, 1, 20.0)}};
    f.observations[0].ra = 2565;
    f.observations[0].dec = -148000;
    f.observations[0].magnification = 120;
    f.observations[0].fieldOfView = 39;
    f.observations[0].seeing = 4;
    CObservingLog log;
    f.Load(log);
    log.GetEditorDefaults().duration = 5;
    log.QueryByName("", true);

    ObservationForm form;
    ASSERT_TRUE(ObservationFormOfRecord(log, 0, form));
    EXPECT_EQ(form.time, (LogDateTime{2023, 10, 1, 21, 45, 0}));
    EXPECT_EQ(form.raHours * 10000 + form.raMinutes * 100 + form.raSeconds, 4245);
    EXPECT_EQ(form.decSouth, 1);
    EXPECT_EQ(form.decDegrees * 10000 + form.decMinutes * 100 + form.decSeconds, 410640);
    EXPECT_DOUBLE_EQ(form.magnification, 120);  // as stored, not recomputed
    EXPECT_EQ(form.fovDegrees * 100 + form.fovMinutes, 39);
    EXPECT_EQ(form.seeingIndex, 3);
    EXPECT_EQ(form.observer, "JS");

    ObservationRecord before;
    log.GetObservationAt(0, before);
    // A case change keeps the record where it is; unchanged texts keep their pool ids.
    {
        EditorAnswer answer([](ObservationForm& form, int& navigation) {
            form.name = "m 31";
            form.weather = "breezy";
            navigation = 2;
            return true;
        });
        bool changed = false;
        int newIndex = -1;
        EXPECT_EQ(log.EditObservation(0, false, true, changed, newIndex), 1);  // ">>" answers 1
        EXPECT_TRUE(answer.offered.nextEnabled);
        EXPECT_FALSE(answer.offered.previousEnabled);
        EXPECT_TRUE(changed);
        EXPECT_EQ(newIndex, 0);
    }
    ObservationRecord after;
    log.GetObservationAt(0, after);
    EXPECT_STREQ(after.name, "m 31");
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.observer, before.observer);
    EXPECT_EQ(after.notes, before.notes);
    EXPECT_NE(after.weather, before.weather);
    EXPECT_EQ(log.GetText(after.weather), "breezy");
    EXPECT_EQ(log.GetStringPool().GetText(before.weather), nullptr);  // the old text is gone
    EXPECT_EQ(log.GetEditorDefaults().duration, 5);                   // not remembered from an edit

    // Renamed to NGC 224: it moves between M 42 and NGC 253, and the result set follows it.
    {
        EditorAnswer answer([](ObservationForm& form, int& navigation) {
            form.name = "NGC 224";
            navigation = 1;
            return true;
        });
        bool changed = false;
        int newIndex = -1;
        EXPECT_EQ(log.EditObservation(0, true, true, changed, newIndex), 2);  // "<<" answers 2
        EXPECT_EQ(newIndex, 1);
    }
    log.GetObservationAt(1, after);
    EXPECT_STREQ(after.name, "NGC 224");
    EXPECT_EQ(after.id, before.id);
    std::vector<int> held;
    for (const LogQueryResult& r : log.GetQueryResults())
        held.push_back(r.index);
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<int>{0, 1, 2}));

    // Cancel: nothing changes.
    {
        EditorAnswer answer([](ObservationForm& form, int&) {
            form.name = "M 1";
            return false;
        });
        bool changed = true;
        int newIndex = -1;
        EXPECT_EQ(log.EditObservation(1, false, false, changed, newIndex), 0);
        EXPECT_FALSE(changed);
        EXPECT_EQ(newIndex, 1);
    }
    log.GetObservationAt(1, after);
    EXPECT_STREQ(after.name, "NGC 224");
}

TEST(ObservationForm, TheTextCopyKeepsNoteLinesWholeAndLeavesOutEmptyFields) {
    ObservationTexts t;
    t.name = "M 31";
    t.type = "Galaxy";
    t.magnitude = "99.99";
    t.raHours = "0", t.raMinutes = "42", t.raSeconds = "44";
    t.decDegrees = "41", t.decMinutes = "16", t.decSeconds = "9", t.decSign = "North";
    t.altitude = "45.2", t.azimuth = "120";
    t.date = "05 Oct 2023", t.hour = 21, t.minute = 5;
    t.duration = "20", t.observer = "JS", t.site = "Garden", t.seeing = "II: Slight undulations";
    t.instrument = "Newtonian", t.magnification = "80", t.fovDegrees = "0", t.fovMinutes = "39";
    const std::string longLine(2000, 'x');
    t.notes = "First\r\n" + longLine + "\nlast";
    const std::string expected =
        "Object details:\r\nName: M 31\r\nObject Type: Galaxy\r\nRight Ascension: 0h 42m 44s\r\n"
        "Declination: 41\u00b0 16' 9\" North\r\nAltitude: 45.2\u00b0\r\nAzimuth: 120\u00b0\r\n\r\n"
        "Observation details:\r\nObservation Time: 05 Oct 2023 21:05\r\nDuration: 20 min\r\nObserver: JS\r\n"
        "Site: Garden\r\nSeeing (Antoniadi): II: Slight undulations\r\n\r\n"
        "Equipment details:\r\nInstrument: Newtonian\r\nMagnification: 80x\r\nField of view: 0\u00b0 "
        "39'\r\n\r\n"
        "Notes:\r\nFirst\r\n" +
        longLine + "\r\nlast\r\n";
    EXPECT_EQ(ObservationCopyText(t), expected);

    t.magnitude = "3.44";
    t.weather = "clear";
    const std::string withBoth = ObservationCopyText(t);
    EXPECT_NE(withBoth.find("Magnitude: 3.44\r\n"), std::string::npos);
    EXPECT_NE(withBoth.find("Weather: clear\r\n"), std::string::npos);
    EXPECT_EQ(SeeingChoiceText(2), "III: Moderate; large tremors");
    EXPECT_EQ(SeeingChoiceText(5), "");
}
