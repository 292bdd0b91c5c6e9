// The add-in item dialog: the menu text and the command line (or web address) of one add-in, with
// the list of placeholders that can be inserted into the command.
#pragma once

#include "AddInEntry.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;

// Dialog 348: edit 889 menu text, edit 184 command, button 635 browse, list 182 placeholders,
// button 890 insert.
class CAddInItemDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAddInItemDlg(QWidget* parent = nullptr);

    // Data exchange: set before the dialog runs, read after OK (Windows-1252).
    AddInEntry Entry;

    int exec() override;
    void accept() override;
    void OnInsert();
    void OnBrowse();

    // The open-file dialog of the browse button; true with the chosen path. Replaceable.
    std::function<bool(const QString& folder, QString& path)> ChooseProgram;

    QLineEdit* MenuTextEdit() const { return m_MenuText; }
    QLineEdit* CommandEdit() const { return m_Command; }
    QListWidget* Placeholders() const { return m_Placeholders; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_MenuText = nullptr;
    QLineEdit* m_Command = nullptr;
    QListWidget* m_Placeholders = nullptr;
};
