/*
 * Runs the tabbed print options dialog, whose pages hold the settings in public members that the
 * caller fills in before exec. exec copies these members into the controls through each page's
 * ShowValues, and only accept copies them back through TakeValues, so Cancel leaves them as they
 * were. The margins page is the one that can refuse its input; it is therefore taken first, before
 * the other two pages change anything.
 */
#include "PrintOptionsDlg.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "ProgramStrings.h"
#include "StringTable.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Tab moves on to the next control instead of typing a tab character into the text.
QPlainTextEdit* MakeTextEdit(int id, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->setTabChangesFocus(true);
    return edit;
}

}  // namespace

// ---- General ----

CPrintGeneralDlg::CPrintGeneralDlg(QWidget* parent) : QWidget(parent) {
    setObjectName("PrintGeneralDlg");
    m_Title = MakeTextEdit(306, this);
    m_TitleCheck = MakeCheck(293, tr("Print the &title"), this);
    m_KeyCheck = MakeCheck(294, tr("Print the map &key"), this);
    m_StatusCheck = MakeCheck(295, tr("Print the &status lines"), this);
    m_MonoCheck = MakeCheck(178, tr("&Black and white"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Title:"), this));
    layout->addWidget(m_Title);
    for (QCheckBox* check : {m_TitleCheck, m_KeyCheck, m_StatusCheck, m_MonoCheck})
        layout->addWidget(check);
}

// A non-zero setting shows as checked and comes back from TakeValues as 1. A disabled box still
// shows its setting, and TakeValues reads it like the others, so greying it out does not lose the
// value.
void CPrintGeneralDlg::ShowValues() {
    m_Title->setPlainText(Title);
    m_TitleCheck->setChecked(PrintTitle != 0);
    m_KeyCheck->setChecked(PrintKey != 0);
    m_StatusCheck->setChecked(PrintStatus != 0);
    m_MonoCheck->setChecked(PrintMono != 0);
    m_KeyCheck->setEnabled(EnableKey);
    m_StatusCheck->setEnabled(EnableStatus);
}

void CPrintGeneralDlg::TakeValues() {
    Title = m_Title->toPlainText();
    PrintTitle = m_TitleCheck->isChecked() ? 1 : 0;
    PrintKey = m_KeyCheck->isChecked() ? 1 : 0;
    PrintStatus = m_StatusCheck->isChecked() ? 1 : 0;
    PrintMono = m_MonoCheck->isChecked() ? 1 : 0;
}

// ---- Notes ----

CPrintNotesDlg::CPrintNotesDlg(QWidget* parent) : QWidget(parent) {
    setObjectName("PrintNotesDlg");
    m_Notes = MakeTextEdit(301, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Notes printed beside the map key:"), this));
    layout->addWidget(m_Notes);
}

// A disabled editor keeps its text, so TakeValues hands the same notes back.
void CPrintNotesDlg::ShowValues() {
    m_Notes->setPlainText(Notes);
    m_Notes->setEnabled(Enabled);
}

void CPrintNotesDlg::TakeValues() {
    Notes = m_Notes->toPlainText();
}

// ---- Layout ----

CPrintLayoutDlg::CPrintLayoutDlg(QWidget* parent) : QWidget(parent) {
    setObjectName("PrintLayoutDlg");
    // Top, bottom, left, right is the order of all the four-element arrays of this page, in
    // ShowValues and TakeValues too. An index must mean the same side everywhere.
    const int editIds[4] = {295, 184, 185, 186};
    const int unitIds[4] = {296, 297, 298, 299};
    const QString names[4] = {tr("&Top:"), tr("&Bottom:"), tr("&Left:"), tr("&Right:")};
    auto* margins = new QGroupBox(tr("Margins from the edges of the paper"), this);
    auto* grid = new QGridLayout(margins);
    for (int i = 0; i < 4; ++i) {
        m_Edits[i] = MakeEdit(editIds[i], margins, 72);
        m_Units[i] = new QLabel(margins);
        m_Units[i]->setObjectName(QStringLiteral("static%1").arg(unitIds[i]));
        auto* label = new QLabel(names[i], margins);
        label->setBuddy(m_Edits[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(m_Edits[i], i, 1);
        grid->addWidget(m_Units[i], i, 2);
    }
    auto* fit = new QGroupBox(tr("Chart size"), this);
    m_FitHeight = MakeRadio(161, tr("Fit the chart to the printable &height"), fit);
    m_FitWidth = MakeRadio(160, tr("Fit the chart to the printable &width"), fit);
    auto* fitLayout = new QVBoxLayout(fit);
    fitLayout->addWidget(m_FitHeight);
    fitLayout->addWidget(m_FitWidth);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(margins);
    layout->addWidget(fit);
    layout->addStretch();
}

// Only the US system gives inches; the UK imperial system, which Qt reports separately, gets
// centimetres like the metric one.
int CPrintLayoutDlg::LocaleUnit() {
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? kMarginInches : kMarginCentimetres;
}

void CPrintLayoutDlg::ShowValues() {
    const int16_t margins[4] = {TopMargin, BottomMargin, LeftMargin, RightMargin};
    const QString unit =
        QString::fromStdString(LoadResString(Unit == kMarginInches ? IDS_UNIT_INCHES : IDS_UNIT_CENTIMETRES));
    for (int i = 0; i < 4; ++i) {
        // The text is remembered as shown so that TakeValues can tell an edited field from an
        // untouched one.
        m_Shown[i] = QString::fromStdString(MarginDisplayText(margins[i], Unit));
        m_Edits[i]->setText(m_Shown[i]);
        m_Units[i]->setText(unit);
    }
    // Qt ignores unchecking the chosen button of an exclusive pair, so it is the call that checks
    // the other button which switches the choice.
    m_FitHeight->setChecked(Scale == 0);
    m_FitWidth->setChecked(Scale != 0);
    m_FitHeight->setEnabled(EnableScale);
    m_FitWidth->setEnabled(EnableScale);
}

// The new margins are collected in a separate array and reach the members only after every check
// has passed. A refusal at the third field thus leaves all four margins and Scale unchanged.
bool CPrintLayoutDlg::TakeValues() {
    int16_t* members[4] = {&TopMargin, &BottomMargin, &LeftMargin, &RightMargin};
    int16_t taken[4] = {};
    // The largest margin the 16-bit field holds, in the unit shown.
    const double largest = 32767 * MarginUnitFactor(Unit) / 100.0;
    for (int i = 0; i < 4; ++i) {
        // An untouched text keeps the margin it stood for, whatever the display rounded.
        if (m_Edits[i]->text().trimmed() == m_Shown[i]) {
            // Converting the shown text back could shift a margin a little each time the dialog is
            // accepted, so the stored number is used as it is.
            taken[i] = *members[i];
            continue;
        }
        double value = 0;
        if (!TakeDouble(m_Edits[i], 0.0, largest, value)) return false;
        // The conversion to the stored 16-bit value can still fail for a number that passed the
        // range check, so its result is tested as well.
        if (!MarginFromDisplay(value, Unit, taken[i])) {
            RefuseField(m_Edits[i], "Please enter a smaller margin.");
            return false;
        }
    }
    const PrintMargins margins{taken[0], taken[1], taken[2], taken[3]};
    // Without a known paper size, when either dimension is 0 or less, this check is skipped and
    // any margins that fit the fields are accepted.
    if (PaperWidth > 0 && PaperHeight > 0 && !MarginsLeaveArea(margins, PaperWidth, PaperHeight)) {
        // The field of the direction that has no room left.
        QLineEdit* field = margins.left + margins.right >= PaperWidth ? m_Edits[2] : m_Edits[0];
        RefuseField(field, "The margins leave no room to print on the paper.");
        return false;
    }
    for (int i = 0; i < 4; ++i)
        *members[i] = taken[i];
    Scale = m_FitWidth->isChecked() ? 1 : 0;
    return true;
}

// ---- The sheet ----

CPrintOptionsSheet::CPrintOptionsSheet(QWidget* parent) : QDialog(parent) {
    setObjectName("PrintOptionsSheet");
    setWindowTitle(QString::fromStdString(LoadResString(IDS_PRINT_OPTIONS)));
    m_Tabs = new QTabWidget(this);
    General = new CPrintGeneralDlg(m_Tabs);
    Notes = new CPrintNotesDlg(m_Tabs);
    Layout = new CPrintLayoutDlg(m_Tabs);
    m_Tabs->addTab(General, tr("General"));
    m_Tabs->addTab(Notes, tr("Notes"));
    m_Tabs->addTab(Layout, tr("Layout"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrintOptionsSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPrintOptionsSheet::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tabs);
    layout->addWidget(buttons);
}

// The controls are filled on each call, so texts left over from an earlier cancelled run do not
// reappear. The first page is chosen before the focus is set, because the title field is on it.
int CPrintOptionsSheet::exec() {
    General->ShowValues();
    Notes->ShowValues();
    Layout->ShowValues();
    m_Tabs->setCurrentIndex(0);
    General->TitleEdit()->setFocus(Qt::OtherFocusReason);
    return QDialog::exec();
}

void CPrintOptionsSheet::accept() {
    // A refused margin shows its page; nothing is taken until every page is.
    const int shown = m_Tabs->currentIndex();
    // The page must be in front before its values are taken, since a refused field on a hidden
    // page could not be seen. On a refusal the dialog stays open on this page; on success the
    // user's own page is put back.
    m_Tabs->setCurrentWidget(Layout);
    if (!Layout->TakeValues()) return;
    m_Tabs->setCurrentIndex(shown);
    // These two pages have no way to refuse, so from here on the dialog is certain to close with
    // every page taken.
    General->TakeValues();
    Notes->TakeValues();
    QDialog::accept();
}
