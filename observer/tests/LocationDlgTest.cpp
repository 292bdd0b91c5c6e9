// The location dialog: its place list (fixture and shipped file), choosing a place, restoring
// the profile defaults, the checks on OK, and what OK and Cancel do to the observer.
#include "DialogTestSupport.h"
#include "LocationDlg.h"
#include "MessageRecorder.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "TestClock.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace {

// Fixture that gives each test a small private place list, fields with known values and a recorder
// for the messages the dialog raises. The data root is set before a test builds its CLocationDlg,
// because the list is already filled once the constructor returns. Most tests then build the
// dialog directly and call accept() on it themselves. The last three go through
// CObserverDoc::LocationDlg, which blocks in its own event loop, so RunModal queues their actions
// beforehand. Data() or the observer's members then show what was taken.
class LocationDialog : public ObserverTest {
protected:
    void SetUp() override {
        ObserverTest::SetUp();
        // A data root with a small place list; the folder's case differs from "Data\Location.dat".
        const std::string root = MakeScratchFolder("dataroot");
        // On a case-sensitive file system the list is found only by a lookup that ignores case.
        std::filesystem::create_directories(root + "/data");
        // Binary mode keeps the \r\n line ends exactly as written on every platform.
        std::ofstream f(root + "/data/location.dat", std::ios::binary);
        // The first line separates its fields with tabs and the others with blanks, so both forms
        // pass through the dialog.
        f << "51.4778\t0.0015\t0\tGreenwich\r\n"
          << "-33.8688 -151.2093 -10 Sydney\r\n"
          << "12 34\r\n"  // fewer than four fields: skipped
          << "40.7142 74.0064 5 New York\r\n";
        // Closing flushes the text, so the file is complete before a dialog can read it.
        f.close();
        StoreDataRoot(root.c_str());
    }
    void TearDown() override {
        StoreDataRoot("");
        ObserverTest::TearDown();
    }

    // Signs are separate from sizes here: north and west are flags beside unsigned-looking degrees
    // and minutes. Fields not set keep the defaults of LocationDlgData. Pressure 1000 and height
    // 120 differ from the profile defaults 1013 and 10, which lets the restore test see them
    // change.
    static LocationDlgData SampleData() {
        LocationDlgData d;
        d.north = 1;
        d.latDegrees = 53;
        d.latMinutes = 27;
        d.west = 1;
        d.lonDegrees = 2;
        d.lonMinutes = 31;
        d.celsius = 15;
        d.pressure = 1000;
        d.height = 120;
        d.dst = 1;
        return d;
    }

    // As a member it exists before SetUp runs and until after TearDown, so it covers a test's
    // whole life. Its messages accumulate over a test: the second refusal is at index 1.
    CMessageRecorder messages;
};

// A place chosen as a person chooses it: a click on its line, scrolled into view first.
void ClickPlace(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    // A row outside the list has no item. The ASSERT leaves only this helper, so the calling test
    // goes on and fails at its next checks.
    ASSERT_NE(item, nullptr);
    list->scrollToItem(item);
    // visualItemRect is in viewport coordinates, so the click has to go to the viewport and not to
    // the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

// The dialog is never shown here: the constructor alone must fill the edits, turn the flags into
// words and load the list.
TEST_F(LocationDialog, ShowsTheDataAndThePlaceList) {
    CLocationDlg dlg(SampleData());
    EXPECT_EQ(Text(&dlg, IDC_LAT_DEGREES), "53");
    EXPECT_EQ(Text(&dlg, IDC_LAT_MINUTES), "27");
    EXPECT_EQ(Text(&dlg, IDC_HEMISPHERE), "North");
    EXPECT_EQ(Text(&dlg, IDC_SIDE), "West");
    EXPECT_EQ(Text(&dlg, IDC_ZONE_DIRECTION), "Ahead of UT");
    EXPECT_EQ(Text(&dlg, IDC_TEMPERATURE), "15");
    EXPECT_EQ(Text(&dlg, IDC_HEIGHT), "120");
    auto* list = Control<QListWidget>(&dlg, IDC_PLACES);
    // Four lines were written and the short one is dropped. The ASSERT protects the item() calls
    // below, which would return null for a missing row.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "Greenwich");
    EXPECT_EQ(list->item(1)->text(), "Sydney");
    EXPECT_EQ(list->item(2)->text(), "New York");
}

TEST_F(LocationDialog, ChoosingAPlaceSetsPlaceAndZoneOnly) {
    CLocationDlg dlg(SampleData());
    dlg.show();
    auto* list = Control<QListWidget>(&dlg, IDC_PLACES);
    // 51.4778, 0.0015, 0: 51 28' 40" N, 0 0' 5" W, zone 0 ahead.
    ClickPlace(list, 0);
    EXPECT_EQ(Text(&dlg, IDC_LAT_DEGREES), "51");
    EXPECT_EQ(Text(&dlg, IDC_LAT_MINUTES), "28");
    // 0.4778 degrees is 28.668 minutes, and 0.668 minutes is 40.08 seconds, shown as 40.
    EXPECT_EQ(Text(&dlg, IDC_LAT_SECONDS), "40");
    EXPECT_EQ(Text(&dlg, IDC_HEMISPHERE), "North");
    EXPECT_EQ(Text(&dlg, IDC_LON_DEGREES), "0");
    EXPECT_EQ(Text(&dlg, IDC_LON_MINUTES), "0");
    EXPECT_EQ(Text(&dlg, IDC_LON_SECONDS), "5");
    EXPECT_EQ(Text(&dlg, IDC_SIDE), "West");
    EXPECT_EQ(Text(&dlg, IDC_ZONE_MINUTES), "0");
    EXPECT_EQ(Text(&dlg, IDC_ZONE_DIRECTION), "Ahead of UT");
    // -33.8688, -151.2093, -10: south, east, 600 minutes ahead.
    SetText(&dlg, IDC_TEMPERATURE, "22");
    // The 22 was typed but not yet taken by OK, while the dialog's data still hold 15. Choosing a
    // place must leave such pending text alone.
    ClickPlace(list, 1);
    EXPECT_EQ(Text(&dlg, IDC_LAT_DEGREES), "33");
    EXPECT_EQ(Text(&dlg, IDC_LAT_MINUTES), "52");
    // The parts are cut, not rounded: 0.8688 degrees is 52' 7.68", which shows as 7.
    EXPECT_EQ(Text(&dlg, IDC_LAT_SECONDS), "7");
    EXPECT_EQ(Text(&dlg, IDC_HEMISPHERE), "South");
    EXPECT_EQ(Text(&dlg, IDC_LON_DEGREES), "151");
    EXPECT_EQ(Text(&dlg, IDC_LON_MINUTES), "12");
    EXPECT_EQ(Text(&dlg, IDC_LON_SECONDS), "33");
    EXPECT_EQ(Text(&dlg, IDC_SIDE), "East");
    // The file counts hours positive to the west, so -10 means 600 minutes ahead. The sign goes to
    // the direction field and the edit holds only the size.
    EXPECT_EQ(Text(&dlg, IDC_ZONE_MINUTES), "600");
    EXPECT_EQ(Text(&dlg, IDC_ZONE_DIRECTION), "Ahead of UT");
    // Temperature, pressure, height and daylight saving stay as they were in the fields.
    EXPECT_EQ(Text(&dlg, IDC_TEMPERATURE), "22");
    EXPECT_EQ(Text(&dlg, IDC_PRESSURE), "1000");
    EXPECT_EQ(Text(&dlg, IDC_HEIGHT), "120");
    EXPECT_TRUE(Control<QCheckBox>(&dlg, IDC_DST)->isChecked());
    // A zone west of Greenwich is behind UT.
    ClickPlace(list, 2);
    EXPECT_EQ(Text(&dlg, IDC_ZONE_MINUTES), "300");
    EXPECT_EQ(Text(&dlg, IDC_ZONE_DIRECTION), "Behind UT");
    // OK takes the chosen place.
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Data() is read after accept(), which is when the texts in the fields become values.
    EXPECT_EQ(dlg.Data().latDegrees, 40);
    EXPECT_EQ(dlg.Data().ahead, 0);
    EXPECT_EQ(dlg.Data().zoneMinutes, 300);
    EXPECT_EQ(dlg.Data().celsius, 22);
    EXPECT_EQ(messages.Count(), 0u);
}

// Replaces the fixture's data root before the dialog is built, so the list comes from the file in
// the source tree.
TEST_F(LocationDialog, ShippedPlaceList) {
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    CLocationDlg dlg(SampleData());
    dlg.show();
    auto* list = Control<QListWidget>(&dlg, IDC_PLACES);
    EXPECT_GT(list->count(), 300);
    const auto found = list->findItems("London, Britain (UK)", Qt::MatchExactly);
    // Exactly one match is required before found[0] may be used.
    ASSERT_EQ(found.size(), 1);
    ClickPlace(list, list->row(found[0]));
    EXPECT_EQ(Text(&dlg, IDC_LAT_DEGREES), "51");
    EXPECT_EQ(Text(&dlg, IDC_HEMISPHERE), "North");
    EXPECT_EQ(Text(&dlg, IDC_LON_DEGREES), "0");
    EXPECT_EQ(Text(&dlg, IDC_SIDE), "West");
    EXPECT_EQ(Text(&dlg, IDC_ZONE_MINUTES), "0");
    // Windows-1252 names reach the screen as Unicode.
    EXPECT_EQ(list->findItems(QString::fromUtf8("Curacao, Curaçao"), Qt::MatchExactly).size(), 1);
}

TEST_F(LocationDialog, MissingFileLeavesTheListEmpty) {
    StoreDataRoot(MakeScratchFolder("empty").c_str());
    CLocationDlg dlg(SampleData());
    EXPECT_EQ(Control<QListWidget>(&dlg, IDC_PLACES)->count(), 0);
}

TEST_F(LocationDialog, SignSpinsWrapAndShowTheirTexts) {
    CLocationDlg dlg(SampleData());
    // The hemisphere starts at North, flag 1. A step up passes the upper end and comes round to
    // South, and a second step returns to North.
    Spin(&dlg, IDC_HEMISPHERE_SPIN)->Step(+1);
    EXPECT_EQ(Text(&dlg, IDC_HEMISPHERE), "South");
    Spin(&dlg, IDC_HEMISPHERE_SPIN)->Step(+1);
    EXPECT_EQ(Text(&dlg, IDC_HEMISPHERE), "North");
    Spin(&dlg, IDC_SIDE_SPIN)->Step(-1);
    EXPECT_EQ(Text(&dlg, IDC_SIDE), "East");
    Spin(&dlg, IDC_ZONE_SPIN)->Step(+1);
    EXPECT_EQ(Text(&dlg, IDC_ZONE_DIRECTION), "Behind UT");
    // Number spins step their edits within the range and stop at its ends.
    SetText(&dlg, IDC_LAT_DEGREES, "90");
    // Unlike the sign spins, a number spin does not wrap: 90 plus one stays 90.
    Spin(&dlg, IDC_LAT_DEGREES_SPIN)->Step(+1);
    EXPECT_EQ(Text(&dlg, IDC_LAT_DEGREES), "90");
    Spin(&dlg, IDC_LAT_DEGREES_SPIN)->Step(-1);
    EXPECT_EQ(Text(&dlg, IDC_LAT_DEGREES), "89");
    dlg.accept();
    // The flags follow the texts left by the spins: two steps brought north back to 1, and one
    // step each turned west and ahead to 0.
    EXPECT_EQ(dlg.Data().north, 1);
    EXPECT_EQ(dlg.Data().west, 0);
    EXPECT_EQ(dlg.Data().ahead, 0);
    EXPECT_EQ(dlg.Data().latDegrees, 89);
}

// One field to spoil. The others keep the in-range values of SampleData, so the message can only
// come from this control.
struct RefusalCase {
    // Used as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int control;
    // Kept as text, not a number, so that a row can also hold "12a" or nothing at all.
    const char* text;
    const char* message;
};

// The parameter comes from WithParamInterface because LocationDialog already brings the test base
// class; TestWithParam would add a second one.
class LocationRefusals : public LocationDialog, public ::testing::WithParamInterface<RefusalCase> {};

// A value typed outside its range is refused on OK with the class library's message; the
// dialog stays open and the data are not taken.
TEST_P(LocationRefusals, RefusedOnOk) {
    const RefusalCase& c = GetParam();
    CLocationDlg dlg(SampleData());
    dlg.show();
    SetText(&dlg, c.control, c.text);
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // Exactly one message: checking stops at the first field that fails.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, c.message);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    // In the LatDegrees row the edit now holds 91 while Data() must still give 53.
    EXPECT_EQ(dlg.Data().latDegrees, SampleData().latDegrees);
}

// Apart from pressure, each range row lies one step beyond a bound, such as 781 against 780, so a
// bound that is off by one shows up. The last two rows hold no integer and get the message without
// a range.
INSTANTIATE_TEST_SUITE_P(
    Fields, LocationRefusals,
    ::testing::Values(
        RefusalCase{"Pressure", IDC_PRESSURE, "1300", "Please enter an integer between 800 and 1200."},
        RefusalCase{"Temperature", IDC_TEMPERATURE, "-101", "Please enter an integer between -100 and 100."},
        RefusalCase{"Zone", IDC_ZONE_MINUTES, "781", "Please enter an integer between 0 and 780."},
        RefusalCase{"LatDegrees", IDC_LAT_DEGREES, "91", "Please enter an integer between 0 and 90."},
        RefusalCase{"LatMinutes", IDC_LAT_MINUTES, "60", "Please enter an integer between 0 and 59."},
        RefusalCase{"LonDegrees", IDC_LON_DEGREES, "181", "Please enter an integer between 0 and 180."},
        RefusalCase{"LonSeconds", IDC_LON_SECONDS, "-1", "Please enter an integer between 0 and 59."},
        RefusalCase{"Height", IDC_HEIGHT, "32001", "Please enter an integer between -32000 and 32000."},
        RefusalCase{"NotANumber", IDC_HEIGHT, "12a", "Please enter an integer."},
        RefusalCase{"Empty", IDC_LAT_SECONDS, "", "Please enter an integer."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocationDialog, ChecksInTheClassLibrarysOrderAndWholeAngles) {
    CLocationDlg dlg(SampleData());
    dlg.show();
    // Pressure is checked before temperature.
    SetText(&dlg, IDC_TEMPERATURE, "200");
    SetText(&dlg, IDC_PRESSURE, "10");
    dlg.accept();
    // Two fields are wrong but only one message appears, and it names the pressure range.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Please enter an integer between 800 and 1200.");
    SetText(&dlg, IDC_PRESSURE, "1000");
    SetText(&dlg, IDC_TEMPERATURE, "20");
    // 90 30' 0" and 180 0' 1" are made of in-range parts but lie beyond the pole and the
    // date line.
    SetText(&dlg, IDC_LAT_DEGREES, "90");
    SetText(&dlg, IDC_LAT_MINUTES, "30");
    // Every part passes its own range check, so only the check on the combined angle can refuse
    // this.
    dlg.accept();
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[1], "Please enter a latitude of at most 90 degrees.");
    SetText(&dlg, IDC_LAT_MINUTES, "0");
    SetText(&dlg, IDC_LON_DEGREES, "180");
    SetText(&dlg, IDC_LON_MINUTES, "0");
    SetText(&dlg, IDC_LON_SECONDS, "1");
    dlg.accept();
    ASSERT_EQ(messages.Count(), 3u);
    EXPECT_EQ(messages.Texts()[2], "Please enter a longitude of at most 180 degrees.");
    EXPECT_TRUE(dlg.isVisible());
    // The poles and the date line themselves are accepted.
    SetText(&dlg, IDC_LON_SECONDS, "0");
    dlg.accept();
    // The count stays at 3, so the exact limits raise no further message.
    EXPECT_EQ(messages.Count(), 3u);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Data().latDegrees, 90);
    EXPECT_EQ(dlg.Data().lonDegrees, 180);
}

// The profile holds kelvins and a signed zone, while the dialog shows Celsius and a size with a
// direction: 300 K becomes 27 and -300 becomes 300 "Behind UT". The button copies 95 degrees into
// the edit as it stands, whereas a new CObserverDoc replaces a latitude out of range by its
// default.
TEST_F(LocationDialog, RestoreDefaultsShowsTheProfileWithoutChecks) {
    WriteProfileString("Observer", "Latitude", "95 0 0 N");
    WriteProfileString("Observer", "Longitude", "10 20 30 e");
    WriteProfileInt("Observer", "TimeZone", -300);
    WriteProfileInt("Observer", "Temperature", 300);
    WriteProfileInt("Observer", "DST", 1);
    CLocationDlg dlg(SampleData());
    dlg.show();
    Control<QPushButton>(&dlg, IDC_RESTORE_DEFAULTS)->click();
    EXPECT_EQ(Text(&dlg, IDC_LAT_DEGREES), "95");
    EXPECT_EQ(Text(&dlg, IDC_HEMISPHERE), "North");
    EXPECT_EQ(Text(&dlg, IDC_LON_DEGREES), "10");
    EXPECT_EQ(Text(&dlg, IDC_LON_SECONDS), "30");
    EXPECT_EQ(Text(&dlg, IDC_SIDE), "East");
    EXPECT_EQ(Text(&dlg, IDC_ZONE_MINUTES), "300");
    EXPECT_EQ(Text(&dlg, IDC_ZONE_DIRECTION), "Behind UT");
    EXPECT_EQ(Text(&dlg, IDC_TEMPERATURE), "27");
    // Neither pressure nor altitude was written to the profile, so the built-in 1013 and 10
    // replace the sample's 1000 and 120.
    EXPECT_EQ(Text(&dlg, IDC_PRESSURE), "1013");
    EXPECT_EQ(Text(&dlg, IDC_HEIGHT), "10");
    // 95 degrees is then refused on OK.
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Please enter an integer between 0 and 90.");
}

// ---- Through CObserverDoc::LocationDlg ----

TEST_F(LocationDialog, CancelChangesNothing) {
    CObserverDoc observer;
    // Fills the sidereal time and Julian date caches, so that their flags are 1 and a wrong
    // invalidation would be seen.
    observer.LAST();
    ObserverInfo before;
    observer.StoreObserverInfo(before);
    // The lambda runs inside the dialog's event loop while LocationDlg is still blocking, and ends
    // it with reject().
    const int result = RunModal([&] { return observer.LocationDlg(); },
                                [](QDialog* dlg) {
                                    SetText(dlg, IDC_LAT_DEGREES, "10");
                                    Spin(dlg, IDC_SIDE_SPIN)->Step(+1);
                                    dlg->reject();
                                });
    EXPECT_EQ(result, 0);
    ObserverInfo after;
    observer.StoreObserverInfo(after);
    EXPECT_EQ(after.latitude, before.latitude);
    EXPECT_EQ(after.longitude, before.longitude);
    // A cancelled dialog must leave the caches valid too, not only the place.
    EXPECT_EQ(observer.m_LASTValid, 1);
    EXPECT_EQ(observer.m_JDValid, 1);
}

TEST_F(LocationDialog, OkWithoutChangesKeepsTheStateAndInvalidates) {
    CObserverDoc observer;
    // With 0 degrees only the flag can carry the sign: 30 minutes of 6000 hundredths of a second
    // each give -180000.
    observer.SetLatitude(0, 0, 30, 0);  // -0 30' keeps its sign through the dialog
    observer.SetTimeDifference(-300);
    observer.m_DST = 2;  // not 1: no daylight saving, shown unchecked
    observer.LAST();
    // Sets the obliquity flag as well, so that its clearing can be checked below.
    observer.MeanObliquity();
    const int result = RunModal([&] { return observer.LocationDlg(); },
                                [](QDialog* dlg) {
                                    EXPECT_EQ(Text(dlg, IDC_HEMISPHERE), "South");
                                    EXPECT_EQ(Text(dlg, IDC_ZONE_DIRECTION), "Behind UT");
                                    EXPECT_FALSE(Control<QCheckBox>(dlg, IDC_DST)->isChecked());
                                    dlg->accept();
                                });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(observer.m_Latitude, -180000);
    EXPECT_EQ(observer.GetTimeDifference(), -300);
    // The check box has only two states, so the 2 from before comes back as 0.
    EXPECT_EQ(observer.IsDST(), 0);
    // OK clears the caches even though place and zone are the same as before.
    EXPECT_EQ(observer.m_LASTValid, 0);
    EXPECT_EQ(observer.m_JDValid, 0);
    EXPECT_EQ(observer.m_ObliquityValid, 0);
}

TEST_F(LocationDialog, OkStoresTheFields) {
    CObserverDoc observer;
    const int result = RunModal([&] { return observer.LocationDlg(); },
                                [](QDialog* dlg) {
                                    ClickPlace(Control<QListWidget>(dlg, IDC_PLACES), 1);  // Sydney
                                    SetText(dlg, IDC_TEMPERATURE, "-5");
                                    SetText(dlg, IDC_PRESSURE, "990");
                                    SetText(dlg, IDC_HEIGHT, "-20");
                                    Control<QCheckBox>(dlg, IDC_DST)->setChecked(true);
                                    dlg->accept();
                                });
    EXPECT_EQ(result, 1);
    // The place passes through whole seconds in the edits, so this is -12192700 and not the list's
    // -12192768.
    EXPECT_EQ(observer.m_Latitude, -(33 * 360000 + 52 * 6000 + 7 * 100));
    EXPECT_EQ(observer.m_Longitude, -(151 * 360000 + 12 * 6000 + 33 * 100));
    EXPECT_EQ(observer.GetTimeDifference(), 600);
    // Weather is entered in Celsius and stored in kelvins: -5 + 273 = 268.
    EXPECT_EQ(observer.m_Temperature, 268);
    EXPECT_EQ(observer.m_Pressure, 990);
    EXPECT_EQ(observer.GetHeight(), -20);
    EXPECT_EQ(observer.IsDST(), 1);
    EXPECT_EQ(messages.Count(), 0u);
}

}  // namespace
