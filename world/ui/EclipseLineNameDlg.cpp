/*
 * Asks for a name, which travels through Name: exec puts it in the edit and accept takes the text
 * back, while Cancel leaves it unchanged.
 */
#include "EclipseLineNameDlg.h"

#include "DialogControls.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CEclipseLineNameDlg::CEclipseLineNameDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("EclipseLineNameDlg");
    setWindowTitle(tr("Save Eclipse Lines"));
    m_Edit = MakeEdit(253, this, 200);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Name of the eclipse line selection:"), this));
    layout->addWidget(m_Edit);
    layout->addWidget(buttons);
}

int CEclipseLineNameDlg::exec() {
    m_Edit->setText(Name);
    m_Edit->setFocus();
    return QDialog::exec();
}

// The text is taken as typed, even when empty, and the dialog closes; checking the name is left to
// the caller.
void CEclipseLineNameDlg::accept() {
    Name = m_Edit->text();
    QDialog::accept();
}
