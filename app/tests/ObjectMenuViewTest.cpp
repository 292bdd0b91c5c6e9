// The object menu in a chart window, with real right clicks on a synthetic star field: the star
// group and its texts, where no menu opens, the clock held while the menu is open; and what the
// items do with the objects the menu remembered (set here where no layer gives such hits yet).
#include "CommandIds.h"
#include "CommandTable.h"
#include "ImageDisplayWnd.h"
#include "InfoWindows.h"
#include "ProgramStrings.h"
#include "StarChartAppFixture.h"
#include "TargetList.h"
#include "TextHelpers.h"
#include "Utility.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <fstream>

namespace {

// What a menu showed: each item's text and whether it could run.
struct ShownItem {
    QString text;
    bool enabled;
};

// Closes every popup that opens while it lives, and counts them: a click that must open no menu
// cannot hang the test when it wrongly does.
class CPopupCloser {
public:
    CPopupCloser() {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++m_Opened;
                popup->close();
            }
        });
        m_Timer.start();
    }
    int Opened() const { return m_Opened; }

private:
    QTimer m_Timer;
    int m_Opened = 0;
};

class ObjectMenuView : public StarChartAppTest {
protected:
    void TearDown() override {
        CInfoWindow::SetScript({});
        StarChartAppTest::TearDown();
    }

    // The menu's items as the user sees them; the menu is closed again (after a screenshot when
    // one is asked for).
    std::vector<ShownItem> RightClick(CMapView& view, const QPoint& at, bool screenshot = false) {
        std::vector<ShownItem> shown;
        WhenPopup([&shown, screenshot](QWidget* popup) {
            if (auto* menu = qobject_cast<QMenu*>(popup))
                for (QAction* action : menu->actions())
                    shown.push_back({action->text(), action->isEnabled()});
            if (screenshot) SaveScreenshot(popup);
            popup->close();
        });
        QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, at);
        return shown;
    }

    // With CORVEX_SCREENSHOT set, the main window with the open menu goes to that PNG file: the
    // screen itself on a real display (Xvfb), else the window with the menu painted over it.
    static void SaveScreenshot(QWidget* popup) {
        const char* path = std::getenv("CORVEX_SCREENSHOT");
        if (!path || !*path) return;
        QImage shot;
        if (QGuiApplication::platformName() == "xcb") {
            shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        } else {
            QWidget* frame = QApplication::activeWindow() ? QApplication::activeWindow() : popup;
            shot = frame->grab().toImage();
            QPainter painter(&shot);
            painter.drawImage(frame->mapFromGlobal(popup->pos()), popup->grab().toImage());
        }
        shot.save(QString::fromUtf8(path));
    }

    bool Enabled(int id) { return app->Commands().Update(id, true); }
    void Run(CMapView& view, int id) {
        const auto* handler = view.FindHandler(id);
        ASSERT_NE(handler, nullptr) << id;
        (*handler)(id);
    }
};

TEST_F(ObjectMenuView, RightClickOnAStarOpensItsGroup) {
    app->MenuTargetList = app->MenuLog = app->MenuQuery = app->MenuPicture = 1;
    app->DownloadPicture = 0;
    app->ObservingLog.SetPath(folder + "/Log.cdb");
    ASSERT_TRUE(app->ObservingLog.Save());
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    const QPoint star = StarPixel(view, 150);
    ASSERT_GE(star.x(), 0);

    const std::vector<ShownItem> shown = RightClick(view, star, true);
    ASSERT_FALSE(view.m_StarHits.empty());
    const QString name = QString::fromStdString(view.m_StarHits.front().Designation);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(view.ObjectMenu().ClickPoint, star);
    // No picture file and no download: no picture item; no background images; no telescope.
    const std::vector<std::pair<QString, bool>> expected = {{"Centre", true},
                                                            {"About " + name, true},
                                                            {"Add " + name + " to Target List", true},
                                                            {"Log Observation of " + name, true},
                                                            {"Query Observations of " + name, true}};
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].first) << i;
        EXPECT_EQ(shown[i].enabled, expected[i].second) << shown[i].text.toStdString();
    }
    EXPECT_EQ(view.ObjectMenu().PopupOpen, 0);
    EXPECT_EQ(view.Busy, 0);

    // On empty sky only Centre.
    const std::vector<ShownItem> empty = RightClick(view, QPoint(5, 5));
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].text, "Centre");
}

TEST_F(ObjectMenuView, NoMenuOutsideTheChartNorOverAnOpenOne) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    {
        // The button goes down on the chart and comes up beside it.
        CPopupCloser closer;
        QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, QPoint(-20, view.height() + 20));
        FlushEvents();
        EXPECT_EQ(closer.Opened(), 0);
    }

    // A right click sent to the chart while its menu is open is ignored.
    QWidget* first = nullptr;
    QWidget* after = nullptr;
    int opened = 0;
    WhenPopup([&](QWidget* popup) {
        first = popup;
        CPopupCloser closer;
        const QPointF at(60, 60);
        const QPointF global = view.mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &press);
        QCoreApplication::sendEvent(&view, &release);
        after = QApplication::activePopupWidget();
        opened = closer.Opened();
        popup->close();
    });
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(after, first);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(view.ObjectMenu().ClickPoint, QPoint(40, 40));

    // A right-button release that ends a turn of the chart with the wheel opens no menu.
    {
        CPopupCloser closer;
        const int turned = view.m_Projection.m_RotationDegrees;
        QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, QPoint(70, 70));
        const QPointF at(70, 70);
        QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::RightButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &wheel);
        QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, QPoint(70, 70));
        FlushEvents();
        EXPECT_NE(view.m_Projection.m_RotationDegrees, turned);
        EXPECT_EQ(closer.Opened(), 0);
    }
}

TEST_F(ObjectMenuView, TheMenuActsOnTheChartClicked) {
    // Two windows side by side, not maximised.
    app->MaximizeMap = 0;
    CMapView* first = StarChart();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(StarChart(), nullptr);
    ASSERT_NE(&qobject_cast<CMapChildFrame*>(Frame()->ActiveChild())->View(), first);
    // A click on the chart behind: its window becomes the active one, which the commands reach.
    const CMapView* active = nullptr;
    WhenPopup([&](QWidget* popup) {
        if (auto* child = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild())) active = &child->View();
        popup->close();
    });
    const QPointF at(StarPixel(*first, 150));
    const QPointF global = first->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(first, &press);
    QCoreApplication::sendEvent(first, &release);
    EXPECT_EQ(active, first);
    EXPECT_FALSE(first->m_StarHits.empty());
}

TEST_F(ObjectMenuView, RealTimeClockWaitsWhileTheMenuIsOpen) {
    uint32_t now = 5000000;
    CChartClock::SetTickSource([&now] { return now; });
    const int savedPeriod = RealTimeUpdatePeriod;
    RealTimeUpdatePeriod = 60;
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CObserverDoc& observer = view.GetDocument().m_Observer;
    view.SetTimeMode(1);
    auto minute = [&observer] {
        int s, m, h, d, mo, y;
        observer.GetLocalTime(s, m, h, d, mo, y);
        return h * 60 + m;
    };
    ASSERT_EQ(minute(), 22 * 60);
    auto frameTicks = [this] {
        for (int i = 0; i < app->TickFreq; ++i)
            Frame()->OnTimer(CMainFrame::kFrameTimer);
    };
    int computes = 0;
    view.SetStepHook([&computes](const char* step) {
        if (std::string(step) == "compute stars") ++computes;
        return true;
    });

    int computesWhileOpen = -1, minuteWhileOpen = -1;
    WhenPopup([&](QWidget* popup) {
        // Two real-time periods pass while the menu is open: nothing is computed.
        computerClock.minute = 5;
        now += 2 * 60 * 1000 + 1;
        frameTicks();
        computesWhileOpen = computes;
        minuteWhileOpen = minute();
        popup->close();
    });
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, StarPixel(view, 150));
    EXPECT_EQ(computesWhileOpen, 0);
    EXPECT_EQ(minuteWhileOpen, 22 * 60);
    // Closed: the next tick catches up.
    frameTicks();
    EXPECT_EQ(computes, 1);
    EXPECT_EQ(minute(), 22 * 60 + 5);

    view.SetStepHook({});
    view.SetTimeMode(0);
    RealTimeUpdatePeriod = savedPeriod;
    CChartClock::SetTickSource({});
}

TEST_F(ObjectMenuView, CentreAndLockOn) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    const QPoint star = StarPixel(view, 320);
    ASSERT_GE(star.x(), 0);
    double ra = 0, dec = 0;
    view.ClientToRADec(star.x(), star.y(), ra, dec);
    view.ObjectMenu().ClickPoint = star;
    ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupCentre));
    // The clicked star is in the middle now (a pixel's truncation either way).
    const QPoint moved = StarPixel(view, 320);
    EXPECT_LE(std::abs(moved.x() - view.width() / 2), 1);
    EXPECT_LE(std::abs(moved.y() - view.height() / 2), 1);
    EXPECT_NEAR(view.m_Projection.m_Dec, dec, 1e-6);
    EXPECT_FALSE(view.m_ViewHistory.IsEmpty());

    view.PlanetHit = 5;
    ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupLockPlanet));
    EXPECT_EQ(view.LockOn, 1);
    EXPECT_EQ(view.LockOnKind, 1);
    EXPECT_EQ(view.LockOnBody, 5);
    // A comet item that its layer no longer shows: nothing happens.
    view.LockOn = 0;
    view.CometHit = 0;
    ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupLockComet));
    EXPECT_EQ(view.LockOn, 0);
}

TEST_F(ObjectMenuView, AddToTheTargetListSavesAndRefusesADuplicate) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    view.GatherHits(DeviceMetrics{}, StarPixel(view, 150).x(), StarPixel(view, 150).y());
    ASSERT_FALSE(view.m_StarHits.empty());
    const std::string name = view.m_StarHits.front().Designation;

    ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupAddStar));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
    EXPECT_NE(messages.Texts()[0].find("has been added"), std::string::npos);
    const CTargetList& list = app->TargetList;
    EXPECT_FALSE(list.IsModified()) << "saved at once";
    std::ifstream file(CTargetList::FullPath(list.GetPath()), std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(list.GetEntries().size(), 1u);
    EXPECT_NE(text.find(CTargetList::FormatLine(list.GetEntries()[0])), std::string::npos);
    EXPECT_EQ(list.GetEntries()[0].name, name);
    EXPECT_EQ(list.GetEntries()[0].type, 8);

    ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupAddStar));
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Warning);
    EXPECT_NE(messages.Texts()[1].find("already in"), std::string::npos);
    EXPECT_EQ(list.GetEntries().size(), 1u);
}

TEST_F(ObjectMenuView, PassAndTrackTimesSetTheClockAndRecompute) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CMapDoc& doc = view.GetDocument();
    CObserverDoc& observer = doc.m_Observer;
    observer.SetTimeDifference(120);  // the zone two hours east of Greenwich, no daylight saving
    observer.SetDST(0);
    view.TimeChanged();
    auto local = [&observer] {
        std::array<int, 6> t{};
        observer.GetLocalTime(t[0], t[1], t[2], t[3], t[4], t[5]);
        return t;
    };
    int computes = 0;
    view.SetStepHook([&computes](const char* step) {
        if (std::string(step) == "compute stars") ++computes;
        return true;
    });

    // A pass point at 2026-03-02 03:04:05 UT, at a place of date beside the field.
    view.ObjectMenu().PassTime = CObserverDoc::JulianDate(2026, 3, 2 + (3 + 4 / 60.0 + 5 / 3600.0) / 24);
    view.ObjectMenu().PassRA = 85.5 * kDeg;
    view.ObjectMenu().PassDec = 12.0 * kDeg;
    ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupPassTime));
    std::array<int, 6> expected{};
    CObserverDoc::CalendarDate(view.ObjectMenu().PassTime - observer.TimeDifference(), expected[0],
                               expected[1], expected[2], expected[3], expected[4], expected[5]);
    EXPECT_EQ(local(), expected);
    EXPECT_EQ(local(), (std::array<int, 6>{5, 4, 5, 2, 3, 2026}));
    // Centred on the pass point (tolerance: a hundredth of a pixel at this field).
    EXPECT_NEAR(std::remainder(view.m_Projection.m_RA - view.ObjectMenu().PassRA, 2 * 3.141592653589793), 0.0,
                1e-6);
    EXPECT_NEAR(view.m_Projection.m_Dec, view.ObjectMenu().PassDec, 1e-6);
    EXPECT_EQ(computes, 1);
    EXPECT_EQ(doc.TimeValid, 1);

    // A track label's local time is taken as it is.
    view.ObjectMenu().TrackLabelTime =
        CObserverDoc::JulianDate(2026, 3, 5 + (21 + 30 / 60.0 + 15 / 3600.0) / 24);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupTrackTime));
    EXPECT_EQ(local(), (std::array<int, 6>{15, 30, 21, 5, 3, 2026}));
    EXPECT_EQ(computes, 2);

    // In real time the user is asked first; No leaves the clock alone.
    view.m_Clock.TimeMode = 1;
    view.ObjectMenu().TrackLabelTime = CObserverDoc::JulianDate(2026, 4, 1.5);
    messages.Answer(MsgAnswer::No);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupTrackTime));
    EXPECT_EQ(local(), (std::array<int, 6>{15, 30, 21, 5, 3, 2026}));
    EXPECT_EQ(view.m_Clock.TimeMode, 1);
    view.m_Clock.TimeMode = 0;
    view.SetStepHook({});
}

TEST_F(ObjectMenuView, StarPictureFromThePictureFolder) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    const QPoint star = StarPixel(view, 150);
    const std::vector<ObjectMenuItem> before = view.ObjectMenu().ObjectMenuAt(star.x(), star.y());
    ASSERT_FALSE(view.m_StarHits.empty());
    const std::string name = view.m_StarHits.front().Designation;
    auto hasPicture = [](const std::vector<ObjectMenuItem>& items) {
        return std::any_of(items.begin(), items.end(),
                           [](const ObjectMenuItem& i) { return i.Id == cmd::PopupPictureStar; });
    };
    EXPECT_FALSE(hasPicture(before));

    // A picture filed under the star's name key.
    const std::string pictures = MakeScratchFolder("pictures");
    std::string key;
    MakeFileNameKey(key, name, true);
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    ASSERT_TRUE(image.save(QString::fromStdString(pictures + "/" + key + ".png")));
    StoreImageDirectoryPath(pictures.c_str());
    StoreImageExtensions("PNG");
    app->MenuPicture = 1;
    app->ImageDisplayMethod = 0;
    EXPECT_TRUE(hasPicture(view.ObjectMenu().ObjectMenuAt(star.x(), star.y())));

    ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupPictureStar));
    CImageDisplayWnd* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* picture = qobject_cast<CImageDisplayWnd*>(w); picture && picture->isVisible())
            window = picture;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromStdString("Picture   " + name));
    EXPECT_EQ(messages.Count(), 0u);
    window->close();
    StoreImageDirectoryPath("");
}

TEST_F(ObjectMenuView, StarWindowsStepWithPreviousAndNext) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    // Three stars under the cursor, nearest first.
    int first = -1, second = -1, third = -1;
    StarPixel(view, 150, &first);
    StarPixel(view, 320, &second);
    StarPixel(view, 350, &third);
    ASSERT_GE(std::min({first, second, third}), 0);
    view.m_StarHits = {ChartHit{150, first, 0, 0, "A"}, ChartHit{320, second, 3, 0, "B"},
                       ChartHit{350, third, 5, 0, "C"}};
    EXPECT_TRUE(Enabled(cmd::PopupAboutStar));

    struct Shown {
        int id;
        bool previous, next;
    };
    std::vector<Shown> shown;
    std::vector<int> answers = {kInfoNext, kInfoNext, kInfoPrevious, 7, kInfoClose};
    CInfoWindow::SetScript([&](CInfoWindow& window) {
        auto& star = dynamic_cast<CInfoStarDlg&>(window);
        shown.push_back({star.Info.Id, star.PreviousEnabled, star.NextEnabled});
        EXPECT_EQ(window.Name,
                  view.m_StarLayer.GetStarDesignation(view.GetDocument().m_StarCatalog, star.Info.Id, false));
        EXPECT_EQ(view.Busy, 1) << "the clock waits while a window is open";
        window.Result = answers.empty() ? kInfoClose : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return 1;
    });
    Run(view, cmd::PopupAboutStar);
    ASSERT_EQ(shown.size(), 5u);
    const int ids[] = {first, second, third, second, second};
    const bool previous[] = {false, true, true, true, true};
    const bool next[] = {true, true, false, true, true};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].id, ids[i]) << i;
        EXPECT_EQ(shown[i].previous, previous[i]) << i;
        EXPECT_EQ(shown[i].next, next[i]) << i;
    }
    EXPECT_EQ(view.Busy, 0);

    // One star: neither button. A window closed without OK ends the stepping.
    shown.clear();
    view.m_StarHits.resize(1);
    CInfoWindow::SetScript([&](CInfoWindow& window) {
        shown.push_back({0, window.PreviousEnabled, window.NextEnabled});
        window.Result = kInfoNext;
        return 0;
    });
    Run(view, cmd::PopupAboutStar);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].previous);
    EXPECT_FALSE(shown[0].next);

    // A star the lists no longer hold: no window.
    shown.clear();
    view.m_StarHits = {ChartHit{150, 999999, 0, 0, "gone"}};
    Run(view, cmd::PopupAboutStar);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ObjectMenuView, ObjectInfoServices) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    const double ra = view.m_Projection.m_RA, dec = view.m_Projection.m_Dec;
    std::vector<std::string> names;
    std::vector<CInfoWindow::Kind> kinds;
    int answer = 0;
    CInfoWindow::SetScript([&](CInfoWindow& window) {
        names.push_back(window.Name);
        kinds.push_back(window.GetKind());
        window.Result = kInfoGoTo;
        window.GoToRA = 86.0 * kDeg;
        window.GoToDec = 9.0 * kDeg;
        return answer;
    });

    // Unknown bodies, comets and asteroids: the message, and nothing else.
    for (int type : {100, 101, 102}) {
        messages.Clear();
        view.ShowObjectInfo(type, "Vulcan");
        ASSERT_EQ(messages.Count(), 1u) << type;
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
        EXPECT_NE(messages.Texts()[0].find("\"Vulcan\""), std::string::npos);
    }
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(view.m_Projection.m_RA, ra);

    // A body by name, any case; the window closed without OK changes nothing.
    messages.Clear();
    view.ShowObjectInfo(100, "JUPITER");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "Jupiter");
    EXPECT_EQ(kinds[0], CInfoWindow::Kind::Planet);
    EXPECT_EQ(view.m_Projection.m_RA, ra);
    EXPECT_EQ(view.m_Projection.m_Dec, dec);
    // With OK and Go to: the chart is centred on the place the window gives.
    answer = 1;
    view.ShowObjectInfo(100, "Jupiter");
    EXPECT_NEAR(view.m_Projection.m_RA, 86.0 * kDeg, 1e-9);
    EXPECT_NEAR(view.m_Projection.m_Dec, 9.0 * kDeg, 1e-9);
    EXPECT_FALSE(view.m_ViewHistory.IsEmpty());
    EXPECT_EQ(messages.Count(), 0u);
}

// The menu from the keyboard, for a person without a mouse to right-click with: the Menu key and
// Shift+F10 open it for the object at the search marker, or, with no marker on the chart, for the
// object at the chart's centre.
struct MenuKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const MenuKey& key, std::ostream* os) {
    *os << key.name;
}

class ObjectMenuKey : public ObjectMenuView, public ::testing::WithParamInterface<MenuKey> {
protected:
    // The magnitude (x 100) of the first star of the menu the key opened; 0 when none opened or it
    // had no star.
    int PressForStar(CMapView& view) {
        view.m_StarHits.clear();
        // The chart has the keys again once the last menu has gone (its window is activated anew).
        EXPECT_TRUE(GiveFocus(&view));
        if (QApplication::focusWidget() != &view) return 0;
        // The menu runs its own event loop inside the key press; the closer ends it there.
        CPopupCloser closer;
        QTest::keyClick(QApplication::focusWidget(), GetParam().key, GetParam().modifiers);
        EXPECT_EQ(closer.Opened(), 1) << "menus opened";
        return closer.Opened() == 1 && !view.m_StarHits.empty() ? view.m_StarHits.front().Magnitude : 0;
    }
};

TEST_P(ObjectMenuKey, OpensForTheObjectAtTheSearchMarkerElseAtTheCentre) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    // The 1.5 magnitude star in the middle of the chart (its catalogue place is the chart's J2000
    // centre; the chart of date has moved it by the precession since).
    view.ObjectMenu().ClickPoint = StarPixel(view, 150);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupCentre));
    EXPECT_EQ(PressForStar(view), 150);
    const DeviceRect& r = view.m_Projection.m_Rect;
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_TRUE(view.ObjectMenu().ClickPoint == centre)
        << "menu at " << view.ObjectMenu().ClickPoint.x() << "," << view.ObjectMenu().ClickPoint.y()
        << ", the chart's centre at " << centre.x() << "," << centre.y();
    // The search marker on the 3.2 magnitude star (its catalogue place).
    view.ShowSearchMarkerAt(84.4 * kDeg, 10.3 * kDeg);
    EXPECT_EQ(PressForStar(view), 320);
    const QPoint star = StarPixel(view, 320);
    EXPECT_LE((view.ObjectMenu().ClickPoint - star).manhattanLength(), 2)
        << "menu at " << view.ObjectMenu().ClickPoint.x() << "," << view.ObjectMenu().ClickPoint.y()
        << ", the star at " << star.x() << "," << star.y();
    EXPECT_EQ(view.ObjectMenu().PopupOpen, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, ObjectMenuKey,
                         ::testing::Values(MenuKey{"MenuKey", Qt::Key_Menu, Qt::NoModifier},
                                           MenuKey{"ShiftF10", Qt::Key_F10, Qt::ShiftModifier}),
                         [](const ::testing::TestParamInfo<MenuKey>& info) { return info.param.name; });

}  // namespace
