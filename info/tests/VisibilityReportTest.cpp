// The planet visibility report: pages from given times, elongations and phases against golden pages
// written by hand (an ordinary day with every advice threshold, polar day, polar night), the Sun's
// sentence for a day with one event, times rounded to the minute, and the Moon's age against
// Meeus's new moon of example 49.a.

#include <gtest/gtest.h>

#include "HtmlPage.h"
#include "InfoTestSupport.h"
#include "MoonPhases.h"
#include "SolarSystem.h"
#include "StringTable.h"
#include "VisibilityReport.h"

#include <fstream>
#include <sstream>

using namespace infotest;

namespace {

constexpr double kHourRad = kPi / 12;

std::string ReadGolden(const std::string& name) {
    std::ifstream in(SourceRoot() + "/info/tests/golden/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

VisibilityBody Body(const char* name, const char* constellation, double rise, double transit, double set,
                    int magnitude, double fraction, double sd, double elongationDeg, double topoRaHours,
                    double altitude = 0.5) {
    VisibilityBody b;
    b.name = name;
    b.constellation = constellation;
    b.rise = rise, b.transit = transit, b.set = set;
    b.magnitude = magnitude;
    b.fraction = fraction;
    b.equatorialSD = sd;
    b.elongation = elongationDeg * kDeg;
    b.topoRa = topoRaHours * kHourRad;
    b.altitude = altitude;
    return b;
}

// A day of February with the Sun in Capricornus at 20h; each planet stands at one of the advice
// thresholds, on one side of the Sun or the other.
VisibilityInputs OrdinaryDay() {
    VisibilityInputs in;
    in.dateText = "Mon 03 Feb 2025";
    in.bodies[kBodySun] = Body("Sun", "Capricornus", 7.5, 12.375, 17.25, -2670, 1, 975, 0, 20);
    in.bodies[kBodyMoon] =
        Body("Moon", "Aries", 10.0, 17.0, 23 + 59 / 60.0 + 40 / 3600.0, -800, 0.42, 900, 80, 2);
    in.bodies[kBodyMercury] = Body("Mercury", "Capricornus", 7.0, 12.0, 17.0, -120, 0.95, 2.5, 8.9, 19.8);
    in.bodies[kBodyVenus] = Body("Venus", "Aquarius", 9.0, 14.5, 20.0, -410, 0.65, 8.0, 29.9, 21.5);
    in.bodies[kBodyMars] = Body("Mars", "Taurus", 13.25, 21.0, 5.5, 0, 0.9, 5.25, 134.9, 4);
    in.bodies[kBodyJupiter] = Body("Jupiter", "Gemini", 16.5, 1.5, 8.25, -250, 1, 22.6, 135.01, 8);
    in.bodies[kBodySaturn] = Body("Saturn", "Aquarius", 5.0, kNoEvent, 15.0, 110, 1, 8.1, 30.01, 18.5);
    in.bodies[kBodyUranus] = Body("Uranus", "Aries", kNoEvent, 16.0, kNoEvent, 570, 1, 1.8, 9.01, 19.5, 0.3);
    in.bodies[kBodyNeptune] = Body("Neptune", "Pisces", kNoEvent, 3.0, kNoEvent, 790, 1, 1.1, 60, 23, -0.2);
    in.bodies[kBodyPluto] = Body("Pluto", "Serpens", 6.0, 11.0, 16.0, 1440, 1, 0.05, 20, 19);
    in.moonAgeDays = 4.6;
    in.nextPhase = kFirstQuarter;
    in.daysToNextPhase = 2.3;
    return in;
}

std::string Page(const VisibilityInputs& in) {
    CHtmlPage page("/opt/corvex/normal.css");
    page.Heading(1, VisibilityReportTitle(in));
    WriteVisibilityReport(page, in);
    return page.Finish();
}

TEST(VisibilityReport, OrdinaryDayWithEveryAdvice) {
    EXPECT_EQ(Page(OrdinaryDay()), ReadGolden("visibility_ordinary.htm"));
}

// With the Sun up all day the planets get no visibility sentence; with the Sun down all day only
// their events.
TEST(VisibilityReport, PolarDayAndPolarNight) {
    VisibilityInputs in = OrdinaryDay();
    in.bodies[kBodySun].rise = in.bodies[kBodySun].set = kNoEvent;
    in.bodies[kBodySun].altitude = 0.1;
    EXPECT_EQ(Page(in), ReadGolden("visibility_polar_day.htm"));
    in.bodies[kBodySun].altitude = -0.3;
    EXPECT_EQ(Page(in), ReadGolden("visibility_polar_night.htm"));
}

// A day with only one of sunrise and sunset gives that event and no day length; a day whose sunset
// comes before its sunrise counts the light at both ends of the day.
TEST(VisibilityReport, SunDaysWithOneEventOrSetBeforeRise) {
    VisibilityInputs in = OrdinaryDay();
    auto sunParagraph = [&] {
        const std::string page = Page(in);
        const size_t start = page.find("<p><b>Sun</b>");
        return page.substr(start, page.find("</p>", start) - start);
    };
    in.bodies[kBodySun].set = kNoEvent;
    EXPECT_EQ(sunParagraph(), "<p><b>Sun</b> in Capricornus. Rises at 07:30; the Sun does not set today.");
    in.bodies[kBodySun].set = 1.25;
    in.bodies[kBodySun].rise = kNoEvent;
    EXPECT_EQ(sunParagraph(), "<p><b>Sun</b> in Capricornus. Sets at 01:15; the Sun does not rise today.");
    // The planets still get their advice: the Sun counts as rising or setting.
    EXPECT_NE(Page(in).find("Too close to the Sun"), std::string::npos);
    in.bodies[kBodySun].rise = 23.0;
    in.bodies[kBodySun].set = 0.5;
    EXPECT_NE(sunParagraph().find("Length of day 1h 30m."), std::string::npos);
}

TEST(VisibilityReport, TimesRoundToTheMinute) {
    EXPECT_EQ(VisibilityTimeText(23 + 59 / 60.0 + 40 / 3600.0), "24:00");
    EXPECT_EQ(VisibilityTimeText(23 + 59 / 60.0 + 20 / 3600.0), "23:59");
    EXPECT_EQ(VisibilityTimeText(0.0), "00:00");
    EXPECT_EQ(VisibilityTimeText(12.375), "12:23");  // 12:22:30
    EXPECT_EQ(VisibilityTimeText(12 + 22 / 60.0 + 29 / 3600.0), "12:22");
}

// Meeus, Astronomical Algorithms, example 49.a: the new moon of 1977 February at JDE 2443192.65118.
TEST(VisibilityReport, MoonAgeAndNextPhase) {
    constexpr double kMeeusNewMoon = 2443192.65118;
    double times[4];
    LunationPhases(-283, times);
    ASSERT_NEAR(times[0], kMeeusNewMoon, 1e-5);
    double age = -1, days = 0;
    int next = -1;
    MoonAgeAndNextPhase(times[0], age, next, days);
    EXPECT_EQ(age, 0.0);
    EXPECT_EQ(next, kFirstQuarter);
    EXPECT_NEAR(days, times[1] - times[0], 1e-9);
    // Just before it, the age is that of the whole lunation before and the next phase the new moon.
    MoonAgeAndNextPhase(times[0] - 0.01, age, next, days);
    EXPECT_GT(age, 29.0);
    EXPECT_EQ(next, int(kNewMoon));
    EXPECT_NEAR(days, 0.01, 1e-9);
    // Between the full moon and the last quarter.
    MoonAgeAndNextPhase((times[2] + times[3]) / 2, age, next, days);
    EXPECT_EQ(next, kLastQuarter);
    EXPECT_NEAR(age, (times[2] + times[3]) / 2 - times[0], 1e-9);
}

// The report of a real chart: the values come from the solar system for the observer's time.
TEST(VisibilityReport, GatheredFromTheSolarSystem) {
    UseShippedData();
    RegisterSolarSystemStrings();
    CObserverDoc doc;
    SetSite(doc, 52.5, 13.4, 40, -60);
    doc.SetTime(0, 0, 22, 3, 2, 2025);
    CSolarSystem ss;
    VisibilityInputs in;
    GatherVisibilityInputs(ss, doc, in);
    const BodyEphemeris& venus = ss.GetBody(kBodyVenus);
    EXPECT_EQ(in.bodies[kBodyVenus].name, "Venus");
    EXPECT_EQ(in.bodies[kBodyVenus].magnitude, venus.magnitude);
    EXPECT_EQ(in.bodies[kBodyVenus].elongation, venus.elongation);
    double rise, set, transit;
    ss.GetRiseTransitSet(doc, kBodySun, rise, set, transit);
    EXPECT_EQ(in.bodies[kBodySun].rise, rise);
    EXPECT_LT(in.bodies[kBodySun].altitude, 0);  // 22:00 in Berlin
    EXPECT_GT(in.moonAgeDays, 0);
    EXPECT_LT(in.moonAgeDays, 29.6);
    EXPECT_NE(VisibilityReportTitle(in).find("Feb 2025"), std::string::npos);
}

}  // namespace
