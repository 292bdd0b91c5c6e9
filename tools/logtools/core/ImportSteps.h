// The steps both importers share (the notes and the observing-log import): the checks of the two
// paths and the warning before the target is replaced, opening the old database, and reading an
// old table with the columns the import needs. Each step tells the user why it stopped.
#pragma once

#include "OldDatabase.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The texts of the old database as the new one stores them: Windows-1252, one byte a character,
// each character that code page cannot hold stored as "?" (the new databases' files are read that
// way by Corvex32, so their format stays). Counts, table by table in the order met, the texts
// that lose characters so, and keeps the first two of each table to show what becomes of them.
class CStoredTexts {
public:
    // The text (UTF-8) as the new database stores it.
    std::string Store(const std::string& table, std::string_view text);
    // The number of texts that lose characters; 0 when every text fits.
    int LostCount() const;
    // A line for each table with such texts, its name and how many, an indented line for each of
    // the first ones with what it becomes ("Site: 1 text", "  "Обсерватория" as
    // "????????????""), and one that counts the rest ("  and 1 more"); each line ends in "\n".
    std::string TableLines() const;

private:
    struct TableTexts {
        std::string table;
        int lost = 0;
        std::vector<std::pair<std::string, std::string>> examples;  // as written, as stored
    };
    std::vector<TableTexts> m_Tables;
};

// When texts lose characters, says how many in which tables and what they become, and asks
// whether to go on (Yes/No, No on Enter); `database` names the new database ("the observing
// log"). True when no text loses a character or the user answered Yes.
bool ConfirmStoredTexts(const CStoredTexts& texts, const char* database);
// What the closing summary adds about such texts: empty when there were none, else an empty line
// and the same lines as the question.
std::string StoredTextsSummary(const CStoredTexts& texts, const char* database);

// The caption of the closing message of a successful import.
inline constexpr const char* kImportSuccessCaption = "Data Import Successful";

// Why the target database at newPath cannot be written, as a message: a file that is there but
// may not be written ("Unable to write the file\n\"<path>\"\n<reason>"), or whose folder takes no
// new file to put in its place, as the save would say it. Empty when the save can write it, and
// when nothing can be told before the load reads it (no file, a look that fails): the load says
// that.
std::string WhyTargetCannotBeWritten(const std::string& newPath);

// Checks that both paths are given and that the target can be written, and asks whether the target
// database may be replaced. False when a path is missing or the target cannot be written (after
// its message, before the question), or the user answered No.
bool ConfirmImport(const std::string& oldPath, const std::string& newPath);

// Opens the old database; null, after a message naming it and the reason, when it cannot.
std::unique_ptr<COldDatabase> OpenOldDatabase(const OldDatabaseOpener& open, const std::string& oldPath);

// Tells the user that the import stopped because the table could not be read, with the reason
// on a line of its own when one is given.
void ReportUnreadableTable(const std::string& table, const std::string& oldPath,
                           const std::string& reason = {});

// One column an import reads, and what it reads from it.
struct OldColumnNeed {
    const char* name;
    OldValueUse use;
};

// An old table opened for an import, with the index of every needed column in need order.
struct OpenedOldTable {
    std::unique_ptr<COldCursor> cursor;
    std::vector<int> columns;
};

// Reads the table and finds its columns. False, after ReportUnreadableTable, when the table cannot
// be read (with the reader's reason), or a column is missing or of a type that cannot give what
// is needed.
bool OpenOldTable(COldDatabase& database, const std::string& oldPath, const std::string& table,
                  const std::vector<OldColumnNeed>& needs, OpenedOldTable& opened);
