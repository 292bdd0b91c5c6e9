/*
 * Three small modal dialogs that each edit one value held in a public member. The caller sets the
 * member before exec, which copies it into the edit, and reads it back after Accepted. Each accept
 * checks the text first and returns without closing when it is refused, so the member changes only
 * together with a successful OK.
 */
#include "DeepSkyConfigDialogs.h"

#include "DialogControls.h"
#include "DialogSupport.h"
#include "MessageBox.h"
#include "UpDown.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kMaxPrefixLength = 32;

// Connecting to QDialog::accept still reaches each dialog's own checks, because accept is virtual.
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QLabel* TypeLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName("static876");
    return label;
}

// The edit has the focus with its text selected when the dialog opens.
void FocusEdit(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

}  // namespace

// ---- Magnitude adjustment ----

CDeepSkyMagAdjustDlg::CDeepSkyMagAdjustDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("DeepSkyMagAdjustDlg");
    setWindowTitle(tr("Magnitude Adjustment"));
    m_Type = TypeLabel(this);
    m_Value = MakeEdit(596, this, 72);
    auto* form = new QFormLayout;
    form->addRow(tr("Object type:"), m_Type);
    form->addRow(tr("Adjustment (magnitudes):"), m_Value);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
}

// The type name and value are shown here rather than in the constructor, as the caller sets them
// after construction.
int CDeepSkyMagAdjustDlg::exec() {
    m_Type->setText(TypeName);
    ShowDouble(m_Value, Adjustment);
    FocusEdit(m_Value);
    return QDialog::exec();
}

void CDeepSkyMagAdjustDlg::accept() {
    double value = 0;
    // The value is read into a local, so a refused entry leaves Adjustment alone. The limit keeps
    // the hundredths within 16 bits: 327 gives 32700, below 32767, while 328 would give 32800.
    if (!TakeDouble(m_Value, -kMagAdjustLimit, kMagAdjustLimit, value)) return;
    Adjustment = value;
    QDialog::accept();
}

// ---- Level from which a type is always shown ----

CDeepSkyMagLimitDlg::CDeepSkyMagLimitDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("DeepSkyMagLimitDlg");
    setWindowTitle(tr("Visibility Level"));
    m_Type = TypeLabel(this);
    m_Level = MakeEdit(184, this);
    // The arrows cover the same 0 to 10 that accept checks again, since a number can also be typed
    // into the edit.
    m_Spin = MakeSpin(553, m_Level, 0, 10, this);
    auto* form = new QFormLayout;
    form->addRow(tr("Object type:"), m_Type);
    form->addRow(tr("Shown at every magnitude from level:"), EditWithSpin(m_Level, m_Spin, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Level 0: only within the magnitude limit."), this));
    layout->addWidget(OkCancel(this));
}

int CDeepSkyMagLimitDlg::exec() {
    m_Type->setText(TypeName);
    ShowInt(m_Level, m_Spin, Level);
    FocusEdit(m_Level);
    return QDialog::exec();
}

void CDeepSkyMagLimitDlg::accept() {
    int level = 0;
    // Both ends are allowed; 0 is a real choice here and not a missing value.
    if (!ReadIntegerField(m_Level, 0, 10, level)) return;
    Level = level;
    QDialog::accept();
}

// ---- Catalogue prefix ----

CDeepSkyNameCatalogDlg::CDeepSkyNameCatalogDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("DeepSkyNameCatalogDlg");
    setWindowTitle(tr("Add Catalog Prefix"));
    m_Prefix = MakeEdit(183, this, 160);
    // The limit applies to setText as well, so a longer Prefix handed in by the caller is cut when
    // exec shows it.
    m_Prefix->setMaxLength(kMaxPrefixLength);
    auto* form = new QFormLayout;
    form->addRow(tr("Catalog prefix:"), m_Prefix);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
}

int CDeepSkyNameCatalogDlg::exec() {
    m_Prefix->setText(Prefix);
    FocusEdit(m_Prefix);
    return QDialog::exec();
}

void CDeepSkyNameCatalogDlg::accept() {
    // An empty prefix is refused here, and the focus goes back to the edit once the message is
    // closed. The length needs no check, as the edit already limits it.
    if (m_Prefix->text().isEmpty()) {
        ShowMessage("Please enter a catalog prefix\nbefore clicking the \"OK\" button.", MsgIcon::Error);
        FocusEdit(m_Prefix);
        return;
    }
    Prefix = m_Prefix->text();
    QDialog::accept();
}
