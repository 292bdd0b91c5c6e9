// The save dialog of a list file the user chooses (a horizon file, a quick catalog). Before it
// gives back a file that is there it asks, as every save dialog of the program does; for a file the
// program could not read, in the program's words (ReplaceQuestion: that the file could not be read,
// and why, NamedListSave.h), so that the user decides knowing that what it holds was never shown.
#pragma once

#include "SaveFileDialog.h"

#include <functional>
#include <string>

class CListSaveDialog : public CSaveFileDialog {
    Q_OBJECT
public:
    using CSaveFileDialog::CSaveFileDialog;

    // The program's question before the file chosen (its path) is replaced; empty: Qt's own
    // question ("... already exists. Do you want to replace it?").
    std::function<std::string(const std::string& file)> ReplaceQuestion;

    void accept() override;

protected:
    void done(int result) override;
};
