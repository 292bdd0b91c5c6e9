/*
 * Builds the observing log's search form from a copy of the caller's values and writes the fields
 * back into that copy on OK. Each of the six criteria has an "Any" and "Only this" pair that sets
 * its flag, while the notes text has no pair. The order of the criteria ties the code together:
 * the row table, the stored "Only this" buttons and the flag list in Take must all agree.
 */
#include "ObsSearchDlg.h"

#include "DialogControls.h"
#include "LogDialogSupport.h"
#include "ObjectTypes.h"
#include "ObservingLog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QDateTimeEdit* MakeDate(int id, const LogDateTime& t, QWidget* parent) {
    auto* edit = new QDateTimeEdit(parent);
    edit->setObjectName(QStringLiteral("date%1").arg(id));
    edit->setDisplayFormat(QStringLiteral("dd MMM yyyy  HH:mm"));
    // The range is set before the value, so the value is checked against it.
    edit->setDateRange(QDate(101, 1, 1), QDate(9998, 12, 31));
    edit->setDateTime(QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute)));
    return edit;
}

LogDateTime FromEdit(const QDateTimeEdit* edit) {
    const QDateTime t = edit->dateTime();
    // The edits show minutes and are filled without seconds, so the seconds are 0: a bound of
    // 23:59:30 comes back as 23:59:00.
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), 0};
}

}  // namespace

CObsSearchDlg::CObsSearchDlg(const CObservingLog& log, const LogSearchForm& form, QWidget* parent)
    : QDialog(parent), m_Form(form) {
    setWindowTitle(tr("Search Observing Log"));
    auto* grid = new QGridLayout;

    m_Name = MakeEdit(IDC_NAME, this, 180);
    m_Name->setMaxLength(ObservationLimits::kMaxNameLength);
    m_Name->setText(LogText(form.name));
    m_Type = MakeCombo(IDC_TYPE, this);
    // The type table has no count; an entry with a negative code ends it. The code goes in as item
    // data, which identifies an entry independently of its position.
    for (const ObjectTypeEntry* e = ObjectTypeTable; e->code >= 0; ++e)
        m_Type->addItem(QString::fromUtf8(e->name), e->code);
    SelectComboId(m_Type, form.type);
    m_Site = MakeCombo(IDC_SITE, this);
    FillSiteCombo(m_Site, log);
    // Selecting comes after filling, as an id can be found just among entries already in the list.
    SelectComboId(m_Site, form.site);
    m_Instrument = MakeCombo(IDC_INSTRUMENT, this);
    FillInstrumentCombo(m_Instrument, log);
    SelectComboId(m_Instrument, form.instrument);
    m_Lower = MakeDate(IDC_LOWER, form.lower, this);
    m_Upper = MakeDate(IDC_UPPER, form.upper, this);
    // The two date edits share one container, so the row table can treat them as a single field.
    auto* dates = new QWidget(this);
    auto* dateRow = new QHBoxLayout(dates);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->addWidget(m_Lower);
    dateRow->addWidget(new QLabel(tr("to"), dates));
    dateRow->addWidget(m_Upper);
    m_Observer = MakeEdit(IDC_OBSERVER, this, 80);
    m_Observer->setMaxLength(ObservationLimits::kMaxObserverLength);
    m_Observer->setText(LogText(form.observer));
    m_Notes = MakeEdit(IDC_NOTES, this, 180);
    m_Notes->setText(LogText(form.notes));

    // One entry per criterion, in the order of the flags in Take. Moving or adding a row here
    // without the same change there would store a choice under the wrong criterion.
    const struct {
        const char* label;
        int anyId;
        int value;
        QWidget* field;
    } rows[] = {
        {"Object name:", IDC_NAME_ANY, form.nameOnly, m_Name},
        {"Object type:", IDC_TYPE_ANY, form.typeOnly, m_Type},
        {"Site:", IDC_SITE_ANY, form.siteOnly, m_Site},
        {"Instrument:", IDC_INSTRUMENT_ANY, form.instrumentOnly, m_Instrument},
        {"Date:", IDC_DATE_ANY, form.dateOnly, dates},
        {"Observer:", IDC_OBSERVER_ANY, form.observerOnly, m_Observer},
    };
    int r = 0;
    for (const auto& row : rows) {
        auto* any = MakeRadio(row.anyId, tr("Any"), this);
        // The second button's id is the first one's plus 1, so the id after each anyId must stay
        // free for it.
        auto* only = MakeRadio(row.anyId + 1, tr("Only this"), this);
        // Radio buttons with a common parent exclude one another by default; without a group for
        // each row, one choice would clear those of the other rows.
        auto* group = new QButtonGroup(this);
        group->addButton(any);
        group->addButton(only);
        (row.value == 1 ? only : any)->setChecked(true);
        m_Only[static_cast<size_t>(r)] = only;
        grid->addWidget(new QLabel(tr(row.label), this), r, 0);
        grid->addWidget(any, r, 1);
        grid->addWidget(only, r, 2);
        grid->addWidget(row.field, r, 3);
        ++r;
    }
    // After the loop r is 6, the row below the criteria. The radio columns stay empty here.
    grid->addWidget(new QLabel(tr("Notes containing:"), this), r, 0);
    grid->addWidget(m_Notes, r, 3);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("button1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("button2"));
    // The form is filled before the dialog closes, so it is complete once the caller sees the
    // result. Cancel skips Take and leaves the copy as it was passed in.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Take();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void CObsSearchDlg::Take() {
    LogSearchForm& f = m_Form;
    // Element i belongs to m_Only[i], the button built from row i in the constructor. The loop
    // runs over m_Only, so this list needs at least as many entries.
    int* flags[] = {&f.nameOnly, &f.typeOnly, &f.siteOnly, &f.instrumentOnly, &f.dateOnly, &f.observerOnly};
    for (size_t i = 0; i < m_Only.size(); ++i)
        *flags[i] = m_Only[i]->isChecked() ? 1 : 0;
    // The values are taken even where "Any" is checked; the flag of 0 beside them records that
    // choice, and the entered value is kept.
    f.name = StoredText(m_Name->text());
    f.type = ComboId(m_Type);
    f.site = ComboId(m_Site);
    f.instrument = ComboId(m_Instrument);
    f.lower = FromEdit(m_Lower);
    f.upper = FromEdit(m_Upper);
    f.observer = StoredText(m_Observer->text());
    f.notes = StoredText(m_Notes->text());
}
