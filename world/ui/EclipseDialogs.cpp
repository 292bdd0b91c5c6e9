/*
 * Builds the modal report window and the plain eclipse list window. A report's text is taken from
 * Lines at each exec, so the caller fills Lines first; the list window shows a fixed notice and
 * can only be cancelled.
 */
#include "EclipseDialogs.h"

#include "Codec.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CEclipseReportDlg::CEclipseReportDlg(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_Text = new QPlainTextEdit(this);
    m_Text->setReadOnly(true);
    layout->addWidget(m_Text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// Clearing first keeps a second exec from repeating the earlier text. Each entry becomes its own
// paragraph, converted from code page 1252.
int CEclipseReportDlg::exec() {
    m_Text->clear();
    for (const std::string& line : Lines)
        m_Text->appendPlainText(FromCp1252(line));
    return QDialog::exec();
}

CEclipseListDlg::CEclipseListDlg(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("No eclipses are available."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
