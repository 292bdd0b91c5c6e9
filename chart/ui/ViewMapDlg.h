// The view-map dialog (dialog 148): the chart's centre as right ascension (hours 210, minutes 211,
// seconds 212, each with arrows 384..386) and declination (degrees 213, arcminutes 214,
// arcseconds 215, arrows 387..389) with its hemisphere (read-only 216, arrows 390 wrapping between
// north and south), in the equinox of date (radio 496) or of a typed epoch (radio 497, edit 218),
// the full chart height in degrees (217, 0.001 to 200), and whether the result opens in a new
// chart window (check 401, disabled when the caller does not allow it).
//
// The caller fills the data (ViewMapPosition.h converts a centre to it and back), runs the dialog
// and reads the data on OK.
#pragma once

#include "ViewMapPosition.h"

#include <QDialog>

class CUpDown;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CViewMapDlg : public QDialog {
    Q_OBJECT
public:
    explicit CViewMapDlg(QWidget* parent = nullptr);

    int exec() override;
    // Takes the fields (range checks of the class library); with the typed epoch chosen the text
    // must be a Besselian or Julian epoch, else "Please enter a Julian or Besselian epoch\nsuch as
    // J2000.0 or B1950.0" keeps the dialog open.
    void accept() override;

    ViewMapData Data;

private:
    void ShowHemisphere(int south);

    QLineEdit* m_Edits[6] = {};
    CUpDown* m_Spins[6] = {};
    QLineEdit* m_Hemisphere = nullptr;
    CUpDown* m_HemisphereSpin = nullptr;
    QRadioButton* m_OfDate = nullptr;
    QRadioButton* m_OfEpoch = nullptr;
    QLineEdit* m_Epoch = nullptr;
    QLineEdit* m_Field = nullptr;
    QCheckBox* m_NewWindow = nullptr;
};
