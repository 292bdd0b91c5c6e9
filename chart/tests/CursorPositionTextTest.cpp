// The cursor panes' texts at the edges of their rounding: every carry reaches the higher field.
#include "CursorPositionText.h"
#include "TestAngles.h"

#include <gtest/gtest.h>

namespace {

// Radians of hours, minutes and seconds of time, and of degrees, minutes and seconds of arc.
double Time(double h, double m, double s) {
    return (h + m / 60 + s / 3600) * kPi / 12;
}
double Arc(double d, double m, double s) {
    return (d + m / 60 + s / 3600) * kPi / 180;
}

struct RADecCase {
    const char* what;
    double ra, dec;
    const char* text;
};
class CursorRADec : public ::testing::TestWithParam<RADecCase> {};
TEST_P(CursorRADec, RoundsThenSplits) {
    EXPECT_EQ(FormatCursorRADec(GetParam().ra, GetParam().dec), GetParam().text) << GetParam().what;
}
INSTANTIATE_TEST_SUITE_P(
    Table, CursorRADec,
    ::testing::Values(
        RADecCase{"plain", Time(5, 55, 10.31), Arc(7, 24, 25.4), "05h 55m 10.3s  +07\u00b0 24' 25\""},
        RADecCase{"seconds carry", Time(1, 2, 59.96), Arc(10, 59, 59.6), "01h 03m 00.0s  +11\u00b0 00' 00\""},
        RADecCase{"minutes carry", Time(6, 59, 59.96), -Arc(30, 59, 59.6),
                  "07h 00m 00.0s  -31\u00b0 00' 00\""},
        RADecCase{"24h is 00h", Time(23, 59, 59.96), 0.0, "00h 00m 00.0s  +00\u00b0 00' 00\""},
        RADecCase{"just under 24h", Time(23, 59, 59.94), Arc(0, 0, 0.6), "23h 59m 59.9s  +00\u00b0 00' 01\""},
        RADecCase{"negative right ascension", -Time(0, 0, 0.1), -Arc(0, 0, 0.4),
                  "23h 59m 59.9s  +00\u00b0 00' 00\""},
        RADecCase{"a second turn", Time(26, 0, 0), -Arc(0, 0, 0.6), "02h 00m 00.0s  -00\u00b0 00' 01\""},
        RADecCase{"south pole", Time(12, 0, 0), -kPi / 2, "12h 00m 00.0s  -90\u00b0 00' 00\""}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

struct AltAzCase {
    const char* what;
    double alt, az;
    const char* text;
};
class CursorAltAz : public ::testing::TestWithParam<AltAzCase> {};
TEST_P(CursorAltAz, RoundsToHundredthsThenCutsToMinutes) {
    EXPECT_EQ(FormatCursorAltAz(GetParam().alt, GetParam().az), GetParam().text) << GetParam().what;
}
INSTANTIATE_TEST_SUITE_P(
    Table, CursorAltAz,
    ::testing::Values(
        AltAzCase{"plain", Arc(45, 7, 30), Arc(180, 59, 59), "+45\u00b007'  180\u00b059'"},
        AltAzCase{"rounds up into the next minute", Arc(45, 7, 59.996), Arc(9, 59, 59.996),
                  "+45\u00b008'  010\u00b000'"},
        AltAzCase{"stays in its minute", Arc(45, 7, 59.994), Arc(9, 59, 59.994),
                  "+45\u00b007'  009\u00b059'"},
        AltAzCase{"360 degrees is 000", Arc(89, 59, 59.996), Arc(359, 59, 59.996),
                  "+90\u00b000'  000\u00b000'"},
        AltAzCase{"below the horizon", -Arc(0, 0, 0.006), Arc(0, 0, 0), "-00\u00b000'  000\u00b000'"},
        AltAzCase{"rounds to the horizon", -Arc(0, 0, 0.004), 2 * kPi, "+00\u00b000'  000\u00b000'"},
        AltAzCase{"negative azimuth", -Arc(12, 30, 0), -Arc(0, 0, 30), "-12\u00b030'  359\u00b059'"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ' || c == '0' || c == '3' || c == '6') c = '_';
        return name;
    });

}  // namespace
