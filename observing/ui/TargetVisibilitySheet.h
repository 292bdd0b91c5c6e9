// Visibility planning of the current target list: a sheet with two pages, the best time of every
// target in the coming night's observing window, and where every target stands at one moment.
// Everything is computed once when the sheet is set up, from the chart's observer, solar system,
// comet and asteroid catalogues, horizon profile and lookups; the opener reads the results after
// the sheet closes (the list changed, a new time, a target to go to).
#pragma once

#include "NightChart.h"
#include "Visibility.h"
#include "VisibilityOptions.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class CListTable;
class CTargetList;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// What the sheet needs of the chart view and the program beyond the computation.
struct PlanningHooks {
    // Whether the observing-log database is open (Query and Log work only then).
    std::function<bool()> logOpen;
    std::function<std::string(const std::string& name, int& type)> displayName;
    std::function<std::vector<std::string>(const std::string& name, int& type)> alternativeNames;
    std::function<void(int type, const std::string& name)> showObjectInfo;
    std::function<void(const std::vector<std::string>& names, int type)> showLogRecords;
    // The place and magnitude (hundredths) of an object from the summaries, by its display name
    // (the element's own name for planets, comets and asteroids); false when not found.
    std::function<bool(const std::string& displayName, const std::string& elementName, int type, double& ra,
                       double& dec, int& magnitude)>
        summary;
    std::function<bool(const std::string& name, int type, double ra, double dec, double alt, double az,
                       int magnitude)>
        logObservation;
    // The date a target is marked observed on, starting from the given one; false on Cancel.
    // Without it the default date is taken as it stands.
    std::function<bool(int& year, int& month, int& day)> chooseMarkDate;
};

class CTargetVisibilitySheet;

// What both pages share: the night's texts, the night chart, the list with its actions and its
// text report, the options.
class CVisibilityPage : public QWidget {
    Q_OBJECT
public:
    CVisibilityPage(CTargetVisibilitySheet& sheet, int pageId, int pageIndex);

    void Init();
    virtual void FillList() = 0;
    // Rebuilds the list keeping the selected target selected.
    void RebuildList();
    void OnSetActive();
    void SaveSettings();
    // The Mark button: marks or unmarks the focused row.
    void OnMark();
    void OnInfo();
    void OnQuery();
    void OnLog();
    virtual void OnOptions() = 0;
    // The text report ("\r\n" on the clipboard, "\n" in a file).
    QString ReportText(const QString& lineEnd) const;
    void OnCopy();
    void OnSave();

    QTreeWidget* List() const { return m_List; }
    CListTable& Table() const { return *m_Table; }
    QPushButton* Button(int id) const;
    QLabel* TitleLabel() const { return m_Title; }
    CNightChartFrame* Chart() const { return m_Chart; }
    const ListFilters& Filters() const { return m_Filters; }
    bool RebuildWhenShown = false;
    // The element index of each row of the list.
    const std::vector<int>& RowElements() const { return m_RowElements; }

protected:
    virtual QString TitleText() const = 0;
    virtual QStringList Titles() const = 0;
    virtual QStringList Samples() const = 0;
    virtual QString KeyFormat() const = 0;
    virtual void ReadFilters() = 0;
    virtual void WriteFilters() const = 0;
    virtual int CompareRows(int a, int b, int column) const = 0;
    // Fills the list with these elements' cells.
    void SetRows(const std::vector<int>& elements, const std::vector<QStringList>& cells);
    // The row the user chose (current and selected) becomes the focused target.
    void OnChosenChanged();
    void UpdateMarkButton();
    void UpdateStateIcon(QTreeWidgetItem* item);
    bool eventFilter(QObject* watched, QEvent* event) override;
    int CompareNames(int a, int b) const;

    CTargetVisibilitySheet& m_Sheet;
    int m_PageId;
    int m_PageIndex;
    ListFilters m_Filters;
    QLabel* m_Title = nullptr;
    QLabel* m_NightTexts[5] = {};
    CNightChartFrame* m_Chart = nullptr;
    QTreeWidget* m_List = nullptr;
    CListTable* m_Table = nullptr;
    std::vector<int> m_RowElements;
    bool m_MarkOffers = true;
};

class CTargetBestVisibilityDlg : public CVisibilityPage {
    Q_OBJECT
public:
    explicit CTargetBestVisibilityDlg(CTargetVisibilitySheet& sheet);
    void FillList() override;
    void OnOptions() override;
    void ComputeWindow();
    double WindowStart() const { return m_Start; }
    double WindowEnd() const { return m_End; }
    const WindowOptions& Window() const { return m_Window; }
    // Takes options as the sheet's OK does.
    void ApplyOptions(const ListFilters& filters, const WindowOptions& window);

protected:
    QString TitleText() const override;
    QStringList Titles() const override;
    QStringList Samples() const override;
    QString KeyFormat() const override { return QStringLiteral("BestCol%1d"); }
    void ReadFilters() override;
    void WriteFilters() const override;
    int CompareRows(int a, int b, int column) const override;

private:
    WindowOptions m_Window;
    double m_Start = 18, m_End = 30;
};

class CTargetCurrentVisibilityDlg : public CVisibilityPage {
    Q_OBJECT
public:
    explicit CTargetCurrentVisibilityDlg(CTargetVisibilitySheet& sheet);
    void FillList() override;
    void OnOptions() override;
    void ComputeCurrentPlaces();
    // Takes the options as the sheet's OK does: the filters, and the moment when it changed.
    void ApplyOptions(const ListFilters& filters, int hour, int minute, int second);

protected:
    QString TitleText() const override;
    QStringList Titles() const override;
    QStringList Samples() const override;
    QString KeyFormat() const override { return QStringLiteral("CurrentCol%1d"); }
    void ReadFilters() override;
    void WriteFilters() const override;
    int CompareRows(int a, int b, int column) const override;
};

class CTargetVisibilitySheet : public QDialog {
    Q_OBJECT
public:
    enum Result { StillOpen = 0, Closed = 1, GoTo = 2 };

    // startPage: the page to open on, which each page sets when it becomes active.
    CTargetVisibilitySheet(const QString& caption, QWidget* parent, int* startPage);
    // Computes the night and the elements and builds the pages.
    void Setup(CTargetList& list, const PlanningSources& sources, PlanningHooks hooks);

    NightData& Night() { return m_Night; }
    std::vector<VisibilityElement>& Elements() { return m_Elements; }
    const PlanningSources& Sources() const { return m_Sources; }
    const PlanningHooks& Hooks() const { return m_Hooks; }
    int Focused() const { return m_Focused; }
    void SetFocused(int element) { m_Focused = element; }
    int* StartPageAddress() const { return m_StartPage; }
    const std::string& ListTitle() const { return m_ListTitle; }

    // Element actions.
    void ShowElementInfo(int element);
    void QueryElementLog(int element);
    void LogElementObservation(int element);
    bool ToggleElementObserved(int element);
    void NotifyPageChanged(int pageId);
    void RecordResult(Result result);

    // Results for the opener.
    Result ResultCode() const { return m_Result; }
    double GoToRA() const { return m_GoToRA; }
    double GoToDec() const { return m_GoToDec; }
    bool ListChanged() const { return m_ListChanged; }
    bool TimeChanged() const { return m_TimeChanged; }
    void SetTimeChanged(double jd);
    int MarkYear() const { return m_MarkYear; }
    int MarkMonth() const { return m_MarkMonth; }
    int MarkDay() const { return m_MarkDay; }

    CTargetBestVisibilityDlg* BestPage() const { return m_Best; }
    CTargetCurrentVisibilityDlg* CurrentPage() const { return m_Current; }
    QTabWidget* Tabs() const { return m_Tabs; }
    QPushButton* GoToButton() const { return m_GoTo; }
    QPushButton* CloseButton() const { return m_Close; }

private:
    void Close(Result result);

    int* m_StartPage;
    CTargetList* m_List = nullptr;
    PlanningSources m_Sources;
    PlanningHooks m_Hooks;
    NightData m_Night;
    std::vector<VisibilityElement> m_Elements;
    std::string m_ListTitle;
    int m_Focused = -1;
    Result m_Result = StillOpen;
    bool m_ResultRecorded = false;
    double m_GoToRA = 0, m_GoToDec = 0;
    bool m_ListChanged = false;
    bool m_TimeChanged = false;
    int m_MarkYear = 2000, m_MarkMonth = 1, m_MarkDay = 1;
    QTabWidget* m_Tabs = nullptr;
    QPushButton* m_GoTo = nullptr;
    QPushButton* m_Close = nullptr;
    CTargetBestVisibilityDlg* m_Best = nullptr;
    CTargetCurrentVisibilityDlg* m_Current = nullptr;
};

// The state images of the lists: a target not observed (an empty box) or observed (a ticked one).
QIcon VisibilityStateIcon(bool observed);
