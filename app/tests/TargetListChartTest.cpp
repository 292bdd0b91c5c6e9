// The target list on a chart window: targets drawn from the list's position cache, pointed at
// (hit kind 5), slewed to, the layer recomputed when the list changes, the tour window opened
// by its command, and the layer's options reached from the catalogue levels dialog. With
// TARGETS_SCREENSHOT_DIR set, a picture of the chart with its tour window is saved there (the screen itself
// on a real display, such as Xvfb).
#include "AstroHelpers.h"
#include "CommandIds.h"
#include "DataCatalogLevelDlg.h"
#include "DeviceMetricsQt.h"
#include "MapChildFrame.h"
#include "StarChartAppFixture.h"
#include "TargetCache.h"
#include "TargetCatalogOptionsDlg.h"
#include "TargetTourDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class TargetListChartTest : public StarChartAppTest {
protected:
    // Three targets about the field's centre, their places written into the list's cache as a
    // chart would have found them.
    void MakeList() {
        CTargetList& list = app->TargetList;
        ASSERT_TRUE(list.New());
        list.Add("M 1", 9, false, false);
        list.Add("NGC 1952", 1, false, false);
        list.Add("Seen", 8, false, false);
        list.MarkObserved("Seen", 8, 1, 2, 2003, false);
        std::vector<TargetCacheRecord> records(3);
        records[0] = {"M 1", 84.3 * kDeg, 10.4 * kDeg, 0, 840, 420, 300, -1, 0};
        records[1] = {"NGC 1952", 83.6 * kDeg, 9.7 * kDeg, 1, 900, 1200, 600, 30, 0};
        records[2] = {"Seen", 84.8 * kDeg, 9.4 * kDeg, 8, 9999, 0, 0, -1, 1};
        ASSERT_TRUE(WriteTargetCache(CTargetList::CachePath(list.GetPath()), records));
        j2000 = records;
    }
    std::vector<TargetCacheRecord> j2000;
};

void Screenshot(const char* name) {
    const char* folder = std::getenv("TARGETS_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (QString(top->metaObject()->className()).contains("Splash")) top->close();
    FlushEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) top->repaint();
    FlushEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(
        QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

}  // namespace

TEST_F(TargetListChartTest, TargetsOnTheChart) {
    MakeList();
    CMapView* view = StarChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    doc.m_TargetList.LevelLow = 0;
    doc.m_TargetList.LevelHigh = 9;
    doc.m_TargetList.Active = true;
    view->RecomputeMap(1, 0);
    ASSERT_TRUE(Settle(*view));
    ASSERT_EQ(doc.m_TargetList.Count(), 3);
    const std::vector<QPoint>& points = view->m_TargetListLayer.Points();
    ASSERT_EQ(points.size(), 3u);

    // Drawn: the chart's picture differs from the background around the first target.
    const QImage shot = view->grab().toImage();
    int lit = 0;
    const QRgb background = shot.pixel(2, 2);
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx)
            lit += shot.pixel(points[0] + QPoint(dx, dy)) != background;
    EXPECT_GT(lit, 8);

    // Pointing at a target: hit kind 5, its name and slew target.
    const std::vector<HitCandidate> hits =
        view->GatherHits(MetricsFromPaintDevice(*view), points[1].x(), points[1].y());
    ASSERT_GE(view->TargetListHit, 0);
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [](const HitCandidate& h) { return h.Kind == 5; }));
    std::string name;
    ASSERT_TRUE(doc.m_TargetList.GetEntryName(view->TargetListHit, name));
    EXPECT_EQ(name, "NGC 1952");
    double ra = 0, dec = 0, wantRA = j2000[1].RA, wantDec = j2000[1].Dec;
    ASSERT_TRUE(
        doc.m_TargetList.GetSlewTarget(view->TargetListHit, doc.m_Observer, &doc.m_SolarSystem, ra, dec));
    MeanToApparent(doc.m_Observer, &doc.m_SolarSystem, wantRA, wantDec, 0);
    EXPECT_DOUBLE_EQ(ra, wantRA);
    EXPECT_DOUBLE_EQ(dec, wantDec);

    // The tour (command 33146) lists the targets; the screenshot shows both.
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MPlanningTargetListTour));
    auto* tour = view->findChild<CTargetTourDlg*>();
    ASSERT_NE(tour, nullptr);
    EXPECT_TRUE(tour->isVisible());
    EXPECT_EQ(tour->Targets()->count(), 3);
    if (!tour->Expanded()) tour->ToggleExpanded();
    tour->move(view->mapToGlobal(QPoint(view->width() - tour->frameGeometry().width() - 10,
                                        view->height() - tour->frameGeometry().height() - 10)));
    Screenshot("targets-chart-tour");

    // A change of the list recomputes the layer: the cache is built again through the chart's
    // lookups, which know none of these names, so the targets leave the chart.
    app->TargetList.Add("Unknown thing", 3, false, true);
    FlushEvents();
    EXPECT_TRUE(doc.m_TargetList.Computed);
    EXPECT_EQ(doc.m_TargetList.Count(), 0);
    EXPECT_TRUE(view->m_TargetListLayer.Points().empty());
    EXPECT_EQ(tour->Targets()->count(), 4) << "the tour was refreshed";
    std::vector<TargetCacheRecord> rebuilt;
    EXPECT_TRUE(ReadTargetCache(CTargetList::CachePath(app->TargetList.GetPath()), rebuilt));
    EXPECT_TRUE(rebuilt.empty());

    // The view's going saves the tour's state.
    tour->Targets()->setCurrentIndex(1);
    CloseCharts();
    EXPECT_FALSE(GetProfileString("TargetList", "TourSelName").empty());
    EXPECT_FALSE(GetProfileString("TargetList", "TourDlgPos").empty());
}

TEST_F(TargetListChartTest, AStarIsCachedAtItsCatalogueJ2000Place) {
    CMapView* view = StarChart();
    ASSERT_NE(view, nullptr);
    CTargetList& list = app->TargetList;
    ASSERT_TRUE(list.New());
    // The synthetic sky's brightest star: the first of its region.
    const std::string name = "TYC " + std::to_string(SyntheticRegionOf(84.0, 10.0) + 1) + "-1-1";
    list.Add(name, 8, false, false);
    std::vector<TargetCacheRecord> records;
    ASSERT_TRUE(CTargetListCatalog::LoadCache(list, view->GetDocument().TargetLookup(), records));
    ASSERT_EQ(records.size(), 1u) << name;
    // The mean J2000 place: no aberration, nutation or precession to the chart's date.
    EXPECT_NEAR(records[0].RA, 84.0 * kDeg, 1e-7);
    EXPECT_NEAR(records[0].Dec, 10.0 * kDeg, 1e-7);
    EXPECT_EQ(records[0].Type, 8);
}

// Edit on the levels dialog's target-list row opens the layer's options on its levels and the
// show-only-unobserved option; what is entered there reaches the layer after OK.
TEST_F(TargetListChartTest, LevelsDialogEditsTheLayersOptions) {
    MakeList();
    CMapView* view = StarChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    doc.m_TargetList.LevelLow = 0;
    doc.m_TargetList.LevelHigh = 9;
    doc.m_TargetList.Active = true;
    view->m_TargetListLayer.ShowUnobserved = 0;
    QString shownLow, shownHigh;
    WhenModalOf<CDataCatalogLevelDlg>([&](CDataCatalogLevelDlg* dlg) {
        QTreeWidget* list = dlg->List();
        const QList<QTreeWidgetItem*> rows = list->findItems("Target List Catalog", Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(rows[0]).center());
        WhenModalOf<CTargetCatalogOptionsDlg>([&](CTargetCatalogOptionsDlg* options) {
            shownLow = options->LowEdit()->text();
            shownHigh = options->HighEdit()->text();
            options->HighEdit()->setText("6");
            options->UnobservedCheck()->setChecked(true);
            QTest::mouseClick(options->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        QTest::mouseClick(dlg->findChild<QPushButton*>("button275"), Qt::LeftButton);
        EXPECT_EQ(rows[0]->text(2), "6");
        QTest::mouseClick(dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TObjectCatalog));
    EXPECT_EQ(shownLow, "1");
    EXPECT_EQ(shownHigh, "10");
    EXPECT_EQ(doc.m_TargetList.LevelLow, 0);
    EXPECT_EQ(doc.m_TargetList.LevelHigh, 5);
    EXPECT_EQ(view->m_TargetListLayer.ShowUnobserved, 1);
}
