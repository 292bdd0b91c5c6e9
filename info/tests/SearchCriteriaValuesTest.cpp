// The advanced search's criteria as the sheet's pages show and take them.
#include "SearchCriteriaValues.h"

#include <gtest/gtest.h>

namespace {

// Criteria are scaled integers: magnitudes and surface brightness in hundredths (1000 is 10.00),
// altitude and radius in tenths (50 is 5.0), right ascension in minutes of time, declination in
// whole signed degrees.
TEST(SearchCriteriaValues, TheCriteriaAViewStartsWith) {
    const DeepSkySearchCriteria c = InitialSearchCriteria();
    EXPECT_EQ(c.TypeMask, 1u);
    EXPECT_EQ(c.ConstellationFilter, 0);
    EXPECT_EQ(c.MagBrighterThan, 1000);
    EXPECT_EQ(c.MagLower, 1000);
    EXPECT_EQ(c.MagUpper, 1200);
    EXPECT_EQ(c.MagFainterThan, 1200);
    EXPECT_EQ(c.SizeUpper, 5);
    EXPECT_EQ(c.MinAltitude, 50);
    EXPECT_EQ(c.Radius, 100);
    EXPECT_EQ(c.RAFrom, 0);
    // 1439, the last minute of the day, so that with a start of 0 the default range takes in every
    // right ascension.
    EXPECT_EQ(c.RATo, 23 * 60 + 59);
    EXPECT_EQ(c.DecFrom, -30);
    EXPECT_EQ(c.DecTo, 30);
    EXPECT_EQ(c.SBFainterThan, 1200);
}

TEST(SearchCriteriaValues, LocationPage) {
    DeepSkySearchCriteria c = InitialSearchCriteria();
    LocationPageValues page = LocationPageFromCriteria(c);
    EXPECT_EQ(page.Altitude, 5.0);
    EXPECT_EQ(page.RAToHours, 23);
    EXPECT_EQ(page.RAToMinutes, 59);
    // The page holds a declination as a magnitude and a south flag, so -30 splits into 30 and 1.
    EXPECT_EQ(page.DecFromDegrees, 30);
    EXPECT_EQ(page.DecFromSouth, 1);
    EXPECT_EQ(page.DecToSouth, 0);

    // An altitude of 12.34 degrees is kept as 123 tenths, a radius of 0.16 as 2 (the nearest
    // tenth); right ascensions in minutes of time; a southern declination negative; "to" south of
    // "from" swapped.
    page.Mode = 4;
    page.Altitude = 12.34;
    page.Radius = 0.16;
    // From 22:30 to 2:05 runs through 0h. Unlike declinations, the ends must stay in the order
    // given, 1350 then 125; swapping them would select the other part of the sky.
    page.RAFromHours = 22;
    page.RAFromMinutes = 30;
    page.RAToHours = 2;
    page.RAToMinutes = 5;
    page.DecFromDegrees = 30;
    page.DecFromSouth = 0;
    page.DecToDegrees = 10;
    page.DecToSouth = 1;
    LocationPageToCriteria(page, c);
    EXPECT_EQ(c.PositionMode, 4);
    EXPECT_EQ(c.MinAltitude, 123);
    EXPECT_EQ(c.Radius, 2);
    EXPECT_EQ(c.RAFrom, 22 * 60 + 30);
    EXPECT_EQ(c.RATo, 2 * 60 + 5);
    EXPECT_EQ(c.DecFrom, -10);
    EXPECT_EQ(c.DecTo, 30);
    // And back: the page shows what was kept.
    page = LocationPageFromCriteria(c);
    EXPECT_EQ(page.DecFromDegrees, 10);
    EXPECT_EQ(page.DecFromSouth, 1);
    // The round trip is lossy: 12.34 was stored as 123 tenths, so 12.3 comes back.
    EXPECT_DOUBLE_EQ(page.Altitude, 12.3);
}

TEST(SearchCriteriaValues, RangePagesKeepHundredths) {
    DeepSkySearchCriteria c = InitialSearchCriteria();
    RangePageValues magnitude;
    magnitude.Mode = 2;
    magnitude.First = 9.999;  // 999.9 hundredths rounds to 1000
    // Rounding is to the nearest hundredth on both sides of zero: -123.4 becomes -123, and 1200.6
    // becomes 1201, where truncation would give 1200.
    magnitude.Low = -1.234;
    magnitude.High = 12.006;
    magnitude.Last = 99;
    magnitude.IncludeWithout = 1;
    magnitude.IncludeDark = 1;
    MagnitudePageToCriteria(magnitude, c);
    EXPECT_EQ(c.MagnitudeMode, 2);
    EXPECT_EQ(c.MagBrighterThan, 1000);
    EXPECT_EQ(c.MagLower, -123);
    EXPECT_EQ(c.MagUpper, 1201);
    EXPECT_EQ(c.MagFainterThan, 9900);
    EXPECT_EQ(c.IncludeNoMagnitude, 1);
    EXPECT_EQ(c.IncludeDarkNebulae, 1);
    EXPECT_DOUBLE_EQ(MagnitudePageFromCriteria(c).Low, -1.23);

    // Sizes are not scaled: 7 is stored as 7. Starting from the current criteria gives the fields
    // not set here their present values.
    RangePageValues size = SizePageFromCriteria(c);
    size.Mode = 1;
    size.First = 7;
    SizePageToCriteria(size, c);
    EXPECT_EQ(c.SizeMode, 1);
    EXPECT_EQ(c.SizeLargerThan, 7);

    RangePageValues surface = SurfacePageFromCriteria(c);
    surface.Mode = 3;
    // 13.5 times 100 is 1350, the same scale as magnitudes.
    surface.Last = 13.5;
    SurfacePageToCriteria(surface, c);
    EXPECT_EQ(c.SurfaceBrightnessMode, 3);
    EXPECT_EQ(c.SBFainterThan, 1350);
}

}  // namespace
