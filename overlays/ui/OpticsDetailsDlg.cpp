/*
 * Edits one eyepiece or telescope in a single dialog whose captions, control numbers and limits
 * follow the kind given to the constructor. The caller fills Entry and calls exec, which copies it
 * into the fields; accept reads the fields back and stores them in Entry only when they all pass.
 * After Cancel or a refused OK, Entry is therefore unchanged.
 */
#include "OpticsDetailsDlg.h"

#include "DialogControls.h"
#include "InstrumentDlgSupport.h"
#include "MessageBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

COpticsDetailsDlg::COpticsDetailsDlg(OpticsKind kind, QWidget* parent) : QDialog(parent), m_Kind(kind) {
    const bool eyepiece = kind == OpticsKind::Eyepiece;
    setObjectName(eyepiece ? "EyepieceDetailsDlg" : "ScopeDetailsDlg");
    setWindowTitle(eyepiece ? tr("Eyepiece") : tr("Telescope"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_Name = MakeNameEdit(this);
    // The two kinds number their fields in opposite order: 255 then 256 for an eyepiece, 258 then
    // 257 for a telescope.
    m_Value1 = MakeEdit(eyepiece ? 255 : 258, this, 80);
    m_Value2 = MakeEdit(eyepiece ? 256 : 257, this, 80);
    form->addRow(tr("&Description:"), m_Name);
    form->addRow(eyepiece ? tr("&Focal length (mm):") : tr("&Aperture (mm):"), m_Value1);
    form->addRow(eyepiece ? tr("&Apparent field (degrees):") : tr("Focal &ratio:"), m_Value2);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int COpticsDetailsDlg::exec() {
    ShowName(m_Name, Entry.Name);
    ShowDouble(m_Value1, Entry.Value1);
    ShowDouble(m_Value2, Entry.Value2);
    // Over the main window, with the description ready for typing.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
        adjustSize();
        // rect() has its final size only after adjustSize, so the centring must come second.
        move(main->geometry().center() - rect().center());
    }
    m_Name->setFocus();
    m_Name->selectAll();
    return QDialog::exec();
}

void COpticsDetailsDlg::accept() {
    const bool eyepiece = m_Kind == OpticsKind::Eyepiece;
    OpticsEntry entry;
    entry.Name = NameFromEdit(m_Name);
    // The second number is not looked at once the first is refused, so one field is dealt with at
    // a time.
    const bool numbers =
        eyepiece
            ? TakeDouble(m_Value1, 0, 1000, entry.Value1) && TakeDouble(m_Value2, 0, 180, entry.Value2)
            : TakeDouble(m_Value1, 1, 50000, entry.Value1) && TakeDouble(m_Value2, 0.1, 1000, entry.Value2);
    if (!numbers) return;
    if (entry.Name.empty()) {
        ShowMessage(
            eyepiece ? "Please enter a name for the eyepiece!" : "Please enter a name for the telescope!",
            MsgIcon::Warning);
        m_Name->setFocus();
        return;
    }
    // The fields were read into a local entry, so a refusal above cannot leave Entry half changed.
    Entry = entry;
    QDialog::accept();
}
