// The user data catalogs and the quick catalog in the program: the catalog list of the main frame
// (command 33001) and the catalogues it could not read, the chart's catalogue levels dialog
// (10048) and its quick catalog dialog (33114, Goto), the chart's sequences drawing and pointing at
// their objects. With DATACAT_SCREENSHOT_DIR set, the chart and the three dialogs are saved there
// as pictures (the screen itself on a real display, such as Xvfb).
#include "AstroHelpers.h"
#include "CommandIds.h"
#include "DataCatalogEntryDlg.h"
#include "DataCatalogFixtures.h"
#include "DataCatalogLevelDlg.h"
#include "DataCatalogListDlg.h"
#include "DeepSkyListDlg.h"
#include "ExternalFileList.h"
#include "InfoWindows.h"
#include "ItemCheckBoxes.h"
#include "MapChildFrame.h"
#include "ObjectResolver.h"
#include "QuickCatalogDlg.h"
#include "SearchBoxInput.h"
#include "SearchToolBar.h"
#include "StarChartAppFixture.h"
#include "TargetCache.h"
#include "TargetList.h"
#include "TestAngles.h"

#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

void ClickOk(QWidget* dialog) {
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void ClickRow(QTreeWidget* list, QTreeWidgetItem* row) {
    const QRect rect = list->visualItemRect(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rect.right() - 4, rect.center().y()));
}

// With DATACAT_SCREENSHOT_DIR set: the screen on a real display, else the window, as <name>.png.
void Screenshot(QWidget* window, const char* name) {
    const char* folder = std::getenv("DATACAT_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    // Every window painted now, behind the dialog too.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) top->repaint();
    FlushEvents();
    const QImage shot = QGuiApplication::platformName() == "xcb"
                            ? QGuiApplication::primaryScreen()->grabWindow(0).toImage()
                            : window->grab().toImage();
    shot.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// ---- The main frame's catalog list ----

class CatalogListFrame : public AppFixture {
protected:
    // A new chart, painted at its size; null when it did not open or never settled.
    CMapView* SettledChart() {
        app->NewChart(0, 45 * kDeg, 180 * kDeg, 45.0);
        auto* chart = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
        if (!chart) return nullptr;
        CMapView* view = &chart->View();
        return WaitFor([view] { return view->IsChartCurrent(); }) ? view : nullptr;
    }

    std::string folder = MakeScratchFolder("catalog-list");
};

TEST_F(CatalogListFrame, CataloguesThatCannotBeReadAreKeptForTheFile) {
    const std::string ngc = CompileNgc(folder);
    CatalogDefinition other = NgcDefinition();
    other.Title = "Other catalogue";
    const std::string added = CompileDataCatalog(
        other, std::vector<std::string>(kNgcLines, kNgcLines + kNgcCount), folder, "other.cvd");
    // A catalogue on a disk that is not mounted now.
    const std::string unmounted = "/media/not-mounted/faint.cvd";
    ASSERT_TRUE(WriteFileList(UserCatalogListPath(), {{unmounted, 3, 6}, {ngc, -1, -1}}));
    messages.Clear();  // the compiler's reports
    ASSERT_TRUE(Start());
    StartupComplete = 1;
    ASSERT_EQ(UserCatalogList.size(), 1u);
    EXPECT_EQ(UserCatalogList[0].Name, "NGC 2000.0 (sample)");
    EXPECT_TRUE(messages.Texts().empty()) << "left out without a word";

    // Command 33001: the list dialog on a copy; a catalogue added.
    WhenModalOf<CDataCatalogListDlg>([&](CDataCatalogListDlg* dlg) {
        EXPECT_EQ(dlg->List()->topLevelItemCount(), 1) << "the unreadable catalogue is not listed";
        WhenModalOf<CDataCatalogEntryDlg>([&](CDataCatalogEntryDlg* entry) {
            entry->findChild<QLineEdit*>("edit184")->setText(QString::fromStdString(added));
            ClickOk(entry);
        });
        QTest::mouseClick(dlg->findChild<QPushButton*>("button274"), Qt::LeftButton);
        ClickOk(dlg);
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefExternCatalog));
    ASSERT_EQ(UserCatalogList.size(), 2u);
    EXPECT_TRUE(Frame()->CatalogListChanged);

    // New charts take the list as it is now.
    CMapView* view = SettledChart();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetDocument().m_DataCatalogs.Entries.size(), 2u);
    EXPECT_EQ(view->GetDocument().m_DataCatalogs.Entries[1].Name, "Other catalogue");
    EXPECT_EQ(view->GetDocument().m_DataCatalogs.Entries[1].Loaded, 1);

    // At close the file holds the list and, unchanged and in its place (first), the catalogue that
    // could not be read.
    CloseFrame();
    std::vector<FileListRecord> records;
    ASSERT_TRUE(ReadFileList(UserCatalogListPath(), records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].path, unmounted);
    EXPECT_EQ(records[0].LevelLow, 3);
    EXPECT_EQ(records[0].LevelHigh, 6);
    EXPECT_EQ(records[1].path, ngc);
    EXPECT_EQ(records[2].path, added);
    EXPECT_EQ(records[2].LevelLow, 0);
    EXPECT_EQ(records[2].LevelHigh, 9);
}

TEST_F(CatalogListFrame, CancelChangesNothing) {
    const std::string ngc = CompileNgc(folder);
    ASSERT_TRUE(WriteFileList(UserCatalogListPath(), {{ngc, 1, 4}}));
    ASSERT_TRUE(Start());
    StartupComplete = 1;
    WhenModalOf<CDataCatalogListDlg>([&](CDataCatalogListDlg* dlg) {
        ClickRow(dlg->List(), dlg->List()->topLevelItem(0));
        messages.Answer(MsgAnswer::Yes);
        QTest::mouseClick(dlg->findChild<QPushButton*>("button276"), Qt::LeftButton);
        EXPECT_EQ(dlg->List()->topLevelItemCount(), 0);
        dlg->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefExternCatalog));
    EXPECT_EQ(UserCatalogList.size(), 1u);
    EXPECT_FALSE(Frame()->CatalogListChanged);
}

// ---- A chart with user catalogues ----

class DataCatalogChartView : public StarChartAppTest {
protected:
    void SetUp() override {
        StarChartAppTest::SetUp();
        // A catalogue in its own colour about the stars' field: galaxies, open clusters and
        // objects drawn with its user symbol (a cross).
        std::vector<SyntheticObject> objects = {
            {"G1", "", 84.3, 10.4, 900, 240, 120, 30, "Gx"}, {"G2", "", 83.6, 9.5, 1100, 0, 0, -1, "Gx"},
            {"O1", "", 84.8, 9.6, 800, 600, 0, -1, "OC"},    {"U1", "", 83.3, 10.6, 1000, 0, 0, -1, "Us"},
            {"U2", "", 84.6, 10.9, 1000, 0, 0, -1, "Us"},    {"N1", "", 85.2, 10.2, 9999, 900, 600, 0, "Nb"},
        };
        CatalogDefinition d = SyntheticDefinition();
        d.Title = "Orion objects";
        d.ColourMode = 1;
        d.ScreenColour = static_cast<int32_t>(RGBColour(255, 0, 255));
        const std::string path = CompileDataCatalog(d, SyntheticLines(objects), folder, "orion.cvd");
        ASSERT_FALSE(path.empty());
        UserCatalogList = {{"Orion objects", "", path, -1, -1}};

        // The quick catalog: two shown entries in the field and a hidden one.
        quickPath = folder + "/quick.qct";
        QuickCatalogEntry a, b, hidden;
        a.Name = "Quick A";
        a.RA = static_cast<int32_t>(std::lround(83.9 * 360000));
        a.Dec = static_cast<int32_t>(std::lround(10.8 * 360000));
        a.Symbol = 6;
        a.Type = 5;
        b.Name = "Quick B";
        b.RA = static_cast<int32_t>(std::lround(84.9 * 360000));
        b.Dec = static_cast<int32_t>(std::lround(9.2 * 360000));
        b.Symbol = 0;
        b.MajorSize = 300;
        hidden = a;
        hidden.Name = "Hidden";
        hidden.Show = 0;
        ASSERT_TRUE(WriteQuickCatalogFile(quickPath, {a, b, hidden}));
        WriteProfileString("QuickCat", "Path", quickPath);
        messages.Clear();
        // The pictures show the windows, not the splash screen in front of them.
        if (Frame()->Splash) Frame()->Splash->close();
    }

    std::string quickPath;
};

TEST_F(DataCatalogChartView, LevelsDialogSwitchesACatalogueOnAndTheChartReadsIt) {
    CMapView* view = StarChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    ASSERT_EQ(doc.m_DataCatalogs.Entries.size(), 1u);
    EXPECT_EQ(doc.m_DataCatalogs.Entries[0].Active, 0) << "-1/-1: off until switched on";
    EXPECT_TRUE(doc.m_DataCatalogs.Found.empty());
    EXPECT_EQ(doc.m_QuickCatalog.Visible.size(), 2u) << "levels 1-10 by default: on";
    EXPECT_EQ(view->m_QuickCatalogLayer.Points.size(), 2u);

    WhenModalOf<CDataCatalogLevelDlg>([&](CDataCatalogLevelDlg* dlg) {
        QTreeWidget* list = dlg->List();
        std::vector<std::string> names;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names.push_back(list->topLevelItem(i)->text(0).toStdString());
        // The star catalogue's three rows, the deep sky, the user catalogue, the quick catalog, the
        // target list (no overlay files).
        ASSERT_EQ(names.size(), 7u);
        EXPECT_EQ(names[4], "Orion objects");
        EXPECT_EQ(names[5], "Quick Catalog");
        EXPECT_EQ(names[6], "Target List Catalog");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          CheckBoxPoint(list, list->topLevelItem(4)));
        ASSERT_EQ(list->topLevelItem(4)->checkState(0), Qt::Checked);
        Screenshot(dlg, "levels-dialog-256");
        ClickOk(dlg);
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TObjectCatalog));
    EXPECT_EQ(doc.m_DataCatalogs.Entries[0].Active, 1);
    EXPECT_EQ(doc.m_DataCatalogs.Found.size(), 6u) << "read at once";
    EXPECT_EQ(view->m_DataCatalogLayer.Entries.size(), 6u);
    ASSERT_TRUE(WaitFor([view] { return view->IsChartCurrent(); }));

    // Pointing at a catalogue object: its tooltip; and at a quick catalog entry: its own.
    const DataCatalogDisplayEntry& g1 = view->m_DataCatalogLayer.Entries[static_cast<size_t>(
        std::find_if(doc.m_DataCatalogs.Found.begin(), doc.m_DataCatalogs.Found.end(),
                     [](const DataCatalogObject& o) { return std::string(o.Name.data()) == "SYN G1"; }) -
        doc.m_DataCatalogs.Found.begin())];
    EXPECT_EQ(view->GetToolTipText(g1.ScreenX, g1.ScreenY),
              "SYN G1\nGalaxy\nMag: 9.0\nSize: 4.0'x2.0'\nPA: 30\xB0");
    const QuickCatalogPoint& quick = view->m_QuickCatalogLayer.Points[0];
    EXPECT_EQ(view->GetToolTipText(quick.X, quick.Y).substr(0, 8), "Quick A\n");

    // The levels dialog once more, cancelled: nothing changes.
    WhenModalOf<CDataCatalogLevelDlg>([](CDataCatalogLevelDlg* dlg) {
        QTreeWidget* list = dlg->List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          CheckBoxPoint(list, list->topLevelItem(5)));
        dlg->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TObjectCatalog));
    EXPECT_EQ(doc.m_QuickCatalog.Active, 1);
}

TEST_F(DataCatalogChartView, QuickCatalogGotoCentresTheChartWithTheMarker) {
    CMapView* view = StarChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    doc.m_DataCatalogs.Entries[0].Active = 1;  // for the picture
    view->Moved();
    ASSERT_TRUE(WaitFor([view] { return view->IsChartCurrent(); }));
    Screenshot(view->window(), "chart-with-user-catalogues");
    EXPECT_FALSE(doc.m_SearchMarker.HasPosition());

    WhenModalOf<CQuickCatalogDlg>([&](CQuickCatalogDlg* dlg) {
        QTreeWidget* list = dlg->List();
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "Hidden");
        EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
        Screenshot(dlg, "quick-catalog-dialog-329");
        ClickRow(list, list->topLevelItem(2));  // Quick B
        QTest::mouseClick(dlg->findChild<QPushButton*>("button455"), Qt::LeftButton);
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MToolsQuickCatalog));
    // Centred on Quick B's apparent place of date, with the search marker.
    double ra = 84.9 * kDeg, dec = 9.2 * kDeg;
    MeanToApparent(doc.m_Observer, &doc.m_SolarSystem, ra, dec, 0);
    // (through the chart's centring mode: altitude and azimuth and back)
    EXPECT_NEAR(view->m_Projection.m_RA, ra, 1e-6);
    EXPECT_NEAR(view->m_Projection.m_Dec, dec, 1e-6);
    EXPECT_TRUE(doc.m_SearchMarker.HasPosition());
    EXPECT_EQ(doc.m_QuickCatalog.Visible.size(), 2u) << "collected again for the new field";
    // Quick B is at the chart's centre pixel.
    const auto it = std::find_if(doc.m_QuickCatalog.Visible.begin(), doc.m_QuickCatalog.Visible.end(),
                                 [](const QuickCatalogObject& o) { return o.Name == "Quick B"; });
    ASSERT_NE(it, doc.m_QuickCatalog.Visible.end());
    const QuickCatalogPoint& b =
        view->m_QuickCatalogLayer.Points[static_cast<size_t>(it - doc.m_QuickCatalog.Visible.begin())];
    EXPECT_NEAR(b.X, view->m_Projection.m_CentreX, 2);
    EXPECT_NEAR(b.Y, view->m_Projection.m_CentreY, 2);
    ASSERT_TRUE(WaitFor([view] { return view->IsChartCurrent(); }));
}

TEST_F(DataCatalogChartView, TheSearchBoxGoesToUserCatalogueAndQuickCatalogObjects) {
    CMapView* view = StarChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    auto search = [&](const char* text) {
        ASSERT_TRUE(TypeIntoSearchBox(*Frame(), text));
        Flush();
        ASSERT_TRUE(WaitFor([view] { return view->IsChartCurrent(); }));
    };
    // The apparent place of date of a J2000 place, where the chart's centre must come.
    auto apparent = [&doc](double raDeg, double decDeg) {
        double ra = raDeg * kDeg, dec = decDeg * kDeg;
        MeanToApparent(doc.m_Observer, &doc.m_SolarSystem, ra, dec, 0);
        return std::pair{ra, dec};
    };
    const struct {
        const char* text;
        double raDeg, decDeg;  // J2000
    } cases[] = {
        // A user catalogue's object, its catalogue switched off on this chart; then a quick
        // catalog entry.
        {"syn u2", 84.6, 10.9},
        {"quick b", 84.9, 9.2},
        {"SYN G1", 84.3, 10.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int history = view->m_ViewHistory.GetCount();
        search(c.text);
        EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
        const auto [ra, dec] = apparent(c.raDeg, c.decDeg);
        EXPECT_NEAR(view->m_Projection.m_RA, ra, 1e-6);
        EXPECT_NEAR(view->m_Projection.m_Dec, dec, 1e-6);
        // (its J2000 centre is the centre of date precessed back: within aberration and nutation)
        EXPECT_NEAR(view->m_Projection.m_RA2000, c.raDeg * kDeg, 1e-4);
        EXPECT_EQ(view->m_ViewHistory.GetCount(), history + 1);
        ASSERT_TRUE(doc.m_SearchMarker.HasPosition());
        EXPECT_DOUBLE_EQ(doc.m_SearchMarker.RA, view->m_Projection.m_RA2000);
    }
    // A hidden quick catalog entry is not gone to.
    const double ra = view->m_Projection.m_RA;
    search("hidden");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to find the object \"HIDDEN\"");
    EXPECT_EQ(view->m_Projection.m_RA, ra);
}

TEST_F(DataCatalogChartView, FoundObjectsOpenTheirInformationWithTheirRecords) {
    CMapView* view = StarChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    // The information window as the user sees it: its record, and Go to its apparent place.
    std::string shownName;
    double shownRA = 0, shownDec = 0;
    int16_t shownMagnitude = 0;
    CInfoWindow::SetScript([&](CInfoWindow& window) {
        if (window.GetKind() == CInfoWindow::Kind::DataCatalog) {
            const DataCatalogObjectInfo& info = static_cast<CInfoDataCatDlg&>(window).Info;
            shownName = info.Name;
            shownRA = info.RAApparent;
            shownDec = info.DecApparent;
            shownMagnitude = info.Magnitude;
        } else if (window.GetKind() == CInfoWindow::Kind::QuickCatalog) {
            const QuickCatalogObjectInfo& info = static_cast<CInfoQuickCatDlg&>(window).Info;
            shownName = info.Name;
            shownRA = info.RAApparent;
            shownDec = info.DecApparent;
            shownMagnitude = info.Magnitude;
        } else {
            return static_cast<int>(QDialog::Rejected);
        }
        window.Result = kInfoGoTo;
        window.GoToRA = shownRA;
        window.GoToDec = shownDec;
        return static_cast<int>(QDialog::Accepted);
    });
    const struct {
        const char* name;
        const char* record;
        double raDeg, decDeg;  // J2000
        int16_t magnitude;
    } cases[] = {
        {"syn o1", "SYN O1", 84.8, 9.6, 800},
        {"quick a", "Quick A", 83.9, 10.8, 9999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shownName.clear();
        ASSERT_TRUE(view->FindAndShowObject(c.name, 1, 0, 1));
        EXPECT_EQ(shownName, c.record);
        EXPECT_EQ(shownMagnitude, c.magnitude);
        double ra = c.raDeg * kDeg, dec = c.decDeg * kDeg;
        MeanToApparent(doc.m_Observer, &doc.m_SolarSystem, ra, dec, 0);
        EXPECT_NEAR(shownRA, ra, 1e-6);
        EXPECT_NEAR(shownDec, dec, 1e-6);
        ASSERT_TRUE(WaitFor([view] { return view->IsChartCurrent(); }));
        EXPECT_NEAR(view->m_Projection.m_RA, ra, 1e-6);
        EXPECT_NEAR(view->m_Projection.m_Dec, dec, 1e-6);
    }
    CInfoWindow::SetScript({});
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(DataCatalogChartView, CatalogListDialogPicture) {
    // The main frame's dialog as the user sees it, for the record.
    WhenModalOf<CDataCatalogListDlg>([](CDataCatalogListDlg* dlg) {
        ClickRow(dlg->List(), dlg->List()->topLevelItem(0));
        Screenshot(dlg, "catalog-list-dialog-259");
        dlg->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefExternCatalog));
    EXPECT_FALSE(Frame()->CatalogListChanged);
}

// ---- The objects shown, with the target list ----

class ShownObjectsChartView : public DataCatalogChartView {
protected:
    void SetUp() override {
        DataCatalogChartView::SetUp();
        // Two targets in the field, their places in the list's cache as a chart would have found
        // them.
        CTargetList& list = app->TargetList;
        ASSERT_TRUE(list.New());
        list.Add("T1", 1, false, false);
        list.Add("T2", 3, false, false);
        const std::vector<TargetCacheRecord> records = {
            {"T1", 84.15 * kDeg, 9.9 * kDeg, 1, 1000, 60, 30, -1, 0},
            {"T2", 83.8 * kDeg, 10.2 * kDeg, 3, 800, 300, 0, -1, 0}};
        ASSERT_TRUE(WriteTargetCache(CTargetList::CachePath(list.GetPath()), records));
        beeps = 0;
        CChartObjects::Beep = [this] { ++beeps; };
    }
    void TearDown() override {
        CChartObjects::Beep = [] { QApplication::beep(); };
        DataCatalogChartView::TearDown();
    }

    // A chart about the field with the user catalogue, the quick catalog and the targets on.
    CMapView* Chart() {
        CMapView* view = StarChart();
        if (!view) return nullptr;
        CMapDoc& doc = view->GetDocument();
        doc.m_DataCatalogs.Entries[0].Active = 1;
        doc.m_TargetList.LevelLow = 0;
        doc.m_TargetList.LevelHigh = 9;
        doc.m_TargetList.Active = true;
        view->Moved();
        return WaitFor([view] { return view->IsChartCurrent(); }) ? view : nullptr;
    }

    int beeps = 0;
};

// Commands 10064 and 10065 step through the objects of every layer the chart shows: the deep-sky
// objects and, drawn with them, the user catalogues' objects; the quick catalog's and the target
// list's when they are on.
TEST_F(ShownObjectsChartView, StepsVisitTheObjectsOfEveryLayerShown) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CMapDoc& doc = view.GetDocument();
    ASSERT_EQ(view.m_DataCatalogLayer.Entries.size(), 6u);
    ASSERT_EQ(doc.m_QuickCatalog.Visible.size(), 2u);
    ASSERT_EQ(doc.m_TargetList.Count(), 2);
    ASSERT_TRUE(view.m_DeepSkyLayer.Items.empty()) << "no deep-sky database here";
    const QPoint centre(view.width() / 2, view.height() / 2);
    QCursor::setPos(view.mapToGlobal(centre));
    ASSERT_TRUE(WaitFor([&view] { return QApplication::widgetAt(QCursor::pos()) == &view; }));

    // The J2000 place (as the marker takes it) of a plane point, rounded to a hundredth of an
    // arcsecond so that places compare as a set.
    auto place = [&view](double x, double y) {
        double ra = 0, dec = 0;
        view.m_Projection.PlaneToSky(x, y, ra, dec);
        return std::pair{std::lround(ra / kDeg * 360000), std::lround(dec / kDeg * 360000)};
    };
    std::set<std::pair<long, long>> catalogue, quick, targets;
    for (const DataCatalogDisplayEntry& e : view.m_DataCatalogLayer.Entries)
        catalogue.insert(place(e.PlaneX, e.PlaneY));
    for (const QuickCatalogObject& o : doc.m_QuickCatalog.Visible)
        quick.insert(place(o.PlaneX, o.PlaneY));
    for (const TargetCatalogEntry& e : doc.m_TargetList.Entries())
        targets.insert(place(e.X, e.Y));

    const struct {
        const char* name;
        bool deepSky, quickOn, targetsOn;
        std::vector<const std::set<std::pair<long, long>>*> shown;
    } cases[] = {
        {"deep sky hidden: the quick catalog and the targets", false, true, true, {&quick, &targets}},
        {"deep sky hidden, the quick catalog off: the targets alone", false, false, true, {&targets}},
        {"deep sky shown: the user catalogue with it", true, false, false, {&catalogue}},
        {"everything", true, true, true, {&catalogue, &quick, &targets}},
        {"nothing", false, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.m_DeepSkyLayer.Visible = c.deepSky ? 1 : 0;
        doc.m_QuickCatalog.Active = c.quickOn ? 1 : 0;
        doc.m_TargetList.Active = c.targetsOn;
        view.Moved();
        ASSERT_TRUE(WaitFor([&view] { return view.IsChartCurrent(); }));
        std::set<std::pair<long, long>> expected;
        for (const auto* layer : c.shown)
            expected.insert(layer->begin(), layer->end());
        beeps = 0;
        // Each object once, then the nearest again.
        std::set<std::pair<long, long>> visited;
        std::pair<long, long> first{};
        for (size_t step = 0; step <= expected.size(); ++step) {
            ASSERT_TRUE(app->Commands().Dispatch(cmd::GSnapToForward));
            const auto at = std::pair{std::lround(doc.m_SearchMarker.RA / kDeg * 360000),
                                      std::lround(doc.m_SearchMarker.Dec / kDeg * 360000)};
            if (step == 0) first = at;
            if (step < expected.size()) {
                visited.insert(at);
            } else if (!expected.empty()) {
                EXPECT_EQ(at, first) << "wrapped to the nearest";
            }
        }
        EXPECT_EQ(visited, expected);
        EXPECT_EQ(beeps, expected.empty() ? 1 : 0);
    }

    // The picture: the marker stepped onto a target on a chart whose deep-sky objects are hidden.
    view.m_DeepSkyLayer.Visible = 0;
    doc.m_QuickCatalog.Active = 0;
    doc.m_TargetList.Active = true;
    view.Moved();
    ASSERT_TRUE(WaitFor([&view] { return view.IsChartCurrent(); }));
    ASSERT_TRUE(app->Commands().Dispatch(cmd::GSnapToForward));
    ASSERT_TRUE(WaitFor([&view] { return view.IsChartCurrent(); }));
    Screenshot(view.window(), "step-onto-target-deep-sky-hidden");
}

// The list of visible objects (32997): the user catalogue's objects, then the targets in the
// field, then the quick catalog's entries.
TEST_F(ShownObjectsChartView, TheListOfVisibleObjectsHoldsTheTargets) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    std::vector<std::string> names;
    WhenModalOf<CDeepSkyListDlg>([&names](CDeepSkyListDlg* dlg) {
        for (const VisibleObjectRow& row : dlg->Rows())
            names.push_back(row.Name);
        dlg->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MSearchListDeepSky));
    ASSERT_EQ(names.size(), 10u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(names[i].rfind("SYN ", 0), 0u) << names[i];
    EXPECT_EQ(std::vector<std::string>(names.begin() + 6, names.end()),
              (std::vector<std::string>{"T1", "T2", "Quick A", "Quick B"}));

    // The targets' layer switched off: none listed.
    chart->GetDocument().m_TargetList.Active = false;
    names.clear();
    WhenModalOf<CDeepSkyListDlg>([&names](CDeepSkyListDlg* dlg) {
        for (const VisibleObjectRow& row : dlg->Rows())
            names.push_back(row.Name);
        dlg->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MSearchListDeepSky));
    EXPECT_EQ(std::count(names.begin(), names.end(), "T1"), 0);
}

// A chart saved with quick catalog entries and targets in its field, opened again from its file:
// neither the quick catalog nor the target list has a block in the file, so the level of the
// chart's field switches them on as on a new chart. Their objects are drawn and pointed at, and the
// catalogue levels dialog ticks their rows.
TEST_F(ShownObjectsChartView, AChartOpenedFromItsFileShowsTheQuickCatalogAndTheTargets) {
    WriteProfileInt("TargetList", "CatLevelLow", 0);
    WriteProfileInt("TargetList", "CatLevelHigh", 9);
    CMapView* saved = StarChart();
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->GetDocument().m_QuickCatalog.Visible.size(), 2u);
    ASSERT_EQ(saved->GetDocument().m_TargetList.Count(), 2) << "on by level on a new chart";
    const std::string path = folder + "/Orion field.cvp";
    saved->GetDocument().SetPathName(path);
    ASSERT_TRUE(saved->SaveMapFile(0));
    Frame()->MdiArea()->closeAllSubWindows();
    Flush();

    app->OpenDocumentFile(path);
    auto* chart = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    ASSERT_TRUE(Settle(view));
    ASSERT_EQ(view.GetDocument().GetPathName(), path);
    CMapDoc& doc = view.GetDocument();
    std::map<std::string, Qt::CheckState> ticked;
    WhenModalOf<CDataCatalogLevelDlg>([&ticked](CDataCatalogLevelDlg* dlg) {
        QTreeWidget* list = dlg->List();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            ticked[list->topLevelItem(i)->text(0).toStdString()] = list->topLevelItem(i)->checkState(0);
        dlg->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TObjectCatalog));

    const struct {
        const char* row;
        bool active;
        size_t inField;
        std::vector<QPoint> points;
        std::string first;  // the name that starts the first object's tooltip
    } cases[] = {
        {"Quick Catalog", doc.m_QuickCatalog.Active != 0, doc.m_QuickCatalog.Visible.size(),
         [&] {
             std::vector<QPoint> points;
             for (const QuickCatalogPoint& p : view.m_QuickCatalogLayer.Points)
                 points.emplace_back(p.X, p.Y);
             return points;
         }(),
         "Quick A"},
        {"Target List Catalog", doc.m_TargetList.Active, static_cast<size_t>(doc.m_TargetList.Count()),
         view.m_TargetListLayer.Points(), "T1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_TRUE(c.active);
        EXPECT_EQ(ticked[c.row], Qt::Checked);
        EXPECT_EQ(c.inField, 2u);
        EXPECT_EQ(c.points.size(), 2u);
        if (c.points.empty()) continue;
        EXPECT_EQ(
            view.GetToolTipText(c.points[0].x(), c.points[0].y()).substr(0, std::string(c.first).size() + 1),
            c.first + "\n");
    }
}

// An object found by name whose record can no longer be read (its file gone since) opens no
// window: the not-found message, and false.
TEST_F(DataCatalogChartView, AnObjectWhoseRecordCannotBeReadIsNotFound) {
    CMapView* view = StarChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    int windows = 0;
    CInfoWindow::SetScript([&windows](CInfoWindow&) {
        ++windows;
        return static_cast<int>(QDialog::Rejected);
    });
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"syn o1", doc.m_DataCatalogs.Entries[0].Path},
        {"quick a", quickPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CatalogObjectHit hit = doc.Resolver().FindCatalogObject(c.name, 0, false);
        ASSERT_NE(hit.From, CatalogObjectHit::None);
        std::filesystem::rename(c.file, c.file + ".away");
        messages.Clear();
        EXPECT_FALSE(view->m_Objects.ShowCatalogObject(hit, c.name, 1, 0, 1));
        std::filesystem::rename(c.file + ".away", c.file);
        EXPECT_EQ(windows, 0);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0], LoadResString(IDS_OBJECT_NOT_FOUND));
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
    }
    CInfoWindow::SetScript({});
}

}  // namespace
