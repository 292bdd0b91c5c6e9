#include "AsteroidOrbitDlg.h"

#include "Codec.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "DialogSupport.h"
#include "UpDown.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace orbitdlg;

namespace {
constexpr int kNameLength = kSmallBodyNameSize - 1;
}

CAsteroidOrbitDlg::CAsteroidOrbitDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("AsteroidOrbitDlg");
    setWindowTitle(tr("Asteroid Orbital Elements"));
    auto* form = new QFormLayout;
    m_Number = AddField(form, 206, tr("Number:"), this);
    m_Name = AddField(form, 203, tr("Name:"), this);
    m_Name->setMaxLength(kNameLength);
    m_Name->setFixedWidth(220);
    m_Year = AddField(form, 193, tr("Epoch year:"), this);
    m_Month.Create(this);
    form->addRow(tr("Month:"), m_Month.box);
    m_Day = AddField(form, 194, tr("Day:"), this);
    m_M = AddField(form, 208, tr("Mean anomaly M:"), this);
    m_A = AddField(form, 230, tr("Semi-major axis a (AU):"), this);
    m_E = AddField(form, 196, tr("Eccentricity e:"), this);
    // The two angles are labelled by their Greek letters (labels 204 and 205).
    m_ArgPeri = AddField(form, 197, QStringLiteral("\u03C9:"), this);
    m_Node = AddField(form, 198, QStringLiteral("\u03A9:"), this);
    m_Incl = AddField(form, 199, tr("Inclination i:"), this);
    m_H = AddField(form, 200, tr("H:"), this);
    m_G = AddField(form, 201, tr("G:"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAsteroidOrbitDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAsteroidOrbitDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int CAsteroidOrbitDlg::exec() {
    m_Number->setText(QString::number(Record.number));
    m_Name->setText(FromCp1252(Record.name));
    m_Year->setText(QString::number(Record.epochYear));
    m_Month.Show(Record.epochMonth);
    ShowDouble(m_Day, Record.epochDay);
    ShowDouble(m_M, Record.meanAnomaly);
    ShowDouble(m_A, Record.semiMajorAxis);
    ShowDouble(m_E, Record.eccentricity);
    ShowDouble(m_ArgPeri, Record.argPerihelion);
    ShowDouble(m_Node, Record.ascendingNode);
    ShowDouble(m_Incl, Record.inclination);
    ShowDouble(m_H, Record.absMagH);
    ShowDouble(m_G, Record.slopeG);
    CentreOnParent(this);
    m_Name->setFocus(Qt::OtherFocusReason);
    return QDialog::exec();
}

void CAsteroidOrbitDlg::accept() {
    AsteroidElements r = Record;
    int number = 0, year = 0;
    if (!ReadIntegerField(m_Number, 0, 999999, number)) return;
    if (!ReadIntegerField(m_Year, -4000, 8000, year)) return;
    if (!TakeDouble(m_Day, 0, 32, r.epochDay) || !TakeDouble(m_M, 0, 360, r.meanAnomaly) ||
        !TakeDouble(m_A, 0, 100, r.semiMajorAxis) || !TakeDouble(m_E, 0, 1, r.eccentricity) ||
        !TakeDouble(m_ArgPeri, 0, 360, r.argPerihelion) || !TakeDouble(m_Node, 0, 360, r.ascendingNode) ||
        !TakeDouble(m_Incl, 0, 180, r.inclination) || !TakeDouble(m_H, 0, 99, r.absMagH) ||
        !TakeDouble(m_G, -99, 99, r.slopeG))
        return;
    // Elements that give no orbit would never be placed, and the catalogue's reader skips them.
    if (r.semiMajorAxis <= 0) {
        RefuseField(m_A, "Please enter a semi-major axis greater than 0.");
        return;
    }
    if (r.eccentricity >= 1) {
        RefuseField(m_E, "Please enter an eccentricity less than 1:\nan asteroid's orbit is an ellipse.");
        return;
    }
    r.number = number;
    r.epochYear = static_cast<int16_t>(year);
    r.epochMonth = static_cast<int16_t>(m_Month.Month());
    SetSmallBodyName(r.name, ToCp1252(m_Name->text()));
    Record = r;
    QDialog::accept();
}
