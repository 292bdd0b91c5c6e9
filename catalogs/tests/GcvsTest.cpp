// GCVS files and CMappedCatalog: record round trips, zone selection at the RA seam and the pole,
// the zone walk against a scan of every record, class descriptions, and damaged files.
#include "GcvsWriter.h"
#include "MappedCatalog.h"
#include "StarCatalog.h"
#include "StarTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

namespace {

// Radians in one degree. SelectZones takes its window in radians, while GcvsZoneOf takes degrees,
// so only window limits are multiplied by this.
constexpr double kDegree = std::numbers::pi / 180.0;

// Builds a record with a blank component letter. Positions are stored as integers in hundredths of
// an arc second, 360000 to the degree: Dec -10 becomes -3600000. The casts drop any fraction.
GcvsRecord Variable(int constellation, int code, double raDegrees, double decDegrees) {
    return MakeGcvsRecord(constellation, ' ', static_cast<int16_t>(code),
                          static_cast<uint32_t>(raDegrees * 360000.0),
                          static_cast<int32_t>(decDegrees * 360000.0));
}

// Takes the window in degrees and returns the selected zone numbers. The catalogue is not opened
// here, so selection must work without any files.
std::vector<int16_t> Zones(double raLow, double raHigh, double decLow, double decHigh) {
    CMappedCatalog catalog;
    catalog.SelectZones(raLow * kDegree, raHigh * kDegree, decLow * kDegree, decHigh * kDegree);
    return catalog.SelectedZones();
}

// A zone number is 12 x band + sector. Bands are 10 degrees of Dec counted from the north pole
// down, and sectors are 30 degrees of RA. Dec 25 lies 65 degrees from the pole, band 6, so sectors
// 0 and 11 give 72 and 83. The list comes out in ascending order even when the window wraps.
TEST(GcvsZoneTest, SelectionAtTheSeamAndThePole) {
    // RA 350..10 degrees wraps: sectors 11 and 0 of each band touched (Dec 15..25: bands 6 and 7).
    EXPECT_EQ(Zones(350, 10, 15, 25), (std::vector<int16_t>{72, 83, 84, 95}));
    // A window reaching the pole with the full RA circle: all 12 sectors of band 0.
    std::vector<int16_t> band0(12);
    for (int k = 0; k < 12; ++k)
        band0[static_cast<size_t>(k)] = static_cast<int16_t>(k);
    EXPECT_EQ(Zones(0, 360, 85, 90), band0);
    // Limits are inclusive: a window ending on a band's edge takes the band beyond it too.
    EXPECT_EQ(Zones(40, 50, 70, 75), (std::vector<int16_t>{13, 25}));
    // The whole sky is 18 bands of 12 sectors; the limits 360 and -90 must not add a thirteenth
    // sector or a nineteenth band.
    EXPECT_EQ(Zones(0, 360, -90, 90).size(), 216u);
    // The zone of a position.
    EXPECT_EQ(GcvsZoneOf(359.99, 89.9), 11);
    // 179.9 degrees from the north pole is band 17, the last one, so sector 0 gives 12 x 17 = 204.
    EXPECT_EQ(GcvsZoneOf(0, -89.9), 204);
    EXPECT_EQ(GcvsZoneOf(45, 35), 12 * 5 + 1);
}

class GcvsFileTest : public StarDataTest {};

TEST_F(GcvsFileTest, RecordsRoundTripAndTheZoneWalkMatchesAScan) {
    // A fixed seed gives the same records on every run, so a failing index can be reproduced.
    std::mt19937 random(105);
    std::vector<GcvsRecord> records;
    for (int i = 0; i < 300; ++i) {
        // Declinations kept north of -60 leave the southern zones empty.
        const double ra = (random() % 3600000) / 10000.0;
        const double dec = -60.0 + (random() % 1500000) / 10000.0;
        // Number codes run from 1 to 300 without repeats, which lets the walk below identify a
        // record by its code alone. The other fields are derived from i so that they can be
        // predicted for any record.
        GcvsRecord r = MakeGcvsRecord(1 + i % 88, i % 3 == 0 ? 'B' : ' ', static_cast<int16_t>(1 + i),
                                      static_cast<uint32_t>(ra * 360000.0),
                                      static_cast<int32_t>(dec * 360000.0), static_cast<uint16_t>(i * 100),
                                      static_cast<int16_t>(-i * 10), static_cast<uint8_t>(i % 8));
        SetGcvsText(r, 26, 9, "EA/DM");
        SetGcvsText(r, 36, 7, " 8.0");
        SetGcvsText(r, 44, 1, "(");
        SetGcvsText(r, 45, 6, " 1.2");
        SetGcvsText(r, 53, 1, ")");
        SetGcvsText(r, 102, 17, "F0V+G2IV-V and more");  // cut to the field
        records.push_back(r);
    }
    records.push_back(Variable(31, 1500, 310.0, 47.0));  // V1500 Cyg
    // Maps an input index to the record's index in gcvs.dat. The two differ because the writer
    // groups records by zone.
    std::vector<int> indexOf;
    std::string error;
    ASSERT_TRUE(WriteGcvsFiles(m_root, records, &indexOf, &error)) << error;

    for (size_t i = 0; i < records.size(); ++i) {
        GcvsRecord back;
        ASSERT_TRUE(ReadGcvsRecord(records[i].Constellation(), records[i].NumberCode(), back)) << i;
        // Comparing all the bytes also covers the fields that are not checked by name below.
        EXPECT_EQ(back.Bytes, records[i].Bytes) << i;
    }
    GcvsRecord back;
    // Constellation 12 with code 12 is input record i = 11: galactic longitude 11 x 100, latitude
    // -11 x 10, and a blank component because 11 is not divisible by 3.
    ASSERT_TRUE(ReadGcvsRecord(12, 12, back));
    EXPECT_EQ(back.Component(), ' ');
    EXPECT_EQ(back.GalacticLongitude(), 1100);
    EXPECT_EQ(back.GalacticLatitude(), -110);
    EXPECT_EQ(back.Flags(), 11 % 8);
    EXPECT_EQ(back.Text(26, 9), "EA/DM    ");
    EXPECT_EQ(back.Text(102, 17), "F0V+G2IV-V and mo");
    // Code 13 exists, but in constellation 13, so the lookup must match both parts of the key.
    EXPECT_FALSE(ReadGcvsRecord(12, 13, back));

    // "V1500 Cyg": code 1500, name key 31 x 10000 + 1500.
    int constellation = 0, code = 0;
    ASSERT_TRUE(CStarCatalog::ParseBayerVariable("V1500 Cyg", constellation, code));
    EXPECT_EQ(constellation * 10000 + code, 311500);
    ASSERT_TRUE(ReadGcvsRecord(constellation, code, back));
    EXPECT_EQ(back.RA(), static_cast<uint32_t>(310.0 * 360000.0));

    CMappedCatalog catalog;
    ASSERT_TRUE(catalog.Open());
    // RA low, RA high, Dec low, Dec high in degrees: a window across the RA seam, the north polar
    // cap, a southern window that runs into the empty zones, and the whole sky.
    const double windows[][4] = {
        {350, 10, -30, 25}, {0, 360, 85, 90}, {100, 130, -90, -50}, {0, 360, -90, 90}};
    for (const auto& w : windows) {
        catalog.SelectZones(w[0] * kDegree, w[1] * kDegree, w[2] * kDegree, w[3] * kDegree);
        std::vector<int> expected;  // file indices of the records of the selected zones, zone by zone
        // The walk yields whole zones, not just the window, so the scan compares zone numbers and
        // keeps records that lie outside the window's limits.
        for (int16_t zone : catalog.SelectedZones())
            for (size_t i = 0; i < records.size(); ++i)
                if (GcvsZoneOf(records[i].RA() / 360000.0, records[i].Dec() / 360000.0) == zone)
                    expected.push_back(indexOf[i]);
        // Input order within a zone need not be file order; sorting the file indices gives the
        // order in which the walk must meet them.
        std::sort(expected.begin(), expected.end());  // records are grouped by zone in the file
        std::vector<int> walked;
        catalog.ResetIteration();
        while (const uint8_t* p = catalog.NextRecord()) {
            // Number codes are unique here: code 1..300 is input record code - 1, 1500 the last.
            const int code = GcvsRecord::FromBytes(p).NumberCode();
            // Goes from code to input index to file index: code 12 is records[11]. Code 1500
            // breaks the code - 1 rule and is handled as the last input record.
            walked.push_back(indexOf[code == 1500 ? records.size() - 1 : static_cast<size_t>(code - 1)]);
        }
        EXPECT_EQ(walked, expected) << w[0] << " " << w[2];
        // Once the walk has ended, further calls keep returning null.
        EXPECT_EQ(catalog.NextRecord(), nullptr);
    }
    catalog.Close();
    EXPECT_EQ(catalog.NextRecord(), nullptr);
}

// A catalogue without records still opens and selects zones; it is not treated as damaged.
TEST_F(GcvsFileTest, EmptyFilesAreAnEmptyCatalogue) {
    std::string error;
    ASSERT_TRUE(WriteGcvsFiles(m_root, {}, nullptr, &error)) << error;
    CMappedCatalog catalog;
    ASSERT_TRUE(catalog.Open());
    catalog.SelectZones(0, 2 * std::numbers::pi, -std::numbers::pi / 2, std::numbers::pi / 2);
    EXPECT_EQ(catalog.SelectedZones().size(), 216u);
    EXPECT_EQ(catalog.NextRecord(), nullptr);
    GcvsRecord record;
    EXPECT_FALSE(ReadGcvsRecord(1, 1, record));
}

// A line starting with a colon names a class, and consecutive headers share the text after them.
// Lines are joined by a space, a blank line becomes <p>, and &, < and > are escaped. Both CRLF and
// LF line ends are accepted, and codes are case sensitive.
TEST_F(GcvsFileTest, ClassDescriptions) {
    std::string error;
    ASSERT_TRUE(WriteGcvsClassInfo(m_root,
                                   ":EA\r\n"
                                   ":EB\r\n"
                                   "Eclipsing binaries,\r\n"
                                   "line two.\r\n"
                                   "\r\n"
                                   "Second paragraph & more <x>.\r\n"
                                   ":CEP\n"
                                   "Cepheids.\n"
                                   ":ea\n"
                                   "Lower case is another class.\n"
                                   ":LAST\n"
                                   "Runs to the end\n"
                                   "of the file.",
                                   &error));
    const std::string eclipsing = "Eclipsing binaries, line two.<p>Second paragraph &amp; more &lt;x&gt;.";
    const std::pair<const char*, std::string> cases[] = {
        {"EA", eclipsing},
        {"EB", eclipsing},  // the second of two headers shares the text
        {"CEP", "Cepheids."},
        {"ea", "Lower case is another class."},
        {"LAST", "Runs to the end of the file."},
        {"XX", ""},
        {"", ""},
    };
    for (const auto& [code, expected] : cases) {
        // The prefix shows that the description is appended to the caller's string; an unknown or
        // empty code leaves it unchanged.
        std::string text = "before:";
        GetGcvsClassDescription(code, text);
        EXPECT_EQ(text, "before:" + expected) << code;
    }
}

TEST_F(GcvsFileTest, DamagedFilesAreRefused) {
    // The zones are 96, 126 and 3, so the file order is code 3, then 1, then 2.
    std::vector<GcvsRecord> records = {Variable(1, 1, 10, 10), Variable(1, 2, 200, -10),
                                       Variable(1, 3, 100, 85)};
    std::string error;
    ASSERT_TRUE(WriteGcvsFiles(m_root, records, nullptr, &error)) << error;
    const std::vector<uint8_t> data = ReadRaw("star\\gcvs\\gcvs.dat");
    const std::vector<uint8_t> bounds = ReadRaw("star\\gcvs\\gcvsbnd.dat");
    {
        // The undamaged files open, so each refusal below is due to its damage. The block ends
        // this catalogue's life before the files are rewritten.
        CMappedCatalog catalog;
        ASSERT_TRUE(catalog.Open());
    }
    std::vector<uint8_t> backwards = bounds;
    // Each zone start takes two bytes. All three records lie in zones up to 126, so zone 199
    // starts at 3 and a start of 0 for zone 200 goes backwards.
    backwards[2 * 200] = 0;  // zone 200 starts before zone 199
    backwards[2 * 200 + 1] = 0;
    struct Damage {
        const char* what;
        const char* file;
        std::vector<uint8_t> bytes;
    };
    // Dropping a whole record leaves a valid multiple of the record size, so only comparison with
    // the zone table reveals it. Dropping 7 bytes leaves a broken last record.
    const std::vector<Damage> damages = {
        {"zone table one byte short", "star\\gcvs\\gcvsbnd.dat",
         std::vector<uint8_t>(bounds.begin(), bounds.end() - 1)},
        {"zone table going backwards", "star\\gcvs\\gcvsbnd.dat", backwards},
        {"records fewer than the zone table claims", "star\\gcvs\\gcvs.dat",
         std::vector<uint8_t>(data.begin(), data.end() - kGcvsRecordSize)},
        {"a partial record", "star\\gcvs\\gcvs.dat", std::vector<uint8_t>(data.begin(), data.end() - 7)},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // The zone table is kept outside the catalogue object; unless it is freed, Open could use
        // the table from an earlier round instead of the file written here.
        FreeGcvsZoneTable();
        // Both files are restored first, so each round has only its own damage.
        WriteRaw("star\\gcvs\\gcvs.dat", data);
        WriteRaw("star\\gcvs\\gcvsbnd.dat", bounds);
        WriteRaw(d.file, d.bytes);
        CMappedCatalog catalog;
        EXPECT_FALSE(catalog.Open());
        // After a failed Open, selecting zones and asking for a record must still be harmless and
        // yield nothing.
        catalog.SelectZones(0, 2 * std::numbers::pi, -std::numbers::pi / 2, std::numbers::pi / 2);
        EXPECT_EQ(catalog.NextRecord(), nullptr);
    }

    // A name index entry pointing past gcvs.dat finds nothing.
    WriteRaw("star\\gcvs\\gcvs.dat", data);
    GcvsRecord back;
    ASSERT_TRUE(ReadGcvsRecord(1, 3, back));
    std::vector<uint8_t> names = ReadRaw("star\\gcvs\\gcvsname.dat");
    // Name entries are 6 bytes, with the record index at byte 4. Valid indices here are 0 to 2, so
    // 3 is one past the end.
    names[2 * 6 + 4] = 3;  // the third entry names record 3 of 3
    WriteRaw("star\\gcvs\\gcvsname.dat", names);
    EXPECT_FALSE(ReadGcvsRecord(1, 3, back));
    // A bad index affects only its own entry.
    EXPECT_TRUE(ReadGcvsRecord(1, 1, back));
    // Three entries take 18 bytes, so 17 cuts the last one. The lookup then fails even for the
    // first entry, whose own bytes are intact.
    Truncate("star\\gcvs\\gcvsname.dat", 17);
    EXPECT_FALSE(ReadGcvsRecord(1, 1, back));
}

}  // namespace
