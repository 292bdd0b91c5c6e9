// The list editors of the observing log's reference tables: sites, instruments, eyepieces,
// Barlow lenses and the four type lists. One dialog serves them all, driven by a description of
// its table: the column title, the record a new entry starts from, the warning before a delete,
// and how a missing record is reported. Every add, edit and delete changes the log at once, and
// reaches its file at once in the program (CObservingLog::ChangeConfirmed); the list has no Cancel.
// A record deleted here that another copy of the program kept (its records use it, or it changed
// it) shows in the list again, selected, and the list says once why: when the list opens, and
// after each change, which takes the other copy's changes in.
//
// Controls: the list "list182", buttons "button274" (Add), "button275" (Edit), "button276"
// (Delete) and "button1" (OK); a double click edits.
#pragma once

#include "MessageBox.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CObservingLog;
class CObserverDoc;
struct LogRecordBack;
class QComboBox;
class QListWidget;

struct LogListTable {
    QString caption;
    QString columnTitle;
    std::function<int()> count;
    std::function<int32_t(int index)> idAt;
    std::function<std::string(int index)> nameAt;  // Windows-1252
    // The details dialog for a new record; true when one was added.
    std::function<bool(QWidget* parent)> add;
    // The details dialog on a record; false when the record was not found (nothing shown).
    std::function<bool(QWidget* parent, int32_t id)> edit;
    // Deletes a record; false when it was not there.
    std::function<bool(int32_t id)> remove;
    std::string deleteWarning;
    // "Record not found" when editing: its icon, or no message at all (the type lists edit an
    // absent entry as one without a name).
    bool reportMissing = true;
    MsgIcon missingIcon = MsgIcon::Error;
    // After each add, edit or delete: the change is done (the log saves it at once).
    std::function<void()> confirmed;
    // The records of the table deleted here that came back since, each handed out once
    // (CObservingLog::TakeRecordsBack); and how records of another copy use one of them, said
    // after its name ("an observation saved by that copy was made there").
    std::function<std::vector<LogRecordBack>()> takeBack;
    std::string usedThere;
};

LogListTable SiteListTable(CObservingLog& log, CObserverDoc& observer);
LogListTable InstrumentListTable(CObservingLog& log);
LogListTable EyepieceListTable(CObservingLog& log);
LogListTable BarlowListTable(CObservingLog& log);
LogListTable TypeListTable(CObservingLog& log, int code);

class CLogListDlg : public QDialog {
    Q_OBJECT
public:
    enum Control { IDC_LIST = 182, IDC_ADD = 274, IDC_EDIT = 275, IDC_DELETE = 276 };

    CLogListDlg(LogListTable table, QWidget* parent = nullptr);

    QListWidget* List() const { return m_List; }
    void OnAdd();
    void OnEdit();
    void OnDelete();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Confirmed();
    // Says why records deleted here are in the list again, once, and selects the first of them.
    void SayWhatCameBack();
    // Fills the list again and selects the entry of id (none when absent).
    void Refill(int32_t selectId);
    int32_t SelectedId() const;

    LogListTable m_Table;
    QListWidget* m_List = nullptr;
    bool m_Shown = false;
};

// A list the user must choose from that is still empty, met when a dialog is confirmed: says which
// list it is ("The observing log has no <noun> yet."), opens its editor over parent, then fills the
// combo again with refill and chooses the entry added last. True when the combo was empty; false,
// with nothing shown, when it has entries.
bool OfferEmptyList(QComboBox* combo, LogListTable table, const char* noun,
                    const std::function<void(QComboBox*)>& refill, QWidget* parent);
