#include "EventTableExport.h"

#include "EventResults.h"
#include "MessageBox.h"
#include "SaveFileDialog.h"
#include "SaveReports.h"
#include "TableFile.h"

#include <QObject>

namespace {

TablePathPrompt& Prompt() {
    static TablePathPrompt prompt;
    return prompt;
}

}  // namespace

void SetTablePathPrompt(TablePathPrompt prompt) {
    Prompt() = std::move(prompt);
}

bool ExportTableFile(QWidget* parent, const std::string& suggestedName, const std::string& text) {
    const std::string folder = TablesFolder();
    std::string path;
    if (Prompt()) {
        path = Prompt()(folder, suggestedName);
    } else {
        // A name without a dot gets ".tbl" before the dialog asks about replacing a file.
        CSaveFileDialog dialog(parent, QObject::tr("Save event list as data table"),
                               FileDialogStart(suggestedName, folder),
                               QObject::tr("Table Files (*.tbl);;All Files (*)"), QStringLiteral("tbl"));
        dialog.setObjectName(QStringLiteral("TableFileDlg"));
        path = dialog.Choose().toStdString();
    }
    if (path.empty()) return false;
    FileSaveError error;
    if (!SaveTableText(path, text, &error)) {
        // The system's reason on a line of its own; a folder that takes no new file is named.
        ShowMessage(SaveFailureText(TableCreateFailureMessage(path), path, error), MsgIcon::Error);
        return false;
    }
    ReportUnconfirmedSave("data table file", path, error);
    return true;
}
