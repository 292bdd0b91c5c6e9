// WDS, Hipparcos, Bright Star Catalogue and binary-orbit files: round trips through the writers,
// runs of adjacent records at the file's edges, numbers outside the files, damaged files, and
// the position of a binary's companion against Meeus's worked example.
#include "BinaryOrbits.h"
#include "Bsc5Catalog.h"
#include "StarDetailWriters.h"
#include "StarTestSupport.h"
#include "Tycho2Writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Sets just the identifying fields and the right ascension; the rest keep the WdsRecord defaults.
// Number and ra are narrowed to int16_t, so callers must stay within 32767.
WdsRecord Pair(const char* code, int number, const char* components, int ra) {
    WdsRecord r;
    r.Discoverer = code;
    r.Number = static_cast<int16_t>(number);
    r.Components = components;
    r.RA = static_cast<int16_t>(ra);
    return r;
}

class StarDetailTest : public StarDataTest {};

TEST_F(StarDetailTest, WdsRecordsRoundTripAndSystemsStopAtTheFileEdges) {
    // Values at or near the ends of their fields, so that a wrong width or sign shows up on
    // reading. 65000, for instance, comes back intact only from an unsigned 16-bit or a wider
    // field.
    WdsRecord full = Pair("STF", 2272, "AB-C", 14399);
    full.Dec = -5400;
    full.FirstYear = 1779;
    full.LastYear = 2019;
    full.ObservationCount = 156;  // the byte is unsigned: above 127 is no negative count
    // The leading blanks belong to the value: angles are kept as text and must come back
    // unstripped.
    full.FirstPositionAngle = "  7";
    full.LastPositionAngle = "359";
    full.FirstSeparation = 9999;
    full.LastSeparation = 65000;
    full.PrimaryMagnitude = -146;
    full.SecondaryMagnitude = 9999;
    full.SpectralType = "K0V+K5V";
    full.DmZone = 140;
    full.PmRA = -9999;
    full.PmDec = 9999;
    full.DmNumber = 32767;
    full.NoteIndex = 1;
    full.Flags = 0xFFFF;
    // Systems: A 88 (3 records, at the start), STF 2272 (2), BU 1 (1), HJ 5 (3, at the end).
    const std::vector<WdsRecord> records = {
        Pair("A", 88, "AB", 1),     Pair("A", 88, "AC", 1), Pair("A", 88, "BC", 1), full,
        Pair("STF", 2272, "AD", 2), Pair("BU", 1, "AB", 3), Pair("HJ", 5, "AB", 4), Pair("HJ", 5, "AC", 4),
        Pair("HJ", 5, "AD", 4),
    };
    const std::vector<WdsDiscoverer> discoverers = {
        {"STF", "Struve, F.G.W."}, {"A", "Aitken, R.G."}, {"BU", "Burnham, S.W."}};
    // The length 13 (6 + 1 + 6) is given because a string built from the bare literal would stop
    // at the NUL, and the hidden part would not reach the writer.
    const std::vector<std::string> notes = {"First note.", std::string("Second\0hidden", 13)};
    // A line with a blank code and number 0 continues the line before it. The reader joins such
    // lines with one space and drops trailing blanks; the STF 2273 line ends the run.
    const std::vector<std::string> synonyms = {
        WdsSynonymLine("A", 88, "Also ADS 1."),         WdsSynonymLine("STF", 2272, "= 70 Oph.   "),
        WdsSynonymLine("", 0, "Continued here;"),       WdsSynonymLine("", 0, "and here."),
        WdsSynonymLine("STF", 2273, "Another system."),
    };
    std::string error;
    ASSERT_TRUE(WriteWdsFiles(m_root, records, discoverers, notes, synonyms, &error)) << error;

    std::vector<WdsRecord> run;
    // The result is the number of records in the system, here records 3 and 4, which share code
    // and number; the components do not matter.
    ASSERT_EQ(ReadWdsRecords(3, run), 2);
    // This refers into run, so its checks must come before the loop below refills the vector.
    const WdsRecord& back = run[0];
    EXPECT_EQ(back.RA, full.RA);
    EXPECT_EQ(back.Dec, full.Dec);
    EXPECT_EQ(back.Discoverer, "STF");
    EXPECT_EQ(back.Number, 2272);
    EXPECT_EQ(back.Components, "AB-C");
    EXPECT_EQ(back.FirstYear, 1779);
    EXPECT_EQ(back.LastYear, 2019);
    EXPECT_EQ(back.ObservationCount, 156);
    EXPECT_EQ(back.FirstPositionAngle, "  7");
    EXPECT_EQ(back.LastPositionAngle, "359");
    EXPECT_EQ(back.FirstSeparation, 9999);
    EXPECT_EQ(back.LastSeparation, 65000);
    EXPECT_EQ(back.PrimaryMagnitude, -146);
    EXPECT_EQ(back.SecondaryMagnitude, 9999);
    EXPECT_EQ(back.SpectralType, "K0V+K5V");
    EXPECT_EQ(back.DmZone, 140);
    EXPECT_EQ(back.PmRA, -9999);
    EXPECT_EQ(back.PmDec, 9999);
    EXPECT_EQ(back.DmNumber, 32767);
    EXPECT_EQ(back.NoteIndex, 1);
    EXPECT_EQ(back.Flags, 0xFFFF);
    EXPECT_EQ(run[1].Components, "AD");

    // The same run whichever member is named, cut at the file's first and last record.
    const int expectedRun[] = {3, 3, 3, 2, 2, 1, 3, 3, 3};
    // Index into records of the first member of each run: naming record 4 (AD) still gives a run
    // that starts at record 3 (AB-C), so the reader must search backwards as well as forwards.
    const int expectedFirst[] = {0, 0, 0, 3, 3, 5, 6, 6, 6};
    for (int i = 0; i < 9; ++i) {
        // The count must be asserted, not just expected: front() on an empty vector would be
        // undefined.
        ASSERT_EQ(ReadWdsRecords(i, run), expectedRun[i]) << i;
        EXPECT_EQ(run.front().Components, records[static_cast<size_t>(expectedFirst[i])].Components) << i;
    }
    // One past the last record. The vector still holds the HJ 5 run from the loop, so finding it
    // empty shows that a refused read clears it.
    EXPECT_EQ(ReadWdsRecords(9, run), 0);
    EXPECT_TRUE(run.empty());
    EXPECT_EQ(ReadWdsRecords(-1, run), 0);

    // A name leads to the first record of its system, whose index can go straight to
    // ReadWdsRecords; -1 means not found.
    EXPECT_EQ(LookupWdsName("A", 88), 0);
    EXPECT_EQ(LookupWdsName("STF", 2272), 3);
    EXPECT_EQ(LookupWdsName("HJ", 5), 6);
    EXPECT_EQ(LookupWdsName("HJ", 6), -1);
    EXPECT_EQ(LookupWdsName("ABCDEFGH", 1234), -1);  // longer than the key field

    std::string text;
    EXPECT_TRUE(ReadWdsDiscoverer("BU", text));
    EXPECT_EQ(text, "Burnham, S.W.");
    EXPECT_FALSE(ReadWdsDiscoverer("XYZ", text));
    // The text still held Burnham's name, so a failed lookup must clear it.
    EXPECT_EQ(text, "");

    EXPECT_TRUE(ReadWdsNote(0, text));
    EXPECT_EQ(text, "First note.");
    EXPECT_TRUE(ReadWdsNote(1, text));
    EXPECT_EQ(text, "Second") << "a note ends at its first NUL";
    EXPECT_FALSE(ReadWdsNote(2, text));
    EXPECT_FALSE(ReadWdsNote(-1, text));

    // The key has fixed columns, the code padded to three characters and the number right-aligned
    // in four: "STF2272" and "A    88" are both seven long.
    EXPECT_TRUE(ReadWdsSynonymNote("STF2272", text));
    EXPECT_EQ(text, "= 70 Oph. Continued here; and here.");
    EXPECT_TRUE(ReadWdsSynonymNote("A    88", text));
    EXPECT_EQ(text, "Also ADS 1.");
    EXPECT_FALSE(ReadWdsSynonymNote("STF2274", text));
    // A key that is merely the beginning of a stored one does not match.
    EXPECT_FALSE(ReadWdsSynonymNote("ST", text));
}

TEST_F(StarDetailTest, WdsNotesOutsideTheirFilesAreRefused) {
    std::string error;
    ASSERT_TRUE(
        WriteWdsFiles(m_root, {Pair("A", 1, "AB", 0)}, {}, {"Twelve bytes"}, {"partial line"}, &error));
    std::string text;
    // Reading succeeds before the file is cut, so the refusal that follows comes from the cut, and
    // text holds something that must be cleared.
    ASSERT_TRUE(ReadWdsNote(0, text));
    Truncate("star\\wds\\Notes.dat", 11);  // the note's bytes run past the file
    EXPECT_FALSE(ReadWdsNote(0, text));
    EXPECT_EQ(text, "");
    Truncate("star\\wds\\Notes.idx", 25);
    EXPECT_FALSE(ReadWdsNote(0, text));
    Truncate("star\\wds\\wds.dat", 53);
    std::vector<WdsRecord> run;
    // The file was written with one record; once cut short it yields a count of 0 instead of a
    // partly filled record.
    EXPECT_EQ(ReadWdsRecords(0, run), 0);
    Truncate("star\\wds\\notessn.dat", 81);
    EXPECT_FALSE(ReadWdsSynonymNote("A     1", text));
}

TEST_F(StarDetailTest, HipparcosRecordsRoundTrip) {
    HipparcosRecord r;
    r.Hip = 87937;
    r.VMagnitude = 954;
    r.RA = 976190000;
    r.Dec = 17060000;
    r.Parallax = 549.01f;
    r.PmRA = -797.84f;
    r.PmDec = 10326.93f;
    r.ErrorRA = 121;
    // All sixteen bits set: the error must come back as 65535, not -1. CdZone, with 255, tests the
    // same for its field.
    r.ErrorDec = 0xFFFF;
    r.ErrorParallax = 158;
    r.ErrorPmRA = 1;
    r.ErrorPmDec = 2;
    r.GoodnessOfFit = -9999;
    r.BT = 11223;
    r.ErrorBT = 50;
    r.VT = 9540;
    r.ErrorVT = 17;
    r.BV = 1570;
    r.ErrorBV = 3;
    r.VI = 284;
    r.ErrorVI = 2;
    r.Hp = 9.9866f;
    r.ErrorHp = 0.002f;
    r.ScatterHp = 16;
    r.ObservationsHp = 129;
    r.HpMaximum = 997;
    r.HpMinimum = 1001;
    r.VariabilityPeriod = -9999.0f;
    r.CcdmRA = 17578;
    r.CcdmDec = 441;
    r.ReferenceComponent = 'A';
    r.OtherComponent = 'B';
    r.PositionAngle = 359;
    r.Separation = 123;
    r.ErrorSeparation = 4;
    r.MagnitudeDifference = 250;
    r.ErrorMagnitudeDifference = 9;
    r.VIReduction = 283;
    r.Hd = -1;
    r.Bd = 3653;
    r.Cd = -1;
    r.Cpd = 1234;
    r.BdZone = 4;
    r.BdSuffix = 'a';
    r.CdZone = 255;
    r.CpdZone = 188;
    r.PositionReference = '*';
    r.RejectedPercent = -1;
    r.TychoReference = '-';
    r.VIMethod = 'L';
    r.HpReference = 'B';
    r.SpectralType = "M4Ve";
    r.Flags1 = 0xDEADBEEF;
    r.Flags2 = 0x000003FF;
    // A second star with a far lower number leaves a wide gap in the index, which the refusals
    // below probe.
    HipparcosRecord other;
    other.Hip = 2;
    std::string error;
    ASSERT_TRUE(WriteHipparcosFiles(m_root, {other, r}, &error)) << error;

    HipparcosRecord back;
    ASSERT_TRUE(ReadHipparcosRecord(87937, back));
    // Both records are encoded again and compared as bytes, which covers each field the encoder
    // writes without naming it. A field the encoder left out would go unnoticed here; the direct
    // comparisons after it catch that for the fields they name.
    CBinaryWriter original, again;
    EncodeHipparcosRecord(r, original);
    EncodeHipparcosRecord(back, again);
    ASSERT_EQ(original.Size(), kHipparcosRecordSize);
    EXPECT_EQ(again.Bytes(), original.Bytes()) << "every field round trips";
    EXPECT_EQ(back.SpectralType, "M4Ve");
    EXPECT_EQ(back.Flags1, 0xDEADBEEFu);
    EXPECT_EQ(back.PmDec, 10326.93f);
    EXPECT_EQ(back.CpdZone, 188);
    ASSERT_TRUE(ReadHipparcosRecord(2, back));
    EXPECT_EQ(back.Hip, 2);

    // 1, 3 and 87936 lie within the index but have no star; 87938 is one past its end. The largest
    // int would overflow if the reader computed an offset from it in int arithmetic.
    for (int hip : {1, 3, 87936, 87938, 0, -1, std::numeric_limits<int>::max()})
        EXPECT_FALSE(ReadHipparcosRecord(hip, back)) << hip;  // entry 0, or outside HipId.idx
    // An index entry naming a record past Hip.dat.
    Truncate("star\\Hiparcos\\Hip.dat", kHipparcosRecordSize * 2 - 1);
    EXPECT_FALSE(ReadHipparcosRecord(87937, back));
    // The cut took one byte from the second record, and the first is still whole, so it stays
    // readable: the check here is made per record, not for the whole file.
    EXPECT_TRUE(ReadHipparcosRecord(2, back));
}

TEST_F(StarDetailTest, BrightStarRecordsAndRemarks) {
    // HR 7001 in the catalogue's columns, its remarks flag '*' in column 197.
    std::string vega =
        "7001  3Alp LyrBD+38 3238 172167 67174 699I  15140           183559.5+384341183656.3+384701 67.44 "
        "19.24 0.03";
    // Padding to 196 characters puts the flag at index 196, which is column 197 counted from 1.
    vega.resize(196, ' ');
    vega += '*';
    ASSERT_EQ(vega.size(), 197u);
    std::map<int, std::string> records = {{1, "   1          BD+44 4550"}, {7001, vega}};
    // Remarks of the neighbours 7000 and 7002 enclose those of 7001, so the search has to stop at
    // the right line on both sides.
    const std::vector<std::string> remarks = {
        " 7000 1C Some remark.",
        " 7001 1C Vega: first line.",
        " 7001 2D Vega: second line.",
        " 7002 1N Not Vega.",
    };
    std::string error;
    ASSERT_TRUE(WriteBsc5Files(m_root, records, remarks, &error)) << error;

    std::string record;
    bool hasRemarks = false;
    ASSERT_TRUE(ReadBsc5Record(7001, record, hasRemarks));
    // The record comes back with its line end, 197 + 2 characters.
    EXPECT_EQ(record, vega + "\r\n");
    EXPECT_TRUE(hasRemarks);
    std::string lines;
    int count = 0;
    ASSERT_TRUE(ReadBsc5Remarks(7001, lines, count));
    ASSERT_EQ(count, 2);
    // The remarks come as one string of fixed-size lines, each ending in its own CR LF, so line n
    // starts at n * kBsc5RemarkLineSize.
    ASSERT_EQ(lines.size(), 2 * kBsc5RemarkLineSize);
    EXPECT_EQ(lines.substr(0, 26), " 7001 1C Vega: first line.");
    EXPECT_EQ(lines.substr(kBsc5RemarkLineSize, 27), " 7001 2D Vega: second line.");
    EXPECT_EQ(lines.substr(kBsc5RemarkLineSize - 2, 2), "\r\n");

    ASSERT_TRUE(ReadBsc5Record(1, record, hasRemarks));
    EXPECT_FALSE(hasRemarks);
    EXPECT_FALSE(ReadBsc5Remarks(1, lines, count));
    // count held 2 from the previous star; a failed read must set it back to 0.
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(ReadBsc5Record(2, record, hasRemarks)) << "numbers inside the file are blank records";
    // 7002 is one past the last record. 72537 is 7001 + 65536, so a number cut to 16 bits would
    // wrongly find Vega.
    for (int hr : {0, -1, 7002, 72537})
        EXPECT_FALSE(ReadBsc5Record(hr, record, hasRemarks)) << hr;
    // One byte is missing from the last of the four lines, which belongs to 7002; the remarks of
    // 7001 are whole and are refused all the same.
    Truncate("star\\bsc5\\remarks.dat", 4 * kBsc5RemarkLineSize - 1);
    EXPECT_FALSE(ReadBsc5Remarks(7001, lines, count)) << "a partial last line refuses the file";
}

// ---- binary orbits ----

BinaryOrbitRecord Orbit(const char* designation, const char* period, const char* a, const char* i,
                        const char* node, const char* t, const char* e, const char* omega) {
    // The elements stay text, as the record stores them, and are turned into numbers when a
    // position is computed. That is how the tests can pass "", "nan" or "inf".
    BinaryOrbitRecord r;
    r.Designation = designation;
    r.Period = period;
    r.SemiMajorAxis = a;
    r.Inclination = i;
    r.Node = node;
    r.PeriastronEpoch = t;
    r.Eccentricity = e;
    r.PeriastronArgument = omega;
    return r;
}

TEST_F(StarDetailTest, OrbitSolutionsRoundTripAsSystems) {
    BinaryOrbitRecord first =
        Orbit("15232+3017", "41.623", "0.907", "59.025", "23.717", "1934.008", "0.2763", "219.907");
    first.Ads = 9617;
    first.Hd = 137107;
    first.Hip = 75312;
    first.PrimaryMagnitude = 564;
    first.SecondaryMagnitude = 595;
    first.Grade = 2;
    first.NoteIndex = 1;
    first.Flags = BinaryOrbitFlagAscendingNode | BinaryOrbitFlagSecondaryVariable;
    first.Spare = 77;
    // Records 1 to 3 share a designation and form one system; a single-solution system on either
    // side checks where the run stops.
    const std::vector<BinaryOrbitRecord> records = {
        Orbit("00000+0000", "1", "1", "0", "0", "2000", "0", "0"),
        first,
        Orbit("15232+3017", "41.585", "0.86", "58.3", "23.1", "1933.9", "0.27", "219"),
        Orbit("15232+3017", "41.6", "0.9", "59", "23", "1934", "0.28", "220"),
        Orbit("23595-0000", "100", "2", "90", "0", "1900", "0.5", "0"),
    };
    CTycho2Writer stars;
    Tycho2Record star;
    star.Tyc1 = 2563;
    star.Tyc2 = 1366;
    star.Flags = 1 | Tycho2FlagBinaryOrbit;
    stars.Add(star);
    std::string error;
    ASSERT_TRUE(stars.Save(m_root, &error)) << error;
    ASSERT_TRUE(WriteBinaryOrbitFiles(m_root, records, {"", "Eta CrB: note."}, {{star.Id(), 2}}, &error))
        << error;

    // The argument is the star's place in the Tycho-2 file. One star was saved, so 0 finds its
    // link to record 2, and 1 lies past the end.
    EXPECT_EQ(LookupBinaryOrbit(0), 2);
    EXPECT_EQ(LookupBinaryOrbit(1), -1);
    EXPECT_EQ(LookupBinaryOrbit(-1), -1);
    std::vector<BinaryOrbitRecord> run;
    std::string note;
    for (int index : {1, 2, 3}) {  // all three solutions, whichever the index names
        ASSERT_EQ(ReadBinaryOrbits(index, run, note), 3) << index;
        // NoteIndex was set on the first solution alone, yet the note arrives whichever solution
        // is named.
        EXPECT_EQ(note, "Eta CrB: note.");
        EXPECT_EQ(run[0].Period, "41.623");
        EXPECT_EQ(run[2].Period, "41.6");
    }
    // This refers into run and must be used before the next ReadBinaryOrbits call refills it.
    const BinaryOrbitRecord& back = run[0];
    CBinaryWriter original, again;
    EncodeBinaryOrbitRecord(first, original);
    EncodeBinaryOrbitRecord(back, again);
    ASSERT_EQ(original.Size(), kBinaryOrbitRecordSize);
    EXPECT_EQ(again.Bytes(), original.Bytes()) << "every field round trips";
    EXPECT_EQ(ReadBinaryOrbits(0, run, note), 1);
    // The note of the previous system must not linger when a system has none.
    EXPECT_EQ(note, "");
    EXPECT_EQ(ReadBinaryOrbits(4, run, note), 1);
    EXPECT_EQ(ReadBinaryOrbits(5, run, note), 0);
    EXPECT_EQ(ReadBinaryOrbits(-1, run, note), 0);
    // Only the fifth record loses a byte, but the read of the intact records 1 to 3 is refused
    // too.
    Truncate("star\\BinOrbit\\BinOrbit.dat", 5 * kBinaryOrbitRecordSize - 1);
    EXPECT_EQ(ReadBinaryOrbits(1, run, note), 0) << "a partial record refuses the file";
}

TEST(BinaryOrbitPositionTest, MeeusWorkedExample57a) {
    // Meeus, Astronomical Algorithms (2nd ed.), example 57.a: eta Coronae Borealis at 1980.0
    // (M = 37.788, E = 49.896 degrees) gives theta = 318.4 degrees and rho = 0.411".
    const BinaryOrbitRecord eta =
        Orbit("15232+3017", "41.623", "0.907", "59.025", "23.717", "1934.008", "0.2763", "219.907");
    // 20 * 365.25 = 7305 days before J2000 gives JD 2444240.0. The 45.992 years since periastron
    // make 397.788 degrees of mean anomaly, so one full turn must come off to reach the book's
    // 37.788.
    const double jd1980 = 2451545.0 - 20 * 365.25;  // t = 1980.0 Julian years
    double rho = 0, theta = 0;
    ASSERT_TRUE(BinaryOrbitPosition(eta, jd1980, rho, theta));
    constexpr double kBookTheta = 0.05;  // the book prints one decimal
    constexpr double kBookRho = 0.0005;  // and three
    EXPECT_NEAR(theta, 318.4, kBookTheta);
    EXPECT_NEAR(rho, 0.411, kBookRho);

    // Whole periods later the companion is back where it was.
    double rho2 = 0, theta2 = 0;
    // Three periods are about 45608.4 days. The date sum rounds, so the results are compared
    // within a tolerance.
    ASSERT_TRUE(BinaryOrbitPosition(eta, jd1980 + 3 * 41.623 * 365.25, rho2, theta2));
    constexpr double kPeriodic = 1e-7;
    EXPECT_NEAR(rho2, rho, kPeriodic);
    EXPECT_NEAR(theta2, theta, kPeriodic);
}

TEST(BinaryOrbitPositionTest, CircularOrbitKeepsTheProjectedRadius) {
    // e = 0: separation a sqrt(sin^2 u cos^2 i + cos^2 u), u = 2 pi (t - T) / P + omega.
    const BinaryOrbitRecord circle = Orbit("x", "10", "2.5", "60", "30", "2000", "0", "45");
    constexpr double kTolerance = 1e-9;
    // -123.4 years is more than twelve periods before periastron, so the mean anomaly starts out
    // negative.
    for (double years : {0.0, 1.3, 2.5, 7.77, -123.4}) {
        double rho = 0, theta = 0;
        ASSERT_TRUE(BinaryOrbitPosition(circle, 2451545.0 + years * 365.25, rho, theta));
        const double u = 2 * std::numbers::pi * years / 10 + 45 * std::numbers::pi / 180;
        const double cosI = std::cos(60 * std::numbers::pi / 180);
        EXPECT_NEAR(rho, 2.5 * std::sqrt(std::sin(u) * std::sin(u) * cosI * cosI + std::cos(u) * std::cos(u)),
                    kTolerance)
            << years;
        EXPECT_GE(theta, 0.0);
        EXPECT_LT(theta, 360.0);
    }
}

TEST(BinaryOrbitPositionTest, HighEccentricityStillSolvesKeplersEquation) {
    // Near e = 1 the iteration must still converge everywhere in the orbit; the position then
    // satisfies r = a (1 - e cos E) >= a (1 - e).
    for (const char* e : {"0.9", "0.99", "0.999", "0.9999"}) {
        // Inclination 0 leaves the orbit unprojected, so rho equals the true distance r and must
        // stay between 1 - e and 1 + e.
        const BinaryOrbitRecord orbit = Orbit("x", "50", "1", "0", "0", "2000", e, "0");
        // 200 steps of a quarter year cover one period. Step 0 is periastron, where convergence is
        // hardest and rho equals 1 - e; step 100 is apastron, with 1 + e.
        for (int step = 0; step < 200; ++step) {
            double rho = 0, theta = 0;
            ASSERT_TRUE(BinaryOrbitPosition(orbit, 2451545.0 + step * 50 * 365.25 / 200, rho, theta))
                << e << " " << step;
            EXPECT_GE(rho, 1 - std::stod(e) - 1e-9);
            EXPECT_LE(rho, 1 + std::stod(e) + 1e-9);
        }
    }
}

TEST(BinaryOrbitPositionTest, RefusesOrbitsThatAreNoOrbits) {
    // The orbit of the worked example, which is known to give a position; each case spoils one
    // value, so a refusal can be traced to that value.
    const BinaryOrbitRecord good =
        Orbit("x", "41.623", "0.907", "59.025", "23.717", "1934.008", "0.2763", "219.907");
    struct Case {
        const char* what;
        BinaryOrbitRecord record;
        double jd;
    };
    std::vector<Case> cases;
    // The pointer to member picks the text field to overwrite in a fresh copy of good, leaving
    // good itself intact for the next case.
    const auto with = [&](const char* what, std::string BinaryOrbitRecord::*field, const char* value) {
        BinaryOrbitRecord r = good;
        r.*field = value;
        cases.push_back({what, r, 2451545.0});
    };
    with("period 0", &BinaryOrbitRecord::Period, "0");
    with("period blank", &BinaryOrbitRecord::Period, "");
    with("eccentricity 1", &BinaryOrbitRecord::Eccentricity, "1.0");
    with("eccentricity above 1", &BinaryOrbitRecord::Eccentricity, "1.5");
    with("negative eccentricity", &BinaryOrbitRecord::Eccentricity, "-0.1");
    // Comparisons with NaN are false, so a range check written as e < 0 or e >= 1 would let it
    // through.
    with("eccentricity NaN", &BinaryOrbitRecord::Eccentricity, "nan");
    with("inclination infinite", &BinaryOrbitRecord::Inclination, "inf");
    with("epoch NaN", &BinaryOrbitRecord::PeriastronEpoch, "NaN");
    // 1e-320 is greater than zero and passes a sign check, but dividing the 65.992 years since
    // periastron by it exceeds the range of a double.
    with("period so small that M overflows", &BinaryOrbitRecord::Period, "1e-320");
    cases.push_back({"date NaN", good, std::numeric_limits<double>::quiet_NaN()});
    cases.push_back({"date infinite", good, std::numeric_limits<double>::infinity()});
    for (const Case& c : cases) {
        // -7 is neither a possible separation nor an angle in 0 to 360, so finding it afterwards
        // shows that a refusal leaves both outputs untouched, unlike the text readers above, which
        // clear theirs.
        double rho = -7, theta = -7;
        EXPECT_FALSE(BinaryOrbitPosition(c.record, c.jd, rho, theta)) << c.what;
        EXPECT_EQ(rho, -7) << c.what;
        EXPECT_EQ(theta, -7) << c.what;
    }
}

}  // namespace
