/*
 * Shows the records of one log table in a list and lets the user add, edit and delete them.
 * CLogListDlg itself does not know the kind of record: a LogListTable, built by one of the
 * functions below, gives it texts and functions that count, name, add, edit and delete, and that
 * open the details dialogs. Rows are read by index but changed by id, which each row keeps as item
 * data. After a change the dialog confirms it, refills the list and reports records that came
 * back, in that order. OfferEmptyList opens the same dialog for a combo without entries.
 */
#include "LogListDlg.h"

#include "DialogControls.h"
#include "Format.h"
#include "LogDialogSupport.h"
#include "LogEquipmentDlgs.h"
#include "LogWindows.h"
#include "ObservingLog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// ---- The tables ----

LogListTable BarlowListTable(CObservingLog& log) {
    // The functions stored in the table hold a reference to the log and run long after this one
    // has returned, so the log must outlive the table and the dialog that takes it over.
    LogListTable t;
    // CLogListDlg calls this through Confirmed after an add, edit or remove that returned true.
    t.confirmed = [&log] { log.ChangeConfirmed(); };
    t.caption = QObject::tr("Barlow Lenses");
    t.columnTitle = QObject::tr("Barlow Name");
    t.count = [&log] { return log.GetBarlowCount(); };
    // Refill asks nameAt and idAt for the same index and joins the answers in one row, so both
    // have to count the records in the same order.
    t.idAt = [&log](int i) {
        BarlowRecord r;
        log.GetBarlowAt(i, r);
        return r.id;
    };
    t.nameAt = [&log](int i) {
        BarlowInfo info;
        log.GetBarlowInfoAt(i, info);
        return info.name;
    };
    // False stands for a cancelled dialog as well as for an addition the log did not make; OnAdd
    // then leaves the list as it is, without a message.
    t.add = [&log](QWidget* parent) {
        BarlowInfo fresh;
        fresh.name = "New Barlow";
        // Lies inside the 0.01 to 1000 the dialog accepts, so the suggested power passes
        // unchanged.
        fresh.power = 2;
        CLogBarlowDlg dialog(log, fresh, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
        // The reference points into the dialog, which lives until this function returns.
        const BarlowInfo& r = dialog.Record();
        return log.AddBarlow(r.name, r.manufacturer, r.power, r.comments);
    };
    // Reads the record again by its id. False means only that it was not found; a cancelled dialog
    // returns true, so OnEdit does not report a missing record for it.
    t.edit = [&log](QWidget* parent, int32_t id) {
        BarlowInfo info;
        if (!log.GetBarlowById(id, info)) return false;
        CLogBarlowDlg dialog(log, info, parent);
        if (dialog.exec() == QDialog::Accepted) {
            const BarlowInfo& r = dialog.Record();
            log.EditBarlow(id, r.name, r.manufacturer, r.power, r.comments);
        }
        return true;
    };
    t.remove = [&log](int32_t id) { return log.DeleteBarlow(id); };
    t.takeBack = [&log] { return log.TakeRecordsBack(LogRecordTable::Barlows); };
    // Completes a line of the message in SayWhatCameBack, after the record's name and a colon, and
    // the full stop is added there. It is used for records still in use by the other copy.
    t.usedThere = "an observation saved by that copy was made with it";
    t.deleteWarning =
        "WARNING: Deleting a record will remove the Barlow\nname from all records in the observing log which "
        "refer "
        "to\nthat Barlow. The deletion operation cannot be reversed.\nProceed with deletion?";
    // Chooses the icon for OnEdit's "Record not found"; OnDelete uses the warning icon whatever
    // the table says.
    t.missingIcon = MsgIcon::Warning;
    return t;
}

// Built like the Barlow table: the same functions, with the eyepiece calls of the log and the
// eyepiece dialog.
LogListTable EyepieceListTable(CObservingLog& log) {
    LogListTable t;
    t.confirmed = [&log] { log.ChangeConfirmed(); };
    t.caption = QObject::tr("Eyepieces");
    t.columnTitle = QObject::tr("Eyepiece Name");
    t.count = [&log] { return log.GetEyepieceCount(); };
    t.idAt = [&log](int i) {
        EyepieceRecord r;
        log.GetEyepieceAt(i, r);
        return r.id;
    };
    t.nameAt = [&log](int i) {
        EyepieceInfo info;
        log.GetEyepieceInfoAt(i, info);
        return info.name;
    };
    t.add = [&log](QWidget* parent) {
        EyepieceInfo fresh;
        fresh.name = "New Eyepiece";
        // 20 mm, 50 degrees and 1.25 inches all lie within the dialog's ranges, so a new eyepiece
        // needs no change to its numbers. The type and manufacturer still have to be chosen unless
        // the combo has selected them.
        fresh.focalLength = 20;
        fresh.apparentField = 50;
        fresh.barrel = 1.25f;
        CLogEyepieceDlg dialog(log, fresh, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
        const EyepieceInfo& r = dialog.Record();
        return log.AddEyepiece(r.name, r.manufacturer, r.eyepieceType, r.focalLength, r.apparentField,
                               r.barrel, r.comments);
    };
    // The dialog starts from the log's current record, not from the row's text, and the changes go
    // back under the same id.
    t.edit = [&log](QWidget* parent, int32_t id) {
        EyepieceInfo info;
        if (!log.GetEyepieceById(id, info)) return false;
        CLogEyepieceDlg dialog(log, info, parent);
        if (dialog.exec() == QDialog::Accepted) {
            const EyepieceInfo& r = dialog.Record();
            log.EditEyepiece(id, r.name, r.manufacturer, r.eyepieceType, r.focalLength, r.apparentField,
                             r.barrel, r.comments);
        }
        return true;
    };
    t.remove = [&log](int32_t id) { return log.DeleteEyepiece(id); };
    t.takeBack = [&log] { return log.TakeRecordsBack(LogRecordTable::Eyepieces); };
    t.usedThere = "an observation saved by that copy was made with it";
    t.deleteWarning =
        "WARNING: Deleting an eyepiece will remove the eyepiece\nname from all records in the observing log "
        "which "
        "refer to\nthat eyepiece. The deletion operation cannot be reversed.\nProceed with deletion?";
    return t;
}

// The same pattern for instruments, whose records carry three type choices: manufacturer,
// instrument type and mount type.
LogListTable InstrumentListTable(CObservingLog& log) {
    LogListTable t;
    t.confirmed = [&log] { log.ChangeConfirmed(); };
    t.caption = QObject::tr("Instruments");
    t.columnTitle = QObject::tr("Instrument Name");
    t.count = [&log] { return log.GetInstrumentCount(); };
    t.idAt = [&log](int i) {
        InstrumentRecord r;
        log.GetInstrumentAt(i, r);
        return r.id;
    };
    t.nameAt = [&log](int i) {
        InstrumentInfo info;
        log.GetInstrumentInfoAt(i, info);
        return info.name;
    };
    t.add = [&log](QWidget* parent) {
        InstrumentInfo fresh;
        fresh.name = "New Instrument";
        // An aperture of 150 mm at a focal ratio of 8 describes an instrument of 150 x 8 = 1200 mm
        // focal length; the focal length itself is not among the values passed on.
        fresh.aperture = 150;
        fresh.focalRatio = 8;
        CLogInstrumentDlg dialog(log, fresh, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
        const InstrumentInfo& r = dialog.Record();
        return log.AddInstrument(r.name, r.manufacturer, r.instrumentType, r.mountType, r.aperture,
                                 r.focalRatio, r.comments);
    };
    // The return value follows the other tables: false for an id the log does not find, true after
    // OK and after Cancel.
    t.edit = [&log](QWidget* parent, int32_t id) {
        InstrumentInfo info;
        if (!log.GetInstrumentById(id, info)) return false;
        CLogInstrumentDlg dialog(log, info, parent);
        if (dialog.exec() == QDialog::Accepted) {
            const InstrumentInfo& r = dialog.Record();
            log.EditInstrument(id, r.name, r.manufacturer, r.instrumentType, r.mountType, r.aperture,
                               r.focalRatio, r.comments);
        }
        return true;
    };
    t.remove = [&log](int32_t id) { return log.DeleteInstrument(id); };
    t.takeBack = [&log] { return log.TakeRecordsBack(LogRecordTable::Instruments); };
    t.usedThere = "an observation saved by that copy was made with it";
    t.deleteWarning =
        "WARNING: Deleting an instrument will remove the instrument\nname from all records in the observing "
        "log "
        "which refer to\nthat instrument. The deletion operation cannot be reversed.\nProceed with deletion?";
    return t;
}

// Differs from the equipment tables in needing the observer, whose place a new site starts from
// and "Map Location" copies. The observer has to outlive the table just as the log does.
LogListTable SiteListTable(CObservingLog& log, CObserverDoc& observer) {
    LogListTable t;
    t.confirmed = [&log] { log.ChangeConfirmed(); };
    t.caption = QObject::tr("Observing Sites");
    t.columnTitle = QObject::tr("Site Name");
    t.count = [&log] { return log.GetSiteCount(); };
    t.idAt = [&log](int i) {
        SiteRecord r;
        log.GetSiteAt(i, r);
        return r.id;
    };
    t.nameAt = [&log](int i) {
        SiteInfo info;
        log.GetSiteInfoAt(i, info);
        return info.name;
    };
    // The dialog takes a pointer, and the functions below each keep a copy of it instead of a
    // reference to a local variable.
    CObserverDoc* place = &observer;
    t.add = [&log, place](QWidget* parent) {
        // Only the name is filled in here. The dialog recognises a new site by its negative id and
        // then shows the observer's latitude, longitude and height.
        SiteInfo fresh;
        fresh.name = "New Site";
        CLogSiteDlg dialog(fresh, place, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
        const SiteInfo& r = dialog.Record();
        return log.AddSite(r.name, r.latitude, r.longitude, r.height, r.comments);
    };
    // A stored site keeps its own position when the dialog opens; the observer is passed along
    // only for the "Map Location" button.
    t.edit = [&log, place](QWidget* parent, int32_t id) {
        SiteInfo info;
        if (!log.GetSiteById(id, info)) return false;
        CLogSiteDlg dialog(info, place, parent);
        if (dialog.exec() == QDialog::Accepted) {
            const SiteInfo& r = dialog.Record();
            log.EditSite(id, r.name, r.latitude, r.longitude, r.height, r.comments);
        }
        return true;
    };
    t.remove = [&log](int32_t id) { return log.DeleteSite(id); };
    t.takeBack = [&log] { return log.TakeRecordsBack(LogRecordTable::Sites); };
    t.usedThere = "an observation saved by that copy was made there";
    t.deleteWarning =
        "WARNING: Deleting a site will remove the site\nname from all records in the observing log which "
        "refer "
        "to\nthat site. The deletion operation cannot be reversed.\nProceed with deletion?";
    return t;
}

// One builder for all type lists: the code selects the list in each call to the log, and an entry
// is nothing but an id and a name, so CNameDlg is enough to edit it.
LogListTable TypeListTable(CObservingLog& log, int code) {
    LogListTable t;
    t.confirmed = [&log] { log.ChangeConfirmed(); };
    t.caption = QString::fromStdString(TypeListCaption(code));
    t.columnTitle = QObject::tr("Name");
    t.count = [&log, code] { return log.GetTypeCount(code); };
    t.idAt = [&log, code](int i) {
        // The call hands back two numbers and only the id is wanted here; nameAt fetches the text
        // by another call.
        int32_t id = -1, name = -1;
        log.GetTypeEntryAt(code, i, id, name);
        return id;
    };
    t.nameAt = [&log, code](int i) {
        int32_t id = -1;
        std::string name;
        log.GetTypeNameAt(code, i, id, name);
        return name;
    };
    // Copied so that the functions below own their caption; a reference to `t` would be left
    // pointing at a local variable once the table is returned.
    const QString caption = t.caption;
    t.add = [&log, code, caption](QWidget* parent) {
        CNameDlg dialog(caption, std::string(), parent);
        if (dialog.exec() != QDialog::Accepted) return false;
        // An empty name is kept as an entry without a name.
        return log.AddTypeEntry(code, dialog.Name());
    };
    // Returns true in every case, so OnEdit always goes on to confirm and refill for a type list,
    // even after Cancel.
    t.edit = [&log, code, caption](QWidget* parent, int32_t id) {
        CNameDlg dialog(caption, log.GetTypeName(code, id), parent);
        if (dialog.exec() == QDialog::Accepted) log.RenameTypeEntry(code, id, dialog.Name());
        return true;
    };
    // Also reports success whatever the log did, so the "Record not found" of OnDelete does not
    // appear for type lists.
    t.remove = [&log, code](int32_t id) {
        log.DeleteTypeEntry(code, id);
        return true;
    };
    t.takeBack = [&log, code] { return log.TakeRecordsBack(TypeListRecordTable(code)); };
    // The manufacturers' list needs wording of its own, since equipment is made by a manufacturer
    // but is of a type.
    t.usedThere = code == kManufacturers ? "equipment saved by that copy is made by it"
                                         : "equipment saved by that copy is of this type";
    t.deleteWarning = "WARNING: The deletion operation cannot be reversed.\nProceed with deletion?";
    // Keeps OnEdit silent should the edit function ever return false.
    t.reportMissing = false;
    return t;
}

// ---- The dialog ----

CLogListDlg::CLogListDlg(LogListTable table, QWidget* parent) : QDialog(parent), m_Table(std::move(table)) {
    // Filling the list reads every record of the table, so the wait cursor covers the whole
    // construction. Qt stacks override cursors, so each one set needs its restoreOverrideCursor at
    // the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(m_Table.caption);
    auto* title = new QLabel(m_Table.columnTitle, this);
    title->setObjectName(QStringLiteral("columnTitle"));
    m_List = new QListWidget(this);
    m_List->setObjectName(QStringLiteral("list%1").arg(IDC_LIST));
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* add = MakeButton(IDC_ADD, tr("&Add..."), this);
    auto* edit = MakeButton(IDC_EDIT, tr("&Edit..."), this);
    auto* remove = MakeButton(IDC_DELETE, tr("&Delete"), this);
    // There is no Cancel, because OK undoes or saves nothing: each add, edit and deletion has
    // already gone to the log when its button was handled.
    auto* ok = MakeButton(1, tr("OK"), this);
    ok->setDefault(true);
    connect(add, &QPushButton::clicked, this, &CLogListDlg::OnAdd);
    connect(edit, &QPushButton::clicked, this, &CLogListDlg::OnEdit);
    connect(remove, &QPushButton::clicked, this, &CLogListDlg::OnDelete);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The signal passes the clicked item, which OnEdit does not take; it works on the selected
    // row.
    connect(m_List, &QListWidget::itemDoubleClicked, this, [this] { OnEdit(); });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, edit, remove})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(title);
    // The stretch of 1, here and on the column below, gives extra space to the list rather than to
    // the title or the buttons.
    listColumn->addWidget(m_List, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listColumn, 1);
    layout->addLayout(buttons);
    resize(360, 300);

    // No id to select on opening, so the first row is chosen afterwards, provided there is one.
    Refill(-1);
    if (m_List->count() > 0) m_List->setCurrentRow(0);
    m_List->setFocus();
    QApplication::restoreOverrideCursor();
}

// Rebuilds all rows from the table and selects the one with the given id. A negative id, or one no
// longer in the table, selects none. Earlier item pointers are invalid afterwards, since clear
// deletes the items.
void CLogListDlg::Refill(int32_t selectId) {
    m_List->clear();
    const int count = m_Table.count();
    for (int i = 0; i < count; ++i) {
        // Created with the list as parent, the item is appended to it and owned by it.
        auto* item = new QListWidgetItem(LogText(m_Table.nameAt(i)), m_List);
        const int32_t id = m_Table.idAt(i);
        // The id travels with the row, so SelectedId and SayWhatCameBack do not depend on row
        // numbers, which shift when a record is deleted.
        item->setData(Qt::UserRole, id);
        if (id == selectId && selectId >= 0) m_List->setCurrentItem(item);
    }
}

void CLogListDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for example after being hidden; the report on opening
    // is wanted only the first time.
    if (m_Shown) return;
    m_Shown = true;
    // Over the list, once the user sees it.
    QMetaObject::invokeMethod(this, &CLogListDlg::SayWhatCameBack, Qt::QueuedConnection);
}

// Tells the user which deleted records are in the list again and why. Callers refill first,
// because the records are looked up among the rows and named by the row's text.
void CLogListDlg::SayWhatCameBack() {
    // A table may come without this function, and then there is nothing to report.
    if (!m_Table.takeBack) return;
    std::string reasons;
    int count = 0;
    QListWidgetItem* first = nullptr;
    for (const LogRecordBack& back : m_Table.takeBack()) {
        QListWidgetItem* item = nullptr;
        // The loop ends as soon as a row with the id is found. The ids are compared rather than
        // the names, as two records may share a name.
        for (int row = 0; row < m_List->count() && !item; ++row)
            if (m_List->item(row)->data(Qt::UserRole).toInt() == back.id) item = m_List->item(row);
        if (!item) continue;  // deleted again since
        if (!first) first = item;
        ++count;
        // Two reasons are told apart: the other copy still uses the record, worded by the table,
        // or it changed the record after the deletion here.
        const std::string why =
            back.inUse ? m_Table.usedThere : "that copy changed it after it was deleted here";
        reasons += StrFormat("\"%s\": %s.\n", item->text().toStdString().c_str(), why.c_str());
    }
    // Nothing came back, or nothing that still has a row: no message, and the selection stays as
    // Refill left it.
    if (count == 0) return;
    // Moves the selection to the first returned record, away from one that was just added or
    // edited, so that Delete applies to what the message is about.
    m_List->setCurrentItem(first);
    m_List->scrollToItem(first);
    // Chooses singular or plural throughout: for one record "Delete it again if it is no longer
    // needed", for two "Delete them again if they are no longer needed".
    const bool one = count == 1;
    ShowMessage(StrFormat("Back in the list after you deleted %s here, because another copy of Corvex that "
                          "shares this observing log kept %s:\n\n%s\nDelete %s again if %s no longer "
                          "needed; records that refer to %s will then show no name.",
                          one ? "it" : "them", one ? "it" : "them", reasons.c_str(), one ? "it" : "them",
                          one ? "it is" : "they are", one ? "it" : "them"),
                MsgIcon::Information);
}

// Returns -1 when no row is selected. The button handlers test for that themselves first, since
// they want to show a message.
int32_t CLogListDlg::SelectedId() const {
    const QList<QListWidgetItem*> selected = m_List->selectedItems();
    if (selected.isEmpty()) return -1;
    return selected.front()->data(Qt::UserRole).toInt();
}

void CLogListDlg::Confirmed() {
    if (m_Table.confirmed) m_Table.confirmed();
}

// Order matters here: the addition is confirmed, the list is rebuilt so that the new row exists,
// and only then are returned records looked up in it.
void CLogListDlg::OnAdd() {
    if (!m_Table.add(this)) return;
    Confirmed();
    // The new record is the last of its table.
    const int count = m_Table.count();
    // With 5 records the new one has index 4, and its id tells Refill which row to select; an
    // empty table passes -1.
    Refill(count > 0 ? m_Table.idAt(count - 1) : -1);
    SayWhatCameBack();
}

void CLogListDlg::OnEdit() {
    if (m_List->selectedItems().isEmpty()) {
        ShowMessage("Please select an item in the list", MsgIcon::Warning);
        return;
    }
    // Taken before the details dialog opens and used again for Refill, so the same record is
    // selected afterwards even if its name has changed.
    const int32_t id = SelectedId();
    if (!m_Table.edit(this, id)) {
        if (m_Table.reportMissing) ShowMessage("Record not found", m_Table.missingIcon);
        return;
    }
    Confirmed();
    Refill(id);
    SayWhatCameBack();
}

void CLogListDlg::OnDelete() {
    if (m_List->selectedItems().isEmpty()) {
        ShowMessage("Please select an item in the list", MsgIcon::Warning);
        return;
    }
    // No is the preselected answer, so pressing Enter by habit does not delete anything.
    if (ShowMessage(m_Table.deleteWarning, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) ==
        MsgAnswer::No)
        return;
    if (m_Table.remove(SelectedId()))
        Confirmed();
    else
        ShowMessage("Record not found", MsgIcon::Warning);
    // Runs after a failed deletion too, so a record that has gone from the log also disappears
    // from the list.
    Refill(-1);
    SayWhatCameBack();
}

// Returns false only if the combo already has entries, and then does nothing. Otherwise it
// explains, opens the list dialog and returns true, even if the user added nothing. TypeChosen
// relies on this to avoid a second message.
bool OfferEmptyList(QComboBox* combo, LogListTable table, const char* noun,
                    const std::function<void(QComboBox*)>& refill, QWidget* parent) {
    if (combo->count() > 0) return false;
    ShowMessage(
        StrFormat("The observing log has no %s yet.\nPlease add one in the list that opens now.", noun),
        MsgIcon::Information);
    // The table is moved into the dialog, so it must not be used after this line.
    CLogListDlg dialog(std::move(table), parent);
    dialog.exec();
    // The list dialog changed the log, not the combo, so the combo has to be filled again before
    // its count means anything.
    refill(combo);
    // Records are appended to their tables, so the last entry is the one added last.
    if (combo->count() > 0) combo->setCurrentIndex(combo->count() - 1);
    combo->setFocus();
    return true;
}
