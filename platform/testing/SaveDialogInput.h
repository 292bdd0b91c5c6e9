// Test support: the user at a file dialog. A name is typed into the next file dialog and Save
// pressed; Qt's question whether to replace an existing file (its own message box, not the
// program's) is answered and its text kept. A dialog that stays open after the answer is
// cancelled, so the command that opened it returns.
#pragma once

#include "QtTestWaits.h"
#include "TestEnvironment.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SaveDialogRun {
    bool opened = false;      // a file dialog came
    bool qtDialog = false;    // Qt's own dialog, not the desktop's (which asks before the extension)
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
        run->qtDialog = files->testOption(QFileDialog::DontUseNativeDialog);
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

struct FileDialogSeen {
    bool opened = false;
    QString folder;       // the folder the dialog showed
    QString name;         // the name in its file name field
    QStringList filters;  // its file types, in order
    QString filter;       // the file type it showed
};

// Notes where the next file dialog starts and what it offers, then cancels it.
inline std::shared_ptr<FileDialogSeen> NoteNextFileDialog() {
    auto seen = std::make_shared<FileDialogSeen>();
    WhenModalOf<QFileDialog>([seen](QFileDialog* files) {
        seen->opened = true;
        seen->folder = files->directory().absolutePath();
        if (auto* edit = files->findChild<QLineEdit*>("fileNameEdit")) seen->name = edit->text();
        seen->filters = files->nameFilters();
        seen->filter = files->selectedNameFilter();
        files->reject();
    });
    return seen;
}

// A home folder of the test's own with a documents folder in it, and a working folder apart from
// both, so a dialog that starts in the working folder is told from one in the user's folders.
// Both are put back when it goes.
class ScratchUserFolders {
public:
    ScratchUserFolders() {
        const char* home = std::getenv("HOME");
        if (home) m_OldHome = home;
        m_OldWorking = std::filesystem::current_path().string();
        Home = MakeScratchFolder("home");
        Documents = Home + "/Documents";
        Working = MakeScratchFolder("working");
        std::filesystem::create_directories(Documents);
        setenv("HOME", Home.c_str(), 1);
        std::filesystem::current_path(Working);
    }
    ~ScratchUserFolders() {
        if (m_OldHome)
            setenv("HOME", m_OldHome->c_str(), 1);
        else
            unsetenv("HOME");
        std::filesystem::current_path(m_OldWorking);
    }
    ScratchUserFolders(const ScratchUserFolders&) = delete;
    ScratchUserFolders& operator=(const ScratchUserFolders&) = delete;

    std::string Home, Documents, Working;

private:
    std::optional<std::string> m_OldHome;
    std::string m_OldWorking;
};
