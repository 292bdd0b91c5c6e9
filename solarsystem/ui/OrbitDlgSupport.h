// Pieces the asteroid and comet orbit dialogs share (not part of the public interface): the month
// chosen with arrows and shown by the user's abbreviated month name, and the form of an element
// record: an optional number, the name, the year and month of the epoch or perihelion and the
// record's numbers in order, shown and taken back with their ranges.
#pragma once

#include "Codec.h"
#include "DialogControls.h"
#include "DialogSupport.h"
#include "SmallBodyElements.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QString>
#include <QVBoxLayout>

#include <cstdint>
#include <vector>

class CUpDown;

namespace orbitdlg {

// The month field: a read-only edit (202) that shows the locale's abbreviated name of the arrows'
// (370) position 0..11, January to December, updated on every step.
struct MonthField {
    QLineEdit* name = nullptr;
    CUpDown* spin = nullptr;
    QWidget* box = nullptr;

    void Create(QWidget* parent);
    // month 1..12 (anything else is shown as January).
    void Show(int month);
    int Month() const;  // 1..12
};

// An edit of the dialog's id added to the form under a label.
QLineEdit* AddField(QFormLayout* form, int id, const QString& label, QWidget* parent);

// Centres the dialog on its parent's window (the main window).
void CentreOnParent(QWidget* dialog);

// One number of a record: the edit's id and label, the record's member and its range.
template <typename Record>
struct NumberField {
    int id;
    QString label;
    double Record::*member;
    double low, high;
};

// What a record's form holds, in the order of the form: the whole number (206, 0 to 999999) when
// the record has one, the name (203, 31 characters), the year (193, -4000 to 8000) and month of
// its date, then the numbers.
template <typename Record>
struct FormLayout {
    int32_t Record::*number = nullptr;
    QString numberLabel;
    QString nameLabel;
    QString yearLabel;
    int16_t Record::*year = nullptr;
    int16_t Record::*month = nullptr;
    std::vector<NumberField<Record>> numbers;
};

template <typename Record>
class CRecordForm {
public:
    // Builds the form, OK and Cancel on the dialog.
    void Create(QDialog* dialog, FormLayout<Record> layout) {
        m_Layout = std::move(layout);
        auto* form = new QFormLayout;
        if (m_Layout.number) m_Number = AddField(form, 206, m_Layout.numberLabel, dialog);
        m_Name = AddField(form, 203, m_Layout.nameLabel, dialog);
        m_Name->setMaxLength(kSmallBodyNameSize - 1);
        m_Name->setFixedWidth(220);
        m_Year = AddField(form, 193, m_Layout.yearLabel, dialog);
        m_Month.Create(dialog);
        form->addRow(QDialog::tr("Month:"), m_Month.box);
        for (const NumberField<Record>& field : m_Layout.numbers)
            m_Edits.push_back(AddField(form, field.id, field.label, dialog));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        auto* column = new QVBoxLayout(dialog);
        column->addLayout(form);
        column->addWidget(buttons);
    }

    // Shows the record, centres the dialog on the main window and puts the focus on the name.
    void Show(QDialog* dialog, const Record& r) {
        if (m_Number) m_Number->setText(QString::number(r.*m_Layout.number));
        m_Name->setText(FromCp1252(r.name));
        m_Year->setText(QString::number(r.*m_Layout.year));
        m_Month.Show(r.*m_Layout.month);
        for (size_t i = 0; i < m_Edits.size(); ++i)
            ShowDouble(m_Edits[i], r.*m_Layout.numbers[i].member);
        CentreOnParent(dialog);
        m_Name->setFocus(Qt::OtherFocusReason);
    }

    // Takes the fields into r in the form's order; false at the first that is refused (the user
    // is told, and r is then partly taken).
    bool Take(Record& r) const {
        int number = 0, year = 0;
        if (m_Number && !ReadIntegerField(m_Number, 0, 999999, number)) return false;
        if (!ReadIntegerField(m_Year, -4000, 8000, year)) return false;
        for (size_t i = 0; i < m_Edits.size(); ++i) {
            const NumberField<Record>& field = m_Layout.numbers[i];
            if (!TakeDouble(m_Edits[i], field.low, field.high, r.*field.member)) return false;
        }
        if (m_Number) r.*m_Layout.number = number;
        r.*m_Layout.year = static_cast<int16_t>(year);
        r.*m_Layout.month = static_cast<int16_t>(m_Month.Month());
        SetSmallBodyName(r.name, ToCp1252(m_Name->text()));
        return true;
    }

    // The edit of a number of the record (for a refusal that names it).
    QLineEdit* Edit(double Record::*member) const {
        for (size_t i = 0; i < m_Edits.size(); ++i)
            if (m_Layout.numbers[i].member == member) return m_Edits[i];
        return nullptr;
    }

private:
    FormLayout<Record> m_Layout;
    QLineEdit* m_Number = nullptr;
    QLineEdit* m_Name = nullptr;
    QLineEdit* m_Year = nullptr;
    MonthField m_Month;
    std::vector<QLineEdit*> m_Edits;
};

}  // namespace orbitdlg
