// The night data against astronomy-engine (observing/tests/NightReference.inc, made by
// data/solarsystem/make_night_reference.js): the displayed times of sunset, the end and start of
// astronomical twilight and sunrise, the moonless dark interval sampled independently, the
// night's brightest and darkest levels and the Moon's hourly altitudes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "TheoryTestSupport.h"
#include "Visibility.h"

namespace {

#include "NightReference.inc"

constexpr double kDegree = 3.14159265358979323846 / 180;

// Minutes of the day a displayed "hh:mm" stands for; -1 for "--:--".
int ShownMinutes(const std::string& text) {
    int h = 0, m = 0;
    if (std::sscanf(text.c_str(), "%d:%d", &h, &m) != 2) return -1;
    return h * 60 + m;
}

int ReferenceMinutes(double hours) {
    return hours < -100 ? -1 : ShownMinutes(FormatHour(std::fmod(hours, 24.0), true));
}

// Minutes between two shown times, across midnight.
int MinutesApart(int a, int b) {
    const int d = std::abs(a - b) % 1440;
    return std::min(d, 1440 - d);
}

class NightReference : public ::testing::Test {
protected:
    void SetUp() override { theorytest::UseShippedData(); }
    CSolarSystem solar;
};

TEST_F(NightReference, NightDataAgreesWithAnIndependentComputation) {
    for (const auto& row : kNightReference) {
        const double* site = kNightSites[static_cast<int>(row[0])];
        CObserverDoc doc;
        doc.SetLatitude(site[0]);
        doc.SetLongitude(-site[1]);
        doc.SetTimeDifference(static_cast<int>(site[2]));
        doc.SetDST(0);
        doc.SetTime(0, 0, 21, static_cast<int>(row[3]), static_cast<int>(row[2]), static_cast<int>(row[1]));
        const NightData night = ComputeNightData(doc, solar, doc.JulianDate());
        char where[64];
        std::snprintf(where, sizeof where, "site %d %04d-%02d-%02d", static_cast<int>(row[0]),
                      static_cast<int>(row[1]), static_cast<int>(row[2]), static_cast<int>(row[3]));

        // The shown times: a minute apart at most (both sides truncate to the minute).
        const struct {
            const std::string& shown;
            double reference;
        } times[] = {{night.sunsetText, row[4]},
                     {night.twilightEndText, row[5]},
                     {night.twilightStartText, row[6]},
                     {night.sunriseText, row[7]}};
        for (const auto& t : times) {
            const int shown = ShownMinutes(t.shown), reference = ReferenceMinutes(t.reference);
            ASSERT_EQ(shown < 0, reference < 0) << where << " " << t.shown << " " << t.reference;
            if (shown >= 0) {
                EXPECT_LE(MinutesApart(shown, reference), 1) << where << " " << t.shown << " " << t.reference;
            }
        }

        // The dark interval, where the night has one stretch of darkness (or none).
        if (row[10] <= 1) {
            ASSERT_EQ(night.darkText.empty(), row[10] == 0) << where << " " << night.darkText;
            if (!night.darkText.empty()) {
                const int start = ShownMinutes(night.darkText.substr(0, 5));
                const int end = ShownMinutes(night.darkText.substr(8, 5));
                EXPECT_LE(MinutesApart(start, ReferenceMinutes(row[8])), 1) << where << " " << night.darkText;
                EXPECT_LE(MinutesApart(end, ReferenceMinutes(row[9])), 1) << where << " " << night.darkText;
            }
        }

        EXPECT_EQ(night.brightest, static_cast<int>(row[11])) << where;
        EXPECT_EQ(night.darkest, static_cast<int>(row[12])) << where;

        // The Moon's hourly altitudes, the reference's geometric altitude refracted by the
        // planner's own rule (above -0.1 rad, and only when the result is not negative). What may
        // differ is the Moon's place (the truncated lunar series against the package's, a few
        // arcseconds), the sidereal-rate step from midnight (1.002738 for 1.0027379: 0.06" over
        // 12 hours) and the two Delta T models: 0.005 degree covers them.
        for (int i = 0; i <= 24; ++i) {
            const double geometric = row[13 + i] * kDegree;
            double expected = geometric;
            if (geometric > -0.1 && geometric + doc.Refraction(geometric) >= 0)
                expected = geometric + doc.Refraction(geometric);
            EXPECT_NEAR(night.moonAltitude[static_cast<size_t>(i)], expected / kDegree, 0.005)
                << where << " hour " << 12 + i;
        }
    }
}

}  // namespace
