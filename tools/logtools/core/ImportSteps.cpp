#include "ImportSteps.h"

#include "Format.h"
#include "MessageBox.h"

bool ConfirmImport(const std::string& oldPath, const std::string& newPath) {
    if (oldPath.empty()) {
        ShowMessage("Please enter the name of the database file from which information is to be read.",
                    MsgIcon::Error);
        return false;
    }
    if (newPath.empty()) {
        ShowMessage("Please enter the name of the database file into which information is to be written.",
                    MsgIcon::Error);
        return false;
    }
    const std::string warning = StrFormat(
        "WARNING: This operation will destroy any data currently\nin the database \"%s\".\nProceed with "
        "import?",
        newPath.c_str());
    return ShowMessage(warning, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

std::unique_ptr<COldDatabase> OpenOldDatabase(const OldDatabaseOpener& open, const std::string& oldPath) {
    std::string reason;
    std::unique_ptr<COldDatabase> database = open(oldPath, reason);
    if (!database) {
        std::string text = StrFormat("Unable to open database\n\"%s\".", oldPath.c_str());
        if (!reason.empty()) text += "\n" + reason;
        ShowMessage(text, MsgIcon::Error);
    }
    return database;
}

void ReportUnreadableTable(const std::string& table, const std::string& oldPath, const std::string& reason) {
    std::string text = StrFormat("Unable to read the table \"%s\"\nfrom the database\n\"%s\".", table.c_str(),
                                 oldPath.c_str());
    if (!reason.empty()) text += "\n" + reason;
    ShowMessage(text, MsgIcon::Error);
}

bool OpenOldTable(COldDatabase& database, const std::string& oldPath, const std::string& table,
                  const std::vector<OldColumnNeed>& needs, OpenedOldTable& opened) {
    std::string reason;
    std::shared_ptr<const OldTable> data = database.ReadTable(table, reason);
    if (!data) {
        ReportUnreadableTable(table, oldPath, reason);
        return false;
    }
    opened.cursor = std::make_unique<COldCursor>(data);
    opened.columns.clear();
    for (const OldColumnNeed& need : needs) {
        const int column = data->FindColumn(need.name);
        if (column < 0 || !OldColumnServes(data->columns[static_cast<size_t>(column)].kind, need.use)) {
            ReportUnreadableTable(table, oldPath);
            return false;
        }
        opened.columns.push_back(column);
    }
    return true;
}
