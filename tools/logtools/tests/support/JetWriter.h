// Test support: a writer of Jet databases (.mdb) in the two formats the older versions left, Jet 3
// (2 KiB pages, single-byte text in the code page of the system that wrote it: Windows-1252 in
// western Europe, Windows-1251 for Cyrillic, ...) and Jet 4 (4 KiB pages, UCS-2 text, compressed
// where every character fits a byte). It is written from the public descriptions of the file
// format (the format notes of the mdbtools project: pages, table definitions, data pages and
// long-value pages) and serves only the tests and benchmarks of the log tools; nothing ships it.
// Its files are checked with libmdb's own command-line tools (mdb-ver, mdb-tables, mdb-schema,
// mdb-export) in JetWriterTest.cpp, so the writer is not checked only by the reader it serves.
//
// What a file holds:
//   page 0       the database definition page: format, code page, no key, no password (the
//                part from 0x18 on is stored RC4-masked under the format's fixed key);
//   page 1       the usage maps of the tables;
//   page 2       the definition of the catalogue MSysObjects (one row per table and the "Tables"
//                container);
//   then         one definition page per table, the further usage-map pages a file of many tables
//                needs, each table's data pages with its long-value pages among them in the order
//                they fill, and last the page-usage pages of indirect maps.
// Rows keep the table's order. Memos up to 64 bytes stay in their row; longer ones go to a
// long-value page, and those longer than a page to a chain of them. A table whose pages lie
// within one inline map window (512 pages in Jet 4, 1024 in Jet 3) has an inline usage map; a
// larger one an indirect map through page-usage pages. No indexes, relationships or properties.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace jet {

enum class Format { Jet3, Jet4 };

// Column types, by their codes in a table definition.
enum class Type : uint8_t {
    YesNo = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    Long = 0x04,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Text = 0x0A,
    Ole = 0x0B,  // only Null values
    Memo = 0x0C,
};

struct Column {
    std::string name;  // UTF-8; blanks allowed
    Type type = Type::Long;
    int length = 50;          // Text: the most characters a value may hold (at most 255)
    bool autoNumber = false;  // Long: numbered by the database as rows are added
};

// One value: Null, a Yes/No, a whole number (Byte, Integer, Long), a real number (Single, Double,
// and the day count of a Date/Time) or a text in UTF-8 (Text, Memo). A Yes/No has no Null in
// the format: its value is its bit in the row's null mask.
using Value = std::variant<std::monostate, bool, int64_t, double, std::string>;

struct Table {
    std::string name;  // UTF-8; blanks allowed
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;  // one value per column
};

// A memo stored over several long-value pages: where it lies in its table, and its pages in chain
// order.
struct MemoChain {
    size_t row = 0;  // from 0, in the table's order
    std::string column;
    std::vector<uint32_t> pages;
};

// Where the writer put each part, for tests that damage a file on purpose.
struct Layout {
    size_t pageSize = 0;
    uint32_t pageCount = 0;
    std::map<std::string, uint32_t> definitionPage;          // by table name, MSysObjects included
    std::map<std::string, std::vector<uint32_t>> dataPages;  // by table name, in row order
    std::map<std::string, std::vector<uint32_t>> longValuePages;
    std::map<std::string, std::vector<MemoChain>> memoChains;  // by table name, in row order
    std::vector<uint32_t> usageMapPages;  // the data pages holding usage maps, then page-usage pages
};

// The bytes of a database holding these tables, in this catalogue order; a Jet 3 file's texts and
// names in the Windows code page codePage, which its header and text columns name (a Jet 4 file
// holds UCS-2 and names 1252). Throws std::invalid_argument for what the format cannot hold: a
// value of the wrong kind for its column, a text longer than its column or one Jet 3 cannot
// encode in its code page, a row longer than a page.
std::vector<uint8_t> WriteDatabase(Format format, const std::vector<Table>& tables, Layout* layout = nullptr,
                                   uint16_t codePage = 1252);

// Writes the database to path; throws std::runtime_error when the file cannot be written.
void WriteDatabaseFile(const std::string& path, Format format, const std::vector<Table>& tables,
                       Layout* layout = nullptr, uint16_t codePage = 1252);

// Overwrites page number `page` of a database's bytes with zeros, as a disk that lost it would.
void ZeroPage(std::vector<uint8_t>& bytes, const Layout& layout, uint32_t page);

// The value a Date/Time column stores for a date of the Gregorian calendar and a time of day: days
// since 1899-12-30, and for days before it the time of day still counting away from zero, so
// 1899-12-29 06:00 is -1.25.
double DateValue(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace jet
