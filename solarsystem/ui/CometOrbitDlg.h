// The comet orbit dialog (dialog 146) of the comet catalogue dialog: name (203, 31 characters,
// focused at the start), perihelion year (193, -4000 to 8000), month (arrows 370 with the month's
// name in 202), day (194, 0 to 32, dynamical time), e (196, 0 to 2), q (195, 0 to 100 AU), omega
// (197) and Omega (198) 0 to 360, i (199, 0 to 180), H (200) and K (201, labelled "G:") -99 to 99.
// A perihelion distance of 0 gives no orbit and is refused on OK with a message naming the field.
#pragma once

#include "OrbitDlgSupport.h"
#include "SmallBodyElements.h"

#include <QDialog>

class CCometOrbitDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCometOrbitDlg(QWidget* parent = nullptr);

    // The record shown; after OK, the record edited (its flag kept).
    CometElements Record;

    int exec() override;
    void accept() override;

private:
    orbitdlg::CRecordForm<CometElements> m_Form;
};
