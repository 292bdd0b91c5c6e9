// The asteroid orbit dialog (dialog 167) of the asteroid catalogue page: number (206, 0 for an
// unnumbered asteroid, up to 999999), name (203, 31 characters, focused at the start), epoch year
// (193), month (arrows 370 with the month's name in 202), day (194, 0 to 32), M (208, 0 to 360),
// a (230, 0 to 100 AU), e (196, 0 to 1), omega (197) and Omega (198) 0 to 360, i (199, 0 to 180),
// H (200, 0 to 99), G (201, -99 to 99). Elements that give no orbit (e = 1 or a = 0) are refused
// on OK with a message naming the field.
#pragma once

#include "OrbitDlgSupport.h"
#include "SmallBodyElements.h"

#include <QDialog>

class CAsteroidOrbitDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAsteroidOrbitDlg(QWidget* parent = nullptr);

    // The record shown; after OK, the record edited (its flag kept).
    AsteroidElements Record;

    int exec() override;
    void accept() override;

private:
    orbitdlg::CRecordForm<AsteroidElements> m_Form;
};
