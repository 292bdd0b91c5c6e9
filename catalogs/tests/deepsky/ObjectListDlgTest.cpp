// The list windows of visible objects and stars offscreen: column widths and order from the
// profile, sorting by clicks on the column titles, Copy, Information, Go To and Target List, and
// the deep-sky list command run against a recording chart.
#include "CommandIds.h"
#include "DataCatalogLayer.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyCommands.h"
#include "DeepSkyLayer.h"
#include "DeepSkyListDlg.h"
#include "DeepSkyTestData.h"
#include "FontConvert.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "QtTestWaits.h"
#include "QuickCatalog.h"
#include "RecordingChartHost.h"
#include "StarListDlg.h"
#include "StringTable.h"
#include "WindowFit.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

std::vector<VisibleObjectRow> Rows() {
    return {
        {"NGC 10", "Galaxy", 1, 900, 0, 0, 0},
        {"NGC 2", "Galaxy", 1, 1100, 0, 0, 0},
        {"IC 5", "Open Cluster", 3, 500, 90, 0, 0},
        {"M 31", "Galaxy", 1, 340, 10680, 3800, 0},
    };
}

QStringList Names(const QTreeWidget* list) {
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

void ClickHeader(QTreeWidget* list, int column) {
    QHeaderView* header = list->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void ClickItem(QTreeWidget* list, int index, Qt::KeyboardModifiers modifiers = {}) {
    const QRect rect = list->visualItemRect(list->topLevelItem(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

class ObjectListDlgTest : public DeepSkyDataTest {
protected:
    void SetUp() override {
        DeepSkyDataTest::SetUp();
        AddStringTable(ProgramStringTable());
        AppProfile().DeleteSection("DeepSky");
        AppProfile().DeleteSection("Stars");
    }
    // Runs the dialog with `act` working on it; exec's answer.
    template <class Dialog>
    int Run(Dialog& dialog, std::function<void(Dialog&)> act) {
        WhenModalOf<Dialog>([act = std::move(act)](Dialog* d) { act(*d); });
        return dialog.exec();
    }
    const LogFont& ListFont() const { return host.ScreenFontTable()[kFontReportText]; }

    CRecordingChartHost host;
    CMessageRecorder messages;
};

TEST_F(ObjectListDlgTest, ColumnWidthsAndOrderFromTheProfile) {
    // No keys: each column as wide as the wider of its title and its sample, with the few pixels
    // of margin a row's text is drawn between (StarListsShowEveryDesignationWhole shows a text of
    // the sample's width whole).
    CDeepSkyListDlg first(Rows(), &host, ListFont());
    Run<CDeepSkyListDlg>(first, [](CDeepSkyListDlg& d) {
        const QFontMetrics metrics(d.List()->font());
        for (const auto& [column, sample] : {std::pair{0, "NGC 12345  "}, std::pair{3, "888.0'x888.0'  "}}) {
            EXPECT_GT(d.List()->columnWidth(column), metrics.horizontalAdvance(sample)) << sample;
            EXPECT_LE(d.List()->columnWidth(column), metrics.horizontalAdvance(sample) + 12) << sample;
        }
        // "Con" is shorter than its header needs to show it with padding and the sort arrow: the
        // column takes the header's width, wider than the sample.
        EXPECT_GE(d.List()->columnWidth(4), d.List()->header()->sectionSizeHint(4));
        EXPECT_GT(d.List()->columnWidth(4), metrics.horizontalAdvance("Tri  "));
        // The user drags the size column to the front; OK keeps widths and order.
        d.List()->header()->moveSection(3, 0);
        d.List()->setColumnWidth(1, 150);
        d.accept();
    });
    EXPECT_EQ(GetProfileString("DeepSky", "DeepSkyListCol3"),
              StrFormat("%d 0", first.List()->columnWidth(3)));
    EXPECT_EQ(GetProfileString("DeepSky", "DeepSkyListCol1"), "150 2");
    EXPECT_EQ(GetProfileString("DeepSky", "DeepSkyListCol0"),
              StrFormat("%d 1", first.List()->columnWidth(0)));

    // Every key: widths and order come back.
    CDeepSkyListDlg second(Rows(), &host, ListFont());
    Run<CDeepSkyListDlg>(second, [](CDeepSkyListDlg& d) {
        EXPECT_EQ(d.List()->header()->visualIndex(3), 0);
        EXPECT_EQ(d.List()->header()->visualIndex(0), 1);
        EXPECT_EQ(d.List()->columnWidth(1), 150);
        d.reject();
    });

    // Only the first two keys: their widths, and the order as built.
    AppProfile().DeleteSection("DeepSky");
    WriteProfileString("DeepSky", "DeepSkyListCol0", "123 4");
    WriteProfileString("DeepSky", "DeepSkyListCol1", "77 3");
    WriteProfileString("DeepSky", "DeepSkyListCol3", "99 0");  // after a missing key: not read
    CDeepSkyListDlg third(Rows(), &host, ListFont());
    Run<CDeepSkyListDlg>(third, [](CDeepSkyListDlg& d) {
        EXPECT_EQ(d.List()->columnWidth(0), 123);
        EXPECT_EQ(d.List()->columnWidth(1), 77);
        EXPECT_NE(d.List()->columnWidth(3), 99);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(d.List()->header()->visualIndex(i), i);
        d.reject();
    });
}

TEST_F(ObjectListDlgTest, ClicksOnTitlesSortAndTurnTheOrderRound) {
    CDeepSkyListDlg dialog(Rows(), &host, ListFont());
    Run<CDeepSkyListDlg>(dialog, [](CDeepSkyListDlg& d) {
        QTreeWidget* list = d.List();
        EXPECT_EQ(Names(list), (QStringList{"IC 5", "M 31", "NGC 2", "NGC 10"}));
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
        EXPECT_TRUE(list->topLevelItem(0)->isSelected());
        ClickHeader(list, 0);
        EXPECT_EQ(Names(list), (QStringList{"NGC 10", "NGC 2", "M 31", "IC 5"}));
        ClickHeader(list, 2);  // another column: ascending
        EXPECT_EQ(Names(list), (QStringList{"M 31", "IC 5", "NGC 10", "NGC 2"}));
        ClickHeader(list, 3);  // the largest first
        EXPECT_EQ(Names(list), (QStringList{"M 31", "IC 5", "NGC 10", "NGC 2"}));
        ClickHeader(list, 3);
        EXPECT_EQ(Names(list).last(), "M 31");
        EXPECT_EQ(list->topLevelItem(0)->text(2), "9.0");
        d.accept();
    });
}

TEST_F(ObjectListDlgTest, CopyGivesTheColumnsInListOrder) {
    std::vector<VisibleObjectRow> rows = {{"NGC 2", "Galaxy", 1, 1100, 0, 0, 0},
                                          {"IC 5", "Open Cluster", 3, 9999, 90, 0, 0}};
    CDeepSkyListDlg dialog(rows, &host, ListFont());
    Run<CDeepSkyListDlg>(dialog, [](CDeepSkyListDlg& d) {
        d.findChild<QPushButton*>("button307")->click();
        d.accept();
    });
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "Deep Sky Objects Visible on the Map\r\n\r\n"
              "Name   Type          Mag   Size  Con\r\n"
              "----   ----          ---   ----  ---\r\n"
              "IC 5   Open Cluster  ---   1.5'  And\r\n"
              "NGC 2  Galaxy        11.0  ---   And\r\n");

    CDoubleStarListDlg empty({}, &host, ListFont());
    Run<CDoubleStarListDlg>(empty, [](CDoubleStarListDlg& d) {
        d.findChild<QPushButton*>("button307")->click();
        d.accept();
    });
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "Double Stars Visible on the Map\r\n\r\n"
              "Name  Mag  Con\r\n"
              "----  ---  ---\r\n");
}

TEST_F(ObjectListDlgTest, GoToWantsASelectionAndInformationStaysOpen) {
    CDeepSkyListDlg dialog(Rows(), &host, ListFont());
    const int answer = Run<CDeepSkyListDlg>(dialog, [this](CDeepSkyListDlg& d) {
        QTreeWidget* list = d.List();
        list->clearSelection();
        d.findChild<QPushButton*>("button455")->click();
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Messages()[0].text, "No object is currently selected");
        EXPECT_EQ(messages.Messages()[0].caption, "Error");
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
        EXPECT_TRUE(d.isVisible());
        // Information on NGC 2 (third in the list): its window, and the list stays.
        ClickItem(list, 2);
        d.findChild<QPushButton*>("button324")->click();
        EXPECT_TRUE(d.isVisible());
        d.findChild<QPushButton*>("button455")->click();
    });
    EXPECT_EQ(answer, QDialog::Accepted);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"find NGC 2 1 1 1"}));
    EXPECT_EQ(dialog.Action, 1);
    EXPECT_EQ(dialog.ChosenRow, 1);  // NGC 2 is row 1 of the caller's rows
}

TEST_F(ObjectListDlgTest, TargetListTakesEveryRowUnlessTwoAreSelected) {
    CDeepSkyListDlg one(Rows(), &host, ListFont());
    Run<CDeepSkyListDlg>(one, [](CDeepSkyListDlg& d) {
        ClickItem(d.List(), 1);
        d.findChild<QPushButton*>("button725")->click();
    });
    EXPECT_EQ(one.Action, 2);
    ASSERT_EQ(one.TargetRows.size(), 4u);
    EXPECT_EQ(one.TargetRows[0].Name, "IC 5");  // in list order
    EXPECT_EQ(one.TargetRows[0].Type, 3);
    EXPECT_EQ(one.TargetRows[3].Name, "NGC 10");

    CDeepSkyListDlg two(Rows(), &host, ListFont());
    Run<CDeepSkyListDlg>(two, [](CDeepSkyListDlg& d) {
        ClickItem(d.List(), 3);
        ClickItem(d.List(), 1, Qt::ControlModifier);
        d.findChild<QPushButton*>("button725")->click();
    });
    ASSERT_EQ(two.TargetRows.size(), 2u);
    EXPECT_EQ(two.TargetRows[0].Name, "M 31");
    EXPECT_EQ(two.TargetRows[1].Name, "NGC 10");
}

TEST_F(ObjectListDlgTest, StarListsShowTheirColumnsAndAskForStarInformation) {
    VariableStarSummary mira{.Designation = "omicron Ceti",
                             .ObjectId = 4,
                             .Constellation = 21,
                             .VariabilityType = "M",
                             .MaxMagnitude = 2.0f,
                             .MinMagnitude = 10.1f};
    VariableStarSummary unknown{.Designation = "V1 Cet",
                                .ObjectId = 2000003,
                                .Constellation = 21,
                                .VariabilityType = "",
                                .MaxMagnitude = 9.0f,
                                .MinMagnitude = kUnknownMagnitude};
    CVariableStarListDlg dialog({unknown, mira}, &host, ListFont());
    host.found = false;
    Run<CVariableStarListDlg>(dialog, [this](CVariableStarListDlg& d) {
        QTreeWidget* list = d.List();
        EXPECT_EQ(d.windowTitle(), "Variable Stars");
        ASSERT_EQ(list->columnCount(), 4);
        EXPECT_EQ(list->headerItem()->text(1), "Var Type");
        EXPECT_EQ(Names(list), (QStringList{"V1 Cet", "omicron Ceti"}));  // case counts: 'V' before 'o'
        EXPECT_EQ(list->topLevelItem(0)->text(3), "---");
        ClickHeader(list, 3);  // the missing minimum sorts as 9999: last
        EXPECT_EQ(Names(list), (QStringList{"omicron Ceti", "V1 Cet"}));
        // Information on V1 Cet, whose record cannot be filled: the not-found message.
        ClickItem(list, 1);
        d.findChild<QPushButton*>("button324")->click();
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Messages()[0].text, LoadResString(IDS_OBJECT_NOT_FOUND));
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
        d.findChild<QPushButton*>("button725")->click();
    });
    EXPECT_EQ(host.calls, (std::vector<std::string>{"star info 2000003"}));
    EXPECT_EQ(dialog.Action, 2);
    ASSERT_EQ(dialog.TargetRows.size(), 2u);
    EXPECT_EQ(dialog.TargetRows[1].Name, "V1 Cet");
    EXPECT_EQ(dialog.TargetRows[1].Type, 8);
    EXPECT_EQ(GetProfileString("Stars", "ListVarCol3").empty(), false);
    EXPECT_TRUE(GetProfileString("Stars", "ListVarCol4").empty());
}

// The star lists size their first column to the sample "alpha Andromedae  ": a designation of
// that very width, and the longest Bayer names, show whole in every row, not cut to "epsilon
// Andromed...".
TEST_F(ObjectListDlgTest, StarListsShowEveryDesignationWhole) {
    const std::vector<std::string> names = {
        "alpha Andromedae", "epsilon Andromedae", "omicron Andromedae", "upsilon Andromedae",
        "32 Ori",           "TYC 1234-5678-1"};
    std::vector<StarListRow> stars;
    std::vector<DoubleStarListRow> doubles;
    for (size_t i = 0; i < names.size(); ++i) {
        stars.push_back({.Designation = names[i], .ObjectId = static_cast<int32_t>(i), .Magnitude = 4.5f});
        doubles.push_back({.Designation = names[i], .ObjectId = static_cast<int32_t>(i), .Magnitude = 4.5f});
    }
    QStringList cut;
    CStarListDlg starList(stars, &host, ListFont());
    Run<CStarListDlg>(starList, [&cut](CStarListDlg& d) {
        for (const QString& c : CutColumnsIn(&d))
            cut << "Stars: " + c;
        d.accept();
    });
    CDoubleStarListDlg doubleList(doubles, &host, ListFont());
    Run<CDoubleStarListDlg>(doubleList, [&cut](CDoubleStarListDlg& d) {
        for (const QString& c : CutColumnsIn(&d))
            cut << "Double Stars: " + c;
        d.accept();
    });
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
}

// The list command of a chart: the visible objects of every layer, then what the window chose.
class DeepSkyListCommand : public ObjectListDlgTest {
protected:
    void SetUp() override {
        ObjectListDlgTest::SetUp();
        for (const VisibleObjectRow& row : Rows()) {
            VisibleDeepSkyObject o;
            o.Designation = row.Name;
            o.Type = static_cast<uint8_t>(row.Type);
            o.Magnitude = static_cast<int16_t>(row.Magnitude);
            catalog.m_Objects.push_back(o);
        }
        DeviceMetrics dc;
        host.projection.FitToRect(dc, 800, 600);
        layer.Collect(catalog, host.projection);
        RegisterDeepSkyCommands(
            host, {layer, catalog, dataLayer, dataCatalogs, quick, [](std::vector<VisibleObjectRow>& rows) {
                       rows.push_back({"Target 1", "Star", 8, 450, 0, 0, 0});
                   }});
    }

    CDeepSkyCatalog catalog;
    CDeepSkyLayer layer;
    CDataCatalogLayer dataLayer;
    CDataCatalogSet dataCatalogs;
    CQuickCatalog quick;
};

TEST_F(DeepSkyListCommand, GoToCentresOnTheChosenObject) {
    WhenModalOf<CDeepSkyListDlg>([](CDeepSkyListDlg* d) {
        ASSERT_EQ(d->Rows().size(), 5u);  // four deep-sky objects and the target list's entry
        EXPECT_EQ(d->Rows()[4].Name, "Target 1");
        ClickItem(d->List(), 1);  // M 31
        d->findChild<QPushButton*>("button455")->click();
    });
    ASSERT_TRUE(host.Run(cmd::MSearchListDeepSky));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"clear object list", "find M 31 0 1 1"}));
}

TEST_F(DeepSkyListCommand, TargetListGetsTheChosenObjects) {
    WhenModalOf<CDeepSkyListDlg>([](CDeepSkyListDlg* d) {
        ClickItem(d->List(), 0);                       // IC 5
        ClickItem(d->List(), 4, Qt::ControlModifier);  // Target 1
        d->findChild<QPushButton*>("button725")->click();
    });
    ASSERT_TRUE(host.Run(cmd::MSearchListDeepSky));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"clear object list", "target IC 5 3", "target Target 1 8",
                                                    "target list window"}));
    // OK alone: nothing further.
    host.calls.clear();
    WhenModalOf<CDeepSkyListDlg>([](CDeepSkyListDlg* d) { d->accept(); });
    host.Run(cmd::MSearchListDeepSky);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"clear object list"}));
}

}  // namespace
