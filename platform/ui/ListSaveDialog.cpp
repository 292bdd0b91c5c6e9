#include "ListSaveDialog.h"

#include "MessageBox.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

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
