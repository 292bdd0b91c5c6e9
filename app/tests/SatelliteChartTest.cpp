// The satellite commands on a chart window: loading an element file through the list dialog, the
// show-passes command enabled only while passes exist (Clean chart and a new element file end
// them), the download dialog's installer, and an ISS pass drawn on the chart through its compute
// step (with a picture of it when CORVEX_SCREENSHOT_DIR names a folder).
#include "AstroHelpers.h"
#include "ChartTestFixture.h"
#include "ClockHolder.h"
#include "CommandIds.h"
#include "DownloadDataDlg.h"
#include "SatelliteListDlg.h"
#include "SatelliteObserver.h"
#include "SatellitePassSheet.h"

#include <QImage>

#include <cstdlib>
#include <fstream>

namespace {

const char* const kIss =
    "ISS (ZARYA)\n"
    "1 25544U 98067A   18020.50000000  .00002182  00000-0  40864-4 0  9990\n"
    "2 25544  51.6412 247.4627 0006703 130.5360 325.0288 15.54190080 95413\n";

class SatelliteChartTest : public ChartFixtureTest {
protected:
    bool ShowPassesEnabled(CMapView& view) {
        const CCommandTarget::UpdateHandler* update = view.Commands().FindUpdate(cmd::MToolsSatDisplayTracks);
        if (!update) return false;
        CCmdUI ui(cmd::MToolsSatDisplayTracks);
        (*update)(ui);
        return ui.IsEnabled();
    }
    std::string Tle(const std::string& name, int copies) {
        const std::string path = MakeScratchFolder(name) + "/visual.txt";
        std::ofstream out(path);
        for (int i = 0; i < copies; ++i)
            out << kIss;
        return path;
    }
    // The ISS's passes of the chart's observer on 20 January 2018, the first one selected.
    static SatellitePassList Passes(CSatelliteManager& manager, CObserverDoc& observer) {
        CSgp4PassModel model(manager.m_Satellites, ObserverGeodeticPoint(observer));
        PassSearchSettings settings;
        settings.visibleOnly = false;
        settings.minAltitudeDeg = 40;
        CSatellitePassSearch search(model, manager.m_Satellites, settings);
        SatellitePassList list;
        search.SearchSelected(0, 2458138.5, 2, {}, list);
        if (!list.empty()) list[0].selected = 1;
        return list;
    }
};

TEST_F(SatelliteChartTest, ShowPassesOnlyWhilePassesExist) {
    CMapView* view = SettledChart();
    ASSERT_NE(view, nullptr);
    CSatelliteManager& manager = view->GetDocument().m_Satellites;
    EXPECT_FALSE(ShowPassesEnabled(*view));

    // Load elements: the list dialog reads the file; OK gives it to the chart.
    const std::string first = Tle("first", 2);
    WhenModalOf<CSatelliteListDlg>([&first](CSatelliteListDlg* dialog) {
        EXPECT_TRUE(dialog->ReadTleFile(first));
        dialog->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MToolsSatLoadTLE));
    EXPECT_EQ(manager.SatelliteCount(), 2);
    EXPECT_EQ(manager.TleFile(), first);
    EXPECT_EQ(GetProfileString("EarthSat", "TLEFile"), first);

    manager.TakePasses(Passes(manager, view->GetDocument().m_Observer));
    ASSERT_TRUE(manager.HasPasses());
    EXPECT_TRUE(ShowPassesEnabled(*view));
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewCleanUpMap));
    EXPECT_FALSE(ShowPassesEnabled(*view));
    EXPECT_EQ(manager.SatelliteCount(), 2);  // Clean chart keeps the satellites

    // A new element file ends the passes too; so does one that the download dialog installs.
    manager.TakePasses(Passes(manager, view->GetDocument().m_Observer));
    EXPECT_TRUE(ShowPassesEnabled(*view));
    const std::string second = Tle("second", 3);
    WhenModalOf<CSatelliteListDlg>([&second](CSatelliteListDlg* dialog) {
        EXPECT_TRUE(dialog->ReadTleFile(second));
        dialog->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MToolsSatLoadTLE));
    EXPECT_EQ(manager.SatelliteCount(), 3);
    EXPECT_FALSE(ShowPassesEnabled(*view));
    manager.TakePasses(Passes(manager, view->GetDocument().m_Observer));
    view->ChartDownloadInstallers().satellites(first);
    EXPECT_EQ(manager.SatelliteCount(), 2);
    EXPECT_FALSE(ShowPassesEnabled(*view));
}

// A chart whose clock is before 1900 starts the pass prediction now at the chart's place: on a
// computer east of the date line (already 2 March) a place eleven hours behind UT is on 28 February.
TEST_F(SatelliteChartTest, PassPredictionOfAnOldChartStartsNowAtItsPlace) {
    const CProcessTimeZone eastOfTheDateLine("<+14>-14");
    HoldComputerClock({2026, 3, 1, 10, 0, 0});
    CMapView* view = SettledChart();
    ASSERT_NE(view, nullptr);
    CObserverDoc& observer = view->GetDocument().m_Observer;
    observer.SetTimeDifference(-660);
    observer.SetDST(0);
    observer.SetTime(0, 0, 21, 1, 6, 1850);
    QDate start;
    WhenModalOf<CSatellitePassSheet>([&start](CSatellitePassSheet* sheet) {
        start = QDate(sheet->StartYear(), sheet->StartMonth(), sheet->StartDay());
        sheet->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MToolsSatPassPredict));
    EXPECT_EQ(start.toString(Qt::ISODate).toStdString(), "2026-02-28");
    ReleaseComputerClock();
}

TEST_F(SatelliteChartTest, AnIssPassOnTheChart) {
    CMapView* view = SettledChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    CSatelliteManager& manager = doc.m_Satellites;
    manager.SetTleFile(Tle("pass", 1));
    CObserverDoc& observer = doc.m_Observer;
    SatellitePassList list = Passes(manager, observer);
    ASSERT_FALSE(list.empty());
    const size_t n = static_cast<size_t>(-list[0].countOrState);
    list.resize(n + 1);
    size_t top = 1;
    for (size_t i = 1; i <= n; ++i)
        if (list[i].altitude > list[top].altitude) top = i;
    int second, minute, hour, day, month, year;
    CObserverDoc::CalendarDate(list[top].time - observer.TimeDifference(), second, minute, hour, day, month,
                               year);
    observer.SetTime(second, minute, hour, day, month, year);
    manager.m_Settings.PassDisplayInterval = 60;
    manager.TakePasses(list);
    manager.MakePlotTracks(observer, view->m_Projection);
    // The chart on the pass's highest point, 60 degrees high: the compute step projects the track.
    view->m_Projection.SetField(60.0);
    view->CentreOnPosition(list[top].ra, list[top].dec);
    ASSERT_TRUE(Settle(*view));
    ASSERT_TRUE(view->m_SatellitePassLayer.HasTracks());
    const SatellitePassTrack& track = view->m_SatellitePassLayer.Tracks()[0];
    EXPECT_GT(track.points.size(), 20u);
    int onScreen = 0;
    for (const SatellitePassPoint& p : track.points)
        onScreen += p.realPoint && p.sx >= 0 && p.sy >= 0 && p.sx < view->width() && p.sy < view->height();
    EXPECT_GT(onScreen, 10);
    // The popup's hit test finds the pass under a point of it.
    const SatellitePassPoint& p = track.points[track.points.size() / 2];
    double ra = 0, dec = 0;
    std::string name;
    DeviceMetrics dc;
    EXPECT_EQ(view->m_SatellitePassLayer.HitTest(dc, p.sx + 2, p.sy - 2, view->m_Projection, ra, dec, name),
              p.jd);
    EXPECT_EQ(name, "ISS (ZARYA)");
    if (const char* folder = std::getenv("CORVEX_SCREENSHOT_DIR")) {
        view->window()->resize(1000, 800);
        ASSERT_TRUE(Settle(*view));
        view->grab().save(QString(folder) + "/satellite-pass-chart.png");
    }
}

}  // namespace
