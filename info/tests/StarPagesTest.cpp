// Star information pages of stars found in a small sky written by the star catalogues' own
// writers, against golden pages written by hand from the row formats (info/tests/golden): a
// Tycho-2 star with Hipparcos, bright-star, WDS, orbit and GCVS records; a GSC star; a variable
// known only to the GCVS; a double known only to the WDS.
//
// The finder's place of date, its constellation and the observer's times are tested against the
// position lookup (StarFinderTest); here they are set to fixed values after the finder has filled
// the record, so that the pages show the catalogue records as written.
#include "ChartCoreStrings.h"
#include "Constellation.h"
#include "GcvsWriter.h"
#include "GoldenPage.h"
#include "GscPacker.h"
#include "HtmlPage.h"
#include "StarChartFixture.h"
#include "StarDetailWriters.h"
#include "StarInfo.h"
#include "StarInfoPage.h"
#include "TestAngles.h"
#include "Tycho2Writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

int ConstellationIndex(const char* abbreviation) {
    for (int i = 0; i < kConstellationCount; ++i)
        if (std::string(ConstellationAbbreviation(i)) == abbreviation) return i;
    return -1;
}

// Places a text into a blank record at a 0-based offset.
void Put(std::string& record, size_t offset, const std::string& text) {
    std::copy(text.begin(), text.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

class StarPages : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        m_savedNames = ConstellationNames;
        orion = ConstellationIndex("Ori");
        lyra = ConstellationIndex("Lyr");
        ConstellationNames.assign(kConstellationCount, std::string());
        ConstellationNames[static_cast<size_t>(orion)] = "Orion";
        ConstellationNames[static_cast<size_t>(lyra)] = "Lyra";
        ConstellationNames[static_cast<size_t>(ConstellationIndex("Hya"))] = "Hydra";
        ConstellationNames[static_cast<size_t>(ConstellationIndex("Phe"))] = "Phoenix";

        std::vector<SkyStar> stars(2);
        stars[0] = {88.79, 7.41, 50};
        stars[0].pmRA = 27.54f;
        stars[0].pmDec = 11.30f;
        stars[0].parallax = 7.63f;
        stars[0].radialVelocity = 213;
        stars[0].colourIndex = 1850;
        stars[0].flags = Tycho2FlagLabel | Tycho2FlagProperName | Tycho2FlagHipparcos | Tycho2FlagGcvs |
                         Tycho2FlagBrightStar | Tycho2FlagWds | Tycho2FlagPpm | Tycho2FlagSao | Tycho2FlagHd |
                         Tycho2FlagBd | Tycho2FlagBinaryOrbit;
        stars[1] = {200.0, 30.0, 700};
        sky = WriteSky(m_root, stars);
        const Tycho2Id id = sky.ids[0];
        const int record =
            static_cast<int>(std::find_if(sky.records.begin(), sky.records.end(),
                                          [&](const Tycho2Record& r) { return r.Id() == id; }) -
                             sky.records.begin());

        std::string e;
        ASSERT_TRUE(WriteStarLabels(m_root, {{id, static_cast<uint8_t>(orion), 58, 0, 0}}, &e)) << e;
        ASSERT_TRUE(WriteStarNames(m_root, {{id, "Betelgeuse"}}, &e)) << e;
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hip, {{id, 27989}}, &e)) << e;
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hd, {{id, 39801}}, &e)) << e;
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Ppm, {{id, 149643}}, &e)) << e;
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Sao, {{id, 113271}}, &e)) << e;
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hr, {{id, 2061}}, &e)) << e;
        ASSERT_TRUE(WriteDurchmusterungIndex(m_root, DurchmusterungCatalog::Bd, {{id, 7, 1055, ' '}}, &e))
            << e;

        ASSERT_TRUE(WriteHipparcosFiles(m_root, {BetelgeuseHipparcos()}, &e)) << e;

        std::string bsc(197, ' ');
        Put(bsc, 0, "2061");
        Put(bsc, 14, "BD+07 1055");
        Put(bsc, 25, " 39801");
        Put(bsc, 31, "113271");
        Put(bsc, 37, " 224");
        Put(bsc, 41, "I");
        Put(bsc, 43, "W4506 AB");
        Put(bsc, 51, "alf Ori");
        Put(bsc, 60, "054949.6+072319055510.3+072425199.79-08.96 0.50");
        Put(bsc, 109, "+1.85 +2.06 +1.28 ");
        Put(bsc, 127, "M1-M2Ia-Iab");
        Put(bsc, 148, "+0.026+0.009");
        Put(bsc, 161, "0.005 +21V?  <=  5:");
        Put(bsc, 180, " 3.1   2.5AB   2");
        auto remark = [](const char* category, const char* text) {
            std::string line(132, ' ');
            Put(line, 0, " 2061");
            Put(line, 5, "1");
            Put(line, 7, category);
            Put(line, 12, text);
            return line;
        };
        ASSERT_TRUE(WriteBsc5Files(m_root, {{2061, bsc}},
                                   {remark("N: ", "Betelgeuse"), remark("N: ", "Ibt al Jauzah"),
                                    remark("D: ", "Occultation companions doubtful.")},
                                   &e))
            << e;

        // The GCVS: alpha Ori (a Tycho-2 star) and RS Lyr (only in the GCVS).
        GcvsRecord alpha = MakeGcvsRecord(orion + 1, ' ', 9001, 31964400, 2667600, 19979, -896, 1);
        SetGcvsText(alpha, 16, 5, "S1234");
        SetGcvsText(alpha, 21, 5, "C5678");
        SetGcvsText(alpha, 26, 9, "SRC");
        SetGcvsText(alpha, 36, 7, "   0.0");
        SetGcvsText(alpha, 45, 6, "   1.6");
        SetGcvsText(alpha, 51, 1, "V");
        SetGcvsText(alpha, 54, 1, "V");
        SetGcvsText(alpha, 55, 14, "2435000.0");
        SetGcvsText(alpha, 69, 1, ":");
        SetGcvsText(alpha, 78, 16, "2335");
        SetGcvsText(alpha, 102, 17, "M1-M2Ia-Ibe");
        // RS Lyr: a range with uncertain limits, an eclipsing duration, a southern declination of
        // exactly -1 degree.
        GcvsRecord rs = MakeGcvsRecord(lyra + 1, ' ', 11, 102600000, -360000, 7012, 1530, 0);
        SetGcvsText(rs, 26, 9, "EA/DM");
        SetGcvsText(rs, 36, 7, "   8.25");
        SetGcvsText(rs, 43, 1, ":");
        SetGcvsText(rs, 44, 10, "(  0.45  )");
        SetGcvsText(rs, 77, 1, "(");
        SetGcvsText(rs, 78, 16, "1.234567");
        SetGcvsText(rs, 95, 2, "N)");
        SetGcvsText(rs, 97, 4, " 12:");
        ASSERT_TRUE(WriteGcvsFiles(m_root, {alpha, rs}, nullptr, &e)) << e;
        ASSERT_TRUE(WriteGcvsClassInfo(m_root,
                                       ":EA\nAlgol type eclipsing binaries, B-V < 0.5 & spherical.\n\n"
                                       "Second paragraph.\n:DM\n:DS\nDetached main-sequence systems.\n",
                                       &e))
            << e;
        ASSERT_TRUE(WriteGcvsIndex(m_root, {{record, static_cast<uint8_t>(orion + 1), ' ', 9001}}, &e)) << e;

        // The WDS: the Tycho-2 star's system (two component records) and H 5, only in the WDS.
        WdsRecord ab;
        ab.RA = 3551;  // 5h 55.1m
        ab.Dec = 444;  // +7 24'
        ab.Discoverer = "BU";
        ab.Number = 1264;
        ab.Components = "AB";
        ab.FirstYear = 1879;
        ab.LastYear = 2010;
        ab.ObservationCount = 120;
        ab.FirstPositionAngle = "114";
        ab.LastPositionAngle = "128";
        ab.FirstSeparation = 23;
        ab.LastSeparation = 25;
        ab.PrimaryMagnitude = 50;
        ab.SecondaryMagnitude = 1400;
        ab.SpectralType = "M2Iab";
        ab.PmRA = 2;  // hundredths
        ab.PmDec = 1;
        ab.DmZone = 7;
        ab.DmNumber = 1055;
        ab.NoteIndex = 0;
        ab.Flags = WdsFlagNote | WdsFlagOrbit | WdsFlagPmRACentiArcsec | WdsFlagSynonyms |
                   WdsFlagAccuratePosition | WdsFlagMagnitudeDifference;
        WdsRecord ac;
        ac.RA = 3551;
        ac.Dec = 444;
        ac.Discoverer = "BU";
        ac.Number = 1264;
        ac.Components = "AC";
        ac.ObservationCount = 3;
        WdsRecord h5;
        h5.RA = 1200;    // 2h 00.0m
        h5.Dec = -2730;  // -45 30'
        h5.Discoverer = "H";
        h5.Number = 5;
        h5.Components = "AB";
        h5.FirstYear = 1782;
        h5.FirstPositionAngle = "  7";
        h5.FirstSeparation = 15;  // 1.5 arcminutes
        h5.PrimaryMagnitude = 955;
        h5.Flags = WdsFlagArcminuteSeparation | WdsFlagAppendix | WdsFlagRejected;
        ASSERT_TRUE(WriteWdsFiles(
            m_root, {ab, ac, h5}, {{"BU", "Burnham, S.W."}, {"H", "Herschel, W."}},
            {"Occultation companions doubtful."},
            {WdsSynonymLine("STF", 12, "BU 1264 was found again by Struve"),
             WdsSynonymLine("BU", 1264, "= STF 812, measured by Struve"), WdsSynonymLine("", 0, "in 1831.")},
            &e))
            << e;
        ASSERT_TRUE(WriteWdsIndex(m_root, {{0, record}}, &e)) << e;

        // One orbit solution, face-on and circular with a period so long that the companion
        // stands at the node: position angle 45.0, separation 1.50".
        BinaryOrbitRecord orbit;
        orbit.Designation = "05552+0724";
        orbit.Ads = 4506;
        orbit.Hd = 39801;
        orbit.Hip = 27989;
        orbit.PrimaryMagnitude = 50;
        orbit.SecondaryMagnitude = 1400;
        orbit.Period = "1000000";
        orbit.SemiMajorAxis = "1.50";
        orbit.Inclination = "0.0";
        orbit.Node = "45.0";
        orbit.PeriastronEpoch = "2026.9";
        orbit.Eccentricity = "0.0";
        orbit.PeriastronArgument = "0.0";
        orbit.Grade = 5;
        orbit.NoteIndex = 0;
        orbit.Flags = 1 | 4;  // variable primary, ascending node
        ASSERT_TRUE(
            WriteBinaryOrbitFiles(m_root, {orbit}, {"Orbit note line one.\nLine <two>."}, {{id, 0}}, &e))
            << e;

        // GSC: star 2 of the plain star's region, two plate entries.
        region = SyntheticRegionOf(200.1, -30.01);
        GscMeasurement first;
        first.RA = 20010000;   // 200.1 degrees
        first.Dec = -3001000;  // -30.01 degrees
        first.PositionError = 3;
        first.Magnitude = 1320;
        first.MagnitudeError = 30;
        first.Band = 1;
        first.PlateCode = 123;
        GscMeasurement second = first;
        second.Magnitude = 1335;
        second.Class = 3;
        second.Multiple = true;
        ASSERT_TRUE(
            WriteGscFiles(m_root, SyntheticRegionBoundaries(), {{region, {{2, {first, second}}}}}, &e))
            << e;

        observer = ObserverAt(2026, 5, 1);
    }

    void TearDown() override {
        ConstellationNames = m_savedNames;
        StarChartTest::TearDown();
    }

    static HipparcosRecord BetelgeuseHipparcos() {
        HipparcosRecord h;
        h.Hip = 27989;
        h.VMagnitude = 45;
        h.RA = 319644000;  // 88.79 degrees
        h.Dec = 26676000;  // 7.41 degrees
        h.Parallax = 7.63f;
        h.PmRA = 27.33f;
        h.PmDec = 10.86f;
        h.ErrorRA = 81;
        h.ErrorDec = 62;
        h.ErrorParallax = 164;
        h.ErrorPmRA = 103;
        h.ErrorPmDec = 70;
        h.GoodnessOfFit = 432;
        h.BT = 2713;
        h.ErrorBT = 22;
        h.VT = 1023;
        h.ErrorVT = 5;
        h.BV = 1500;
        h.ErrorBV = 15;
        h.VI = 227;
        h.ErrorVI = 3;
        h.Hp = 1.0342f;
        h.ErrorHp = 0.0135f;
        h.ScatterHp = 150;
        h.ObservationsHp = 113;
        h.HpMaximum = 80;
        h.HpMinimum = 126;
        h.VariabilityPeriod = 2335.0f;
        h.CcdmRA = 5552;
        h.CcdmDec = 724;
        h.ReferenceComponent = 'A';
        h.OtherComponent = 'B';
        h.PositionAngle = 127;
        h.Separation = 250;
        h.ErrorSeparation = 12;
        h.MagnitudeDifference = 310;
        h.ErrorMagnitudeDifference = 25;
        h.VIReduction = 215;
        h.Hd = 39801;
        h.Bd = 1055;
        h.BdZone = 7;
        h.PositionReference = '*';
        h.RejectedPercent = 0;
        h.TychoReference = 'A';
        h.VIMethod = 'A';
        h.HpReference = '-';
        h.SpectralType = "M1-M2Ia-Iab ";
        h.Flags1 = 1u           // proximity: another Hipparcos entry
                   | 3u << 2    // amplitude above 0.6 mag
                   | 1u << 4    // V from ground-based photometry
                   | 1u << 6    // B-V ground-based
                   | 1u << 8    // combined light
                   | 5u << 9    // unsolved variable
                   | 2u << 12   // annex of unsolved variables
                   | 3u << 14   // light curve in part C
                   | 2u << 16   // known from the input catalogue's annex
                   | 1u << 18   // one catalogue entry
                   | 2u << 20   // two components
                   | 3u << 23   // orbital solutions
                   | 4u << 26   // primary target
                   | 2u << 29;  // fair
        h.Flags2 = 1u           // survey star
                   | 2u << 1    // chart from the guide-star catalogue
                   | 1u << 3    // double-star notes
                   | 1u << 5    // photometric notes
                   | 6u << 6;   // spectral type from the GCVS
        return h;
    }

    // The record the finder fills for a name, with the observer's part set to fixed values.
    StarInfo Find(const std::string& name) {
        StarInfo info;
        EXPECT_TRUE(FindStarInfo(name, info, *observer, nullptr)) << name;
        info.JulianDate = 2451545.0;
        info.LocalTime = "01 May 2026 00:00:00";
        info.Altitude = static_cast<float>(30.25 * kDeg);
        info.Azimuth = static_cast<float>(200.5 * kDeg);
        info.Rise = 18.5;
        info.Transit = 1.25;
        info.Set = 8.0;
        return info;
    }

    std::string Page(const StarInfo& info, std::vector<std::string>* names = nullptr,
                     int16_t* magnitude = nullptr) {
        CHtmlPage page("/s/normal.css");
        InfoPageInputs in;
        in.Name = StarInfoDisplayName(info);
        in.LastHours = 8.0;
        std::vector<std::string> list;
        int16_t m = 0;
        WriteStarInfoPage(page, info, in, list, m);
        if (names) *names = list;
        if (magnitude) *magnitude = m;
        return page.Finish();
    }

    WrittenSky sky;
    int orion = -1, lyra = -1, region = 0;
    std::unique_ptr<CObserverDoc> observer;
    std::vector<std::string> m_savedNames;
};

TEST_F(StarPages, Tycho2StarWithEveryCatalogue) {
    StarInfo info = Find("Betelgeuse");
    // The place of date: the catalogue place itself (0.01 arcsecond).
    info.RA = 31964400;
    info.Dec = 2667600;
    info.Constellation = static_cast<int8_t>(orion);
    std::vector<std::string> names;
    int16_t magnitude = 0;
    const std::string page = Page(info, &names, &magnitude);
    EXPECT_TRUE(infotest::MatchesGolden("star_tycho2.htm", page));
    EXPECT_EQ(names, StarInfoDesignations(info));
    EXPECT_EQ(magnitude, 0) << "the GCVS maximum";
}

// A pair flagged as a duplicate discovery shows its synonym note, joined from the note's lines;
// a line of another pair that mentions it is not its note.
TEST_F(StarPages, DuplicateDiscoveryShowsItsSynonymNote) {
    const std::string page = Page(Find("Betelgeuse"));
    const size_t remark = page.find("This pair is a duplicate discovery; the notes give its synonym.");
    ASSERT_NE(remark, std::string::npos);
    const size_t synonym = page.find(">Synonym: <", remark);
    ASSERT_NE(synonym, std::string::npos);
    EXPECT_LT(synonym, page.find("<h3>", remark)) << "in the record of the flagged pair (AB)";
    EXPECT_NE(page.find("= STF 812, measured by Struve in 1831. <", synonym), std::string::npos);
    EXPECT_EQ(page.find("was found again"), std::string::npos);
}

// A GSC star up all night: its number only, one subsection per plate entry, no distance.
TEST_F(StarPages, GscStar) {
    char name[32];
    std::snprintf(name, sizeof name, "GSC %04d-%04d", region + 1, 2);
    StarInfo info = Find(name);
    info.RA = 72036000;    // 200.1 degrees
    info.Dec = -10803600;  // -30.01 degrees
    info.Constellation = static_cast<int8_t>(ConstellationIndex("Hya"));
    info.Rise = info.Set = -999;
    int16_t magnitude = 0;
    EXPECT_TRUE(infotest::MatchesGolden("star_gsc.htm", Page(info, nullptr, &magnitude)));
    EXPECT_EQ(magnitude, 1320);
}

// A variable known only to the GCVS, below the horizon all day: a magnitude range with
// uncertain limits, a mean cycle that is only an interval, a duration, a declination of exactly
// -1 degree.
TEST_F(StarPages, VariableKnownOnlyToTheGcvs) {
    StarInfo info = Find("RS Lyr");
    ASSERT_EQ(info.Kind, kStarKindVariable);
    info.RA = 102600000;  // 285 degrees
    info.Dec = -360000;   // -1 degree
    info.Constellation = static_cast<int8_t>(lyra);
    info.Altitude = static_cast<float>(-10.5 * kDeg);
    info.Rise = info.Set = -999;
    int16_t magnitude = 0;
    EXPECT_TRUE(infotest::MatchesGolden("star_gcvs_only.htm", Page(info, nullptr, &magnitude)));
    EXPECT_EQ(magnitude, 825);
}

// A double known only to the WDS: separations in arcminutes, the appendix and rejected-list
// remarks; no catalogue gives a magnitude, so the summary has none.
TEST_F(StarPages, DoubleKnownOnlyToTheWds) {
    StarInfo info = Find("H 5");
    ASSERT_EQ(info.Kind, kStarKindDouble);
    info.RA = 10800000;    // 30 degrees
    info.Dec = -16380000;  // -45.5 degrees
    info.Constellation = static_cast<int8_t>(ConstellationIndex("Phe"));
    int16_t magnitude = 0;
    EXPECT_TRUE(infotest::MatchesGolden("star_wds_only.htm", Page(info, nullptr, &magnitude)));
    EXPECT_EQ(magnitude, 9999);
}

// The value of the row with that label ("" and false when the page has none).
bool RowValue(const std::string& page, const std::string& label, std::string& value) {
    const std::string cell = ">" + label + ": </td><td class=\"InfoValue\">";
    const size_t at = page.find(cell);
    if (at == std::string::npos) return false;
    const size_t from = at + cell.size();
    value = page.substr(from, page.find(" </td>", from) - from);
    return true;
}

// The number of measures of a pair: a count of 0 is a record that does not know it (every pair the
// WDS lists was measured at least once), which has no row; above 98 the catalogue says no more.
TEST_F(StarPages, NumberOfMeasuresOnlyWhereTheRecordCountsThem) {
    const struct Case {
        unsigned count;
        const char* shown;  // nullptr: no row
    } cases[] = {{0, nullptr},        {1, "1"},           {98, "98"}, {99, "99 or more"},
                 {156, "99 or more"}, {255, "99 or more"}};
    for (const Case& c : cases) {
        StarInfo info = Find("H 5");
        ASSERT_EQ(info.WdsRecords.size(), 1u);
        info.WdsRecords[0].ObservationCount =
            static_cast<decltype(info.WdsRecords[0].ObservationCount)>(c.count);
        std::string value;
        const bool row = RowValue(Page(info), "Number of measures", value);
        EXPECT_EQ(row, c.shown != nullptr) << c.count << ": " << value;
        if (row && c.shown) {
            EXPECT_EQ(value, c.shown) << c.count;
        }
    }
}

// Both catalogues give the motion in RA as the same quantity, the motion along the parallel
// (mu_alpha x cos Dec), and say so. Polaris: Hipparcos (new reduction) 44.48 mas/yr; the Tycho-2
// record holds the rate of the coordinate itself, about 80 times larger this close to the pole.
TEST_F(StarPages, ProperMotionInRaIsTheSameQuantityInBothCatalogues) {
    constexpr double kDecDeg = 89.0 + 15.0 / 60 + 51.0 / 3600;  // Polaris, J2000
    constexpr double kPmRaStar = 44.48, kPmDec = -11.85;        // mas/yr
    StarInfo info = Find("Betelgeuse");
    info.Tycho2Entry.Dec = static_cast<int32_t>(std::lround(kDecDeg * 3600000.0));
    info.Tycho2Entry.PmRA = static_cast<float>(kPmRaStar / std::cos(kDecDeg * kDeg));
    info.Tycho2Entry.PmDec = static_cast<float>(kPmDec);
    info.Hipparcos.Dec = info.Tycho2Entry.Dec;
    info.Hipparcos.PmRA = static_cast<float>(kPmRaStar);
    info.Hipparcos.PmDec = static_cast<float>(kPmDec);
    const std::string page = Page(info);
    const size_t tycho = page.find("<a name=\"tycho\">");
    ASSERT_NE(tycho, std::string::npos);
    std::string hipparcos, tycho2;
    ASSERT_TRUE(RowValue(page.substr(0, tycho), "Proper motion in RA \u00d7 cos Dec", hipparcos));
    ASSERT_TRUE(RowValue(page.substr(tycho), "RA \u00d7 cos Dec", tycho2));
    EXPECT_EQ(hipparcos, "+0.04448 arcseconds per year");
    EXPECT_EQ(tycho2, "+0.04448 arcseconds per year");
}

// The names file holds Windows-1252 bytes; the page is UTF-8.
TEST_F(StarPages, ConstellationNameInUtf8) {
    const int bootes = ConstellationIndex("Boo");
    ConstellationNames[static_cast<size_t>(bootes)] = "Bo\xf6tes";
    StarInfo info = Find("Betelgeuse");
    info.Constellation = static_cast<int8_t>(bootes);
    std::string value;
    ASSERT_TRUE(RowValue(Page(info), "Constellation", value));
    EXPECT_EQ(value, "Bo\u00f6tes");
}

// A Hipparcos record without what a section shows leaves the section out, heading and all; the
// source of the V magnitude says "No data" only when the record has no V.
TEST_F(StarPages, HipparcosSectionsWithoutRowsAndTheSourceOfV) {
    const auto noHp = [](HipparcosRecord& h) {
        h.Hp = h.ErrorHp = -9999;
        h.ScatterHp = h.ObservationsHp = -9999;
        h.HpReference = ' ';
    };
    const auto noTychoPhotometry = [](HipparcosRecord& h) {
        h.BT = h.ErrorBT = h.VT = h.ErrorVT = h.BV = h.ErrorBV = h.VI = h.ErrorVI = -9999;
        h.TychoReference = h.VIMethod = ' ';
        h.Flags1 &= ~(3u << 6 | 1u << 8);
    };
    const auto noVSource = [](HipparcosRecord& h) { h.Flags1 &= ~(3u << 4); };
    const struct Case {
        const char* name;
        std::function<void(HipparcosRecord&)> change;
        const char* heading;  // a section heading
        bool shown;           // whether the page has it
        const char* vSource;  // the value of the row, nullptr for no row
    } cases[] = {
        {"every field", [](HipparcosRecord&) {}, "Main-mission photometry", true,
         "Ground-based photometry in or reduced to Johnson UBV"},
        {"no Hp", noHp, "Main-mission photometry", false,
         "Ground-based photometry in or reduced to Johnson UBV"},
        {"Hp reference alone",
         [&](HipparcosRecord& h) {
             noHp(h);
             h.HpReference = '*';
         },
         "Main-mission photometry", true, "Ground-based photometry in or reduced to Johnson UBV"},
        {"no Tycho photometry", noTychoPhotometry, "Tycho photometry and colour indices", false,
         "Ground-based photometry in or reduced to Johnson UBV"},
        {"a V without its source", noVSource, "Descriptors", true, nullptr},
        {"no V and no source",
         [&](HipparcosRecord& h) {
             noVSource(h);
             h.VMagnitude = -9999;
         },
         "Descriptors", true, "No data"},
    };
    const StarInfo found = Find("Betelgeuse");
    ASSERT_TRUE(found.HasHipparcos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StarInfo info = found;
        c.change(info.Hipparcos);
        const std::string page = Page(info);
        EXPECT_EQ(infotest::EmptySections(page), std::vector<std::string>{});
        EXPECT_EQ(page.find(std::string("<h2>") + c.heading + "</h2>") != std::string::npos, c.shown)
            << c.heading;
        std::string value;
        const bool row = RowValue(page, "Source of the V magnitude", value);
        EXPECT_EQ(row, c.vSource != nullptr) << value;
        if (row && c.vSource) {
            EXPECT_EQ(value, c.vSource);
        }
    }
}

}  // namespace
