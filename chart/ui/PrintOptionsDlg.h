// The print options sheet that comes before the printer dialog of a chart (and of the world map):
// three pages, General, Notes and Layout, in one sheet captioned by string 1066. Each page holds
// its values in public members that the caller fills before the sheet opens and reads after OK;
// Cancel leaves them as they were.
//
// General (dialog 205): the title text (multi-line edit 306) and the switches title (293), key
//   (294), status (295) and black and white (178); the caller may disable 294 and 295.
// Notes (dialog 203): the notes text (multi-line edit 301), which the caller may disable.
// Layout (dialog 201): the top, bottom, left and right margins (edits 295, 184, 185, 186) as real
//   numbers of the user's unit (centimetres, or inches where the locale measures in US units),
//   with the unit's name beside each (296 to 299); fit the chart to the height (radio 161) or to
//   the width (160), which the caller may disable. Margins are kept in thousandths of an inch and
//   shown with two decimals of the unit; a margin whose text was not changed keeps its exact
//   value, so that confirming the sheet never moves a margin by the rounding of the display.
//   Margins outside 0 .. 32767 thousandths, or that leave nothing of the paper, are refused.
// The sheet opens on General with the keyboard in the title field, so that a title can be typed at
// once (not on the row of page tabs, where typed text goes nowhere).
#pragma once

#include "PrintLayout.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

class CPrintGeneralDlg : public QWidget {
    Q_OBJECT
public:
    explicit CPrintGeneralDlg(QWidget* parent = nullptr);
    void ShowValues();
    void TakeValues();

    // The page's first field, where the sheet opens.
    QPlainTextEdit* TitleEdit() const { return m_Title; }

    QString Title;
    int PrintTitle = 1, PrintKey = 1, PrintStatus = 1, PrintMono = 1;
    bool EnableKey = true, EnableStatus = true;

private:
    QPlainTextEdit* m_Title = nullptr;
    QCheckBox* m_TitleCheck = nullptr;
    QCheckBox* m_KeyCheck = nullptr;
    QCheckBox* m_StatusCheck = nullptr;
    QCheckBox* m_MonoCheck = nullptr;
};

class CPrintNotesDlg : public QWidget {
    Q_OBJECT
public:
    explicit CPrintNotesDlg(QWidget* parent = nullptr);
    void ShowValues();
    void TakeValues();

    QString Notes;
    bool Enabled = true;

private:
    QPlainTextEdit* m_Notes = nullptr;
};

class CPrintLayoutDlg : public QWidget {
    Q_OBJECT
public:
    explicit CPrintLayoutDlg(QWidget* parent = nullptr);
    void ShowValues();
    // False, with a message and the field selected, when a margin is refused.
    bool TakeValues();

    // Thousandths of an inch: top, bottom, left, right.
    int16_t TopMargin = 500, BottomMargin = 500, LeftMargin = 500, RightMargin = 500;
    int Unit = kMarginCentimetres;
    int Scale = 0;  // 0 fit to the height, 1 to the width
    bool EnableScale = true;
    // The paper, thousandths of an inch (0: not known, not checked).
    int PaperWidth = 0, PaperHeight = 0;

    // The unit of the user's measurement system.
    static int LocaleUnit();

private:
    std::array<QLineEdit*, 4> m_Edits{};
    std::array<QLabel*, 4> m_Units{};
    std::array<QString, 4> m_Shown;
    QRadioButton* m_FitHeight = nullptr;
    QRadioButton* m_FitWidth = nullptr;
};

class CPrintOptionsSheet : public QDialog {
    Q_OBJECT
public:
    explicit CPrintOptionsSheet(QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    CPrintGeneralDlg* General = nullptr;
    CPrintNotesDlg* Notes = nullptr;
    CPrintLayoutDlg* Layout = nullptr;
    QTabWidget* Tabs() const { return m_Tabs; }

private:
    QTabWidget* m_Tabs = nullptr;
};
