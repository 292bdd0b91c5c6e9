// The report options dialogs: which columns a tabular report shows, in which order, under which
// title and for which rows; item sets stored under a name (ReportItems.h). One dialog serves both
// vocabularies: observation reports (CObsReportOptionsDlg, dialog 3025) and target-list reports
// (CTargetReportOptionsDlg, dialog 3035). CReportNameDlg (3026) asks for a set's name.
#pragma once

#include "NamedListSave.h"
#include "ReportItems.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

class CReportOptionsDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_TITLE = 293,
        IDC_ALL = 719,
        IDC_SELECTED = 720,
        IDC_SETS = 505,
        IDC_SAVE = 506,
        IDC_AVAILABLE = 183,
        IDC_ADD = 502,
        IDC_REMOVE = 503,
        IDC_UP = 504,
        IDC_DOWN = 507,
        IDC_CHOSEN = 184
    };

    CReportOptionsDlg(ReportKind kind, QWidget* parent, const std::string& title, int mode,
                      const std::vector<int16_t>& items);

    // The answers on OK.
    std::string Title;  // UTF-8
    int Mode = 0;       // 0 all rows, 1 only the selected ones
    std::vector<int16_t> Items;

    // The set name asked for when a changed list is to be saved before loading another; empty
    // when cancelled. Tests replace it.
    std::function<std::string()> AskSetName;
    // The error beep (tests count it).
    static std::function<void()> Beep;

    void OnAdd();
    void OnRemove();
    void OnMove(int step);
    void OnSave();
    // Loads a stored set as the combo box's choice does.
    void LoadSet(const std::string& name);
    void accept() override;

    QTreeWidget* Available() const { return m_Available; }
    QTreeWidget* Chosen() const { return m_Chosen; }
    QComboBox* Sets() const { return m_Sets; }
    std::vector<int16_t> ChosenItems() const;
    bool Modified() const { return m_Modified; }

private:
    void AppendChosen(int16_t item);
    // Saves the chosen items as the set name. askOverwrite: the user named the set (Save, or a name
    // for the list before another set is loaded): a set of that name that is there is replaced
    // after the user's Yes to the question, which says so of a set this dialog could not read; a
    // set that refuses the save is offered a new file beside it (SaveNamedListFile). Otherwise it
    // is the current set, saved without a question (SaveUserList): one this dialog could not read
    // is not written over. True when the items are in a file; the set is then the current one.
    bool WriteSet(const std::string& name, bool askOverwrite);
    void RefreshSets();

    ReportKind m_Kind;
    QTreeWidget* m_Available;
    QTreeWidget* m_Chosen;
    QComboBox* m_Sets;
    QLineEdit* m_Title;
    QRadioButton* m_All;
    QRadioButton* m_Selected;
    std::string m_CurrentSet;
    // The stored sets this dialog could not read: never written over by a save the user did not
    // confirm, as what the user chose them for did not happen, and named so by the question before
    // a save the user confirms.
    CFilesRead m_FilesRead;
    bool m_Modified = false;
    bool m_Loading = false;
};

class CObsReportOptionsDlg : public CReportOptionsDlg {
    Q_OBJECT
public:
    CObsReportOptionsDlg(QWidget* parent, const std::string& title, int mode,
                         const std::vector<int16_t>& items)
        : CReportOptionsDlg(ReportKind::Observations, parent, title, mode, items) {}
};

class CTargetReportOptionsDlg : public CReportOptionsDlg {
    Q_OBJECT
public:
    CTargetReportOptionsDlg(QWidget* parent, const std::string& title, int mode,
                            const std::vector<int16_t>& items)
        : CReportOptionsDlg(ReportKind::Targets, parent, title, mode, items) {}
};

class CReportNameDlg : public QDialog {
    Q_OBJECT
public:
    explicit CReportNameDlg(QWidget* parent);
    std::string Name;  // Windows-1252
    QLineEdit* NameEdit() const { return m_Name; }
    void accept() override;

private:
    QLineEdit* m_Name;
};
