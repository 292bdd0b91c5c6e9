// The steps both importers share (the notes and the observing-log import): the checks of the two
// paths and the warning before the target is replaced, opening the old database, and reading an
// old table with the columns the import needs. Each step tells the user why it stopped.
#pragma once

#include "OldDatabase.h"

#include <memory>
#include <string>
#include <vector>

// The caption of the closing message of a successful import.
inline constexpr const char* kImportSuccessCaption = "Data Import Successful";

// Checks that both paths are given and asks whether the target database may be replaced. False
// when a path is missing (after its message) or the user answered No.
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
