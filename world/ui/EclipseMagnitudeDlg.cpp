/*
 * Asks for a whole number from 0 to 99 and keeps it in Magnitude. exec() copies Magnitude into the
 * edit and accept() copies the edit back, so a caller sets it before exec() and reads it
 * afterwards; Cancel leaves it as it was.
 */
#include "EclipseMagnitudeDlg.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "UpDown.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CEclipseMagnitudeDlg::CEclipseMagnitudeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("EclipseMagnitudeDlg");
    setWindowTitle(tr("Line of Equal Magnitude"));
    m_Edit = MakeEdit(596, this, 48);
    m_Spin = MakeSpin(595, m_Edit, 0, 99, this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Magnitude (%):"), this));
    row->addWidget(EditWithSpin(m_Edit, m_Spin, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

int CEclipseMagnitudeDlg::exec() {
    ShowInt(m_Edit, m_Spin, Magnitude);
    m_Edit->selectAll();
    m_Edit->setFocus();
    return QDialog::exec();
}

// The number goes into a local first: when TakeInt refuses the text, the dialog stays open and
// Magnitude is unchanged.
void CEclipseMagnitudeDlg::accept() {
    int value = 0;
    if (!TakeInt(m_Edit, 0, 99, value)) return;
    Magnitude = value;
    QDialog::accept();
}
