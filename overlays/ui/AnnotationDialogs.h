// The dialogs that edit a new annotation's look, shared by the sky chart and the world map: the
// text annotation (dialog 276) and the line annotation (dialog 278). Each holds its values in
// public members that the caller fills before exec and reads after OK.
//
// So far the text dialog edits the text, the anchor, the border, and the pinned-to-window and
// opaque switches, and the line dialog the arrows and the thickness; fonts and colours pass
// through as the caller gave them.
#pragma once

#include "ColourTables.h"
#include "FontTables.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class CTextAnnotationDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTextAnnotationDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    std::string Text;  // Windows-1252, lines ended by CR LF
    LogFont Font;
    ColourRef ScreenColour = 0, PrinterColour = 0, ScreenBack = 0x00FFFF, PrinterBack = 0xFFFFFF;
    int Anchor = 0;  // 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right, 4 centre
    int Border = 6;  // points
    bool OnWindow = false;
    bool Opaque = false;
    ColourRef BackgroundColour = 0;  // of the map the text is shown over

    QPlainTextEdit* TextEdit() const { return m_Text; }

private:
    QPlainTextEdit* m_Text = nullptr;
    QComboBox* m_Anchor = nullptr;
    QLineEdit* m_Border = nullptr;
    QCheckBox* m_OnWindow = nullptr;
    QCheckBox* m_Opaque = nullptr;
};

class CLineAnnotationDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLineAnnotationDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    int Arrows = 0;     // 0 none, 1 at the end, 2 at both ends
    int Thickness = 0;  // quarter points
    ColourRef ScreenColour = 0, PrinterColour = 0;

private:
    QComboBox* m_Arrows = nullptr;
    QLineEdit* m_Thickness = nullptr;
};
