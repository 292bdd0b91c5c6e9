// The eclipse windows offscreen with real events: the search results (sorting, "n/a", the saved
// column layout, Escape, Local, Goto, Map), the eclipse lists (first use, the chosen entry, no
// selection), and the Earth's shadow and the eclipse curves drawn in their colour modes.
#include "CommandIds.h"
#include "DeviceMetrics.h"
#include "EarthShadowLayer.h"
#include "EclipseCommands.h"
#include "EclipseCurveLayer.h"
#include "EclipseCurvesView.h"
#include "EclipseSearchOptionsDlg.h"
#include "EclipseSearchResultsDlg.h"
#include "EclipseTestSupport.h"
#include "Eclipses.h"
#include "FileSizeLimit.h"
#include "FontConvert.h"
#include "InfoLocalCircumstancesDlg.h"
#include "InfoLunarCircumstancesDlg.h"
#include "ListTable.h"
#include "LunarEclipseListDlg.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "RecordingChartHost.h"
#include "SaveDialogInput.h"
#include "SolarEclipseListDlg.h"
#include "TestEnvironment.h"
#include "Utility.h"
#include "WorldProjection.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace fs = std::filesystem;

// Durations in days, exact binary fractions.
EclipseSearchResult Result(bool solar, char type, double greatest, double magnitude, double altitude,
                           double partialDays, double centralDays) {
    EclipseSearchResult r;
    r.entry = {2024, 4, 8, 18, 17, type, 0};
    r.solar = solar ? 1 : 0;
    r.greatest = greatest;
    r.magnitude = magnitude;
    r.altitude = altitude;
    if (partialDays > 0) {
        r.start = greatest - partialDays / 2;
        r.end = greatest + partialDays / 2;
    }
    if (centralDays > 0) {
        r.centralStart = greatest - centralDays / 2;
        r.centralEnd = greatest + centralDays / 2;
    }
    return r;
}

std::vector<EclipseSearchResult> Results() {
    return {Result(true, 'T', 2460409.25, 1.02, 40.0, 0.125, 1.0 / 512),
            Result(false, 'N', 2460300.5, 0.85, -3.25, 0, 0),
            Result(false, 'P', 2460500.5, 0.31, 20.0, 0.0625, 0),
            Result(true, 'A', 2460600.5, 0.95, 10.0, 0.25, 1.0 / 256)};
}

QStringList Column(const QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

void ClickHeader(QTreeWidget* list, int column) {
    QHeaderView* header = list->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void ClickItem(QTreeWidget* list, int index) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(index)).center());
}

class EclipseWindows : public ::testing::Test {
protected:
    void SetUp() override { AppProfile().DeleteSection("EclipseSearch"); }
    LogFont font;
    CMessageRecorder messages;
};

TEST_F(EclipseWindows, ResultsSortNaAndCopy) {
    CEclipseSearchResultsDlg dialog(2001, 2010, Results(), font);
    EXPECT_EQ(dialog.windowTitle(), "Eclipses visible between 2001 AD and 2010 AD");
    WhenModalOf<CEclipseSearchResultsDlg>([&](CEclipseSearchResultsDlg* d) {
        QTreeWidget* list = d->List();
        EXPECT_EQ(Column(list, 1),
                  (QStringList{"Penumbral Lunar", "Total Solar", "Partial Lunar", "Annular Solar"}));
        EXPECT_EQ(Column(list, 4), (QStringList{"n/a", "03h 00m 00s", "01h 30m 00s", "06h 00m 00s"}));
        EXPECT_EQ(Column(list, 5), (QStringList{"n/a", "00h 02m 48s", "n/a", "00h 05m 37s"}));
        EXPECT_EQ(list->topLevelItem(0)->text(3), QString::fromUtf8("-3.2\u00b0"));
        ClickHeader(list, 2);  // the deepest first
        EXPECT_EQ(Column(list, 2), (QStringList{"1.02", "0.95", "0.85", "0.31"}));
        ClickHeader(list, 2);
        EXPECT_EQ(Column(list, 2), (QStringList{"0.31", "0.85", "0.95", "1.02"}));
        d->findChild<QPushButton*>("button307")->click();
        d->reject();
    });
    dialog.exec();
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    EXPECT_EQ(lines[0], "Eclipses visible between 2001 AD and 2010 AD");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(
        lines[2].startsWith("Max Eclipse        Type             Magnitude  Altitude  Partial Dur  "));
    EXPECT_EQ(lines[4].size(), lines[2].size());  // characters, "°" one of them
    EXPECT_TRUE(lines[4].contains("0.31"));
}

// Save starts in the user's documents folder until a folder is remembered, gives a typed name its
// ".txt" before it asks whether to replace the file (also when a folder of that name is where the
// program was started), and says when the file cannot be written.
TEST_F(EclipseWindows, ResultsSaveAsksAboutTheTextFileAndSaysWhenItFails) {
    ScratchUserFolders user;
    std::filesystem::create_directory(user.Working + "/eclipses");
    CEclipseSearchResultsDlg dialog(2001, 2010, Results(), font);
    const auto seen = NoteNextFileDialog();
    dialog.OnSave();
    EXPECT_TRUE(seen->opened);
    EXPECT_EQ(seen->folder.toStdString(), user.Documents);

    const std::string folder = MakeScratchFolder("eclipse-results");
    const std::string path = folder + "/eclipses.txt";
    const auto contents = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::ofstream(path) << "kept\n";
    WriteProfileString("Paths", "Reports", folder);
    auto run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "eclipses", QMessageBox::Yes);
    dialog.OnSave();
    EXPECT_TRUE(run->qtDialog);
    EXPECT_EQ(run->question.toStdString(), "eclipses.txt already exists.\nDo you want to replace it?");
    EXPECT_EQ(QString::fromStdString(contents()).section('\n', 0, 0), dialog.windowTitle());
    EXPECT_FALSE(std::filesystem::exists(folder + "/eclipses")) << "no file under the name as typed";
    EXPECT_EQ(messages.Count(), 0u);

    std::ofstream(path) << "kept\n";
    {
        CScopedFileSizeLimit full(16);
        ASSERT_TRUE(full.Active());
        run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "eclipses", QMessageBox::Yes);
        dialog.OnSave();
    }
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind("Unable to write the file\n\"" + path + "\"\n", 0), 0u)
        << messages.Texts()[0];
    EXPECT_EQ(contents(), "kept\n");
}

TEST_F(EclipseWindows, ResultsLayoutIsKeptByOkAndNotByEscape) {
    WriteProfileString("EclipseSearch", "ResultCol0", "150 2");
    WriteProfileString("EclipseSearch", "ResultCol1", "160 1");
    WriteProfileString("EclipseSearch", "ResultCol2", "170 0");
    CEclipseSearchResultsDlg first(2001, 2010, Results(), font);
    WhenModalOf<CEclipseSearchResultsDlg>([&](CEclipseSearchResultsDlg* d) {
        QTreeWidget* list = d->List();
        EXPECT_EQ(list->columnWidth(0), 150);
        EXPECT_EQ(list->columnWidth(2), 170);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(list->header()->visualIndex(i), i);  // three keys: widths only
        list->setColumnWidth(3, 99);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(first.exec(), QDialog::Rejected);
    EXPECT_EQ(GetProfileString("EclipseSearch", "ResultCol3"), "");
    EXPECT_EQ(GetProfileString("EclipseSearch", "ResultCol0"), "150 2");

    CEclipseSearchResultsDlg second(2001, 2010, Results(), font);
    WhenModalOf<CEclipseSearchResultsDlg>([&](CEclipseSearchResultsDlg* d) {
        d->List()->setColumnWidth(3, 99);
        d->findChild<QPushButton*>("button1")->click();
    });
    EXPECT_EQ(second.exec(), QDialog::Accepted);
    EXPECT_EQ(GetProfileString("EclipseSearch", "ResultCol3"), "99 3");
}

TEST_F(EclipseWindows, ResultsLocalGotoAndMap) {
    CEclipseSearchResultsDlg dialog(-5, 5, Results(), font);
    EXPECT_EQ(dialog.windowTitle(), "Eclipses visible between 6 BC and 5 AD");
    std::vector<char> shown;
    dialog.ShowLocal = [&](const EclipseSearchResult& r) { shown.push_back(r.entry.type); };
    WhenModalOf<CEclipseSearchResultsDlg>([&](CEclipseSearchResultsDlg* d) {
        QTreeWidget* list = d->List();
        d->findChild<QPushButton*>("button308")->click();  // nothing selected
        ClickItem(list, 0);                                // the penumbral lunar eclipse
        d->findChild<QPushButton*>("button308")->click();
        // A double click on the total solar eclipse acts as Local; Map then takes it.
        const QPoint at = list->visualItemRect(list->topLevelItem(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        d->findChild<QPushButton*>("button572")->click();
    });
    dialog.exec();
    EXPECT_EQ(messages.Texts().at(0),
              "Please select an item from the list before\nclicking the \"Local\" button.");
    EXPECT_EQ(shown, (std::vector<char>{'N', 'T'}));
    EXPECT_EQ(dialog.Action, kResultsMap);
    EXPECT_EQ(dialog.Chosen.entry.type, 'T');

    CEclipseSearchResultsDlg lunar(-5, 5, Results(), font);
    WhenModalOf<CEclipseSearchResultsDlg>([&](CEclipseSearchResultsDlg* d) {
        ClickItem(d->List(), 0);
        d->findChild<QPushButton*>("button572")->click();
        EXPECT_TRUE(d->isVisible());
        d->findChild<QPushButton*>("button455")->click();
    });
    EXPECT_EQ(lunar.exec(), QDialog::Accepted);
    EXPECT_EQ(messages.Texts().back(), "An eclipse map can only be displayed for a solar eclipse.");
    EXPECT_EQ(lunar.Action, kResultsGoto);
    EXPECT_EQ(lunar.Chosen.solar, 0);
}

TEST_F(EclipseWindows, ListsFirstUseChosenEntryAndNoSelection) {
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    AppProfile().DeleteSection("LunarEclipse");
    CLunarEclipseListDlg first;
    WhenModalOf<CLunarEclipseListDlg>([&](CLunarEclipseListDlg* d) {
        EXPECT_EQ(d->ShownFile(), 5);
        EXPECT_TRUE(d->findChild<QRadioButton*>("radio164")->isChecked());
        EXPECT_TRUE(d->List()->selectedItems().isEmpty());
        EXPECT_EQ(d->List()->topLevelItem(0)->text(0), "2001 Jan 09");
        EXPECT_EQ(d->List()->topLevelItem(0)->text(1), "Total");
        d->findChild<QPushButton*>("button578")->click();  // no selection: stays open
        EXPECT_TRUE(d->isVisible());
        d->findChild<QRadioButton*>("radio575")->click();  // 1000 BC to 1 BC
        EXPECT_EQ(d->List()->topLevelItem(0)->text(0),
                  "1000BC " + d->List()->topLevelItem(0)->text(0).mid(7));
        ClickItem(d->List(), 2);
        d->findChild<QPushButton*>("button578")->click();
    });
    EXPECT_EQ(first.exec(), QDialog::Accepted);
    EXPECT_EQ(messages.Texts().at(0), "Please select an eclipse from the list.");
    EXPECT_TRUE(first.EntryRead);
    EXPECT_EQ(first.Action, kLunarListChart);
    EXPECT_TRUE(first.Entry.year == -999 || first.Entry.year == -998) << first.Entry.year;
    EXPECT_EQ(GetProfileInt("LunarEclipse", "FileNumber", 0), 2);
    EXPECT_EQ(GetProfileInt("LunarEclipse", "LineNumber", 0), 2);

    // Reopening: the same file with that entry selected.
    CLunarEclipseListDlg again;
    WhenModalOf<CLunarEclipseListDlg>([&](CLunarEclipseListDlg* d) {
        EXPECT_EQ(d->ShownFile(), 2);
        ASSERT_EQ(d->List()->selectedItems().size(), 1);
        EXPECT_EQ(d->List()->indexOfTopLevelItem(d->List()->selectedItems().front()), 2);
        d->reject();
    });
    EXPECT_EQ(again.exec(), QDialog::Rejected);

    // A file number out of range: file 5, nothing selected.
    WriteProfileInt("SolarEclipse", "FileNumber", 9);
    WriteProfileInt("SolarEclipse", "LineNumber", 3);
    CSolarEclipseListDlg solar;
    WhenModalOf<CSolarEclipseListDlg>([&](CSolarEclipseListDlg* d) {
        EXPECT_EQ(d->ShownFile(), 5);
        EXPECT_TRUE(d->List()->selectedItems().isEmpty());
        d->reject();
    });
    solar.exec();
}

// Both lists as they open: the date and the type of every eclipse in view, with no horizontal
// scrolling, the type column wide enough for its longest word.
TEST_F(EclipseWindows, ListsShowTheTypeColumnWhole) {
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    CSolarEclipseListDlg solar;
    CLunarEclipseListDlg lunar;
    for (CEclipseListDlg* dialog :
         {static_cast<CEclipseListDlg*>(&solar), static_cast<CEclipseListDlg*>(&lunar)}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        bool seen = false;
        WhenModal([&](QWidget*) {
            QTreeWidget* list = dialog->List();
            const QHeaderView* header = list->header();
            const int client = list->viewport()->width();
            EXPECT_LE(header->sectionViewportPosition(1) + header->sectionSize(1), client);
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
            // (the widest type word, in the list's font, with the header's padding about it)
            const int word = list->fontMetrics().horizontalAdvance("Penumbral");
            EXPECT_GE(header->sectionSize(1), word);
            EXPECT_GE(header->sectionSize(1), header->sectionSizeHint(1));
            seen = true;
            dialog->reject();
        });
        dialog->exec();
        EXPECT_TRUE(seen);
    }
}

// A chart whose solar system is the program's own on the shipped data.
class CEclipseChartHost : public CRecordingChartHost {
public:
    CSolarSystem& SolarSystem() override { return eclipsetest::OwnSolarSystem(); }
};

// The search command from options to results: one year, a lunar eclipse chosen with Goto; then
// the stored results command, enabled while the results file exists, and a damaged file that
// shows nothing.
TEST_F(EclipseWindows, SearchCommandFromOptionsToGoto) {
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    CEclipseChartHost host;
    host.Observer().SetLatitude(51.5);
    host.Observer().SetLongitude(0.0);
    host.Observer().SetTimeDifference(0);
    std::vector<std::string> chart;
    EclipseChartView view;
    view.SetChartToEclipse = [&](const EclipseListEntry& e) {
        chart.push_back(StrFormat("solar %d", e.year));
    };
    view.SetChartToLunarEclipse = [&](const EclipseListEntry& e) {
        chart.push_back(StrFormat("lunar %d-%02d-%02d", e.year, e.month, e.day));
    };
    RegisterEclipseCommands(host, view);
    std::remove(EclipseSearchFilePath().c_str());
    auto enabled = [&] {
        CCmdUI ui(cmd::MToolsEclipseSearchResults);
        (*host.Commands().FindUpdate(cmd::MToolsEclipseSearchResults))(ui);
        return ui.IsEnabled();
    };
    EXPECT_FALSE(enabled());

    WhenModalOf<CEclipseSearchOptionsDlg>([](CEclipseSearchOptionsDlg* d) {
        d->findChild<QLineEdit*>("edit109")->setText("2025");
        d->findChild<QLineEdit*>("edit110")->setText("2025");
        d->findChild<QPushButton*>("button1")->click();
    });
    QStringList rows;
    WhenModalOf<CEclipseSearchResultsDlg>([&](CEclipseSearchResultsDlg* d) {
        for (int i = 0; i < d->List()->topLevelItemCount(); ++i)
            rows << d->List()->topLevelItem(i)->text(0) + " " + d->List()->topLevelItem(i)->text(1);
        for (int i = 0; i < d->List()->topLevelItemCount(); ++i)
            if (d->List()->topLevelItem(i)->text(1) == "Total Lunar") ClickItem(d->List(), i);
        d->findChild<QPushButton*>("button455")->click();
    });
    (*host.Commands().FindHandler(cmd::MToolsEclipseSearch))(cmd::MToolsEclipseSearch);
    // From London in 2025 (UT, to the nearest minute): the total lunar eclipses of March 14 and
    // September 7 (greatest at 06:58:42 and 18:11:43 UT in the published circumstances) and the
    // partial solar eclipse of March 29 (greatest at 11:03:40 UT at 51.5 N 0 E by astronomy-engine
    // 2.1.19's local search with Delta T 69.4 s; published for London to the minute as 11:03).
    EXPECT_EQ(rows, (QStringList{"2025 Mar 14 06:59 Total Lunar", "2025 Mar 29 11:04 Partial Solar",
                                 "2025 Sep 07 18:12 Total Lunar"}));
    EXPECT_EQ(GetProfileInt("EclipseSearch", "StartYear", 0), 2025);
    ASSERT_EQ(chart.size(), 1u);
    EXPECT_EQ(chart[0].rfind("lunar 2025-", 0), 0u) << chart[0];
    EXPECT_TRUE(enabled());

    // A damaged results file: the results command shows nothing.
    std::ofstream(EclipseSearchFilePath(), std::ios::binary | std::ios::trunc) << "EclipseSearch";
    (*host.Commands().FindHandler(cmd::MToolsEclipseSearchResults))(cmd::MToolsEclipseSearchResults);
    EXPECT_EQ(chart.size(), 1u);
}

// The search's results cannot be kept (a folder stands where the file goes): the search says why
// in the system's words, and still shows what it found.
TEST_F(EclipseWindows, ResultsThatCannotBeKeptAreSaidWithTheReason) {
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    CEclipseChartHost host;
    EclipseChartView view;
    RegisterEclipseCommands(host, view);
    const std::string path = EclipseSearchFilePath();
    std::remove(path.c_str());
    fs::create_directories(path + "/in the way");
    WhenModalOf<CEclipseSearchOptionsDlg>([](CEclipseSearchOptionsDlg* d) {
        d->findChild<QLineEdit*>("edit109")->setText("2025");
        d->findChild<QLineEdit*>("edit110")->setText("2025");
        d->findChild<QPushButton*>("button1")->click();
    });
    int shown = 0;
    WhenModalOf<CEclipseSearchResultsDlg>([&](CEclipseSearchResultsDlg* d) {
        shown = d->List()->topLevelItemCount();
        d->reject();
    });
    (*host.Commands().FindHandler(cmd::MToolsEclipseSearch))(cmd::MToolsEclipseSearch);
    fs::remove_all(path);
    EXPECT_EQ(shown, 3);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to create file\n\"" + path + "\"\nIs a directory");
}

// A chart that keeps the world maps it was asked to open.
class CWorldMapRecordingHost : public CEclipseChartHost {
public:
    void NewWorldMap(int type, double julianDate) override { maps.emplace_back(type, julianDate); }
    std::vector<std::pair<int, double>> maps;
};

// A chart in Dallas on 2024 March 1, 0h UT, whose eclipse commands record what they set.
class EclipseListCommands : public EclipseWindows {
protected:
    void SetUp() override {
        EclipseWindows::SetUp();
        StoreDataRoot((SourceRoot() + "/data/root").c_str());
        AppProfile().DeleteSection("SolarEclipse");
        AppProfile().DeleteSection("LunarEclipse");
        CObserverDoc& observer = host.Observer();
        observer.SetLatitude(32.8);
        observer.SetLongitude(96.8);
        observer.SetTimeDifference(0);
        observer.SetDST(0);
        observer.SetTime(0, 0, 0, 1, 3, 2024);
        view.SetChartToEclipse = [this](const EclipseListEntry& e) {
            chart.push_back(StrFormat("solar %d-%02d-%02d", e.year, e.month, e.day));
        };
        view.SetChartToLunarEclipse = [this](const EclipseListEntry& e) {
            chart.push_back(StrFormat("lunar %d-%02d-%02d", e.year, e.month, e.day));
        };
        RegisterEclipseCommands(host, view);
    }
    void Run(int command) { (*host.Commands().FindHandler(command))(command); }

    CWorldMapRecordingHost host;
    EclipseChartView view;
    std::vector<std::string> chart;
};

// The row with the focus, when it is in view; null otherwise.
QTreeWidgetItem* FocusedRowInView(QTreeWidget* list) {
    QTreeWidgetItem* item = list->currentItem();
    if (!item || !list->viewport()->rect().contains(list->visualItemRect(item))) return nullptr;
    return item;
}

// First use: the list of 2001 to 3000 AD opens with the eclipse nearest the chart's date
// selected. The user reads its local circumstances, and the list is there again on that eclipse
// for its world map.
TEST_F(EclipseListCommands, SolarListOpensAtTheChartsDateAndComesBackAfterLocalForTheMap) {
    bool reported = false, reopened = false;
    WhenModalOf<CSolarEclipseListDlg>([&](CSolarEclipseListDlg* d) {
        QTreeWidget* list = d->List();
        EXPECT_EQ(d->ShownFile(), 5);
        QTreeWidgetItem* row = FocusedRowInView(list);
        // (2024 Apr 08 is 38 days after the chart's date, 2023 Oct 14 139 days before it)
        if (!row || row->text(0) != "2024 Apr 08") {
            ADD_FAILURE() << "the list opens at " << (row ? row->text(0).toStdString() : "no row in view");
            d->reject();
            return;
        }
        EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>{row});
        WhenModalOf<CInfoLocalCircumstancesDlg>([&](CInfoLocalCircumstancesDlg* report) {
            reported = true;
            WhenModalOf<CSolarEclipseListDlg>([&](CSolarEclipseListDlg* again) {
                reopened = true;
                const QList<QTreeWidgetItem*> selected = again->List()->selectedItems();
                EXPECT_EQ(selected.size(), 1);
                EXPECT_EQ(FocusedRowInView(again->List()), selected.value(0));
                if (!selected.isEmpty()) {
                    EXPECT_EQ(selected.front()->text(0), "2024 Apr 08");
                }
                QTest::mouseClick(again->findChild<QPushButton*>("button572"), Qt::LeftButton);
            });
            QTest::mouseClick(report->findChild<QPushButton*>("ctl1"), Qt::LeftButton);
        });
        QTest::mouseClick(d->findChild<QPushButton*>("button573"), Qt::LeftButton);
        if (d->isVisible()) {
            ADD_FAILURE() << "Local Circumstances left the list open";
            d->reject();
        }
    });
    Run(cmd::MToolsEclipseSun);
    EXPECT_TRUE(reported);
    EXPECT_TRUE(reopened) << "Local Circumstances closed the list";
    ASSERT_EQ(host.maps.size(), 1u);
    EXPECT_EQ(host.maps[0].first, 'T');
    // Greatest eclipse 2024 April 8, 18:17 UT, as the list file gives it.
    EXPECT_NEAR(host.maps[0].second, 2460409.2618, 1e-4);
    EXPECT_TRUE(chart.empty());
    EXPECT_EQ(messages.Count(), 0u);
}

// The eclipse the list opens at is chosen already: the Alt letter of an action acts on it at once,
// from the keyboard, with no message.
struct EclipseListKey {
    const char* name;
    int command;
    Qt::Key letter;
    const char* opened;  // the world map (type and date) or the chart's eclipse
};

void PrintTo(const EclipseListKey& key, std::ostream* os) {
    *os << key.name;
}

class EclipseListAction : public EclipseListCommands, public ::testing::WithParamInterface<EclipseListKey> {};

TEST_P(EclipseListAction, TheAltLetterActsOnTheEclipseNearestTheChartsDate) {
    const EclipseListKey& key = GetParam();
    bool shown = false;
    const auto press = [&](QDialog* d) {
        shown = true;
        ASSERT_TRUE(GiveFocus(d->findChild<QTreeWidget*>()));
        QTest::keyClick(QApplication::focusWidget(), key.letter, Qt::AltModifier);
        // The letter's button is shown pressed for a moment before it acts.
        if (!WaitUntil([d] { return !d->isVisible(); })) {
            ADD_FAILURE() << "the list stayed open";
            d->reject();
        }
    };
    if (key.command == cmd::MToolsEclipseSun)
        WhenModalOf<CSolarEclipseListDlg>(press);
    else
        WhenModalOf<CLunarEclipseListDlg>(press);
    Run(key.command);
    ASSERT_TRUE(shown);
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : std::string());
    std::vector<std::string> opened = chart;
    for (const auto& [type, julianDate] : host.maps)
        opened.push_back(StrFormat("map %c %.4f", type, julianDate));
    EXPECT_EQ(opened, std::vector<std::string>{key.opened});
}

// The nearest to 2024 March 1: the total solar eclipse of April 8 (greatest eclipse 18:17 UT, as
// the list file gives it) and the penumbral lunar eclipse of March 25.
INSTANTIATE_TEST_SUITE_P(
    Lists, EclipseListAction,
    ::testing::Values(EclipseListKey{"SolarWorldMap", cmd::MToolsEclipseSun, Qt::Key_W, "map T 2460409.2618"},
                      EclipseListKey{"LunarChart", cmd::MToolsEclipseMoon, Qt::Key_H, "lunar 2024-03-25"}),
    [](const ::testing::TestParamInfo<EclipseListKey>& info) { return info.param.name; });

// The eclipse last chosen wins over the chart's date; after Local the lunar list comes back on it
// for the chart.
TEST_F(EclipseListCommands, LunarListKeepsTheLastChoiceAndComesBackAfterLocalForTheChart) {
    WriteProfileInt("LunarEclipse", "FileNumber", 5);
    WriteProfileInt("LunarEclipse", "LineNumber", 0);
    bool reopened = false;
    WhenModalOf<CLunarEclipseListDlg>([&](CLunarEclipseListDlg* d) {
        const QList<QTreeWidgetItem*> selected = d->List()->selectedItems();
        if (selected.size() != 1 || d->List()->indexOfTopLevelItem(selected.front()) != 0) {
            ADD_FAILURE() << "the last choice is not selected";
            d->reject();
            return;
        }
        EXPECT_EQ(FocusedRowInView(d->List()), selected.front());
        WhenModalOf<CInfoLunarCircumstancesDlg>([&](CInfoLunarCircumstancesDlg* report) {
            WhenModalOf<CLunarEclipseListDlg>([&](CLunarEclipseListDlg* again) {
                reopened = true;
                QTest::mouseClick(again->findChild<QPushButton*>("button578"), Qt::LeftButton);
            });
            QTest::mouseClick(report->findChild<QPushButton*>("ctl1"), Qt::LeftButton);
        });
        QTest::mouseClick(d->findChild<QPushButton*>("button573"), Qt::LeftButton);
    });
    Run(cmd::MToolsEclipseMoon);
    EXPECT_TRUE(reopened) << "Local Circumstances closed the list";
    EXPECT_EQ(chart, (std::vector<std::string>{"lunar 2001-01-09"}));
}

// The shadow's discs in the three colour modes: the umbra over the penumbra; nothing when the
// shadow is out of the field.
TEST(EclipseDrawing, ShadowInItsColourModes) {
    CEarthShadow shadow;
    CEarthShadowLayer layer;
    layer.X = 50;
    layer.Y = 50;
    layer.PenumbraRadius = 40;
    layer.UmbraRadius = 20;
    ColourTable colours = DefaultScreenColours();
    colours[kColourEarthUmbra].colour = RGBColour(0, 0, 200);
    colours[kColourEarthPenumbra].colour = RGBColour(0, 120, 0);
    auto draw = [&](int mode) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        layer.Draw(painter, shadow, &colours, mode);
        painter.end();
        if (std::getenv("SHADOW_PNG")) image.save(QString("/tmp/ecl46/shadow%1.png").arg(mode));
        return image;
    };
    EXPECT_EQ(draw(kColourModeNormal).pixelColor(50, 50), QColor(Qt::gray));
    shadow.SetGeometry({1, 0, 0, 1.3, 0.7});
    const QImage normal = draw(kColourModeNormal), mono = draw(kColourModeMono), red = draw(kColourModeRed);
    EXPECT_EQ(normal.pixelColor(50, 50), ToQColor(colours[kColourEarthUmbra].colour));
    EXPECT_EQ(normal.pixelColor(80, 50), ToQColor(colours[kColourEarthPenumbra].colour));
    EXPECT_EQ(mono.pixelColor(50, 50), QColor(Qt::white));
    // The circles cross the row through the centre near x = 70 (umbra) and x = 90 (penumbra).
    auto crossed = [](const QImage& image, int x, const QColor& colour) {
        for (int dx = -2; dx <= 2; ++dx)
            if (image.pixelColor(x + dx, 50) == colour) return true;
        return false;
    };
    EXPECT_TRUE(crossed(mono, 70, Qt::black));
    EXPECT_TRUE(crossed(mono, 90, Qt::black));
    EXPECT_EQ(mono.pixelColor(80, 50), QColor(Qt::white));
    EXPECT_EQ(red.pixelColor(50, 50), QColor(Qt::black));
    EXPECT_TRUE(crossed(red, 70, QColor(255, 0, 0)));
    EXPECT_EQ(normal.pixelColor(95, 50), QColor(Qt::gray));
}

// The curves in black and white: every line and label black; a line of 50% carries its label.
TEST(EclipseDrawing, CurvesInBlackAndWhiteWithTheirLabels) {
    constexpr double kDeg = 3.14159265358979323846 / 180;
    CWorldProjection projection;
    projection.m_CentreLong = 0;
    projection.m_CentreLat = 0;
    projection.m_HalfField = 30;
    DeviceMetrics dc;
    dc.widthPixels = dc.heightPixels = 300;
    dc.page = dc.paper = {0, 0, 300, 300};
    projection.SetupBitmap(dc, 300, 300);
    CSolarEclipse eclipse;
    for (int kind : {kCurveCentral, kCurveMagnitudeNorth, kCurveOutline}) {
        for (int i = 0; i <= 10; ++i) {
            EclipseCurvePoint p;
            p.kind = static_cast<int16_t>(kind);
            p.pen = i == 0 ? 0 : 1;
            p.parameter = kind == kCurveMagnitudeNorth ? 50 : 615;  // 50%, 10:15
            p.longitude = (i * 4 - 20) * kDeg;
            p.latitude = (kind * 2 - 5) * kDeg;
            eclipse.m_Points.push_back(p);
        }
    }
    CEclipseCurves curves;
    curves.Compute(eclipse, projection);
    CEclipseCurvesView view;
    view.Reproject(curves, projection);
    ASSERT_EQ(view.Points().size(), eclipse.m_Points.size());
    ColourTable colours = DefaultScreenColours();
    const FontTable fonts = DefaultScreenFonts();
    auto draw = [&](int mode) {
        QImage image(300, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.Draw(painter, dc, colours, fonts, mode);
        painter.end();
        return image;
    };
    const QImage mono = draw(kColourModeMono), normal = draw(kColourModeNormal);
    int black = 0, other = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const QColor c = mono.pixelColor(x, y);
            if (c == QColor(Qt::black)) {
                ++black;
            } else if (c != QColor(Qt::white)) {
                // Anti-aliased text edges are grey, never coloured.
                if (c.red() != c.green() || c.green() != c.blue()) ++other;
            }
        }
    EXPECT_GT(black, 100);
    EXPECT_EQ(other, 0);
    int coloured = 0;  // the configured colours are colours
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const QColor c = normal.pixelColor(x, y);
            if (c.red() != c.green() || c.green() != c.blue()) ++coloured;
        }
    EXPECT_GT(coloured, 100);
    // The labels stand at the start of their lines: text above the first point of the 50% line.
    const CurvePixelPoint& start = view.Points()[11];
    bool labelled = false;
    for (int y = start.py - 12; y < start.py - 1; ++y)
        for (int x = start.px; x < start.px + 20; ++x)
            if (normal.pixelColor(x, y) != QColor(Qt::white)) labelled = true;
    EXPECT_TRUE(labelled);
}

}  // namespace
