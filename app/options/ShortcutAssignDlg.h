// The dialog that binds one key combination to one command: the command is chosen from the list
// of assignable commands, the key is pressed in the key-capture dialog.
#pragma once

#include "ShortcutKeys.h"

#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QLabel;

// Dialog 336: drop-down list 804 (the assignable commands, sorted by name, item data the command
// id), button 805 (capture a key), label 806 (the shortcut text, "<None>" without a key).
class CShortcutAssignDlg : public QDialog {
    Q_OBJECT
public:
    explicit CShortcutAssignDlg(QWidget* parent = nullptr);

    // The command (-1: none chosen), key and modifiers to start from; hasKey false: no key yet.
    void SetEntry(const ShortcutEntry& entry, bool hasKey);
    ShortcutEntry Entry() const { return m_Entry; }
    bool HasKey() const { return m_HasKey; }
    const std::string& CommandName() const { return m_CommandName; }
    QComboBox* CommandList() const { return m_Commands; }
    QLabel* KeyLabel() const { return m_KeyText; }

    void OnShortcut();
    void accept() override;

    // Captures one key combination into the entry's key and modifiers; true when one was
    // pressed. Replaceable (tests answer it).
    std::function<bool(ShortcutEntry& entry)> CaptureKey;

private:
    void ShowKey();

    ShortcutEntry m_Entry{-1, 0, 0, 0, 0};
    bool m_HasKey = false;
    std::string m_CommandName;
    QComboBox* m_Commands = nullptr;
    QLabel* m_KeyText = nullptr;
};
