/*
 * Edits the orbital elements of one asteroid in a modal dialog. The caller sets Record before
 * exec, which shows it in the form; accept reads the form into a copy and replaces Record only
 * when the elements describe an ellipse, so a cancelled dialog leaves Record unchanged.
 */
#include "AsteroidOrbitDlg.h"

#include "DialogExchange.h"

using namespace orbitdlg;

CAsteroidOrbitDlg::CAsteroidOrbitDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("AsteroidOrbitDlg");
    setWindowTitle(tr("Asteroid Orbital Elements"));
    using A = AsteroidElements;
    // Each entry ties a control number and label to a member of the record, with the bounds for
    // its value. Show and Take both work from this table.
    FormLayout<A> layout;
    layout.number = &A::number;
    layout.numberLabel = tr("Number:");
    layout.nameLabel = tr("Name:");
    layout.yearLabel = tr("Epoch year:");
    layout.year = &A::epochYear;
    layout.month = &A::epochMonth;
    // The two angles are labelled by their Greek letters (labels 204 and 205).
    layout.numbers = {
        {194, tr("Day:"), &A::epochDay, 0, 32},
        {208, tr("Mean anomaly M:"), &A::meanAnomaly, 0, 360},
        {230, tr("Semi-major axis a (AU):"), &A::semiMajorAxis, 0, 100},
        {196, tr("Eccentricity e:"), &A::eccentricity, 0, 1},
        {197, QStringLiteral("\u03C9:"), &A::argPerihelion, 0, 360},
        {198, QStringLiteral("\u03A9:"), &A::ascendingNode, 0, 360},
        {199, tr("Inclination i:"), &A::inclination, 0, 180},
        {200, tr("H:"), &A::absMagH, 0, 99},
        {201, tr("G:"), &A::slopeG, -99, 99},
    };
    m_Form.Create(this, std::move(layout));
}

int CAsteroidOrbitDlg::exec() {
    m_Form.Show(this, Record);
    return QDialog::exec();
}

void CAsteroidOrbitDlg::accept() {
    AsteroidElements r = Record;
    if (!m_Form.Take(r)) return;
    // Elements that give no orbit would never be placed, and the catalogue's reader skips them.
    if (r.semiMajorAxis <= 0) {
        RefuseField(m_Form.Edit(&AsteroidElements::semiMajorAxis),
                    "Please enter a semi-major axis greater than 0.");
        return;
    }
    // The field's range ends at 1, so a parabolic orbit of exactly 1 is turned away here, and the
    // dialog stays open for correction.
    if (r.eccentricity >= 1) {
        RefuseField(m_Form.Edit(&AsteroidElements::eccentricity),
                    "Please enter an eccentricity less than 1:\nan asteroid's orbit is an ellipse.");
        return;
    }
    Record = r;
    QDialog::accept();
}
