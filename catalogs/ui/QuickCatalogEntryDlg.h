// The quick catalog's entry dialog (dialog 331): one object's name (edit 253), right ascension
// (edits 788, 184, 185: hours, minutes, seconds), declination (edits 789, 186, 187 with the sign
// arrows 390 and the sign text 791), epoch (496), size (radios 796 given / 162 unknown, edits 797
// and 798 in arcminutes), object type (combo 672, index = ObjectType 0-12), chart symbol (combo
// 673, index = symbol code 0-10), magnitude (radios 794 / 161, edit 596), position angle (radios
// 795 / 163, edit 597) and notes (edit 301).
//
// OK checks each field's range first, then that the object has a name, that a given size is
// above 0, and that the epoch reads like "J2000.0" or "B1950.0"; a refusal keeps the dialog open
// with the field selected.
#pragma once

#include "QuickCatalogFields.h"

#include <QDialog>

class CUpDown;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class CQuickCatalogEntryDlg : public QDialog {
    Q_OBJECT
public:
    explicit CQuickCatalogEntryDlg(QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    QuickCatalogEntryFields Fields;
    bool IsNew = false;  // a new entry: the name gets the focus with its text selected

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowSign();

    QLineEdit *m_Name, *m_RAh, *m_RAm, *m_RAs, *m_Decd, *m_Decm, *m_Decs, *m_Epoch;
    QLineEdit *m_Major, *m_Minor, *m_Magnitude, *m_PositionAngle;
    CUpDown* m_SignSpin;
    QLabel* m_Sign;
    QRadioButton *m_SizeGiven, *m_SizeUnknown, *m_MagGiven, *m_MagUnknown, *m_PAGiven, *m_PAUnknown;
    QComboBox *m_Type, *m_Symbol;
    QPlainTextEdit* m_Notes;
};
