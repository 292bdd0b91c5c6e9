// The information windows on the data folder that scripts/prepare-data builds, opened from a chart
// window: Jupiter and Saturn by the chart's planet command, M 31 from the chart's deep-sky
// database; and M 13's tooltip on the chart. With INFO_SCREENSHOT_DIR set, each window (and
// Saturn's diagram) is saved there.
#include "ChartCoreStrings.h"
#include "ClockHolder.h"
#include "Constellation.h"
#include "CorvexApp.h"
#include "InfoWindows.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MessageRecorder.h"
#include "ObserverDoc.h"
#include "PlanetDiagramDlg.h"
#include "ProgramStrings.h"
#include "QtTestWaits.h"
#include "StringTable.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Binary mode keeps the page's bytes as written, with no newline translation. A file that can't be
// opened gives an empty string, not an error, so a missing page shows up as failed text searches
// in the tests.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Does nothing when the variable is unset or empty. The result of save is dropped, so a picture
// that can't be written doesn't fail a test.
void SaveShot(QWidget* widget, const char* name) {
    const char* folder = std::getenv("INFO_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    widget->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

// Each test registers a handler for the window it expects, then makes the view call that opens it.
// The handler copies the page into a local string and presses a button; the checks follow once the
// call has returned.
class InfoWindowsData : public ::testing::Test {
protected:
    void SetUp() override {
        AddStringTable(ProgramStringTable());
        AddStringTable(ChartCoreStringTable());
        StoreDataRoot(CORVEX_DATA_FOLDER);
        // The list outlives the fixture, and entries left from an earlier test would count towards
        // the limit of 88 below.
        ConstellationNames.clear();
        std::string path;
        // A fatal failure here skips the test body but still runs TearDown, where resetting the
        // null pointers does nothing.
        ASSERT_TRUE(LocateDataFile("data\\constnam.dat", path)) << "run scripts/prepare-data first";
        std::ifstream names(path);
        for (std::string line; std::getline(names, line) && ConstellationNames.size() < 88;) {
            // Strips trailing blanks, including the carriage return of a CR LF line. The cast is
            // needed because isspace is undefined for negative char values. A blank line is still
            // stored, so later names keep their positions.
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
                line.pop_back();
            ConstellationNames.push_back(line);
        }
        // 1 March 2026, 22:00 local time.
        HoldComputerClock({2026, 3, 1, 22, 0, 0});
        // Built only after the clock is held, so any time read during construction is the fixed
        // one.
        app = std::make_unique<CCorvexApp>();
        app->SetInitialView(1, 1.0, 0.3, 30.0);
        doc = std::make_unique<CMapDoc>();
        view = std::make_unique<CMapView>(*app, *doc);
        view->resize(800, 600);
        view->RecomputeMap(0, 0);
    }
    void TearDown() override {
        // The view was constructed from the app and the document, so it goes first, while both
        // still exist.
        view.reset();
        doc.reset();
        app.reset();
        ReleaseComputerClock();
    }

    std::unique_ptr<CCorvexApp> app;
    std::unique_ptr<CMapDoc> doc;
    std::unique_ptr<CMapView> view;
    CMessageRecorder messages;
};

TEST_F(InfoWindowsData, JupiterAndSaturnFromTheChart) {
    std::string page;
    WhenModalOf<CInfoPlanetDlg>([&page](CInfoPlanetDlg* w) {
        w->resize(760, 720);
        // Read before the wait: a failed ASSERT_TRUE returns from the lambda, and page would
        // otherwise stay empty.
        page = ReadBytes(w->PagePath());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kTestDeadlineMs));
        SaveShot(w, "info-jupiter");
        QTest::mouseClick(w->Button(IDC_INFO_CLOSE), Qt::LeftButton);
    });
    view->ShowPlanetInfo(kBodyJupiter, 1);
    EXPECT_NE(page.find("<h1>Jupiter information</h1>"), std::string::npos);
    EXPECT_NE(page.find("System II: </td>"), std::string::npos);
    EXPECT_NE(page.find("Io (I)"), std::string::npos);
    EXPECT_NE(page.find("Herald-Bobroff Astroatlas:"), std::string::npos);

    // Saturn's diagram from its window; then Go to centres the chart on Saturn.
    bool diagramShown = false;
    WhenModalOf<CInfoPlanetDlg>([&diagramShown](CInfoPlanetDlg* w) {
        // Registered inside the outer handler, before the action that opens the diagram is
        // triggered.
        WhenModalOf<CPlanetDiagramDlg>([&diagramShown](CPlanetDiagramDlg* d) {
            d->resize(420, 340);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d, kTestDeadlineMs));
            SaveShot(d, "info-saturn-diagram");
            diagramShown = true;
            d->accept();
        });
        w->Action(ID_INFO_DIAGRAM)->trigger();
        QTest::mouseClick(w->Button(IDC_INFO_GOTO), Qt::LeftButton);
    });
    view->ShowPlanetInfo(kBodySaturn, 1);
    EXPECT_TRUE(diagramShown);
    const BodyEphemeris& saturn = doc->m_SolarSystem.GetBody(kBodySaturn);
    // The chart's centre must match the position the document itself holds for Saturn.
    EXPECT_NEAR(view->m_Projection.m_RA, saturn.topoRa, 1e-6);
    EXPECT_NEAR(view->m_Projection.m_Dec, saturn.topoDec, 1e-6);
}

TEST_F(InfoWindowsData, AndromedaGalaxyAndBetelgeuseByName) {
    double ra = 0, dec = 0;
    int32_t record = -1;
    // Looked up before the window opens, to give the expected centre for the Go to check at the
    // end.
    ASSERT_TRUE(doc->m_DeepSky.FindObjectPosition("M 31", 0, doc->m_Observer, &doc->m_SolarSystem, ra, dec,
                                                  record, 0));
    std::string page;
    WhenModalOf<CInfoDeepSkyDlg>([&page](CInfoDeepSkyDlg* w) {
        w->resize(760, 720);
        page = ReadBytes(w->PagePath());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kTestDeadlineMs));
        SaveShot(w, "info-m31");
        EXPECT_TRUE(w->Button(IDC_INFO_GOTO)->isVisible());
        QTest::mouseClick(w->Button(IDC_INFO_GOTO), Qt::LeftButton);
    });
    ASSERT_TRUE(view->FindAndShowObject("M 31", 1, 0, 1));
    // A found object goes by its display name.
    EXPECT_NE(page.find("<h1>NGC 224 information</h1>"), std::string::npos) << page;
    EXPECT_NE(page.find("Andromeda"), std::string::npos);
    EXPECT_NE(page.find("Constellation: </td><td class=\"InfoValue\">Andromeda </td>"), std::string::npos);
    EXPECT_NEAR(view->m_Projection.m_RA, ra, 1e-6);
    EXPECT_NEAR(view->m_Projection.m_Dec, dec, 1e-6);

    std::string star;
    WhenModalOf<CInfoStarDlg>([&star](CInfoStarDlg* w) {
        w->resize(760, 720);
        star = ReadBytes(w->PagePath());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kTestDeadlineMs));
        SaveShot(w, "info-betelgeuse");
        QTest::mouseClick(w->Button(IDC_INFO_CLOSE), Qt::LeftButton);
    });
    // This window is left by Close, so only its page is checked, not the chart's centre.
    ASSERT_TRUE(view->FindStar("Betelgeuse", 0, 1, 0));
    EXPECT_NE(star.find("Betelgeuse"), std::string::npos);
    EXPECT_NE(star.find("HIP 27989"), std::string::npos) << star;
    // The page is compared byte by byte: in UTF-8 the alpha is the two bytes CE B1.
    EXPECT_NE(star.find("Bayer letter: </td><td class=\"InfoValue\">\u03b1 Orionis </td>"),
              std::string::npos);
    EXPECT_NE(star.find("<a name=\"hip\"></a>"), std::string::npos);
    EXPECT_NE(star.find("Constellation: </td><td class=\"InfoValue\">Orion </td>"), std::string::npos);
}

// The tooltip of M 13 on a chart centred on it: the whole text, its position angle included.
TEST_F(InfoWindowsData, M13sTooltipIsShownWhole) {
    double ra = 0, dec = 0;
    int32_t record = -1;
    ASSERT_TRUE(doc->m_DeepSky.FindObjectPosition("M 13", 0, doc->m_Observer, &doc->m_SolarSystem, ra, dec,
                                                  record, 0));
    // Centred on it in a field of 10 degrees, at the level of that field.
    view->SetField(10.0, false);
    view->CentreOnPosition(ra, dec);
    // Points into the layer's own list, so the chart must not be recomputed while it is in use.
    // Entry indexes m_Objects, whose Record is matched with the number the lookup returned.
    const DeepSkyDisplayItem* m13 = nullptr;
    for (const DeepSkyDisplayItem& item : view->m_DeepSkyLayer.Items)
        if (doc->m_DeepSky.m_Objects[static_cast<size_t>(item.Entry)].Record == record) m13 = &item;
    ASSERT_NE(m13, nullptr) << "M 13 is on the chart";
    const VisibleDeepSkyObject& object = doc->m_DeepSky.m_Objects[static_cast<size_t>(m13->Entry)];
    EXPECT_EQ(object.PositionAngle, 150);
    app->DisplayTTInfo = 1;
    const std::string tip = view->GetToolTipText(m13->ScreenX, m13->ScreenY);
    // Its popular name, type, magnitude and size come first: 83 characters in all.
    EXPECT_EQ(tip.substr(0, object.PopularName.size() + 1), object.PopularName + "\n");
    // The degree sign is the single byte B0, not the UTF-8 pair C2 B0.
    const std::string end = "\nPA: 150\xB0";
    // The ending is 9 characters, so in a text of 83 it starts at index 74. A text cut to 79
    // characters would stop after "PA: " and lose the angle.
    EXPECT_GT(tip.size(), 79u);
    EXPECT_TRUE(tip.ends_with(end)) << tip;
}

}  // namespace
