// The eclipse settings in the profile and in the world-map file block.
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CommaLocale.h"
#include "LunarEclipse.h"
#include "Profile.h"
#include "SolarEclipse.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// A tolerance of zero makes EXPECT_NEAR pass only on equal values, so the k-value cases allow no
// rounding at all.
constexpr double kExact = 0.0;

// The engines' default constructors read the "Eclipse" section of the one application profile,
// which the tests share. Deleting it beforehand lets a test start from the defaults, and deleting
// it afterwards keeps saved values from leaking into the next test.
class EclipseSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { AppProfile().DeleteSection("Eclipse"); }
    void TearDown() override { AppProfile().DeleteSection("Eclipse"); }
};

TEST_F(EclipseSettingsTest, DefaultsWithoutAProfile) {
    CSolarEclipse solar;
    EXPECT_EQ(solar.m_KPenumbra, 0.2725076);
    EXPECT_EQ(solar.m_KUmbra, 0.2725076);
    EXPECT_EQ(solar.m_MoonLong, 0.5);
    EXPECT_EQ(solar.m_MoonLat, -0.25);
    EXPECT_EQ(solar.m_DeltaT, 0.0);  // set by the owner, never from the profile
    EXPECT_EQ(solar.m_ElementsFitted, 0);
    EXPECT_EQ(solar.m_CurvesTraced, 0);
    CLunarEclipse lunar;
    EXPECT_EQ(lunar.m_MoonLong, 0.5);
    EXPECT_EQ(lunar.m_MoonLat, -0.25);
    EXPECT_EQ(lunar.m_ElementsFitted, 0);
}

TEST_F(EclipseSettingsTest, SavedAsTheProgramWritesThem) {
    CSolarEclipse solar;
    solar.m_KPenumbra = 0.27254;
    solar.m_KUmbra = 0.2722810;
    solar.m_MoonLong = 1.2346;  // thousandths of an arcsecond, rounded
    // This is -0.4 thousandths, which rounds to 0, while 1.2346 above is 1234.6 thousandths and
    // rounds to 1235.
    solar.m_MoonLat = -0.0004;
    solar.SaveSettings();
    EXPECT_EQ(GetProfileString("Eclipse", "KPenumbra"), "0.2725400");
    EXPECT_EQ(GetProfileString("Eclipse", "KUmbra"), "0.2722810");
    EXPECT_EQ(GetProfileInt("Eclipse", "MoonLong", 0), 1235);
    EXPECT_EQ(GetProfileInt("Eclipse", "MoonLat", 0), 0);
    // A new engine sees only what the profile text kept: the offset comes back as 1.235, not
    // 1.2346, while seven decimals hold both k-values in full.
    CSolarEclipse again;
    EXPECT_EQ(again.m_KPenumbra, 0.27254);
    EXPECT_EQ(again.m_KUmbra, 0.272281);
    EXPECT_EQ(again.m_MoonLong, 1.235);
    // The lunar engine reads the same MoonLong key, so an offset saved by the solar engine applies
    // to both.
    EXPECT_EQ(CLunarEclipse().m_MoonLong, 1.235);
}

TEST_F(EclipseSettingsTest, KValuesReadLikeAtofInTheCLocale) {
    struct Case {
        const char* text;
        double value;
    };
    // Leading blanks and a plus sign are accepted, and reading stops at the first character that
    // cannot continue the number: "0.28xyz" gives 0.28 and "0,2725" gives 0. Text without a number
    // also gives 0. The exceptions are "nan" and "inf", which atof would accept: they fall back to
    // the default 0.2725076.
    const Case cases[] = {{"0.2725076", 0.2725076}, {"  0.27", 0.27},   {"+0.3", 0.3},
                          {"0.28xyz", 0.28},        {"abc", 0.0},       {"", 0.0},
                          {"0,2725", 0.0},          {"nan", 0.2725076}, {"inf", 0.2725076}};
    for (const Case& c : cases) {
        WriteProfileString("Eclipse", "KPenumbra", c.text);
        EXPECT_NEAR(CSolarEclipse().m_KPenumbra, c.value, kExact) << "\"" << c.text << "\"";
    }
}

TEST_F(EclipseSettingsTest, NumbersStayInTheCLocaleWhateverTheUserLocale) {
    CScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
    EXPECT_STREQ(buffer, "0,5");  // the locale is really in force

    CSolarEclipse solar;
    solar.m_KPenumbra = 0.2725076;
    solar.m_KUmbra = 0.5;
    // Saving must write a point even while printf writes a comma, because a stored "0,2725076"
    // would be read back as 0.
    solar.SaveSettings();
    EXPECT_EQ(GetProfileString("Eclipse", "KPenumbra"), "0.2725076");
    EXPECT_EQ(GetProfileString("Eclipse", "KUmbra"), "0.5000000");
    WriteProfileString("Eclipse", "KUmbra", "0.27");
    EXPECT_EQ(CSolarEclipse().m_KUmbra, 0.27);
}

TEST_F(EclipseSettingsTest, MapFileBlock) {
    CSolarEclipse solar;
    solar.m_DeltaT = 69.2;
    solar.m_KPenumbra = 0.2726;
    solar.m_KUmbra = 0.2724;
    solar.m_MoonLong = 1.5;
    solar.m_MoonLat = -0.5;
    solar.m_Lines = {{kLineCentral, 0}, {kLineOutlines, 15}};
    CBinaryWriter w;
    solar.WriteMapFile(w);
    // Five doubles take 40 bytes, the line count 2 and each line entry 4, so two lines make 50
    // bytes.
    ASSERT_EQ(w.Size(), 5u * 8 + 2 + 2 * 4);

    CSolarEclipse read(CSolarEclipse::WorldMap{});
    // Both flags are raised first, so that the zeros expected at the end can only come from
    // ReadMapFile.
    read.m_ElementsFitted = read.m_CurvesTraced = 1;
    CBinaryReader r(w.Bytes());
    read.ReadMapFile(r);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(read.m_DeltaT, 69.2);
    EXPECT_EQ(read.m_KPenumbra, 0.2726);
    EXPECT_EQ(read.m_KUmbra, 0.2724);
    EXPECT_EQ(read.m_MoonLong, 1.5);
    EXPECT_EQ(read.m_MoonLat, -0.5);
    EXPECT_EQ(read.m_Lines, solar.m_Lines);
    // New settings make the fitted elements and the traced curves stale.
    EXPECT_EQ(read.m_ElementsFitted, 0);
    EXPECT_EQ(read.m_CurvesTraced, 0);
}

// ReadMapFile must be all or nothing: it has to check the whole block before it stores a value, or
// a bad file would leave the engine with a mixture of old and new settings.
TEST_F(EclipseSettingsTest, DamagedMapFileBlocksChangeNothing) {
    CSolarEclipse good;
    good.m_Lines = {{kLineCentral, 0}};
    CBinaryWriter base;
    good.WriteMapFile(base);
    const std::vector<uint8_t> bytes = base.Bytes();

    std::vector<std::vector<uint8_t>> damaged;
    damaged.emplace_back(bytes.begin(), bytes.end() - 1);  // an entry cut short
    std::vector<uint8_t> manyLines = bytes;
    // The line count follows the five doubles, so its low byte is at offset 40.
    manyLines[40] = 9;  // nine lines announced, one present
    damaged.push_back(manyLines);
    std::vector<uint8_t> negative = bytes;
    negative[40] = 0xFF, negative[41] = 0xFF;  // -1 lines
    damaged.push_back(negative);
    std::vector<uint8_t> notANumber = bytes;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(notANumber.data() + 8, &nan, 8);  // KPenumbra
    damaged.push_back(notANumber);

    for (size_t i = 0; i < damaged.size(); ++i) {
        CSolarEclipse engine;
        // The block's own Delta T is intact and comes before every damaged field. If 12.5
        // survives, nothing was stored ahead of the error.
        engine.m_DeltaT = 12.5;
        engine.m_Lines = {{kLineMagnitude, 40}};
        CBinaryReader r(damaged[i]);
        EXPECT_THROW(engine.ReadMapFile(r), CFileFormatError) << "case " << i;
        EXPECT_EQ(engine.m_DeltaT, 12.5);
        EXPECT_EQ(engine.m_Lines, (std::vector<EclipseLineEntry>{{kLineMagnitude, 40}}));
    }
}

}  // namespace
