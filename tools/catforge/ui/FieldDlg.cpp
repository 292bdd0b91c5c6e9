/*
 * Lets the user enter one field and holds the result for the caller. The constructor copies the
 * given field into m_Field and fills the edits from it. On OK, accept() checks the entries from
 * top to bottom and stops at the first wrong one with the dialog still open; m_Field changes only
 * when all have passed.
 */
#include "FieldDlg.h"

#include "DialogHelpers.h"
#include "Format.h"
#include "TextRoom.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

CFieldDlg::CFieldDlg(const QString& caption, const FieldDefinition& field, QWidget* parent)
    : QDialog(parent), m_Field(field) {
    setObjectName("FieldDlg");
    setWindowTitle(caption);
    auto* form = new QFormLayout(this);
    m_Name = new QLineEdit(FileTextToEdit(field.Name), this);
    m_Unit = new QLineEdit(FileTextToEdit(field.Unit), this);
    m_Start = new QLineEdit(QString::number(field.StartColumn), this);
    m_End = new QLineEdit(QString::number(field.EndColumn), this);
    form->addRow(tr("Name:"), m_Name);
    form->addRow(tr("Unit:"), m_Unit);
    form->addRow(tr("Start column:"), m_Start);
    form->addRow(tr("End column:"), m_End);
    auto* buttons = new QDialogButtonBox(this);
    m_Ok = buttons->addButton(QDialogButtonBox::Ok);
    m_Cancel = buttons->addButton(QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(m_Ok, &QPushButton::clicked, this, &CFieldDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CFieldDlg::reject);
    // ("Add a New Field" is wider than the four short rows)
    ReserveTitleWidth(this);
    // The dialog opens with the keyboard in the name.
    m_Name->setFocus(Qt::OtherFocusReason);
}

void CFieldDlg::accept() {
    if (m_Name->text().isEmpty()) {
        RefuseEntry(m_Name, "Please enter a name for the field.");
        return;
    }
    int32_t start = 0, end = 0;
    if (!ReadIntegerEdit(m_Start, start)) return;
    if (start < 1 || start > kMaxColumn) {
        RefuseEntry(m_Start, StrFormat("The start column must lie between 1 and %d.", kMaxColumn));
        return;
    }
    if (!ReadIntegerEdit(m_End, end)) return;
    if (end < 1 || end > kMaxColumn) {
        RefuseEntry(m_End, StrFormat("The end column must lie between 1 and %d.", kMaxColumn));
        return;
    }
    // Both columns belong to the field, so columns 5 to 5 make a field one column wide and pass,
    // while 5 to 4 is refused.
    if (end < start) {
        RefuseEntry(m_End, "The end column must not be less than the start column.");
        return;
    }
    // The old text goes in as the original, so an untouched name or unit keeps its exact bytes.
    m_Field.Name = EditTextToFile(m_Name->text(), m_Field.Name);
    m_Field.Unit = EditTextToFile(m_Unit->text(), m_Field.Unit);
    m_Field.StartColumn = start;
    m_Field.EndColumn = end;
    // Only this base call ends exec() with Accepted; the early returns above skip it.
    QDialog::accept();
}
