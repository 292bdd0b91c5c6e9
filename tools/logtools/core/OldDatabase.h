// The older versions' databases as the importers read them: tables found by name, read row by row
// through a cursor. One implementation reads the Jet files through libmdb (MdbOldDatabase.h);
// OldTable is also a database of its own in memory, which the tests and benchmarks fill.
//
// A table is read whole when it is opened, so every problem of the file (a table that cannot be
// read, rows missing against the table's definition, a row that cannot be decoded) is found
// before the first row reaches the importer, and the importer can stop before it changes anything.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What a column holds, as far as the importers care.
enum class OldColumnKind {
    Integer,  // Byte, Integer, Long Integer
    Real,     // Single, Double
    Text,     // Text, Memo (UTF-8)
    Date,     // Date/Time: days since 30 December 1899
    Other,    // anything else (Yes/No, binary, currency, ...): not readable as a number, text or date
};

// What the importer wants of a column.
enum class OldValueUse { Number, Text, Date };

// True when a column of that kind can give that use: numbers from any numeric column, texts from
// text columns, dates from date columns.
bool OldColumnServes(OldColumnKind kind, OldValueUse use);

struct OldColumn {
    std::string name;
    OldColumnKind kind = OldColumnKind::Other;
};

// One value: Null, an integer, a real number (also a date's day count) or a text. Texts are held
// in UTF-8, every character the old database held: what the new databases (single-byte
// Windows-1252) cannot store is the importers' to find and to tell (CStoredTexts, ImportSteps.h).
using OldValue = std::variant<std::monostate, int64_t, double, std::string>;

// A calendar date and time of day, as the old tables stored it (no time zone).
struct OldDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Splits a stored date (days since 1899-12-30; for a negative value the fraction is the time of
// day by its absolute value, so -1.25 is 1899-12-29 06:00) into calendar fields in the proleptic
// Gregorian calendar, rounded to the nearest second. False for a value that is not finite or lies
// outside the years 100 to 9999 that the databases can hold.
bool DecodeOldDate(double stored, OldDateTime& date);

struct OldTable {
    std::string name;
    std::vector<OldColumn> columns;
    std::vector<std::vector<OldValue>> rows;  // each row holds one value per column

    // The index of the column whose name equals name without regard to ASCII case, or -1.
    int FindColumn(std::string_view name) const;
};

// Reads one table from its first row on. Getters take a column index from FindColumn and are only
// called for columns whose kind serves the use (OldColumnServes); a Null value reads as 0, an
// empty text or "no date".
class COldCursor {
public:
    explicit COldCursor(std::shared_ptr<const OldTable> table) : m_Table(std::move(table)) {}

    const OldTable& Table() const { return *m_Table; }
    int FindColumn(std::string_view name) const { return m_Table->FindColumn(name); }
    OldColumnKind Kind(int column) const { return m_Table->columns[static_cast<size_t>(column)].kind; }
    // Moves to the next row (the first on the first call); false after the last.
    bool Next();
    bool IsNull(int column) const;
    int64_t GetInt(int column) const;
    double GetDouble(int column) const;
    std::string GetText(int column) const;
    // False for Null or a value that is no valid date.
    bool GetDate(int column, OldDateTime& date) const;

private:
    const OldValue& Value(int column) const;

    std::shared_ptr<const OldTable> m_Table;
    size_t m_Next = 0;
    const std::vector<OldValue>* m_Row = nullptr;
};

class COldDatabase {
public:
    virtual ~COldDatabase() = default;
    // The table with that name (without regard to ASCII case), read whole; null with the reason in
    // error when it is missing or cannot be read.
    virtual std::shared_ptr<const OldTable> ReadTable(std::string_view name, std::string& error) = 0;
};

// A database held in memory.
class CMemoryOldDatabase : public COldDatabase {
public:
    void AddTable(OldTable table);
    std::shared_ptr<const OldTable> ReadTable(std::string_view name, std::string& error) override;

private:
    std::vector<std::shared_ptr<const OldTable>> m_Tables;
};

// Opens the old database at path for reading; null with the reason in error when it cannot be
// opened.
using OldDatabaseOpener =
    std::function<std::unique_ptr<COldDatabase>(const std::string& path, std::string& error)>;
