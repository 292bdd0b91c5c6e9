// The user's fixed-column text catalogue as Catforge looks at it before compiling: the length of
// its first line (the record length, line end included) and pages of whole records with the bytes
// of each field.
//
// The records are the file's lines, each as long as the record length with its line end: so a
// record is read as the next record-length bytes. A line of another length (trailing blanks that
// an editor trimmed, a line end of another kind, a last line without its line end) would shift
// every record after it, so CheckDataFileLines finds the first such line for the caller to name.
// A file without any line end is a sequence of records of one length as it stands; a shorter
// tail is not a record. Nothing here allocates more than the file holds, whatever record length
// a definition gives.
#pragma once

#include "CatalogDefinition.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Bytes searched for the first line end; a carriage return there may look at one byte more.
constexpr size_t kRecordLengthProbeBytes = 1000;

// The length of the first line, line end included, from the first bytes of a file (up to
// kRecordLengthProbeBytes + 1 of them): a line feed at 0-based position i gives i + 1; a carriage
// return gives i + 2 when a line feed follows it and i + 1 otherwise. Only the first
// kRecordLengthProbeBytes positions are searched; 0 when no line end is found there.
int32_t DetectRecordLength(std::span<const uint8_t> start);
// The same for a file; false when it cannot be opened.
bool DetectRecordLengthOfFile(const std::string& path, int32_t& length);

// The whole records of a file: its length divided by the record length, and whether a shorter
// tail is left over. False when the file cannot be opened or the record length is below 1.
bool CountDataFileRecords(const std::string& path, int32_t recordLength, int64_t& records, bool& partialTail);

// How the lines of a data file meet its records.
struct DataFileLines {
    int64_t Bytes = 0;  // the file's length
    bool HasLineEnds = false;
    // The records the file holds before its first line that is not one: in a file with line ends
    // every line of exactly the record length, line end included; in a file without any, its
    // length divided by the record length.
    int64_t Records = 0;
    // The first line (1-based) whose length, line end included, is not the record length; 0 when
    // every line is a record. Lines that are empty or hold only blanks after the last record are
    // not records and pass (an editor's empty last line, a DOS end-of-file mark).
    int64_t BadLine = 0;
    int64_t BadLineLength = 0;      // its bytes, line end included
    bool BadLineHasLineEnd = true;  // false for a last line that stops without one
};

// Reads the file once through. A line ends with a line feed, a carriage return and a line feed,
// or a carriage return alone. False when the file cannot be opened or the record length is below 1.
bool CheckDataFileLines(const std::string& path, int32_t recordLength, DataFileLines& lines);
// What is wrong with the bad line, for a message that begins "Line n of the data file ...": "is
// 75 bytes long, line end included, but the record length is 81 bytes."
std::string DescribeBadLine(const DataFileLines& lines, int32_t recordLength);

// Reads up to count records from record first on. reachedEnd is set when a read came up short,
// that is when fewer than count whole records were left; a page that ends exactly at the end of
// the file has not reached it. False when the file cannot be opened or the record length is
// below 1.
bool ReadDataFileRecords(const std::string& path, int32_t recordLength, int64_t first, int count,
                         std::vector<std::string>& records, bool& reachedEnd);

// The bytes of a field in a record, from its start to its end column as they stand, cut to the
// bytes the record has (a field reaching past the record gets only what the record holds).
std::string_view FieldBytes(std::string_view record, const FieldDefinition& field);
