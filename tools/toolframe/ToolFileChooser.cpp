#include "ToolFileChooser.h"

#include "SaveFileDialog.h"

#include <QFileDialog>

bool ChooseFileWithQt(const ToolFileRequest& request, std::string& path) {
    // The file shown first where it still leads somewhere, else the user's documents folder.
    const QString start = FileDialogStart(request.initialPath);
    const QString filters = QString::fromStdString(request.nameFilters);
    const QString extension = QString::fromStdString(request.defaultExtension);
    if (request.save) {
        // A name without a dot gets the extension before the dialog asks about replacing a file.
        CSaveFileDialog dialog(request.owner, QString::fromStdString(request.title), start, filters,
                               extension);
        path = dialog.Choose().toStdString();
        return !path.empty();
    }
    QFileDialog dialog(request.owner, QString::fromStdString(request.title), start, filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(extension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = dialog.selectedFiles().front().toStdString();
    return true;
}
