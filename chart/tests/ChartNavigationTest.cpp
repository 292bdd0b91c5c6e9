// The pure rules of moving around the chart and colouring its sky: distance and position angle
// against ERFA (eraSeps, eraPas), the field of a zoom rectangle, zoom and scroll steps, rotation of
// mirrored charts, the sky background table, the view-map dialog's fields and epochs (precession
// against eraPmat76), the View Levels page conversions and the level for a field.
#include "ChartNavigation.h"
#include "ColourTables.h"
#include "LevelDefinition.h"
#include "ObserverFixture.h"
#include "SkyLighting.h"
#include "TestAngles.h"
#include "Utility.h"
#include "ViewMapPosition.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {
constexpr double kHourAngle = kPi / 12;
constexpr double kArcsecPerRad = 206264.80624709636;
// Our distance is rounded to a whole arcsecond and the angle to a whole degree.
constexpr double kArcsecRounding = 0.5 + 1e-6;
constexpr double kDegreeRounding = 0.5 + 1e-6;
constexpr double kFieldTolerance = 1e-12;
// Precession through the observer's IAU 1976 matrices against eraPmat76: rounding only.
constexpr double kPrecessionRoundoff = 1e-10;

double AngleDiffDeg(double a, double b) {
    return std::fabs(std::remainder(a - b, 360.0));
}

// ---- Distance and position angle ----

TEST(MeasureSeparation, MatchesErfaSepsAndPas) {
    const struct {
        double ra1, dec1, ra2, dec2;  // degrees
    } cases[] = {
        {10, 20, 11, 21},       {200, -45, 190, -50}, {0.5, 0, 359.5, 0},  {100, 89.5, 280, 89.5},
        {45, 10, 45, -70},      {300, 30, 120, -30},  {10, 0, 10.0001, 0}, {83.8, -5.4, 83.9, -5.3},
        {359.75, 40, 0.25, 40}, {0, 0, 180, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ra1 << " " << c.dec1 << " -> " << c.ra2 << " " << c.dec2);
        int arcsec = -1;
        int16_t pa = -1;
        MeasureSeparation(c.ra1 * kDeg, c.dec1 * kDeg, c.ra2 * kDeg, c.dec2 * kDeg, arcsec, pa);
        const double sep = eraSeps(c.ra1 * kDeg, c.dec1 * kDeg, c.ra2 * kDeg, c.dec2 * kDeg) * kArcsecPerRad;
        const double erfaPa = eraAnp(eraPas(c.ra1 * kDeg, c.dec1 * kDeg, c.ra2 * kDeg, c.dec2 * kDeg)) / kDeg;
        EXPECT_NEAR(arcsec, sep, kArcsecRounding);
        EXPECT_NEAR(AngleDiffDeg(pa, erfaPa), 0.0, kDegreeRounding);
        EXPECT_GE(pa, 0);
        EXPECT_LE(pa, 359);
    }
}

TEST(MeasureSeparation, EdgeCases) {
    int arcsec = -1;
    int16_t pa = -1;
    // Two clicks on the same point: 0 and 0, not NaN, wherever the point lies.
    for (double dec : {-90.0, -37.5, 0.0, 12.25, 89.999, 90.0}) {
        MeasureSeparation(1.234, dec * kDeg, 1.234, dec * kDeg, arcsec, pa);
        EXPECT_EQ(arcsec, 0) << dec;
        EXPECT_EQ(pa, 0) << dec;
    }
    // 23h59m to 0h01m at the same declination: eastwards across 0 h, near 90 degrees, not 270.
    MeasureSeparation((23 + 59 / 60.0) * kHourAngle, 30 * kDeg, (1 / 60.0) * kHourAngle, 30 * kDeg, arcsec,
                      pa);
    EXPECT_NEAR(pa, 90.0, 1.0);
    // 2 minutes of time at declination 30: 30' x cos 30 = 1558.8" (a small-angle check).
    EXPECT_NEAR(arcsec, 1800 * std::cos(30 * kDeg), 1.0);
    // The reverse direction is westwards.
    MeasureSeparation((1 / 60.0) * kHourAngle, 30 * kDeg, (23 + 59 / 60.0) * kHourAngle, 30 * kDeg, arcsec,
                      pa);
    EXPECT_NEAR(pa, 270.0, 1.0);
    // From the pole the angle is 0 by definition; the distance is still measured.
    MeasureSeparation(0, kPi / 2, 1.0, 80 * kDeg, arcsec, pa);
    EXPECT_EQ(arcsec, 36000);
    EXPECT_EQ(pa, 0);
    // A point one arcsecond due north.
    MeasureSeparation(2.0, 10 * kDeg, 2.0, 10 * kDeg + 1.0 / kArcsecPerRad, arcsec, pa);
    EXPECT_EQ(arcsec, 1);
    EXPECT_EQ(pa, 0);
}

// ---- Zoom ----

TEST(Zoom, RectangleFieldIsTruncatedToHundredthsOrThousandths) {
    // 10 pixels of a 500-pixel chart of half height 30: 1.2 degrees full height (hundredths).
    EXPECT_NEAR(ZoomRectFullField(10, 30.0, 500), 1.2, kFieldTolerance);
    EXPECT_NEAR(ZoomRectFullField(-10, 30.0, 500) / 2, 0.6, kFieldTolerance) << "a rectangle dragged upwards";
    // 7 pixels: 0.84; 11 pixels: 1.32; 13 of 700 pixels of 45 degrees: 1.671... -> 1.67.
    EXPECT_NEAR(ZoomRectFullField(7, 30.0, 500), 0.84, kFieldTolerance);
    EXPECT_NEAR(ZoomRectFullField(13, 45.0, 700), 1.67, kFieldTolerance);
    // Below 1 degree, thousandths: 5 of 480 pixels of 10 degrees is 0.20833... -> 0.208.
    EXPECT_NEAR(ZoomRectFullField(5, 10.0, 480), 0.208, kFieldTolerance);
    // Nothing left after the truncation, or no chart: 0, which the chart refuses.
    EXPECT_EQ(ZoomRectFullField(1, 0.0001, 1000), 0.0);
    EXPECT_EQ(ZoomRectFullField(10, 30.0, 0), 0.0);
}

TEST(Zoom, StepsAndTheirLimits) {
    EXPECT_DOUBLE_EQ(ZoomOutField(70.0), 90.0) << "not 105";
    EXPECT_DOUBLE_EQ(ZoomOutField(40.0), 60.0);
    EXPECT_DOUBLE_EQ(ZoomInField(90.0), 60.0);
    EXPECT_DOUBLE_EQ(ZoomInField(kMinHalfFieldDeg * 1.2), kMinHalfFieldDeg);
    EXPECT_DOUBLE_EQ(ZoomInField(kMinHalfFieldDeg), kMinHalfFieldDeg);
    EXPECT_GT(ZoomInField(kMinHalfFieldDeg), 0.0);
}

// ---- Scrolling and rotation ----

TEST(Scroll, RADecStopsAtThePolesAndWrapsTheRightAscension) {
    const double step = 45.0 * kDeg / 3;  // a third of a 45-degree field
    double ra = 2.0, dec = 80 * kDeg;
    ScrollRADec(kScrollUp, step, 1, 1, ra, dec);
    EXPECT_DOUBLE_EQ(dec, kPi / 2);
    ScrollRADec(kScrollDown, step, 1, -1, ra, dec);  // mirrored vertically: down goes north
    EXPECT_DOUBLE_EQ(dec, kPi / 2);
    ScrollRADec(kScrollDown, step, 1, 1, ra, dec);
    EXPECT_NEAR(dec, 75 * kDeg, 1e-12);
    EXPECT_DOUBLE_EQ(ra, 2.0);

    // 15 degrees east of 23 h is 0 h (or a rounding's breadth below 24 h), never beyond 24 h.
    auto hourAngleDiff = [](double a, double b) { return std::fabs(std::remainder(a - b, 2 * kPi)); };
    ra = 23 * kHourAngle;
    ScrollRADec(kScrollLeft, step, 1, 1, ra, dec);
    EXPECT_NEAR(hourAngleDiff(ra, 0.0), 0.0, 1e-12);
    EXPECT_GE(ra, 0.0);
    EXPECT_LT(ra, 2 * kPi);
    ScrollRADec(kScrollLeft, step, 1, 1, ra, dec);
    EXPECT_NEAR(ra, 1 * kHourAngle, 1e-12);
    ScrollRADec(kScrollLeft, step, -1, 1, ra, dec);  // mirrored: left goes west
    EXPECT_NEAR(hourAngleDiff(ra, 0.0), 0.0, 1e-12);
    ScrollRADec(kScrollRight, step, 1, 1, ra, dec);  // west of 0 h: 23 h
    EXPECT_NEAR(ra, 23 * kHourAngle, 1e-12);
}

TEST(Scroll, AltAzClampsTheAltitudeAndLeavesTheAzimuthUnwrapped) {
    const double step = 10 * kDeg;
    double alt = 85 * kDeg, az = 5 * kDeg;
    ScrollAltAz(kScrollUp, step, 1, 1, alt, az);
    EXPECT_DOUBLE_EQ(alt, kPi / 2);
    ScrollAltAz(kScrollLeft, step, 1, 1, alt, az);
    EXPECT_NEAR(az, -5 * kDeg, 1e-12);
    ScrollAltAz(kScrollLeft, step, -1, 1, alt, az);
    EXPECT_NEAR(az, 5 * kDeg, 1e-12);
    ScrollAltAz(kScrollRight, step, 1, 1, alt, az);
    EXPECT_NEAR(az, 15 * kDeg, 1e-12);
    alt = -85 * kDeg;
    ScrollAltAz(kScrollUp, step, 1, -1, alt, az);
    EXPECT_DOUBLE_EQ(alt, -kPi / 2);
}

TEST(Rotation, MirroredChartsTurnTheWayTheUserSeesThem) {
    EXPECT_EQ(RotationAsSeen(-1, 1, 1), -1);
    EXPECT_EQ(RotationAsSeen(-1, -1, 1), 1)
        << "clockwise on a horizontally flipped chart turns anticlockwise";
    EXPECT_EQ(RotationAsSeen(10, 1, -1), -10);
    EXPECT_EQ(RotationAsSeen(10, -1, -1), 10);
}

// ---- Sky background ----

struct SkyCase {
    const char* name;
    SkyLightingSettings settings;
    double sunDeg, moonDeg, moonFraction;
    int colour;
    int daylight;
};

// The degree limits are turned into radians the way the rule turns them (degrees x pi / 180), so
// that "exactly -6 degrees" is exactly the rule's limit.
double Rad(double degrees) {
    return degrees * kPi / 180.0;
}

TEST(SkyBackground, RuleTable) {
    SkyLightingSettings defaults;
    SkyLightingSettings off = defaults;
    off.VaryLighting = 0;
    SkyLightingSettings noMoonlight = defaults;
    noMoonlight.Moonlight = 0;
    const SkyCase cases[] = {
        {"Sun up", defaults, 30, -40, 0, kSkyDay, 1},
        {"Sun just below the horizon", defaults, -5.99, -40, 0, kSkyDay, 1},
        {"Sun at -6 exactly is twilight", defaults, -6, -40, 0, kSkyTwilight, 0},
        {"Sun at -12", defaults, -12, -40, 0, kSkyTwilight, 0},
        {"Sun at -18 exactly is still twilight", defaults, -18, -40, 0, kSkyTwilight, 0},
        {"Sun at -18.01 is night", defaults, -18.01, -40, 0, kSkyNight, 0},
        {"Moon at 10 degrees, 25 percent lit", defaults, -30, 10, 0.25, kSkyTwilight, 0},
        {"Moon just too low", defaults, -30, 9.99, 0.9, kSkyNight, 0},
        {"Moon just too thin", defaults, -30, 40, 0.2499, kSkyNight, 0},
        {"Moonlight switched off", noMoonlight, -30, 60, 1.0, kSkyNight, 0},
        {"Rule switched off in daylight", off, 45, 60, 1.0, kSkyNight, 0},
        {"No ephemeris", defaults, std::nan(""), std::nan(""), std::nan(""), kSkyNight, 0},
    };
    for (const SkyCase& c : cases) {
        uint8_t daylight = 7;
        EXPECT_EQ(SkyBackgroundIndex(c.settings, Rad(c.sunDeg), Rad(c.moonDeg), c.moonFraction, daylight),
                  c.colour)
            << c.name;
        EXPECT_EQ(daylight, c.daylight) << c.name;
    }
    // Other limits follow the settings.
    SkyLightingSettings other = defaults;
    other.LowerTwilight = 0;
    other.UpperTwilight = 12;
    uint8_t daylight = 0;
    EXPECT_EQ(SkyBackgroundIndex(other, Rad(-0.5), 0, 0, daylight), kSkyTwilight);
    EXPECT_EQ(SkyBackgroundIndex(other, Rad(-12.5), 0, 0, daylight), kSkyNight);
}

TEST(SkyBackground, LightingVariesOnlyInsideItsLevelRange) {
    EXPECT_EQ(VaryLightingForLevel(0, 2, 0), 1);
    EXPECT_EQ(VaryLightingForLevel(0, 2, 2), 1);
    EXPECT_EQ(VaryLightingForLevel(0, 2, 3), 0) << "level shown 4 with the default range 1 to 3";
    EXPECT_EQ(VaryLightingForLevel(-1, 9, 5), 0) << "-1: never";
    EXPECT_EQ(VaryLightingForLevel(4, 2, 3), 0);
}

// ---- The view-map dialog's fields ----

TEST(ViewMapData, FillsWholeUnitsWithHalfASecondAdded) {
    // 5h 35m 17.3s, -5 deg 23' 28" (M42).
    const double ra = (5 + 35 / 60.0 + 17.3 / 3600) * kHourAngle;
    const double dec = -(5 + 23 / 60.0 + 28 / 3600.0) * kDeg;
    const ViewMapData d = FillViewMapData(ra, dec, 1.5, "B1950.0", 1);
    EXPECT_EQ(d.RAHours, 5);
    EXPECT_EQ(d.RAMinutes, 35);
    EXPECT_EQ(d.RASeconds, 17);
    EXPECT_EQ(d.DecDegrees, 5);
    EXPECT_EQ(d.DecMinutes, 23);
    EXPECT_EQ(d.DecSeconds, 28);
    EXPECT_EQ(d.South, 1);
    EXPECT_EQ(d.EpochChoice, 0);
    EXPECT_EQ(d.EpochText, "B1950.0");
    EXPECT_DOUBLE_EQ(d.Field, 3.0);
    EXPECT_EQ(d.NewWindow, 1);

    // 12.6 s rounds up to 13; 23h 59m 59.7s rounds up to 24 h, which shows as 0 h.
    EXPECT_EQ(FillViewMapData((1 + 12.6 / 3600) * kHourAngle, 0, 1, "J2000.0", 0).RASeconds, 13);
    const ViewMapData top = FillViewMapData((24 - 0.3 / 3600) * kHourAngle, 0, 1, "J2000.0", 0);
    EXPECT_EQ(top.RAHours * 3600 + top.RAMinutes * 60 + top.RASeconds, 0);
}

TEST(ViewMapData, SouthernZeroDegreesRoundTrips) {
    auto observer = MakeObserver();
    const ViewMapData d = FillViewMapData(0, -0.5 * kDeg, 10, "J2000.0", 0);
    EXPECT_EQ(d.DecDegrees, 0);
    EXPECT_EQ(d.DecMinutes, 30);
    EXPECT_EQ(d.DecSeconds, 0);
    EXPECT_EQ(d.South, 1);
    double ra = -1, dec = 0, half = 0;
    ASSERT_TRUE(ReadViewMapData(d, *observer, ra, dec, half));
    EXPECT_NEAR(dec / kDeg, -0.5, 1e-12);
    EXPECT_DOUBLE_EQ(ra, 0.0);
    EXPECT_DOUBLE_EQ(half, 10.0);
}

// The IAU 1976 precession from the epoch to J2000 and on to the observer's date, by ERFA.
void ErfaEpochToDate(double epochJD, double dateJD, double& ra, double& dec) {
    double v[3], w[3], p[3][3];
    eraS2c(ra, dec, v);
    if (epochJD != 2451545.0) {
        eraPmat76(epochJD, 0.0, p);  // J2000 -> epoch; transposed: epoch -> J2000
        eraTrxp(p, v, w);
        eraCp(w, v);
    }
    eraPmat76(dateJD, 0.0, p);
    eraRxp(p, v, w);
    eraC2s(w, &ra, &dec);
    ra = eraAnp(ra);
}

TEST(ViewMapData, EpochsArePrecessedToTheEquinoxOfDate) {
    auto observer = MakeObserver();  // 2024 March 20
    ViewMapData d;
    d.RAHours = 18;
    d.RAMinutes = 36;
    d.RASeconds = 56;
    d.DecDegrees = 38;
    d.DecMinutes = 47;
    d.DecSeconds = 1;
    d.Field = 4.0;
    const double ra0 = (18 + 36 / 60.0 + 56 / 3600.0) * kHourAngle;
    const double dec0 = (38 + 47 / 60.0 + 1 / 3600.0) * kDeg;

    // Equinox of date: taken as typed.
    double ra = 0, dec = 0, half = 0;
    d.EpochChoice = 0;
    ASSERT_TRUE(ReadViewMapData(d, *observer, ra, dec, half));
    EXPECT_DOUBLE_EQ(ra, ra0);
    EXPECT_DOUBLE_EQ(dec, dec0);
    EXPECT_DOUBLE_EQ(half, 2.0);

    const struct {
        const char* text;
        double epochJD;  // B1950.0 = JD 2433282.4235, J2000.0 = JD 2451545.0 (Lieske 1979)
    } epochs[] = {{"J2000.0", 2451545.0}, {"B1950.0", 2433282.4235}, {"J2050", 2451545.0 + 50 * 365.25}};
    for (const auto& e : epochs) {
        d.EpochChoice = 1;
        d.EpochText = e.text;
        ASSERT_TRUE(ReadViewMapData(d, *observer, ra, dec, half)) << e.text;
        double era = ra0, edec = dec0;
        ErfaEpochToDate(e.epochJD, observer->JulianDateTDT(), era, edec);
        EXPECT_NEAR(AngularDistance(ra, dec, era, edec), 0.0, kPrecessionRoundoff) << e.text;
    }
    // B1950 lies about 0.7 degree of precession away from the date: a different place.
    d.EpochText = "B1950.0";
    ReadViewMapData(d, *observer, ra, dec, half);
    EXPECT_GT(AngularDistance(ra, dec, ra0, dec0), 0.1 * kDeg);

    // An epoch without its letter, or a letter alone, is refused and changes nothing.
    for (const char* bad : {"1950", "J", "", "X2000", "Jabc"}) {
        d.EpochText = bad;
        ra = dec = half = -7;
        EXPECT_FALSE(ReadViewMapData(d, *observer, ra, dec, half)) << bad;
        EXPECT_EQ(ra, -7) << bad;
        EXPECT_FALSE(IsEpochText(bad)) << bad;
    }
    EXPECT_TRUE(IsEpochText("B1950.0"));
    EXPECT_TRUE(IsEpochText("J2000"));
}

// ---- Levels ----

TEST(Levels, LevelForFieldOfTheDefaultTable) {
    const LevelTable levels = DefaultLevels();
    EXPECT_EQ(LevelForField(levels, 50.0), 0) << "shown 1";
    EXPECT_EQ(LevelForField(levels, 45.0), 1) << "shown 2: that level's field equals it";
    EXPECT_EQ(LevelForField(levels, 100.0), 0) << "wider than every level";
    EXPECT_EQ(LevelForField(levels, 5.0 / 60.0), 9);
    EXPECT_EQ(LevelForField(levels, 4.0 / 60.0), 9);
    EXPECT_EQ(LevelForField(levels, 0.6), 6);
}

TEST(Levels, PageShowsTheFullHeightToTheNearestMinute) {
    const struct {
        double field;  // half height, degrees
        int degrees, minutes;
    } cases[] = {{45.0, 90, 0},   {2.5, 5, 0},      {0.125, 0, 15},
                 {15.99, 31, 59}, {7.99999, 16, 0}, {5.0 / 60, 0, 10}};
    for (const auto& c : cases) {
        LevelDefinition level;
        level.Field = c.field;
        const LevelPageValues page = LevelToPage(level);
        EXPECT_EQ(page.FieldDegrees, c.degrees) << c.field;
        EXPECT_EQ(page.FieldMinutes, c.minutes) << c.field;
    }
}

TEST(Levels, PageValuesGoBackIntoTheDefinition) {
    LevelPageValues page;
    page.FieldDegrees = 31;
    page.FieldMinutes = 59;
    page.StarMagLimit = 5.5;
    page.StarMagBright = -1.46;
    page.DSMagLimit = 12.3;
    page.DSSizeMinutes = 2;
    page.DSSizeSeconds = 30;
    page.ScrollMode = 1;
    const LevelDefinition level = PageToLevel(page);
    EXPECT_NEAR(level.Field, (31 + 59 / 60.0) / 2, 1e-12);
    EXPECT_EQ(level.StarMagLimit, 550);
    EXPECT_EQ(level.StarMagBright, -146);
    EXPECT_EQ(level.DSMagLimit, 1230);
    EXPECT_EQ(level.DSSizeLimit, 150);
    EXPECT_EQ(level.ScrollMode, 1);
    // Back to the page unchanged.
    const LevelPageValues again = LevelToPage(level);
    EXPECT_EQ(again.FieldDegrees, 31);
    EXPECT_EQ(again.FieldMinutes, 59);
    EXPECT_EQ(again.DSSizeMinutes, 2);
    EXPECT_EQ(again.DSSizeSeconds, 30);

    // The size's 16-bit field: 546' 7" is the most it holds; more is capped, never wrapped.
    page.DSSizeMinutes = kMaxDSSizeMinutes;
    page.DSSizeSeconds = 7;
    EXPECT_EQ(PageToLevel(page).DSSizeLimit, 32767);
    page.DSSizeSeconds = 59;
    EXPECT_EQ(PageToLevel(page).DSSizeLimit, 32767);
    LevelDefinition widest;
    widest.DSSizeLimit = 32767;
    EXPECT_EQ(LevelToPage(widest).DSSizeMinutes, 546);
    EXPECT_EQ(LevelToPage(widest).DSSizeSeconds, 7);
}

}  // namespace
