// The find-star dialog (242): a star's name or designation typed into a box (804, with the
// history of "SrchStar.dat"), put together if the user likes from three lists: the Greek letters
// (427, shown as Greek letters), the constellations (428, full names, sorted) and the proper
// names of "star\Tycho2\StarProp.dat" (430). Each list's "+" button adds to the box and gives it
// the focus back: 426 the first three letters of the Greek letter's name (the whole name when it
// is shorter), 429 a blank and the constellation's IAU abbreviation, 431 the proper name. A fourth
// list names the kinds of designation with an example of each, greying those whose catalogue is
// not in the data folder.
//
// Go to (default) or Information (324). Closing with a pick puts the name into the toolbar's
// history and (when not empty) the box's own history, whose file is written at once.
#pragma once

#include "FindObjectDlgs.h"

#include <QDialog>

#include <string>

class QComboBox;
class QListWidget;
class QPushButton;

class CFindStarDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFindStarDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    // The "+" buttons.
    void AddGreekLetter();
    void AddConstellation();
    void AddProperName();

    std::string Name;
    int ShowInformation = 0;
    ToolbarHistoryHook ToolbarHistory;

    QComboBox* NameBox() const { return m_Name; }
    QListWidget* GreekLetters() const { return m_Greek; }
    QListWidget* Constellations() const { return m_Constellations; }
    QListWidget* ProperNames() const { return m_ProperNames; }
    QListWidget* Designations() const { return m_Designations; }

private:
    void Append(const QString& text);
    QComboBox* m_Name = nullptr;
    QListWidget* m_Greek = nullptr;
    QListWidget* m_Constellations = nullptr;
    QListWidget* m_ProperNames = nullptr;
    QListWidget* m_Designations = nullptr;
    QPushButton* m_Information = nullptr;
    CSearchHistory m_History;
};
