// The test writer of Jet databases, read back by libmdb's own command-line tools (mdb-ver,
// mdb-tables, mdb-schema, mdb-export from Debian's mdbtools), which share no code with it: every
// column type the old log and notes tables use, names with blanks, Nulls, rows over many data
// pages, memos in the row, on a long-value page and over several pages, and tables large enough
// for the indirect usage map.
#include "JetWriter.h"
#include "LeBytes.h"
#include "MdbTools.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

using jet::Column;
using jet::Format;
using jet::Table;
using jet::Type;
using jet::Value;

const Value kNull = std::monostate{};

// mdb-export writes a Single with 8 significant digits and a Double with 15 or more.
constexpr double kSingleDigits = 1e-7;
constexpr double kDoubleDigits = 1e-14;

std::string FormatName(Format format) {
    return format == Format::Jet3 ? "Jet3" : "Jet4";
}

// A date and time as written, and as mdb-export prints it.
struct Moment {
    int year, month, day, hour, minute, second;
    double Stored() const { return jet::DateValue(year, month, day, hour, minute, second); }
    std::string Printed() const {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                      second);
        return text;
    }
};

Moment MomentOf(int i) {
    return {1985 + i % 40, 1 + i % 12, 1 + i % 28, i % 24, (i * 7) % 60, (i * 13) % 60};
}

// Texts each format can hold: Jet 3 keeps Windows-1252, Jet 4 any character of the BMP.
std::vector<std::string> Names(Format format) {
    if (format == Format::Jet3)
        return {"M 31", "Barnard\u2019s Loop", "\u20AC test \u2013 \u2026", "Pl\u00F6ssl", "NGC 7000"};
    return {"M 31", "\u03C9 Centauri", "\u0422\u0443\u043C\u0430\u043D\u043D\u043E\u0441\u0442\u044C",
            "\u20AC test \u2013 \u2026", "Pl\u00F6ssl"};
}

// A memo of the storage kind i selects: in the row, one long-value row, several pages, Null, or
// (in Jet 4) too long for the compressed form.
Value MemoOf(Format format, int i) {
    switch (i % 5) {
        case 0:
            return std::string("short note ") + std::to_string(i);
        case 1:
            return std::string(300, 'x') + std::to_string(i);
        case 2: {
            // Over one page in either format; a character outside Latin-1 keeps Jet 4 from
            // compressing it.
            std::string text = format == Format::Jet3 ? "\u20AC" : "\u03A9";
            for (int k = 0; text.size() < 5000; ++k)
                text += "line " + std::to_string(k) + " of note " + std::to_string(i) + "\r\n";
            return text;
        }
        case 3:
            return kNull;
        default:
            return std::string(1500, 'z');
    }
}

Table EveryKind(Format format, int rows) {
    Table t{"Every kind",
            {{"ID", Type::Long, 0, true},
             {"Object", Type::Text, 40},
             {"Object type", Type::Integer},
             {"Seeing", Type::Byte},
             {"Magnification", Type::Single},
             {"Latitude", Type::Double},
             {"Time", Type::DateTime},
             {"Aux items", Type::Text, 255},
             {"Focal length", Type::Single},
             {"Notes", Type::Memo},
             {"Sketched", Type::YesNo}},
            {}};
    const std::vector<std::string> names = Names(format);
    for (int i = 0; i < rows; ++i) {
        if (i % 7 == 3) {  // Null in every column that has one
            t.rows.push_back(
                {int64_t{i}, kNull, kNull, kNull, kNull, kNull, kNull, kNull, kNull, kNull, false});
            continue;
        }
        t.rows.push_back({int64_t{i}, names[static_cast<size_t>(i) % names.size()],
                          int64_t{(i % 3 == 0) ? -32768 + i : i}, int64_t{i % 256}, 0.5 + i * 0.25,
                          -89.5 + i * 0.001, MomentOf(i).Stored(),
                          std::string(static_cast<size_t>(i % 256), 'a' + i % 26), 2.5 * (i % 40),
                          MemoOf(format, i), i % 2 == 0});
    }
    return t;
}

// What mdb-export prints for a value of that column (Single and Double compared apart).
std::string Printed(const Column& column, const Value& value, int row) {
    if (column.type == Type::YesNo) return std::get<bool>(value) ? "1" : "0";
    if (std::holds_alternative<std::monostate>(value)) return "";
    if (const auto* n = std::get_if<int64_t>(&value)) return std::to_string(*n);
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (column.type == Type::DateTime) return MomentOf(row).Printed();
    return "";
}

class JetWriterTest : public ::testing::TestWithParam<Format> {
protected:
    std::string Write(const std::vector<Table>& tables, jet::Layout* layout = nullptr) {
        const std::string path = MakeScratchFolder("jet-" + FormatName(GetParam())) + "/old.mdb";
        jet::WriteDatabaseFile(path, GetParam(), tables, layout);
        return path;
    }
};

TEST_P(JetWriterTest, MdbToolsReadBackEveryValue) {
    const Format format = GetParam();
    const Table every = EveryKind(format, 1200);
    const Table empty{"Site", {{"ID", Type::Long}, {"Name", Type::Text, 50}, {"Height", Type::Single}}, {}};
    jet::Layout layout;
    const std::string path = Write({every, empty}, &layout);
    ASSERT_GT(layout.dataPages["Every kind"].size(), 30u) << "the rows fill many data pages";
    ASSERT_FALSE(layout.longValuePages["Every kind"].empty());

    EXPECT_EQ(mdb_tools::Run("mdb-ver " + mdb_tools::Quoted(path)),
              format == Format::Jet3 ? "JET3\n" : "JET4\n");
    EXPECT_EQ(mdb_tools::Lines(mdb_tools::Run("mdb-tables -1 " + mdb_tools::Quoted(path))),
              (std::vector<std::string>{"Every kind", "Site"}));

    // mdb-schema names each column with its type.
    const std::string schema = mdb_tools::Run("mdb-schema " + mdb_tools::Quoted(path));
    for (const auto& [column, type] :
         std::vector<std::pair<std::string, std::string>>{{"ID", "Long Integer"},
                                                          {"Object", "Text (40)"},
                                                          {"Object type", "Integer"},
                                                          {"Seeing", "Byte"},
                                                          {"Magnification", "Single"},
                                                          {"Latitude", "Double"},
                                                          {"Time", "DateTime"},
                                                          {"Aux items", "Text (255)"},
                                                          {"Focal length", "Single"},
                                                          {"Notes", "Memo/Hyperlink (255)"},
                                                          {"Sketched", "Boolean NOT NULL"},
                                                          {"Height", "Single"}})
        EXPECT_NE(schema.find("[" + column + "]\t\t\t" + type), std::string::npos) << column << "\n"
                                                                                   << schema;

    // mdb-export gives every value as written (libmdb shows an empty text as it shows Null:
    // nothing).
    const auto exported = mdb_tools::Export(path, "Every kind");
    ASSERT_EQ(exported.size(), every.rows.size() + 1);
    std::vector<std::string> header;
    for (const Column& c : every.columns)
        header.push_back(c.name);
    EXPECT_EQ(exported[0], header);
    for (size_t r = 0; r < every.rows.size(); ++r) {
        ASSERT_EQ(exported[r + 1].size(), every.columns.size()) << "row " << r;
        for (size_t c = 0; c < every.columns.size(); ++c) {
            const Column& column = every.columns[c];
            const Value& value = every.rows[r][c];
            const std::string& got = exported[r + 1][c];
            const bool real = column.type == Type::Single || column.type == Type::Double;
            if (real && !std::holds_alternative<std::monostate>(value)) {
                const double want = std::get<double>(value);
                const double digits = column.type == Type::Single ? kSingleDigits : kDoubleDigits;
                EXPECT_NEAR(std::strtod(got.c_str(), nullptr), want, digits * std::max(1.0, std::fabs(want)))
                    << column.name << " row " << r << ": " << got;
            } else {
                EXPECT_EQ(got, Printed(column, value, static_cast<int>(r))) << column.name << " row " << r;
            }
        }
    }
    EXPECT_EQ(mdb_tools::Export(path, "Site"),
              (std::vector<std::vector<std::string>>{{"ID", "Name", "Height"}}));
}

// A table whose pages lie beyond one inline map window gets an indirect map through page-usage
// pages; libmdb finds every row through it, in order.
TEST_P(JetWriterTest, LargeTablesAreFoundThroughTheirIndirectUsageMap) {
    Table wide{"Wide", {{"ID", Type::Long}}, {}};
    for (const char* name : {"A", "B", "C", "D"})
        wide.columns.push_back({name, Type::Text, 255});
    constexpr int kRows = 3000;
    for (int i = 0; i < kRows; ++i) {
        std::vector<Value> row{int64_t{i}};
        for (int c = 0; c < 4; ++c)
            row.push_back(std::string(250, static_cast<char>('a' + (i + c) % 26)));
        wide.rows.push_back(row);
    }
    jet::Layout layout;
    const std::string path = Write({wide}, &layout);
    const std::vector<uint32_t>& pages = layout.dataPages["Wide"];
    const uint32_t window = GetParam() == Format::Jet3 ? 1024 : 512;
    ASSERT_GT(pages.back() - pages.front(), window) << "the table must lie beyond one inline map";
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const size_t usagePage = layout.usageMapPages.back();
    EXPECT_EQ(bytes[usagePage * layout.pageSize], 0x05) << "a page-usage page";

    const auto exported = mdb_tools::Export(path, "Wide");
    ASSERT_EQ(exported.size(), static_cast<size_t>(kRows) + 1);
    for (int i = 0; i < kRows; ++i) {
        ASSERT_EQ(exported[static_cast<size_t>(i) + 1][0], std::to_string(i));
        ASSERT_EQ(exported[static_cast<size_t>(i) + 1][4],
                  std::string(250, static_cast<char>('a' + (i + 3) % 26)));
    }
}

// Bytes 0x18 on of the header page are stored RC4-masked under the format's fixed key; a plain
// database's key (zero) then reads 0x4EBC8AFB at 0x3E, the value reported on the mdbtools
// mailing list for every unencrypted database (D. Mansfield, 2003).
// The writer records the pages of each memo stored over several pages in chain order: with page
// k of a chain zeroed, libmdb's own mdb-export gives the text the first k pages hold and nothing
// after (a page of zeros ends the chain), and with none zeroed the whole text.
TEST_P(JetWriterTest, MemoChainsAreRecordedInChainOrder) {
    const Format format = GetParam();
    // Plain letters, but over 1,024 characters, so that Jet 4 stores two bytes a character.
    std::string report;
    for (int k = 0; report.size() < 6000; ++k)
        report += "Sweep " + std::to_string(k) + ": a faint haze with brighter knots.\r\n";
    const Table notes{"Notes",
                      {{"Name", Type::Text, 20}, {"Notes", Type::Memo}},
                      {{std::string("M 42"), std::string("in the row")},
                       {std::string("NGC 2237"), report},
                       {std::string("M 8"), std::string(1500, 'z')}}};
    jet::Layout layout;
    const std::vector<uint8_t> good = jet::WriteDatabase(format, {notes}, &layout);
    ASSERT_EQ(layout.memoChains["Notes"].size(), 1u) << "only the report is longer than a page";
    const jet::MemoChain& chain = layout.memoChains["Notes"][0];
    EXPECT_EQ(chain.row, 1u);
    EXPECT_EQ(chain.column, "Notes");
    // A chain's row fills its page but for the page header, one row offset and the pointer to the
    // next: 2,048 - 10 - 2 - 4 = 2,032 bytes in Jet 3, 4,096 - 14 - 2 - 4 = 4,076 bytes (2,038
    // characters) in Jet 4.
    const size_t perPage = format == Format::Jet3 ? 2032 : 2038;
    ASSERT_EQ(chain.pages.size(), (report.size() + perPage - 1) / perPage);

    const std::string path = MakeScratchFolder("jet-chain-" + FormatName(format)) + "/old.mdb";
    for (size_t k = 0; k <= chain.pages.size(); ++k) {
        std::vector<uint8_t> bytes = good;
        if (k < chain.pages.size()) jet::ZeroPage(bytes, layout, chain.pages[k]);
        WriteFileBytes(path, bytes);
        const auto exported = mdb_tools::Export(path, "Notes");
        ASSERT_EQ(exported.size(), 4u) << "page " << k;
        EXPECT_EQ(exported[2][1], report.substr(0, std::min(report.size(), k * perPage))) << "page " << k;
        EXPECT_EQ(exported[3][1], std::string(1500, 'z')) << "the next row's memo stays whole, page " << k;
    }
}

TEST_P(JetWriterTest, TheHeaderHoldsTheMaskedKeyOfAPlainDatabase) {
    const std::vector<uint8_t> bytes =
        jet::WriteDatabase(GetParam(), {{"T", {{"ID", Type::Long}}, {{int64_t{1}}}}});
    ASSERT_GE(bytes.size(), 0x42u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 0x3E, bytes.begin() + 0x42),
              (std::vector<uint8_t>{0xFB, 0x8A, 0xBC, 0x4E}));
    EXPECT_EQ(bytes.size() % (GetParam() == Format::Jet3 ? 2048 : 4096), 0u);
}

TEST_P(JetWriterTest, WhatTheFormatCannotHoldIsRefused) {
    struct Case {
        const char* why;
        Table table;
    };
    const std::vector<Case> cases = {
        {"text longer than its column", {"T", {{"Name", Type::Text, 4}}, {{std::string("Vega!")}}}},
        {"number where a text belongs", {"T", {{"Name", Type::Text, 4}}, {{int64_t{4}}}}},
        {"byte out of range", {"T", {{"Seeing", Type::Byte}}, {{int64_t{256}}}}},
        {"Null in a Yes/No column", {"T", {{"Seen", Type::YesNo}}, {{kNull}}}},
        {"a text the format cannot encode (Jet 3: outside Windows-1252; Jet 4: not UTF-8)",
         {"T",
          {{"Name", Type::Text, 9}},
          {{std::string(GetParam() == Format::Jet3 ? "\u03C9 Cen" : "\xFF")}}}},
    };
    for (const Case& c : cases)
        EXPECT_THROW(jet::WriteDatabase(GetParam(), {c.table}), std::invalid_argument) << c.why;
}

INSTANTIATE_TEST_SUITE_P(BothFormats, JetWriterTest, ::testing::Values(Format::Jet3, Format::Jet4),
                         [](const auto& info) { return FormatName(info.param); });

}  // namespace
