// The option dialogs the grids list opens for one grid: the RA/Dec grid (dialog 183), the
// alt-azimuth grid (229) and the longitude/latitude grid shared by the ecliptic and galactic grids
// (292, its title set by the caller). Each edits the grid's labels switch, spacing method and two
// intervals, and its two level ranges (shown one higher than stored: 1 to 10, 0 for never); the
// caller fills the fields, runs the dialog and reads them back after OK.
//
// Controls: radio buttons 259 automatic and 260 manual spacing, check box 233 labels, the
// longitude-like interval (edit 261 with spin 387 for the RA/Dec grid, minutes of time 1 to 1439;
// else edit 392 with spin 396, degrees 1 to 360), the latitude-like interval (edit 184 with spin
// 389, degrees 1 to 90; else edit 393 with spin 398, 1 to 180), the whole-grid levels (edits 463,
// 464 with spins 401, 403) and the reference-circle levels (edits 465, 466 with spins 402, 404),
// levels 0 to 10.
#pragma once

#include "HorizonEditorDlg.h"

#include <QDialog>

#include <array>

class CUpDown;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CGridOptionsDlg : public QDialog {
    Q_OBJECT
public:
    int exec() override;
    void accept() override;

    int LabelVisible = 1;
    int Method = 0;
    int Interval1 = 10, Interval2 = 10;
    int LevelLow = 0, LevelHigh = 0, LevelLow2 = 0, LevelHigh2 = 0;  // as shown: stored + 1

protected:
    struct Layout {
        QString title;
        QString interval1, interval2;  // the intervals' captions
        int edit1, spin1, high1;
        int edit2, spin2, high2;
        QString secondRange;  // what the second level range shows
    };
    CGridOptionsDlg(const Layout& layout, QWidget* parent);

private:
    QRadioButton* m_Automatic = nullptr;
    QRadioButton* m_Manual = nullptr;
    QCheckBox* m_Labels = nullptr;
    std::array<QLineEdit*, 6> m_Edits{};  // intervals, then the four levels
    std::array<CUpDown*, 6> m_Spins{};
    std::array<int, 6> m_High{};
};

class CRADecGridDlg : public CGridOptionsDlg {
    Q_OBJECT
public:
    explicit CRADecGridDlg(QWidget* parent = nullptr);
};

class CAltAzGridDlg : public CGridOptionsDlg {
    Q_OBJECT
public:
    explicit CAltAzGridDlg(QWidget* parent = nullptr);
};

class CLongLatGridDlg : public CGridOptionsDlg {
    Q_OBJECT
public:
    // title: "Ecliptic Coordinate Grid" or "Galactic Coordinate Grid".
    explicit CLongLatGridDlg(const QString& title, QWidget* parent = nullptr);
};
