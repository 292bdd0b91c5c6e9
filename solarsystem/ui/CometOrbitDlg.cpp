#include "CometOrbitDlg.h"

#include "DialogExchange.h"
#include "SmallBodyOrbit.h"

using namespace orbitdlg;

CCometOrbitDlg::CCometOrbitDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CometOrbitDlg");
    setWindowTitle(tr("Comet Orbital Elements"));
    using C = CometElements;
    FormLayout<C> layout;
    layout.nameLabel = tr("Name:");
    layout.yearLabel = tr("Perihelion year:");
    layout.year = &C::periYear;
    layout.month = &C::periMonth;
    // The two angles are labelled by their Greek letters (labels 204 and 205); K's label reads
    // "G:" as the asteroid's slope does.
    layout.numbers = {
        {194, tr("Day (TD):"), &C::periDay, 0, 32},
        {196, tr("Eccentricity e:"), &C::eccentricity, 0, 2},
        {195, tr("Perihelion distance q (AU):"), &C::periDistance, 0, 100},
        {197, QStringLiteral("\u03C9:"), &C::argPerihelion, 0, 360},
        {198, QStringLiteral("\u03A9:"), &C::ascendingNode, 0, 360},
        {199, tr("Inclination i:"), &C::inclination, 0, 180},
        {200, tr("H:"), &C::absMagH, -99, 99},
        {201, tr("G:"), &C::slopeK, -99, 99},
    };
    m_Form.Create(this, std::move(layout));
}

int CCometOrbitDlg::exec() {
    m_Form.Show(this, Record);
    return QDialog::exec();
}

void CCometOrbitDlg::accept() {
    CometElements r = Record;
    if (!m_Form.Take(r)) return;
    // A comet that never comes near the Sun has no orbit; the catalogue's reader skips it.
    if (r.periDistance <= 0) {
        RefuseField(m_Form.Edit(&CometElements::periDistance),
                    "Please enter a perihelion distance greater than 0.");
        return;
    }
    r.periJD = PerihelionJD(r);
    Record = r;
    QDialog::accept();
}
