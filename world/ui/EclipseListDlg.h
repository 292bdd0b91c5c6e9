// What the solar and lunar eclipse lists share: one of the five list files of a kind (radio
// buttons 574, 575, 576, 577, 164), its eclipses in list view 182 (date and type), action buttons
// that end the dialog with their code, OK (action 0: nothing to do) and Cancel.
//
// Profile "FileNumber" and "LineNumber" of the kind's section: the file and entry last chosen. A
// file number outside 1..5 shows file 5; an entry number past the list chooses no entry. Then the
// list opens with the eclipse of the shown file nearest the chart's date (ChartJulianDate)
// selected, or, without a chart's date, with nothing selected. OK and the actions want a selected
// eclipse ("Please select an eclipse from the list."), write both
// keys and read the chosen entry back from its file (EntryRead says whether all 8 bytes came
// back).
#pragma once

#include "EclipseList.h"

#include <QDialog>

#include <optional>
#include <vector>

class QRadioButton;
class QTreeWidget;

class CEclipseListDlg : public QDialog {
    Q_OBJECT
public:
    int exec() override;
    void accept() override;
    void reject() override;

    // Fills the list from file 1..5 (nothing when it is the one shown).
    void ShowFile(int file);
    int ShownFile() const { return m_File; }
    QTreeWidget* List() const { return m_List; }

    // The chart's date, a UT Julian date; none: the list opens at its top.
    std::optional<double> ChartJulianDate;

    // After OK.
    EclipseListEntry Entry;
    bool EntryRead = false;
    int Action = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The row with the focus is brought into view once the list has its size.
    void showEvent(QShowEvent* event) override;

    struct ActionButton {
        int id;
        const char* text;
        int action;
    };
    CEclipseListDlg(bool solar, const QString& title, const std::vector<ActionButton>& actions,
                    QWidget* parent);

private:
    // The row of the shown file's eclipse nearest the chart's date is selected and focused, in the
    // middle of the list.
    void SelectNearestToChartDate();

    bool m_Solar;
    const char* m_Section;
    QTreeWidget* m_List = nullptr;
    QRadioButton* m_Files[kEclipseListFiles] = {};
    int m_File = 0;
    std::vector<EclipseListEntry> m_Shown;  // the entries of the file shown, in list order
    int m_PendingAction = 0;
};
