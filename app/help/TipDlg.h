// The tip of the day. Tips are the lines of the text file "Data\tips.dat" (lines that begin
// with a tab, a space, ";" or nothing are comments); the dialog shows one tip at a time, goes on
// from the start after the last, and keeps its place in the file between runs (profile section
// "Tip": FilePos, and TimeStamp, the file's modification time, so that a new file starts from its
// first tip). StartUp 1 keeps the tips from showing at start-up.
#pragma once

#include <QDialog>

#include <cstdio>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

// Dialog 124: panel 1000 (white, with the picture and the heading), tip text 1004, check box
// 1001 (show tips at start-up), Next button 1002.
class CTipDlg : public QDialog {
    Q_OBJECT
public:
    // Text lines are read in pieces of at most this many characters.
    static constexpr int kMaxLine = 999;

    // Opens the tips file at the kept place and reads the next tip.
    explicit CTipDlg(QWidget* parent = nullptr);
    // Keeps the place after the last tip shown.
    ~CTipDlg() override;

    bool ShowAtStartup() const { return m_ShowAtStartup; }
    // The tip shown, as the file holds it (Windows-1252, with its line end).
    const std::string& TipText() const { return m_Tip; }
    bool HasFile() const { return m_File != nullptr; }

    void OnNext();
    // Writes StartUp from the check box (a ticked box writes 0).
    void accept() override;

    QLabel* TipLabel() const { return m_TipLabel; }
    QCheckBox* StartupBox() const { return m_Startup; }
    QPushButton* NextButton() const { return m_Next; }

    // A file's modification time as the 24-character date text ("Wed Jan 02 02:03:55 1980"),
    // empty when the file cannot be examined.
    static std::string FileTimeStamp(const std::string& path);
    // Whether a line read from the tips file is a comment rather than a tip.
    static bool IsCommentLine(const char* line);

private:
    // The next tip line from the file, going on from the start at its end; false when the whole
    // file holds no tip, or the file cannot be read (then said).
    bool GetNextTipString(std::string& tip);
    void ShowTip();

    FILE* m_File = nullptr;
    std::string m_Tip;
    bool m_ShowAtStartup = true;
    QLabel* m_TipLabel = nullptr;
    QCheckBox* m_Startup = nullptr;
    QPushButton* m_Next = nullptr;
};
