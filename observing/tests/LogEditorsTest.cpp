// The results window, the list editors of the log's tables with their details dialogs, and the
// database sheet, offscreen and driven by clicks and keys.
#include "DatabaseSheet.h"
#include "LeBytes.h"
#include "LogEquipmentDlgs.h"
#include "LogListDlg.h"
#include "LogResultsModel.h"
#include "LogUiFixture.h"
#include "ObjectNotes.h"
#include "ObsSearchResultsDlg.h"
#include "ObservationDetailsDlg.h"
#include "ObservationDlg.h"

#include <QDateTimeEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <cmath>

namespace {

using ResultsWindow = LogWindowsFixture;
using ListEditors = LogWindowsFixture;
using DatabaseSheet = LogWindowsFixture;

const std::vector<FixtureObservation> kThree = {
    {"M 31", 1, FixtureJulianDate(2023, 10, 5, 21.5)},
    {"M 42", 6, FixtureJulianDate(2023, 12, 1, 23.0)},
    {"NGC 253", 1, FixtureJulianDate(2023, 11, 1, 20.0)},
};

void ClickRow(QTableView* list, int row, bool doubleClick = false) {
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    // A double click is a second press on the row just pressed.
    if (doubleClick) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

void ClickItem(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

QStringList Items(QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

}  // namespace

TEST_F(ResultsWindow, EditAndDeleteAskForASelectionAndDeleteOnlyOnYes) {
    LoadLog(kThree);
    log.QueryByName("", true);
    CObsSearchResultsDlg dialog(log);
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
    ASSERT_EQ(dialog.Model()->rowCount(), 3);
    EXPECT_FALSE(dialog.Button(CObsSearchResultsDlg::IDC_LIST_REPORT)->isEnabled());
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
    const int chosen = dialog.Model()->ObservationAt(1);
    ObservationRecord record;
    ASSERT_TRUE(log.GetObservationAt(chosen, record));
    const std::string name = record.name;
    messages.Clear();
    messages.Answer(MsgAnswer::No);
    Click(&dialog, "button276");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages()[0].defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(log.GetObservationCount(), 3);
    messages.Answer(MsgAnswer::Yes);
    Click(&dialog, "button276");
    EXPECT_EQ(log.GetObservationCount(), 2);
    EXPECT_EQ(dialog.Model()->rowCount(), 2);
    for (int i = 0; i < log.GetObservationCount(); ++i) {
        ASSERT_TRUE(log.GetObservationAt(i, record));
        EXPECT_NE(std::string(record.name), name);
    }
}

TEST_F(ResultsWindow, ADoubleClickOpensTheReportAndNextStepsToTheLastResult) {
    LoadLog(kThree);
    log.QueryByName("", true);
    CObsSearchResultsDlg dialog(log);
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
    ASSERT_GT(dialog.Templates()->count(), 0);

    std::vector<std::pair<bool, bool>> enabled;  // "<<" and ">>" of each report shown
    std::function<void(CObservationDetailsDlg*)> step = [&](CObservationDetailsDlg* report) {
        QPushButton* previous = report->Button(CObservationDetailsDlg::IDC_PREVIOUS);
        QPushButton* next = report->Button(CObservationDetailsDlg::IDC_NEXT);
        enabled.emplace_back(previous->isEnabled(), next->isEnabled());
        if (next->isEnabled()) {
            WhenModalOf<CObservationDetailsDlg>(step);
            QTest::mouseClick(next, Qt::LeftButton);
        } else {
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

    messages.Clear();
    ClickItem(dialog.List(), 0);
    messages.Answer(MsgAnswer::No);
    Click(&dialog, "button276");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages()[0].defaultAnswer, MsgAnswer::No);
    EXPECT_TRUE(messages.Messages()[0].text.starts_with("WARNING: Deleting a record will remove the Barlow"));
    EXPECT_EQ(log.GetBarlowCount(), 2);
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
    EXPECT_EQ(log.GetTypeName(kManufacturers, 2), "Vixen");
}

TEST_F(ListEditors, ANewSiteStartsAtTheObserverAndAnglesRoundTripWithinHalfASecond) {
    LoadLog({});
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
        Type(d, "edit584", "51");
        Type(d, "edit587", "28");
        Click(d, "button1");
    });
    Click(&dialog, "button274");
    ASSERT_EQ(log.GetSiteCount(), 3);
    SiteInfo added;
    ASSERT_TRUE(log.GetSiteInfoAt(2, added));
    EXPECT_EQ(added.name, "New Site");
    EXPECT_LE(std::fabs(added.latitude - 51.4778), 0.5 / 3600);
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
    EXPECT_LE(std::fabs(garden.longitude - 0.0014), 0.5 / 3600);
}

TEST_F(DatabaseSheet, ThePageIsRememberedAfterCancelAndUtStartsTheNextObservationAtUt) {
    const std::string folder = MakeScratchFolder("sheet");
    WindowLogFixture({}).Load(log, "sheet-log");
    CObjectNotes notes;
    WriteFileBytes(folder + "/Notes.cdb",
                   LeBytes().raw("CorvexNotesDB").i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).data);
    notes.SetPath(folder + "/Notes.cdb");
    ASSERT_TRUE(notes.Load());
    log.GetSearchCriteria().timeOption = 1;

    WhenModalOf<CDatabaseSheet>([&](CDatabaseSheet* d) {
        QTabWidget* pages = d->Pages();
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
        Click(d, "button2");
    });
    EXPECT_FALSE(RunDatabaseSheet(nullptr, log, notes));
    EXPECT_EQ(CDatabaseSheet::LastPage(), 2);
    EXPECT_EQ(log.GetSearchCriteria().timeOption, 1);

    WhenModalOf<CDatabaseSheet>([&](CDatabaseSheet* d) {
        EXPECT_EQ(d->Pages()->currentIndex(), 2);
        QTest::mouseClick(d->Pages()->tabBar(), Qt::LeftButton, {},
                          d->Pages()->tabBar()->tabRect(0).center());
        EXPECT_EQ(d->Pages()->currentIndex(), 0);
        auto* ut = Child<QRadioButton>(d, "radio723");
        EXPECT_TRUE(ut->isVisible());
        ut->setFocus();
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
    host.observer.GetUTC(second, ut.minute, ut.hour, ut.day, ut.month, ut.year);
    QDateTime shown;
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        shown = Child<QDateTimeEdit>(d, "date178")->dateTime();
        Click(d, "button2");
    });
    log.LogObservation("M 33", 1, host.observer, 0, 0, 0, 0, 9999);
    EXPECT_EQ(shown, QDateTime(QDate(ut.year, ut.month, ut.day), QTime(ut.hour, ut.minute)));
    EXPECT_NE(ut.hour, 22);
}
