// The chart's event commands in a chart window: the event search's Go to onto the chart's clock,
// its results shown again (enabled once a search has run, empty when it found nothing), the daily
// events' Set time, and the Jupiter events' Go to, which also centres the chart on Jupiter.
#include "ChartTestFixture.h"
#include "CommandIds.h"
#include "DailyEventsDlg.h"
#include "EventSearchDlg.h"
#include "HtmlBrowserWnd.h"
#include "JupSatEventsDlg.h"
#include "PageClicks.h"
#include "PlanetaryTheories.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <filesystem>

namespace {

constexpr double kSecondDays = 1.0 / 86400;

class ChartEvents : public ChartFixtureTest {
protected:
    void SetUp() override {
        ChartFixtureTest::SetUp();
        LoadShippedPlanetTheories();
        view = SettledChart();
        ASSERT_NE(view, nullptr);
        Observer().SetLatitude(48.85);
        Observer().SetLongitude(-2.35);
        Observer().SetTimeDifference(-60);
        Observer().SetTime(0, 0, 21, 10, 3, 2021);
    }
    void Run(int id) {
        const auto* handler = view->FindHandler(id);
        ASSERT_NE(handler, nullptr) << id;
        (*handler)(id);
    }
    bool Enabled(int id) { return app->Commands().Update(id); }
    CObserverDoc& Observer() { return view->GetDocument().m_Observer; }

    CMapView* view = nullptr;
};

void Press(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<QPushButton*>(QString::fromUtf8(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

void Type(QWidget* dialog, int id, const char* text) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(QString::fromUtf8(text));
}

TEST_F(ChartEvents, EventSearchGoToAndTheListAgain) {
    EXPECT_FALSE(Enabled(cmd::MToolsPhenEventList));
    WhenModalOf<CEventSearchDlg>([](CEventSearchDlg* dialog) {
        const auto items = dialog->TypeList()->findItems("Moon phases", Qt::MatchExactly);
        dialog->TypeList()->setCurrentItem(items.first());
        Type(dialog, IDC_EVENT_YEARS, "0");
        Type(dialog, IDC_EVENT_DAYS, "30");
        Press(dialog, "button1");
    });
    WhenModalOf<CEventResultsDlg>([](CEventResultsDlg* results) {
        ClickLink(results->Browser(), "CVPLine1");
        Press(results, "ctl455");
    });
    Run(cmd::MToolsPhenEvents);
    const auto& events = view->m_EventSearch.Events;
    ASSERT_GE(events.size(), 4u);
    const double jd = events[1].JD;
    EXPECT_NEAR(Observer().JulianDate(), jd - Observer().DeltaT(jd) / 86400, kSecondDays);
    EXPECT_TRUE(Enabled(cmd::MToolsPhenEventList));

    // A search that finds nothing: the message, then an empty list on asking for it again.
    WhenModalOf<CEventSearchDlg>([](CEventSearchDlg* dialog) {
        const auto items = dialog->TypeList()->findItems("Equinoxes and solstices", Qt::MatchExactly);
        dialog->TypeList()->setCurrentItem(items.first());
        Type(dialog, IDC_EVENT_DAYS, "5");
        Press(dialog, "button1");
    });
    messages.Clear();
    Run(cmd::MToolsPhenEvents);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"No event was found in the specified period."});
    bool shown = false;
    WhenModalOf<CEventResultsDlg>([&](CEventResultsDlg* results) {
        shown = true;
        results->reject();
    });
    Run(cmd::MToolsPhenEventList);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(view->m_EventSearch.Events.empty());
}

TEST_F(ChartEvents, DailyEventsSetTime) {
    WhenModalOf<CDailyEventsDlg>([](CDailyEventsDlg* dialog) {
        ClickLink(dialog->Browser(), "CVPLine0");
        Press(dialog, "ctl392");
    });
    Run(cmd::MToolsPhenDailyEvents);
    int second, minute, hour, day, month, year;
    Observer().GetLocalTime(second, minute, hour, day, month, year);
    EXPECT_EQ(day, 10);
    EXPECT_LT(hour, 21);  // the day's first event
}

TEST_F(ChartEvents, JupiterEventsGoToCentresOnJupiter) {
    EXPECT_FALSE(Enabled(cmd::MToolsPhenJupEventList));
    WhenModalOf<CJupSatEventsDlg>([](CJupSatEventsDlg* dialog) {
        Type(dialog, IDC_JUP_LENGTH, "2");
        Press(dialog, "button1");
    });
    WhenModalOf<CJupSatEventResultsDlg>([](CJupSatEventResultsDlg* results) {
        ClickLink(results->Browser(), "CVPLine0");
        Press(results, "ctl455");
    });
    Run(cmd::MToolsPhenJupEvents);
    const auto& events = view->m_JupiterEventSearch.Events;
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(Enabled(cmd::MToolsPhenJupEventList));
    const double jd = events[0].JD;
    EXPECT_NEAR(Observer().JulianDate(), jd - Observer().DeltaT(jd) / 86400, kSecondDays);
    CSolarSystem& ss = view->GetDocument().m_SolarSystem;
    ss.ComputeAll(Observer());
    double ra = 0, dec = 0;
    ss.GetTopocentricRADec(kBodyJupiter, ra, dec);
    // The chart keeps its centre through J2000 and takes the place of date back from it, a few
    // arcseconds from the apparent place it was given.
    EXPECT_NEAR(view->m_Projection.m_RA, ra, 1e-4);
    EXPECT_NEAR(view->m_Projection.m_Dec, dec, 1e-4);
}

}  // namespace
