// The symbol editor: a user symbol's name and drawing text, and a preview that shows the text
// compiled and drawn. Test compiles what is typed and draws it; OK keeps the name and the text
// exactly as typed, without checking them.
#pragma once

#include "CatalogDefinition.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class CSymbolPreview;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CSymbolDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSymbolDlg(const UserSymbol& symbol, QWidget* parent = nullptr);

    // The symbol as typed.
    UserSymbol Symbol() const;
    // Reads the controls and compiles the drawing text into the dialog's code list.
    void CompileText();
    // Draws the dialog's code list in the preview.
    void DrawPreview();
    // Test: compile, then draw.
    void OnTest();

    const std::vector<int16_t>& Codes() const { return m_Codes; }
    QLineEdit* NameEdit() const { return m_Name; }
    QPlainTextEdit* TextEdit() const { return m_Text; }
    QPushButton* TestButton() const { return m_Test; }
    CSymbolPreview* Preview() const { return m_Preview; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* CancelButton() const { return m_Cancel; }

private:
    UserSymbol m_Original;
    std::vector<int16_t> m_Codes;

    QLineEdit* m_Name = nullptr;
    QPlainTextEdit* m_Text = nullptr;
    QPushButton* m_Test = nullptr;
    CSymbolPreview* m_Preview = nullptr;
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
};
