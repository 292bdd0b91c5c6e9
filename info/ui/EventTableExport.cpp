#include "EventTableExport.h"

#include "EventResults.h"
#include "MessageBox.h"
#include "TableFile.h"

#include <QDir>
#include <QFileDialog>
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
        QFileDialog dialog(parent, QObject::tr("Save event list as data table"),
                           QString::fromStdString(folder), QObject::tr("Table Files (*.tbl);;All Files (*)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("tbl"));
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!suggestedName.empty()) dialog.selectFile(QString::fromStdString(suggestedName));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first().toStdString();
    }
    if (path.empty()) return false;
    if (!SaveTableText(path, text)) {
        ShowMessage(TableCreateFailureMessage(path), MsgIcon::Error);
        return false;
    }
    return true;
}
