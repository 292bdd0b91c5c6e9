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
