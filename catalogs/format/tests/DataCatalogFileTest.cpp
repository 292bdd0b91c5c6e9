// The data catalog file: header and record layout byte for byte, and damaged headers refused.
#include "BinaryReader.h"
#include "CompileFixture.h"
#include "MessageRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Little-endian bytes built by hand, independent of the writer under test.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& i32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& i16(int16_t v) {
        for (int i = 0; i < 2; ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& raw(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& text(const std::string& s) { return i32(static_cast<int32_t>(s.size())).raw(s); }
};

int32_t I32At(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// A three-record catalogue in decimal degrees, compiled and written by the document.
class TinyCatalog : public ::testing::Test {
protected:
    void SetUp() override {
        CatalogDefinition& d = doc.m_Definition;
        d.Title = "Tiny";
        d.RecordLength = 11;
        d.Fields = {{"Name", "", 1, 4}, {"RA", "deg", 5, 10}};
        d.RAFormat = 3;
        d.RAFields = {1, -1, -1};
        d.DecFormat = 2;
        d.LabelFields = {0, -1, -1};
        d.LabelPrefixes = {"", "P", ""};
        d.DefaultSymbol = -1;
        d.ColourMode = 1;
        d.ScreenColour = 0x0000FF;
        d.PrinterColour = 0x123456;
        d.UserSymbols = {{"Ring", "0,0,CIR"}, {"Empty", ""}};
        ASSERT_TRUE(CompileLines(doc, compiler, folder, {"c3  270.00\n", "a1   45.00\n", "b2   50.00\n"}));
        path = folder + "/tiny.cvd";
        ASSERT_TRUE(doc.WriteDataCatalogFile(path));
        ASSERT_TRUE(ReadWholeFile(path, file));
    }

    std::string folder = MakeScratchFolder("tiny-cvd");
    CMessageRecorder messages;
    CCatforgeDoc doc;
    CDataCatalogCompiler compiler;
    std::string path;
    std::vector<uint8_t> file;
};

TEST_F(TinyCatalog, HeaderBytes) {
    // The records are sorted: a1 (45 degrees, hour 3), b2 (50 degrees, hour 3), c3 (270, hour 18).
    const size_t recordsAt = file.size() - 3 * 79;
    const int32_t ra0 = I32At(file, recordsAt + 32);
    const int32_t ra2 = I32At(file, recordsAt + 2 * 79 + 32);
    EXPECT_NEAR(ra0, 45 * 360000, 1);
    EXPECT_NEAR(ra2, 270 * 360000, 1);

    Bytes expected;
    expected.raw("cvd0Data").i32(1).text("Tiny").text("");  // empty notes: a count of 0 only
    expected.i32(11).i32(2).text("Name").text("").i32(1).i32(4).text("RA").text("deg").i32(5).i32(10);
    expected.i32(3).i32(1).i32(-1).i32(-1);           // RA format and fields
    expected.i32(2).i32(-1).i32(-1).i32(-1).i32(-1);  // Dec format and fields
    expected.text("J2000.0");
    expected.i32(1).i32(0).i32(-1).i32(-1).text("").text("P").text("");  // labels
    expected.i32(0).i32(0).i32(1).i32(-1).i32(-1).i32(0).i32(-1);        // sizes, position angle
    expected.i32(0).i32(-1).i32(-1).i32(-1);                             // magnitudes
    expected.i32(0).i32(-1).i32(1).i32(0x0000FF).i32(0x123456).i32(0);   // type, symbol, colours, type mode
    expected.i32(2).i32(3).i16(0).i16(0).i16(10004).i32(0);              // user symbols as codes
    expected.i32(ra0).i32(ra2);
    // Hour index: hours 0-3 start at record 0, hours 4-18 at record 2, hours 19-23 at N = 3.
    for (int h = 0; h < 24; ++h)
        expected.i32(h <= 3 ? 0 : h <= 18 ? 2 : 3);
    expected.i32(3).i32(11 + 68);

    ASSERT_EQ(recordsAt, expected.b.size());
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<ptrdiff_t>(recordsAt)),
              expected.b);
    const size_t hourIndexAt = recordsAt - 8 - 96;
    EXPECT_EQ(I32At(file, hourIndexAt), 0);
    EXPECT_EQ(I32At(file, hourIndexAt + 4 * 4), 2);
    EXPECT_EQ(I32At(file, hourIndexAt + 4 * 19), 3);
}

TEST_F(TinyCatalog, RecordBytes) {
    const size_t at = file.size() - 3 * 79;
    // Name: "a1", NUL-terminated, zeros after the terminator.
    EXPECT_EQ(file[at], 'a');
    EXPECT_EQ(file[at + 1], '1');
    for (size_t i = 2; i < 32; ++i)
        EXPECT_EQ(file[at + i], 0) << i;
    EXPECT_EQ(I32At(file, at + 36), 0);  // declination 0 from no field
    float sinRA, cosDec;
    std::memcpy(&sinRA, file.data() + at + 40, 4);
    std::memcpy(&cosDec, file.data() + at + 52, 4);
    constexpr double kFloatTolerance = 1e-7;
    EXPECT_NEAR(sinRA, std::sqrt(0.5), kFloatTolerance);
    EXPECT_NEAR(cosDec, 1.0, kFloatTolerance);
    int16_t v[6];
    std::memcpy(v, file.data() + at + 56, 12);
    EXPECT_EQ(v[0], 9999);  // no magnitude
    EXPECT_EQ(v[1], 0);     // no size
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], -1);  // no position angle
    EXPECT_EQ(v[4], -1);  // the default symbol: user symbol 0
    EXPECT_EQ(v[5], 0);
    EXPECT_EQ(std::string(file.begin() + static_cast<ptrdiff_t>(at + 68),
                          file.begin() + static_cast<ptrdiff_t>(at + 79)),
              "a1   45.00\n");
}

TEST(DataCatalogRecord, FieldsSitAtTheirOffsets) {
    DataCatalogRecord r;
    r.Name = std::string(40, 'N');  // cut to 31 bytes and terminated
    r.RA = 0x01020304;
    r.Dec = -2;
    r.SinRA = 0.5f;
    r.CosRA = -0.25f;
    r.SinDec = 1.0f;
    r.CosDec = 0.0f;
    r.Magnitude = -44;
    r.MajorAxis = 90;
    r.MinorAxis = 30;
    r.PositionAngle = 45;
    r.Symbol = -3;
    r.ObjectType = 12;
    std::vector<uint8_t> bytes(68 + 5, 0xEE);
    EncodeDataCatalogRecord(r, bytes);
    EXPECT_EQ(bytes[30], 'N');
    EXPECT_EQ(bytes[31], 0);
    EXPECT_EQ(bytes[32], 0x04);  // little-endian
    EXPECT_EQ(bytes[35], 0x01);
    EXPECT_EQ(I32At(bytes, 36), -2);
    EXPECT_EQ(bytes[56], static_cast<uint8_t>(-44 & 0xFF));
    EXPECT_EQ(bytes[64], static_cast<uint8_t>(-3 & 0xFF));
    EXPECT_EQ(bytes[66], 12);
    EXPECT_EQ(bytes[68], 0xEE);  // the text part is not touched

    const DataCatalogRecord back = DecodeDataCatalogRecord(bytes);
    EXPECT_EQ(back.Name, std::string(31, 'N'));
    EXPECT_EQ(back.RA, r.RA);
    EXPECT_EQ(back.Dec, r.Dec);
    EXPECT_EQ(back.SinRA, r.SinRA);
    EXPECT_EQ(back.CosRA, r.CosRA);
    EXPECT_EQ(back.SinDec, r.SinDec);
    EXPECT_EQ(back.CosDec, r.CosDec);
    EXPECT_EQ(back.Magnitude, r.Magnitude);
    EXPECT_EQ(back.MajorAxis, r.MajorAxis);
    EXPECT_EQ(back.MinorAxis, r.MinorAxis);
    EXPECT_EQ(back.PositionAngle, r.PositionAngle);
    EXPECT_EQ(back.Symbol, r.Symbol);
    EXPECT_EQ(back.ObjectType, r.ObjectType);
    EXPECT_EQ(DataCatalogRecordRA(bytes), r.RA);
    // A 32-byte name without a terminator still reads as at most 32 bytes.
    std::memset(bytes.data(), 'Z', 32);
    EXPECT_EQ(DecodeDataCatalogRecord(bytes).Name, std::string(32, 'Z'));
}

TEST_F(TinyCatalog, DecodesWhatWasWritten) {
    DataCatalogHeader h;
    size_t first = 0;
    ASSERT_EQ(DecodeDataCatalogHeader(file, h, first), DataCatalogReadStatus::Ok);
    EXPECT_EQ(h.Version, 1);
    EXPECT_EQ(h.Layout.Title, "Tiny");
    EXPECT_EQ(h.Layout.Fields, doc.m_Definition.Fields);
    EXPECT_EQ(h.Layout.LabelPrefixes, doc.m_Definition.LabelPrefixes);
    EXPECT_EQ(h.UserSymbolCodes, (std::vector<std::vector<int16_t>>{{0, 0, 10004}, {}}));
    EXPECT_EQ(h.HourIndex, doc.m_HourIndex);
    EXPECT_EQ(first, file.size() - 3 * 79);
    int32_t version = 0;
    std::string title = "x", notes = "y";
    ASSERT_EQ(DecodeDataCatalogPreamble(file, version, title, notes), DataCatalogReadStatus::Ok);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(title, "Tiny");
    EXPECT_EQ(notes, "");
}

TEST_F(TinyCatalog, DamagedHeadersAreRefused) {
    DataCatalogHeader h;
    size_t first = 0;
    // Every cut, in the header or among the records.
    for (size_t n = 0; n < file.size(); ++n) {
        const auto status = DecodeDataCatalogHeader(std::span(file.data(), n), h, first);
        EXPECT_EQ(status, n < 8 ? DataCatalogReadStatus::WrongMagic : DataCatalogReadStatus::Damaged) << n;
    }
    const size_t titleAt = 12, notesAt = 20, fieldCountAt = 28;
    const size_t recordsAt = file.size() - 3 * 79;
    const size_t countAt = recordsAt - 8, sizeAt = recordsAt - 4, indexAt = recordsAt - 8 - 96;
    const size_t symbolCountAt = indexAt - 8 - (4 + (4 + 6) + 4);  // S, list 0, list 1, first and last RA
    ASSERT_EQ(I32At(file, symbolCountAt), 2);
    const size_t firstColumnAt = fieldCountAt + 4 + (4 + 4) + 4;  // field "Name", unit ""
    ASSERT_EQ(I32At(file, firstColumnAt), 1);
    ASSERT_EQ(I32At(file, firstColumnAt + 4), 4);
    const struct {
        const char* what;
        size_t offset;
        int32_t value;
    } damages[] = {
        {"negative title length", titleAt, -1},
        {"title longer than the file", titleAt, 0x7FFFFFFF},
        {"negative field count", fieldCountAt, -1},
        {"field count beyond the file", fieldCountAt, 0x10000000},
        {"symbol count beyond the file", symbolCountAt, 0x7FFFFFFF},
        {"negative symbol count", symbolCountAt, -2},
        {"code count beyond the file", symbolCountAt + 4, 0x40000000},
        {"hour index decreasing", indexAt + 4, -1},
        {"hour index past the record count", indexAt + 23 * 4, 4},
        {"record size not length + 68", sizeAt, 80},
        {"negative record count", countAt, -1},
        {"more records than the file holds", countAt, 4},
        // 1-based columns: the chart keeps them less 1, which the lowest int32 cannot be.
        {"first column 0", firstColumnAt, 0},
        {"first column the lowest int32", firstColumnAt, std::numeric_limits<int32_t>::min()},
        {"last column -3", firstColumnAt + 4, -3},
    };
    for (const auto& d : damages) {
        std::vector<uint8_t> bad = file;
        std::memcpy(bad.data() + d.offset, &d.value, 4);
        EXPECT_EQ(DecodeDataCatalogHeader(bad, h, first), DataCatalogReadStatus::Damaged) << d.what;
    }
    // Notes and label prefixes of length 0 or less are empty texts, not damage.
    std::vector<uint8_t> odd = file;
    const int32_t minus = -7;
    std::memcpy(odd.data() + notesAt, &minus, 4);
    ASSERT_EQ(DecodeDataCatalogHeader(odd, h, first), DataCatalogReadStatus::Ok);
    EXPECT_EQ(h.Layout.Notes, "");
    // A magic of another file kind.
    odd = file;
    odd[0] = 'x';
    EXPECT_EQ(DecodeDataCatalogHeader(odd, h, first), DataCatalogReadStatus::WrongMagic);
}

}  // namespace
