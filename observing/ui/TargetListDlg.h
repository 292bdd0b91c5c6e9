// The target list window: the current target list in a three-column list (object, type, observed
// date), where the user edits the title and the entries, marks them observed, opens, merges,
// imports and saves lists, fills observed dates from the observing log and copies or saves the
// list as text. Opened modally by a chart view on the current list or pre-filled with objects the
// user chose on the chart.
//
// Profile: "TargetList" "TargetListCol0".."TargetListCol2" ("width position"), "Paths"
// "TargetImport" and "Reports" (the folders of the last imported and saved text files).
#pragma once

#include "FontTables.h"
#include "ObjectResolver.h"
#include "TargetList.h"
#include "TargetNames.h"
#include "TargetReport.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// The names an object is filed under in the observing log, for a query or a date lookup: a star's
// catalogue types (103, 104) are asked as a star (8), the alternative names without repeats (the
// first kept), and an unknown type (9999) becomes 0. Without the lookup, the name alone.
using AlternativeNamesLookup = std::function<std::vector<std::string>(const std::string& name, int& type)>;
std::vector<std::string> LogQueryNames(const AlternativeNamesLookup& alternativeNames,
                                       const std::string& name, int& type);

class CListTable;
class CObservingLog;
class QLineEdit;
class QMenuBar;
class QTreeWidget;
class QRadioButton;

// What the window asks of its chart view and the program.
struct TargetListWindowServices {
    CTargetList* list = nullptr;
    CTargetListHost* files = nullptr;  // the file dialogs
    CObservingLog* log = nullptr;      // its loaded flag enables Query and Update from log
    // The ObjectType the catalogues know a name by, 9999 when none knows it.
    std::function<int(const std::string& name)> identify;
    // A name as an entry takes it (LookUpTypedName): found as the search box finds it, the name
    // becomes the catalogue's spelling and an unknown type (9999) the type of what was found; or
    // the common names of several objects that the words begin, for the user to pick from.
    std::function<TypedNameMatch(const std::string& name, int type)> lookUpEntry;
    // The object a name of that type stands for (FindTargetObject), so that an object already on
    // the list under another of its names is not added again. Without it, names are told apart
    // by their text and type only. The window asks it once for each name and type while it is
    // open (the catalogues do not change under the modal window), the rows' names at once under
    // a wait cursor of its own.
    std::function<TargetObject(const std::string& name, int type)> findObject;
    std::function<std::string(const std::string& name, int& type)> displayName;
    std::function<void(const std::string& name, int type)> showInfo;
    std::function<std::vector<std::string>(const std::string& name, int& type)> alternativeNames;
    std::function<void(const std::vector<std::string>& names, int type)> queryLog;
    // Right ascension and declination of date (radians); false when unknown.
    std::function<bool(const std::string& name, int type, double& ra, double& dec)> findPosition;
    // The date of an observation; false when cancelled.
    std::function<bool(int& day, int& month, int& year)> askDate;
    // The report row of a target at the chart's time (false: the target is left out of the report).
    std::function<bool(const std::string& name, int type, TargetReportRow& row)> summarize;
    LogFont listFont;
};

// The window's lookups of names (lookUpEntry, findObject) over a chart's resolver, as the chart
// gives them: resolver gives the chart's resolver, its selected comets and asteroids placed.
void SetChartNameLookups(TargetListWindowServices& services, std::function<CObjectResolver()> resolver);

// One row of the window: the window's copy of an entry.
struct TargetListRow {
    std::string name;  // Windows-1252
    int type = 9999;
    bool observed = false;
    int day = 0, month = 0, year = 0;
};

class CTargetListDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_LIST = 182,
        IDC_TITLE = 768,
        IDC_GOTO = 455,
        ID_NEW = 33090,
        ID_OPEN = 33091,
        ID_MERGE = 33092,
        ID_SAVE_AS = 33093,
        ID_INFO = 33094,
        ID_QUERY = 33095,
        ID_MARK = 33096,
        ID_UNMARK = 33097,
        ID_ADD = 33098,
        ID_EDIT = 33099,
        ID_DELETE = 33100,
        ID_RESET = 33101,
        ID_UPDATE = 33102,
        ID_REPORT = 33103,
        ID_COPY = 33104,
        ID_SAVE_TEXT = 33105,
        ID_IMPORT = 33136
    };

    CTargetListDlg(QWidget* parent, TargetListWindowServices services);
    ~CTargetListDlg() override;

    // Set before exec: the window starts a new list with these objects.
    std::vector<TargetEntry> PrefillRows;
    bool Prefilled = false;

    int exec() override;
    // What exec does before the window runs: the stored layout, the rows, the first sort.
    void Start();
    void accept() override;

    // What the window did, for the chart view after OK.
    bool Changed = false;
    bool GotoRequested = false;
    double GotoRA = 0, GotoDec = 0;

    // ---- Commands (the menu's and the buttons') ----
    void Command(int id);
    QAction* Action(int id) const;

    void FillList();
    void FillFromObjects();
    void SelectEntry(const std::string& name, int type);
    // Imports object names from a text file; false when it cannot be read.
    bool Import(const std::string& path);
    // The list as fixed-column text with the given line ends.
    QString ListText(const QString& lineEnd) const;

    CListTable* Table() const { return m_Table; }
    QTreeWidget* List() const;
    QLineEdit* TitleEdit() const { return m_Title; }
    const std::vector<TargetListRow>& Rows() const { return m_Rows; }
    QString DateText(const TargetListRow& row) const;

    // The run's sort state (column 0 ascending each time the window opens), merge mode and
    // update-from-log choices.
    static int SortColumn, SortDirection, MergeMode, UpdateOldest, UpdateOneObserver, ReportMode;
    // The report's items (from the shipped default set when the window opens) and title.
    std::vector<int16_t> ReportItems;
    std::string ReportTitle;

private:
    void BuildMenu(QMenuBar* bar);
    void UpdateCommands();
    void SetRows();
    void RestoreSort();
    std::vector<int> Selected() const;
    bool OneSelected(int& row, const char* noneMessage, const char* severalMessage) const;
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnInfo();
    void OnQuery();
    void OnMark(bool observed);
    void OnReset();
    void OnUpdateFromLog();
    void OnMerge();
    void OnImport();
    void OnCopy();
    void OnSaveText();
    void OnGoto();
    void OnReport();
    void ClearRow(TargetListRow& row);
    // After an Add: the list's new last entry shown among the rows, which then stand in the order
    // FillList and the run's sort state would give them.
    void ShowAddedEntry();
    // The object a name filed under a type stands for (findObject), found once while the window
    // is open.
    const TargetObject& ObjectOf(const std::string& name, int type);
    // The object each row stands for, in row order (the rows' names not found before are looked
    // up now, under one wait cursor); empty without the lookup.
    std::vector<const TargetObject*> RowObjects();
    void SetWindowTitleFromPath();

    TargetListWindowServices m_Services;
    std::vector<TargetListRow> m_Rows;
    // The objects of the names looked up while the window is open, by type and name as filed.
    std::unordered_map<std::string, TargetObject> m_Objects;
    CListTable* m_Table = nullptr;
    QLineEdit* m_Title = nullptr;
    QMenuBar* m_Menu = nullptr;
    bool m_Filling = false;
};

// The entry dialog (312): a name and an ObjectType.
class CTargetEntryDlg : public QDialog {
    Q_OBJECT
public:
    CTargetEntryDlg(QWidget* parent, const QString& caption, const std::string& name, int type);
    std::string Name;  // Windows-1252
    int Type = -1;
    // When set, OK looks the name up under the chosen type (a type the dialog was opened with and
    // the user left as it was is tried first, then any type): a name found is taken as the lookup
    // writes it, with the type found; words that begin the common names of several objects offer
    // those objects, and the one picked is taken (Cancel returns to the dialog); a name nothing
    // finds is taken as typed, with the type chosen, only when the user says so, and otherwise the
    // dialog stays open with the name selected.
    std::function<TypedNameMatch(const std::string& name, int type)> LookUp;
    QLineEdit* NameEdit() const { return m_Name; }
    class QComboBox* TypeBox() const {
        return m_Type;
    }
    void accept() override;

private:
    QLineEdit* m_Name;
    class QComboBox* m_Type;
    bool m_TypeChosen = false;  // by the user, since the dialog opened
};

// The merge dialog (314): a list file and which observation date a duplicate keeps.
class CMergeTargetListDlg : public QDialog {
    Q_OBJECT
public:
    CMergeTargetListDlg(QWidget* parent, CTargetListHost* files);
    std::string Path;
    int Mode = 0;
    QLineEdit* PathEdit() const { return m_Path; }
    void accept() override;

private:
    QLineEdit* m_Path;
    QRadioButton* m_Earlier;
    QRadioButton* m_Later;
};

// The update-from-log dialog (3037): most recent or oldest observation, any observer or one.
class CUpdateFromLogDlg : public QDialog {
    Q_OBJECT
public:
    CUpdateFromLogDlg(QWidget* parent, int oldest, int oneObserver, const std::string& observer);
    int Oldest = 0, OneObserver = 0;
    std::string Observer;
    void accept() override;

private:
    QRadioButton *m_Recent, *m_Oldest, *m_Any, *m_One;
    QLineEdit* m_Observer;
};
