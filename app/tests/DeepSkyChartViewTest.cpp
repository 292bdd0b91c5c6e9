// The deep-sky objects and the star lists in a chart window: a small database about Orion with
// every symbol code and an outline is collected, drawn and hit with the chart; the deep-sky sheet
// (10029) collects again, the data catalogs too when the name filter changed; the list of visible
// objects (32997) and of stars (33068) act on the chart; the star sheet (32853) takes the
// magnitude limit; the telescope's deep-sky target (10043) comes from the hit.
//
// With DEEPSKY_SCREENSHOT_DIR set, the chart with the sheet and the list open is saved there as a
// PNG file.
#include "ClockHolder.h"
#include "CommandIds.h"
#include "ConstellationQtSupport.h"
#include "CorvexApp.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyDisplayPage.h"
#include "DeepSkyListDlg.h"
#include "DeepSkyObjectsPage.h"
#include "DeepSkyReader.h"
#include "DeepSkySheet.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MessageRecorder.h"
#include "ProgramStrings.h"
#include "StarListDlg.h"
#include "StarSheet.h"
#include "StringTable.h"
#include "TestAngles.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct TestObject {
    const char* name;
    const char* popular;
    double raDeg, decDeg;
    int type, symbol;
    int16_t magnitude;
    int32_t major, minor;
    int16_t pa;
};
// Every symbol code about Orion (places chosen to spread them over the chart).
const TestObject kObjects[] = {
    {"NGC 1976", "Orion Nebula", 83.82, -5.39, 6, 1, 400, 5400, 3600, -1},  // with an outline
    {"B 33", "Horsehead Nebula", 85.25, -2.46, 7, 2, 9999, 360, 240, -1},
    {"NGC 2110", "", 88.05, -7.46, 1, 3, 1200, 108, 84, 20},
    {"UGC 3214", "", 79.0, -7.0, 1, 3, 1250, 3600, 1800, 30},
    {"NGC 1904", "", 81.05, -3.5, 4, 4, 800, 0, 0, -1},
    {"NGC 2169", "", 92.1, 11.9, 3, 5, 590, 420, 0, -1},
    {"NGC 2022", "", 88.1, 9.08, 5, 6, 1160, 28, 0, -1},
    {"3C 147", "", 80.0, 5.0, 10, 7, 1680, 0, 0, -1},
    {"Ori A", "", 83.5, 3.0, 11, 8, 9999, 0, 0, -1},
    {"HD 37742", "", 86.0, -9.0, 8, 9, 400, 0, 0, -1},
    {"1H 0545", "", 86.3, 5.0, 12, 10, 9999, 0, 0, -1},
    {"Sh2 276", "Barnard's Loop", 87.5, -1.0, 9, 0, 500, 36000, 0, -1},
    // A popular name of the longest kind: its tooltip runs past 79 characters.
    {"NGC 1977", "Running Man Nebula (NGC 1973-5)", 82.0, 2.0, 6, 1, 700, 7200, 3600, 150},
};

class DeepSkyChartView : public ConstellationQtTest {
protected:
    void SetUp() override {
        ConstellationQtTest::SetUp();
        AddStringTable(ProgramStringTable());
        FreeDeepSkyTables();
        CDeepSkyDatabaseWriter writer;
        for (const TestObject& o : kObjects) {
            DeepSkyObjectSource s =
                MakeDeepSkyObject(o.raDeg, o.decDeg, {o.name}, static_cast<int16_t>(o.type), o.magnitude);
            s.Symbol = o.symbol;
            s.PopularName = o.popular;
            s.MajorSize = o.major;
            s.MinorSize = o.minor;
            s.PositionAngle = o.pa;
            if (std::string(o.name) == "NGC 1976")
                for (const auto& [ra, dec] :
                     {std::pair{83.3, -4.9}, {84.3, -4.9}, {84.3, -5.9}, {83.3, -5.9}, {83.3, -4.9}})
                    s.Outline.push_back(
                        MakeShapePoint(s.Outline.empty() ? kShapeMove : kShapeSolid, ra, dec));
            writer.Add(s);
        }
        std::string error;
        ASSERT_TRUE(writer.Write(m_root, &error)) << error;
        FreeDeepSkyTables();

        HoldComputerClock({2026, 3, 1, 22, 0, 0});
        app = std::make_unique<CCorvexApp>();
        app->SetInitialView(1, 84.0 * kDeg, 0.0, 15.0);
        doc = std::make_unique<CMapDoc>();
        view = std::make_unique<CMapView>(*app, *doc);
        view->resize(800, 600);
        view->m_Projection.SetCentreRADec(doc->m_Observer, 84.0 * kDeg, 0.0);
        view->m_Projection.m_CentreMode = 1;
        doc->m_DeepSky.m_Active = 1;
        doc->m_DeepSky.m_ObjectTypes = 1;
        doc->m_DeepSky.m_DSMagnitude = 0;
        doc->m_DeepSky.m_DSSize = 0;
        view->m_DeepSkyLayer.LabelOption = 3;
        view->m_DeepSkyLayer.Visible = 1;
        view->RecomputeMap(0, 0);
    }
    void TearDown() override {
        view.reset();
        doc.reset();
        app.reset();
        ReleaseComputerClock();
        FreeDeepSkyTables();
        ConstellationQtTest::TearDown();
    }
    void Run(int id) {
        const auto* handler = view->FindHandler(id);
        ASSERT_NE(handler, nullptr) << id;
        (*handler)(id);
    }
    // The display index of the object of that designation, or -1.
    int ItemOf(const std::string& name) const {
        for (size_t i = 0; i < view->m_DeepSkyLayer.Items.size(); ++i)
            if (view->m_DeepSkyLayer.GetObjectName(doc->m_DeepSky, static_cast<int>(i), false) == name)
                return static_cast<int>(i);
        return -1;
    }

    std::unique_ptr<CCorvexApp> app;
    std::unique_ptr<CMapDoc> doc;
    std::unique_ptr<CMapView> view;
    CMessageRecorder messages;
};

TEST_F(DeepSkyChartView, CollectedDrawnAndHitWithTheChart) {
    const CDeepSkyLayer& layer = view->m_DeepSkyLayer;
    ASSERT_EQ(doc->m_DeepSky.m_Objects.size(), std::size(kObjects));
    EXPECT_EQ(layer.Items.size(), doc->m_DeepSky.m_Objects.size());
    EXPECT_EQ(layer.Built, 1);
    EXPECT_EQ(layer.OutlineScreen.size(), 5u);

    QImage image(800, 600, QImage::Format_RGB32);
    view->RenderToImage(image);
    SavePicture(image, "deepsky-chart");
    // The globular cluster's cross goes through its pixel.
    const int globular = ItemOf("NGC 1904");
    ASSERT_GE(globular, 0);
    const DeepSkyDisplayItem& g = layer.Items[static_cast<size_t>(globular)];
    EXPECT_NE(image.pixel(g.ScreenX, g.ScreenY), view->BackgroundColour(kColourModeNormal).rgb());

    // The tooltip over the Orion Nebula, named by its popular name (labels show both).
    const int m42 = ItemOf("NGC 1976");
    ASSERT_GE(m42, 0);
    const DeepSkyDisplayItem& item = layer.Items[static_cast<size_t>(m42)];
    app->DisplayTTInfo = 1;
    EXPECT_EQ(view->GetToolTipText(item.ScreenX, item.ScreenY),
              "Orion Nebula\nBright Nebula\nMag: 4.0\nSize: 90.0'x60.0'");

    // The telescope's deep-sky target: the hit object's apparent place and its popular name.
    DeviceMetrics dc;
    view->GatherHits(dc, item.ScreenX, item.ScreenY);
    double ra = 0, dec = 0;
    std::string name;
    ASSERT_TRUE(view->TelescopeTarget(cmd::PopupSlewDeepSky, ra, dec, name));
    EXPECT_EQ(name, "Orion Nebula");
    // J2000 carried 26.17 years by the annual precession m + n sin(a) tan(d) = 2.95 s and
    // n cos(a) = 2.16" (m = 3.075 s, n = 1.336 s = 20.04", Meeus ch. 21); nutation and aberration
    // stay within 40".
    EXPECT_NEAR(ra / kDeg, 83.82 + 26.17 * 2.95 * 15 / 3600, 0.02);
    EXPECT_NEAR(dec / kDeg, -5.39 + 26.17 * 2.16 / 3600, 0.02);
    // A user data catalog's object gives no target.
    view->m_DeepSkyHits.front().Id = kDataCatalogHitBase;
    EXPECT_FALSE(view->TelescopeTarget(cmd::PopupSlewDeepSky, ra, dec, name));
}

TEST_F(DeepSkyChartView, ALongTooltipIsShownWhole) {
    const int item = ItemOf("NGC 1977");
    ASSERT_GE(item, 0);
    const DeepSkyDisplayItem& nebula = view->m_DeepSkyLayer.Items[static_cast<size_t>(item)];
    app->DisplayTTInfo = 1;
    // 82 characters; the first 79 would end in "PA: 1".
    const std::string whole =
        "Running Man Nebula (NGC 1973-5)\nBright Nebula\nMag: 7.0\nSize: 120.0'x60.0'\nPA: 150\xB0";
    ASSERT_EQ(whole.size(), 82u);
    EXPECT_EQ(view->GetToolTipText(nebula.ScreenX, nebula.ScreenY), whole);
}

TEST_F(DeepSkyChartView, SheetCollectsAgainAndTheDataCatalogsWhenTheFilterChanged) {
    DataCatalogEntry entry;
    entry.Computed = 1;
    doc->m_DataCatalogs.Entries.push_back(entry);

    // Galaxies only: the deep sky collects again; the data catalogs keep what they had.
    WhenModalOf<CDeepSkySheet>([](CDeepSkySheet* sheet) {
        QTreeWidget* list = sheet->ObjectsPage()->List();
        list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        list->topLevelItem(1)->setCheckState(0, Qt::Checked);
        sheet->accept();
    });
    Run(cmd::TObjectDeepSky);
    const CDeepSkyCatalog& ds = doc->m_DeepSky;
    ASSERT_EQ(ds.m_Objects.size(), 2u);
    for (const VisibleDeepSkyObject& o : ds.m_Objects)
        EXPECT_EQ(o.Type, 1);
    EXPECT_EQ(view->m_DeepSkyLayer.Items.size(), 2u);
    EXPECT_EQ(doc->m_DataCatalogs.Entries[0].Computed, 1);

    // Every type again and a name filter: the data catalogs are emptied and collected again.
    WhenModalOf<CDeepSkySheet>([](CDeepSkySheet* sheet) {
        sheet->ObjectsPage()->List()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        sheet->findChild<QLineEdit*>("edit467")->setText("ngc 2");
        sheet->accept();
    });
    Run(cmd::TObjectDeepSky);
    EXPECT_EQ(doc->m_DataCatalogs.Entries[0].Computed, 0);
    std::vector<std::string> names;
    for (const VisibleDeepSkyObject& o : ds.m_Objects)
        names.push_back(o.Designation);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"NGC 2022", "NGC 2110", "NGC 2169"}));
    EXPECT_EQ(view->m_DeepSkyLayer.Items.size(), 3u);
}

TEST_F(DeepSkyChartView, ListOfVisibleObjectsGoesThroughTheChart) {
    WhenModalOf<CDeepSkyListDlg>([](CDeepSkyListDlg* list) {
        ASSERT_EQ(list->Rows().size(), std::size(kObjects));
        QTreeWidget* items = list->List();
        // Sorted by name: "1H 0545" comes first.
        EXPECT_EQ(items->topLevelItem(0)->text(0), "1H 0545");
        for (int i = 0; i < items->topLevelItemCount(); ++i)
            if (items->topLevelItem(i)->text(0) == "NGC 2022") {
                items->clearSelection();
                items->setCurrentItem(items->topLevelItem(i));
                items->topLevelItem(i)->setSelected(true);
            }
        list->findChild<QPushButton*>("button455")->click();
    });
    const int history = view->m_ViewHistory.GetCount();
    Run(cmd::MSearchListDeepSky);
    // The chart goes to the object, with a history entry and the search marker there.
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_NEAR(view->m_Projection.m_RA2000 / kDeg, 88.1, 0.01);
    EXPECT_NEAR(view->m_Projection.m_Dec2000 / kDeg, 9.08, 0.01);
    EXPECT_TRUE(doc->m_SearchMarker.HasPosition());
    EXPECT_EQ(view->m_ViewHistory.GetCount(), history + 1);
}

TEST_F(DeepSkyChartView, StarListCentresOnTheStarWithTheMarker) {
    const int history = view->m_ViewHistory.GetCount();
    WhenModalOf<CStarListDlg>([](CStarListDlg* list) {
        ASSERT_EQ(list->Rows().size(), 8u);  // the Orion stars
        QTreeWidget* items = list->List();
        for (int i = 0; i < items->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = items->topLevelItem(i);
            if (item->text(1) == "0.50") {  // Betelgeuse
                items->clearSelection();
                items->setCurrentItem(item);
                item->setSelected(true);
            }
        }
        list->findChild<QPushButton*>("button455")->click();
    });
    Run(cmd::MSearchListStars);
    EXPECT_NEAR(view->m_Projection.m_RA2000 / kDeg, 88.793, 0.01);
    EXPECT_NEAR(view->m_Projection.m_Dec2000 / kDeg, 7.407, 0.01);
    EXPECT_TRUE(doc->m_SearchMarker.HasPosition());
    EXPECT_EQ(view->m_ViewHistory.GetCount(), history + 1);

    // The star sheet on the same chart: a fainter limit, taken before the chart is drawn again.
    WhenModalOf<CStarSheet>([](CStarSheet* sheet) {
        sheet->Tabs()->setCurrentIndex(0);
        sheet->findChild<QLineEdit*>("edit139")->setText("7.5");
        sheet->accept();
    });
    Run(cmd::TObjectStar);
    EXPECT_EQ(view->m_StarLayer.MagLimit, 750);
    EXPECT_EQ(doc->m_StarCatalog.CollectedLimit, 750);
}

TEST_F(DeepSkyChartView, ChartWithTheSheetAndTheListOpen) {
    // The list opened over the sheet, as a user may do; the picture puts the chart, the sheet's
    // first two pages and the list side by side.
    const char* folder = std::getenv("DEEPSKY_SCREENSHOT_DIR");
    QImage picture(1640, 1040, QImage::Format_RGB32);
    picture.fill(QColor(96, 96, 96));
    QPainter painter(&picture);
    QImage chart(800, 600, QImage::Format_RGB32);
    view->RenderToImage(chart);
    painter.drawImage(0, 0, chart);
    int listed = -1;
    WhenModalOf<CDeepSkySheet>([this, &listed, &painter](CDeepSkySheet* sheet) {
        sheet->Tabs()->setCurrentIndex(0);
        painter.drawPixmap(820, 0, sheet->grab());
        sheet->Tabs()->setCurrentIndex(1);
        painter.drawPixmap(820, 520, sheet->grab());
        WhenModalOf<CDeepSkyListDlg>([&listed, &painter](CDeepSkyListDlg* list) {
            listed = static_cast<int>(list->Rows().size());
            list->resize(800, 420);
            painter.drawPixmap(0, 610, list->grab());
            list->accept();
        });
        Run(cmd::MSearchListDeepSky);
        sheet->reject();
    });
    Run(cmd::TObjectDeepSky);
    painter.end();
    EXPECT_EQ(listed, static_cast<int>(std::size(kObjects)));
    if (folder) picture.save(QString::fromUtf8(folder) + "/deepsky-chart-sheet-list.png");
}

}  // namespace
