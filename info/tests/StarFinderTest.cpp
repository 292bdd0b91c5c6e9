// The star finder on a small sky written by the catalogues' own writers: every kind of
// designation fills the star's record from the right catalogue, the Tycho-2 star's flag bits
// bring in its cross-identifications, and the record gives back the star's names in their order
// and the name it is shown under.
#include "AstroHelpers.h"
#include "ChartCoreStrings.h"
#include "GcvsWriter.h"
#include "GscPacker.h"
#include "StarCatalog.h"
#include "StarChartFixture.h"
#include "StarDetailWriters.h"
#include "StarInfo.h"
#include "TestAngles.h"
#include "Tycho2Writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

int ConstellationIndex(const char* abbreviation) {
    for (int i = 0; i < kConstellationCount; ++i)
        if (std::string(ConstellationAbbreviation(i)) == abbreviation) return i;
    return -1;
}

// A star of the fixture and what it is written with.
enum Star { kBright, kNamedDouble, kHde, kHdec, kVariable, kDmDouble, kPlain, kStarCount };

class StarFinder : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        const uint32_t all = Tycho2FlagLabel | Tycho2FlagProperName | Tycho2FlagHipparcos | Tycho2FlagGcvs |
                             Tycho2FlagBrightStar | Tycho2FlagWds | Tycho2FlagPpm | Tycho2FlagSao |
                             Tycho2FlagHd | Tycho2FlagBd | Tycho2FlagCd;
        std::vector<SkyStar> stars(kStarCount);
        stars[kBright] = {88.79, 7.41, 50};
        stars[kBright].flags = all;
        stars[kNamedDouble] = {100.0, 20.0, 400};
        stars[kNamedDouble].flags = Tycho2FlagProperName | Tycho2FlagWds;
        stars[kHde] = {10.0, -5.0, 800};
        stars[kHde].flags = Tycho2FlagHipparcos | Tycho2FlagBd;
        stars[kHdec] = {120.0, -60.0, 900};
        stars[kHdec].flags = Tycho2FlagHipparcos | Tycho2FlagBd | Tycho2FlagCd;
        stars[kVariable] = {284.0, 42.0, 730};
        stars[kVariable].flags = Tycho2FlagGcvs;
        stars[kDmDouble] = {60.0, 10.0, 650};
        stars[kPlain] = {200.0, 30.0, 700};
        sky = WriteSky(m_root, stars);
        for (int i = 0; i < kStarCount; ++i) {
            const auto it = std::find_if(sky.records.begin(), sky.records.end(),
                                         [&](const Tycho2Record& r) { return r.Id() == sky.ids[i]; });
            record[i] = static_cast<int>(it - sky.records.begin());
        }
        orion = ConstellationIndex("Ori");
        lyra = ConstellationIndex("Lyr");
        ASSERT_GE(orion, 0);
        ASSERT_GE(lyra, 0);

        std::string e;
        ASSERT_TRUE(WriteStarLabels(m_root, {{sky.ids[kBright], static_cast<uint8_t>(orion), 58, 0, 0}}, &e))
            << e;
        ASSERT_TRUE(
            WriteStarNames(m_root, {{sky.ids[kBright], "Betelgeuse"}, {sky.ids[kNamedDouble], "Tejat"}}, &e));
        ASSERT_TRUE(WriteStarNumberIndex(
            m_root, StarNumberCatalog::Hip,
            {{sky.ids[kBright], 27989}, {sky.ids[kHde], 1001}, {sky.ids[kHdec], 1002}}, &e));
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hd, {{sky.ids[kBright], 39801}}, &e));
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Ppm, {{sky.ids[kBright], 149643}}, &e));
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Sao, {{sky.ids[kBright], 113271}}, &e));
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hr, {{sky.ids[kBright], 2061}}, &e));
        // Durchmusterung numbers from the Tycho-2 cross-indexes: the bright star's and the HDE
        // star's repeat what Hipparcos says (and must not be listed twice); the HDEC star has them
        // from here only.
        ASSERT_TRUE(WriteDurchmusterungIndex(m_root, DurchmusterungCatalog::Bd,
                                             {{sky.ids[kBright], 7, 1055, ' '},
                                              {sky.ids[kHde], 128 + 5, 99, ' '},
                                              {sky.ids[kHdec], 128 + 5, 42, 'b'},
                                              {sky.ids[kDmDouble], 10, 42, ' '}},
                                             &e));
        ASSERT_TRUE(WriteDurchmusterungIndex(
            m_root, DurchmusterungCatalog::Cd,
            {{sky.ids[kBright], 128 + 30, 7}, {sky.ids[kHdec], 128 + 30, 1234}}, &e));
        ASSERT_TRUE(WriteDurchmusterungIndex(m_root, DurchmusterungCatalog::Cpd,
                                             {{sky.ids[kHdec], 128 + 60, 123}}, &e));

        HipparcosRecord bright;
        bright.Hip = 27989;
        bright.VMagnitude = 45;
        bright.Hd = 39801;
        bright.Bd = 1055;
        bright.BdZone = 7;
        HipparcosRecord hde;
        hde.Hip = 1001;
        hde.VMagnitude = 812;
        hde.Hd = 225301;
        hde.Bd = 1234;
        hde.BdZone = 128 + 5;
        hde.BdSuffix = 'a';
        HipparcosRecord hdec;
        hdec.Hip = 1002;
        hdec.VMagnitude = 905;
        hdec.Hd = 272151;
        ASSERT_TRUE(WriteHipparcosFiles(m_root, {bright, hde, hdec}, &e)) << e;

        std::string bsc(197, ' ');
        bsc.replace(0, 4, "2061");
        bsc.replace(31, 6, "113271");
        ASSERT_TRUE(WriteBsc5Files(m_root, {{2061, bsc}}, {}, &e)) << e;

        // GCVS: alpha Ori (Greek letter code 9001), RR Lyr (a Tycho-2 star), RS Lyr and RT Lyr
        // (only in the GCVS; RT's maximum is no number), RU Lyr (only a minimum).
        auto gcvs = [](int constellation, int code, double raDeg, double decDeg, const char* max,
                       const char* min, uint8_t flags) {
            GcvsRecord r = MakeGcvsRecord(constellation + 1, ' ', static_cast<int16_t>(code),
                                          static_cast<uint32_t>(std::lround(raDeg * 360000)),
                                          static_cast<int32_t>(std::lround(decDeg * 360000)), 0, 0, flags);
            SetGcvsText(r, 36, 7, max);
            SetGcvsText(r, 45, 6, min);
            return r;
        };
        ASSERT_TRUE(WriteGcvsFiles(
            m_root,
            {gcvs(orion, 9001, 88.79, 7.41, "  0.0", "  1.6", 4),
             gcvs(lyra, 10, 284.0, 42.0, "  7.06", "  8.12", 4),
             gcvs(lyra, 11, 285.0, 40.0, "  8.25", "  9.00", 0),
             gcvs(lyra, 12, 286.0, 41.0, "  <9.0", " 10.0", 0), gcvs(lyra, 13, 287.0, 39.0, "", " 11.5", 0)},
            nullptr, &e))
            << e;
        ASSERT_TRUE(WriteGcvsIndex(m_root,
                                   {{record[kBright], static_cast<uint8_t>(orion + 1), ' ', 9001},
                                    {record[kVariable], static_cast<uint8_t>(lyra + 1), ' ', 10}},
                                   &e));

        // WDS: the bright star's system, the named double's, a system with a BD number that is a
        // Tycho-2 star, and one only in the WDS.
        auto wds = [](const char* code, int number, double raDeg, double decDeg, int magnitude, int zone,
                      int dmNumber) {
            WdsRecord w;
            w.RA = static_cast<int16_t>(raDeg * 40);
            w.Dec = static_cast<int16_t>(decDeg * 60);
            w.Discoverer = code;
            w.Number = static_cast<int16_t>(number);
            w.PrimaryMagnitude = static_cast<int16_t>(magnitude);
            w.DmZone = static_cast<uint8_t>(zone);
            w.DmNumber = static_cast<int16_t>(dmNumber);
            return w;
        };
        ASSERT_TRUE(WriteWdsFiles(
            m_root,
            {wds("BU", 1264, 88.79, 7.41, 50, 255, 0), wds("STF", 1000, 100.0, 20.0, 400, 255, 0),
             wds("STF", 2000, 60.0, 10.0, 650, 10, 42), wds("H", 5, 30.0, 45.0, 955, 255, 0)},
            {}, {}, {}, &e))
            << e;
        ASSERT_TRUE(WriteWdsIndex(m_root, {{0, record[kBright]}, {1, record[kNamedDouble]}}, &e));

        // GSC: star 2 of the plain star's region.
        region = SyntheticRegionOf(200.0, 30.0);
        GscMeasurement m;
        m.RA = 20010000;
        m.Dec = 3001000;
        m.Magnitude = 1320;
        ASSERT_TRUE(WriteGscFiles(m_root, SyntheticRegionBoundaries(), {{region, {{2, {m}}}}}, &e)) << e;

        observer = ObserverAt(2026, 5, 1);
    }

    StarInfo Find(const std::string& name) {
        StarInfo info;
        EXPECT_TRUE(FindStarInfo(name, info, *observer, nullptr)) << name;
        return info;
    }

    WrittenSky sky;
    int record[kStarCount] = {};
    int orion = -1, lyra = -1, region = 0;
    std::unique_ptr<CObserverDoc> observer;
};

// ---- Designation lists ----

TEST_F(StarFinder, EveryNameOfATycho2StarInItsOrder) {
    const StarInfo info = Find("Betelgeuse");
    EXPECT_EQ(info.Kind, kStarKindTycho);
    EXPECT_EQ(info.HasHipparcos, 1);
    EXPECT_EQ(info.GcvsFound, 1);
    // The GCVS name of a Bayer star repeats its Bayer name and is listed once; the HD, BD and
    // SAO numbers that the cross-indexes repeat after Hipparcos and the Bright Star Catalogue are
    // not listed again, and no CD or CPD number follows a Hipparcos DM number.
    const std::string tyc = "TYC " + std::to_string(info.Number1) + "-" + std::to_string(info.Number2) + "-1";
    EXPECT_EQ(
        StarInfoDesignations(info),
        (std::vector<std::string>{"Betelgeuse", "alpha Orionis", "58 Orionis", tyc, "HIP 27989", "HD 39801",
                                  "BD +7 1055", "PPM 149643", "SAO 113271", "HR 2061", "BU 1264"}));
    // A Bayer letter before the proper name.
    EXPECT_EQ(StarInfoDisplayName(info), "alpha Orionis");
    // Every spelling of the designation names the same star.
    for (const char* name : {"alp Ori", "ALPHA ORIONIS", "alph ori", "58 Ori", "HIP 27989", "HD 39801",
                             "SAO 113271", "PPM 149643", "HR 2061", "BD +7 1055", tyc.c_str()}) {
        StarInfo other;
        ASSERT_TRUE(FindStarInfo(name, other, *observer, nullptr)) << name;
        EXPECT_EQ(other.Tycho2Index, info.Tycho2Index) << name;
    }
}

TEST_F(StarFinder, HenryDraperExtensionsAndDurchmusterungZones) {
    struct Case {
        const char* name;
        std::vector<std::string> expected;
    } const cases[] = {
        // Hipparcos gives HDE and a southern BD zone: the cross-index's BD is not repeated.
        {"HIP 1001", {"", "HIP 1001", "HDE 225301", "BD -5 1234a"}},
        // Hipparcos gives HDEC and no DM: BD, CD and CPD come from the cross-indexes.
        {"HIP 1002", {"", "HIP 1002", "HDEC 272151", "BD -5 0042b", "CD -30 01234", "CPD -60 00123"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StarInfo info = Find(c.name);
        std::vector<std::string> expected = c.expected;
        expected[0] = "TYC " + std::to_string(info.Number1) + "-" + std::to_string(info.Number2) + "-1";
        EXPECT_EQ(StarInfoDesignations(info), expected);
    }
}

TEST_F(StarFinder, DisplayNamePrecedence) {
    // Only a proper name and WDS records: the WDS name comes first.
    const StarInfo named = Find("tejat");
    EXPECT_EQ(named.ProperName, "Tejat");
    EXPECT_EQ(StarInfoDisplayName(named), "STF 1000");
    EXPECT_EQ(StarInfoDesignations(named).front(), "Tejat");
    // Nothing but its number.
    const StarInfo plain = Find("TYC " + std::to_string(sky.ids[kPlain] / 1000000) + "-1-1");
    EXPECT_EQ(StarInfoDisplayName(plain), StarInfoDesignations(plain).front());
    EXPECT_EQ(StarInfoDisplayName(plain).rfind("TYC ", 0), 0u);
    std::string text;
    ASSERT_TRUE(GetStarDisplayName("58 ori", text, *observer, nullptr));
    EXPECT_EQ(text, "alpha Orionis");
}

// ---- Variables, doubles and GSC stars ----

TEST_F(StarFinder, VariablesWithAndWithoutTheirTycho2Star) {
    // The GCVS record says the star is a Tycho-2 star: the Tycho-2 star is filled, the GCVS
    // record kept.
    const StarInfo linked = Find("RR Lyr");
    EXPECT_EQ(linked.Kind, kStarKindTycho);
    EXPECT_EQ(linked.Tycho2Index, record[kVariable]);
    EXPECT_EQ(linked.GcvsFound, 1);
    EXPECT_EQ(linked.Magnitude, 730);
    EXPECT_EQ(StarInfoDisplayName(linked), "RR Lyrae");

    struct Case {
        const char* name;
        int16_t magnitude;
    } const cases[] = {
        {"RS Lyr", 825},   // the maximum
        {"RT Lyr", 9999},  // a maximum that is no number is no magnitude (not 0.00)
        {"RU Lyr", 1150},  // no maximum: the minimum
    };
    for (const Case& c : cases) {
        const StarInfo info = Find(c.name);
        EXPECT_EQ(info.Kind, kStarKindVariable) << c.name;
        EXPECT_EQ(info.Magnitude, c.magnitude) << c.name;
        EXPECT_EQ(info.HasTycho, 0) << c.name;
        EXPECT_EQ(StarInfoDisplayName(info), std::string(c.name).substr(0, 3) + "Lyrae") << c.name;
    }
    EXPECT_EQ(Find("RS Lyr").Number1, (lyra + 1) * 10000 + 11);
}

TEST_F(StarFinder, DoublesWithAndWithoutTheirDurchmusterungStar) {
    // A WDS system whose record gives a BD number is filled from that Tycho-2 star.
    const StarInfo linked = Find("STF 2000");
    EXPECT_EQ(linked.Kind, kStarKindTycho);
    EXPECT_EQ(linked.Tycho2Index, record[kDmDouble]);
    ASSERT_EQ(linked.WdsRecords.size(), 1u);
    EXPECT_EQ(StarInfoDisplayName(linked), "STF 2000");

    const StarInfo alone = Find("H 5");
    EXPECT_EQ(alone.Kind, kStarKindDouble);
    EXPECT_EQ(alone.Magnitude, 955);
    EXPECT_NEAR(alone.RA2000, 30.0 * kDeg, 1.0 / 40 * kDeg);
    EXPECT_EQ(StarInfoDesignations(alone), (std::vector<std::string>{"H 5"}));
}

TEST_F(StarFinder, GscStar) {
    const std::string name = "GSC " + std::to_string(region + 1) + "-2";
    const StarInfo info = Find(name);
    EXPECT_EQ(info.Kind, kStarKindGsc);
    EXPECT_EQ(info.GscRegion, region + 1);
    EXPECT_EQ(info.Number1, 2);
    EXPECT_EQ(info.Magnitude, 1320);
    ASSERT_EQ(info.GscEntries.size(), 1u);
    char expected[32];
    std::snprintf(expected, sizeof expected, "GSC %04d-%04d", region + 1, 2);
    EXPECT_EQ(StarInfoDisplayName(info), expected);
    std::snprintf(expected, sizeof expected, "GSC-%04d-%04d", region + 1, 2);
    EXPECT_EQ(StarInfoDesignations(info), (std::vector<std::string>{expected}));
}

// ---- The record's place and the unknown name ----

TEST_F(StarFinder, ThePlaceAgreesWithThePositionLookup) {
    const struct {
        const char* name;
        int constellation;
    } cases[] = {{"alp Ori", orion}, {"RS Lyr", lyra}, {"RR Lyr", lyra}};
    for (const auto& c : cases) {
        const StarInfo info = Find(c.name);
        double ra = 0, dec = 0;
        ASSERT_TRUE(CStarCatalog::FindStarPosition(c.name, *observer, nullptr, ra, dec, false)) << c.name;
        // The record keeps 0.01 arcsecond, truncated.
        EXPECT_NEAR(info.RA, ra * kRadToCentiArcsec, 1.0) << c.name;
        EXPECT_NEAR(info.Dec, dec * kRadToCentiArcsec, 1.0) << c.name;
        EXPECT_EQ(info.Constellation, c.constellation) << c.name;
        EXPECT_FALSE(info.LocalTime.empty());
    }
}

TEST_F(StarFinder, AnUnknownDesignationLeavesTheRecord) {
    StarInfo info = Find("alp Ori");
    for (const char* name :
         {"", "nothing at all", "TYC 9000-1-1", "RZ Lyr", "STF 9999", "GSC 1-99999", "bet Ori"}) {
        EXPECT_FALSE(FindStarInfo(name, info, *observer, nullptr)) << name;
        EXPECT_EQ(info.Tycho2Index, record[kBright]) << name;
        EXPECT_EQ(info.ProperName, "Betelgeuse") << name;
    }
    EXPECT_TRUE(GetStarDesignations("nothing at all", *observer, nullptr).empty());
    std::string text = "kept";
    EXPECT_FALSE(GetStarDisplayName("nothing at all", text, *observer, nullptr));
    EXPECT_EQ(text, "kept");
}

}  // namespace
