// The eclipse search's options: start and end year, each a number 1..3000 (edits 109 and 110 with
// arrows 893 and 896) and an era (arrows 895 and 898: 0 AD, 1 BC, shown in 894 and 897), the kinds
// searched (checks 899 solar, 900 lunar) and what is shown (radios 901, 902, 903). A year is the
// number in AD and 1 - number in BC. Search (OK) checks the numbers, then the settings
// (EclipseSearchSettingsError), and stays open on the first fault.
#pragma once

#include "EclipseSearch.h"

#include <QDialog>

class CUpDown;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CEclipseSearchOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CEclipseSearchOptionsDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    EclipseSearchSettings Settings;

private:
    struct Year {
        QLineEdit* number;
        CUpDown* spin;
        CUpDown* era;
        QLabel* eraText;
    };
    Year MakeYear(int edit, int spin, int eraSpin, int eraText);
    void ShowYear(const Year& y, int year);

    Year m_Start, m_End;
    QCheckBox* m_Solar;
    QCheckBox* m_Lunar;
    QRadioButton* m_Display[3];
};
