/*
 * Asks for a number of minutes, which travels through Minutes: exec shows it in the edit, and
 * accept stores the entry back only when it passes the range check.
 */
#include "EclipseIntervalDlg.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "UpDown.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CEclipseIntervalDlg::CEclipseIntervalDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("EclipseIntervalDlg");
    setWindowTitle(tr("Outline Curves"));
    m_Edit = MakeEdit(603, this, 48);
    // The arrows have the same bounds, 0 to 99, as the check in accept; change both together.
    m_Spin = MakeSpin(604, m_Edit, 0, 99, this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Interval (minutes):"), this));
    row->addWidget(EditWithSpin(m_Edit, m_Spin, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

int CEclipseIntervalDlg::exec() {
    ShowInt(m_Edit, m_Spin, Minutes);
    m_Edit->selectAll();
    m_Edit->setFocus();
    return QDialog::exec();
}

void CEclipseIntervalDlg::accept() {
    int value = 0;
    // Read into a local, so a refused entry leaves Minutes as it was and the dialog open.
    if (!TakeInt(m_Edit, 0, 99, value)) return;
    Minutes = value;
    QDialog::accept();
}
