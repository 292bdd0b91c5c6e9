// The notes dialog: one multi-line edit holding an object's note. The caption names the object;
// OK hands the edited text back, Cancel discards it.
#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;

class CObjectNotesDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxNoteLength = 32767;  // characters, line breaks counting as CR LF

    // objectName and noteText are Windows-1252 bytes, as stored; line breaks are CR LF.
    CObjectNotesDlg(const std::string& objectName, const std::string& noteText, QWidget* parent = nullptr);

    // The edited note as stored: Windows-1252 with CR LF line breaks.
    std::string GetText() const;
    QPlainTextEdit* Edit() const { return m_Edit; }

private:
    void LimitLength();

    QPlainTextEdit* m_Edit = nullptr;
    std::string m_ObjectName;
};

// Makes EditObjectNote (ObjectNotesEditor.h) run this dialog modally over the active window.
void InstallObjectNotesDialog();
