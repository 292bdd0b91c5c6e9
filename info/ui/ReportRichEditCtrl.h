// A read-only text report built line by line in a QTextEdit: a body font and a heading font
// description, one current character format, text appended at the end in that format, a blank
// line of half height between groups of lines, and a copy of the whole text.
//
// Heights are in twips (1/20 point), as the program's font settings give them; face names that
// the system lacks fall back to its nearest font. The character set byte is kept with the face
// name, but the text is Unicode, so it selects nothing.
#pragma once

#include <QTextCharFormat>
#include <QTextEdit>

#include <string>

class CReportRichEditCtrl : public QTextEdit {
    Q_OBJECT
public:
    explicit CReportRichEditCtrl(QWidget* parent = nullptr);

    void SetBodyFont(const std::string& faceName, int charSet, int heightTwips);
    // Kept for the report's headings; appending uses only the body font.
    void SetHeadingFont(const std::string& faceName, int charSet, int heightTwips, int style1, int style2,
                        int style3);
    // The face name and character set of the current format.
    void SetFaceName(const std::string& faceName, int charSet);
    // The body font becomes the current format: its face and height, no offset, not bold,
    // italic or underlined.
    void SelectBodyFont();
    // Appends the text (UTF-8) at the end in the current format, whatever the user has clicked
    // or selected; "\r\n" ends a line.
    void AppendText(const std::string& text);
    void AppendNewLine();
    // A blank line of half the current height; the current height is kept for what follows.
    void AppendHalfLine();
    // The whole text to the clipboard; nothing stays selected.
    void CopyAll();

    // The stored descriptions (defaults: heading "Times New Roman" 240 twips, styles 0, 0, 1;
    // body "Arial" 200 twips; character sets 0).
    const std::string& HeadingFaceName() const { return m_HeadingFace; }
    int HeadingHeight() const { return m_HeadingHeight; }
    const std::string& BodyFaceName() const { return m_BodyFace; }
    int BodyHeight() const { return m_BodyHeight; }
    // The current character format's height in twips.
    int CurrentHeight() const { return m_CurrentHeight; }

private:
    void ApplyHeight(int twips);

    std::string m_HeadingFace = "Times New Roman";
    int m_HeadingCharSet = 0;
    int m_HeadingHeight = 240;
    int m_HeadingStyle[3] = {0, 0, 1};
    std::string m_BodyFace = "Arial";
    int m_BodyCharSet = 0;
    int m_BodyHeight = 200;

    QTextCharFormat m_Format;
    int m_CurrentHeight = 0;
    int m_CurrentCharSet = 0;
};
