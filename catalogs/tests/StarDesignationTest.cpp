// Designation parsers on a small sky of labelled, named and cross-identified stars, and the
// compiled-in designation tables.
#include "CatalogStrings.h"
#include "StarCatalog.h"
#include "StarDetailWriters.h"
#include "StarTestSupport.h"
#include "Tycho2Writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

constexpr int kAnd = 0, kCap = 15, kCep = 19, kCyg = 30, kLyr = 51, kUMa = 82, kCar = 16, kOri = 59;

Tycho2Id Tyc(int region) {
    return MakeTycho2Id(region, 1, 1);
}

class StarDesignationTest : public StarDataTest {
protected:
    void SetUp() override {
        StarDataTest::SetUp();
        CTycho2Writer writer;
        // Regions 21-25 hold stars of known magnitude (hundredths).
        const std::map<int, int16_t> magnitudes = {{21, 550}, {22, 410}, {23, 500}, {24, 500}, {25, 230}};
        for (int region = 1; region <= 28; ++region) {
            Tycho2Record r;
            r.Tyc1 = static_cast<int16_t>(region);
            r.Tyc2 = 1;
            r.Flags = 1;
            if (magnitudes.count(region)) r.Magnitude = magnitudes.at(region);
            writer.Add(r);
        }
        std::string error;
        ASSERT_TRUE(writer.Save(m_root, &error)) << error;
        // id, constellation, Flamsteed, Bayer letter, superscript
        ASSERT_TRUE(WriteStarLabels(m_root,
                                    {{Tyc(1), kAnd, 21, 0, 0},
                                     {Tyc(2), kCap, 5, 0, 1},
                                     {Tyc(3), kCap, 6, 0, 2},
                                     {Tyc(4), kCep, 0, 11, 0},
                                     {Tyc(5), kCyg, 61, 255, 0},
                                     {Tyc(6), kAnd, 0, 1, 0},
                                     {Tyc(17), kUMa, 79, 5, 0},
                                     {Tyc(18), kCyg, 0, 2, 0},
                                     {Tyc(19), kCyg, 0, 20, 0},
                                     {Tyc(21), kCar, 0, 9, 2},
                                     {Tyc(22), kCar, 0, 9, 3},
                                     {Tyc(23), kCar, 0, 10, 3},
                                     {Tyc(24), kCar, 0, 10, 2},
                                     {Tyc(25), kCyg, 0, 2, 1},
                                     {Tyc(26), kOri, 41, 7, 1},
                                     {Tyc(27), kUMa, 0, 13, 0},
                                     {Tyc(28), kOri, 0, 15, 2}},
                                    &error));
        ASSERT_TRUE(WriteStarNames(m_root, {{Tyc(7), "Vega"}, {Tyc(20), "Mizar"}}, &error));
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hip, {{Tyc(8), 8102}}, &error));
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Ppm, {{Tyc(9), 1}}, &error));
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Sao, {{Tyc(10), 12345}}, &error));
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hd, {{Tyc(11), 123}}, &error));
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hr, {{Tyc(12), 7001}}, &error));
        ASSERT_TRUE(WriteDurchmusterungIndex(
            m_root, DurchmusterungCatalog::Bd,
            {{Tyc(13), 140, 345, 'a'}, {Tyc(14), 90, 5, ' '}, {Tyc(15), 129, 77, ' '}}, &error));
        ASSERT_TRUE(
            WriteDurchmusterungIndex(m_root, DurchmusterungCatalog::Cd, {{Tyc(16), 165, 1234}}, &error));
        ASSERT_TRUE(
            WriteDurchmusterungIndex(m_root, DurchmusterungCatalog::Cpd, {{Tyc(16), 188, 55}}, &error));
        WdsRecord a;
        a.Discoverer = "STF";
        a.Number = 2272;
        WdsRecord b;
        b.Discoverer = "A";
        b.Number = 88;
        ASSERT_TRUE(WriteWdsFiles(m_root, {b, a, a}, {}, {}, {}, &error)) << error;
    }
};

TEST_F(StarDesignationTest, StarDesignationsOnTheTable) {
    struct Case {
        const char* text;
        Tycho2Id expected;
    };
    const Case cases[] = {
        // Bayer: abbreviations from three letters, whole short names, genitives, any case.
        {"alpha And", Tyc(1)},
        {"alp andromedae", Tyc(1)},
        {"ALPHA AND", Tyc(1)},
        {"  alpha   And  ", Tyc(1)},
        {"al And", -1},  // two letters that are no whole Greek name
        {"alp1 Cap", Tyc(2)},
        {"alpha2 Cap", Tyc(3)},
        {"alp Cap", Tyc(2)},  // no bare alpha Cap: its component 1 (see below)
        {"alp3 Cap", -1},     // a superscript typed is part of the designation
        {"mu Cep", Tyc(4)},
        {"m Cep", -1},
        {"zet UMa", Tyc(17)},
        {"zeta Ursae Majoris", Tyc(17)},
        {"gam Cyg", Tyc(18)},
        {"phi cygni", Tyc(19)},
        {"beta", -1},  // no constellation
        {"beta Xyz", -1},
        // Flamsteed.
        {"61 Cyg", Tyc(5)},
        {"61a Cyg", -1},  // the first token is not all digits
        {"79 UMa", Tyc(17)},
        {"0 And", -1},  // 0 marks "no Flamsteed number"
        // Proper names.
        {"Vega", Tyc(7)},
        {"vega", Tyc(7)},
        {"MIZAR", Tyc(20)},
        // Catalogue numbers.
        {"TYC 1-2-3", 1000023},  // built without looking the star up
        {"tyc 4933-1002-1", 4933010021LL},
        {"TYC 0-0-0", -1},        // identifier 0 counts as not found
        {"TYC 4933-1002-0", -1},  // a third number of 0 is the catalogue's own key, no real number
        {"TYC 1-2", -1},
        {"HIP 8102", Tyc(8)},
        {"hip8102", Tyc(8)},
        {"HIP 0", -1},
        {"PPM 1", Tyc(9)},
        {"SAO 12345", Tyc(10)},
        {"HD 123", Tyc(11)},
        {"HD 124", -1},
        {"HR 7001", Tyc(12)},
        {"HR 72537", -1},  // 72537 would alias 7001 in 16 bits
        {"BD-12 345a", Tyc(13)},
        {"bd-12 345A", Tyc(13)},
        {"BD -12 345a", Tyc(13)},
        {"BD-12 345", -1},  // the suffix is part of the designation
        {"BD+90 5", Tyc(14)},
        {"BD90 5", Tyc(14)},
        {"BD+91 5", -1},
        {"BD-1 77", Tyc(15)},  // zone -1 sorts after +90 in the index
        {"CD-37 1234", Tyc(16)},
        {"cd -37 1234", Tyc(16)},
        {"CPD-60 55", Tyc(16)},
        {"CPD-60 56", -1},
        {"", -1},
        {"nothing at all", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CStarCatalog::ParseStarDesignation(c.text), c.expected);
    }
    // Each parser alone reads only its own form.
    EXPECT_EQ(CStarCatalog::ParseBdDesignation("BD-12 345a"), Tyc(13));
    EXPECT_EQ(CStarCatalog::ParseCdDesignation("BD-12 345a"), -1);
    EXPECT_EQ(CStarCatalog::ParseFlamsteedDesignation("alpha And"), -1);
    EXPECT_EQ(CStarCatalog::ParseTycDesignation("TYC 1-2-3"), 1000023);
}

// People name a double by its letter alone ("alpha Cen", "beta Cyg"), where the catalogue labels
// its components alpha1, alpha2: the letter finds component 1, or, without one, the brightest.
TEST_F(StarDesignationTest, ALetterWithoutItsSuperscriptFindsTheSystemsComponent) {
    struct Case {
        const char* text;
        Tycho2Id expected;
    };
    const Case cases[] = {
        {"alpha Cap", Tyc(2)},  // alpha1 Cap, not the brighter alpha2
        {"alp Capricorni", Tyc(2)},
        {"kappa Car", Tyc(22)},  // kappa2 at 5.50 and kappa3 at 4.10: the brighter
        {"lam Car", Tyc(24)},    // lambda3 and lambda2 at 5.00: the lower superscript
        {"gamma Cyg", Tyc(18)},  // a star labelled gamma Cyg itself comes first
        {"gam1 Cyg", Tyc(25)},
        {"kap1 Car", -1},   // no component 1 typed: nothing
        {"delta Car", -1},  // no delta Car at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CStarCatalog::ParseStarDesignation(c.text), c.expected);
    }
}

// The letters as SIMBAD and other catalogues write them: "alf", "tet" and "ksi" beside the
// program's "alp", "the" and "xi", superscripts with a leading zero, and the dot that pads the
// two-letter names to three.
TEST_F(StarDesignationTest, LetterFormsOfOtherCataloguesFindTheStar) {
    struct Case {
        const char* text;
        Tycho2Id expected;
    };
    const Case cases[] = {
        {"alf And", Tyc(1)},   {"ALF Andromedae", Tyc(1)}, {"alf02 Cap", Tyc(3)},
        {"alf Cap", Tyc(2)},  // component 1, as "alpha Cap"
        {"tet1 Ori", Tyc(26)}, {"tet01 Ori", Tyc(26)},     {"the1 Ori", Tyc(26)},
        {"tet Ori", Tyc(26)},  {"tet2 Ori", -1},           {"ksi UMa", Tyc(27)},
        {"xi UMa", Tyc(27)},   {"pi.02 Ori", Tyc(28)},     {"pi2 Ori", Tyc(28)},
        {"pi.01 Ori", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CStarCatalog::ParseStarDesignation(c.text), c.expected);
    }
}

TEST_F(StarDesignationTest, VariableStarNames) {
    struct Case {
        const char* text;
        bool found;
        int constellation;  // 1..88
        int code;
    };
    const Case cases[] = {
        {"R And", true, kAnd + 1, 1},
        {"RR Lyr", true, kLyr + 1, 10},
        {"RR Lyrae", true, kLyr + 1, 10},
        {"QZ Cyg", true, kCyg + 1, 334},
        {"V Lyr", true, kLyr + 1, 5},
        {"V335 Cyg", true, kCyg + 1, 335},
        {"V1500 Cyg", true, kCyg + 1, 1500},
        {"V8999 Cyg", true, kCyg + 1, 8999},
        {"V334 Cyg", false, 0, 0},  // neither a letter name nor a V number
        {"V9000 Cyg", false, 0, 0},
        {"a Car", true, kCar + 1, 9101},
        {"A Car", true, kCar + 1, 9201},
        {"rr Lyr", false, 0, 0},  // letter names are case-sensitive
        {"RR", false, 0, 0},
        {"RR Xyz", false, 0, 0},
        {"JJ Cyg", false, 0, 0},  // J is not used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int constellation = -1, code = -1;
        EXPECT_EQ(CStarCatalog::ParseBayerVariable(c.text, constellation, code), c.found);
        if (c.found) {
            EXPECT_EQ(constellation, c.constellation);
            EXPECT_EQ(code, c.code);
        }
    }
}

TEST_F(StarDesignationTest, DoubleStarAndGscDesignations) {
    EXPECT_EQ(CStarCatalog::ParseWdsDesignation("STF 2272"), 1);
    EXPECT_EQ(CStarCatalog::ParseWdsDesignation("stf2272"), 1);
    EXPECT_EQ(CStarCatalog::ParseWdsDesignation("A 88"), 0);
    EXPECT_EQ(CStarCatalog::ParseWdsDesignation("STF 2273"), -1);
    EXPECT_EQ(CStarCatalog::ParseWdsDesignation("STFA 2272"), -1);  // at most three letters
    EXPECT_EQ(CStarCatalog::ParseWdsDesignation("STF 0"), -1);
    EXPECT_EQ(CStarCatalog::ParseWdsDesignation("2272"), -1);

    struct Case {
        const char* text;
        bool found;
        int region;
        int number;
    };
    const Case cases[] = {
        {"GSC 1234-567", true, 1234, 567}, {"gsc 1234:567", true, 1234, 567},
        {"GSC 1234 567", true, 1234, 567}, {" GSC\t9537-1", true, 9537, 1},
        {"GSC1234-567", false, 0, 0},      {"GSC 1234", false, 0, 0},
        {"GSC x-1", false, 0, 0},          {"HIP 1234-567", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int region = -1, number = -1;
        EXPECT_EQ(CStarCatalog::ParseGscDesignation(c.text, region, number), c.found);
        if (c.found) {
            EXPECT_EQ(region, c.region);
            EXPECT_EQ(number, c.number);
        }
    }
}

// ---- the compiled-in tables ----

TEST(CatalogStringsTest, TablesAsTheNamingSchemesHaveThem) {
    const auto table = ChartCoreStringTable();
    EXPECT_TRUE(
        std::is_sorted(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.id < b.id; }));
    ClearStringTables();
    AddStringTable(table);
    // Index order is the alphabetical order of the Latin names: 0 Andromeda, 19 Cepheus,
    // 83 Ursa Minor, 87 Vulpecula.
    EXPECT_EQ(LoadResString(kGenitiveStringBase), "Andromedae");
    EXPECT_EQ(LoadResString(kGenitiveStringBase + 19), "Cephei");
    EXPECT_EQ(LoadResString(kGenitiveStringBase + 83), "Ursae Minoris");
    EXPECT_EQ(LoadResString(kGenitiveStringBase + 87), "Vulpeculae");
    EXPECT_EQ(LoadResString(kAbbreviationStringBase), "And");
    EXPECT_EQ(LoadResString(kAbbreviationStringBase + 19), "Cep");
    EXPECT_EQ(LoadResString(kAbbreviationStringBase + 87), "Vul");
    EXPECT_FALSE(HasResString(kGenitiveStringBase + 88));
    EXPECT_FALSE(HasResString(kAbbreviationStringBase + 88));
    ClearStringTables();

    EXPECT_EQ(FindConstellation("cma"), 13);
    EXPECT_EQ(FindConstellation("Canis Majoris"), 13);
    EXPECT_EQ(FindConstellation("PSA"), 66);
    EXPECT_EQ(FindConstellation("Piscium"), 65);
    EXPECT_EQ(FindConstellation("Ursa"), -1);
    EXPECT_STREQ(ConstellationAbbreviation(88), "");

    EXPECT_STREQ(GreekLetterNames[0], "alpha");
    EXPECT_STREQ(GreekLetterNames[14], "omicron");
    EXPECT_STREQ(GreekLetterNames[23], "omega");
    EXPECT_STREQ(StarLetterTable[0], "R");
    EXPECT_STREQ(StarLetterTable[8], "Z");
    EXPECT_STREQ(StarLetterTable[9], "RR");
    EXPECT_STREQ(StarLetterTable[53], "ZZ");
    EXPECT_STREQ(StarLetterTable[54], "AA");
    EXPECT_STREQ(StarLetterTable[333], "QZ");
    for (const char* name : StarLetterTable)
        EXPECT_EQ(std::string(name).find('J'), std::string::npos);
}

}  // namespace
