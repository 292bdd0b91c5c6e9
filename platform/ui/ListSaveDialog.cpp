#include "ListSaveDialog.h"

#include "KeptWork.h"
#include "MessageBox.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace {

// The rows of a file dialog's model of the file system, without the reserved files nothing has been
// written to yet. A row is looked at again when the model says it changed: written, it shows.
class CWrittenFilesOnly : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files) return true;
        const QModelIndex index = files->index(row, 0, parent);
        // Only an empty file can be one: the disk is asked about those alone.
        if (files->isDir(index) || files->size(index) != 0) return true;
        return !IsUnwrittenReservation(files->filePath(index).toStdString());
    }
};

}  // namespace

void HideUnwrittenReservations(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new CWrittenFilesOnly(&dialog));
}

CListSaveDialog::CListSaveDialog(QWidget* owner, const QString& caption, const QString& folder,
                                 const QString& nameFilters, const QString& defaultExtension)
    : CSaveFileDialog(owner, caption, folder, nameFilters, defaultExtension) {
    HideUnwrittenReservations(*this);
}

void CListSaveDialog::accept() {
    // Qt asks its question inside its accept, before the program could say anything of the file;
    // here it is asked in done(), of the file chosen with its extension, in the words that fit it.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    CSaveFileDialog::accept();
    setOption(QFileDialog::DontConfirmOverwrite, false);
}

void CListSaveDialog::done(int result) {
    const QStringList files = selectedFiles();
    if (result == QDialog::Accepted && !files.isEmpty()) {
        const QFileInfo chosen(files.first());
        if (chosen.exists()) {
            const std::string question =
                ReplaceQuestion ? ReplaceQuestion(files.first().toStdString()) : std::string();
            const bool replace =
                !question.empty()
                    ? ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes
                    : QMessageBox::warning(this, windowTitle(),
                                           QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                               .arg(chosen.fileName()),
                                           QMessageBox::Yes | QMessageBox::No,
                                           QMessageBox::No) == QMessageBox::Yes;
            // No: the dialog stays open for another name, as Qt's question leaves it.
            if (!replace) return;
        }
    }
    CSaveFileDialog::done(result);
}
