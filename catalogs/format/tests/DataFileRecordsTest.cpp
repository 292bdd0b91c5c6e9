// The record length of a text catalogue and the pages of records Catforge shows before compiling.
#include "CompileFixture.h"
#include "DataFileRecords.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(DataFileRecords, RecordLengthIsTheFirstLineWithItsLineEnd) {
    const std::string line80(80, 'x');
    const struct {
        const char* what;
        std::string start;
        int32_t length;
    } cases[] = {
        {"80 characters, CR LF", line80 + "\r\n" + line80 + "\r\n", 82},
        {"80 characters, LF", line80 + "\n" + line80 + "\n", 81},
        {"CR alone", line80 + "\r" + line80, 81},
        {"CR as the last byte", line80 + "\r", 81},
        {"empty first line", "\nabc\n", 1},
        {"CR LF across the 1000th byte", std::string(999, 'x') + "\r\n", 1001},
        {"line feed as the 1001st byte", std::string(1000, 'x') + "\n", 0},
        {"no line end", std::string(1001, 'x'), 0},
        {"empty file", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectRecordLength(Bytes(c.start)), c.length) << c.what;

    const std::string folder = MakeScratchFolder("detect");
    WriteDataFile(folder + "/crlf.dat", line80 + "\r\n" + line80 + "\r\n");
    int32_t length = -1;
    ASSERT_TRUE(DetectRecordLengthOfFile(folder + "/crlf.dat", length));
    EXPECT_EQ(length, 82);
    EXPECT_FALSE(DetectRecordLengthOfFile(folder + "/missing.dat", length));
}

TEST(DataFileRecords, PagesEndWhereTheWholeRecordsEnd) {
    const std::string folder = MakeScratchFolder("pages");
    const std::string path = folder + "/data.dat";
    // Five records of 4 bytes and a 2-byte tail.
    WriteDataFile(path, "aaa\nbbb\nccc\nddd\neee\nff");
    int64_t total = 0;
    bool tail = false;
    ASSERT_TRUE(CountDataFileRecords(path, 4, total, tail));
    EXPECT_EQ(total, 5);
    EXPECT_TRUE(tail);
    ASSERT_TRUE(CountDataFileRecords(path, 11, total, tail));
    EXPECT_EQ(total, 2);
    EXPECT_FALSE(tail);

    const struct {
        int64_t first;
        int count;
        std::vector<std::string> records;
        bool reachedEnd;
    } cases[] = {
        {0, 2, {"aaa\n", "bbb\n"}, false},
        {3, 2, {"ddd\n", "eee\n"}, false},  // ends exactly at the last record: not yet the end
        {4, 2, {"eee\n"}, true},            // the short tail is never a record
        {5, 2, {}, true},
        {99, 2, {}, true},
        {0, 0, {}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> records;
        bool reachedEnd = false;
        ASSERT_TRUE(ReadDataFileRecords(path, 4, c.first, c.count, records, reachedEnd));
        EXPECT_EQ(records, c.records) << c.first;
        EXPECT_EQ(reachedEnd, c.reachedEnd) << c.first;
    }

    // A record length far beyond the file reads nothing and allocates nothing; a length below 1
    // and a missing file are refused.
    std::vector<std::string> records;
    bool reachedEnd = false;
    ASSERT_TRUE(ReadDataFileRecords(path, 2000000000, 0, 20, records, reachedEnd));
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(reachedEnd);
    EXPECT_FALSE(ReadDataFileRecords(path, 0, 0, 2, records, reachedEnd));
    EXPECT_FALSE(CountDataFileRecords(path, -4, total, tail));
    EXPECT_FALSE(ReadDataFileRecords(folder + "/missing.dat", 4, 0, 2, records, reachedEnd));
}

TEST(DataFileRecords, FindsTheFirstLineThatIsNotOneRecord) {
    const std::string folder = MakeScratchFolder("lines");
    // A line of 65535 characters and CR LF: the CR is the last byte of the first 64 KiB read.
    const std::string wide = std::string(65535, 'x') + "\r\n";
    const struct {
        const char* what;
        std::string data;
        int32_t recordLength;
        int64_t records, badLine, badLength;
        bool badHasLineEnd, hasLineEnds;
    } cases[] = {
        {"line feeds", "aaa\nbbb\nccc\n", 4, 3, 0, 0, true, true},
        {"CR LF", "aaa\r\nbbb\r\n", 5, 2, 0, 0, true, true},
        {"CR alone", "aaa\rbbb\r", 4, 2, 0, 0, true, true},
        {"CR LF across two reads", wide + wide, 65537, 2, 0, 0, true, true},
        {"a shorter line", "aaa\nbb\nccc\n", 4, 1, 2, 3, true, true},
        {"a longer line", "aaa\nbbbb\nccc\n", 4, 1, 2, 5, true, true},
        {"CR LF among line feeds", "aaa\nbbb\r\nccc\n", 4, 1, 2, 5, true, true},
        {"a line feed among CR LF", "aaa\r\nbbb\nccc\r\n", 5, 1, 2, 4, true, true},
        {"CR alone after CR LF", "aaa\r\nbbb\rccc\r\n", 5, 1, 2, 4, true, true},
        {"an empty line before data", "aaa\n\nbbb\n", 4, 1, 2, 1, true, true},
        {"blank lines and a fitting line after them", "aaa\n\n   \n", 4, 1, 0, 0, true, true},
        {"a last line without its line end", "aaa\nbbb", 4, 1, 2, 3, false, true},
        {"a last line of the record length without a line end", "aaa\nbbbb", 4, 1, 2, 4, false, true},
        {"blank lines and an end-of-file mark at the end", "aaa\n\n \t\n\x1A", 4, 1, 0, 0, true, true},
        {"blanks without a line end at the end", "aaa\n  ", 4, 1, 0, 0, true, true},
        {"data after blank lines", "aaa\n\n\nb", 4, 1, 2, 1, true, true},
        {"an empty first line", "\naaa\n", 4, 0, 1, 1, true, true},
        {"no line end: records one after the other", "aaaabbbbcc", 4, 2, 0, 0, true, false},
        {"an empty file", "", 4, 0, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        const std::string path = folder + "/data.dat";
        WriteDataFile(path, c.data);
        DataFileLines lines;
        ASSERT_TRUE(CheckDataFileLines(path, c.recordLength, lines)) << c.what;
        EXPECT_EQ(lines.Bytes, static_cast<int64_t>(c.data.size())) << c.what;
        EXPECT_EQ(lines.HasLineEnds, c.hasLineEnds) << c.what;
        EXPECT_EQ(lines.Records, c.records) << c.what;
        EXPECT_EQ(lines.BadLine, c.badLine) << c.what;
        EXPECT_EQ(lines.BadLineLength, c.badLength) << c.what;
        EXPECT_EQ(lines.BadLineHasLineEnd, c.badHasLineEnd) << c.what;
    }
    DataFileLines lines;
    EXPECT_FALSE(CheckDataFileLines(folder + "/data.dat", 0, lines));
    EXPECT_FALSE(CheckDataFileLines(folder + "/missing.dat", 4, lines));
}

TEST(DataFileRecords, FieldBytesStandAsTheyAreAndStopAtTheRecord) {
    const std::string record = " 58Alp Ori \n";
    const struct {
        int32_t start, end;
        const char* bytes;
    } cases[] = {
        {1, 4, " 58A"},   // leading blank kept
        {8, 11, "Ori "},  // trailing blank kept
        {11, 20, " \n"},  // reaches past the record: only what the record holds
        {13, 20, ""},     // starts past the record
        {0, 2, " 5"},     // a start below 1 reads from the first column
        {5, 4, ""},       // start after end
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldBytes(record, {"F", "", c.start, c.end}), c.bytes) << c.start << "-" << c.end;
}

}  // namespace
