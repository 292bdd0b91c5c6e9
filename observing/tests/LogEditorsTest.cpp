// The results window, the list editors of the log's tables with their details dialogs, and the
// database sheet, offscreen and driven by clicks and keys.
#include "DatabaseSheet.h"
#include "LeBytes.h"
#include "LocationDlg.h"
#include "LogEquipmentDlgs.h"
#include "LogListDlg.h"
#include "LogResultsModel.h"
#include "LogUiFixture.h"
#include "ObjectNotes.h"
#include "ObsSearchResultsDlg.h"
#include "ObservationDetailsDlg.h"
#include "ObservationDlg.h"
#include "Profile.h"
#include "ReportOptionsDlg.h"
#include "ReportWindows.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>

namespace {

using ResultsWindow = LogWindowsFixture;
using DatabaseSheet = LogWindowsFixture;

// Fixes made one after another to a details dialog, each with the message that OK gives after it.
using RefusalSteps = std::vector<std::pair<std::function<void()>, std::string>>;

// Shares the preparation and the refusal loop of the tests that add, edit and delete records
// through the list windows. Both helpers work on the fixture's own log and message recorder, so
// messages recorded before a helper is called are still there unless the helper or the test clears
// them.
class ListEditors : public LogWindowsFixture {
protected:
    // The window log with two entries in each type list, so that a new record's types are the
    // user's to choose (a list of one entry has it chosen).
    void LoadLogWithTwoOfEachType(const std::vector<FixtureObservation>& observations) {
        // The fixture's type lists are replaced before Load, which carries them into the log. The
        // manufacturers are left as the window log has them, with "Orion" at index 0 and "Tele
        // Vue" at index 1, and the tests rely on those positions.
        LogFixture f = WindowLogFixture(observations);
        f.instrumentTypes = {"Reflector", "Refractor"};
        f.mountTypes = {"Dobsonian", "Equatorial"};
        f.eyepieceTypes = {"Plossl", "Orthoscopic"};
        f.Load(log, "window-log");
    }
    // Each step's fix, then OK: exactly its message, with the error icon, and the dialog stays.
    void ExpectRefusals(QDialog* details, const RefusalSteps& steps) {
        // The steps build on each other. Each fix corrects the field named by the previous
        // message, so the next message shows which check comes after it, and the order of the
        // steps is thereby the order of the dialog's checks. A first step with an empty fix tests
        // what the caller typed beforehand.
        for (const auto& [fix, expected] : steps) {
            fix();
            messages.Clear();
            Click(details, "button1");
            // The count is asserted before Messages()[0] is read, because with no message there
            // would be no element to read. A failed ASSERT returns from this helper alone, so the
            // calling test goes on with its own steps.
            ASSERT_EQ(messages.Count(), 1u) << expected;
            EXPECT_EQ(messages.Messages()[0].text, expected);
            EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error) << expected;
            EXPECT_TRUE(details->isVisible()) << expected;
        }
        // The last refusal is dropped here, so a caller can go on to expect a message count of 0
        // after a successful OK.
        messages.Clear();
    }
};

// The names are in ascending order but the dates are not: by date M 31 comes first, then NGC 253,
// then M 42. A list sorted by name can therefore be told from one sorted by date.
const std::vector<FixtureObservation> kThree = {
    {"M 31", 1, FixtureJulianDate(2023, 10, 5, 21.5)},
    {"M 42", 6, FixtureJulianDate(2023, 12, 1, 23.0)},
    {"NGC 253", 1, FixtureJulianDate(2023, 11, 1, 20.0)},
};

// The row is a row of the view's model in its present order, not an index into the log. visualRect
// gives viewport coordinates, which is why the events go to the viewport and not to the table
// itself. The list has to be shown and the row in view for the click to land on it.
void ClickRow(QTableView* list, int row, bool doubleClick = false) {
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    // A double click is a second press on the row just pressed.
    if (doubleClick) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

void ClickItem(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// The texts come in list order, so comparing the result with an expected list also catches a wrong
// order, an extra entry or a duplicate.
QStringList Items(QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

}  // namespace

TEST_F(ResultsWindow, EditAndDeleteAskForASelectionAndDeleteOnlyOnYes) {
    LoadLog(kThree);
    // The query comes before the window is made, because the window lists the results of the
    // query. The row count checked below confirms that all three observations are among them.
    log.QueryByName("", true);
    CObsSearchResultsDlg dialog(log);
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
    ASSERT_EQ(dialog.Model()->rowCount(), 3);
    EXPECT_TRUE(dialog.Button(CObsSearchResultsDlg::IDC_LIST_REPORT)->isEnabled()) << "the tabular report";
    // Both buttons are to be pressed with no row selected, whatever the window selects when it
    // opens.
    dialog.List()->clearSelection();

    Click(&dialog, "button633");
    Click(&dialog, "button276");
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(
        messages.Messages()[0].text,
        "To display an observation, select the observation\nin the list, then click the \"Info\" button.");
    EXPECT_EQ(messages.Messages()[1].text,
              "To delete an observation from the database, select it\nin the list before clicking the "
              "\"Delete\" button.");
    for (const MessageRequest& m : messages.Messages())
        EXPECT_EQ(m.icon, MsgIcon::Error);

    // One row: the question with No as its default; No keeps it, Yes deletes it.
    ClickRow(dialog.List(), 1);
    // The window's row is translated to the log's index, since the two orders may differ. The name
    // is copied out before anything is deleted: indexes shift after a deletion, and the record
    // variable is filled again by the loop at the end.
    const int chosen = dialog.Model()->ObservationAt(1);
    ObservationRecord record;
    ASSERT_TRUE(log.GetObservationAt(chosen, record));
    const std::string name = record.name;
    messages.Clear();
    // The answer is set before the click, because the question is both asked and answered while
    // the click is being handled.
    messages.Answer(MsgAnswer::No);
    Click(&dialog, "button276");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages()[0].defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(log.GetObservationCount(), 3);
    // The row is not clicked again: answering No left it selected, so the same button asks about
    // the same observation.
    messages.Answer(MsgAnswer::Yes);
    Click(&dialog, "button276");
    EXPECT_EQ(log.GetObservationCount(), 2);
    EXPECT_EQ(dialog.Model()->rowCount(), 2);
    // A count of 2 would also result from deleting the wrong row, so the remaining observations
    // are searched for the deleted name.
    for (int i = 0; i < log.GetObservationCount(); ++i) {
        ASSERT_TRUE(log.GetObservationAt(i, record));
        EXPECT_NE(std::string(record.name), name);
    }
}

// Each results window starts its list report from the shipped default items, read when the window
// is made, and without a title; only the choice of rows (all or the selected ones) lasts for the run.
TEST_F(ResultsWindow, EachWindowStartsItsListReportFromTheDefaultItems) {
    // The data root points to a scratch folder whose Database/default.rep the test can rewrite.
    // The file has to be in place before a results window is made, because that is when it is
    // read.
    const std::string root = MakeScratchFolder("results-report-root");
    std::filesystem::create_directories(root + "/Database");
    // The file is just the item numbers, two bytes each, with no count or header: {0, 1} makes
    // four bytes, and the later {7} replaces them with two.
    auto writeDefaults = [&root](const std::vector<int16_t>& items) {
        LeBytes bytes;
        for (int16_t item : items)
            bytes.i16(item);
        WriteFileBytes(root + "/Database/default.rep", bytes.data);
    };
    StoreDataRoot(root.c_str());
    writeDefaults({0, 1});
    LoadLog(kThree);
    log.QueryByName("", true);

    // Holds the options as they stood when the dialog opened, before any change was applied to
    // them.
    struct Shown {
        std::vector<int16_t> items;
        std::string title;
        bool selectedRows = false;
    };
    // Opens the list report of a new results window, notes how its options start, and answers
    // with the change given (none: Cancel).
    auto listReport = [this](const std::function<void(CReportOptionsDlg*)>& change) {
        Shown shown;
        CObsSearchResultsDlg dialog(log);
        dialog.show();
        EXPECT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
        // One row is selected, so that the choice of the selected rows made in the first report
        // has a row behind it.
        ClickRow(dialog.List(), 0);
        WhenModalOf<CReportOptionsDlg>([&](CReportOptionsDlg* options) {
            shown.items = options->ChosenItems();
            shown.title = options->findChild<QLineEdit*>("edit293")->text().toStdString();
            shown.selectedRows = options->findChild<QRadioButton*>("radio720")->isChecked();
            // An empty function converts to false, which is how a call with {} asks for Cancel.
            // The start values have been noted by then, so a cancelled dialog reports them as
            // well.
            if (!change) return options->reject();
            change(options);
            // The hook for the report window is set before the options are accepted, because
            // accepting them leads to that window, and it has to be closed for the click to
            // return.
            WhenModalOf<CObsTabularReportDlg>([](CObsTabularReportDlg* report) { report->accept(); });
            options->accept();
        });
        Click(&dialog, "button643");
        return shown;
    };

    // The first window gets an extra item, a title and the selected rows. The first two must be
    // gone in the second window and the third must remain. How the row choice starts here is not
    // checked, because it lasts for the run and may come from an earlier test.
    const Shown first = listReport([](CReportOptionsDlg* options) {
        options->Available()->setCurrentItem(options->Available()->topLevelItem(7));
        options->OnAdd();
        options->findChild<QLineEdit*>("edit293")->setText("Winter");
        options->findChild<QRadioButton*>("radio720")->setChecked(true);
    });
    EXPECT_EQ(first.items, (std::vector<int16_t>{0, 1}));
    EXPECT_EQ(first.title, "");

    // A new window reads the default items again (changed meanwhile) and has no title; the rows
    // stay the selected ones.
    writeDefaults({7});
    const Shown second = listReport({});
    EXPECT_EQ(second.items, (std::vector<int16_t>{7}));
    EXPECT_EQ(second.title, "");
    EXPECT_TRUE(second.selectedRows);
}

TEST_F(ResultsWindow, ADoubleClickOpensTheReportAndNextStepsToTheLastResult) {
    LoadLog(kThree);
    log.QueryByName("", true);
    CObsSearchResultsDlg dialog(log);
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
    ASSERT_GT(dialog.Templates()->count(), 0);

    std::vector<std::pair<bool, bool>> enabled;  // "<<" and ">>" of each report shown
    // The function sets itself as the hook for the next report, so it is a named std::function
    // captured by reference and must outlive the whole chain. For three results it runs three
    // times: the first report has only ">>" enabled, the second both buttons, the third only "<<".
    std::function<void(CObservationDetailsDlg*)> step = [&](CObservationDetailsDlg* report) {
        QPushButton* previous = report->Button(CObservationDetailsDlg::IDC_PREVIOUS);
        QPushButton* next = report->Button(CObservationDetailsDlg::IDC_NEXT);
        enabled.emplace_back(previous->isEnabled(), next->isEnabled());
        if (next->isEnabled()) {
            WhenModalOf<CObservationDetailsDlg>(step);
            QTest::mouseClick(next, Qt::LeftButton);
        } else {
            // At the last result there is no further report to wait for. Rejecting this one ends
            // the chain and lets the double click below return.
            report->reject();
        }
    };
    WhenModalOf<CObservationDetailsDlg>(step);
    ClickRow(dialog.List(), 0, true);
    const std::vector<std::pair<bool, bool>> expected = {{false, true}, {true, true}, {true, false}};
    EXPECT_EQ(enabled, expected);
    // The list follows the report to the last row.
    const QModelIndexList selected = dialog.List()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 2);
}

TEST_F(ListEditors, ABarlowIsAddedWithItsDefaultsRenamedAndDeletedAfterTheWarning) {
    LoadLog({});
    CLogListDlg dialog(BarlowListTable(log));
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
    EXPECT_EQ(Items(dialog.List()), QStringList{"Barlow 2x"});

    // The body runs during the click on the add button below, not here. The refusal, the
    // correction and the final OK take place in one and the same dialog, which shows that a
    // refused value leaves it usable.
    WhenModalOf<CLogBarlowDlg>([&](CLogBarlowDlg* d) {
        EXPECT_EQ(Text(d, "edit253"), "New Barlow");
        EXPECT_EQ(Text(d, "edit614"), "2");
        Type(d, "edit614", "0");
        Click(d, "button1");  // a power of 0 is refused and the dialog stays
        EXPECT_EQ(messages.Count(), 1u);
        EXPECT_TRUE(d->isVisible());
        Type(d, "edit614", "3");
        Type(d, "edit253", "Triple");
        Choose(d, "combo610", 1);
        Click(d, "button1");
    });
    Click(&dialog, "button274");
    EXPECT_EQ(Items(dialog.List()), (QStringList{"Barlow 2x", "Triple"}));
    ASSERT_EQ(log.GetBarlowCount(), 2);
    BarlowInfo added;
    // A new record is appended, so it is at index 1, behind the "Barlow 2x" that the log started
    // with.
    ASSERT_TRUE(log.GetBarlowInfoAt(1, added));
    EXPECT_FLOAT_EQ(added.power, 3);

    WhenModalOf<CLogBarlowDlg>([&](CLogBarlowDlg* d) {
        EXPECT_EQ(Text(d, "edit253"), "Triple");
        Type(d, "edit253", "Triple lens");
        Click(d, "button1");
    });
    ClickItem(dialog.List(), 1);
    Click(&dialog, "button275");
    EXPECT_EQ(Items(dialog.List()), (QStringList{"Barlow 2x", "Triple lens"}));

    // The refusal of the power 0 is still recorded from the first dialog. Without clearing it the
    // count below would be 2 instead of 1.
    messages.Clear();
    ClickItem(dialog.List(), 0);
    messages.Answer(MsgAnswer::No);
    Click(&dialog, "button276");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages()[0].defaultAnswer, MsgAnswer::No);
    EXPECT_TRUE(messages.Messages()[0].text.starts_with("WARNING: Deleting a record will remove the Barlow"));
    EXPECT_EQ(log.GetBarlowCount(), 2);
    // The same entry is selected again and this time confirmed. The renamed lens then moves up to
    // row 0 as the only one left.
    ClickItem(dialog.List(), 0);
    messages.Answer(MsgAnswer::Yes);
    Click(&dialog, "button276");
    EXPECT_EQ(Items(dialog.List()), QStringList{"Triple lens"});
}

TEST_F(ListEditors, ATypeListEditsNamesAndAsksForASelection) {
    LoadLog({});
    CLogListDlg dialog(TypeListTable(log, kManufacturers));
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
    EXPECT_EQ(Items(dialog.List()), (QStringList{"Orion", "Tele Vue"}));
    // With no entry selected, the edit button has to answer with a message instead of opening the
    // name dialog.
    dialog.List()->clearSelection();
    Click(&dialog, "button275");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Please select an item in the list");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);

    WhenModalOf<CNameDlg>([&](CNameDlg* d) {
        Type(d, "edit183", "Vixen");
        Click(d, "button1");
    });
    Click(&dialog, "button274");
    EXPECT_EQ(Items(dialog.List()), (QStringList{"Orion", "Tele Vue", "Vixen"}));
    // The new name is appended at index 2, behind "Orion" at 0 and "Tele Vue" at 1. The existing
    // entries keep their indexes, which other records use to refer to them.
    EXPECT_EQ(log.GetTypeName(kManufacturers, 2), "Vixen");
}

TEST_F(ListEditors, ANewSiteStartsAtTheObserverAndAnglesRoundTripWithinHalfASecond) {
    LoadLog({});
    // The latitude is chosen so that it does not come out in whole seconds: 0.4778 degrees is
    // 1720.08 seconds, that is 28 minutes and 40.08 seconds, shown as 28 and 40. Read back, the
    // angle is 0.08 seconds smaller, well within the half second allowed below.
    host.observer.SetLatitude(51.4778);
    host.observer.SetLongitude(0.0);
    CLogListDlg dialog(SiteListTable(log, host.observer));
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));

    // At 0 degrees the longitude shows W.
    WhenModalOf<CLogSiteDlg>([&](CLogSiteDlg* d) {
        EXPECT_EQ(Text(d, "edit253"), "New Site");
        EXPECT_EQ(Text(d, "edit584") + " " + Text(d, "edit587") + " " + Text(d, "edit588"), "51 28 40");
        EXPECT_EQ(Text(d, "edit590"), "N");
        EXPECT_EQ(Text(d, "edit578") + " " + Text(d, "edit580") + " " + Text(d, "edit582"), "0 0 0");
        EXPECT_EQ(Text(d, "edit218"), "W");
        // 90 degrees 30 minutes is refused; the dialog stays.
        Type(d, "edit584", "90");
        Type(d, "edit587", "30");
        Click(d, "button1");
        EXPECT_EQ(messages.Count(), 1u);
        EXPECT_TRUE(d->isVisible());
        // Only the degrees and minutes were changed for the refusal. Setting them back to 51 and
        // 28, with the seconds still at 40, restores the angle the dialog opened with.
        Type(d, "edit584", "51");
        Type(d, "edit587", "28");
        Click(d, "button1");
    });
    Click(&dialog, "button274");
    // The log starts with two sites, so the new one is the third and is at index 2.
    ASSERT_EQ(log.GetSiteCount(), 3);
    SiteInfo added;
    ASSERT_TRUE(log.GetSiteInfoAt(2, added));
    EXPECT_EQ(added.name, "New Site");
    EXPECT_LE(std::fabs(added.latitude - 51.4778), 0.5 / 3600);
    // An exact comparison is possible here, because 0 0 0 reads back as zero without rounding. The
    // hemisphere letter makes no difference, since a negative zero also compares equal to 0.0.
    EXPECT_EQ(added.longitude, 0.0);

    // The stored Garden (51.4778 N, 0.0014 W) shows 51 28 40 and 0 0 5 W, and OK keeps it within
    // half a second.
    WhenModalOf<CLogSiteDlg>([&](CLogSiteDlg* d) {
        EXPECT_EQ(Text(d, "edit584") + " " + Text(d, "edit587") + " " + Text(d, "edit588"), "51 28 40");
        EXPECT_EQ(Text(d, "edit578") + " " + Text(d, "edit580") + " " + Text(d, "edit582"), "0 0 5");
        EXPECT_EQ(Text(d, "edit218"), "W");
        Click(d, "button1");
    });
    ClickItem(dialog.List(), 0);
    Click(&dialog, "button275");
    SiteInfo garden;
    ASSERT_TRUE(log.GetSiteInfoAt(0, garden));
    EXPECT_LE(std::fabs(garden.latitude - 51.4778), 0.5 / 3600);
    // West longitudes are stored as positive numbers: the dialog shows this site's 0.0014 as W. It
    // is 5.04 seconds of arc, shown as 5, so the value read back differs by 0.04 seconds.
    EXPECT_LE(std::fabs(garden.longitude - 0.0014), 0.5 / 3600);
}

// Every number the equipment and site records store as a float opens as it was typed, the
// shortest decimal that reads back as the same float ("1.2", not "1.20000004768372"), and OK
// without a change stores exactly the float that was there.
TEST_F(ListEditors, StoredNumbersOpenAsTheyWereTyped) {
    LoadLogWithTwoOfEachType({});
    // One row for each number under test. The limits are those within which the test expects the
    // dialog to accept a value; typed values outside them are skipped for that field.
    struct Field {
        const char* what;
        const char* edit;
        float low, high;
        std::function<QDialog*(float)> open;   // the details dialog of a record holding the value
        std::function<float(QDialog*)> taken;  // the value the dialog took on OK
    };
    // The four makers below fill the other fields with values the dialog accepts, so that OK
    // depends on the number under test alone. They return a bare pointer, which the loop takes
    // over in a unique_ptr.
    const auto barlow = [this](float power) {
        BarlowInfo r;
        r.id = 0;
        r.name = "Barlow";
        r.manufacturer = 0;
        r.power = power;
        return new CLogBarlowDlg(log, r);
    };
    const auto eyepiece = [this](float focal, float field, float barrel) {
        EyepieceInfo r;
        r.id = 0;
        r.name = "Eyepiece";
        r.manufacturer = r.eyepieceType = 0;
        r.focalLength = focal;
        r.apparentField = field;
        r.barrel = barrel;
        return new CLogEyepieceDlg(log, r);
    };
    const auto instrument = [this](float aperture, float ratio) {
        InstrumentInfo r;
        r.id = 0;
        r.name = "Instrument";
        r.manufacturer = r.instrumentType = r.mountType = 0;
        r.aperture = aperture;
        r.focalRatio = ratio;
        return new CLogInstrumentDlg(log, r);
    };
    const auto site = [this](float height) {
        SiteInfo r;
        r.id = 0;
        r.name = "Site";
        r.latitude = 51.4778;
        r.height = height;
        return new CLogSiteDlg(r, &host.observer);
    };
    // The control names belong to their dialog: "edit614" is the power in the Barlow dialog and
    // the focal ratio in the instrument dialog. Each cast is valid because the row's own open
    // function made a dialog of just that type.
    const Field fields[] = {
        {"Barlow power", "edit614", 0.01f, 1000, [&](float v) { return barlow(v); },
         [](QDialog* d) { return static_cast<CLogBarlowDlg*>(d)->Record().power; }},
        {"eyepiece focal length", "edit255", 0, 99999, [&](float v) { return eyepiece(v, 50, 1.25f); },
         [](QDialog* d) { return static_cast<CLogEyepieceDlg*>(d)->Record().focalLength; }},
        {"eyepiece apparent field", "edit256", 0, 180, [&](float v) { return eyepiece(20, v, 1.25f); },
         [](QDialog* d) { return static_cast<CLogEyepieceDlg*>(d)->Record().apparentField; }},
        {"eyepiece barrel", "edit257", 0, 9999, [&](float v) { return eyepiece(20, 50, v); },
         [](QDialog* d) { return static_cast<CLogEyepieceDlg*>(d)->Record().barrel; }},
        {"instrument aperture", "edit613", 0, 99999, [&](float v) { return instrument(v, 8); },
         [](QDialog* d) { return static_cast<CLogInstrumentDlg*>(d)->Record().aperture; }},
        {"instrument focal ratio", "edit614", 0, 99999, [&](float v) { return instrument(150, v); },
         [](QDialog* d) { return static_cast<CLogInstrumentDlg*>(d)->Record().focalRatio; }},
        {"site height", "edit184", -32000, 32000, [&](float v) { return site(v); },
         [](QDialog* d) { return static_cast<CLogSiteDlg*>(d)->Record().height; }},
    };
    // The float the record holds for what the user typed, and the text it shows again.
    const struct {
        float stored;
        const char* shown;
    } typed[] = {
        {1.2f, "1.2"},       {32.43f, "32.43"}, {0.1f, "0.1"},         {0.3f, "0.3"},
        {6.3f, "6.3"},       {1.25f, "1.25"},   {2.0f, "2"},           {0.01f, "0.01"},
        {123.4f, "123.4"},   {0.0f, "0"},       {1000.0f, "1000"},     {1.0f / 3, "0.33333334"},
        {99999.0f, "99999"}, {-25.7f, "-25.7"}, {31999.9f, "31999.9"},
    };
    for (const Field& field : fields) {
        for (const auto& t : typed) {
            // Values on a limit are kept, so 0.01 and 1000 are both tried as a Barlow power, while
            // 0 is skipped for it. The value -25.7 is left to the site height, the one field with
            // a negative lower limit.
            if (t.stored < field.low || t.stored > field.high) continue;
            SCOPED_TRACE(std::string(field.what) + " " + t.shown);
            std::unique_ptr<QDialog> dialog(field.open(t.stored));
            dialog->show();
            EXPECT_EQ(Text(dialog.get(), field.edit).toStdString(), t.shown);
            Click(dialog.get(), "button1");
            EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
            // The bits are compared, because EXPECT_FLOAT_EQ accepts neighbouring floats and would
            // hide a small change made by the trip through text. The record can still be read
            // after OK, since the dialog is closed but not yet deleted.
            EXPECT_EQ(std::bit_cast<uint32_t>(field.taken(dialog.get())), std::bit_cast<uint32_t>(t.stored))
                << field.taken(dialog.get());
            // Cleared for each value, so that a message about one of them does not fail the values
            // that follow.
            messages.Clear();
        }
    }

    // The eyepiece list opens the stored record the same way.
    ASSERT_TRUE(log.AddEyepiece("Zoom", 0, 0, 32.43f, 1.2f, 1.25f, ""));
    CLogListDlg list(EyepieceListTable(log));
    list.show();
    ASSERT_TRUE(WaitUntil([&] { return list.isVisible(); }));
    // The text is collected outside the hook and compared after the click. If the dialog never
    // opened, the string would stay empty and the comparison would fail.
    QString shown;
    WhenModalOf<CLogEyepieceDlg>([&](CLogEyepieceDlg* d) {
        shown = Text(d, "edit255") + " " + Text(d, "edit256") + " " + Text(d, "edit257");
        d->reject();
    });
    ClickItem(list.List(), list.List()->count() - 1);
    Click(&list, "button275");
    EXPECT_EQ(shown.toStdString(), "32.43 1.2 1.25");
}

TEST_F(DatabaseSheet, ThePageIsRememberedAfterCancelAndUtStartsTheNextObservationAtUt) {
    const std::string folder = MakeScratchFolder("sheet");
    WindowLogFixture({}).Load(log, "sheet-log");
    CObjectNotes notes;
    // Writes a notes file that holds no notes, so that Load succeeds and the sheet has both
    // databases to show.
    WriteFileBytes(folder + "/Notes.cdb",
                   LeBytes().raw("CorvexNotesDB").i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).data);
    notes.SetPath(folder + "/Notes.cdb");
    ASSERT_TRUE(notes.Load());
    // Starts from the option other than UT, which is 0, so that both the Cancel that must leave it
    // alone and the OK that must change it can be seen.
    log.GetSearchCriteria().timeOption = 1;

    WhenModalOf<CDatabaseSheet>([&](CDatabaseSheet* d) {
        QTabWidget* pages = d->Pages();
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
        Click(d, "button2");
    });
    // Cancel makes the call return false and leaves the search criteria as they were, yet the page
    // is remembered: the sheet opened next must start on page 2.
    EXPECT_FALSE(RunDatabaseSheet(nullptr, log, notes));
    EXPECT_EQ(CDatabaseSheet::LastPage(), 2);
    EXPECT_EQ(log.GetSearchCriteria().timeOption, 1);

    WhenModalOf<CDatabaseSheet>([&](CDatabaseSheet* d) {
        EXPECT_EQ(d->Pages()->currentIndex(), 2);
        // The sheet opens on the remembered page, so the test first has to go to page 0, where the
        // UT button is. A control on a hidden page would not be visible to the check below.
        QTest::mouseClick(d->Pages()->tabBar(), Qt::LeftButton, {},
                          d->Pages()->tabBar()->tabRect(0).center());
        EXPECT_EQ(d->Pages()->currentIndex(), 0);
        auto* ut = Child<QRadioButton>(d, "radio723");
        EXPECT_TRUE(ut->isVisible());
        ut->setFocus();
        // The space key on the focused button chooses it, which tests the keyboard way in place of
        // a click.
        QTest::keyClick(ut, Qt::Key_Space);
        EXPECT_TRUE(ut->isChecked());
        Click(d, "button1");
    });
    EXPECT_TRUE(RunDatabaseSheet(nullptr, log, notes));
    EXPECT_EQ(log.GetSearchCriteria().timeOption, 0);
    EXPECT_EQ(messages.Count(), 0u);

    // The observer's clock is local time two hours ahead of UT: the editor starts at UT.
    host.observer.SetTimeDifference(120);
    host.observer.SetTime(0, 30, 22, 15, 3, 2024);
    int second = 0;
    LogDateTime ut;
    // The expected time is taken from the observer itself: 22:30 on a clock two hours ahead is
    // 20:30 UT. The last check of the test makes sure that the two hours differ, since otherwise
    // an editor starting at local time would pass too.
    host.observer.GetUTC(second, ut.minute, ut.hour, ut.day, ut.month, ut.year);
    QDateTime shown;
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        shown = Child<QDateTimeEdit>(d, "date178")->dateTime();
        Click(d, "button2");
    });
    // The call opens the editor, where the hook notes the time shown and presses Cancel.
    log.LogObservation("M 33", 1, host.observer, 0, 0, 0, 0, 9999);
    EXPECT_EQ(shown, QDateTime(QDate(ut.year, ut.month, ut.day), QTime(ut.hour, ut.minute)));
    EXPECT_NE(ut.hour, 22);
}

TEST_F(ResultsWindow, InfoAsksForOneRowAndARenameMovesTheObservationWhileACaseChangeStays) {
    LoadLog(kThree);
    log.QueryByName("", true);
    CObsSearchResultsDlg dialog(log);
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
    QTableView* list = dialog.List();
    // Clicks a few pixels inside the header of column 1 to sort by it, as a user would. The names
    // are read from that same column, and the rows expected below depend on this order.
    QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(list->columnViewportPosition(1) + 4, list->horizontalHeader()->height() / 2));
    ASSERT_EQ(dialog.Model()->SortColumn(), 1);
    const auto names = [&] {
        QStringList shown;
        for (int row = 0; row < dialog.Model()->rowCount(); ++row)
            shown << dialog.Model()->index(row, 1).data().toString();
        return shown;
    };
    ASSERT_EQ(names(), (QStringList{"M 31", "M 42", "NGC 253"}));

    // Two rows chosen: Info refuses and opens no editor.
    ClickRow(list, 0);
    const QRect third = list->visualRect(dialog.Model()->index(2, 0));
    // With Ctrl held the click adds row 2 to the selection instead of replacing row 0, which
    // leaves two rows that are not next to each other.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, third.center());
    ASSERT_EQ(list->selectionModel()->selectedRows().size(), 2);
    Click(&dialog, "button633");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              "You can display information about a single observation\nat a time. Please select one item "
              "from the list, then\nclick the \"Info\" button.");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    EXPECT_FALSE(log.IsModified());

    // The list is in name order, compared case-sensitively; each row names the observation it
    // shows, and the selection is on the row of the one just edited.
    const auto rowNamed = [&](const QString& name) { return static_cast<int>(names().indexOf(name)); };
    const auto expectRows = [&](const QStringList& expected, const QString& chosen) {
        ASSERT_EQ(names(), expected);
        ObservationRecord shown;
        for (int row = 0; row < dialog.Model()->rowCount(); ++row) {
            // The row is followed back to the log. A list that showed the right names but still
            // held the indexes from before the move would lead to other records and fail here.
            ASSERT_TRUE(log.GetObservationAt(dialog.Model()->ObservationAt(row), shown));
            EXPECT_EQ(QString::fromLatin1(shown.name), expected[row]);
        }
        const QModelIndexList selected = list->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.front().row(), rowNamed(chosen));
    };
    // Lists the names in the order of the log itself, which may differ from the order of the
    // window, as the first rename shows.
    const auto storedNames = [&] {
        std::vector<std::string> stored;
        ObservationRecord r;
        for (int i = 0; i < log.GetObservationCount(); ++i)
            if (log.GetObservationAt(i, r)) stored.emplace_back(r.name);
        return stored;
    };
    // Renames through the window: a plain click on the row replaces any earlier selection with
    // that one row, and Info then opens the editor on it.
    const auto rename = [&](const QString& from, const QString& to) {
        ClickRow(list, rowNamed(from));
        WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
            EXPECT_EQ(Text(d, "edit253"), from);
            Type(d, "edit253", to);
            Click(d, "button1");
        });
        Click(&dialog, "button633");
    };

    // Only the case changed: the observation keeps its place in the log.
    rename("M 31", "m 31");
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"m 31", "M 42", "NGC 253"}));
    // In a case-sensitive order a small "m" comes after a capital "N", so "m 31" goes from the
    // first row of the window to the last, while in the log it stays first.
    expectRows({"M 42", "NGC 253", "m 31"}, "m 31");

    // Renamed NGC 224 it moves between M 42 and NGC 253, in the log and in the list.
    rename("m 31", "NGC 224");
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"M 42", "NGC 224", "NGC 253"}));
    expectRows({"M 42", "NGC 224", "NGC 253"}, "NGC 224");
    // The renamed observation remains one of the three results although its index changed, and the
    // one message counted below is still the refusal from the beginning.
    EXPECT_EQ(log.GetSelectedCount(), 3);
    EXPECT_EQ(messages.Count(), 1u);
}

TEST_F(ListEditors, AnEyepieceIsAddedWithItsDefaultsEditedAndDeletedWithTheRefusals) {
    LoadLogWithTwoOfEachType(kThree);
    CLogListDlg dialog(EyepieceListTable(log));
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
    EXPECT_EQ(Items(dialog.List()), QStringList{"Plossl 25"});

    bool added = false;
    WhenModalOf<CLogEyepieceDlg>([&](CLogEyepieceDlg* d) {
        EXPECT_EQ(Text(d, "edit253"), "New Eyepiece");
        EXPECT_EQ(Text(d, "edit255") + " " + Text(d, "edit256") + " " + Text(d, "edit257"), "20 50 1.25");
        // Both lists offer two entries, so nothing is chosen in advance and each must be asked
        // for, as the refusals below show.
        EXPECT_EQ(Child<QComboBox>(d, "combo610")->currentIndex(), -1);
        EXPECT_EQ(Child<QComboBox>(d, "combo611")->currentIndex(), -1);
        // Two fields are wrong at once, the apparent field by one above its limit of 180 and the
        // name by being empty. The first message shows that the number is checked before the name.
        Type(d, "edit256", "181");
        Type(d, "edit253", "");
        ExpectRefusals(d, {
                              {[] {}, "Please enter a number between 0 and 180."},
                              {[&] { Type(d, "edit256", "82"); }, "Please enter an eyepiece name."},
                              {[&] { Type(d, "edit253", "Wide 9"); }, "Please select a manufacturer."},
                              {[&] { Choose(d, "combo610", 1); }, "Please select an eyepiece type."},
                          });
        // The type is chosen outside the steps, because it settles the last refusal and the next
        // OK is meant to succeed.
        Choose(d, "combo611", 0);
        Type(d, "edit255", "9");
        Click(d, "button1");
        // Whether OK was taken is noted inside the hook, while the dialog still exists: an
        // accepted dialog is hidden, a refused one is still visible.
        added = !d->isVisible();
    });
    Click(&dialog, "button274");
    EXPECT_TRUE(added);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(Items(dialog.List()), (QStringList{"Plossl 25", "Wide 9"}));
    EyepieceInfo info;
    ASSERT_TRUE(log.GetEyepieceInfoAt(1, info));
    EXPECT_EQ(info.manufacturer, 1);
    EXPECT_EQ(info.eyepieceType, 0);
    EXPECT_FLOAT_EQ(info.focalLength, 9);
    EXPECT_FLOAT_EQ(info.apparentField, 82);
    EXPECT_FLOAT_EQ(info.barrel, 1.25f);

    // Editing shows the record; Cancel keeps it, OK stores the change.
    for (const bool confirm : {false, true}) {
        WhenModalOf<CLogEyepieceDlg>([&](CLogEyepieceDlg* d) {
            EXPECT_EQ(Text(d, "edit253"), "Wide 9");
            EXPECT_EQ(Child<QComboBox>(d, "combo610")->currentText(), "Tele Vue");
            EXPECT_EQ(Child<QComboBox>(d, "combo611")->currentText(), "Plossl");
            Type(d, "edit257", "2");
            Click(d, confirm ? "button1" : "button2");
        });
        ClickItem(dialog.List(), 1);
        Click(&dialog, "button275");
        ASSERT_TRUE(log.GetEyepieceInfoAt(1, info));
        EXPECT_FLOAT_EQ(info.barrel, confirm ? 2.0f : 1.25f) << confirm;
    }

    // Delete: the eyepiece's warning, No as the default; No keeps it, Yes deletes it.
    ClickItem(dialog.List(), 1);
    messages.Answer(MsgAnswer::No);
    Click(&dialog, "button276");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Messages()[0].text,
        "WARNING: Deleting an eyepiece will remove the eyepiece\nname from all records in the observing "
        "log which refer to\nthat eyepiece. The deletion operation cannot be reversed.\nProceed with "
        "deletion?");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages()[0].defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(log.GetEyepieceCount(), 2);
    ClickItem(dialog.List(), 1);
    messages.Answer(MsgAnswer::Yes);
    Click(&dialog, "button276");
    EXPECT_EQ(Items(dialog.List()), QStringList{"Plossl 25"});

    // An eyepiece gone from the log behind the list: editing says so with the error icon,
    // deleting with the warning icon.
    ASSERT_TRUE(log.DeleteEyepiece(0));
    messages.Clear();
    ClickItem(dialog.List(), 0);
    Click(&dialog, "button275");
    ClickItem(dialog.List(), 0);
    messages.Answer(MsgAnswer::Yes);
    Click(&dialog, "button276");
    // The three messages are the edit's error, the question before the deletion, and the
    // deletion's warning. The question in between is skipped by the checks, which look at the
    // first and the third.
    ASSERT_EQ(messages.Count(), 3u);
    EXPECT_EQ(messages.Messages()[0].text, "Record not found");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    EXPECT_EQ(messages.Messages()[2].text, "Record not found");
    EXPECT_EQ(messages.Messages()[2].icon, MsgIcon::Warning);
    // After the failed deletion the stale row has left the list too.
    EXPECT_EQ(dialog.List()->count(), 0);
}

TEST_F(ListEditors, AnInstrumentIsAddedWithItsDefaultsEditedByDoubleClickAndDeletedAfterTheWarning) {
    LoadLogWithTwoOfEachType(kThree);
    CLogListDlg dialog(InstrumentListTable(log));
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
    EXPECT_EQ(Items(dialog.List()), QStringList{"Newtonian"});

    // Nothing selected: edit and delete ask for a selection.
    dialog.List()->clearSelection();
    Click(&dialog, "button275");
    Click(&dialog, "button276");
    ASSERT_EQ(messages.Count(), 2u);
    for (const MessageRequest& m : messages.Messages()) {
        EXPECT_EQ(m.text, "Please select an item in the list");
        EXPECT_EQ(m.icon, MsgIcon::Warning);
    }
    messages.Clear();

    bool added = false;
    WhenModalOf<CLogInstrumentDlg>([&](CLogInstrumentDlg* d) {
        EXPECT_EQ(Text(d, "edit253"), "New Instrument");
        EXPECT_EQ(Text(d, "edit613") + " " + Text(d, "edit614"), "150 8");
        for (const char* combo : {"combo610", "combo611", "combo612"})
            EXPECT_EQ(Child<QComboBox>(d, combo)->currentIndex(), -1) << combo;
        // All three fields are wrong together: a number below the range, a text that is no number,
        // and an empty name. The messages then come in the order aperture, focal ratio, name,
        // followed by the three lists from top to bottom.
        Type(d, "edit613", "-1");
        Type(d, "edit614", "f/8");
        Type(d, "edit253", "");
        ExpectRefusals(d, {
                              {[] {}, "Please enter a number between 0 and 99999."},
                              {[&] { Type(d, "edit613", "102"); }, "Please enter a number."},
                              {[&] { Type(d, "edit614", "6.5"); }, "Please enter an instrument name."},
                              {[&] { Type(d, "edit253", "Refractor 102"); }, "Please select a manufacturer."},
                              {[&] { Choose(d, "combo610", 0); }, "Please select an instrument type."},
                              {[&] { Choose(d, "combo611", 0); }, "Please select a mount type."},
                          });
        Choose(d, "combo612", 0);
        Click(d, "button1");
        added = !d->isVisible();
    });
    Click(&dialog, "button274");
    EXPECT_TRUE(added);
    EXPECT_EQ(Items(dialog.List()), (QStringList{"Newtonian", "Refractor 102"}));
    InstrumentInfo info;
    ASSERT_TRUE(log.GetInstrumentInfoAt(1, info));
    EXPECT_EQ(std::vector<int32_t>({info.manufacturer, info.instrumentType, info.mountType}),
              std::vector<int32_t>({0, 0, 0}));
    EXPECT_FLOAT_EQ(info.aperture, 102);
    EXPECT_FLOAT_EQ(info.focalRatio, 6.5f);

    // A double click edits.
    WhenModalOf<CLogInstrumentDlg>([&](CLogInstrumentDlg* d) {
        EXPECT_EQ(Text(d, "edit253"), "Newtonian");
        EXPECT_EQ(Text(d, "edit613") + " " + Text(d, "edit614"), "200 5");
        Type(d, "edit614", "4.8");
        Click(d, "button1");
    });
    // The entry is pressed once and then double-clicked in the same place. The details dialog
    // opens during the second event, so the hook above has to be set already.
    ClickItem(dialog.List(), 0);
    const QRect first = dialog.List()->visualItemRect(dialog.List()->item(0));
    QTest::mouseDClick(dialog.List()->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_TRUE(log.GetInstrumentInfoAt(0, info));
    EXPECT_FLOAT_EQ(info.focalRatio, 4.8f);
    EXPECT_EQ(info.name, "Newtonian");

    ClickItem(dialog.List(), 0);
    messages.Answer(MsgAnswer::Yes);
    Click(&dialog, "button276");
    // The earlier messages were cleared, once after the requests for a selection and once at the
    // end of the refusals, so the question is the only message here.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              "WARNING: Deleting an instrument will remove the instrument\nname from all records in the "
              "observing log which refer to\nthat instrument. The deletion operation cannot be "
              "reversed.\nProceed with deletion?");
    EXPECT_EQ(messages.Messages()[0].defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(Items(dialog.List()), QStringList{"Refractor 102"});
    // The observations made with it keep their reference, which now names nothing.
    ObservationRecord record;
    // The first observation was logged with the instrument just deleted. The check shows that
    // deleting leaves the number in the observation as it was.
    ASSERT_TRUE(log.GetObservationAt(0, record));
    EXPECT_EQ(record.instrument, 0);
}

// A new record's type lists: a list of a single entry has it chosen, so that OK takes the new
// record at once (a first log's only manufacturer is "Unknown"); with two entries the user
// chooses.
TEST_F(ListEditors, ANewRecordHasTheOnlyEntryOfATypeListChosen) {
    // The lists differ on purpose: one manufacturer, one mount type and one eyepiece type, but two
    // instrument types. The instrument dialog thus shows both behaviours side by side.
    LogFixture f = WindowLogFixture({});
    f.manufacturers = {"Unknown"};
    f.instrumentTypes = {"Reflector", "Refractor"};
    f.mountTypes = {"Dobsonian"};
    f.eyepieceTypes = {"Plossl"};
    f.Load(log, "window-log");
    struct Case {
        const char* what;
        LogListTable table;
        std::vector<std::pair<const char*, QString>> combos;  // control, text chosen ("" none)
        // Returns the manufacturer of the record at index 1, where the added one is expected, or
        // -2 if there is none. The value -2 cannot be mistaken for the expected index 0.
        std::function<int32_t()> addedManufacturer;
    } const cases[] = {
        {"Barlow lens",
         BarlowListTable(log),
         {{"combo610", "Unknown"}},
         [this] {
             BarlowInfo info;
             return log.GetBarlowInfoAt(1, info) ? info.manufacturer : -2;
         }},
        {"eyepiece",
         EyepieceListTable(log),
         {{"combo610", "Unknown"}, {"combo611", "Plossl"}},
         [this] {
             EyepieceInfo info;
             return log.GetEyepieceInfoAt(1, info) ? info.manufacturer : -2;
         }},
        {"instrument",
         InstrumentListTable(log),
         {{"combo610", "Unknown"}, {"combo611", ""}, {"combo612", "Dobsonian"}},
         [this] {
             InstrumentInfo info;
             return log.GetInstrumentInfoAt(1, info) ? info.manufacturer : -2;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLogListDlg dialog(c.table);
        dialog.show();
        ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
        bool added = false;
        // The hook takes a plain QDialog, because the three cases open three different types of
        // details dialog.
        WhenModalOf<QDialog>([&](QDialog* d) {
            for (const auto& [name, chosen] : c.combos) {
                const auto* combo = Child<QComboBox>(d, name);
                ASSERT_NE(combo, nullptr);
                EXPECT_EQ(combo->currentText().toStdString(), chosen.toStdString()) << name;
                // The text alone could not tell an unchosen list from a chosen entry with a blank
                // name, so the index is checked as well: it must be 0 or more exactly when a text
                // is expected.
                EXPECT_EQ(combo->currentIndex() >= 0, !chosen.isEmpty()) << name;
            }
            // The instrument type, of two, is the user's to choose.
            if (d->findChild<QComboBox*>("combo612")) Choose(d, "combo611", 1);
            Click(d, "button1");
            added = !d->isVisible();
            // If OK was refused the dialog is closed here, since the click that opened it does not
            // return while it is open. The failure is then reported by the check after the click.
            if (!added) d->reject();
        });
        Click(&dialog, "button274");
        EXPECT_TRUE(added);
        EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
        EXPECT_EQ(c.addedManufacturer(), 0);
        messages.Clear();
    }
}

TEST_F(ListEditors, TheSiteDialogRefusesAnglesWithTheLocationDialogsMessages) {
    LoadLog({});
    // Each angle is given as the degrees, minutes and seconds typed into its three fields.
    struct Case {
        QString latitude[3], longitude[3];
    };
    const Case cases[] = {
        {{"90", "30", "0"}, {"0", "0", "0"}},     // more than 90 degrees from parts in range
        {{"90", "0", "1"}, {"0", "0", "0"}},      // by a second
        {{"91", "0", "0"}, {"0", "0", "0"}},      // a part out of range
        {{"45", "60", "0"}, {"0", "0", "0"}},     // minutes
        {{"45", "", "0"}, {"0", "0", "0"}},       // nothing typed
        {{"45", "0", "0"}, {"180", "0", "1"}},    // more than 180 degrees
        {{"45", "0", "0"}, {"181", "0", "0"}},    // a part out of range
        {{"45", "0", "0"}, {"10", "x", "0"}},     // not a number
        {{"90", "30", "0"}, {"180", "30", "0"}},  // the latitude first
    };
    // Types one case into a dialog and returns the message OK gives. The six fields are the
    // latitude's three followed by the longitude's three, so i + 3 is the longitude part matching
    // latitude part i. Unless there is exactly one message the result is empty, and the caller
    // rejects an empty expected text, so two silent dialogs do not count as agreeing.
    const auto refusal = [&](QDialog* d, const std::vector<QString>& fields, const Case& c,
                             QAbstractButton* ok) -> std::string {
        for (int i = 0; i < 3; ++i) {
            Type(d, fields[static_cast<size_t>(i)], c.latitude[i]);
            Type(d, fields[static_cast<size_t>(i + 3)], c.longitude[i]);
        }
        messages.Clear();
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(messages.Count(), 1u);
        if (messages.Count() != 1) return {};
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
        return messages.Messages()[0].text;
    };
    const std::vector<QString> siteFields = {"edit584", "edit587", "edit588",
                                             "edit578", "edit580", "edit582"};
    const std::vector<QString> locationFields = {"ctl102", "ctl103", "ctl104", "ctl105", "ctl108", "ctl109"};

    // Both dialogs are opened with show and not as modal ones, so the test can type into them in
    // turn without hooks. They stay open for all cases, and each case fills all six fields, so
    // nothing is left over from the case before.
    CLogSiteDlg site(SiteInfo{}, &host.observer);
    site.show();
    CLocationDlg location{LocationDlgData{}};
    location.show();
    ASSERT_TRUE(WaitUntil([&] { return site.isVisible() && location.isVisible(); }));
    QAbstractButton* locationOk = location.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    for (const Case& c : cases) {
        // The expected text comes from the location dialog at run time. A change of wording there
        // makes this test fail until the site dialog says the same.
        const std::string expected = refusal(&location, locationFields, c, locationOk);
        const std::string shown = refusal(&site, siteFields, c, Child<QAbstractButton>(&site, "button1"));
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(shown, expected) << c.latitude[0].toStdString() << " " << c.longitude[0].toStdString();
    }
    EXPECT_EQ(log.GetSiteCount(), 2);
}

namespace {

// When the other copy of the program, sharing the window log, saved its change against a record
// this copy deletes in its list.
enum class OtherSaves {
    BeforeTheDelete,     // the delete's own save takes the change in
    AfterTheDelete,      // the next change in the same list takes it in
    AfterTheListClosed,  // an observation logged here takes it in; the list opened next shows it
};

// One case of the test below. The functions are plain pointers, so the table can use lambdas
// without captures. The names "deleted" and "shownAs" differ where the other copy also renamed the
// record, and "reason" is the end of the sentence the user is shown.
struct CameBack {
    const char* name;
    LogListTable (*table)(CObservingLog& log, CObserverDoc& observer);
    const char* deleted;  // the entry deleted here, the second of its list
    void (*change)(CObservingLog& other);
    const char* shownAs;  // its name when it is back
    const char* reason;
    OtherSaves when;
};

// What the other copy logs that refers to the second site or Barlow.
void LogM13(CObservingLog& other, int32_t site, int32_t barlow) {
    ObservationRecord m13;
    m13.SetName("M 13");
    m13.site = site;
    m13.barlow = barlow;
    ASSERT_GE(other.AddObservation(m13), 0);
}

// Index 1 is "Hill", the entry the site cases delete, and -1 stands for no Barlow lens.
void LogM13AtTheSecondSite(CObservingLog& other) {
    LogM13(other, 1, -1);
}

void LogM13WithTheSecondBarlow(CObservingLog& other) {
    LogM13(other, -1, 1);
}

// All changes by the other copy refer to index 1, which is the row the test deletes: the site
// "Hill", the manufacturer "Tele Vue" or the lens "Barlow 3x". An entry added in front of them in
// the fixture would break these cases.
const CameBack kCameBack[] = {
    {"SiteUsedBeforeTheDelete",
     [](CObservingLog& log, CObserverDoc& observer) { return SiteListTable(log, observer); }, "Hill",
     LogM13AtTheSecondSite, "Hill", "an observation saved by that copy was made there",
     OtherSaves::BeforeTheDelete},
    {"SiteUsedAfterTheDelete",
     [](CObservingLog& log, CObserverDoc& observer) { return SiteListTable(log, observer); }, "Hill",
     LogM13AtTheSecondSite, "Hill", "an observation saved by that copy was made there",
     OtherSaves::AfterTheDelete},
    {"SiteRenamedWhileTheListWasClosed",
     [](CObservingLog& log, CObserverDoc& observer) { return SiteListTable(log, observer); }, "Hill",
     [](CObservingLog& other) { ASSERT_TRUE(other.EditSite(1, "Hill top", -33.8568, -151.2, 100, "")); },
     "Hill top", "that copy changed it after it was deleted here", OtherSaves::AfterTheListClosed},
    {"MakerUsedBeforeTheDelete",
     [](CObservingLog& log, CObserverDoc&) { return TypeListTable(log, kManufacturers); }, "Tele Vue",
     [](CObservingLog& other) { ASSERT_TRUE(other.AddEyepiece("Nagler 13", 1, 0, 13, 82, 1.25f, "")); },
     "Tele Vue", "equipment saved by that copy is made by it", OtherSaves::BeforeTheDelete},
    {"BarlowUsedAfterTheDelete", [](CObservingLog& log, CObserverDoc&) { return BarlowListTable(log); },
     "Barlow 3x", LogM13WithTheSecondBarlow, "Barlow 3x",
     "an observation saved by that copy was made with it", OtherSaves::AfterTheDelete},
};

// GoogleTest finds this function through the namespace of CameBack, so it has to stay in the same
// one. It makes a failing case print its name instead of the bytes of the structure.
void PrintTo(const CameBack& c, std::ostream* out) {
    *out << c.name;
}

class ListEditorsCameBack : public LogWindowsFixture, public ::testing::WithParamInterface<CameBack> {};

}  // namespace

// Another copy of the program saved a change that keeps a record this copy deletes in its list:
// the list shows the record again, selected, and says why, once.
TEST_P(ListEditorsCameBack, AListShowsARecordAnotherCopyKeptAndSaysWhyOnce) {
    const CameBack& c = GetParam();
    LogFixture fixture = WindowLogFixture(kThree);
    // The window log has one Barlow lens. The second gives the Barlow case a row 1 to delete, as
    // the sites and manufacturers already have.
    fixture.barlows.push_back({"Barlow 3x", -1, 3});
    fixture.Load(log, "came-back");
    // Every change made in the list is now written to the shared file at once, and it is during
    // such a save that the other copy's change is taken in.
    log.SetSaveEachChange(true);
    CObservingLog other;
    other.SetPath(log.GetPath());
    // The other copy reads the file before anything is deleted, so it still holds the record and
    // can refer to it when it saves later.
    ASSERT_TRUE(other.Load());
    const auto otherSaves = [&] {
        c.change(other);
        ASSERT_TRUE(other.SaveIfModified(false));
    };
    // Picks out the information messages, since the question asked before the deletion is recorded
    // as well and is not part of what is tested here.
    const auto infos = [&] {
        std::vector<std::string> texts;
        for (const MessageRequest& message : messages.Messages())
            if (message.icon == MsgIcon::Information) texts.push_back(message.text);
        return texts;
    };
    // The whole text is expected as a list of one element, so a second message or a second record
    // named in the first would fail the comparison.
    const std::vector<std::string> told = {StrFormat(
        "Back in the list after you deleted it here, because another copy of Corvex that shares this "
        "observing log kept it:\n\n\"%s\": %s.\n\nDelete it again if it is no longer needed; records "
        "that refer to it will then show no name.",
        c.shownAs, c.reason)};

    auto dialog = std::make_unique<CLogListDlg>(c.table(log, host.observer));
    dialog->show();
    ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible(); }));
    // Makes sure that row 1 is the record meant by the case before it is deleted.
    ASSERT_EQ(Items(dialog->List()).at(1).toStdString(), c.deleted);
    if (c.when == OtherSaves::BeforeTheDelete) otherSaves();
    ClickItem(dialog->List(), 1);
    messages.Answer(MsgAnswer::Yes);
    Click(dialog.get(), "button276");

    if (c.when == OtherSaves::AfterTheDelete) {
        // At first the deletion holds, because the other copy has not saved yet. The record can
        // come back only with a later save from this side.
        EXPECT_FALSE(Items(dialog->List()).contains(c.deleted));
        otherSaves();
        // The next change in the list reaches the file: the first entry confirmed as it is.
        WhenModalOf<QDialog>([](QDialog* details) { Click(details, "button1"); });
        ClickItem(dialog->List(), 0);
        Click(dialog.get(), "button275");
    } else if (c.when == OtherSaves::AfterTheListClosed) {
        EXPECT_FALSE(Items(dialog->List()).contains(c.deleted));
        // The list is closed before the other copy saves, so that no window is open when the
        // record comes back. The message has to wait until a list is opened again.
        dialog->accept();
        otherSaves();
        ObservationRecord m92;
        m92.SetName("M 92");
        // With the list closed, the change that reaches the file is a new observation. Saving it
        // brings in the record the other copy kept.
        ASSERT_GE(log.AddObservation(m92), 0);
        ASSERT_TRUE(log.SaveIfModified(false));
        EXPECT_TRUE(infos().empty()) << "nobody looks at the list";
        dialog = std::make_unique<CLogListDlg>(c.table(log, host.observer));
        dialog->show();
    }
    // The list and the message may each be brought up to date a little later, by the event loop,
    // so the test waits for both instead of checking at once.
    ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible() && Items(dialog->List()).contains(c.shownAs); }));
    ASSERT_TRUE(WaitUntil([&] { return !infos().empty(); }));
    EXPECT_EQ(infos(), told);
    ASSERT_NE(dialog->List()->currentItem(), nullptr);
    EXPECT_EQ(dialog->List()->currentItem()->text().toStdString(), c.shownAs);

    // Said once: the list opened again shows the record without a word.
    messages.Clear();
    dialog = std::make_unique<CLogListDlg>(c.table(log, host.observer));
    dialog->show();
    ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible(); }));
    // Pending events are handled before the count is checked. A message posted for later would
    // otherwise be missed and the check would pass too early.
    FlushEvents();
    EXPECT_TRUE(Items(dialog->List()).contains(c.shownAs));
    EXPECT_EQ(messages.Count(), 0u);
}

// The name of each case becomes part of the test's name, so the names in the table must be unique
// and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SitesTypesAndBarlows, ListEditorsCameBack, ::testing::ValuesIn(kCameBack),
                         [](const ::testing::TestParamInfo<CameBack>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// A notes file without notes, so the note counts in the tests below include just the notes they
// add themselves.
std::vector<uint8_t> NotesBytes() {
    return LeBytes().raw("CorvexNotesDB").i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).data;
}

// The log and the notes loaded from their files in a folder of their own.
struct SheetDatabases {
    // The files are written before the databases load them. The folder is declared as the first
    // member, so it exists before the body uses it. EXPECT is used because GoogleTest's ASSERT
    // macros return from the function and cannot be used in a constructor.
    explicit SheetDatabases(const std::string& name) : folder(MakeScratchFolder(name)) {
        WriteFileBytes(folder + "/Log.cdb", WindowLogFixture(kThree).Bytes());
        WriteFileBytes(folder + "/Notes.cdb", NotesBytes());
        log.SetPath(folder + "/Log.cdb");
        notes.SetPath(folder + "/Notes.cdb");
        EXPECT_TRUE(log.Load());
        EXPECT_TRUE(notes.Load());
    }
    std::string folder;
    CObservingLog log;
    CObjectNotes notes;
};

// Opens the sheet and presses OK, after typing `logPath` on the log's page when it is not empty.
bool ConfirmSheet(CObservingLog& log, CObjectNotes& notes, const std::string& logPath = "") {
    WhenModalOf<CDatabaseSheet>([logPath](CDatabaseSheet* d) {
        if (!logPath.empty()) {
            QTabWidget* pages = d->Pages();
            // The path field is on page 1, so that page is opened first. The field is then looked
            // up inside the page, not in the whole sheet, so a field of the same name on another
            // page cannot be taken for it.
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
            EXPECT_EQ(pages->currentIndex(), 1);
            auto* path = pages->widget(1)->findChild<QLineEdit*>("edit183");
            EXPECT_NE(path, nullptr);
            if (path) {
                path->setFocus();
                // The present path is selected and deleted first, since typed keys would otherwise
                // be added to it.
                QTest::keyClick(path, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(path, Qt::Key_Delete);
                QTest::keyClicks(path, QString::fromStdString(logPath));
            }
        }
        // OK is pressed even when the field was not found, so that the sheet closes and the
        // failure is reported instead of the test waiting on an open dialog.
        QTest::mouseClick(d->findChild<QAbstractButton*>("button1"), Qt::LeftButton);
    });
    return RunDatabaseSheet(nullptr, log, notes);
}

}  // namespace

TEST_F(DatabaseSheet, OkWithoutChangesReadsBothFilesAgainAfterWritingUnsavedChanges) {
    SheetDatabases db("sheet-reread");
    // Files changed behind the program's back are what both hold after OK.
    CObservingLog other;
    WindowLogFixture({{"M 1"}}).Load(other, "sheet-reread-other");
    // The log in memory still holds three observations, while its file now holds the single M 1.
    // The count of 1 after OK can therefore only come from reading the file again.
    WriteFileBytes(db.folder + "/Log.cdb", ReadFileBytes(other.GetPath()));
    CObjectNotes otherNotes;
    otherNotes.SetPath(MakeScratchFolder("sheet-reread-notes") + "/Notes.cdb");
    WriteFileBytes(otherNotes.GetPath(), NotesBytes());
    ASSERT_TRUE(otherNotes.Load());
    ASSERT_TRUE(otherNotes.AddNote("M 1", 1, "Crab"));
    ASSERT_TRUE(otherNotes.Save());
    WriteFileBytes(db.folder + "/Notes.cdb", ReadFileBytes(otherNotes.GetPath()));
    ASSERT_TRUE(ConfirmSheet(db.log, db.notes));
    EXPECT_EQ(messages.Count(), 0u);
    ASSERT_EQ(db.log.GetObservationCount(), 1);
    ObservationRecord record;
    ASSERT_TRUE(db.log.GetObservationAt(0, record));
    EXPECT_STREQ(record.name, "M 1");
    int32_t textId = -1;
    EXPECT_STREQ(db.notes.GetNote("M 1", 1, textId), "Crab");
    EXPECT_EQ(db.log.GetPath(), db.folder + "/Log.cdb");
    EXPECT_EQ(db.notes.GetPath(), db.folder + "/Notes.cdb");

    // Unsaved changes of both are written first, so they are on disk and in memory afterwards.
    ASSERT_TRUE(db.log.AddSite("Pier", 40, -3, 600, ""));
    ASSERT_TRUE(db.notes.AddNote("M 31", 1, "Andromeda"));
    ASSERT_TRUE(ConfirmSheet(db.log, db.notes));
    EXPECT_EQ(messages.Count(), 0u);
    // New objects load the files, so these checks look at what is on disk and not at what the
    // sheet left in memory.
    CObservingLog logOnDisk;
    logOnDisk.SetPath(db.folder + "/Log.cdb");
    ASSERT_TRUE(logOnDisk.Load());
    EXPECT_EQ(logOnDisk.GetSiteCount(), 3);
    EXPECT_EQ(logOnDisk.GetObservationCount(), 1);
    CObjectNotes notesOnDisk;
    notesOnDisk.SetPath(db.folder + "/Notes.cdb");
    ASSERT_TRUE(notesOnDisk.Load());
    EXPECT_EQ(notesOnDisk.GetNoteCount(), 2);
    EXPECT_TRUE(db.log.IsLoaded());
    EXPECT_EQ(db.log.GetSiteCount(), 3);
    EXPECT_EQ(db.log.GetObservationCount(), 1);
    EXPECT_TRUE(db.notes.IsLoaded());
    EXPECT_EQ(db.notes.GetNoteCount(), 2);
}

TEST_F(DatabaseSheet, AForeignFileChosenAsTheLogIsLeftByteIdentical) {
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        const bool yes = answer == MsgAnswer::Yes;
        SCOPED_TRACE(yes ? "Yes" : "No");
        SheetDatabases db(yes ? "sheet-foreign-yes" : "sheet-foreign-no");
        // The site makes three together with the two of the window log. It lets the checks below
        // tell a file that received the change from one that did not.
        ASSERT_TRUE(db.log.AddSite("Pier", 40, -3, 600, ""));  // a change not yet saved
        const std::string foreign = db.folder + "/holiday.jpg";
        // The name the sheet is expected to offer: the chosen name with a number in front of its
        // extension, in the same folder.
        const std::string beside = db.folder + "/holiday (1).jpg";
        const std::vector<uint8_t> picture{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1};
        WriteFileBytes(foreign, picture);
        messages.Clear();
        messages.Answer(answer);
        // OK returns true for both answers, even when the log could not be opened. The outcome has
        // to be read from the messages, the files and the log.
        ASSERT_TRUE(ConfirmSheet(db.log, db.notes, foreign));
        EXPECT_EQ(ReadFileBytes(foreign), picture);
        // After Yes the question is the only message. After No a second one reports that the
        // chosen file could not be opened.
        ASSERT_EQ(messages.Count(), yes ? 1u : 2u);
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
        EXPECT_EQ(messages.Messages()[0].text,
                  "The observing log database\n\"" + foreign +
                      "\"\ncould not be read. It will not be overwritten.\nDo you want to save the observing "
                      "log to the new file\n\"" +
                      beside + "\"?");
        // The old file got the change before the switch; the log keeps it in memory.
        CObservingLog old;
        old.SetPath(db.folder + "/Log.cdb");
        // Reading the former file shows that the switch saved the pending site there first,
        // whichever answer was given.
        ASSERT_TRUE(old.Load());
        EXPECT_EQ(old.GetSiteCount(), 3);
        EXPECT_EQ(db.log.GetSiteCount(), 3);
        EXPECT_EQ(db.log.GetObservationCount(), 3);
        // The new file appears on Yes alone, so declining leaves nothing behind in the user's
        // folder.
        EXPECT_EQ(std::filesystem::exists(beside), yes);
        if (yes) {
            // The log now lives in the new file beside the picture, and the settings say so.
            EXPECT_EQ(db.log.GetPath(), beside);
            EXPECT_TRUE(db.log.IsLoaded());
            EXPECT_EQ(GetProfileString("ObsLog", "dbLog", ""), beside);
            CObservingLog copy;
            copy.SetPath(beside);
            ASSERT_TRUE(copy.Load());
            EXPECT_EQ(copy.GetSiteCount(), 3);
        } else {
            EXPECT_EQ(messages.Messages()[1].text, "Unable to open database\n\"" + foreign + "\".");
            EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Error);
        }
    }
}

TEST_F(DatabaseSheet, AMissingLogFileIsCreatedOnYesAndNotOnNo) {
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "No");
        SheetDatabases db(answer == MsgAnswer::Yes ? "sheet-missing-yes" : "sheet-missing-no");
        ASSERT_TRUE(db.log.AddSite("Pier", 40, -3, 600, ""));
        // The path lies in the scratch folder and no file is there yet, which makes the sheet ask
        // whether to create one.
        const std::string fresh = db.folder + "/Season.cdb";
        messages.Clear();
        messages.Answer(answer);
        ASSERT_TRUE(ConfirmSheet(db.log, db.notes, fresh));
        ASSERT_GE(messages.Count(), 1u);
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
        EXPECT_EQ(messages.Messages()[0].text,
                  "The observing log database\n\"" + fresh +
                      "\"\ndoes not exist.\nDo you want to create it as a new observing log database?");
        // The log takes the new path with either answer. After No it therefore points to a file
        // that does not exist, with its records still in memory.
        EXPECT_EQ(db.log.GetPath(), fresh);
        if (answer == MsgAnswer::Yes) {
            EXPECT_EQ(messages.Count(), 1u);
            CObservingLog copy;
            copy.SetPath(fresh);
            ASSERT_TRUE(copy.Load());
            // The new file receives the whole log, including the site that had not been saved, and
            // not an empty database.
            EXPECT_EQ(copy.GetSiteCount(), 3);
            EXPECT_EQ(copy.GetObservationCount(), 3);
            EXPECT_TRUE(db.log.IsLoaded());
        } else {
            EXPECT_FALSE(std::filesystem::exists(fresh));
            ASSERT_EQ(messages.Count(), 2u);
            EXPECT_EQ(messages.Messages()[1].text, "Unable to open database\n\"" + fresh + "\".");
        }
        // Nothing is lost: the log keeps the sites in memory either way.
        EXPECT_EQ(db.log.GetSiteCount(), 3);
        EXPECT_EQ(db.log.GetObservationCount(), 3);
    }
}
