// The "Misc" toolbar of the main frame with the search box: a drop-down box whose typed text is
// turned to capitals; Enter asks the active chart to find the text as typed (searchEnter). The
// box's list, picked from with the mouse or the arrow keys and never filled in behind the caret, is
// the history of the names searched for (CSearchHistory: newest first, no name twice, at most
// 100), kept in "SrchGen.dat" of the per-user data folder: read when the frame is made, written
// when it closes.
#pragma once

#include "SearchHistory.h"

#include <QToolBar>

#include <string>

class QComboBox;
class QLineEdit;

class CSearchToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CSearchToolBar(const QString& caption, QWidget* parent = nullptr);

    // Puts the search box in the toolbar: 5/4 inch wide, its list 3/2 inch high.
    QComboBox* CreateSearchBox(int dpiX, int dpiY);
    // Finds the box's edit field and watches it for Enter.
    void SubclassComboEdit();
    void UnsubclassComboEdit();
    // Fills the box from the history file (an empty box when there is none, or when it could not
    // be read: the start says so, History().ReportNotRead).
    void LoadHistory();
    // Writes the history file; false (the old file kept) when it cannot be written, or when it
    // could not be read when it was loaded (it is then left as it is).
    bool SaveHistory();
    // The current text (Windows-1252), put at the top of the history.
    std::string AddCurrentText();
    // The history rule on the box: the text at the top in its spelling, selected.
    void AddToHistory(const QString& text);
    const CSearchHistory& History() const { return m_History; }
    // The file the history is kept in (tests may name another).
    std::string HistoryPath;

    QComboBox* SearchBox() const { return m_Box; }
    // The edit field (null before SubclassComboEdit); keys typed into it are never shortcuts.
    QLineEdit* Edit() const { return m_Edit; }

signals:
    void searchEnter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_Box = nullptr;
    QLineEdit* m_Edit = nullptr;
    CSearchHistory m_History;
};
