// The event search's windows: the search dialog (324), the progress window (326) and the results
// window (3056); and the two commands that run them (search, and show the last results again).
//
// The search dialog keeps the criteria of the last search, including the text typed for every
// kind of each object slot. The progress window shows the bar and the number of events found; it
// is repainted at the search's progress marks, keeps other windows from taking input while the
// search runs, and has a Stop button that ends the search after the current step (what was
// found is shown as usual). The results window lists the events as a report page sortable by
// column, with an editable title, Go to (the chart's time to the chosen event) and Table (the
// list as a table file).
#pragma once

#include "EventResults.h"
#include "EventSearch.h"
#include "HtmlReportDlg.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

#include <string>
#include <vector>

class CDateEntry;
class CUpDown;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

enum EventSearchControl {
    IDC_EVENT_TYPE = 781,
    IDC_EVENT_KIND1 = 775,
    IDC_EVENT_NAME1 = 776,
    IDC_EVENT_KIND2 = 727,
    IDC_EVENT_NAME2 = 778,
    IDC_EVENT_DAY = 777,
    IDC_EVENT_DAY_SPIN = 779,
    IDC_EVENT_MONTH = 339,
    IDC_EVENT_MONTH_SPIN = 370,
    IDC_EVENT_YEAR = 340,
    IDC_EVENT_YEAR_SPIN = 372,
    IDC_EVENT_ERA = 122,
    IDC_EVENT_ERA_SPIN = 371,
    IDC_EVENT_YEARS = 784,
    IDC_EVENT_YEARS_SPIN = 385,
    IDC_EVENT_DAYS = 785,
    IDC_EVENT_DAYS_SPIN = 386,
    IDC_EVENT_STEP_DAYS = 132,
    IDC_EVENT_STEP_DAYS_SPIN = 384,
    IDC_EVENT_STEP_HOURS = 128,
    IDC_EVENT_STEP_HOURS_SPIN = 380,
    IDC_EVENT_PROGRESS = 783,
    IDC_EVENT_COUNT = 638,
    IDC_EVENT_STOP = 2,
    IDC_EVENT_TABLE = 308,
    IDC_EVENT_GOTO = 455,
};

class CEventSearchDlg : public QDialog {
    Q_OBJECT
public:
    // Filled from the criteria; the comets and asteroids come from the sources' catalogues.
    CEventSearchDlg(CEventSearch& search, EventSources& sources, QWidget* parent = nullptr);

    // Validates (the messages in order) and, on success, copies everything back and closes.
    void accept() override;

    QListWidget* TypeList() const { return m_Type; }
    QComboBox* KindCombo(int slot) const { return m_Kind[slot]; }
    QComboBox* NameCombo(int slot) const { return m_Name[slot]; }
    CDateEntry* DateEntry() const { return m_Date; }

private:
    void FillNames(int slot);
    void OnKindChanged(int slot);
    void OnTypeChanged();
    int SelectedType() const;
    bool ValidateSlot(int slot, int& kind, int& index, std::string& name);

    CEventSearch& m_Search;
    EventSources& m_Sources;
    QListWidget* m_Type;
    QComboBox* m_Kind[2];
    QComboBox* m_Name[2];
    int m_ShownKind[2];
    std::string m_Texts[kSearchKindCount][2];
    CDateEntry* m_Date;
    QLineEdit* m_Years;
    QLineEdit* m_Days;
    QLineEdit* m_StepDays;
    QLineEdit* m_StepHours;
};

// The progress window of a running search.
class CEventProgressDlg : public QDialog, public CEventProgress {
    Q_OBJECT
public:
    explicit CEventProgressDlg(QWidget* parent = nullptr, const QString& text = QString());
    void SetPosition(int percent) override;
    void SetCount(int events) override;
    bool StopRequested() override;
    void SetText(const QString& text);
    QProgressBar* Bar() const { return m_Bar; }
    QPushButton* StopButton() const { return m_Stop; }
    QLabel* CountLabel() const { return m_Count; }
    // Called after each repaint (tests act on the window there).
    std::function<void(CEventProgressDlg&)> OnRepaint;

private:
    void Repaint();

    QLabel* m_Text;
    QProgressBar* m_Bar;
    QLabel* m_Count;
    QPushButton* m_Stop;
    bool m_StopRequested = false;
    QElapsedTimer m_SinceRepaint;
};

class CEventResultsDlg : public CHtmlReportDlg {
    Q_OBJECT
public:
    CEventResultsDlg(CEventSearch& search, EventSources& sources, QWidget* parent = nullptr);

    void WriteBody(CHtmlPage& page) override;
    void OnButton(int id) override;
    void SortRows() override;
    void OnGoTo();
    void OnTable();

    const std::vector<int>& ColumnKinds() const { return m_Kinds; }
    bool WentTo() const { return m_GoTo; }
    double GoToJulianDate() const { return m_GoToJD; }  // UT

private:
    CEventSearch& m_Search;
    EventSources& m_Sources;
    EventColumnFlags m_Flags;
    std::vector<int> m_Kinds;
    // The events' cells as first written, row after row, and the row of them each event now
    // has (empty until the page is first written).
    std::vector<HtmlCellText> m_Cells;
    std::vector<uint32_t> m_RowCells;
    bool m_GoTo = false;
    double m_GoToJD = 0;
};

// Command "search for events": the dialog, the search with its progress window, the results (or
// the no-event message). True with the chosen event's UT Julian date when the results window
// closed through Go to.
bool RunEventSearch(CEventSearch& search, EventSources& sources, QWidget* parent, double& jdUT);
// Command "show the event list again" (an empty list after a search without events).
bool ShowEventResults(CEventSearch& search, EventSources& sources, QWidget* parent, double& jdUT);
// Tests reach the progress window of a search through this hook, called when it is shown.
void SetEventProgressHook(std::function<void(CEventProgressDlg&)> hook);
