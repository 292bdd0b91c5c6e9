// The chart's reading of data catalog files: a catalogue in the layout of NGC 2000.0 (Sinnott
// 1988, CDS VII/118) compiled by Catforge's compiler and read back record for record, the
// header check and its messages, and damaged files refused.
#include "BinaryReader.h"
#include "CatforgeDoc.h"
#include "DataCatalogCompiler.h"
#include "DataCatalogFixtures.h"
#include "DataCatalogReader.h"
#include "DataCatalogSet.h"
#include "MessageRecorder.h"
#include "NumberText.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class DataCatalogReading : public ::testing::Test {
protected:
    void SetUp() override {
        path = CompileNgc(folder);
        ASSERT_FALSE(path.empty());
        messages.Clear();  // the compiler's report of success
        ASSERT_TRUE(ReadWholeFile(path, file));
        entry.Name = "NGC sample";
        entry.Path = path;
        entry.LevelLow = 2;
        entry.LevelHigh = 7;
    }

    std::string folder = MakeScratchFolder("datacat-read");
    CMessageRecorder messages;
    std::string path;
    std::vector<uint8_t> file;
    DataCatalogEntry entry;
};

// Positions are stored truncated to 1/360000 degree (0.01"): up to one unit, and a little more
// for the conversion through radians before the truncation.
constexpr double kUnitTolerance = 1.5;
constexpr double kFloatTolerance = 1e-6;

TEST_F(DataCatalogReading, FixedColumnCatalogueReadsBackRecordForRecord) {
    std::string name = "old", description = "old";
    ASSERT_TRUE(ReadDataCatalogHeader(path, name, description, true));
    EXPECT_EQ(name, "NGC 2000.0 (sample)");
    EXPECT_EQ(description, "Sinnott 1988, Sky Catalogue 2000.0");

    CDataCatalogSet::LoadCatalogHeader(entry);
    ASSERT_EQ(entry.Loaded, 1);
    EXPECT_EQ(entry.Name, "NGC sample");  // the list's name stays
    EXPECT_EQ(entry.LevelLow, 2);
    EXPECT_EQ(entry.LevelHigh, 7);
    EXPECT_EQ(entry.TextRecordLength, kNgcLength);
    ASSERT_EQ(entry.FieldCount, 14);
    ASSERT_EQ(entry.Fields.size(), 14u);
    EXPECT_EQ(entry.Fields[0].Name, "Name");
    EXPECT_EQ(entry.Fields[0].FirstColumn, 0);  // 1-based in the file, 0-based here
    EXPECT_EQ(entry.Fields[0].LastColumn, 4);
    EXPECT_EQ(entry.Fields[13].Units, "");
    EXPECT_EQ(entry.Fields[10].Units, "arcmin");
    EXPECT_EQ(entry.Fields[13].FirstColumn, 46);
    EXPECT_EQ(entry.Fields[13].LastColumn, 95);
    EXPECT_EQ(entry.RALayout, (std::array<int32_t, 4>{1, 2, 3, -1}));
    EXPECT_EQ(entry.DecLayout, (std::array<int32_t, 5>{1, 4, 5, 6, -1}));
    EXPECT_EQ(entry.Epoch, "J2000.0");
    EXPECT_EQ(entry.NameFieldCount, 1);
    EXPECT_EQ(entry.NameField1, 0);
    EXPECT_EQ(entry.NamePrefix1, "NGC");
    EXPECT_EQ(entry.NamePrefix2, "");
    EXPECT_EQ(entry.SizeLayout, (std::array<int32_t, 5>{1, 1, 1, 10, -1}));
    EXPECT_EQ(entry.PositionAngleLayout, (std::array<int32_t, 2>{0, -1}));
    EXPECT_EQ(entry.MagFieldCount, 1);
    EXPECT_EQ(entry.MagFields, (std::array<int32_t, 3>{11, -1, -1}));
    EXPECT_EQ(entry.HasTypeRules, 1);
    EXPECT_EQ(entry.UseOwnColour, 0);
    EXPECT_EQ(entry.ScreenColour, 0xFFFFFF);
    ASSERT_EQ(entry.UserSymbolCount, 1);
    EXPECT_EQ(entry.UserSymbols[0], (std::vector<int16_t>{-800, -800, 10001, 1600, 0, 10002, 0, 1600, 10002,
                                                          -1600, 0, 10002, 0, -1600, 10002}));
    EXPECT_EQ(entry.RecordCount, kNgcCount);
    EXPECT_EQ(entry.RecordSize, kNgcLength + 68);
    EXPECT_EQ(static_cast<size_t>(entry.FirstRecordOffset), file.size() - kNgcCount * (kNgcLength + 68u));
    // Hours 0, 2, 5, 13, 16, 20, 21 and 23 (twice) hold records.
    const std::array<int32_t, 25> hourIndex = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3,
                                               3, 4, 4, 4, 5, 5, 5, 5, 6, 7, 7, 9};
    EXPECT_EQ(entry.HourIndex, hourIndex);
    EXPECT_NEAR(entry.FirstRA, kNgcExpected[0].raDeg * 360000, kUnitTolerance);
    EXPECT_NEAR(entry.LastRA, kNgcExpected[8].raDeg * 360000, kUnitTolerance);

    // Read hour by hour through the index, as the chart does.
    CDataCatalogReader reader;
    ASSERT_TRUE(reader.Open(entry));
    int seen = 0;
    for (int h = 0; h < 24; ++h) {
        reader.ReadRecords(entry.HourIndex[h], entry.HourIndex[h + 1],
                           [&](std::span<const uint8_t> record, const DataCatalogRecord& r, int32_t offset) {
                               EXPECT_EQ(r.RA / 360000 / 15, h);
                               EXPECT_EQ(offset, entry.FirstRecordOffset + seen * entry.RecordSize);
                               // Record for record: the text as typed, and each value worked from it.
                               const NgcExpected& x = kNgcExpected[seen];
                               EXPECT_EQ(std::string(record.begin() + 68, record.end()), kNgcLines[seen]);
                               EXPECT_EQ(r.Name, x.name);
                               EXPECT_NEAR(r.RA, x.raDeg * 360000, kUnitTolerance) << x.name;
                               EXPECT_NEAR(r.Dec, x.decDeg * 360000, kUnitTolerance) << x.name;
                               const double ra = DataCatalogAngleRad(r.RA), dec = DataCatalogAngleRad(r.Dec);
                               EXPECT_NEAR(r.SinRA, std::sin(ra), kFloatTolerance);
                               EXPECT_NEAR(r.CosRA, std::cos(ra), kFloatTolerance);
                               EXPECT_NEAR(r.SinDec, std::sin(dec), kFloatTolerance);
                               EXPECT_NEAR(r.CosDec, std::cos(dec), kFloatTolerance);
                               EXPECT_EQ(r.Magnitude, x.magnitude) << x.name;
                               EXPECT_EQ(r.MajorAxis, x.size) << x.name;
                               EXPECT_EQ(r.MinorAxis, 0);
                               EXPECT_EQ(r.PositionAngle, -1);
                               EXPECT_EQ(r.Symbol, x.symbol) << x.name;
                               EXPECT_EQ(r.ObjectType, x.type) << x.name;
                               // Names as finds see them, and the fields of the text.
                               std::string found, text;
                               EXPECT_TRUE(DataCatalogRecordName(entry, record, found));
                               EXPECT_EQ(TrimTrailingWhiteSpace(found), x.name);
                               GetFieldText(entry, record, 8, text);
                               EXPECT_EQ(text, std::string(kNgcLines[seen] + 29, 3));  // constellation
                               ++seen;
                               return true;
                           });
    }
    EXPECT_EQ(seen, kNgcCount);

    // A record found earlier is read again by its offset.
    std::vector<uint8_t> again;
    ASSERT_TRUE(reader.ReadRecordAt(entry.FirstRecordOffset + 4 * entry.RecordSize, again));
    EXPECT_EQ(DecodeDataCatalogRecord(again).Name, "NGC 6205");
    EXPECT_FALSE(reader.ReadRecordAt(entry.FirstRecordOffset + 9 * entry.RecordSize, again));
    EXPECT_FALSE(reader.ReadRecordAt(-1, again));
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(DataCatalogReading, HeaderCheckMessages) {
    std::string name = "keep", description = "keep";
    auto expectRefused = [&](const std::string& p, const std::string& text) {
        name = description = "keep";
        messages.Clear();
        EXPECT_FALSE(ReadDataCatalogHeader(p, name, description, true)) << p;
        ASSERT_EQ(messages.Count(), 1u) << p;
        EXPECT_EQ(messages.Texts()[0], text);
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
        EXPECT_EQ(name, "keep");
        EXPECT_EQ(description, "keep");
        // Loading the catalog list at start-up drops such a file without a word.
        messages.Clear();
        EXPECT_FALSE(ReadDataCatalogHeader(p, name, description, false));
        EXPECT_EQ(messages.Count(), 0u);
    };
    const std::string missing = folder + "/missing.cvd";
    expectRefused(missing, "Unable to open file\n\"" + missing + "\"");

    std::vector<uint8_t> bytes = file;
    std::memcpy(bytes.data(), "cdd0Data", 8);
    const std::string other = folder + "/other.cvd";
    WriteBytes(other, bytes);
    expectRefused(other, "File \"" + other + "\"\nis not a valid Corvex data catalog file.");

    // A later version is refused; version 0 is accepted.
    bytes = file;
    bytes[8] = 2;
    const std::string later = folder + "/later.cvd";
    WriteBytes(later, bytes);
    expectRefused(
        later,
        "Sorry - I don't know how to handle a data file\nwith this format. It was created by a later\n"
        "version of Corvex than this one!");
    bytes[8] = 0;
    WriteBytes(later, bytes);
    EXPECT_TRUE(ReadDataCatalogHeader(later, name, description, true));
    EXPECT_EQ(name, "NGC 2000.0 (sample)");

    // The title and notes must be whole.
    const std::string cut = folder + "/cut.cvd";
    for (const size_t n : {size_t{8}, size_t{11}, size_t{14}, size_t{12 + 4 + 19 + 2}}) {
        WriteBytes(cut, std::vector<uint8_t>(file.begin(), file.begin() + static_cast<ptrdiff_t>(n)));
        expectRefused(cut, "File \"" + cut + "\"\nis not a valid Corvex data catalog file.");
    }
}

TEST_F(DataCatalogReading, EmptyNotesGiveAnEmptyDescription) {
    CCatforgeDoc doc;
    doc.m_Definition = NgcDefinition();
    doc.m_Definition.Notes.clear();
    doc.m_Definition.DataFilePath = folder + "/one.dat";
    std::ofstream(doc.m_Definition.DataFilePath, std::ios::binary) << kNgcLines[3];
    CDataCatalogCompiler compiler;
    ASSERT_TRUE(compiler.CompileRecords(doc));
    const std::string one = folder + "/one.cvd";
    ASSERT_TRUE(doc.WriteDataCatalogFile(one));
    std::string name, description = "stale";
    ASSERT_TRUE(ReadDataCatalogHeader(one, name, description, true));
    EXPECT_EQ(description, "");
    entry.Path = one;
    CDataCatalogSet::LoadCatalogHeader(entry);
    ASSERT_EQ(entry.Loaded, 1);
    EXPECT_EQ(entry.RecordCount, 1);
    // Every hour index entry up to hour 13 is 0 and the rest 1.
    for (int h = 0; h < 25; ++h)
        EXPECT_EQ(entry.HourIndex[h], h <= 13 ? 0 : 1) << h;
}

TEST_F(DataCatalogReading, DamagedFilesAreNotLoaded) {
    const std::string damaged = folder + "/damaged.cvd";
    auto expectNotLoaded = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
        WriteBytes(damaged, bytes);
        DataCatalogEntry e;
        e.Name = "Damaged";
        e.Path = damaged;
        e.LevelLow = 1;
        e.LevelHigh = 3;
        e.FieldCount = 5;  // stale values are cleared
        e.RecordCount = 5;
        CDataCatalogSet::LoadCatalogHeader(e);
        EXPECT_EQ(e.Loaded, 0) << what;
        EXPECT_EQ(e.FieldCount, 0) << what;
        EXPECT_TRUE(e.Fields.empty()) << what;
        EXPECT_EQ(e.RecordCount, 0) << what;
        EXPECT_EQ(e.UserSymbolCount, 0) << what;
        EXPECT_EQ(e.Name, "Damaged");
        EXPECT_EQ(e.LevelHigh, 3);
        CDataCatalogReader reader;
        EXPECT_FALSE(reader.Open(e)) << what;
    };
    // Every cut of the file, in its header or among its records.
    for (size_t n = 0; n < file.size(); n += (n < entry.FirstRecordOffset + 300u ? 1 : 97))
        expectNotLoaded(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<ptrdiff_t>(n)),
                        "cut at " + std::to_string(n));
    // A negative count, and counts beyond the end of the file.
    const size_t fieldCountAt = 12 + 4 + 19 + 4 + 34 + 4;
    int32_t check;
    std::memcpy(&check, file.data() + fieldCountAt, 4);
    ASSERT_EQ(check, 14);
    for (const int32_t count : {-1, 0x7FFFFFFF, 0x1000000}) {
        std::vector<uint8_t> bad = file;
        std::memcpy(bad.data() + fieldCountAt, &count, 4);
        expectNotLoaded(bad, "field count " + std::to_string(count));
    }
    const size_t recordCountAt = file.size() - kNgcCount * (kNgcLength + 68u) - 8;
    for (const int32_t count : {-1, kNgcCount + 1, 0x7FFFFFFF}) {
        std::vector<uint8_t> bad = file;
        std::memcpy(bad.data() + recordCountAt, &count, 4);
        expectNotLoaded(bad, "record count " + std::to_string(count));
    }
    // A missing file is not loaded either, and nothing is said.
    DataCatalogEntry e;
    e.Path = folder + "/gone.cvd";
    CDataCatalogSet::LoadCatalogHeader(e);
    EXPECT_EQ(e.Loaded, 0);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(DataCatalogReading, AFileThatShrankEndsTheScan) {
    CDataCatalogSet::LoadCatalogHeader(entry);
    ASSERT_EQ(entry.Loaded, 1);
    // The last two records and part of a third are cut off after the header was read.
    std::filesystem::resize_file(path, file.size() - 2 * entry.RecordSize - 10);
    CDataCatalogReader reader;
    ASSERT_TRUE(reader.Open(entry));
    int seen = 0;
    reader.ReadRecords(0, entry.RecordCount,
                       [&](std::span<const uint8_t>, const DataCatalogRecord&, int32_t) {
                           ++seen;
                           return true;
                       });
    EXPECT_EQ(seen, kNgcCount - 3);
    // A visitor can stop the scan.
    seen = 0;
    reader.ReadRecords(
        0, entry.RecordCount,
        [&](std::span<const uint8_t>, const DataCatalogRecord&, int32_t) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
}

// A record of a catalogue with two name fields: "NAME" in text columns 1-4 and "ALT" in 5-7.
struct NamedRecord {
    DataCatalogEntry entry;
    std::vector<uint8_t> record;
    NamedRecord(const std::string& text) {
        entry.TextRecordLength = static_cast<int32_t>(text.size());
        entry.FieldCount = 3;
        entry.Fields = {{"NAME", "", 0, 3}, {"ALT", "", 4, 6}, {"LONG", "", 5, 20}};
        entry.NameFieldCount = 2;
        entry.NameField1 = 0;
        entry.NameField2 = 1;
        entry.NamePrefix1 = "A ";
        entry.NamePrefix2 = "B ";
        record.assign(68, 0);
        record.insert(record.end(), text.begin(), text.end());
    }
};

TEST(DataCatalogFields, FieldTextAndRecordNames) {
    NamedRecord n("    77 \n");
    std::string text = "stale";
    GetFieldText(n.entry, n.record, 0, text);
    EXPECT_EQ(text, "    ");
    GetFieldText(n.entry, n.record, 1, text);
    EXPECT_EQ(text, "77 ");  // columns 5-7 of the file are text bytes 4-6
    GetFieldText(n.entry, n.record, 2, text);
    EXPECT_EQ(text, "7 \n");  // a field longer than the record is cut at its end
    GetFieldText(n.entry, n.record, 3, text);
    EXPECT_EQ(text, "");  // no such field
    GetFieldText(n.entry, n.record, -1, text);
    EXPECT_EQ(text, "");

    std::string name;
    ASSERT_TRUE(DataCatalogRecordName(n.entry, n.record, name));
    EXPECT_EQ(name, "B 77 ");  // the first name field is blank: the second, behind its prefix
    NamedRecord both("M31 42 \n");
    ASSERT_TRUE(DataCatalogRecordName(both.entry, both.record, name));
    EXPECT_EQ(name, "A M31 ");
    both.entry.NameFieldCount = 0;  // drawn, but never found by name
    EXPECT_FALSE(DataCatalogRecordName(both.entry, both.record, name));
    NamedRecord blank("        ");
    EXPECT_FALSE(DataCatalogRecordName(blank.entry, blank.record, name));
    // A record shorter than its catalogue says yields only the bytes it has.
    NamedRecord shortRecord("M31");
    shortRecord.entry.TextRecordLength = 80;
    GetFieldText(shortRecord.entry, shortRecord.record, 0, text);
    EXPECT_EQ(text, "M31");
}

}  // namespace
