/*
 * Edits one line of text in a dialog, converting between the document's Windows-1252 bytes and the
 * edit's Unicode text on the way in and out. SetTitle belongs before the dialog is shown, because
 * showEvent selects the text that is there at that moment.
 */
#include "WindowTitleDlg.h"

#include "Codec.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CWindowTitleDlg::CWindowTitleDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("WindowTitleDlg");
    setWindowTitle(tr("Window Title"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(tr("&Title of the window:"), this);
    layout->addWidget(caption);
    m_Edit = new QLineEdit(this);
    // The buddy link makes the label's Alt+T move the focus to the edit.
    caption->setBuddy(m_Edit);
    m_Edit->setObjectName("edit183");
    m_Edit->setMaxLength(kMaxTitleLength);
    m_Edit->setMinimumWidth(320);
    layout->addWidget(m_Edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CWindowTitleDlg::SetTitle(const std::string& title) {
    m_Edit->setText(FromCp1252(title));
}

std::string CWindowTitleDlg::Title() const {
    return ToCp1252(m_Edit->text());
}

void CWindowTitleDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the main window, the whole title selected for typing over.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        move(owner->geometry().center() - rect().center());
    // Without a parent the move above is skipped, but the focus and the selection are still set.
    m_Edit->setFocus(Qt::OtherFocusReason);
    m_Edit->selectAll();
}
