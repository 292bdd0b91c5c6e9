// Comets and asteroids in a chart window: the shipped element files at 2022 September (copied into
// the user's folder on first use) with Ceres and Vesta on the chart, a lock that follows an
// asteroid as time steps, the telescope's slew targets of the object menu, the two layer
// commands, and new comet elements downloaded from a local HTTP server, where a page without
// records keeps the old file.
//
// With SMALLBODY_RENDER_DIR set, the chart and the catalogue page are saved there as pictures.

#include "AsterPageCatalog.h"
#include "AsteroidSheet.h"
#include "AstroHelpers.h"
#include "ChartTestFixture.h"
#include "ChartTime.h"
#include "ClockHolder.h"
#include "CometCatalogDlg.h"
#include "CommandIds.h"
#include "DownloadDataDlg.h"
#include "DownloadTestServers.h"
#include "ElementCheckList.h"
#include "ElementFiles.h"
#include "LogWindowsRecorder.h"
#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "TestAngles.h"
#include "Utility.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const auto* const kServersEnvironment = ::testing::AddGlobalTestEnvironment(new DownloadServersEnvironment);

constexpr double kArcsec = kDeg / 3600;
// A lock re-centres on the object's place: within the pixel the centre is truncated to.
constexpr double kLockTolerance = 60 * kArcsec;

void SavePicture(const QImage& image, const char* name) {
    const char* folder = std::getenv("SMALLBODY_RENDER_DIR");
    if (folder && *folder) image.save(QString("%1/%2.png").arg(folder, name));
}

std::string UserFile(const char* name) {
    std::string path;
    GetDataFileName(name, path);
    return path;
}

class SmallBodyChart : public ChartFixtureTest {
protected:
    void SetUp() override {
        HoldComputerClock({2022, 9, 6, 22, 0, 0});
        AppFixture::SetUp();
        // The shipped theories and element files in the data folder; the user has no catalogue.
        fs::create_directories(dataRoot + "/Data");
        for (const char* name : {"Ephem96.dat", "VSOP87.idx", "VSOP87.dat", "asteroid.cat", "comet.cat"})
            fs::copy_file(SourceRoot() + "/data/root/Data/" + name, dataRoot + "/Data/" + name,
                          fs::copy_options::overwrite_existing);
        for (const char* name : {"asteroid.cat", "comet.cat"})
            fs::remove(UserFile(name));
        ASSERT_TRUE(Start());
        StartupComplete = 1;
        CloseCharts();
        folder = MakeScratchFolder("smallbody-chart");
        UnloadEphem96();
        UnloadVSOP87();
        ASSERT_TRUE(LoadVSOP87());
        ASSERT_TRUE(LoadEphem96());
    }
    void TearDown() override {
        ChartFixtureTest::TearDown();
        ReleaseComputerClock();
    }

    // A settled chart that shows every asteroid and comet, whatever their magnitudes.
    CMapView& Chart() {
        CMapView* view = SettledChart();
        EXPECT_NE(view, nullptr);
        view->m_AsteroidLayer.MagFilter = 0;
        view->m_CometLayer.MagFilter = 0;
        view->m_AsteroidLayer.LabelMag = 1;
        view->GetDocument().m_Asteroids.LevelHigh = view->GetDocument().m_Comets.LevelHigh = 9;
        return *view;
    }

    // Centres the chart on a place of date with a 20-degree field and computes it again.
    static void CentreOn(CMapView& view, double ra, double dec) {
        view.m_Projection.m_Field = 20.0;
        view.m_AsteroidLayer.Visible = view.m_CometLayer.Visible = 1;
        view.CentreOnPosition(ra, dec);
        view.m_AsteroidLayer.Visible = view.m_CometLayer.Visible = 1;
        view.RecomputeMap(1, 0);
    }

    static const AsteroidDisplayItem* Item(const CMapView& view, int number) {
        for (const AsteroidDisplayItem& item : view.m_AsteroidLayer.Items())
            if (item.number == number) return &item;
        return nullptr;
    }
};

TEST_F(SmallBodyChart, ShippedFilesPutCeresAndVestaOnTheChart) {
    CMapView& view = Chart();
    CMapDoc& doc = view.GetDocument();
    // The first use copied the shipped catalogues into the user's folder.
    ASSERT_TRUE(fs::exists(UserFile("asteroid.cat")));
    EXPECT_EQ(fs::file_size(UserFile("asteroid.cat")), fs::file_size(dataRoot + "/Data/asteroid.cat"));
    CentreOn(view, 0, 0);
    ASSERT_EQ(doc.m_Asteroids.Places().size(), 100u) << "the first 100 by number";
    EXPECT_FALSE(doc.m_Comets.Places().empty());

    for (int number : {1, 4}) {
        const AsteroidPlace& place = doc.m_Asteroids.Places()[static_cast<size_t>(number - 1)];
        ASSERT_EQ(place.number, number);
        CentreOn(view, place.topoRa, place.topoDec);
        const AsteroidDisplayItem* item = Item(view, number);
        ASSERT_NE(item, nullptr) << place.name;
        EXPECT_NEAR(item->screenX, view.m_Projection.m_CentreX, 2) << place.name;
        EXPECT_NEAR(item->screenY, view.m_Projection.m_CentreY, 2) << place.name;
        int distance = 0;
        const int hit = view.m_AsteroidLayer.HitTest(DeviceMetrics{}, item->screenX, item->screenY,
                                                     view.m_StarLayer.MagLimit, distance);
        const std::string tip = view.m_AsteroidLayer.GetToolTipText(doc.m_Asteroids, hit);
        EXPECT_EQ(tip.rfind(std::string("(") + std::to_string(number) + ") " + place.name, 0), 0u) << tip;
        if (number == 4) {
            // Discs sized over a star scale that reaches the faint asteroids.
            view.m_StarLayer.MagLimit = 1400;
            view.Redraw();
            SavePicture(view.grab().toImage(), "asteroids-vesta");
        }
    }
    // Vesta, two weeks after opposition: about magnitude 6; Ceres, near the Sun, about 9.
    EXPECT_NEAR(doc.m_Asteroids.Places()[3].magnitude, 600, 60);
    EXPECT_NEAR(doc.m_Asteroids.Places()[0].magnitude, 900, 60);
}

TEST_F(SmallBodyChart, ALockFollowsAnAsteroidAndTheSlewTargetsAreItsPlace) {
    CMapView& view = Chart();
    CMapDoc& doc = view.GetDocument();
    CentreOn(view, 0, 0);
    const AsteroidPlace vesta = doc.m_Asteroids.Places()[3];
    CentreOn(view, vesta.topoRa, vesta.topoDec);
    view.LockOnObject(4, 0, "Vesta");
    view.m_Clock.TimeUnit = kTimeUnitDays;
    for (int step = 0; step < 3; ++step) {
        view.StepTime(+1, 5);
        ASSERT_EQ(view.LockOn, 1) << "step " << step;
        doc.m_Asteroids.LoadOrbit(3);
        double ra, dec;
        int16_t mag;
        doc.m_Asteroids.ApparentPosition(doc.m_Observer, &doc.m_SolarSystem, doc.m_Observer.JulianDateTDT(),
                                         ra, dec, mag, 0, 0);
        EXPECT_LT(AngularDistance(view.m_Projection.m_RA, view.m_Projection.m_Dec, ra, dec), kLockTolerance)
            << "step " << step;
    }
    // Vesta moved on in 15 days, and the chart with it.
    EXPECT_GT(AngularDistance(view.m_Projection.m_RA, view.m_Projection.m_Dec, vesta.ra, vesta.dec),
              1000 * kArcsec);

    // The object menu's slew targets: the asteroid's topocentric place and label, the comet's
    // place and name.
    const AsteroidDisplayItem* item = Item(view, 4);
    ASSERT_NE(item, nullptr);
    view.GatherHits(DeviceMetrics{}, item->screenX, item->screenY);
    ASSERT_GE(view.AsteroidHit, 0);
    double ra = 0, dec = 0;
    std::string name;
    ASSERT_TRUE(view.TelescopeTarget(cmd::PopupSlewAsteroid, ra, dec, name));
    EXPECT_EQ(name, "4 Vesta");
    const AsteroidPlace& now = doc.m_Asteroids.Places()[3];
    EXPECT_EQ(ra, now.topoRa);
    EXPECT_EQ(dec, now.topoDec);

    const CometPlace comet = doc.m_Comets.Places().front();
    CentreOn(view, comet.topoRa, comet.topoDec);
    ASSERT_FALSE(view.m_CometLayer.Items().empty());
    const CometDisplayItem* shown = nullptr;
    for (const CometDisplayItem& c : view.m_CometLayer.Items())
        if (std::string(c.name) == comet.name) shown = &c;
    ASSERT_NE(shown, nullptr);
    view.GatherHits(DeviceMetrics{}, shown->screenX, shown->screenY);
    ASSERT_GE(view.CometHit, 0);
    ASSERT_TRUE(view.TelescopeTarget(cmd::PopupSlewComet, ra, dec, name));
    std::string itemName;
    ASSERT_TRUE(view.m_CometLayer.GetItemName(view.CometHit, itemName));
    EXPECT_EQ(name, itemName);
    const CometPlace& hit =
        doc.m_Comets.Places()[static_cast<size_t>(view.m_CometLayer.PlaceIndex(view.CometHit))];
    EXPECT_EQ(ra, hit.topoRa);
    EXPECT_EQ(dec, hit.topoDec);
    // Nothing under the cursor: no target.
    view.GatherHits(DeviceMetrics{}, 2, 2);
    EXPECT_FALSE(view.TelescopeTarget(cmd::PopupSlewComet, ra, dec, name));
}

// Log Observation and Query Observations of the comet or asteroid under the cursor (10090, 10091,
// 10083, 10084): the object is logged at its place on the chart, the geocentric apparent place as
// its right ascension and declination and the altitude and azimuth of the topocentric place the
// chart plots, with its magnitude; its observations are listed by its name and type.
TEST_F(SmallBodyChart, LogAndQueryItemsTakeTheObjectUnderTheCursor) {
    CMapView& view = Chart();
    CMapDoc& doc = view.GetDocument();
    CentreOn(view, 0, 0);
    CLogWindowsRecorder recorder;
    // What the observation editor shows: right ascension in whole seconds of time, declination in
    // whole arcseconds, altitude and azimuth in tenths of a degree.
    constexpr double kRATolerance = 0.5 / 3600 * 15 * kDeg + 1e-9;
    constexpr double kDecTolerance = 0.5 * kArcsec + 1e-9;
    constexpr double kAltAzToleranceDeg = 0.05 + 1e-9;
    const struct {
        const char* name;
        bool comet;
        int log, query, type;
    } kinds[] = {
        {"asteroid", false, cmd::PopupLogAsteroid, cmd::PopupQueryAsteroid, 102},
        {"comet", true, cmd::PopupLogComet, cmd::PopupQueryComet, 101},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        // Vesta; the first comet whose place could be solved.
        double topoRa = 0, topoDec = 0, ra = 0, dec = 0;
        int16_t magnitude = 0;
        if (k.comet) {
            const CometPlace place = doc.m_Comets.Places().front();
            topoRa = place.topoRa, topoDec = place.topoDec, ra = place.ra, dec = place.dec;
            magnitude = place.magnitude;
        } else {
            const AsteroidPlace place = doc.m_Asteroids.Places()[3];
            topoRa = place.topoRa, topoDec = place.topoDec, ra = place.ra, dec = place.dec;
            magnitude = place.magnitude;
        }
        CentreOn(view, topoRa, topoDec);
        // The object at the chart's centre, pointed at as the menu does.
        view.GatherHits(DeviceMetrics{}, static_cast<int>(view.m_Projection.m_CentreX),
                        static_cast<int>(view.m_Projection.m_CentreY));
        std::string name;
        ASSERT_TRUE(k.comet ? view.m_CometLayer.GetItemName(view.CometHit, name)
                            : view.m_AsteroidLayer.GetItemName(view.AsteroidHit, name));
        // Recomputed for the new centre: the places of the chart as it stands now.
        const int placeIndex = k.comet ? view.m_CometLayer.PlaceIndex(view.CometHit)
                                       : view.m_AsteroidLayer.PlaceIndex(view.AsteroidHit);
        if (k.comet) {
            const CometPlace& p = doc.m_Comets.Places()[static_cast<size_t>(placeIndex)];
            ASSERT_EQ(std::string(p.name), name);
            topoRa = p.topoRa, topoDec = p.topoDec, ra = p.ra, dec = p.dec, magnitude = p.magnitude;
        } else {
            const AsteroidPlace& p = doc.m_Asteroids.Places()[static_cast<size_t>(placeIndex)];
            ASSERT_EQ(std::string(p.name), name);
            topoRa = p.topoRa, topoDec = p.topoDec, ra = p.ra, dec = p.dec, magnitude = p.magnitude;
        }

        ASSERT_TRUE(app->Commands().Dispatch(k.log));
        ASSERT_FALSE(recorder.forms.empty());
        const ObservationForm& form = recorder.forms.back();
        EXPECT_EQ(form.name, name);
        EXPECT_EQ(form.type, k.type);
        const double loggedRA = (form.raHours + form.raMinutes / 60.0 + form.raSeconds / 3600.0) * 15 * kDeg;
        const double loggedDec = (form.decSouth ? -1 : 1) *
                                 (form.decDegrees + form.decMinutes / 60.0 + form.decSeconds / 3600.0) * kDeg;
        EXPECT_NEAR(loggedRA, ra, kRATolerance);
        EXPECT_NEAR(loggedDec, dec, kDecTolerance);
        double alt = 0, az = 0;
        RADecToAltAz(doc.m_Observer, topoRa, topoDec, alt, az);
        EXPECT_GT(std::fabs(alt), 1 * kDeg) << "not the zero of a place that was not had";
        EXPECT_NEAR(form.altitude, alt / kDeg, kAltAzToleranceDeg);
        EXPECT_NEAR(form.azimuth, az / kDeg, kAltAzToleranceDeg);
        EXPECT_NEAR(form.magnitude, magnitude / 100.0, 1e-9);

        // Its observations by name and type: another type of the same name is not listed.
        CLogWindowsRecorder::AddObservation(app->ObservingLog, name, k.type);
        CLogWindowsRecorder::AddObservation(app->ObservingLog, name, 9999);
        ASSERT_TRUE(app->Commands().Dispatch(k.query));
        ASSERT_FALSE(recorder.lists.empty());
        EXPECT_EQ(recorder.lists.back(), (CLogWindowsRecorder::Listed{{name, k.type}}));
    }
}

// The layer commands end a lock on their kind and collect again from what the dialog chose.
TEST_F(SmallBodyChart, LayerCommandsEndTheirLockAndCollectAgain) {
    CMapView& view = Chart();
    CMapDoc& doc = view.GetDocument();
    CentreOn(view, 0, 0);
    view.LockOnObject(4, 0, "Vesta");
    WhenModalOf<CAsteroidSheet>([](CAsteroidSheet* sheet) {
        sheet->findChild<QLineEdit*>("edit1020")->setText("10");
        SavePicture(sheet->grab().toImage(), "asteroid-sheet-display");
        sheet->Tabs()->setCurrentIndex(1);
        QPushButton* edit = sheet->findChild<QPushButton*>("button1027");
        edit->click();
        sheet->resize(560, 520);
        SavePicture(sheet->grab().toImage(), "asteroid-sheet-catalog");
        EXPECT_EQ(sheet->CatalogPage()->List()->topLevelItemCount(), 7098);
        sheet->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TObjectAsteroid));
    EXPECT_EQ(view.LockOn, 0);
    EXPECT_EQ(doc.m_Asteroids.Places().size(), 10u) << "collected again with the new limit";

    view.LockOnObject(3, 0, "C/2017 K2 (PANSTARRS)");
    WhenModalOf<CCometCatalogDlg>([](CCometCatalogDlg* dlg) {
        EXPECT_EQ(dlg->List()->topLevelItemCount(), 952);
        SavePicture(dlg->grab().toImage(), "comet-catalog");
        dlg->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TObjectComet));
    EXPECT_EQ(view.LockOn, 0);
}

// New comet elements from the comet address: the chart reads them and shows the new comet; a
// page without a single record (what a server sends for a wrong address) replaces nothing.
TEST_F(SmallBodyChart, DownloadedCometsReachTheChartAndAPageWithoutRecordsKeepsTheOldFile) {
    DOWNLOAD_SERVERS(servers);
    CMapView& view = Chart();
    CMapDoc& doc = view.GetDocument();
    CentreOn(view, 0, 0);
    CometElements fresh;
    SetSmallBodyName(fresh.name, "C/2022 Q9 (Corvex)");
    fresh.periYear = 2022, fresh.periMonth = 9, fresh.periDay = 20.25;
    fresh.periDistance = 0.8, fresh.eccentricity = 1.0;
    fresh.argPerihelion = 120, fresh.ascendingNode = 40, fresh.inclination = 70;
    fresh.absMagH = 7, fresh.slopeK = 4;
    const std::string served = MakeScratchFolder("served-comets") + "/comets.cat";
    ASSERT_TRUE(WriteCometCatalog(served, {fresh}));
    std::ifstream in(served, std::ios::binary);
    servers.Serve("comets.cat",
                  std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    servers.Serve("error.html", "<html><body><h1>404 Not Found</h1>\n<p>No such file.</p></body></html>\n");

    auto download = [&](const std::string& address) {
        app->URLComet = address;
        WhenModalOf<CDownloadDataDlg>([](CDownloadDataDlg* dlg) {
            dlg->findChild<QPushButton*>(QString("button%1").arg(CDownloadDataDlg::kComets))->click();
            dlg->reject();
        });
        messages.Answer(MsgAnswer::Yes);  // the default catalogue
        ASSERT_TRUE(app->Commands().Dispatch(cmd::MToolsDownloadData));
    };
    download(servers.Http("/comets.cat"));
    ASSERT_EQ(doc.m_Comets.Places().size(), 1u) << (messages.Count() ? messages.Texts().back() : "");
    EXPECT_STREQ(doc.m_Comets.Places()[0].name, "C/2022 Q9 (Corvex)");
    EXPECT_EQ(doc.m_Comets.Catalog, UserFile("comet.cat"));
    const CometPlace place = doc.m_Comets.Places()[0];
    CentreOn(view, place.topoRa, place.topoDec);
    ASSERT_EQ(view.m_CometLayer.Items().size(), 1u);
    EXPECT_STREQ(view.m_CometLayer.Items()[0].name, "C/2022 Q9 (Corvex)");

    const uintmax_t size = fs::file_size(UserFile("comet.cat"));
    messages.Clear();
    download(servers.Http("/error.html"));
    ASSERT_FALSE(messages.Texts().empty());
    EXPECT_EQ(messages.Texts()[0].rfind("The downloaded file holds no comet elements that can be read", 0),
              0u)
        << messages.Texts()[0];
    EXPECT_EQ(fs::file_size(UserFile("comet.cat")), size);
    EXPECT_EQ(doc.m_Comets.Places().size(), 1u);
}

}  // namespace
