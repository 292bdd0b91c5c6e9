// Table files (.tbl): a short keyword header and fixed-width text rows. The program writes them
// from its event searches; users put their own in the data folder "Tables". The table index
// lists them by title and the table display shows one, with a help text per column, a text about
// the data's source, and the date of a chosen row, which can become the chart's time.
//
// The format (text, Windows-1252; lines end with a newline, a carriage return before it is
// dropped; a line is read whole, whatever its length):
//   - the first line is "TABLE" (the index lists only files whose first line begins with these
//     five letters, in any case; the display does not look at it);
//   - header lines up to a line that is exactly "END" in any case. A line starting with ';' is a
//     comment. Otherwise the line starts with a keyword, compared without regard to case over the
//     keyword's length only ("TITLEXYZ" is a TITLE line with the value "XYZ"); the value is the
//     rest of the line without its leading blanks. Keywords, tested in this order:
//       TITLE text              the title (the last non-empty one)
//       COLUMN start width name a column: 1-based first character, width, name (not empty);
//                               kept only when start and width are above 0
//       COLHELP text            help of the last column: text and a blank, or for an empty
//                               value a paragraph break ("\r\n\r\n", in place of the blank
//                               before it)
//       DATE position format    the row date: 1-based start (the start of a column for the rows
//                               to be selectable) and its format (MatchTableDate)
//       TIMEBASE UT|TDT|LMT     the time scale of the dates (first 2 or 3 letters, any case);
//                               UT when there is none
//       SOURCE text             about the data source, as COLHELP
//       FILENAME name           the rows are in that file instead of after the header: "!name" a
//                               file of the data folders, any other name one in the table's own
//                               folder (a name reaching outside it is refused)
//       OBJECT planet           the body Go to centres the chart on
//       FIELD degrees           the field of view Go to sets (positive)
//     Any other line is ignored.
//   - every further line is a row, blank lines included. A column's cell is the part of the row
//     from its start for its width, trailing blanks removed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One column of a table: 0-based start and width in characters, name and help text
// (Windows-1252).
struct TableColumn {
    int start = 0;
    int width = 0;
    std::string name;
    std::string help;
    bool operator==(const TableColumn&) const = default;
};

enum TableTimeBase : int { kTableUT = 0, kTableTDT = 1, kTableLMT = 2 };

// What a table file holds (texts Windows-1252, as in the file).
struct TableDefinition {
    std::string title;
    std::vector<TableColumn> columns;
    bool hasDate = false;   // a DATE line with a positive position was read
    int datePosition = -1;  // 0-based
    std::string dateFormat;
    int timeBase = kTableUT;
    std::string source;
    std::string fileName;  // FILENAME's value
    std::string object;    // OBJECT's value
    double field = 0;      // degrees; 0 none
    std::vector<std::string> rows;
    // The rows file that FILENAME named but that was refused (outside the table's folder); empty
    // otherwise.
    std::string refusedRowsFile;
    bool operator==(const TableDefinition&) const = default;
};

// The lines of a text: split at '\n', a '\r' before it dropped; a final newline ends the last
// line (it starts no empty one).
std::vector<std::string> SplitTableLines(std::string_view text);

// Reads the header from lines[1] on (line 0 is the "TABLE" line); returns the index of the first
// line after "END" (lines.size() when there is none). The table's fields are set from defaults
// first.
size_t ParseTableHeader(const std::vector<std::string>& lines, TableDefinition& table);

// The whole table from a text: header and the rows after it (FILENAME is not followed).
void ParseTableText(std::string_view text, TableDefinition& table);

// Reads a table file: the header, and the rows after it or in the file FILENAME names (a rows
// file that cannot be found or opened gives no rows; one outside the table's folder is refused
// and named in refusedRowsFile). False, with an empty table, when the file cannot be read.
bool ReadTableFile(const std::string& path, TableDefinition& table);

// The path of FILENAME's file for a table at tablePath: "!name" through the data folders; any
// other name relative to the table's folder, without an absolute path or a ".." part. False when
// the name is refused or (for "!" names) not found.
bool ResolveTableRowsFile(const std::string& tablePath, const std::string& name, std::string& path,
                          bool& refused);

// For the index: true with the title when the first line begins with "TABLE" (any case) and the
// header before "END" has a title.
bool ReadTableTitle(const std::string& path, std::string& title);
bool TableTitleFromText(std::string_view text, std::string& title);

// The column's cell of a row: from its start for its width (shorter at the row's end, empty when
// the row ends before the start), trailing blanks removed.
std::string TableCell(const std::string& row, const TableColumn& column);

// A date as the table's DATE format reads it. Fields the format lacks are 0.
struct TableDate {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads a date text with a format whose letters mark the character positions of each field, from
// the date's start: a run of Y the year, MM a month number (1..12), MMM a month name (JAN .. DEC,
// any case), D the day (0..31), h the hour (0..23), m the minute and s the second (0..59); other
// characters are skipped (a position beyond the text's end counts as a blank). The year is an
// optional sign and digits with blanks around them, from -4712 to 9999; day, month number, hour,
// minute and second are digits and blanks. False for any character a field does not take, a
// value out of range, an M run of another length, an empty year, or a format or text longer
// than 127 characters.
bool MatchTableDate(const std::string& format, const std::string& text, TableDate& date);

// The folder "Tables" of the user's data folder, where the program's exports go (created on
// demand), without a trailing '/'.
std::string TablesFolder();
// The table files (*.tbl, any case) of the "Tables" folder with a title, sorted by title:
// {title, path}.
struct TableIndexEntry {
    std::string title;  // Windows-1252
    std::string path;
};
std::vector<TableIndexEntry> ListTables();
