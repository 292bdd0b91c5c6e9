// Download address templates for sky pictures.
#include "ImageTemplate.h"
#include "TestAngles.h"

#include <gtest/gtest.h>

namespace {

// Tokens match in any letter case and are replaced each time they occur, while other text, a lone
// '>' included, passes through unchanged. Degrees carry five decimals, radians seven and hours
// six.
TEST(ImageTemplateTest, TokensBecomeThePlaceInTheirUnits) {
    // 6h = pi / 2: 90.00000 degrees, 1.5707963 radians, 6.000000 hours; declination -30 degrees.
    const struct {
        const char* pattern;
        const char* address;
    } cases[] = {
        {"r=<radeg>&d=<decdeg>", "r=90.00000&d=-30.00000"},
        {"<rarad>,<decrad>", "1.5707963,-0.5235988"},
        {"h=<rahour>", "h=6.000000"},
        {"<RaDeg>/<DECDEG>/<RAHour>", "90.00000/-30.00000/6.000000"},
        {"http://127.0.0.1/fixed.gif", "http://127.0.0.1/fixed.gif"},
        {"<radeg><radeg>", "90.0000090.00000"},
        {"a > b <decdeg>", "a > b -30.00000"},
    };
    for (const auto& c : cases) {
        // Fresh strings for each case, so a result left from the case before cannot satisfy the
        // checks.
        std::string address, token;
        EXPECT_TRUE(ExpandImageTemplate(c.pattern, kPi / 2, -kPi / 6, address, token)) << c.pattern;
        EXPECT_EQ(address, c.address) << c.pattern;
        EXPECT_EQ(token, "");
    }
}

TEST(ImageTemplateTest, UnknownTokensAndOpenBracketsFail) {
    std::string address, token;
    // A known token earlier in the pattern does not save it: the unknown one is reported, brackets
    // included.
    EXPECT_FALSE(ExpandImageTemplate("x=<radeg>&y=<ra>", 1, 1, address, token));
    EXPECT_EQ(token, "<ra>");
    // The token still holds "<ra>" from the call above, so the check below also shows that a
    // failing call clears it.
    EXPECT_FALSE(ExpandImageTemplate("x=<radeg", 1, 1, address, token));
    EXPECT_EQ(token, "") << "a '<' without '>' fails without naming a token";
}

}  // namespace
