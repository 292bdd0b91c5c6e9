// The compiler: counting, converting, precessing, sorting and indexing the records of a text
// catalogue, and writing the data catalog file.
#include "BinaryReader.h"
#include "CompileFixture.h"
#include "MessageRecorder.h"
#include "TestAngles.h"

#include <gtest/gtest.h>

#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Positions are stored truncated to 1/360000 degree (0.01"): up to one unit, and a little more
// for the conversion through radians before the truncation.
constexpr double kUnitTolerance = 1.5;
// The float sines and cosines carry about 7 digits.
constexpr double kFloatTolerance = 1e-6;

int32_t Units(double degrees) {
    return static_cast<int32_t>(std::trunc(degrees * 360000.0));
}

class Compiler : public ::testing::Test {
protected:
    // Compiles lines of the test layout with a definition made from it.
    bool Compile(const CatalogDefinition& definition, const std::vector<std::string>& lines) {
        doc.m_Definition = definition;
        return CompileLines(doc, compiler, folder, lines);
    }
    // The binary part of the only record of a one-line compilation.
    DataCatalogRecord One(const CatalogDefinition& definition, const std::string& line) {
        EXPECT_TRUE(Compile(definition, {line})) << line;
        EXPECT_EQ(doc.m_RecordCount, 1);
        return doc.m_RecordCount == 1 ? RecordOf(doc, 0) : DataCatalogRecord();
    }

    std::string folder = MakeScratchFolder("compiler");
    CMessageRecorder messages;
    CCatforgeDoc doc;
    CDataCatalogCompiler compiler;
};

TEST_F(Compiler, CountsWholeRecordsOnly) {
    // A 1000-byte file with 82-byte records holds 12 records; the 16-byte tail is ignored.
    CatalogDefinition d;
    d.RecordLength = 82;
    doc.m_Definition = d;
    ASSERT_TRUE(CompileLines(doc, compiler, folder, {std::string(1000, 'x')}));
    EXPECT_EQ(doc.m_RecordCount, 12);
    EXPECT_EQ(doc.m_RecordSize, 82 + 68);
    EXPECT_EQ(doc.m_Records.size(), 12u * 150u);
    // Each record carries its text bytes exactly as read.
    EXPECT_EQ(std::string(doc.m_Records.begin() + 68, doc.m_Records.begin() + 150), std::string(82, 'x'));
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(Compiler, RightAscensionFormats) {
    struct Case {
        int format;
        std::vector<std::pair<TestField, std::string>> texts;
        double hours;
    };
    const Case cases[] = {
        {0, {{kRAh, "12"}, {kRAm, "30"}, {kRAs, "36.0"}}, 12.51},
        {1, {{kRAh, "12.9"}, {kRAm, "30.6"}}, 12.51},  // the hours are taken as the integer 12
        {2, {{kRAh, "12.51"}}, 12.51},
        {3, {{kRAh, "187.65"}}, 12.51},  // decimal degrees
        {0, {{kRAh, " 0"}, {kRAm, " 0"}, {kRAs, " 0.0"}}, 0.0},
    };
    for (const Case& c : cases) {
        CatalogDefinition d = TestLayout();
        d.RAFormat = c.format;
        std::string line = TestLine({});
        for (const auto& [field, text] : c.texts)
            line.replace(static_cast<size_t>(d.Fields[field].StartColumn - 1), text.size(), text);
        const DataCatalogRecord r = One(d, line);
        EXPECT_NEAR(r.RA, Units(c.hours * 15.0), kUnitTolerance) << c.format;
        EXPECT_NEAR(r.SinRA, std::sin(c.hours * kPi / 12), kFloatTolerance);
        EXPECT_NEAR(r.CosRA, std::cos(c.hours * kPi / 12), kFloatTolerance);
    }
}

TEST_F(Compiler, DeclinationFormats) {
    struct Case {
        int format;
        const char* sign;
        const char* degrees;
        const char* minutes;
        const char* seconds;
        double expected;
    };
    const Case cases[] = {
        {0, " ", "05", "30", "0", 5.5},     {0, "-", "05", "30", "0", -5.5},  {0, "+", "05", "30", "0", 5.5},
        {0, "x", "05", "30", "0", 5.5},     {0, " ", "-05", "30", "0", -4.5},  // the degrees keep their sign
        {1, "-", "05", "30.6", "", -5.51},  {1, " ", "5.9", "30", "", 5.5},    // integer degrees
        {2, "-", "5.5", "", "", 5.5},                                          // no sign field in format 2
        {2, " ", "-89.99", "", "", -89.99},
    };
    for (const Case& c : cases) {
        CatalogDefinition d = TestLayout();
        d.DecFormat = c.format;
        const DataCatalogRecord r =
            One(d, TestLine({{kSign, c.sign}, {kDecD, c.degrees}, {kDecM, c.minutes}, {kDecS, c.seconds}}));
        EXPECT_NEAR(r.Dec, Units(c.expected), kUnitTolerance) << c.format << " " << c.sign << c.degrees;
        EXPECT_NEAR(r.SinDec, std::sin(c.expected * kPi / 180), kFloatTolerance);
        EXPECT_NEAR(r.CosDec, std::cos(c.expected * kPi / 180), kFloatTolerance);
    }
}

TEST_F(Compiler, NamesMagnitudesSizesAndPositionAngles) {
    CatalogDefinition d = TestLayout();
    d.LabelCount = 2;
    d.LabelFields = {kName, kName2, -1};
    d.LabelPrefixes = {"NGC", "X ", ""};
    d.MagnitudeCount = 2;
    d.MagnitudeFields = {kMag1, kMag2, -1};
    d.SizeMode = 2;
    d.SizeUnit = 1;  // arcminutes
    d.MajorAxisField = kMajor;
    d.MinorAxisField = kMinor;
    d.HasPositionAngle = 1;
    d.PositionAngleField = kPA;

    DataCatalogRecord r = One(
        d,
        TestLine({{kName, "  224    "}, {kMag1, "12.3"}, {kMajor, "1.5"}, {kMinor, "0.5"}, {kPA, "45.9"}}));
    EXPECT_EQ(r.Name, "NGC  224");  // leading blanks kept, trailing ones removed
    EXPECT_EQ(r.Magnitude, 1230);
    EXPECT_EQ(r.MajorAxis, 90);  // 1.5' as a diameter in arcseconds
    EXPECT_EQ(r.MinorAxis, 30);
    EXPECT_EQ(r.PositionAngle, 45);

    r = One(d, TestLine({{kName2, "77"}, {kMag1, "  "}, {kMag2, "9.87"}}));
    EXPECT_EQ(r.Name, "X 77");  // the second label field, behind its own prefix
    EXPECT_EQ(r.Magnitude, 987);
    EXPECT_EQ(r.MajorAxis, 0);  // blank sizes
    EXPECT_EQ(r.MinorAxis, 0);
    EXPECT_EQ(r.PositionAngle, -1);  // blank position angle

    r = One(d, TestLine({{kMag1, "-0.44"}}));
    EXPECT_EQ(r.Name, "");  // every label field blank
    EXPECT_EQ(r.Magnitude, -44);
    r = One(d, TestLine({}));
    EXPECT_EQ(r.Magnitude, kNoMagnitude);

    d.SizeIsDiameter = 0;  // radii are doubled
    d.SizeMode = 1;        // the minor axis is not read
    r = One(d, TestLine({{kMajor, "1.5"}, {kMinor, "0.5"}}));
    EXPECT_EQ(r.MajorAxis, 180);
    EXPECT_EQ(r.MinorAxis, 0);
    d.SizeIsDiameter = 1;
    d.SizeUnit = 0;
    EXPECT_EQ(One(d, TestLine({{kMajor, "0.005"}})).MajorAxis, 18);  // degrees
    d.SizeUnit = 2;
    EXPECT_EQ(One(d, TestLine({{kMajor, "45.7"}})).MajorAxis, 45);  // arcseconds, truncated
    d.SizeMode = 7;                                                 // an unknown mode gives no size
    EXPECT_EQ(One(d, TestLine({{kMajor, "45.7"}})).MajorAxis, 0);
    d.HasPositionAngle = 0;
    EXPECT_EQ(One(d, TestLine({{kPA, "45"}})).PositionAngle, -1);

    // A 40-character name keeps its first 31 characters.
    d.LabelPrefixes = {"abcdefghijklmnopqrstuvwxyz0123456789", "", ""};
    r = One(d, TestLine({{kName, "XXXX"}}));
    EXPECT_EQ(r.Name, "abcdefghijklmnopqrstuvwxyz01234");
    d.LabelCount = 0;
    EXPECT_EQ(One(d, TestLine({{kName, "XXXX"}})).Name, "");
}

TEST_F(Compiler, TypeRulesAreTriedInOrder) {
    CatalogDefinition d = TestLayout();
    d.DefaultObjectType = 9;
    d.DefaultSymbol = -1;
    d.TypeMode = 1;
    d.TypeRules = {{kType, kSymbolGalaxy, 1, "Gx"},
                   {kType, kSymbolOpenCluster, 3, "O"},
                   {kType, kSymbolPlanetaryNebula, 5, "Plx"},
                   {kType, kSymbolStar, 8, "Gx"}};
    struct Case {
        const char* type;
        int symbol, objectType;
    };
    const Case cases[] = {
        {"Gx", kSymbolGalaxy, 1},       // the first matching rule wins
        {"OC", kSymbolOpenCluster, 3},  // the field starts with the value
        {"gx", -1, 9},                  // case matters; no rule: the defaults
        {"Pl", -1, 9},                  // a value longer than the field text does not match
        {"", -1, 9},
    };
    for (const Case& c : cases) {
        const DataCatalogRecord r = One(d, TestLine({{kType, c.type}}));
        EXPECT_EQ(r.Symbol, c.symbol) << c.type;
        EXPECT_EQ(r.ObjectType, c.objectType) << c.type;
    }
    // An empty value matches every record, so no later rule is reached.
    d.TypeRules.insert(d.TypeRules.begin(), TypeRule{kType, kSymbolQuasar, 10, ""});
    EXPECT_EQ(One(d, TestLine({{kType, "Gx"}})).ObjectType, 10);
    // A rule without a field reads an empty text.
    d.TypeRules = {{-1, kSymbolQuasar, 10, "Gx"}};
    EXPECT_EQ(One(d, TestLine({{kType, "Gx"}})).ObjectType, 9);
    // Type mode 0 gives every record the defaults.
    d.TypeMode = 0;
    d.TypeRules = {{kType, kSymbolGalaxy, 1, ""}};
    const DataCatalogRecord r = One(d, TestLine({{kType, "Gx"}}));
    EXPECT_EQ(r.Symbol, -1);
    EXPECT_EQ(r.ObjectType, 9);
}

std::string HoursLine(const char* hours) {
    return TestLine({{kRAh, hours}});
}

TEST_F(Compiler, SortsByRightAscensionAndIndexesByHour) {
    CatalogDefinition d = TestLayout();
    d.RAFormat = 2;
    // Records only in hours 3 and 5, out of order in the file.
    ASSERT_TRUE(Compile(
        d, {HoursLine("5.5"), HoursLine("3.9"), HoursLine("5.0"), HoursLine("3.2"), HoursLine("5.1")}));
    ASSERT_EQ(doc.m_RecordCount, 5);
    for (int i = 1; i < 5; ++i)
        EXPECT_LE(RecordOf(doc, i - 1).RA, RecordOf(doc, i).RA);
    EXPECT_NEAR(doc.m_FirstRA, Units(3.2 * 15), kUnitTolerance);
    EXPECT_NEAR(doc.m_LastRA, Units(5.5 * 15), kUnitTolerance);
    for (int h = 0; h <= 3; ++h)
        EXPECT_EQ(doc.m_HourIndex[h], 0) << h;
    EXPECT_EQ(doc.m_HourIndex[4], 2);  // the first hour-5 record
    EXPECT_EQ(doc.m_HourIndex[5], 2);
    for (int h = 6; h < 24; ++h)
        EXPECT_EQ(doc.m_HourIndex[h], 5) << h;

    // Records in every hour but 0; two with the same right ascension.
    std::vector<std::string> lines;
    for (int h = 23; h >= 1; --h)
        lines.push_back(HoursLine(std::to_string(h + 0.5).c_str()));
    lines.push_back(HoursLine("7.5"));
    ASSERT_TRUE(Compile(d, lines));
    EXPECT_EQ(doc.m_HourIndex[0], 0);
    EXPECT_EQ(doc.m_HourIndex[1], 0);
    EXPECT_EQ(doc.m_HourIndex[7], 6);
    EXPECT_EQ(doc.m_HourIndex[8], 8);  // two records in hour 7
    EXPECT_EQ(doc.m_HourIndex[23], 23);
}

TEST_F(Compiler, RightAscensionsOutsideTheDayAreBroughtIntoIt) {
    CatalogDefinition d = TestLayout();
    d.RAFormat = 2;
    const struct {
        const char* text;
        double hours;
    } cases[] = {{"24.0", 0.0}, {"25.5", 1.5}, {"-1.0", 23.0}, {"48.25", 0.25}, {"23.99999999", 23.99999999}};
    for (const auto& c : cases) {
        const DataCatalogRecord r = One(d, HoursLine(c.text));
        EXPECT_NEAR(r.RA, Units(c.hours * 15), kUnitTolerance) << c.text;
        EXPECT_GE(r.RA, 0);
        EXPECT_LT(r.RA, kDataCatalogFullCircle);
        EXPECT_EQ(doc.m_HourIndex[static_cast<size_t>(c.hours)], 0) << c.text;
        EXPECT_EQ(doc.m_HourIndex[23], c.hours >= 23 ? 0 : 1) << c.text;
    }
}

TEST_F(Compiler, JulianEpochOf2000IsNotPrecessed) {
    CatalogDefinition d = TestLayout();
    d.RAFormat = 3;
    d.DecFormat = 2;
    for (const char* epoch : {"J2000.0", "J2000", "j2000.00"}) {
        d.Epoch = epoch;
        const DataCatalogRecord r = One(d, TestLine({{kRAh, "187.65"}, {kDecD, "-5.5"}}));
        EXPECT_FALSE(compiler.PositionsArePrecessed()) << epoch;
        // As read: only the conversion through radians and the truncation stand between.
        EXPECT_NEAR(r.RA, Units(187.65), kUnitTolerance) << epoch;
        EXPECT_NEAR(r.Dec, Units(-5.5), kUnitTolerance) << epoch;
    }
    // The Julian date of each kind of epoch (Lieske 1979): Besselian years of 365.2421988 days
    // from B1950.0 = JD 2433282.4235, Julian years of 365.25 days from J2000.0.
    compiler.SetupEpoch("B1950.0");
    EXPECT_DOUBLE_EQ(compiler.EpochJulianDate(), 2433282.4235);
    compiler.SetupEpoch("B2000.0");  // a Besselian 2000 is precessed from its own date
    EXPECT_TRUE(compiler.PositionsArePrecessed());
    EXPECT_DOUBLE_EQ(compiler.EpochJulianDate(), 2433282.4235 + 50 * 365.2421988);
    compiler.SetupEpoch("J1975.5");
    EXPECT_DOUBLE_EQ(compiler.EpochJulianDate(), 2451545.0 - 24.5 * 365.25);
    compiler.SetupEpoch("b1950.0");  // only an upper-case B is Besselian: a Julian 1950
    EXPECT_DOUBLE_EQ(compiler.EpochJulianDate(), 2451545.0 - 50 * 365.25);

    // A year that gives no Julian date stops the compilation before any record is read.
    d.Epoch = "B1e999";
    EXPECT_FALSE(Compile(d, {TestLine({})}));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The epoch \"B1e999\" is not a year the positions can be precessed from.\n"
              "Please correct the epoch in the RA/Dec dialog before compiling.");
}

// Precession to J2000 against ERFA's IAU 1976 matrix (eraPmat76 gives J2000 -> date; its
// transpose takes a position of the date to J2000).
class PrecessionAgainstErfa : public Compiler, public ::testing::WithParamInterface<const char*> {};

TEST_P(PrecessionAgainstErfa, MatchesTheTransposedPmat76) {
    const std::string epoch = GetParam();
    compiler.SetupEpoch(epoch);
    const double jd = compiler.EpochJulianDate();
    ASSERT_TRUE(compiler.PositionsArePrecessed());

    // Positions of the epoch in decimal degrees, near the poles and the 0h/24h seam among them.
    const double positions[][2] = {{0.0, 0.0},     {359.999, 0.5}, {83.633, 22.0145}, {187.65, -5.5},
                                   {37.95, 89.26}, {270.0, -89.9}, {150.0, 66.56},    {10.6847, 41.2690}};
    CatalogDefinition d = TestLayout();
    d.RAFormat = 3;
    d.DecFormat = 2;
    d.Epoch = epoch;
    std::vector<std::string> lines;
    for (const auto& p : positions) {
        char ra[32], dec[32];
        std::snprintf(ra, sizeof ra, "%.9f", p[0]);
        std::snprintf(dec, sizeof dec, "%.9f", p[1]);
        lines.push_back(TestLine({{kRAh, ra}, {kDecD, dec}}));
    }
    ASSERT_TRUE(Compile(d, lines));
    ASSERT_EQ(doc.m_RecordCount, static_cast<int32_t>(std::size(positions)));

    double rp[3][3];
    eraPmat76(jd, 0.0, rp);
    std::vector<DataCatalogRecord> records;
    for (int i = 0; i < doc.m_RecordCount; ++i)
        records.push_back(RecordOf(doc, i));
    for (const auto& p : positions) {
        double v[3], v2000[3];
        eraS2c(p[0] * kPi / 180, p[1] * kPi / 180, v);
        eraTrxp(rp, v, v2000);
        double ra, dec;
        eraC2s(v2000, &ra, &dec);
        ra = eraAnp(ra);
        // The stored record nearest to the expected place (the compiler sorted them).
        double best = 1e9;
        const DataCatalogRecord* match = nullptr;
        for (const auto& r : records) {
            double stored[3];
            eraS2c(DataCatalogAngleRad(r.RA), DataCatalogAngleRad(r.Dec), stored);
            const double sep = eraSepp(v2000, stored);
            if (sep < best) best = sep, match = &r;
        }
        ASSERT_NE(match, nullptr);
        // Truncation to 0.01" in each coordinate: within 0.03" of ERFA's place.
        constexpr double kSeparationTolerance = 0.03 / 3600 * kPi / 180;
        EXPECT_LT(best, kSeparationTolerance) << epoch << " " << p[0] << " " << p[1];
        EXPECT_NEAR(match->Dec, dec * 180 / kPi * 360000, 1.5) << epoch << " " << p[1];
        EXPECT_NEAR(match->SinRA, std::sin(ra), kFloatTolerance);
        EXPECT_NEAR(match->CosRA, std::cos(ra), kFloatTolerance);
        EXPECT_NEAR(match->SinDec, std::sin(dec), kFloatTolerance);
        EXPECT_NEAR(match->CosDec, std::cos(dec), kFloatTolerance);
        if (epoch == "B2000.0" && p[0] == 187.65) {  // half a day of precession still moves it
            EXPECT_NE(match->RA, Units(187.65));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Epochs, PrecessionAgainstErfa,
                         ::testing::Values("B1950.0", "B1900.0", "B2000.0", "J1975.0", "J2050.0", "J1850"));

TEST_F(Compiler, RefusesRecordLengthsAndFieldsThatCannotBeRead) {
    CatalogDefinition d = TestLayout();
    d.RecordLength = 0;  // reading blocks of 0 bytes would never end
    EXPECT_FALSE(Compile(d, {TestLine({})}));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The record length is 0.\nPlease enter the correct record length in the General dialog before "
              "compiling.");
    d.RecordLength = -3;
    EXPECT_FALSE(Compile(d, {TestLine({})}));
    EXPECT_EQ(messages.Count(), 2u);

    d = TestLayout();
    d.RecordLength = 124;  // field Name2 ends at column 125
    EXPECT_FALSE(Compile(d, {TestLine({})}));
    ASSERT_EQ(messages.Count(), 3u);
    EXPECT_EQ(messages.Texts()[2],
              "Field \"Name2\" (columns 123 to 125) does not lie within\nthe record length of 124 bytes.\n"
              "Please correct the fields or the record length before compiling.");
    for (const auto& m : messages.Messages())
        EXPECT_EQ(m.icon, MsgIcon::Error);
    EXPECT_EQ(doc.m_RecordCount, 0);
}

TEST_F(Compiler, HugeRecordLengthsAllocateNothingBeforeTheDataShowsThem) {
    // A damaged .cdd once made the compiler allocate and zero a 2 GiB block before reading a byte.
    CatalogDefinition d;
    d.RecordLength = std::numeric_limits<int32_t>::max();
    EXPECT_FALSE(Compile(d, {"one short line\n"}));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Texts()[0],
        "The record length is 2147483647.\nPlease enter the correct record length in the General dialog "
        "before compiling.");

    // The longest length the chart can address is read through a small buffer: the file holds
    // no whole record.
    d.RecordLength = CDataCatalogCompiler::kMaxRecordLength;
    EXPECT_FALSE(Compile(d, {"one short line\n"}));
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[1], "There is no data in file\n\"" + folder + "/data.dat\"");
    EXPECT_EQ(doc.m_RecordCount, 0);
}

TEST_F(Compiler, RefusesValuesThatWouldWrapSixteenBits) {
    // A good compilation first: a refused one must leave it in the document.
    CatalogDefinition good = TestLayout();
    ASSERT_TRUE(Compile(good, {TestLine({}), TestLine({})}));

    struct Case {
        const char* what;
        std::string line;
        std::string expected;
    };
    CatalogDefinition d = TestLayout();
    d.MagnitudeCount = 1;
    d.MagnitudeFields = {kMag1, -1, -1};
    d.SizeMode = 2;
    d.SizeUnit = 1;
    d.MajorAxisField = kMajor;
    d.MinorAxisField = kMinor;
    d.HasPositionAngle = 1;
    d.PositionAngleField = kPA;
    const Case cases[] = {
        {"magnitude", TestLine({{kMag1, "400"}}), "a magnitude x 100 of 40000"},
        {"magnitude", TestLine({{kMag1, "-327.69"}}), "a magnitude x 100 of -32769"},
        {"major", TestLine({{kMajor, "600"}}), "a major axis in arcseconds of 36000"},
        {"minor", TestLine({{kMinor, "546.2"}}), "a minor axis in arcseconds of 32772"},
        {"angle", TestLine({{kPA, "40000"}}), "a position angle of 40000"},
        {"position", TestLine({{kRAs, "1e999"}}), "a position of inf"},
    };
    for (const Case& c : cases) {
        messages.Clear();
        doc.m_Definition = d;
        ASSERT_FALSE(CompileLines(doc, compiler, folder, {TestLine({}), c.line})) << c.what;
        ASSERT_EQ(messages.Count(), 1u) << c.what;
        EXPECT_EQ(messages.Texts()[0], "Record 2 of the data file gives " + c.expected +
                                           ",\nwhich a data catalog file cannot store.\n"
                                           "Please check the data and the field definitions.");
        EXPECT_EQ(doc.m_RecordCount, 2) << c.what;  // the last compilation stays
    }
    // The largest values that fit are stored.
    doc.m_Definition = d;
    ASSERT_TRUE(CompileLines(doc, compiler, folder, {TestLine({{kMag1, "327.67"}, {kMajor, "546.1"}})}));
    EXPECT_EQ(RecordOf(doc, 0).Magnitude, 32767);
    EXPECT_EQ(RecordOf(doc, 0).MajorAxis, 32766);

    // Symbol codes and object types come from the definition and must fit as well.
    messages.Clear();
    d.DefaultSymbol = 40000;
    doc.m_Definition = d;
    EXPECT_FALSE(CompileLines(doc, compiler, folder, {TestLine({})}));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("a symbol code of 40000"), std::string::npos);
    d.DefaultSymbol = 0;
    d.TypeMode = 1;
    d.TypeRules = {{kType, 0, 70000, ""}};
    doc.m_Definition = d;
    EXPECT_FALSE(CompileLines(doc, compiler, folder, {TestLine({})}));
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_NE(messages.Texts()[1].find("an object type of 70000"), std::string::npos);
}

TEST_F(Compiler, DataFileFailures) {
    CatalogDefinition d = TestLayout();
    d.DataFilePath = folder + "/absent.dat";
    doc.m_Definition = d;
    EXPECT_FALSE(compiler.CompileRecords(doc));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to open file\n\"" + d.DataFilePath + "\"");

    // A file shorter than one record holds no data.
    EXPECT_FALSE(Compile(TestLayout(), {"short line\n"}));
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[1], "There is no data in file\n\"" + folder + "/data.dat\"");
    for (const auto& m : messages.Messages())
        EXPECT_EQ(m.icon, MsgIcon::Error);
}

// Three stars of the test layout, one a line.
struct ThreeStars {
    std::string alpha = TestLine({{kName, "Alpha"}, {kRAh, "1"}});
    std::string beta = TestLine({{kName, "Beta"}, {kRAh, "2"}, {kMag1, "8.0"}});
    std::string gamma = TestLine({{kName, "Gamma"}, {kRAh, "3"}});
    // Beta's line as an editor saves it that trims the blanks at the ends of lines.
    std::string betaTrimmed = "Beta      2" + std::string(68, ' ') + "8.0\n";
    // A line's text without its line feed.
    static std::string Text(const std::string& line) { return line.substr(0, line.size() - 1); }
};

std::string LineRefusal(int line, const std::string& path, const std::string& problem) {
    return "Line " + std::to_string(line) + " of the data file\n\"" + path + "\"\n" + problem +
           "\nAll records must have the same length, and the last line must end with a line end.\n"
           "Please correct the data file, or the record length in the General dialog, before compiling.";
}

TEST_F(Compiler, RefusesALineOfAnotherLengthByItsNumber) {
    // Records are read as blocks of the record length (125 columns and a line feed here): after a
    // line of any other length every block would hold the end of one line and the start of the
    // next, and the stars would be named and placed from the wrong columns.
    const ThreeStars s;
    const std::string crlf = "\r\n";
    const struct {
        const char* what;
        std::vector<std::string> lines;
        int32_t recordLength;
        int line;
        std::string problem;
    } cases[] = {
        {"trailing blanks trimmed by an editor",
         {s.alpha, s.betaTrimmed, s.gamma},
         126,
         2,
         "is 83 bytes long, line end included, but the record length is 126 bytes."},
        {"one CR LF line end among line feeds",
         {s.alpha, ThreeStars::Text(s.beta) + crlf, s.gamma},
         126,
         2,
         "is 127 bytes long, line end included, but the record length is 126 bytes."},
        {"an empty line between records",
         {s.alpha, "\n", s.beta, s.gamma},
         126,
         2,
         "is 1 byte long, line end included, but the record length is 126 bytes."},
        {"a line one column too long",
         {s.alpha, s.beta, "x" + s.gamma},
         126,
         3,
         "is 127 bytes long, line end included, but the record length is 126 bytes."},
        {"the last line without its line end",
         {s.alpha, s.beta, ThreeStars::Text(s.gamma)},
         126,
         3,
         "is 125 bytes long and has no line end, but the record length is 126 bytes, line end included."},
        {"a last line cut short",
         {s.alpha, s.beta, "Gam"},
         126,
         3,
         "is 3 bytes long and has no line end, but the record length is 126 bytes, line end included."},
        {"a CR LF file with a record length that counts one line-end byte",
         {ThreeStars::Text(s.alpha) + crlf, ThreeStars::Text(s.beta) + crlf,
          ThreeStars::Text(s.gamma) + crlf},
         126,
         1,
         "is 127 bytes long, line end included, but the record length is 126 bytes."},
    };
    for (const auto& c : cases) {
        // A good compilation first: a refused one must leave it in the document.
        messages.Clear();
        ASSERT_TRUE(Compile(TestLayout(), {s.alpha, s.beta})) << c.what;
        CatalogDefinition d = TestLayout();
        d.RecordLength = c.recordLength;
        EXPECT_FALSE(Compile(d, c.lines)) << c.what;
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{LineRefusal(c.line, doc.m_Definition.DataFilePath, c.problem)})
            << c.what;
        for (const auto& m : messages.Messages())
            EXPECT_EQ(m.icon, MsgIcon::Error) << c.what;
        EXPECT_EQ(doc.m_RecordCount, 2) << c.what;
    }
}

std::string WordsRefusal(const char* unit, int number, const std::string& path, const std::string& where) {
    return std::string(unit) + " " + std::to_string(number) + " of the data file\n\"" + path +
           "\"\nholds no number in its " + where +
           ".\nA line of headings or other words cannot be compiled into a position.\n"
           "Please remove the line from the data file, or correct the RA/Dec fields, before compiling.";
}

// A line with words where its position stands (a heading over the columns, a note) has no
// position: read as 0 it would become an object at 0h 0 degrees named after its text, its label
// on the equinox. Such a line is refused by its number, and the last compilation stays. A blank
// field is a zero left out, a field the formats do not read and the sign field may hold
// anything, and a number with words around it is a number.
TEST_F(Compiler, RefusesALineWithWordsWhereThePositionStands) {
    const ThreeStars s;
    const std::string heading = TestLine({{kName, "Name"},
                                          {kRAh, "RA h"},
                                          {kRAm, "m"},
                                          {kRAs, "s"},
                                          {kSign, "D"},
                                          {kDecD, "ec d"},
                                          {kDecM, "m"},
                                          {kDecS, "s"},
                                          {kMag1, "Mag"}});
    const struct {
        const char* what;
        int raFormat, decFormat;
        std::vector<std::string> lines;
        int line;           // 0: compiled
        std::string where;  // the field and its text
    } cases[] = {
        {"a heading first", 0, 0, {heading, s.alpha, s.beta}, 1, "right ascension field \"RAh\": \"RA h\""},
        {"letters in place of the position",
         0,
         0,
         {s.alpha, s.beta, TestLine({{kName, "Leo group"}, {kRAh, "see"}, {kDecD, "notes"}})},
         3,
         "right ascension field \"RAh\": \"see\""},
        {"letters in the seconds alone",
         0,
         0,
         {s.alpha, TestLine({{kRAh, "11"}, {kRAs, "n/a"}})},
         2,
         "right ascension field \"RAs\": \"n/a\""},
        {"letters in the declination",
         0,
         0,
         {TestLine({{kRAh, "11"}, {kDecD, "north"}}), s.alpha},
         1,
         "declination field \"DecD\": \"north\""},
        {"a sign without its number",
         2,
         2,
         {s.alpha, TestLine({{kRAh, "11.3"}, {kDecD, "-"}})},
         2,
         "declination field \"DecD\": \"-\""},
        {"decimal minutes of words",
         1,
         1,
         {TestLine({{kRAh, "11"}, {kRAm, "3.5"}, {kDecD, "5"}, {kDecM, "?"}})},
         1,
         "declination field \"DecM\": \"?\""},
        // Compiled: blanks, fields the formats leave aside, the sign field, numbers among words.
        {"blank fields", 0, 0, {s.alpha, TestLine({{kName, "Zero"}})}, 0, ""},
        {"words in fields decimal hours leave aside",
         2,
         2,
         {TestLine({{kRAh, "11.3"}, {kRAm, "xx"}, {kRAs, "yy"}, {kDecD, "5"}, {kDecM, "zz"}})},
         0,
         ""},
        {"a letter in the sign field", 0, 0, {TestLine({{kRAh, "11"}, {kSign, "N"}, {kDecD, "5"}})}, 0, ""},
        {"units beside the numbers", 0, 0, {TestLine({{kRAh, "11h"}, {kRAm, "20m"}, {kDecD, "5d"}})}, 0, ""},
    };
    for (const auto& c : cases) {
        // A good compilation first: a refused one must leave it in the document.
        ASSERT_TRUE(Compile(TestLayout(), {s.alpha, s.beta})) << c.what;
        messages.Clear();
        CatalogDefinition d = TestLayout();
        d.RAFormat = c.raFormat;
        d.DecFormat = c.decFormat;
        const bool compiled = Compile(d, c.lines);
        if (c.line == 0) {
            EXPECT_TRUE(compiled) << c.what;
            EXPECT_EQ(messages.Count(), 0u) << c.what;
            EXPECT_EQ(doc.m_RecordCount, static_cast<int32_t>(c.lines.size())) << c.what;
            continue;
        }
        EXPECT_FALSE(compiled) << c.what;
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{WordsRefusal(
                                        "Line", c.line, doc.m_Definition.DataFilePath, c.where)})
            << c.what;
        for (const auto& m : messages.Messages())
            EXPECT_EQ(m.icon, MsgIcon::Error) << c.what;
        EXPECT_EQ(doc.m_RecordCount, 2) << c.what;
    }

    // A file without line ends (records of 126 bytes one after the other) is counted in records.
    messages.Clear();
    EXPECT_FALSE(Compile(TestLayout(), {ThreeStars::Text(s.alpha) + " " + ThreeStars::Text(heading) + " "}));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{WordsRefusal("Record", 2, doc.m_Definition.DataFilePath,
                                                    "right ascension field \"RAh\": \"RA h\"")});
}

TEST_F(Compiler, ARefusedCompilationWritesNothing) {
    const ThreeStars s;
    const std::string target = folder + "/stars.cvd";
    int asked = 0;
    auto choose = [&](const std::string&, std::string& chosen) {
        ++asked;
        chosen = target;
        return true;
    };
    doc.m_Definition = TestLayout();
    doc.m_Definition.DataFilePath = folder + "/data.dat";
    WriteDataFile(doc.m_Definition.DataFilePath, s.alpha + s.beta + s.gamma);
    ASSERT_TRUE(compiler.OnCompile(doc, choose));
    std::vector<uint8_t> written;
    ASSERT_TRUE(ReadWholeFile(target, written));

    // The editor trimmed the blanks of Beta's line: no file dialog, and the catalog stays.
    WriteDataFile(doc.m_Definition.DataFilePath, s.alpha + s.betaTrimmed + s.gamma);
    messages.Clear();
    EXPECT_FALSE(compiler.OnCompile(doc, choose));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0].substr(0, 25), "Line 2 of the data file\n\"");
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(target, after));
    EXPECT_EQ(after, written);
}

TEST_F(Compiler, ReadsTheLinesOfTheRecordLengthAndNothingAfterThem) {
    const ThreeStars s;
    const std::string crlf = "\r\n";
    const struct {
        const char* what;
        std::vector<std::string> lines;
        int32_t recordLength;
    } cases[] = {
        {"an empty last line", {s.alpha, s.beta, s.gamma, "\n"}, 126},
        {"blank lines and a DOS end-of-file mark", {s.alpha, s.beta, s.gamma, "\n   \n\t\r\n", "\x1A"}, 126},
        // As many bytes of empty lines as a record: they are no record either.
        {"more empty lines than a record's bytes", {s.alpha, s.beta, s.gamma, std::string(130, '\n')}, 126},
        // A CR LF file is read as its lines when the record length counts both line-end bytes.
        {"a CR LF file",
         {ThreeStars::Text(s.alpha) + crlf, ThreeStars::Text(s.beta) + crlf,
          ThreeStars::Text(s.gamma) + crlf},
         127},
        {"CR alone ends the lines",
         {ThreeStars::Text(s.alpha) + "\r", ThreeStars::Text(s.beta) + "\r",
          ThreeStars::Text(s.gamma) + "\r"},
         126},
    };
    for (const auto& c : cases) {
        messages.Clear();
        CatalogDefinition d = TestLayout();
        d.RecordLength = c.recordLength;
        ASSERT_TRUE(Compile(d, c.lines)) << c.what;
        EXPECT_EQ(messages.Count(), 0u) << c.what;
        ASSERT_EQ(doc.m_RecordCount, 3) << c.what;
        const char* names[] = {"Alpha", "Beta", "Gamma"};
        for (int i = 0; i < 3; ++i) {
            const DataCatalogRecord r = RecordOf(doc, i);
            EXPECT_EQ(r.Name, names[i]) << c.what;
            EXPECT_NEAR(r.RA, Units(15.0 * (i + 1)), kUnitTolerance) << c.what;
            // The raw record holds its line, line end included.
            const auto raw = doc.m_Records.begin() + static_cast<ptrdiff_t>(i * doc.m_RecordSize + 68);
            EXPECT_EQ(std::string(raw, raw + c.recordLength), c.lines[static_cast<size_t>(i)]) << c.what;
        }
    }
}

TEST_F(Compiler, WritesTheCatalogWhereTheUserChooses) {
    CatalogDefinition d = TestLayout();
    d.UserSymbols = {{"Cross", "-16,0,MA,32,0,DR"}};
    doc.SetPathName(folder + "/cat.v1/test.cdd");
    doc.m_Definition = d;
    std::string proposed;
    const std::string target = folder + "/out.cvd";

    // Cancel: nothing is written and the records stay in the document.
    ASSERT_TRUE(CompileLines(doc, compiler, folder, {TestLine({}), TestLine({})}));
    EXPECT_FALSE(doc.WriteDataCatalog([&](const std::string& p, std::string&) {
        proposed = p;
        return false;
    }));
    EXPECT_EQ(proposed, folder + "/cat.v1/test.cvd");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(doc.m_RecordCount, 2);
    EXPECT_EQ(messages.Count(), 0u);

    // The whole command: compile, choose, write, report.
    auto choose = [&](const std::string&, std::string& chosen) {
        chosen = target;
        return true;
    };
    ASSERT_TRUE(compiler.OnCompile(doc, choose));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(messages.Texts()[0],
              "The data catalog file\n\"" + target + "\"\nwas created with 2 data records.");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(target, bytes));
    DataCatalogHeader header;
    size_t firstRecord = 0;
    ASSERT_EQ(DecodeDataCatalogHeader(bytes, header, firstRecord), DataCatalogReadStatus::Ok);
    EXPECT_EQ(header.RecordCount, 2);
    EXPECT_EQ(header.RecordSize, 126 + 68);
    EXPECT_EQ(header.UserSymbolCodes, (std::vector<std::vector<int16_t>>{{-1600, 0, 10001, 3200, 0, 10002}}));
    EXPECT_EQ(bytes.size(), firstRecord + 2 * 194u);
    EXPECT_TRUE(std::equal(doc.m_Records.begin(), doc.m_Records.end(),
                           bytes.begin() + static_cast<ptrdiff_t>(firstRecord)));

    // A file that cannot be created is reported.
    messages.Clear();
    const std::string nowhere = folder + "/no-such-folder/out.cvd";
    EXPECT_FALSE(doc.WriteDataCatalogFile(nowhere));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "Unable to open file \"" + nowhere + "\"\nfor writing.\nNo such file or directory");

    // A user symbol with a number that would wrap its 16-bit code stops the writing.
    messages.Clear();
    doc.m_Definition.UserSymbols.push_back({"Big", "400,0,MA"});
    EXPECT_FALSE(compiler.OnCompile(doc, choose));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Texts()[0],
        "User symbol \"Big\" holds a number outside -327.68 to 327.67,\nwhich a data catalog file cannot "
        "store.\nPlease correct its drawing text.");
}

}  // namespace
