/*
 * Gives the catalogue editors their file dialog, a question before lines are lost, and the folder
 * of a path; paths come and go as UTF-8 strings and pass through QString.
 */
#include "CatalogFileSupport.h"

#include "Format.h"
#include "MessageBox.h"
#include "SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace catalogfile {

// Returns false and leaves chosen untouched when the user cancels, so the caller can keep its
// current path.
bool RunOpenDialog(QWidget* parent, const OpenRequest& request, std::string& chosen) {
    QFileDialog dialog(parent, QString::fromStdString(request.title),
                       FileDialogStart(request.path, request.folder),
                       QStringLiteral("Catalogs (*.cat);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("cat"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    chosen = dialog.selectedFiles().first().toStdString();
    return true;
}

// With no foreign lines there is nothing to ask about, so the answer is true at once; otherwise
// anything but Yes counts as a refusal.
bool ConfirmReplacingForeignLines(const std::string& path, int foreignLines, const char* what) {
    if (foreignLines <= 0) return true;
    return ShowMessage(StrFormat("WARNING: The file\n\"%s\"\nholds %d lines that are not %s records.\n"
                                 "Saving the catalog replaces the file, and those lines are lost.\n"
                                 "Do you want to save it?",
                                 path.c_str(), foreignLines, what),
                       MsgIcon::Warning, MsgButtons::YesNo) == MsgAnswer::Yes;
}

// A relative path is made absolute first; "/data/comet.cat" gives "/data/".
std::string FolderOf(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString() + "/";
}

}  // namespace catalogfile
