// Text-to-number conversions of catalogue fields: the C library's atoi/atof in the "C" locale,
// whatever locale the user runs.
#include "NumberText.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

// The test program hands this to posix_spawnp so that the child process inherits its environment,
// PATH included.
extern char** environ;

namespace {

// A tolerance of zero makes EXPECT_NEAR pass only when both doubles are equal.
constexpr double kExact = 0.0;  // the conversions are exact for these decimal texts

struct IntegerCase {
    const char* text;
    int32_t expected;
};

// Covers the order in which a text is read: white space, one optional sign, then decimal digits up
// to the first other character. In "- 3" the blank after the sign ends the number before it has a
// digit, so the result is 0. "05" stays decimal, and a value beyond 32 bits is held at the nearest
// limit instead of wrapping.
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

// An exponent counts only when it has digits, so "1e" and "1e+" both give 1. "0x10" ends at the x
// and gives 0, and "inf" and "nan" are plain text here, although strtod accepts all three forms.
// Overflow gives a signed infinity and underflow gives 0.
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
        // Infinity minus infinity is NaN, so a comparison by difference does not suit the two
        // overflow cases; they are compared directly.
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
    // Ties move away from zero on both sides; rounding half to even would give 2 and -2 here.
    EXPECT_EQ(RoundHalfAway(2.5), 3.0);
    EXPECT_EQ(RoundHalfAway(-2.5), -3.0);
    EXPECT_EQ(RoundHalfAway(0.49999), 0.0);
    EXPECT_TRUE(FitsInt16(32767.0));
    EXPECT_TRUE(FitsInt16(-32768.0));
    EXPECT_TRUE(FitsInt16(32767.9));  // the integer part is what is stored
    EXPECT_FALSE(FitsInt16(32768.0));
    EXPECT_FALSE(FitsInt16(-32769.0));
    EXPECT_FALSE(FitsInt16(std::numeric_limits<double>::infinity()));
    // NaN compares false with either limit, so a range check has to be written so that a failed
    // comparison means "does not fit".
    EXPECT_FALSE(FitsInt16(std::nan("")));
    EXPECT_TRUE(IsBlankText(" \t\r\n"));
    // Empty text counts as blank, the same as text made up of white space alone.
    EXPECT_TRUE(IsBlankText(""));
    EXPECT_FALSE(IsBlankText("  x "));
    // Only the end is trimmed: the blank inside "M 31" stays.
    EXPECT_EQ(TrimTrailingWhiteSpace("M 31 \r\n"), "M 31");
}

// Builds a locale whose decimal separator is a comma, in a scratch folder (no root needed).
bool MakeCommaLocale(const std::string& folder) {
    const std::string source = folder + "/comma.def";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before localedef reads it.
    std::ofstream(source)
        << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
           "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n"
           "LC_COLLATE\ncopy \"POSIX\"\nEND LC_COLLATE\n"
           "LC_MONETARY\ncopy \"POSIX\"\nEND LC_MONETARY\n"
           "LC_TIME\ncopy \"POSIX\"\nEND LC_TIME\n"
           "LC_MESSAGES\ncopy \"POSIX\"\nEND LC_MESSAGES\n";
    const std::string output = folder + "/xx_COMMA.UTF-8";
    // The slash in the output path makes localedef write into the scratch folder instead of the
    // system's locale archive, and -c lets it write output despite warnings. The closing nullptr
    // ends the argument list.
    const char* argv[] = {"localedef", "-c", "-i", source.c_str(), "-f", "UTF-8", output.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawnp(&pid, "localedef", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    // The locale files must be complete before setlocale looks for them, hence the wait. Success
    // is judged by setlocale below, which returns null when the locale cannot be loaded.
    waitpid(pid, &status, 0);
    setenv("LOCPATH", folder.c_str(), 1);
    return setlocale(LC_ALL, "xx_COMMA.UTF-8") != nullptr;
}

TEST(NumberText, DecimalValueIgnoresTheUsersLocale) {
    const std::string folder = MakeScratchFolder("comma-locale");
    if (!MakeCommaLocale(folder)) GTEST_SKIP() << "localedef could not build a comma locale here";
    // The locale took effect: the C library now reads "12.75" as 12.
    EXPECT_EQ(std::atof("12.75"), 12.0);
    EXPECT_NEAR(DecimalValue("12.75"), 12.75, kExact);
    EXPECT_NEAR(DecimalValue("-0.44"), -0.44, kExact);
    EXPECT_NEAR(DecimalValue("12,75"), 12.0, kExact);  // a comma ends the number in a data file
    // Locale and environment belong to the whole process, so tests that run later would otherwise
    // still read numbers with a decimal comma.
    setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

}  // namespace
