/*
 * Edits one note in a plain text box, converting the stored bytes on the way in and back again in
 * GetText. The length limit applies to the stored form, so it is checked once on the opening text
 * and again after each change. The install function registers a callback that runs the dialog and
 * writes the note back on OK alone.
 */
#include "ObjectNotesDlg.h"

#include "Codec.h"
#include "ObjectNotesEditor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Stored notes break lines with CR LF; the edit works with LF.
QString ToEditText(const std::string& stored) {
    QString text = FromCp1252(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Expects bare LF breaks, as the edit returns them; a CR LF passed in would come out as CR CR LF.
std::string ToStoredText(QString text) {
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToCp1252(text);
}

}  // namespace

CObjectNotesDlg::CObjectNotesDlg(const std::string& objectName, const std::string& noteText, QWidget* parent)
    : QDialog(parent), m_ObjectName(objectName) {
    setWindowTitle(QStringLiteral("Notes for ") + FromCp1252(objectName));
    m_Edit = new QPlainTextEdit(this);
    m_Edit->setObjectName(QStringLiteral("note"));
    m_Edit->setPlainText(ToEditText(noteText));
    LimitLength();
    // LimitLength leaves the cursor at the end when it cuts an overlong note, so the cursor is put
    // at the start after it.
    QTextCursor cursor = m_Edit->textCursor();
    cursor.movePosition(QTextCursor::Start);
    m_Edit->setTextCursor(cursor);
    connect(m_Edit, &QPlainTextEdit::textChanged, this, &CObjectNotesDlg::LimitLength);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Edit);
    layout->addWidget(buttons);
    m_Edit->setFocus();
}

std::string CObjectNotesDlg::GetText() const {
    return ToStoredText(m_Edit->toPlainText());
}

void CObjectNotesDlg::LimitLength() {
    const QString text = m_Edit->toPlainText();
    // Each break is one character here and two when stored: "ab", a break and "cd" count as 6.
    const qsizetype stored = text.size() + text.count(QLatin1Char('\n'));
    if (stored <= kMaxNoteLength) return;
    // Cut at the limit as stored, a line break taking two places.
    qsizetype keep = 0;
    qsizetype used = 0;
    while (keep < text.size()) {
        const qsizetype width = text[keep] == QLatin1Char('\n') ? 2 : 1;
        // With 32766 places used, a letter still fits but a line break does not, so a CR LF pair
        // is never split.
        if (used + width > kMaxNoteLength) break;
        used += width;
        ++keep;
    }
    // Replacing the text emits textChanged, which would call this method again from within itself.
    const QSignalBlocker blocker(m_Edit);
    m_Edit->setPlainText(text.left(keep));
    QTextCursor cursor = m_Edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_Edit->setTextCursor(cursor);
}

void InstallObjectNotesDialog() {
    SetObjectNoteEditor([](const std::string& objectName, std::string& noteText) {
        CObjectNotesDlg dialog(objectName, noteText, QApplication::activeWindow());
        // On Cancel the caller's string stays untouched, and false tells it so.
        if (dialog.exec() != QDialog::Accepted) return false;
        noteText = dialog.GetText();
        return true;
    });
}
