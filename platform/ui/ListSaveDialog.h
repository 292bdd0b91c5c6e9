// The save dialog of a list file the user chooses (a horizon file, a quick catalog). Before it
// gives back a file that is there it asks, as every save dialog of the program does; for a file the
// program could not read, in the program's words (ReplaceQuestion: that the file could not be read,
// and why, NamedListSave.h), so that the user decides knowing that what it holds was never shown.
// Like the open dialogs of those files, it shows no new file that another copy of the program has
// reserved and not written yet (HideUnwrittenReservations).
#pragma once

#include "SaveFileDialog.h"

#include <functional>
#include <string>

class QFileDialog;

// Leaves out of a file dialog of list files, while it is one, a new file that a copy of the program
// has reserved for its changes and not written yet (IsUnwrittenReservation, KeptWork.h: the question
// that names it is open): it holds no list of the user's. The dialog is Qt's own, as a desktop's
// dialog takes no such filter.
void HideUnwrittenReservations(QFileDialog& dialog);

class CListSaveDialog : public CSaveFileDialog {
    Q_OBJECT
public:
    CListSaveDialog(QWidget* owner, const QString& caption, const QString& folder, const QString& nameFilters,
                    const QString& defaultExtension);

    // The program's question before the file chosen (its path) is replaced; empty: Qt's own
    // question ("... already exists. Do you want to replace it?").
    std::function<std::string(const std::string& file)> ReplaceQuestion;

    void accept() override;

protected:
    void done(int result) override;
};
