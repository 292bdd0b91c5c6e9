// Test support: the user at a save dialog. A name is typed into the next file dialog and Save
// pressed; Qt's question whether to replace an existing file (its own message box, not the
// program's) is answered and its text kept. A dialog that stays open after the answer is
// cancelled, so the command that opened it returns.
#pragma once

#include "QtTestWaits.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

struct SaveDialogRun {
    bool opened = false;      // a file dialog came
    QString question;         // the replace question, empty when none was asked
    bool stayedOpen = false;  // Save did not close the dialog (the answer was No)
    bool saved = false;       // Save has been pressed and has returned
};

// Acts on the next file dialog; the returned record is filled in as the dialog is run. `beforeSave`
// may choose a file type, as the user can before pressing Save.
inline std::shared_ptr<SaveDialogRun> TypeIntoNextSaveDialog(
    const QString& folder, const QString& name, QMessageBox::StandardButton answer,
    std::function<void(QFileDialog*)> beforeSave = {}) {
    auto run = std::make_shared<SaveDialogRun>();
    WhenModalOf<QFileDialog>([=](QFileDialog* files) {
        run->opened = true;
        files->setDirectory(folder);
        if (beforeSave) beforeSave(files);
        // Typed into the name field, as the user does (selectFile leaves a focused edit alone).
        if (auto* edit = files->findChild<QLineEdit*>("fileNameEdit")) edit->setText(name);
        WhenModalOf<QMessageBox>([run, answer](QMessageBox* box) {
            // Once Save has returned, a box is another dialog's.
            if (run->saved) return;
            run->question = box->text();
            if (QAbstractButton* button = box->button(answer)) button->click();
        });
        // Save, as the button presses it (QFileDialog keeps its accept protected).
        static_cast<QDialog*>(files)->accept();
        run->saved = true;
        run->stayedOpen = files->isVisible();
        if (run->stayedOpen) files->reject();
    });
    return run;
}
