#include "TestAngles.h"
#include "Utility.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kExact = 0.0;
constexpr double kUlps = 1e-12;  // a few rounding errors
}  // namespace

struct RoundCase {
    double in;
    int out;
};
class NearestIntCases : public ::testing::TestWithParam<RoundCase> {};
TEST_P(NearestIntCases, HalvesAwayFromZero) {
    EXPECT_EQ(NearestInt(GetParam().in), GetParam().out) << GetParam().in;
}
INSTANTIATE_TEST_SUITE_P(Table, NearestIntCases,
                         ::testing::Values(RoundCase{0.0, 0}, RoundCase{-0.0, 0}, RoundCase{0.4999, 0},
                                           RoundCase{0.5, 1}, RoundCase{-0.5, -1}, RoundCase{1.5, 2},
                                           RoundCase{2.5, 3}, RoundCase{-2.5, -3}, RoundCase{-1.49, -1},
                                           RoundCase{359.9999, 360}, RoundCase{1e12, INT_MAX},
                                           RoundCase{-1e12, INT_MIN}, RoundCase{NAN, 0}));

struct ReduceCase {
    const char* name;
    double in;
    double out;
    double tol;
};

class Mod360Cases : public ::testing::TestWithParam<ReduceCase> {};
TEST_P(Mod360Cases, IntoZeroTo360) {
    const double r = mod360(GetParam().in);
    EXPECT_NEAR(r, GetParam().out, GetParam().tol) << GetParam().name;
    EXPECT_GE(r, 0.0) << GetParam().name;
    EXPECT_LT(r, 360.0) << GetParam().name;
    EXPECT_FALSE(std::signbit(r)) << GetParam().name;
}
INSTANTIATE_TEST_SUITE_P(
    Table, Mod360Cases,
    ::testing::Values(ReduceCase{"zero", 0.0, 0.0, kExact}, ReduceCase{"minus zero", -0.0, 0.0, kExact},
                      ReduceCase{"360", 360.0, 0.0, kExact}, ReduceCase{"720", 720.0, 0.0, kExact},
                      ReduceCase{"359.5", 359.5, 359.5, kExact}, ReduceCase{"-90", -90.0, 270.0, kExact},
                      ReduceCase{"-360", -360.0, 0.0, kExact},
                      ReduceCase{"-1e-17 rounds to 0", -1e-17, 0.0, kExact},
                      ReduceCase{"-1e-13", -1e-13, 360.0 - 1e-13, kUlps},
                      ReduceCase{"large", 1e6 + 15.0, 295.0, 1e-9},
                      ReduceCase{"2 pi is not special here", kTwoPi, kTwoPi, kExact}));

class Mod2PiCases : public ::testing::TestWithParam<ReduceCase> {};
TEST_P(Mod2PiCases, IntoZeroToTwoPi) {
    const double r = mod2pi(GetParam().in);
    EXPECT_NEAR(r, GetParam().out, GetParam().tol) << GetParam().name;
    EXPECT_GE(r, 0.0) << GetParam().name;
    EXPECT_LT(r, kTwoPi) << GetParam().name;
    EXPECT_FALSE(std::signbit(r)) << GetParam().name;
}
INSTANTIATE_TEST_SUITE_P(
    Table, Mod2PiCases,
    ::testing::Values(ReduceCase{"zero", 0.0, 0.0, kExact}, ReduceCase{"minus zero", -0.0, 0.0, kExact},
                      ReduceCase{"2 pi", kTwoPi, 0.0, kExact}, ReduceCase{"4 pi", 2 * kTwoPi, 0.0, kUlps},
                      ReduceCase{"pi", kPi, kPi, kExact}, ReduceCase{"-pi/2", -kPi / 2, 1.5 * kPi, kUlps},
                      ReduceCase{"-2 pi", -kTwoPi, 0.0, kExact},
                      ReduceCase{"-1e-17 rounds to 0", -1e-17, 0.0, kExact},
                      ReduceCase{"-1e-12", -1e-12, kTwoPi - 1e-12, kUlps},
                      ReduceCase{"360 radians", 360.0, 360.0 - 57 * kTwoPi, 1e-12}));

TEST(AngularDistance, AgreesWithErfaSeps) {
    // Reference: ERFA eraSeps (same great-circle angle, independent implementation).
    constexpr double kTol = 1e-15;  // radians
    const double cases[][4] = {
        {0, 0, 0, 0},
        {0, 0, kPi, 0},                        // antipodes on the equator
        {0.1, 0.2, 0.1 + kPi, -0.2},           // antipodes elsewhere
        {1.0, 1.5707963267948966, 4.0, 1.5},   // one at the pole
        {6.28, 0.1, 0.001, 0.1},               // across the 0h/24h seam
        {2.0, -0.5, 2.0 + 1e-9, -0.5 + 1e-9},  // tiny separation
        {0.3, 0.4, 5.1, -1.2},
        {-1.0, 0.0, 1.0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(AngularDistance(c[0], c[1], c[2], c[3]), eraSeps(c[0], c[1], c[2], c[3]), kTol)
            << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
    }
}

TEST(SinCosTable, MultiplesOfTheAngle) {
    double s[5][8] = {}, c[5][8] = {};
    ASSERT_TRUE(SinCosTable(2, 0.7, 8, s, c));
    for (int k = 1; k <= 8; ++k) {
        EXPECT_NEAR(s[2][k - 1], std::sin(k * 0.7), 1e-14) << k;
        EXPECT_NEAR(c[2][k - 1], std::cos(k * 0.7), 1e-14) << k;
    }
    EXPECT_EQ(s[1][0], 0.0);  // other rows untouched
}

TEST(SinCosTable, RefusesRowsAndCountsBeyondTheTable) {
    double s[5][8] = {}, c[5][8] = {};
    EXPECT_FALSE(SinCosTable(5, 0.1, 2, s, c));
    EXPECT_FALSE(SinCosTable(-1, 0.1, 2, s, c));
    EXPECT_FALSE(SinCosTable(0, 0.1, 9, s, c));
    EXPECT_FALSE(SinCosTable(0, 0.1, 0, s, c));
    for (auto& row : s)
        for (double v : row)
            EXPECT_EQ(v, 0.0);
}
