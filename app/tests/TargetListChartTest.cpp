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
#include "TargetListDlg.h"
#include "TargetTourDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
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

// Chooses a menu item with the mouse, as a person does: the menu's title on the bar, then the
// item (its text without the keyboard shortcut the program appends) in the menu that opens.
void ChooseMenuItem(QMenuBar* bar, const QString& menuTitle, const QString& itemText) {
    ASSERT_NE(bar, nullptr);
    QAction* menu = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == menuTitle) menu = a;
    ASSERT_NE(menu, nullptr) << menuTitle.toStdString();
    WhenPopup([itemText](QWidget* popup) {
        auto* items = qobject_cast<QMenu*>(popup);
        if (!items) return;
        for (QAction* a : items->actions())
            if (a->text().section('\t', 0, 0) == itemText) {
                QTest::mouseClick(items, Qt::LeftButton, Qt::NoModifier, items->actionGeometry(a).center());
                return;
            }
        ADD_FAILURE() << "no item " << itemText.toStdString();
        items->close();
    });
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu).center());
}

// Whether a chart's centre (its J2000 place) is at a J2000 place (radians) within a pixel's worth.
bool CentredOn(const CMapView& view, double ra, double dec) {
    const double pixel = 2 * view.m_Projection.m_Field * std::numbers::pi / 180 / view.height();
    return std::abs(view.m_Projection.m_Dec2000 - dec) < 2 * pixel &&
           std::abs(std::remainder(view.m_Projection.m_RA2000 - ra, 2 * std::numbers::pi)) * std::cos(dec) <
               2 * pixel;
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

// Planning > Target List, Edit > Add: a star's name typed with its type left unknown goes on the
// list as a star, as the search box would take it, and is drawn at its place. The tour, opened
// from the Planning menu, stands beside the chart's centre, and its Goto centres the chart on the
// star, there, clear of the tour.
TEST_F(TargetListChartTest, AStarAddedByNameIsAStarOnTheChartAndTheTourGoesToIt) {
    CMapView* view = StarChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    doc.m_TargetList.LevelLow = 0;
    doc.m_TargetList.LevelHigh = 9;
    doc.m_TargetList.Active = true;
    // The synthetic sky's brightest star, which the star catalogue knows by its designation and no
    // catalogue of objects knows at all. The chart first looks a little away from it.
    const std::string star = "TYC " + std::to_string(SyntheticRegionOf(84.0, 10.0) + 1) + "-1-1";
    view->CentreOnPosition(85.0 * kDeg, 11.0 * kDeg);
    ASSERT_TRUE(Settle(*view));
    ASSERT_FALSE(CentredOn(*view, 84.0 * kDeg, 10.0 * kDeg));

    bool typed = false, closed = false;
    QString typeText;
    WhenModalOf<CTargetListDlg>([&](CTargetListDlg* window) {
        WhenModalOf<CTargetEntryDlg>([&](CTargetEntryDlg* entry) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_EQ(focus, entry->NameEdit());
            QTest::keyClicks(focus, QString::fromStdString(star));
            QTest::keyClick(focus, Qt::Key_Return);
            typed = true;
            WhenModalOf<CTargetListDlg>([&](CTargetListDlg* again) {
                if (again->List()->topLevelItemCount() == 1)
                    typeText = again->List()->topLevelItem(0)->text(1);
                QTest::mouseClick(again->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                  Qt::LeftButton);
                closed = true;
            });
        });
        ChooseMenuItem(window->findChild<QMenuBar*>(), "&Edit", "&Add...");
    });
    ChooseMenuItem(Frame()->menuBar(), "&Planning", "&Target List...");
    ASSERT_TRUE(WaitFor([&] { return closed && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(typed);
    EXPECT_EQ(typeText, "Star");
    ASSERT_EQ(app->TargetList.GetEntries().size(), 1u);
    EXPECT_EQ(app->TargetList.GetEntries()[0].name, star);
    EXPECT_EQ(app->TargetList.GetEntries()[0].type, 8);
    FlushEvents();
    EXPECT_EQ(doc.m_TargetList.Count(), 1) << "the added star is drawn at its place";

    // The tour, from the Planning menu.
    ChooseMenuItem(Frame()->menuBar(), "&Planning", "Target List T&our");
    CTargetTourDlg* tour = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        tour = view->findChild<CTargetTourDlg*>();
        return tour && tour->isVisible();
    }));
    ASSERT_EQ(tour->Targets()->currentText().toStdString(), star);
    messages.Clear();
    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_GOTO), Qt::LeftButton);
    ASSERT_TRUE(Settle(*view));
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : std::string());
    EXPECT_TRUE(CentredOn(*view, 84.0 * kDeg, 10.0 * kDeg))
        << view->m_Projection.m_RA2000 / kDeg << " " << view->m_Projection.m_Dec2000 / kDeg;
    // The star is drawn at the chart's centre, and the tour does not cover it.
    const QPoint centre = view->rect().center();
    ASSERT_EQ(view->m_TargetListLayer.Points().size(), 1u);
    EXPECT_LE((view->m_TargetListLayer.Points()[0] - centre).manhattanLength(), 4);
    EXPECT_FALSE(tour->frameGeometry().contains(view->mapToGlobal(centre)));
    Screenshot("targets-tour-beside-target");
}

// A list kept from before, with a star's name of unknown type: the chart places it as the search
// box places a bare name, so it is drawn, the step key (Tab) reaches it, and the tour goes to it.
TEST_F(TargetListChartTest, AnUnknownTypeIsFoundAsTheSearchBoxFindsIt) {
    CMapView* view = StarChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    const std::string star = "TYC " + std::to_string(SyntheticRegionOf(84.0, 10.0) + 1) + "-1-1";
    ASSERT_TRUE(app->TargetList.New());
    app->TargetList.Add(star, 9999, false, false);
    doc.m_TargetList.LevelLow = 0;
    doc.m_TargetList.LevelHigh = 9;
    doc.m_TargetList.Active = true;
    view->CentreOnPosition(84.3 * kDeg, 10.2 * kDeg);
    ASSERT_TRUE(Settle(*view));
    ASSERT_EQ(doc.m_TargetList.Count(), 1);
    EXPECT_NEAR(doc.m_TargetList.Entries()[0].RA, 84.0 * kDeg, 1e-9);
    EXPECT_NEAR(doc.m_TargetList.Entries()[0].Dec, 10.0 * kDeg, 1e-9);

    // The step key with the mouse over the chart: the search marker goes to the target, the only
    // object of the catalogues shown.
    if (Frame()->Splash) Frame()->Splash->close();  // the tests' frame clock never closes it
    view->m_DeepSkyLayer.Visible = 0;
    const QPoint point = view->m_TargetListLayer.Points()[0] + QPoint(5, 5);
    QCursor::setPos(view->mapToGlobal(point));
    ASSERT_TRUE(WaitFor([view] { return QApplication::widgetAt(QCursor::pos()) == view; }));
    ASSERT_TRUE(GiveFocus(view));
    QTest::keyClick(view, Qt::Key_Tab);
    FlushEvents();
    double ra = 0, dec = 0;
    const TargetCatalogEntry& e = doc.m_TargetList.Entries()[0];
    view->m_Projection.PlaneToSky(e.X, e.Y, ra, dec);
    EXPECT_NEAR(doc.m_SearchMarker.RA, ra, 1e-9);
    EXPECT_NEAR(doc.m_SearchMarker.Dec, dec, 1e-9);

    ASSERT_TRUE(app->Commands().Dispatch(cmd::MPlanningTargetListTour));
    auto* tour = view->findChild<CTargetTourDlg*>();
    ASSERT_NE(tour, nullptr);
    messages.Clear();
    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_GOTO), Qt::LeftButton);
    ASSERT_TRUE(Settle(*view));
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : std::string());
    EXPECT_TRUE(CentredOn(*view, 84.0 * kDeg, 10.0 * kDeg));
}
