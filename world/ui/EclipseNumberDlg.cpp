/*
 * Runs a dialog that asks for one whole number, with the texts, control ids and range supplied by
 * an EclipseNumberQuestion. exec() shows Value and accept() replaces it once TakeInt has accepted
 * the text, so Cancel or a refused entry leaves it alone. The derived classes add nothing but
 * their question and starting value.
 */
#include "EclipseNumberDlg.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "UpDown.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CEclipseNumberDlg::CEclipseNumberDlg(const EclipseNumberQuestion& question, int value, QWidget* parent)
    : QDialog(parent), Value(value), m_Low(question.low), m_High(question.high) {
    // The question may be a temporary, as in the constructors below, so the limits accept() needs
    // later are held in m_Low and m_High.
    setObjectName(question.objectName);
    setWindowTitle(question.title);
    m_Edit = MakeEdit(question.editId, this, 48);
    m_Spin = MakeSpin(question.spinId, m_Edit, m_Low, m_High, this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(question.label, this));
    row->addWidget(EditWithSpin(m_Edit, m_Spin, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

int CEclipseNumberDlg::exec() {
    ShowInt(m_Edit, m_Spin, Value);
    m_Edit->selectAll();
    m_Edit->setFocus();
    return QDialog::exec();
}

void CEclipseNumberDlg::accept() {
    int value = 0;
    if (!TakeInt(m_Edit, m_Low, m_High, value)) return;
    Value = value;
    QDialog::accept();
}

// tr() is static and so can be called before the base is built. The edit's id comes before the
// arrows' id, here 596 then 595.
CEclipseMagnitudeDlg::CEclipseMagnitudeDlg(QWidget* parent)
    : CEclipseNumberDlg(
          {"EclipseMagnitudeDlg", tr("Line of Equal Magnitude"), tr("Magnitude (%):"), 596, 595, 0, 99}, 50,
          parent) {}

CEclipseIntervalDlg::CEclipseIntervalDlg(QWidget* parent)
    : CEclipseNumberDlg(
          {"EclipseIntervalDlg", tr("Outline Curves"), tr("Interval (minutes):"), 603, 604, 0, 99}, 60,
          parent) {}
