// The General dialog: the catalogue's title, its data file, the record length (which it can find
// from the data file's first line) and free notes.
#pragma once

#include "CatalogDefinition.h"
#include "ToolFileChooser.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CGeneralDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGeneralDlg(const CatalogDefinition& definition, QWidget* parent = nullptr);

    // The file dialog of the data file's Browse button (the Qt one unless replaced).
    void SetFileChooser(ToolFileChooser chooser) { m_ChooseFile = std::move(chooser); }
    // Writes the title, path, record length and notes into the definition (after OK).
    void ApplyTo(CatalogDefinition& definition) const;

    void OnBrowseDataFile();
    void OnDetectRecordLength();
    void accept() override;

    QLineEdit* TitleEdit() const { return m_Title; }
    QLineEdit* PathEdit() const { return m_Path; }
    QLineEdit* RecordLengthEdit() const { return m_RecordLength; }
    QPlainTextEdit* NotesEdit() const { return m_Notes; }
    QPushButton* BrowseButton() const { return m_Browse; }
    QPushButton* DetectButton() const { return m_Detect; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* CancelButton() const { return m_Cancel; }

private:
    std::string m_OriginalTitle, m_OriginalPath, m_OriginalNotes;
    int32_t m_RecordLengthValue = 0;
    ToolFileChooser m_ChooseFile;

    QLineEdit* m_Title = nullptr;
    QLineEdit* m_Path = nullptr;
    QLineEdit* m_RecordLength = nullptr;
    QPlainTextEdit* m_Notes = nullptr;
    QPushButton* m_Browse = nullptr;
    QPushButton* m_Detect = nullptr;
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
};
