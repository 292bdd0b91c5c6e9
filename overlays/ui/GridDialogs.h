// The dialogs the grids list opens for one item: the alt-azimuth grid, the RA/Dec grid, the
// longitude/latitude grids (ecliptic, galactic; title set by the caller) and the horizon editor.
// The caller fills the level ranges (1-based, 0 = never switched on automatically) and reads them
// after OK. The grids' own options belong to the grid subsystem.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QSpinBox;

class CGridOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGridOptionsDlg(const QString& title, QWidget* parent = nullptr);
    int exec() override;

    int LevelLow = 0, LevelHigh = 0, LevelLow2 = 0, LevelHigh2 = 0;

private:
    std::array<QSpinBox*, 4> m_Levels{};
};

class CAltAzGridDlg : public CGridOptionsDlg {
    Q_OBJECT
public:
    explicit CAltAzGridDlg(QWidget* parent = nullptr) : CGridOptionsDlg(tr("Alt/Az Grid"), parent) {}
};

class CRADecGridDlg : public CGridOptionsDlg {
    Q_OBJECT
public:
    explicit CRADecGridDlg(QWidget* parent = nullptr) : CGridOptionsDlg(tr("RA/Dec Grid"), parent) {}
};

class CLongLatGridDlg : public CGridOptionsDlg {
    Q_OBJECT
public:
    explicit CLongLatGridDlg(const QString& title, QWidget* parent = nullptr)
        : CGridOptionsDlg(title, parent) {}
};

class CHorizonEditorDlg : public CGridOptionsDlg {
    Q_OBJECT
public:
    explicit CHorizonEditorDlg(QWidget* parent = nullptr) : CGridOptionsDlg(tr("Horizon"), parent) {}

    std::array<uint8_t, 360> Altitudes{};
};
