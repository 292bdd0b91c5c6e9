// The chart view's own commands in a chart window on a synthetic star field: flips, scroll modes,
// the clipboard copy, the clean-up, the deep-sky magnitude limit, the search marker, star bitmaps
// and the Moon phases; and the cursor panes of the status bar against an independent reduction.
#include "AstroHelpers.h"
#include "CatalogLevelCommands.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "MoonPhaseDlg.h"
#include "StarChartAppFixture.h"
#include "TestAngles.h"

#include <erfa.h>

#include <QClipboard>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

class ChartViewCommands : public StarChartAppTest {
protected:
    bool Enabled(int id) { return app->Commands().Update(id, true); }
    bool Checked(int id) {
        app->Commands().Update(id, true);
        return app->Commands().Action(id)->isChecked();
    }
    bool Dispatch(int id) { return app->Commands().Dispatch(id); }
};

TEST_F(ChartViewCommands, FlipsMirrorAboutTheCentre) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    const QPoint before = StarPixel(view, 320);
    const int cx = view.m_Projection.m_CentreX, cy = view.m_Projection.m_CentreY;
    ASSERT_NE(before.x(), cx);
    ASSERT_NE(before.y(), cy);

    ASSERT_TRUE(Dispatch(cmd::TFlipHorizontal));
    EXPECT_TRUE(Checked(cmd::TFlipHorizontal));
    const QPoint mirrored = StarPixel(view, 320);
    // Mirrored about the centre column; pixels are truncated, so one pixel either way.
    EXPECT_LE(std::abs((mirrored.x() - cx) + (before.x() - cx)), 1);
    EXPECT_EQ(mirrored.y(), before.y());

    ASSERT_TRUE(Dispatch(cmd::TFlipVertical));
    EXPECT_TRUE(Checked(cmd::TFlipVertical));
    const QPoint both = StarPixel(view, 320);
    EXPECT_LE(std::abs((both.y() - cy) + (before.y() - cy)), 1);
    EXPECT_EQ(both.x(), mirrored.x());

    ASSERT_TRUE(Dispatch(cmd::TFlipHorizontal));
    ASSERT_TRUE(Dispatch(cmd::TFlipVertical));
    EXPECT_EQ(StarPixel(view, 320), before);
    EXPECT_FALSE(Checked(cmd::TFlipHorizontal));
}

TEST_F(ChartViewCommands, ScrollModesSetTheModeAndResetTheRotation) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CObserverDoc& observer = view.GetDocument().m_Observer;
    for (const auto& [id, mode] : {std::pair{cmd::TScrollRADec, 1}, std::pair{cmd::TScrollAltAz, 0}}) {
        view.m_Navigator.Rotate(10);
        ASSERT_EQ(view.m_Projection.m_RotationDegrees, 10);
        ASSERT_TRUE(Dispatch(id));
        EXPECT_EQ(view.m_Projection.m_CentreMode, mode);
        EXPECT_EQ(view.m_Projection.m_RotationDegrees, 0);
        // North, or the zenith, straight up again.
        const double upright =
            mode == 1 ? view.m_Projection.NorthUpAngle(observer) : view.m_Projection.ZenithUpAngle(observer);
        EXPECT_NEAR(std::remainder(view.m_Projection.m_Rotation - upright, 2 * kPi), 0.0, 1e-12);
        EXPECT_TRUE(Checked(id));
        EXPECT_FALSE(Checked(id == cmd::TScrollRADec ? cmd::TScrollAltAz : cmd::TScrollRADec));
    }
}

TEST_F(ChartViewCommands, CopyPutsTheChartImageOnTheClipboard) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    QApplication::clipboard()->clear();
    ASSERT_TRUE(Dispatch(cmd::MViewCopy));
    const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    const QImage shown = view.ChartImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());
    ASSERT_EQ(copied.size(), shown.size());
    EXPECT_TRUE(copied == shown);
    // And the chart is really in it: the bright star's pixel is not the sky.
    const QPoint star = StarPixel(view, 150);
    EXPECT_NE(copied.pixel(star), view.BackgroundColour(kColourModeNormal).rgb());
}

TEST_F(ChartViewCommands, CleanUpEmptiesEveryPart) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CMapDoc& doc = view.GetDocument();
    doc.m_Annotations.Annotations.resize(2);
    doc.m_SearchMarker.Set(1.0, 0.2);
    std::vector<std::string> steps;
    view.SetStepHook([&steps](const char* step) {
        steps.emplace_back(step);
        return true;
    });
    ASSERT_TRUE(Dispatch(cmd::MViewCleanUpMap));
    view.SetStepHook({});
    EXPECT_EQ(doc.m_Annotations.Count(), 0);
    EXPECT_FALSE(doc.m_SearchMarker.HasPosition());
    EXPECT_FALSE(doc.m_SearchMarker.Enabled);
    EXPECT_EQ(doc.m_Tracks.Count(), 0);
    EXPECT_EQ(doc.m_Satellites.PassCount(), 0);
    EXPECT_FALSE(view.m_SatellitePassLayer.HasTracks());
    const std::vector<std::string> cleanUp = {
        "clean up tracks",        "clean up annotations",       "clean up satellite passes",
        "clean up search marker", "clean up background images", "clean up pending annotation"};
    std::vector<std::string> seen;
    for (const std::string& s : steps)
        if (s.rfind("clean up", 0) == 0) seen.push_back(s);
    EXPECT_EQ(seen, cleanUp);
    // The chart was drawn again, not computed.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "compute stars"), 0);
    EXPECT_GT(std::count(steps.begin(), steps.end(), "draw stars"), 0);
}

TEST_F(ChartViewCommands, DeepSkyMagnitudeLimit) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CDeepSkyCatalog& ds = view.GetDocument().m_DeepSky;
    std::vector<std::string> steps;
    view.SetStepHook([&steps](const char* step) {
        if (std::string(step).rfind("recollect", 0) == 0) steps.emplace_back(step);
        return true;
    });
    const std::vector<std::string> recollection = {"recollect deep sky", "recollect deep-sky layer",
                                                   "recollect data catalogs"};

    // Off: raising and lowering do nothing.
    ds.m_DSMagnitude = 0;
    ds.m_MagLimit = 1200;
    ASSERT_TRUE(Dispatch(cmd::GDeepSkyMagLimitRaise));
    ASSERT_TRUE(Dispatch(cmd::GDeepSkyMagLimitLower));
    EXPECT_EQ(ds.m_MagLimit, 1200);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(DataCatalogMagLimit(view.GetDocument().m_DeepSky), 9999);

    // On: half a magnitude each way, collected again in order.
    ASSERT_TRUE(Dispatch(cmd::GDeepSkyMagLimitToggle));
    EXPECT_EQ(ds.m_DSMagnitude, 1);
    EXPECT_EQ(steps, recollection);
    steps.clear();
    ASSERT_TRUE(Dispatch(cmd::GDeepSkyMagLimitRaise));
    EXPECT_EQ(ds.m_MagLimit, 1250);
    EXPECT_EQ(DataCatalogMagLimit(view.GetDocument().m_DeepSky), 1250);
    EXPECT_EQ(steps, recollection);
    ASSERT_TRUE(Dispatch(cmd::GDeepSkyMagLimitLower));
    ASSERT_TRUE(Dispatch(cmd::GDeepSkyMagLimitLower));
    EXPECT_EQ(ds.m_MagLimit, 1150);

    // The ends hold; a limit beyond an end is not pushed further out.
    steps.clear();
    ds.m_MagLimit = 1980;
    ASSERT_TRUE(Dispatch(cmd::GDeepSkyMagLimitRaise));
    ASSERT_TRUE(Dispatch(cmd::GDeepSkyMagLimitRaise));
    EXPECT_EQ(ds.m_MagLimit, 2000);
    EXPECT_EQ(steps.size(), recollection.size()) << "the second raise changed nothing";
    ds.m_MagLimit = -180;
    ASSERT_TRUE(Dispatch(cmd::GDeepSkyMagLimitLower));
    ASSERT_TRUE(Dispatch(cmd::GDeepSkyMagLimitLower));
    EXPECT_EQ(ds.m_MagLimit, -200);
    ds.m_MagLimit = 32767;
    ASSERT_TRUE(Dispatch(cmd::GDeepSkyMagLimitRaise));
    EXPECT_EQ(ds.m_MagLimit, 32767);

    // Off again: every object, whatever its magnitude (9999 to the user catalogues).
    steps.clear();
    ds.m_MagLimit = 1100;
    ASSERT_TRUE(Dispatch(cmd::GDeepSkyMagLimitToggle));
    EXPECT_EQ(ds.m_DSMagnitude, 0);
    EXPECT_EQ(DataCatalogMagLimit(view.GetDocument().m_DeepSky), 9999);
    EXPECT_EQ(steps, recollection);
    view.SetStepHook({});
}

TEST_F(ChartViewCommands, SearchMarkerBitmapsAndMoonPhases) {
    CMapView* chart = StarChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CMapDoc& doc = view.GetDocument();
    // Nothing has been found yet: the marker command is off.
    EXPECT_FALSE(Enabled(cmd::MViewToggleSearchTarget));
    EXPECT_FALSE(Dispatch(cmd::MViewToggleSearchTarget));
    doc.m_SearchMarker.Set(84.0 * kDeg, 10.0 * kDeg);
    ASSERT_TRUE(Dispatch(cmd::MViewToggleSearchTarget));
    EXPECT_FALSE(doc.m_SearchMarker.Enabled);
    ASSERT_TRUE(Dispatch(cmd::MViewToggleSearchTarget));
    EXPECT_TRUE(doc.m_SearchMarker.Enabled);

    const int bitmaps = view.m_StarLayer.ShowBitmaps;
    ASSERT_TRUE(Dispatch(cmd::GToggleBitmaps));
    EXPECT_EQ(view.m_StarLayer.ShowBitmaps, bitmaps ? 0 : 1);

    // The Moon phases for the chart's observer.
    CObserverDoc* observer = nullptr;
    WhenModalOf<CMoonPhaseDlg>([&observer](CMoonPhaseDlg* dialog) {
        observer = dialog->m_pObserver;
        dialog->reject();
    });
    ASSERT_TRUE(Dispatch(cmd::MToolsPhenMoonPhase));
    EXPECT_EQ(observer, &doc.m_Observer);
}

TEST_F(ChartViewCommands, CloseClosesTheChartWindow) {
    CMapView* first = StarChart();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(StarChart(), nullptr);
    ASSERT_EQ(ChildCount(), 2);
    ASSERT_TRUE(Dispatch(cmd::MFileClose));
    EXPECT_TRUE(WaitFor([this] { return ChildCount() == 1; }));
}

// The cursor panes' texts read back: right ascension and declination (radians), altitude and
// azimuth (degrees, as shown: whole minutes).
bool ParseRADec(const QString& text, double& ra, double& dec) {
    static const QRegularExpression re(
        R"re((\d\d)h (\d\d)m (\d\d\.\d)s  ([+-])(\d\d)\x{00b0} (\d\d)' (\d\d)")re");
    const auto m = re.match(text);
    if (!m.hasMatch() || m.capturedLength(0) != text.size()) return false;
    ra = (m.captured(1).toDouble() + m.captured(2).toDouble() / 60 + m.captured(3).toDouble() / 3600) * kPi /
         12;
    dec = (m.captured(5).toDouble() + m.captured(6).toDouble() / 60 + m.captured(7).toDouble() / 3600) * kPi /
          180;
    if (m.captured(4) == "-") dec = -dec;
    return true;
}
bool ParseAltAz(const QString& text, double& altDeg, double& azDeg) {
    static const QRegularExpression re(R"re(([+-])(\d\d)\x{00b0}(\d\d)'  (\d\d\d)\x{00b0}(\d\d)')re");
    const auto m = re.match(text);
    if (!m.hasMatch() || m.capturedLength(0) != text.size()) return false;
    altDeg = m.captured(2).toDouble() + m.captured(3).toDouble() / 60;
    if (m.captured(1) == "-") altDeg = -altDeg;
    azDeg = m.captured(4).toDouble() + m.captured(5).toDouble() / 60;
    return true;
}

TEST_F(ChartViewCommands, CursorPanesAgainstAnIndependentReduction) {
    app->PaneRADec = app->PaneAltAz = 1;
    Frame()->SetStatusIndicators();
    // The default chart: altitude 45 degrees, azimuth 180, 45 degrees to the top edge.
    CMapView* chart = SettledChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CObserverDoc& observer = view.GetDocument().m_Observer;
    QLabel* raDecPane = Frame()->StatusPane(pane::RADec);
    QLabel* altAzPane = Frame()->StatusPane(pane::AltAz);
    ASSERT_NE(raDecPane, nullptr);
    ASSERT_NE(altAzPane, nullptr);

    // IAU 1976 precession from J2000 to the date (ERFA), the hour angle from the chart's local
    // apparent sidereal time, and ERFA's refraction constants for the observer's weather.
    double rp[3][3];
    const double tt = observer.JulianDateTDT();
    eraPmat76(2400000.5, tt - 2400000.5, rp);
    int celsius = 0, millibar = 0;
    observer.GetWeather(celsius, millibar);
    double refA = 0, refB = 0;
    eraRefco(millibar, celsius, 0.0, 0.55, &refA, &refB);

    const double w = view.width(), h = view.height();
    const QPointF where[] = {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.1}, {0.5, 0.5},
                             {0.3, 0.6}, {0.7, 0.6}, {0.1, 0.4}, {0.9, 0.45}};
    for (const QPointF& f : where) {
        const QPoint pixel(static_cast<int>(f.x() * w), static_cast<int>(f.y() * h));
        QTest::mouseMove(&view, pixel);
        ASSERT_TRUE(WaitFor([&] { return !raDecPane->text().isEmpty(); }));

        // The independent place: our projection takes the pixel to J2000, ERFA the rest.
        double x = 0, y = 0, ra2000 = 0, dec2000 = 0;
        view.m_Projection.ScreenToPlane(pixel.x(), pixel.y(), x, y);
        view.m_Projection.PlaneToSky(x, y, ra2000, dec2000);
        double p2000[3], pDate[3];
        eraS2c(ra2000, dec2000, p2000);
        eraRxp(rp, p2000, pDate);
        double ra = 0, dec = 0;
        eraC2s(pDate, &ra, &dec);
        ra = eraAnp(ra);
        double az = 0, el = 0;
        eraHd2ae(observer.LAST() * kPi / 12 - ra, dec, observer.LatitudeRad(), &az, &el);
        const double z = kPi / 2 - el;
        const double altDeg = (el + refA * std::tan(z) + refB * std::pow(std::tan(z), 3)) * 180 / kPi;
        const double azDeg = az * 180 / kPi;
        ASSERT_GT(altDeg, 10.0) << "keep away from the horizon, where refraction models part";

        double shownRA = 0, shownDec = 0, shownAlt = 0, shownAz = 0;
        ASSERT_TRUE(ParseRADec(raDecPane->text(), shownRA, shownDec)) << raDecPane->text().toStdString();
        ASSERT_TRUE(ParseAltAz(altAzPane->text(), shownAlt, shownAz)) << altAzPane->text().toStdString();
        // Rounded to 0.1 s of time and 1": half of that, and a little for the two precessions.
        EXPECT_NEAR(std::remainder(shownRA - ra, 2 * kPi) * 12 / kPi * 3600, 0.0, 0.051)
            << pixel.x() << "," << pixel.y();
        EXPECT_NEAR((shownDec - dec) * 180 / kPi * 3600, 0.0, 0.51);
        // Cut to whole minutes: the shown minute is the one the place lies in (refraction models
        // agree within a few arcseconds this high).
        constexpr double kRefractionTolDeg = 5.0 / 3600;
        EXPECT_LE(shownAlt, altDeg + kRefractionTolDeg);
        EXPECT_GT(shownAlt + 1.0 / 60, altDeg - kRefractionTolDeg);
        EXPECT_LE(shownAz, azDeg + 1e-6);
        EXPECT_GT(shownAz + 1.0 / 60, azDeg);
    }

    // The cursor leaves the chart: both panes empty.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_TRUE(raDecPane->text().isEmpty());
    EXPECT_TRUE(altAzPane->text().isEmpty());
}

}  // namespace
