// The chart's tool commands in a chart window: a table row's Go to onto the chart's clock in each
// time scale, its OBJECT and FIELD; the precession tool's Go to; the date conversion's Set chart
// time, which also stops real time and animation; the visibility report and the day-and-night
// chart opening; an ephemeris table asked for by the planet window and by the comet under the
// cursor; the table's settings saved with the chart's defaults.
#include "AstroHelpers.h"
#include "ChartTestFixture.h"
#include "ChartTime.h"
#include "CommandIds.h"
#include "Constellation.h"
#include "DateConversionDlg.h"
#include "DayNightChartDlg.h"
#include "EphemerisDisplayDlg.h"
#include "EphemerisOptionsDlg.h"
#include "HtmlBrowserWnd.h"
#include "InfoWindows.h"
#include "LevelDefinition.h"
#include "PageClicks.h"
#include "PlanetVisReportDlg.h"
#include "PlanetaryTheories.h"
#include "PrecessDlg.h"
#include "Screenshots.h"
#include "TableDisplayDlg.h"
#include "TableIndexDlg.h"
#include "TestAngles.h"
#include "UpDown.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr double kSecondDays = 1.0 / 86400;

class ChartTools : public ChartFixtureTest {
protected:
    void SetUp() override {
        ChartFixtureTest::SetUp();
        LoadShippedPlanetTheories();
        // The constellations' full names, as the program reads them at start-up.
        ConstellationNames.clear();
        std::ifstream names(SourceRoot() + "/data/root/Data/constnam.dat");
        for (std::string line; std::getline(names, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            ConstellationNames.push_back(line);
        }
        view = SettledChart();
        ASSERT_NE(view, nullptr);
        for (const auto& entry : fs::directory_iterator(TablesFolder()))
            fs::remove_all(entry.path());
    }
    void TearDown() override {
        CInfoWindow::SetScript({});
        ChartFixtureTest::TearDown();
    }

    void Run(int id) {
        const auto* handler = view->FindHandler(id);
        ASSERT_NE(handler, nullptr) << id;
        (*handler)(id);
    }

    // The only table of the Tables folder, its first row chosen and Go to pressed.
    void GoToFirstRow(const std::string& table) {
        ASSERT_TRUE(SaveFileAtomically(TablesFolder() + "/t.tbl", table));
        bool displayed = false;
        WhenModalOf<CTableIndexDlg>([&](CTableIndexDlg* index) {
            QListWidget* list = index->List();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualItemRect(list->item(0)).center());
            WhenModalOf<CTableDisplayDlg>([&](CTableDisplayDlg* display) {
                displayed = true;
                ClickLink(display->Browser(), "CVPLine0");
                QTest::mouseClick(display->Button(IDC_TABLE_GOTO), Qt::LeftButton);
            });
            QTest::mouseClick(index->ViewButton(), Qt::LeftButton);
        });
        Run(cmd::MToolsTables);
        EXPECT_TRUE(displayed);
    }

    CObserverDoc& Observer() { return view->GetDocument().m_Observer; }

    CMapView* view = nullptr;
};

std::string TableOf(const char* timeBase, const char* extra = "") {
    return std::string("TABLE\nTITLE Times\nCOLUMN 1 20 Time\nDATE 1 YYYY MMM DD hh:mm:ss\nTIMEBASE ") +
           timeBase + "\n" + extra + "END\n2025 Mar 15 21:30:10\n";
}

// The row's date in its time scale becomes the observer's clock: within a second for UT and for
// dynamical time (less Delta T), the local fields as they stand for local time. Real time and
// animation stop.
TEST_F(ChartTools, TableRowSetsTheClockInEachTimeScale) {
    Observer().SetTimeDifference(60);  // local time an hour ahead of UT
    const double jd = CObserverDoc::JulianDate(2025, 3, 15 + (21 + 30 / 60.0 + 10 / 3600.0) / 24);

    view->m_Clock.TimeMode = kTimeModeForward;
    GoToFirstRow(TableOf("UT"));
    EXPECT_NEAR(Observer().JulianDate(), jd, kSecondDays);
    EXPECT_EQ(view->m_Clock.TimeMode, kTimeModeFixed);

    view->m_Clock.TimeMode = kTimeModeRealTime;
    GoToFirstRow(TableOf("TDT"));
    EXPECT_NEAR(Observer().JulianDate(), jd - Observer().DeltaT(jd) / 86400, kSecondDays);
    EXPECT_EQ(view->m_Clock.TimeMode, kTimeModeFixed);

    GoToFirstRow(TableOf("LMT"));
    int second, minute, hour, day, month, year;
    Observer().GetLocalTime(second, minute, hour, day, month, year);
    EXPECT_EQ(std::vector<int>({year, month, day, hour, minute, second}),
              std::vector<int>({2025, 3, 15, 21, 30, 10}));
    EXPECT_NEAR(Observer().JulianDate(), jd - 1.0 / 24, kSecondDays);
}

// OBJECT Jupiter centres the chart on Jupiter's topocentric place; FIELD 20 makes the field radius
// 10 degrees, with the view level for it.
TEST_F(ChartTools, TableRowCentresOnTheBodyWithTheField) {
    GoToFirstRow(TableOf("UT", "OBJECT jupiter\nFIELD 20\n"));
    CMapProjection& p = view->m_Projection;
    EXPECT_EQ(p.m_Field, 10.0);
    EXPECT_EQ(view->CurrentLevel, LevelForField(Frame()->Levels, 10.0));
    CSolarSystem& ss = view->GetDocument().m_SolarSystem;
    ss.ComputeAll(Observer());
    double ra = 0, dec = 0;
    ss.GetTopocentricRADec(kBodyJupiter, ra, dec);
    ASSERT_TRUE(std::isfinite(ra));
    PrecessRADec(Observer(), ra, dec, +1);
    double x = 0, y = 0, cx = 0, cy = 0;
    p.SkyToPlane(ra, dec, x, y);
    p.SkyToPlane(p.m_RA2000, p.m_Dec2000, cx, cy);
    int px, py, centreX, centreY;
    p.PlaneToScreen(x, y, px, py);
    p.PlaneToScreen(cx, cy, centreX, centreY);
    EXPECT_LE(std::abs(px - centreX), 1);
    EXPECT_LE(std::abs(py - centreY), 1);
}

// The precession tool's result, precessed back to J2000 and to the chart's date, becomes the
// chart's centre: a J2000 place taken to B1950 comes back to its J2000 place.
TEST_F(ChartTools, PrecessionGoToCentresTheChart) {
    // A fixed time: in real time the chart keeps its altitude and azimuth while the clock runs, so
    // its RA would drift with the sidereal time between the go-to and the check.
    view->SetTimeTo(2460734.75);
    const int history = view->m_ViewHistory.GetCount();
    WhenModalOf<CPrecessDlg>([](CPrecessDlg* dialog) {
        auto edit = [dialog](int id) {
            return dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
        };
        edit(IDC_PRECESS_INITIAL)->setText("J2000.0");
        edit(IDC_PRECESS_FINAL)->setText("B1950.0");
        edit(IDC_PRECESS_RA_HOURS)->setText("5");
        edit(IDC_PRECESS_RA_MINUTES)->setText("35");
        edit(IDC_PRECESS_RA_SECONDS)->setText("17.3");
        edit(IDC_PRECESS_DEC_DEGREES)->setText("5");
        edit(IDC_PRECESS_DEC_MINUTES)->setText("23");
        edit(IDC_PRECESS_DEC_SECONDS)->setText("28");
        dialog->HemisphereSpin()->Step(+1);
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("button%1").arg(IDC_PRECESS_COMPUTE)),
            Qt::LeftButton);
        QTest::mouseClick(dialog->GoToButton(), Qt::LeftButton);
    });
    Run(cmd::MToolsMiscPrecess);
    const double ra = (5 + 35 / 60.0 + 17.3 / 3600) * kPi / 12,
                 dec = -(5 + 23 / 60.0 + 28 / 3600.0) * kPi / 180;
    EXPECT_NEAR(view->m_Projection.m_RA2000, ra, 1e-9);
    EXPECT_NEAR(view->m_Projection.m_Dec2000, dec, 1e-9);
    EXPECT_EQ(view->m_ViewHistory.GetCount(), history + 1);
}

TEST_F(ChartTools, DateConversionSetsTheChartTime) {
    Observer().SetTimeDifference(-300);
    view->m_Clock.TimeMode = kTimeModeBackward;
    WhenModalOf<CDateConversionDlg>([](CDateConversionDlg* dialog) {
        dialog->JulianDateEdit()->setText("2460734.75");
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("button%1").arg(IDC_DATE_TO_CALENDAR)),
            Qt::LeftButton);
        QTest::mouseClick(dialog->SetTimeButton(), Qt::LeftButton);
    });
    Run(cmd::MToolsMiscJulianDay);
    EXPECT_NEAR(Observer().JulianDate(), 2460734.75, kSecondDays);
    int second, minute, hour, day, month, year;
    Observer().GetLocalTime(second, minute, hour, day, month, year);
    EXPECT_EQ(hour, 1);  // 18:00 UT, five hours behind
    EXPECT_EQ(view->m_Clock.TimeMode, kTimeModeFixed);
}

TEST_F(ChartTools, ReportAndDayNightChartOpen) {
    Observer().SetLatitude(52.5);
    Observer().SetLongitude(-13.4);
    Observer().SetTimeDifference(60);
    Observer().SetTime(0, 0, 22, 3, 2, 2025);
    QString report, chart;
    WhenModalOf<CPlanetVisReportDlg>([&](CPlanetVisReportDlg* dialog) {
        report = dialog->windowTitle();
        dialog->resize(760, 620);
        SaveScreenshot(dialog, "visibility_report");
        dialog->accept();
    });
    Run(cmd::MToolsPhenVisReport);
    WhenModalOf<CDayNightChartDlg>([&](CDayNightChartDlg* dialog) {
        chart = dialog->windowTitle();
        SaveScreenshot(dialog, "daynight_ordinary");
        dialog->accept();
    });
    Run(cmd::MToolsPhenDayandNight);
    EXPECT_TRUE(report.startsWith("Visibility Report - ") && report.endsWith("03 Feb 2025"))
        << report.toStdString();
    EXPECT_TRUE(chart.startsWith("Day and Night - ") && chart.endsWith("03 Feb 2025")) << chart.toStdString();
}

TEST_F(ChartTools, EphemerisFromThePlanetWindowAndSavedDefaults) {
    CInfoWindow::SetScript([](CInfoWindow& window) {
        window.Result = kInfoEphemeris;
        return 1;
    });
    QString title;
    WhenModalOf<CEphemerisOptionsDlg>([&](CEphemerisOptionsDlg* dialog) {
        title = dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(IDC_EPH_TITLE))->text();
        dialog->reject();
    });
    view->ShowPlanetInfo(kBodyJupiter, 0);
    EXPECT_EQ(title, "Ephemeris of Jupiter");

    // Confirmed, the table is shown: ten rows of the chosen items at the chosen interval.
    int rows = 0;
    WhenModalOf<CEphemerisOptionsDlg>([&](CEphemerisOptionsDlg* dialog) {
        auto edit = [dialog](int id) {
            return dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
        };
        edit(IDC_EPH_ENTRIES)->setText("10");
        edit(IDC_EPH_INTERVAL_DAYS)->setText("7");
        QListWidget* available = dialog->AvailableList();
        for (int id : {kEphDate, kEphTime, kEphRA, kEphDec, kEphDistance, kEphMagnitude, kEphDiameter,
                       kEphRise, kEphTransit, kEphSet}) {
            available->setCurrentRow(id);
            dialog->OnAdd();
        }
        SaveScreenshot(dialog, "ephemeris_options");
        WhenModalOf<CEphemerisDisplayDlg>([&](CEphemerisDisplayDlg* display) {
            display->resize(1000, 420);
            SaveScreenshot(display, "ephemeris_display");
            std::ifstream in(display->PagePath());
            for (std::string line; std::getline(in, line);)
                if (line == "<tr class=\"TabularReportBody\">") ++rows;
            display->accept();
        });
        dialog->accept();
    });
    view->ShowPlanetInfo(kBodyJupiter, 0);
    EXPECT_EQ(rows, 10);

    view->m_EphemerisTable.Entries = 123;
    view->m_EphemerisTable.EpochJ2000 = true;
    view->SaveDefaults();
    EXPECT_EQ(GetProfileInt("Ephemeris", "Entries", 0), 123);
    EXPECT_EQ(GetProfileInt("Ephemeris", "Epoch", 0), 1);
}

// The comet under the cursor: its window and its ephemeris get the comet's place. The first comet
// of the file has no place, so Encke's place (0) is not its element (1).
TEST_F(ChartTools, EphemerisOfTheCometUnderTheCursor) {
    CMapDoc& doc = view->GetDocument();
    doc.m_Comets.Catalog = SourceRoot() + "/info/tests/elements/comet.cat";
    doc.m_Comets.SelectionMethod = 0;
    Observer().SetTime(0, 0, 0, 6, 10, 1990);
    doc.m_Comets.ComputePositions(Observer(), &doc.m_SolarSystem);
    ASSERT_EQ(doc.m_Comets.Places().size(), 1u);
    CometDisplayItem encke;
    std::memcpy(encke.name, doc.m_Comets.Places()[0].name, sizeof encke.name);
    encke.placeIndex = 0;
    encke.elementIndex = 1;
    view->m_CometLayer.Items() = {encke};
    view->CometHit = 0;

    int index = -1;
    CInfoWindow::SetScript([&](CInfoWindow& window) {
        index = window.Index;
        window.Result = kInfoEphemeris;
        return 1;
    });
    QString title;
    WhenModalOf<CEphemerisOptionsDlg>([&](CEphemerisOptionsDlg* dialog) {
        title = dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(IDC_EPH_TITLE))->text();
        dialog->reject();
    });
    Run(cmd::PopupAboutComet);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(title, "Ephemeris of comet 2P/Encke");
}

}  // namespace
