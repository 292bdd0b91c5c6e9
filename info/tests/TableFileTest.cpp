// Table files: the header's keywords and their edge cases, rows and cells, the date formats, the
// rows file that FILENAME names, the index of the "Tables" folder, and the tables the program's
// event searches write, read back.

#include <gtest/gtest.h>

#include "BinaryWriter.h"
#include "TableFile.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TableDefinition Parse(const std::string& text) {
    TableDefinition table;
    ParseTableText(text, table);
    return table;
}

TEST(TableHeader, KeywordsAndTheirEdgeCases) {
    const TableDefinition t = Parse(
        "TABLE\n"
        "; a comment: TITLE Not this\n"
        "TITLE First\n"
        "titlexyz Second\n"  // over the keyword's length only, any case
        "TITLE\n"            // an empty title is ignored
        "COLUMN 0 5 Zero start\n"
        "COLUMN 1 0 Zero width\n"
        "COLUMN 1 5\n"  // no name
        "COLUMN 1 12 Date (UT)\n"
        "COLHELP A\n"
        "COLHELP B\n"
        "COLUMN 15 6 Sep\n"
        "colhelp A\n"
        "COLHELP\n"
        "COLHELP B\n"
        "DATE 1 YYYY MMM DD\n"
        "TIMEBASE tdt\n"
        "SOURCE Computed\n"
        "SOURCE\n"
        "SOURCE here\n"
        "OBJECT Jupiter\n"
        "FIELD 20\n"
        "Unknown line\n"
        "end\n"
        "2025 Feb 03  1.5\n"
        "\n"
        "END\n");
    EXPECT_EQ(t.title, "xyz Second");
    ASSERT_EQ(t.columns.size(), 2u);
    EXPECT_EQ(t.columns[0].start, 0);
    EXPECT_EQ(t.columns[0].width, 12);
    EXPECT_EQ(t.columns[0].name, "Date (UT)");
    EXPECT_EQ(t.columns[0].help, "A B ");
    EXPECT_EQ(t.columns[1].start, 14);
    EXPECT_EQ(t.columns[1].help, "A\r\n\r\nB ");
    EXPECT_TRUE(t.hasDate);
    EXPECT_EQ(t.datePosition, 0);
    EXPECT_EQ(t.dateFormat, "YYYY MMM DD");
    EXPECT_EQ(t.timeBase, kTableTDT);
    EXPECT_EQ(t.source, "Computed\r\n\r\nhere ");
    EXPECT_EQ(t.object, "Jupiter");
    EXPECT_EQ(t.field, 20.0);
    // Every line after "END" is a row, blank lines and a second "END" included.
    EXPECT_EQ(t.rows, (std::vector<std::string>{"2025 Feb 03  1.5", "", "END"}));
}

struct HeaderCase {
    const char* name;
    const char* text;
    bool hasDate;
    int timeBase;
    double field;
};

TEST(TableHeader, DatesTimeBasesAndFields) {
    const HeaderCase cases[] = {
        {"no TIMEBASE: UT", "TABLE\nDATE 3 YYYY\nEND\n", true, kTableUT, 0},
        {"LMT", "TABLE\nTIMEBASE LMT\nEND\n", false, kTableLMT, 0},
        {"UT in lower case", "TABLE\nTIMEBASE ut\nEND\n", false, kTableUT, 0},
        {"an unknown base leaves UT", "TABLE\nTIMEBASE GMT\nEND\n", false, kTableUT, 0},
        {"DATE position 0 is no date", "TABLE\nDATE 0 YYYY\nEND\n", false, kTableUT, 0},
        {"DATE without a number", "TABLE\nDATE YYYY\nEND\n", false, kTableUT, 0},
        {"negative FIELD", "TABLE\nFIELD -5\nEND\n", false, kTableUT, 0},
        {"FIELD not a number", "TABLE\nFIELD wide\nEND\n", false, kTableUT, 0},
        {"FIELD with decimals", "TABLE\nFIELD 2.5\nEND\n", false, kTableUT, 2.5},
        {"no END: all header", "TABLE\nFIELD 3\nrow\n", false, kTableUT, 3},
    };
    for (const auto& c : cases) {
        const TableDefinition t = Parse(c.text);
        EXPECT_EQ(t.hasDate, c.hasDate) << c.name;
        EXPECT_EQ(t.timeBase, c.timeBase) << c.name;
        EXPECT_EQ(t.field, c.field) << c.name;
        EXPECT_TRUE(t.rows.empty()) << c.name;
    }
}

// Lines are read whole: a header or row line of any length is one line; carriage returns before
// the newline are dropped; a last line without a newline counts.
TEST(TableHeader, LongLinesAndLineEnds) {
    const std::string longTitle(300, 'T');
    const std::string longRow = std::string(260, 'x') + "tail";
    const TableDefinition t =
        Parse("TABLE\r\nTITLE " + longTitle + "\r\nCOLUMN 261 4 Tail\r\nEND\r\n" + longRow + "\r\nlast");
    EXPECT_EQ(t.title, longTitle);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0], longRow);
    EXPECT_EQ(TableCell(t.rows[0], t.columns.at(0)), "tail");
    EXPECT_EQ(t.rows[1], "last");
}

TEST(TableCells, FromStartForWidthTrimmed) {
    const TableColumn column{4, 5, "c", ""};
    EXPECT_EQ(TableCell("abcdEFGHIjkl", column), "EFGHI");
    EXPECT_EQ(TableCell("abcdEF   ", column), "EF");
    EXPECT_EQ(TableCell("abcdEF", column), "EF");
    EXPECT_EQ(TableCell("abcd", column), "");  // the row ends before the start
    EXPECT_EQ(TableCell("", column), "");
}

struct DateCase {
    const char* format;
    const char* text;
    bool ok;
    TableDate date;
};

TEST(TableDates, FormatsMatchTheirTexts) {
    const std::string longer(128, 'x');
    const DateCase cases[] = {
        {"YYYY MMM DD", "2025 feb 03", true, {2025, 2, 3, 0, 0, 0}},
        {"DD.MM.YYYY", "03.02.2025", true, {2025, 2, 3, 0, 0, 0}},
        {"YYYYY MMM DD hh:mm", "-0044 Mar 15 12:30", true, {-44, 3, 15, 12, 30, 0}},
        {"YYYYY MMM DD hh:mm", " 2025 Dec 31 23:59", true, {2025, 12, 31, 23, 59, 0}},
        {"YYYY MMM DD hh:mm:ss", "1999 AUG 11 11: 3: 9", true, {1999, 8, 11, 11, 3, 9}},
        {"YYYY MMM DD hh:mm", "2025 Feb 03", true, {2025, 2, 3, 0, 0, 0}},  // past the text: blanks
        {"YYYY-MM-00", "2025-02-17", true, {2025, 2, 0, 0, 0, 0}},          // no D: day 0
        {"YYYY MMM DD", "2025 Fby 03", false, {}},
        {"YYYYY MM DD", " 2025 Feb 03", false, {}},  // letters in a numeric month
        {"YYYY MM DD", "2025 13 01", false, {}},
        {"YYYY MM DD", "2025 00 01", false, {}},
        {"YYYY MM DD", "2025 02 32", false, {}},
        {"YYYY MM DD hh", "2025 02 01 24", false, {}},
        {"YYYY MM DD hh:mm", "2025 02 01 12:60", false, {}},
        {"YYYY MM DD hh:mm:ss", "2025 02 01 12:00:60", false, {}},
        {"YYYY MMMM DD", "2025 FEBR 01", false, {}},  // a month run of four
        {"YYYY M DD", "2025 2 01", false, {}},
        {"YYYYY", "10000", false, {}},  // beyond the clock's years
        {"YYYYY", "-4713", false, {}},
        {"YYYYY", "-4712", true, {-4712, 0, 0, 0, 0, 0}},
        {"YYYY", "20 5", false, {}},
        {"YYYY", "    ", false, {}},
        {"YYYY", "+-12", false, {}},
        {"DD", "1x", false, {}},
    };
    for (const auto& c : cases) {
        TableDate date;
        const bool ok = MatchTableDate(c.format, c.text, date);
        EXPECT_EQ(ok, c.ok) << c.format << " / " << c.text;
        if (!ok || !c.ok) continue;
        EXPECT_EQ(date.year, c.date.year) << c.text;
        EXPECT_EQ(date.month, c.date.month) << c.text;
        EXPECT_EQ(date.day, c.date.day) << c.text;
        EXPECT_EQ(date.hour, c.date.hour) << c.text;
        EXPECT_EQ(date.minute, c.date.minute) << c.text;
        EXPECT_EQ(date.second, c.date.second) << c.text;
    }
    TableDate date;
    EXPECT_FALSE(MatchTableDate("YYYY" + longer, "2025", date));
    EXPECT_FALSE(MatchTableDate("YYYY", "2025" + longer, date));
    EXPECT_TRUE(MatchTableDate(std::string(127, '.'), "", date));
}

class TableFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeScratchFolder("tables");
        dataRoot = MakeScratchFolder("tables-data");
        StoreDataRoot(dataRoot.c_str());
    }
    std::string Write(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(SaveFileAtomically(path, text));
        return path;
    }
    std::string folder, dataRoot;
};

// The rows file: "!" names in the data folders, other names in the table's own folder; a name
// that leads out of that folder is refused and named, a file that is missing gives no rows.
TEST_F(TableFiles, RowsFileNamedByFilename) {
    Write(folder + "/rows.txt", "own folder\n");
    Write(folder + "/sub/rows.txt", "sub folder\n");
    Write(dataRoot + "/Data/Rows.dat", "data folder\n");
    Write(fs::path(folder).parent_path().string() + "/secret.txt", "secret\n");
    struct Case {
        const char* name;
        const char* firstRow;  // null: no rows
        bool refused;
    };
    const Case cases[] = {
        {"rows.txt", "own folder", false},         {"sub\\rows.txt", "sub folder", false},
        {"!data\\rows.dat", "data folder", false},  // any case, as data files are found
        {"missing.txt", nullptr, false},           {"!missing.dat", nullptr, false},
        {"../secret.txt", nullptr, true},          {"sub/../../secret.txt", nullptr, true},
        {"!..\\..\\secret.txt", nullptr, true},    {"/etc/passwd", nullptr, true},
        {"C:\\Windows\\win.ini", nullptr, true},
    };
    for (const auto& c : cases) {
        const std::string path = Write(
            folder + "/t.tbl", std::string("TABLE\nTITLE T\nFILENAME ") + c.name + "\nEND\nignored row\n");
        TableDefinition t;
        ASSERT_TRUE(ReadTableFile(path, t)) << c.name;
        EXPECT_EQ(t.title, "T");
        if (c.firstRow) {
            ASSERT_EQ(t.rows.size(), 1u) << c.name;
            EXPECT_EQ(t.rows[0], c.firstRow) << c.name;
        } else {
            EXPECT_TRUE(t.rows.empty()) << c.name;
        }
        EXPECT_EQ(t.refusedRowsFile, c.refused ? c.name : "") << c.name;
    }
    TableDefinition t;
    t.title = "stale";
    EXPECT_FALSE(ReadTableFile(folder + "/none.tbl", t));
    EXPECT_TRUE(t.title.empty());
}

TEST_F(TableFiles, IndexListsTitledTablesOfTheTablesFolder) {
    const std::string tables = TablesFolder();
    for (const auto& entry : fs::directory_iterator(tables))
        fs::remove_all(entry.path());
    Write(tables + "/lower.tbl", "table\nTITLE Lower case\nEND\n");
    Write(tables + "/untitled.tbl", "TABLE\nCOLUMN 1 4 Year\nEND\nTITLE After end\n");
    Write(tables + "/notatable.tbl", "TITLE No table line\nEND\n");
    Write(tables + "/UPPER.TBL", "TABLE\n; TITLE commented\nTITLE   Alpha\nEND\n");
    Write(tables + "/other.txt", "TABLE\nTITLE Not a tbl\nEND\n");
    const std::vector<TableIndexEntry> entries = ListTables();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].title, "Alpha");
    EXPECT_EQ(entries[0].path, tables + "/UPPER.TBL");
    EXPECT_EQ(entries[1].title, "Lower case");
}

// The tables the program's event searches write (the search results: a five-character signed year;
// Jupiter's satellites: a four-character year, OBJECT JUPITER), read back: columns, help, the
// date of each row and the time base.
TEST_F(TableFiles, EventExportsReadBack) {
    const std::string events = Write(folder + "/events.tbl",
                                     "TABLE\n"
                                     "TITLE Conjunctions of Venus and Mars\n"
                                     "SOURCE Computed by Corvex Pro.\n"
                                     ";\n"
                                     "COLUMN 1 18 Date (UT)\n"
                                     "COLHELP The date and time of the event.\n"
                                     ";\n"
                                     "COLUMN 21 10 Separation\n"
                                     "COLHELP The distance between the objects.\n"
                                     ";\n"
                                     "DATE 1 YYYYY MMM DD hh:mm\n"
                                     "TIMEBASE UT\n"
                                     ";\n"
                                     "END\n"
                                     " 2025 Feb 03 04:05   1\xB0"
                                     "02' 03\"\n"
                                     "  -44 Mar 15 12:00  10\xB0"
                                     "00' 00\"\n");
    TableDefinition t;
    ASSERT_TRUE(ReadTableFile(events, t));
    ASSERT_EQ(t.columns.size(), 2u);
    EXPECT_EQ(t.columns[1].help, "The distance between the objects. ");
    ASSERT_EQ(t.rows.size(), 2u);
    TableDate date;
    ASSERT_TRUE(MatchTableDate(t.dateFormat, TableCell(t.rows[0], t.columns[0]), date));
    EXPECT_EQ(date.year, 2025);
    EXPECT_EQ(date.minute, 5);
    ASSERT_TRUE(MatchTableDate(t.dateFormat, TableCell(t.rows[1], t.columns[0]), date));
    EXPECT_EQ(date.year, -44);
    EXPECT_EQ(TableCell(t.rows[1], t.columns[1]),
              "10\xB0"
              "00' 00\"");

    const std::string jupiter =
        Write(folder + "/jupiter.tbl",
              "TABLE\nTITLE Jupiter satellite events\nSOURCE Computed.\n;\n"
              "COLUMN 1 17 Time(TDT)\nCOLHELP The date and time at which the event occurs.\n;\n"
              "COLUMN 20 3 Sat\n;\nCOLUMN 25 24 Event\n;\n"
              "DATE 1 YYYY MMM DD hh:mm\nTIMEBASE TDT\nOBJECT JUPITER\nEND\n"
              "2025 Jan 14 21:07  II   Shadow transit begins\n");
    ASSERT_TRUE(ReadTableFile(jupiter, t));
    EXPECT_EQ(t.timeBase, kTableTDT);
    EXPECT_EQ(t.object, "JUPITER");
    ASSERT_TRUE(MatchTableDate(t.dateFormat, TableCell(t.rows[0], t.columns[0]), date));
    EXPECT_EQ(date.day, 14);
    EXPECT_EQ(date.hour, 21);
    EXPECT_EQ(TableCell(t.rows[0], t.columns[1]), "II");
    EXPECT_EQ(TableCell(t.rows[0], t.columns[2]), "Shadow transit begins");
}

}  // namespace
