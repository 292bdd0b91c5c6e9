#include "CometOrbitDlg.h"

#include "Codec.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "DialogSupport.h"
#include "ObserverDoc.h"
#include "UpDown.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace orbitdlg;

namespace {
constexpr int kNameLength = kSmallBodyNameSize - 1;
}

CCometOrbitDlg::CCometOrbitDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CometOrbitDlg");
    setWindowTitle(tr("Comet Orbital Elements"));
    auto* form = new QFormLayout;
    m_Name = AddField(form, 203, tr("Name:"), this);
    m_Name->setMaxLength(kNameLength);
    m_Name->setFixedWidth(220);
    m_Year = AddField(form, 193, tr("Perihelion year:"), this);
    m_Month.Create(this);
    form->addRow(tr("Month:"), m_Month.box);
    m_Day = AddField(form, 194, tr("Day (TD):"), this);
    m_E = AddField(form, 196, tr("Eccentricity e:"), this);
    m_Q = AddField(form, 195, tr("Perihelion distance q (AU):"), this);
    // The two angles are labelled by their Greek letters (labels 204 and 205).
    m_ArgPeri = AddField(form, 197, QStringLiteral("\u03C9:"), this);
    m_Node = AddField(form, 198, QStringLiteral("\u03A9:"), this);
    m_Incl = AddField(form, 199, tr("Inclination i:"), this);
    m_H = AddField(form, 200, tr("H:"), this);
    m_K = AddField(form, 201, tr("G:"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCometOrbitDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCometOrbitDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int CCometOrbitDlg::exec() {
    m_Name->setText(FromCp1252(Record.name));
    m_Year->setText(QString::number(Record.periYear));
    m_Month.Show(Record.periMonth);
    ShowDouble(m_Day, Record.periDay);
    ShowDouble(m_E, Record.eccentricity);
    ShowDouble(m_Q, Record.periDistance);
    ShowDouble(m_ArgPeri, Record.argPerihelion);
    ShowDouble(m_Node, Record.ascendingNode);
    ShowDouble(m_Incl, Record.inclination);
    ShowDouble(m_H, Record.absMagH);
    ShowDouble(m_K, Record.slopeK);
    CentreOnParent(this);
    m_Name->setFocus(Qt::OtherFocusReason);
    return QDialog::exec();
}

void CCometOrbitDlg::accept() {
    CometElements r = Record;
    int year = 0;
    if (!ReadIntegerField(m_Year, -4000, 8000, year)) return;
    if (!TakeDouble(m_Day, 0, 32, r.periDay) || !TakeDouble(m_E, 0, 2, r.eccentricity) ||
        !TakeDouble(m_Q, 0, 100, r.periDistance) || !TakeDouble(m_ArgPeri, 0, 360, r.argPerihelion) ||
        !TakeDouble(m_Node, 0, 360, r.ascendingNode) || !TakeDouble(m_Incl, 0, 180, r.inclination) ||
        !TakeDouble(m_H, -99, 99, r.absMagH) || !TakeDouble(m_K, -99, 99, r.slopeK))
        return;
    // A comet that never comes near the Sun has no orbit; the catalogue's reader skips it.
    if (r.periDistance <= 0) {
        RefuseField(m_Q, "Please enter a perihelion distance greater than 0.");
        return;
    }
    r.periYear = static_cast<int16_t>(year);
    r.periMonth = static_cast<int16_t>(m_Month.Month());
    r.periJD = CObserverDoc::JulianDate(r.periYear, r.periMonth, r.periDay);
    SetSmallBodyName(r.name, ToCp1252(m_Name->text()));
    Record = r;
    QDialog::accept();
}
