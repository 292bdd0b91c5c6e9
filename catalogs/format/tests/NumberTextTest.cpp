// Text-to-number conversions of catalogue fields: the C library's atoi/atof in the "C" locale,
// whatever locale the user runs.
#include "NumberText.h"
#include "TestEnvironment.h"

#include "CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr double kExact = 0.0;  // the conversions are exact for these decimal texts

struct IntegerCase {
    const char* text;
    int32_t expected;
};

TEST(NumberText, IntegerValueTakesSignAndLeadingDigitsOnly) {
    const IntegerCase cases[] = {
        {"12", 12},
        {"  -7x", -7},
        {"+5", 5},
        {"12.7", 12},
        {"", 0},
        {"abc", 0},
        {"- 3", 0},
        {"\t\r\n 09", 9},
        {"05", 5},
        {"99999999999", std::numeric_limits<int32_t>::max()},
        {"-99999999999", std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntegerValue(c.text), c.expected) << '"' << c.text << '"';
}

struct DecimalCase {
    const char* text;
    double expected;
};

TEST(NumberText, DecimalValueStopsAtTheFirstCharacterThatDoesNotFit) {
    const double inf = std::numeric_limits<double>::infinity();
    const DecimalCase cases[] = {
        {"36.0", 36.0},   {"  -0.44", -0.44}, {"+1.5e2", 150.0},  {"1e", 1.0},  {"1e+", 1.0}, {"2E-1", 0.2},
        {".5", 0.5},      {"5.", 5.0},        {"12abc", 12.0},    {"abc", 0.0}, {"-", 0.0},   {".", 0.0},
        {"", 0.0},        {"1,5", 1.0},       {"0x10", 0.0},      {"inf", 0.0}, {"nan", 0.0}, {"1e999", inf},
        {"-1e999", -inf}, {"1e-999", 0.0},    {" 12.51 ", 12.51},
    };
    for (const auto& c : cases) {
        const double v = DecimalValue(c.text);
        if (std::isinf(c.expected))
            EXPECT_EQ(v, c.expected) << '"' << c.text << '"';
        else
            EXPECT_NEAR(v, c.expected, kExact) << '"' << c.text << '"';
    }
}

TEST(NumberText, RoundHalfAwayAndTheSixteenBitRange) {
    // Hundredths of a magnitude: 12.3 gives 1230 and -0.44 gives -44, whatever the binary
    // representation of 12.3 x 100.
    EXPECT_EQ(RoundHalfAway(12.3 * 100), 1230.0);
    EXPECT_EQ(RoundHalfAway(-0.44 * 100), -44.0);
    EXPECT_EQ(RoundHalfAway(2.5), 3.0);
    EXPECT_EQ(RoundHalfAway(-2.5), -3.0);
    EXPECT_EQ(RoundHalfAway(0.49999), 0.0);
    EXPECT_TRUE(FitsInt16(32767.0));
    EXPECT_TRUE(FitsInt16(-32768.0));
    EXPECT_TRUE(FitsInt16(32767.9));  // the integer part is what is stored
    EXPECT_FALSE(FitsInt16(32768.0));
    EXPECT_FALSE(FitsInt16(-32769.0));
    EXPECT_FALSE(FitsInt16(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(FitsInt16(std::nan("")));
    EXPECT_TRUE(IsBlankText(" \t\r\n"));
    EXPECT_TRUE(IsBlankText(""));
    EXPECT_FALSE(IsBlankText("  x "));
    EXPECT_EQ(TrimTrailingWhiteSpace("M 31 \r\n"), "M 31");
}

TEST(NumberText, DecimalValueIgnoresTheUsersLocale) {
    CScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    // The locale took effect: the C library now reads "12.75" as 12.
    EXPECT_EQ(std::atof("12.75"), 12.0);
    EXPECT_NEAR(DecimalValue("12.75"), 12.75, kExact);
    EXPECT_NEAR(DecimalValue("-0.44"), -0.44, kExact);
    EXPECT_NEAR(DecimalValue("12,75"), 12.0, kExact);  // a comma ends the number in a data file
}

}  // namespace
