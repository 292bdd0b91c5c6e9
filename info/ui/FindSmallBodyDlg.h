// The Search menu's asteroid (169) and comet (267) dialogs: the selected asteroids or comets of the
// chart, one row each (its item data the index in the catalogue's place list), with the buttons Go
// to (455, default), Information (324), Ephemeris (325) and Target list (725).
//
// Asteroids show Name and Number ("----" for an unnumbered one) and open sorted by number; a click
// on a column title sorts by that column, a second click on the same title turns the order round.
// Names compare without regard to case; numbers compare with an unnumbered asteroid as 999999, so
// it comes last going up and first going down. Comets show their names in the catalogue's order
// and do not sort.
//
// Go to, Information and Ephemeris need exactly one selected row (otherwise the user is asked to
// select one and the dialog stays); a double click is Go to. Target list hands over the selected
// rows when two or more are selected, else every row. After OK, Index is the selected row's place
// index (-1 when none: the command then does nothing).
#pragma once

#include "FindObjectDlgs.h"
#include "VisibleObjectRow.h"

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

class CFindSmallBodyDlg : public QDialog {
    Q_OBJECT
public:
    enum Kind { kAsteroids, kComets };
    enum Action { kGoTo = 0, kInformation = 1, kEphemeris = 2, kTargetList = 3 };
    struct Row {
        std::string Name;  // Windows-1252
        int Number = 0;    // asteroids; 0 or less unnumbered
        int Index = 0;     // in the catalogue's place list
    };

    CFindSmallBodyDlg(Kind kind, std::vector<Row> rows, QWidget* parent = nullptr);
    int exec() override;
    void done(int result) override;

    // A click on a column title (asteroids only).
    void SortByColumn(int column);

    int Index = -1;
    int ChosenAction = kGoTo;
    std::vector<TargetListRequest> Targets;
    ToolbarHistoryHook ToolbarHistory;

    QTreeWidget* List() const { return m_List; }
    int SortColumn() const { return m_SortColumn; }
    int SortDirection() const { return m_SortDirection; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The columns' widths from the list's laid-out width (see the .cpp).
    void FitColumns();
    void OnAction(int action);
    void OnTargetList();
    void Sort();
    void Fill();

    Kind m_Kind;
    std::vector<Row> m_Rows;
    QTreeWidget* m_List = nullptr;
    QPushButton* m_Information = nullptr;
    QPushButton* m_TargetList = nullptr;
    int m_SortColumn = 1;
    int m_SortDirection = 1;
};
