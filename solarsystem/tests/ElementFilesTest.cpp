// The element files: astorb.dat and mpcorb.dat on fixtures laid out field by field by a writer of
// the test's own (the published column layouts), the catalogues' text files through their writer
// and back, the selections, the records that are refused, the shipped files and the default copy.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ElementFiles.h"
#include "SmallBodyOrbit.h"
#include "TestEnvironment.h"
#include "Utility.h"

namespace fs = std::filesystem;

namespace {

// Stores the bytes in binary mode, so "\n" and "\r\n" fixtures reach the reader exactly as built.
// The stream is a temporary that closes at the end of its statement, so the file is complete
// before its path is returned.
std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = MakeScratchFolder("elements") + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Puts text into a line at a 0-based column, right-aligned in a field of `width` (left-aligned
// when width is negative), growing the line with blanks.
void Put(std::string& line, size_t column, int width, const std::string& text) {
    // The sign of width carries only the alignment; the magnitude is the field length.
    const size_t w = static_cast<size_t>(std::abs(width));
    // The test w > text.size() keeps the unsigned subtraction from wrapping to a huge count. Text
    // longer than its field is not cut: replace() then puts in more characters than it takes out
    // and pushes everything to the right of the field out of its column, so callers must pass text
    // that fits.
    std::string field = width < 0 ? text + std::string(w > text.size() ? w - text.size() : 0, ' ')
                                  : std::string(w > text.size() ? w - text.size() : 0, ' ') + text;
    if (line.size() < column + w) line.resize(column + w, ' ');
    line.replace(column, w, field);
}

std::string Fixed(double v, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// The orbit the writers lay out and the readers are checked against. Number 0 stands for an
// unnumbered body, the angles are in degrees, a is in AU, and the epoch is a whole day.
struct Orbit {
    int number;
    std::string name;
    double H, G;
    int year, month, day;
    double M, w, node, i, e, a;
};

// One astorb.dat record of 266 characters and its line end, fields at the published offsets.
std::string AstorbRecord(const Orbit& o, const char* lineEnd) {
    // Starting from 266 blanks means that no field below has to grow the record, so its length
    // stays fixed: 267 bytes with "\n", 268 with "\r\n". The damaged-file test relies on this when
    // it computes byte offsets.
    std::string rec(266, ' ');
    // An unnumbered body leaves the field blank, and the reader is expected to return number 0 for
    // it.
    if (o.number > 0) Put(rec, 0, 5, std::to_string(o.number));
    Put(rec, 6, -18, o.name);
    Put(rec, 41, 5, Fixed(o.H, 2));
    Put(rec, 47, 5, Fixed(o.G, 2));
    char epoch[16];
    std::snprintf(epoch, sizeof epoch, "%04d%02d%02d", o.year, o.month, o.day);
    Put(rec, 105, 8, epoch);
    Put(rec, 114, 10, Fixed(o.M, 6));
    Put(rec, 125, 10, Fixed(o.w, 6));
    Put(rec, 136, 10, Fixed(o.node, 6));
    Put(rec, 147, 9, Fixed(o.i, 6));
    Put(rec, 157, 10, Fixed(o.e, 8));
    Put(rec, 168, 12, Fixed(o.a, 8));
    // Other fields of the layout (arc, observations, dates) stand in the rest of the record.
    Put(rec, 190, 10, "20220809");
    return rec + lineEnd;
}

// The packed form of a date: century letter, year, month and day characters.
std::string Packed(int year, int month, int day) {
    // Values from 10 on go on as letters, so month 12 is C, day 17 is H and day 31 is V.
    auto digit = [](int n) { return static_cast<char>(n < 10 ? '0' + n : 'A' + n - 10); };
    std::string p;
    // The letter counts centuries from A = 10: 2022 / 100 = 20 gives 'A' + 10 = K, and 1899 gives
    // I. With the two year digits, 2022 August 9 becomes K2289.
    p += static_cast<char>('A' + year / 100 - 10);
    p += static_cast<char>('0' + year / 10 % 10);
    p += static_cast<char>('0' + year % 10);
    p += digit(month);
    p += digit(day);
    return p;
}

// One mpcorb.dat line in the MPC's export layout (1-based columns as published).
std::string MpcorbLine(const Orbit& o, const std::string& designation, const std::string& hText,
                       const std::string& gText) {
    std::string line;
    // Turns an inclusive 1-based column range into the 0-based start and width that Put takes:
    // columns 9 to 13 become start 8, width 5. A left-aligned field is passed on as a negative
    // width.
    auto col = [&line](int first, int last, const std::string& text, bool left = false) {
        Put(line, static_cast<size_t>(first - 1), left ? -(last - first + 1) : last - first + 1, text);
    };
    col(1, 7, designation, true);
    col(9, 13, hText);
    col(15, 19, gText);
    col(21, 25, Packed(o.year, o.month, o.day));
    col(27, 35, Fixed(o.M, 5));
    col(38, 46, Fixed(o.w, 5));
    col(49, 57, Fixed(o.node, 5));
    col(60, 68, Fixed(o.i, 5));
    col(71, 79, Fixed(o.e, 7));
    // The same value goes into each record because no test compares it. It stands between e and a,
    // so a reader that took the wrong column for a would get 0.2141 and fail ExpectSameOrbit.
    col(81, 91, Fixed(0.2141, 8));
    col(93, 103, Fixed(o.a, 7));
    col(106, 106, "0");
    col(108, 116, "MPO123456");
    col(118, 122, "7330");
    col(124, 126, "125");
    col(128, 136, "1801-2024");
    col(138, 141, "0.80");
    col(143, 145, "M-v");
    col(147, 149, "30k");
    col(151, 160, "MPCLINUX", true);
    col(162, 165, "4000");
    col(167, 174, o.number ? std::string("(").append(std::to_string(o.number)).append(")") : "");
    col(175, 194, o.name, true);
    col(195, 202, "20241101");
    // The line is 202 characters long and has no line end; the callers add one when they build a
    // file, while ParseMpcorbLine gets the line bare.
    return line;
}

// The tests depend on the order and values here. The numbers ascend and straddle the limit of 100,
// with the unnumbered body last; the axes of Dike (2.666) and Helena (2.584) are the two ends of
// the tested range, and no other axis lies between them. Some tests also pick records by index.
const std::vector<Orbit> kOrbits = {
    {1, "Ceres", 3.33, 0.12, 2022, 8, 9, 334.32717, 73.531625, 80.266436, 10.586795, 0.07863576, 2.766619},
    {2, "Pallas", 4.12, 0.11, 2022, 8, 9, 315.091112, 310.842624, 172.917905, 34.927141, 0.22998645,
     2.7694633},
    {99, "Dike", 9.4, 0.15, 2021, 7, 5, 12.5, 196.1, 41.6, 13.85, 0.196, 2.666},
    {100, "Hekate", 7.7, 0.15, 2021, 7, 5, 221.3, 184.4, 127.2, 6.43, 0.166, 3.087},
    {101, "Helena", 8.4, 0.15, 2021, 7, 5, 95.0, 348.3, 343.3, 10.2, 0.138, 2.584},
    {0, "2010 AB123", 11.1, 0.15, 2020, 12, 17, 45.5, 12.0, 150.0, 5.0, 0.31, 3.01},
};

// The tolerance covers the rounding of the layout under test. H and G have two decimals in both
// layouts, hence the fixed half unit of 0.005. Records from the two foreign catalogues must arrive
// unflagged, with a blank in flag.
void ExpectSameOrbit(const AsteroidElements& r, const Orbit& o, double tolerance) {
    EXPECT_EQ(r.number, o.number);
    EXPECT_STREQ(r.name, o.name.c_str());
    EXPECT_EQ(r.epochYear, o.year);
    EXPECT_EQ(r.epochMonth, o.month);
    EXPECT_EQ(r.epochDay, o.day);
    EXPECT_NEAR(r.meanAnomaly, o.M, tolerance);
    EXPECT_NEAR(r.argPerihelion, o.w, tolerance);
    EXPECT_NEAR(r.ascendingNode, o.node, tolerance);
    EXPECT_NEAR(r.inclination, o.i, tolerance);
    EXPECT_NEAR(r.eccentricity, o.e, tolerance);
    EXPECT_NEAR(r.semiMajorAxis, o.a, tolerance);
    EXPECT_NEAR(r.absMagH, o.H, 0.005);
    EXPECT_NEAR(r.slopeG, o.G, 0.005);
    EXPECT_EQ(r.flag, ' ');
}

// The records follow each other in the order of kOrbits without a header, so record k starts at
// byte k * 267 when the line end is "\n".
std::string Astorb(const char* lineEnd) {
    std::string bytes;
    for (const Orbit& o : kOrbits)
        bytes += AstorbRecord(o, lineEnd);
    return bytes;
}

TEST(Astorb, LfAndCrLfRecordsGiveTheSameElements) {
    // For astorb.dat and mpcorb.dat a selection of {0} takes each valid record.
    // ReadAsteroidCatalog gives the same {0} another meaning: there it keeps the flagged records
    // only.
    const AsteroidSelection all{0};
    std::vector<AsteroidElements> lf, crlf;
    ASSERT_TRUE(ReadAstorb(Write("lf.dat", Astorb("\n")), all, lf));
    ASSERT_TRUE(ReadAstorb(Write("crlf.dat", Astorb("\r\n")), all, crlf));
    ASSERT_EQ(lf.size(), kOrbits.size());
    ASSERT_EQ(crlf.size(), kOrbits.size());
    for (size_t k = 0; k < kOrbits.size(); ++k) {
        // The fixture's decimals hold every digit of kOrbits, so nothing is rounded away and the
        // tolerance can be this tight.
        ExpectSameOrbit(lf[k], kOrbits[k], 1e-9);
        ExpectSameOrbit(crlf[k], kOrbits[k], 1e-9);
    }
}

TEST(Astorb, FirstNumbersUpToTheLimitAndNothingAfter) {
    std::vector<AsteroidElements> out;
    // Mode 1 reads from the start until the limit is reached: 1, 2, 99 and 100 are kept, then 101
    // and the unnumbered body after it are left out.
    ASSERT_TRUE(ReadAstorb(Write("limit.dat", Astorb("\n")), AsteroidSelection{1, 100}, out));
    ASSERT_EQ(out.size(), 4u) << "1, 2, 99 and the first numbered 100 or more";
    EXPECT_EQ(out.back().number, 100);
    // The semi-major axis range keeps both ends.
    ASSERT_TRUE(ReadAstorb(Write("range.dat", Astorb("\n")), AsteroidSelection{2, 0, 2.584, 2.666}, out));
    // The same vector held four records before this call, so a size of 2 also shows that the
    // reader replaces the contents instead of appending.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].number, 99);
    EXPECT_EQ(out[1].number, 101);
    // A mode that selects nothing is no failure: the call returns true with an empty list.
    ASSERT_TRUE(ReadAstorb(Write("none.dat", Astorb("\n")), AsteroidSelection{7}, out));
    EXPECT_TRUE(out.empty());
}

TEST(Astorb, FilesThatAreNotAstorbAreNotRead) {
    std::vector<AsteroidElements> out;
    const AsteroidSelection all{0};
    // Too short for one record; a first record whose line end is elsewhere.
    EXPECT_TRUE(ReadAstorb(Write("short.dat", Astorb("\n").substr(0, 266)), all, out));
    // A true result tells only that the file could be opened, not that it held records; the
    // missing file further down is the case that gives false. Callers have to look at the list as
    // well.
    EXPECT_TRUE(out.empty());
    // One blank in front moves the first line end from byte 266 to 267, which is enough for the
    // whole file to be refused.
    EXPECT_TRUE(ReadAstorb(Write("other.dat", std::string(" ").append(Astorb("\n"))), all, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ReadAstorb(MakeScratchFolder("elements") + "/missing.dat", all, out));
    // A record cut short ends the reading; one whose eccentricity reads 1.2 or whose axis does
    // not read as a number is skipped.
    std::string bytes = Astorb("\n");
    // Byte 267 + 157 is the eccentricity of the second record (Pallas), and 2 * 267 + 168 is the
    // axis of the third (Dike). Both replacements are as long as the fields they overwrite, so the
    // later records keep their offsets.
    bytes.replace(267 + 157, 10, "1.20000000");
    bytes.replace(2 * 267 + 168, 12, "  abcdefghij");
    // These 200 blanks are less than one record of 267 bytes, so they form the cut-off record at
    // the end.
    bytes += std::string(200, ' ');
    ASSERT_TRUE(ReadAstorb(Write("damaged.dat", bytes), all, out));
    ASSERT_EQ(out.size(), kOrbits.size() - 2);
    // With Pallas and Dike skipped, Hekate (100) follows Ceres directly.
    EXPECT_EQ(out[1].number, 100);
}

// Builds a whole file: a header with a title, a line of five dashes, column names and the long
// rule line, then one line for each orbit. The five dashes do not count as the rule, which is why
// removing the long line leaves a file without records.
std::string Mpcorb() {
    std::string text =
        "MINOR PLANET CENTER ORBIT DATABASE (MPCORB)\n"
        "-----\n"
        "Des'n     H     G   Epoch     M        Peri.      Node       Incl.       e            n           "
        "a\n"
        "-----------------------------------------------------------------------------------------------\n";
    for (size_t k = 0; k < kOrbits.size(); ++k) {
        const Orbit& o = kOrbits[k];
        // A number is padded with zeros to five digits, so 99 becomes 00099. The unnumbered body
        // gets a designation that is not a plain number, and must be read as number 0.
        const std::string designation =
            o.number ? std::string(5 - std::to_string(o.number).size(), '0') + std::to_string(o.number)
                     : "K10A23B";
        text += MpcorbLine(o, designation, Fixed(o.H, 2), Fixed(o.G, 2)) + "\n";
        // After the second record come an empty line and a line too short to be a record; the
        // reader must pass over both and still find the four orbits that follow.
        if (k == 1) text += "\nshort line\n";
    }
    return text;
}

TEST(Mpcorb, HeaderSkippedRecordsReadAndPackedEpochs) {
    std::vector<AsteroidElements> out;
    ASSERT_TRUE(ReadMpcorb(Write("mpcorb.dat", Mpcorb()), AsteroidSelection{0}, out));
    ASSERT_EQ(out.size(), kOrbits.size());
    for (size_t k = 0; k < kOrbits.size(); ++k)
        ExpectSameOrbit(out[k], kOrbits[k], 6e-6);  // the layout's five decimals
    ASSERT_TRUE(ReadMpcorb(Write("mpcorb-limit.dat", Mpcorb()), AsteroidSelection{1, 100}, out));
    EXPECT_EQ(out.size(), 4u);
    // Without the rule line nothing is a record.
    std::string noRule = Mpcorb();
    // Searching for six dashes passes over the header line of five. The + 1 steps over the
    // newline, so rule is the first dash, and the erase below takes the line together with its own
    // newline.
    const size_t rule = noRule.find("\n------") + 1;
    noRule.erase(rule, noRule.find('\n', rule) - rule + 1);
    ASSERT_TRUE(ReadMpcorb(Write("mpcorb-norule.dat", noRule), AsteroidSelection{0}, out));
    EXPECT_TRUE(out.empty());
}

TEST(Mpcorb, ZeroOrBlankHAndGAreReplaced) {
    std::vector<AsteroidElements> out;
    const Orbit& o = kOrbits[2];
    // Ten dashes are enough to end the header. The first record has zeros in H and G, the second
    // has blanks, and both must come out with the same substitutes, 49.9 and 0.15.
    const std::string text = "----------\n" + MpcorbLine(o, "00099", " 0.00", " 0.00") + "\n" +
                             MpcorbLine(o, "00099", "", "") + "\n";
    ASSERT_TRUE(ReadMpcorb(Write("mpcorb-hg.dat", text), AsteroidSelection{0}, out));
    ASSERT_EQ(out.size(), 2u);
    for (const AsteroidElements& r : out) {
        EXPECT_EQ(r.absMagH, 49.9);
        EXPECT_EQ(r.slopeG, 0.15);
    }
}

TEST(Mpcorb, PackedDates) {
    struct Case {
        const char* packed;
        bool ok;
        int year, month, day;
    };
    // The refused forms are month and day 0 (K2400), month 13 (K24D1), a lower-case century letter
    // (k07A1) and a text of four characters (K07A). The accepted I99C9 and J9611 cover the
    // centuries 18 and 19.
    for (const Case& c :
         {Case{"K07A1", true, 2007, 10, 1}, Case{"J9611", true, 1996, 1, 1},
          Case{"K24CV", true, 2024, 12, 31}, Case{"I99C9", true, 1899, 12, 9}, Case{"K2400", false, 0, 0, 0},
          Case{"K24D1", false, 0, 0, 0}, Case{"k07A1", false, 0, 0, 0}, Case{"K07A", false, 0, 0, 0}}) {
        int year = 0, month = 0, day = 0;
        EXPECT_EQ(UnpackMpcDate(c.packed, year, month, day), c.ok) << c.packed;
        // After a refusal the three outputs are not checked, so callers should not count on their
        // values.
        if (!c.ok) continue;
        EXPECT_EQ(year, c.year) << c.packed;
        EXPECT_EQ(month, c.month) << c.packed;
        EXPECT_EQ(day, c.day) << c.packed;
    }
    // Through a record: the epoch K07A1 is 2007 October 1.0.
    Orbit o = kOrbits[0];
    o.year = 2007, o.month = 10, o.day = 1;
    AsteroidElements r;
    ASSERT_TRUE(ParseMpcorbLine(MpcorbLine(o, "00001", "3.33", "0.12"), r));
    EXPECT_EQ(r.epochYear, 2007);
    EXPECT_EQ(r.epochMonth, 10);
    EXPECT_EQ(r.epochDay, 1.0);
}

// ---- The program's own text files ----

TEST(OwnCatalogues, AsteroidRecordsSurviveTheWriterAndSelections) {
    std::vector<AsteroidElements> records;
    for (const Orbit& o : kOrbits) {
        AsteroidElements r;
        r.number = o.number;
        SetSmallBodyName(r.name, o.name);
        // Odd numbers are flagged: 1, 99 and 101. The unnumbered body counts as even, which leaves
        // the three records that the flagged selection expects below.
        r.flag = o.number % 2 ? 'A' : ' ';
        r.epochYear = static_cast<int16_t>(o.year);
        r.epochMonth = static_cast<int16_t>(o.month);
        // A quarter day is exact in binary and needs only two decimals, so the epoch can be
        // compared for equality after the trip through text.
        r.epochDay = o.day + 0.25;
        r.meanAnomaly = o.M, r.semiMajorAxis = o.a, r.eccentricity = o.e;
        r.argPerihelion = o.w, r.ascendingNode = o.node, r.inclination = o.i;
        r.absMagH = o.H, r.slopeG = o.G;
        records.push_back(r);
    }
    // The text has 33 characters, and the cut to 31 drops just the two exclamation marks.
    SetSmallBodyName(records[0].name, "A name of thirty-one characters!!");  // cut to 31
    const std::string path = MakeScratchFolder("own") + "/asteroid.cat";
    FileSaveError error;
    ASSERT_TRUE(WriteAsteroidCatalog(path, records, &error)) << error.Reason();
    std::vector<AsteroidElements> back;
    ElementFileSummary summary;
    // A null selection reads the entire catalogue. The summary is optional; the calls further down
    // leave it out.
    ASSERT_TRUE(ReadAsteroidCatalog(path, nullptr, back, &summary));
    ASSERT_EQ(back.size(), records.size());
    EXPECT_EQ(summary.records, static_cast<int>(records.size()));
    EXPECT_EQ(summary.foreign, 0);
    EXPECT_STREQ(back[0].name, "A name of thirty-one characters");
    for (size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(back[k].number, records[k].number);
        EXPECT_EQ(back[k].flag, records[k].flag);
        EXPECT_EQ(back[k].epochDay, records[k].epochDay);
        // The writer's decimals: M to 1e-6 degree, a 1e-7 AU, e 1e-8, H and G 0.01.
        EXPECT_NEAR(back[k].meanAnomaly, records[k].meanAnomaly, 5e-7);
        EXPECT_NEAR(back[k].semiMajorAxis, records[k].semiMajorAxis, 5e-8);
        EXPECT_NEAR(back[k].eccentricity, records[k].eccentricity, 5e-9);
        EXPECT_NEAR(back[k].inclination, records[k].inclination, 5e-7);
        EXPECT_NEAR(back[k].absMagH, records[k].absMagH, 0.005);
        // Written again, the line is the same.
        EXPECT_EQ(FormatAsteroidCatalogLine(back[k]), FormatAsteroidCatalogLine(records[k]));
    }
    // The selections of the own catalogue: the flagged ones, the first up to 100.
    const AsteroidSelection flagged{0};
    // Here {0} keeps the records whose flag is 'A', whatever their number.
    ASSERT_TRUE(ReadAsteroidCatalog(path, &flagged, back));
    ASSERT_EQ(back.size(), 3u);
    for (const AsteroidElements& r : back)
        EXPECT_EQ(r.flag, 'A');
    const AsteroidSelection first{1, 100};
    ASSERT_TRUE(ReadAsteroidCatalog(path, &first, back));
    EXPECT_EQ(back.size(), 4u);
}

// A line of the own asteroid catalogue laid out by column: flag, number, name, then the fields.
std::string OwnLine(char flag, int number, const std::string& name, const std::string& fields) {
    // The flag is column 0, the number is right-aligned in columns 1 to 6, and the name is
    // left-aligned in 8 to 38, which matches the limit of 31 characters. The fields start at
    // column 40; column 39 stays blank as the separator.
    std::string line(1, flag);
    Put(line, 1, 6, std::to_string(number));
    Put(line, 8, -31, name);
    Put(line, 40, -static_cast<int>(fields.size()), fields);
    return line;
}

TEST(OwnCatalogues, CommentsShortAndBrokenLinesAreCountedApart) {
    const std::string good =
        OwnLine('A', 7, "Iris", "2022 08  9.000 274.5 2.3865 0.2297 145.3 259.5 5.52 5.64 0.15");
    // The two copies of the good line are the two records, one ending in "\r\n" and one at the end
    // of the file. Cutting it to 60 characters keeps the date and the mean anomaly and loses the
    // rest. That line, the short one, e = 1.5, a = -2.38 and the mean anomaly "nan" make up the
    // five foreign lines.
    const std::string text =
        "; a comment\n"
        "\n" +
        good + "\r\n" + "A     8 Flora\n" +                                              // short
        good.substr(0, 60) + "\n" +                                                      // fields cut
        OwnLine('A', 9, "Metis", "2022 08 9.0 6.2 2.38 1.5 6 68 5.5 6.3 0.17") + "\n" +  // e >= 1
        OwnLine('A', 10, "Hygiea", "2022 08 9.0 6.2 -2.38 0.1 6 68 5.5 6.3 0.17") + "\n" +
        OwnLine('A', 11, "Parthenope", "2022 08 9.0 nan 2.38 0.1 6 68 5.5 6.3 0.17") + "\n" +
        good;  // no line end at the end
    std::vector<AsteroidElements> out;
    ElementFileSummary s;
    ASSERT_TRUE(ReadAsteroidCatalog(Write("mixed.cat", text), nullptr, out, &s));
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(s.records, 2);
    EXPECT_EQ(s.comments, 1);
    EXPECT_EQ(s.blank, 1);
    EXPECT_EQ(s.foreign, 5);
    EXPECT_STREQ(out[0].name, "Iris");
    EXPECT_EQ(out[0].number, 7);
    EXPECT_EQ(out[0].flag, 'A');
    EXPECT_DOUBLE_EQ(out[0].slopeG, 0.15);
}

TEST(OwnCatalogues, CometRecordsSurviveTheWriterAndTheIntervalKeepsItsEnds) {
    std::vector<CometElements> records(3);
    const char* names[] = {"C/2022 E3 (ZTF)", "2P/Encke", "2I/Borisov"};
    // This is 2022 August 9, 0h, the perihelion date given to each comet at first, so the offsets
    // set below are days before the reading time.
    const double jdTT = 2459800.5;
    for (size_t k = 0; k < 3; ++k) {
        CometElements& c = records[k];
        SetSmallBodyName(c.name, names[k]);
        c.flag = k == 1 ? 'A' : ' ';
        c.periYear = 2022, c.periMonth = 8, c.periDay = 9.0;
        c.periDistance = 1.11 + k, c.eccentricity = k == 2 ? 3.3566360 : 0.9994;
        c.argPerihelion = 145.8, c.ascendingNode = 302.6, c.inclination = 109.2;
        c.absMagH = 10.5, c.slopeK = 4.0;
    }
    // Perihelion exactly 180 days before the reading time, and 180.5 days.
    records[0].periDay = 9.0 - 180;  // day -171 of August is 180 days earlier
    // The day becomes -171.5. Such days have to pass through the writer and reader unchanged,
    // because periJD is counted on from the first of the month even for days below 1.
    records[2].periDay = 9.0 - 180.5;
    const std::string path = MakeScratchFolder("own") + "/comet.cat";
    ASSERT_TRUE(WriteCometCatalog(path, records));
    std::vector<CometElements> back;
    ASSERT_TRUE(ReadCometCatalog(path, nullptr, back));
    ASSERT_EQ(back.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_STREQ(back[k].name, names[k]);
        EXPECT_EQ(back[k].flag, records[k].flag);
        EXPECT_NEAR(back[k].eccentricity, records[k].eccentricity, 5e-8);
        EXPECT_EQ(FormatCometCatalogLine(back[k]), FormatCometCatalogLine(records[k]));
    }
    EXPECT_DOUBLE_EQ(back[1].periJD, jdTT);
    EXPECT_DOUBLE_EQ(back[0].periJD, jdTT - 180);
    // Mode 1 keeps perihelia within 180 days of jdTT, the limit included: the first comet at
    // exactly 180 days and the second at 0 days stay, the third at 180.5 days goes.
    const CometSelection interval{1, 180, jdTT};
    ASSERT_TRUE(ReadCometCatalog(path, &interval, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_STREQ(back[0].name, names[0]);
    EXPECT_STREQ(back[1].name, names[1]);
    const CometSelection flagged{0, 0, jdTT};
    ASSERT_TRUE(ReadCometCatalog(path, &flagged, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_STREQ(back[0].name, "2P/Encke");
}

TEST(OwnCatalogues, CometLinesThatGiveNoOrbitAreSkipped) {
    const std::string ok =
        "2P/Encke                                     A 2023 10 21.9963 0.3374560 0.8479710 187.0986 "
        "334.2307  11.4366 11.5  6.0";
    std::string qZero = ok, eNegative = ok;
    // Both replacements have the length of the original number, so the other fields stay in their
    // columns and only q = 0 or the negative e can cause the refusal.
    qZero.replace(qZero.find("0.3374560"), 9, "0.0000000");
    eNegative.replace(eNegative.find("0.8479710"), 9, "-.8479710");
    std::vector<CometElements> out;
    ElementFileSummary s;
    ASSERT_TRUE(ReadCometCatalog(Write("comets.cat", ok + "\n" + qZero + "\n" + eNegative + "\n" +
                                                         ok.substr(0, 50) + "\n;x\n" + ok + "\n"),
                                 nullptr, out, &s));
    EXPECT_EQ(out.size(), 2u);
    // The foreign lines are q = 0, e = -0.847971 and the line cut to 50 characters. The line ";x"
    // is a comment, and the two intact lines are read.
    EXPECT_EQ(s.foreign, 3);
    EXPECT_EQ(s.comments, 1);
    EXPECT_EQ(out[0].flag, 'A');
    EXPECT_DOUBLE_EQ(out[0].slopeK, 6.0);
}

// ---- The shipped files ----

TEST(ShippedFiles, CountsOrderAndOrbits) {
    const std::string root = SourceRoot() + "/data/root/Data/";
    std::vector<AsteroidElements> asteroids;
    ElementFileSummary s;
    ASSERT_TRUE(ReadAsteroidCatalog(root + "asteroid.cat", nullptr, asteroids, &s));
    EXPECT_EQ(asteroids.size(), 7098u);
    EXPECT_EQ(s.foreign, 0);
    int unnumbered = 0, previous = 0;
    bool ordered = true;
    for (const AsteroidElements& a : asteroids) {
        if (a.number == 0) {
            ++unnumbered;
        } else {
            // A numbered asteroid after an unnumbered one breaks the order, and so does a repeated
            // number, because the comparison is strict.
            ordered = ordered && unnumbered == 0 && a.number > previous;
            previous = a.number;
        }
    }
    EXPECT_TRUE(ordered) << "numbered ascending, all before the unnumbered";
    EXPECT_EQ(unnumbered, 3290);
    EXPECT_STREQ(asteroids[0].name, "Ceres");
    EXPECT_EQ(asteroids[0].epochYear, 2022);
    EXPECT_EQ(asteroids[0].epochMonth, 8);
    EXPECT_EQ(asteroids[0].epochDay, 9.0);
    const AsteroidSelection first{1, 100};
    ASSERT_TRUE(ReadAsteroidCatalog(root + "asteroid.cat", &first, asteroids));
    // A gap among the low numbers would make this count smaller than 100.
    EXPECT_EQ(asteroids.size(), 100u);

    std::vector<CometElements> comets;
    ASSERT_TRUE(ReadCometCatalog(root + "comet.cat", nullptr, comets, &s));
    EXPECT_EQ(comets.size(), 952u);
    EXPECT_EQ(s.foreign, 0);
    int hyperbolic = 0, parabolic = 0;
    double largest = 0;
    for (const CometElements& c : comets) {
        // Each comparison adds 0 or 1. The test for exactly 1 works because 1 is represented
        // exactly in a double.
        hyperbolic += c.eccentricity > 1;
        parabolic += c.eccentricity == 1;
        largest = std::max(largest, c.eccentricity);
    }
    EXPECT_EQ(hyperbolic, 85);
    EXPECT_EQ(parabolic, 3);
    EXPECT_DOUBLE_EQ(largest, 3.356636);
}

TEST(ShippedFiles, TheDefaultCatalogueIsCopiedOnceAndNeverOver) {
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    std::string target;
    GetDataFileName("comet.cat", target);
    // Removes what an earlier run may have left, since an existing file would keep the copy from
    // being made; remove() does not mind if there is none.
    fs::remove(target);
    EXPECT_EQ(DefaultElementFile("comet.cat"), target);
    std::vector<CometElements> comets;
    ASSERT_TRUE(ReadCometCatalog(target, nullptr, comets));
    EXPECT_EQ(comets.size(), 952u);
    // The user's own file stays as it is.
    std::ofstream(target, std::ios::trunc) << "; mine\n";
    // The second call must return the same path without touching the one-line file, although the
    // shipped catalogue is still within reach.
    EXPECT_EQ(DefaultElementFile("comet.cat"), target);
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "; mine\n");
    // Nothing shipped: the path, and no file.
    StoreDataRoot(MakeScratchFolder("empty-root").c_str());
    std::string other;
    GetDataFileName("asteroid.cat", other);
    fs::remove(other);
    EXPECT_EQ(DefaultElementFile("asteroid.cat"), other);
    EXPECT_FALSE(fs::exists(other));
    // The folder of the copied file is searched after all the calls, both those that found a
    // shipped file and the one that did not.
    for (const auto& entry : fs::directory_iterator(fs::path(target).parent_path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "a temporary file was left behind";
}

}  // namespace
