/*
 * Builds a text report at the end of a QTextEdit's document from one running character format. The
 * font setters only store descriptions; SelectBodyFont copies the body one into the format, so it
 * has to be called before text is appended in that font. AppendNewLine and AppendHalfLine both go
 * through AppendText.
 */
#include "ReportRichEditCtrl.h"

#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTextCursor>

CReportRichEditCtrl::CReportRichEditCtrl(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    // Without this every append would add to the undo history.
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
}

void CReportRichEditCtrl::SetBodyFont(const std::string& faceName, int charSet, int heightTwips) {
    m_BodyFace = faceName;
    m_BodyCharSet = charSet;
    m_BodyHeight = heightTwips;
}

void CReportRichEditCtrl::SetHeadingFont(const std::string& faceName, int charSet, int heightTwips,
                                         int style1, int style2, int style3) {
    m_HeadingFace = faceName;
    m_HeadingCharSet = charSet;
    m_HeadingHeight = heightTwips;
    m_HeadingStyle[0] = style1;
    m_HeadingStyle[1] = style2;
    m_HeadingStyle[2] = style3;
}

void CReportRichEditCtrl::SetFaceName(const std::string& faceName, int charSet) {
    m_Format.setFontFamilies({QString::fromStdString(faceName)});
    m_CurrentCharSet = charSet;
}

void CReportRichEditCtrl::ApplyHeight(int twips) {
    m_CurrentHeight = twips;
    // 200 twips become 10 points. A height of zero or less is recorded but leaves the format's
    // point size unchanged.
    if (twips > 0) m_Format.setFontPointSize(twips / 20.0);
}

void CReportRichEditCtrl::SelectBodyFont() {
    SetFaceName(m_BodyFace, m_BodyCharSet);
    ApplyHeight(m_BodyHeight);
    m_Format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    m_Format.setFontWeight(QFont::Normal);
    m_Format.setFontItalic(false);
    m_Format.setFontUnderline(false);
}

void CReportRichEditCtrl::AppendText(const std::string& text) {
    // A cursor of our own: the user's caret and selection stay where they are.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QString rest = QString::fromStdString(text);
    // Pairs must go first, or each "\r\n" would turn into two line ends.
    rest.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    rest.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = rest.split(QLatin1Char('\n'));
    // A lone line end splits into two empty strings, which gives one new block and no text.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // The line end carries the format it was written in, and sizes the line it ends when
            // that line is empty: a half-height line end gives a half-height blank line.
            cursor.setBlockCharFormat(m_Format);
            cursor.insertBlock(cursor.blockFormat(), m_Format);
        }
        if (!lines[i].isEmpty()) cursor.insertText(lines[i], m_Format);
    }
}

void CReportRichEditCtrl::AppendNewLine() {
    AppendText("\r\n");
}

void CReportRichEditCtrl::AppendHalfLine() {
    const int height = m_CurrentHeight;
    ApplyHeight(height / 2);
    AppendText("\r\n");
    // Restored from the saved value, since doubling the half would lose a twip on odd heights: 225
    // halves to 112.
    ApplyHeight(height);
}

void CReportRichEditCtrl::CopyAll() {
    const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
    selectAll();
    copy();
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
    // Moving the cursor can scroll the view, so the old scroll positions are put back last.
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
}
