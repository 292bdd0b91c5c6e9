/*
 * Shows the target list as a sortable table and carries out the menu commands on it. The list
 * object in the services holds the entries and m_Rows mirrors them, one row each; the table refers
 * to its lines by their index in m_Rows. A command changes the list and then either refills the
 * rows from it or changes both together and repaints. Start must fill the window before it is
 * used, which exec does. The smaller dialogs collect an entry, a file to merge or the terms of a
 * log search, and Changed records that a command altered something.
 */
#include "TargetListDlg.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Codec.h"
#include "DialogControls.h"
#include "FontConvert.h"
#include "Format.h"
#include "ListTable.h"
#include "LogDialogSupport.h"
#include "MessageBox.h"
#include "NameCompare.h"
#include "ObjectTypes.h"
#include "ObserverDoc.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "ReportItems.h"
#include "ReportOptionsDlg.h"
#include "ReportTemplates.h"
#include "ReportWindows.h"
#include "SaveFileDialog.h"
#include "StringTable.h"
#include "TargetCompare.h"
#include "TargetImportSummary.h"
#include "TargetReport.h"
#include "TextHelpers.h"
#include "TextRoom.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <optional>

// These are static, so the merge, update and report choices outlive one window and are offered
// again in the next. The sort state is shared too, but Start sets it back to the first column
// ascending.
int CTargetListDlg::SortColumn = 0;
int CTargetListDlg::SortDirection = 1;
int CTargetListDlg::MergeMode = 0;
int CTargetListDlg::UpdateOldest = 0;
int CTargetListDlg::UpdateOneObserver = 0;
int CTargetListDlg::ReportMode = 0;

namespace {

constexpr const char* kSection = "TargetList";
constexpr const char* kLayoutKey = "TargetListCol%1d";
constexpr const char* kTextFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";

// The list holds its text in Windows-1252 and the widgets hold Unicode; this function and the next
// convert between them.
QString Text(const std::string& cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string Cp1252(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

// Strips blanks and tabs from the end, nothing else; a string of blanks comes back empty.
std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

std::string FolderOf(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

// The key of a name filed under a type among the objects the window looked up.
std::string ObjectKey(const std::string& name, int type) {
    // The type stands first because its digits cannot contain a tab: the first tab ends it,
    // whatever the name holds. Type 5 and "M 42" give "5", a tab and "M 42", so two different
    // pairs cannot share a key.
    return std::to_string(type) + '\t' + name;
}

// Qt stacks override cursors, so each call with true needs one with false on every way out of the
// caller.
void WaitCursor(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace

// Builds the controls and their connections; the rows are filled later, by Start.
CTargetListDlg::CTargetListDlg(QWidget* parent, TargetListWindowServices services)
    : QDialog(parent), m_Services(std::move(services)) {
    setWindowTitle(tr("Target List"));
    auto* layout = new QVBoxLayout(this);
    m_Menu = new QMenuBar(this);
    layout->setMenuBar(m_Menu);
    BuildMenu(m_Menu);

    auto* titleRow = new QHBoxLayout;
    auto* titleCaption = new QLabel(tr("&Title:"), this);
    titleRow->addWidget(titleCaption);
    m_Title = MakeEdit(IDC_TITLE, this, 200);
    titleCaption->setBuddy(m_Title);
    m_Title->setMaxLength(255);
    titleRow->addWidget(m_Title, 1);
    layout->addLayout(titleRow);
    // An edited title goes straight into the list, without waiting for OK.
    connect(m_Title, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_Filling && m_Services.list) m_Services.list->SetTitle(Cp1252(text));
    });

    auto* list = new QTreeWidget(this);
    list->setObjectName("list182");
    m_Table =
        new CListTable(list, {tr("Object"), tr("Type"), tr("Observed")}, [this](int a, int b, int column) {
            const TargetListRow &ra = m_Rows[static_cast<size_t>(a)], &rb = m_Rows[static_cast<size_t>(b)];
            switch (column) {
                case 0:
                    return CompareTargetNames(ra.name, rb.name);
                case 1: {
                    // Types are ordered by the name the user sees, not by their code, and the
                    // result is brought down to -1, 0 or 1.
                    const int c = std::string(ObjectTypeName(ra.type)).compare(ObjectTypeName(rb.type));
                    return (c > 0) - (c < 0);
                }
                default: {
                    // The comparison is turned round to put the larger key first: with da = 20 and
                    // db = 10 it gives 0 - 1 = -1, and row a comes before row b.
                    const int da = TargetDateKey(ra.observed, ra.day, ra.month, ra.year);
                    const int db = TargetDateKey(rb.observed, rb.day, rb.month, rb.year);
                    return (db > da) - (db < da);  // the newest first, unobserved last
                }
            }
        });
    const QFont font = FontFromLogFont(m_Services.listFont, logicalDpiY());
    m_Table->SetWidthsFromSamples(font, {"123456789012345  ", "Supernova remnant  ", "20 WWW 1999  "}, false);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { Command(ID_INFO); });
    // The run's sort state follows the header clicks (connected after the table's own handler).
    connect(list->header(), &QHeaderView::sectionClicked, this, [this] {
        SortColumn = m_Table->SortColumn();
        SortDirection = m_Table->SortDirection();
    });
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateCommands(); });
    layout->addWidget(list, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // A button with the action role does not accept the dialog by itself. OnGoto closes the window
    // when it has found the object and leaves it open otherwise.
    QPushButton* goTo = buttons->addButton(tr("&Goto"), QDialogButtonBox::ActionRole);
    goTo->setObjectName(QString("button%1").arg(IDC_GOTO));
    connect(goTo, &QPushButton::clicked, this, [this] { Command(IDC_GOTO); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CTargetListDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTargetListDlg::reject);
    layout->addWidget(buttons);
    ReportItems = ReadDefaultReportItems(ReportKind::Targets);
    resize(560, 440);
}

CTargetListDlg::~CTargetListDlg() = default;

QTreeWidget* CTargetListDlg::List() const {
    return m_Table->List();
}

// Each menu entry passes its id to Command and carries the object name "action" plus that id, by
// which Action finds it again. A new command needs its entry here and its case in Command.
void CTargetListDlg::BuildMenu(QMenuBar* bar) {
    auto add = [this](QMenu* menu, int id, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString("action%1").arg(id));
        connect(action, &QAction::triggered, this, [this, id] { Command(id); });
    };
    QMenu* file = bar->addMenu(tr("&File"));
    add(file, ID_NEW, tr("&New List"));
    add(file, ID_OPEN, tr("&Open List..."));
    add(file, ID_MERGE, tr("&Merge List..."));
    add(file, ID_IMPORT, tr("&Import from Text File..."));
    add(file, ID_SAVE_AS, tr("Save List &As..."));
    file->addSeparator();
    add(file, ID_REPORT, tr("&Generate Report..."));
    add(file, ID_COPY, tr("&Copy"));
    add(file, ID_SAVE_TEXT, tr("&Save as Text..."));
    QMenu* edit = bar->addMenu(tr("&Edit"));
    add(edit, ID_ADD, tr("&Add..."));
    add(edit, ID_EDIT, tr("&Edit..."));
    add(edit, ID_DELETE, tr("&Delete"));
    edit->addSeparator();
    add(edit, ID_MARK, tr("Mark as &Observed..."));
    add(edit, ID_UNMARK, tr("Mark as &Not Observed"));
    add(edit, ID_RESET, tr("&Reset List"));
    add(edit, ID_UPDATE, tr("&Update from Log..."));
    QMenu* object = bar->addMenu(tr("O&bject"));
    add(object, ID_INFO, tr("&Info"));
    add(object, ID_QUERY, tr("&Query"));
}

// Gives null for an id that has no menu entry. UpdateCommands uses the result unchecked, so the
// ids it asks for must stay in BuildMenu.
QAction* CTargetListDlg::Action(int id) const {
    return findChild<QAction*>(QString("action%1").arg(id));
}

// Query and Update search the observing log and need it loaded; the report needs the service that
// collects an object's data.
void CTargetListDlg::UpdateCommands() {
    const bool logLoaded = m_Services.log && m_Services.log->IsLoaded();
    Action(ID_QUERY)->setEnabled(logLoaded);
    Action(ID_UPDATE)->setEnabled(logLoaded);
    Action(ID_REPORT)->setEnabled(static_cast<bool>(m_Services.summarize));
}

int CTargetListDlg::exec() {
    Start();
    return QDialog::exec();
}

// The sort state is reset before the rows are filled, because SetRows ends by applying it. A
// prefilled window replaces the list's contents with the objects it was given and counts as
// changed from the start; otherwise the rows are read from the list as it is.
void CTargetListDlg::Start() {
    WaitCursor(true);
    m_Table->ReadLayout(kSection, kLayoutKey);
    SortColumn = 0;
    SortDirection = 1;
    if (Prefilled) {
        m_Filling = true;
        m_Title->setText("Untitled");
        m_Filling = false;
        FillFromObjects();
        Changed = true;
    } else {
        FillList();
        Changed = false;
    }
    UpdateCommands();
    WaitCursor(false);
}

// Goto closes the window through here as well, so the column layout is saved then too.
void CTargetListDlg::accept() {
    m_Table->WriteLayout(kSection, kLayoutKey);
    QDialog::accept();
}

// An unobserved row gives an empty text. With English month names, day 5, month 3 and year 1999
// give "05 Mar 1999"; a month outside 1 to 12 leaves the name out, and the year still follows.
QString CTargetListDlg::DateText(const TargetListRow& row) const {
    if (!row.observed) return QString();
    const QString month =
        row.month >= 1 && row.month <= 12 ? QLocale().monthName(row.month, QLocale::ShortFormat) : QString();
    return QString::asprintf("%02d ", row.day) + month + QString(" %1").arg(row.year);
}

// The cells go in by the order of m_Rows, which makes the table's row number the index into
// m_Rows. The comparison and the handlers of the selection depend on this.
void CTargetListDlg::SetRows() {
    std::vector<QStringList> cells;
    cells.reserve(m_Rows.size());
    for (const TargetListRow& r : m_Rows)
        cells.push_back({Text(r.name), ObjectTypeName(r.type), DateText(r)});
    m_Table->SetRows(cells);
    RestoreSort();
}

void CTargetListDlg::RestoreSort() {
    // SetRows sorts by the first column ascending; the run's sort state is put back, as clicks on
    // the column titles would put it.
    if (SortColumn != 0 || SortDirection < 0) m_Table->SetSortState(SortColumn, SortDirection);
}

// An empty path counts as no path. The caption set here is also the heading of the copied and
// saved text.
void CTargetListDlg::SetWindowTitleFromPath() {
    const CTargetList* list = m_Services.list;
    if (list && list->HasPath() && !list->GetPath().empty())
        setWindowTitle("Target List - " + QFileInfo(QString::fromStdString(list->GetPath())).fileName());
    else
        setWindowTitle("Target List - Untitled");
}

// Rebuilds m_Rows from the list, so row numbers taken before this call must not be used after it.
// Without a list the table and the title are emptied.
void CTargetListDlg::FillList() {
    m_Rows.clear();
    CTargetList* list = m_Services.list;
    if (list) {
        TargetListRow r;
        for (bool more = list->GetFirst(r.name, r.type, r.observed, r.day, r.month, r.year); more;
             more = list->GetNext(r.name, r.type, r.observed, r.day, r.month, r.year))
            m_Rows.push_back(r);
    }
    SetRows();
    // m_Filling marks a title put in by the program, which the edit handler does not write back to
    // the list.
    m_Filling = true;
    m_Title->setText(list ? Text(list->GetTitle()) : QString());
    m_Filling = false;
    SetWindowTitleFromPath();
}

// Starts a new list and enters the given objects in it. When the list refuses to start anew, the
// function returns before it changes the rows.
void CTargetListDlg::FillFromObjects() {
    CTargetList* list = m_Services.list;
    if (!list || !list->New()) return;
    m_Rows.clear();
    for (const TargetEntry& e : PrefillRows) {
        TargetListRow r;
        // The name is a fixed array that may be full to its last byte without a terminator, so the
        // length is bounded by the array's size.
        r.name = TrimRight(std::string(e.name, strnlen(e.name, sizeof e.name)));
        r.type = e.type;
        // An object that the list refuses gets no row either, which keeps the rows and the list in
        // step.
        if (!list->Add(r.name, r.type, false, false)) continue;
        if (e.observed) {
            r.observed = true;
            r.day = e.day;
            r.month = e.month;
            r.year = e.year;
            list->MarkObserved(r.name, r.type, r.day, r.month, r.year, false);
        }
        m_Rows.push_back(r);
    }
    list->MarkModified();
    SetRows();
    setWindowTitle("Target List - Untitled");
}

// The type must match exactly and the name without regard to letter case. The first match is
// selected; without one the selection stays as it is.
void CTargetListDlg::SelectEntry(const std::string& name, int type) {
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].type == type && NamesEqualNoCase(m_Rows[i].name, name)) {
            m_Table->SelectRow(static_cast<int>(i));
            return;
        }
}

std::vector<int> CTargetListDlg::Selected() const {
    return m_Table->SelectedRows();
}

// The row is written just when the result is true. With no row or several selected, the caller's
// own message is shown and the caller has only to return.
bool CTargetListDlg::OneSelected(int& row, const char* noneMessage, const char* severalMessage) const {
    const std::vector<int> rows = Selected();
    if (rows.empty()) {
        ShowMessage(noneMessage, MsgIcon::Error);
        return false;
    }
    if (rows.size() > 1) {
        ShowMessage(severalMessage, MsgIcon::Error);
        return false;
    }
    row = rows.front();
    return true;
}

// All menu entries, the Goto button and a double click come through here. Without a list the call
// ends at once, so the handlers reached from here use the list without checking it.
void CTargetListDlg::Command(int id) {
    CTargetList* list = m_Services.list;
    if (!list) return;
    switch (id) {
        case ID_NEW:
            // New, Open and Save As report failure or refusal by false; the window then keeps its
            // rows, its caption and its Changed flag.
            if (list->New()) {
                FillList();
                Changed = true;
            }
            break;
        case ID_OPEN:
            if (list->Open(this)) {
                FillList();
                Changed = true;
            }
            break;
        case ID_MERGE:
            OnMerge();
            break;
        case ID_IMPORT:
            OnImport();
            break;
        case ID_SAVE_AS:
            if (list->SaveAs()) {
                // The window names its list by the file's name, however the list got its file.
                SetWindowTitleFromPath();
                Changed = true;
            }
            break;
        case ID_ADD:
            OnAdd();
            break;
        case ID_EDIT:
            OnEdit();
            break;
        case ID_DELETE:
            OnDelete();
            break;
        case ID_INFO:
            OnInfo();
            break;
        case ID_QUERY:
            OnQuery();
            break;
        case ID_MARK:
            OnMark(true);
            break;
        case ID_UNMARK:
            OnMark(false);
            break;
        case ID_RESET:
            OnReset();
            break;
        case ID_UPDATE:
            OnUpdateFromLog();
            break;
        case ID_REPORT:
            OnReport();
            break;
        case ID_COPY:
            OnCopy();
            break;
        case ID_SAVE_TEXT:
            OnSaveText();
            break;
        case IDC_GOTO:
            OnGoto();
            break;
        default:
            break;
    }
}

// A name passes two checks: whether its object is already among the rows, possibly under another
// name, and then whether the list itself accepts the entry. The first needs the findObject service
// and is skipped without it.
void CTargetListDlg::OnAdd() {
    CTargetEntryDlg dlg(this, tr("Add List Entry"), std::string(), kObjectUnknown);
    // A new entry is filed under the name the catalogues write, with the type of what the name
    // was found as when the user left the type unknown; a name they do not know (a comet newer
    // than the comet file, the observer's own object) is added as typed when the user says so.
    dlg.LookUp = m_Services.lookUpEntry;
    if (dlg.exec() != QDialog::Accepted) return;
    const std::string name = TrimRight(dlg.Name);
    // An object listed under another of its names ("M 104" for "Sombrero") is shown, not added.
    if (m_Services.findObject) {
        const TargetObject object = ObjectOf(name, dlg.Type);
        // RowObjects gives one object per row in the order of m_Rows, so the index found here is
        // also the row to name and to select.
        const std::vector<const TargetObject*> listed = RowObjects();
        for (size_t i = 0; i < listed.size(); ++i)
            if (IsSameObject(*listed[i], object)) {
                m_Services.list->ShowAlreadyListed(m_Rows[i].name);
                m_Table->SelectRow(static_cast<int>(i));
                return;
            }
    }
    if (!m_Services.list->Add(name, dlg.Type, true, true)) return;
    ShowAddedEntry();
    SelectEntry(name, dlg.Type);
    Changed = true;
}

void CTargetListDlg::ShowAddedEntry() {
    // The list took the entry at its end, after the entries the rows hold: the new row goes in
    // where a refill would put it, without the refill's making of every row anew (rows that a
    // header click sorted otherwise take the refill's order again). A list that is not the rows
    // and the entry is shown anew.
    const std::vector<TargetListEntry>& entries = m_Services.list->GetEntries();
    // One more entry than there are rows means that the last entry is the new one: with 10 rows
    // the list must hold 11.
    if (entries.size() != m_Rows.size() + 1) {
        FillList();
        return;
    }
    const TargetListEntry& e = entries.back();
    TargetListRow r;
    r.name = e.name;
    r.type = e.type;
    r.observed = e.observed;
    r.day = e.day;
    r.month = e.month;
    r.year = e.year;
    // The row must be in m_Rows before the table takes its line, because the comparison that
    // places the line reads both rows from there.
    m_Rows.push_back(r);
    m_Table->InsertRow({Text(r.name), ObjectTypeName(r.type), DateText(r)});
}

// An edit takes the old entry out of the list and puts a new one in, then reads all the rows
// again, since the entry's place may have changed.
void CTargetListDlg::OnEdit() {
    int row = -1;
    if (!OneSelected(
            row,
            "To edit an item in the target list, select it\nin the list before selecting the \"Edit\" menu "
            "item.",
            "You can edit a single item at a time. Please select\none item from the list, then select the "
            "\"Edit\" menu item."))
        return;
    const TargetListRow old = m_Rows[static_cast<size_t>(row)];
    CTargetEntryDlg dlg(this, tr("Edit List Entry"), old.name, old.type);
    dlg.LookUp = m_Services.lookUpEntry;
    if (dlg.exec() != QDialog::Accepted) return;
    const std::string name = TrimRight(dlg.Name);
    // The check for a duplicate comes before the list is touched. The edited row itself is
    // skipped; otherwise a mere change of letter case, such as "m 42" to "M 42", would be refused
    // as a duplicate of itself.
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (static_cast<int>(i) != row && m_Rows[i].type == dlg.Type &&
            NamesEqualNoCase(m_Rows[i].name, name)) {
            ShowMessage("The target list already contains an entry with\nthis name and object type.",
                        MsgIcon::Error);
            return;
        }
    CTargetList* list = m_Services.list;
    // The old entry is taken out before the new one goes in, so that the two do not meet in the
    // list when they differ in letter case alone.
    list->Remove(old.name, old.type, false);
    if (!list->Add(name, dlg.Type, false, false)) {
        list->Add(old.name, old.type, false, false);
        return;
    }
    // Correcting a name keeps the observation.
    if (old.observed) list->MarkObserved(name, dlg.Type, old.day, old.month, old.year, false);
    list->MarkModified();
    FillList();
    SelectEntry(name, dlg.Type);
    Changed = true;
}

// One entry is asked about by its name, several by their number. The question about several has No
// as its default answer, because one key could otherwise remove many entries.
void CTargetListDlg::OnDelete() {
    const std::vector<int> rows = Selected();
    if (rows.empty()) {
        ShowMessage(
            "To delete an item from the target list, select it\nin the list before selecting the "
            "\"Delete\" menu item.",
            MsgIcon::Error);
        return;
    }
    MsgAnswer answer;
    if (rows.size() == 1)
        answer = ShowMessage("Delete \"" + Cp1252ToUtf8(m_Rows[static_cast<size_t>(rows[0])].name) +
                                 "\" from the target list?",
                             MsgIcon::Question, MsgButtons::YesNo);
    else
        answer =
            ShowMessage("There are currently " + std::to_string(rows.size()) +
                            " items selected in the list.\nDo you want to delete all the selected items?",
                        MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No);
    if (answer != MsgAnswer::Yes) return;
    // This loop changes the list and leaves m_Rows alone, so the selected row numbers stay valid
    // to its end. FillList renumbers the rows afterwards.
    for (int r : rows)
        m_Services.list->Remove(m_Rows[static_cast<size_t>(r)].name, m_Rows[static_cast<size_t>(r)].type,
                                false);
    m_Services.list->MarkModified();
    FillList();
    Changed = true;
}

// The type code 9999 is passed on as 0. It is replaced before the display name is asked for and
// tested again after that, so showInfo does not receive 9999.
void CTargetListDlg::OnInfo() {
    int row = -1;
    if (!OneSelected(
            row,
            "To display information about an object, select the\nobject in the list, then select the "
            "\"Info\" menu item.",
            "You can display information about a single object\nat a time. Please select one item from "
            "the list, then\nselect the \"Info\" menu item."))
        return;
    const TargetListRow& r = m_Rows[static_cast<size_t>(row)];
    int type = r.type == 9999 ? 0 : r.type;
    const std::string display = m_Services.displayName ? m_Services.displayName(r.name, type) : r.name;
    if (m_Services.showInfo) m_Services.showInfo(display, type == 9999 ? 0 : type);
}

// Gives the names to search the log for and adapts the type, which is changed in place. Names that
// occur twice are dropped and the first place is kept: A, B, A gives A, B. Without a lookup
// service the given name is the sole one.
std::vector<std::string> LogQueryNames(const AlternativeNamesLookup& alternativeNames,
                                       const std::string& name, int& type) {
    // Types 103 and 104 become 8 before the other names are looked up, so the lookup works with 8
    // too. The change from 9999 to 0 comes after it, so the lookup still sees 9999.
    if (type == 103 || type == 104) type = 8;
    std::vector<std::string> names;
    const std::vector<std::string> all =
        alternativeNames ? alternativeNames(name, type) : std::vector<std::string>{name};
    for (const std::string& n : all)
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    if (type == 9999) type = 0;
    return names;
}

void CTargetListDlg::OnQuery() {
    if (!m_Services.log || !m_Services.log->IsLoaded()) return;
    int row = -1;
    if (!OneSelected(
            row,
            "To search the observing log database for observations\nof an object, select the object in "
            "the list, then select\nthe \"Query\" menu item.",
            "You can only search the database for observations of a\nsingle object at a time. Please "
            "select one item from\nthe list, then select the \"Query\" menu item."))
        return;
    const TargetListRow& r = m_Rows[static_cast<size_t>(row)];
    // A copy, because LogQueryNames changes the type for the search while the row must keep its
    // own.
    int type = r.type;
    const std::vector<std::string> names = LogQueryNames(m_Services.alternativeNames, r.name, type);
    if (m_Services.queryLog) m_Services.queryLog(names, type);
}

// The date is zeroed with the flag, so that no old date stays behind in a row that is not
// observed.
void CTargetListDlg::ClearRow(TargetListRow& row) {
    row.observed = false;
    row.day = row.month = row.year = 0;
}

// Marks the selected rows in one of two ways. The questions come first, so a No, or a date dialog
// that is cancelled, leaves the rows and the list unchanged.
void CTargetListDlg::OnMark(bool observed) {
    const std::vector<int> rows = Selected();
    const std::string what = observed ? "observed" : "not observed";
    if (rows.empty()) {
        ShowMessage("To mark an item as \"" + what +
                        "\", select it in\nthe list before selecting the \"Mark as " +
                        (observed ? "Observed" : "Not Observed") + "\"\nmenu item.",
                    MsgIcon::Error);
        return;
    }
    if (rows.size() > 1 &&
        ShowMessage("There are currently " + std::to_string(rows.size()) +
                        " items selected in the list.\nDo you want to mark all these items as \"" + what +
                        "\"?",
                    MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    int day = 0, month = 0, year = 0;
    // The date is asked for once and given to all the selected rows. Without the service that asks
    // for it, nothing can be marked observed.
    if (observed && (!m_Services.askDate || !m_Services.askDate(day, month, year))) return;
    // Each row and its list entry are changed together, which spares a refill from the list and
    // leaves m_Rows in its order.
    for (int r : rows) {
        TargetListRow& row = m_Rows[static_cast<size_t>(r)];
        if (observed) {
            row.observed = true;
            row.day = day;
            row.month = month;
            row.year = year;
            m_Services.list->MarkObserved(row.name, row.type, day, month, year, false);
        } else {
            ClearRow(row);
            m_Services.list->MarkNotObserved(row.name, row.type, false);
        }
    }
    // The dates changed in place; the order changes only when it is by date.
    for (int i = 0; i < List()->topLevelItemCount(); ++i) {
        // The line's place in the sorted table is not its index in m_Rows: the top line may show
        // m_Rows[4]. RowOf gives the index that belongs to the line.
        QTreeWidgetItem* item = List()->topLevelItem(i);
        item->setText(2, DateText(m_Rows[static_cast<size_t>(CListTable::RowOf(item))]));
    }
    if (SortColumn == 2) m_Table->Sort();
    Changed = true;
    m_Services.list->MarkModified();
}

// Works on the rows and not on the selection, so the question has No as its default answer.
void CTargetListDlg::OnReset() {
    if (ShowMessage("Mark all items in the list as \"not observed\"?", MsgIcon::Question, MsgButtons::YesNo,
                    MsgAnswer::No) != MsgAnswer::Yes)
        return;
    for (TargetListRow& row : m_Rows) {
        ClearRow(row);
        m_Services.list->MarkNotObserved(row.name, row.type, false);
    }
    // All the date cells become empty alike, so there is no need to find out which row a line
    // shows.
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
        List()->topLevelItem(i)->setText(2, QString());
    if (SortColumn == 2) m_Table->Sort();
    Changed = true;
    m_Services.list->MarkModified();
}

// Looks each row up in the log and takes over the date found. The result replaces what the rows
// held: a row without a matching observation in the log is marked not observed, even if it had a
// date before.
void CTargetListDlg::OnUpdateFromLog() {
    CObservingLog* log = m_Services.log;
    if (!log || !log->IsLoaded()) return;
    CUpdateFromLogDlg dlg(this, UpdateOldest, UpdateOneObserver, log->GetSearchCriteria().observer);
    if (dlg.exec() != QDialog::Accepted) return;
    UpdateOldest = dlg.Oldest;
    UpdateOneObserver = dlg.OneObserver;
    // The observer's name is shared with the log's search criteria: it is offered from there when
    // the dialog opens and stored back there on OK.
    log->GetSearchCriteria().observer = dlg.Observer;
    WaitCursor(true);
    int observed = 0, notObserved = 0;
    for (int r : m_Table->RowsInListOrder()) {
        TargetListRow& row = m_Rows[static_cast<size_t>(r)];
        int type = row.type;
        // LogQueryNames may change the type for the search, so it gets a copy. The list knows the
        // entry by row.type, which the calls below use.
        const std::vector<std::string> names = LogQueryNames(m_Services.alternativeNames, row.name, type);
        double jd = 0;
        if (log->FindObservedDate(names, type, dlg.OneObserver ? dlg.Observer : std::string(),
                                  dlg.OneObserver != 0, dlg.Oldest != 0, jd)) {
            // The Julian date found also yields a time of day, but the row keeps just the day,
            // month and year.
            int second = 0, minute = 0, hour = 0;
            CObserverDoc::CalendarDate(jd, second, minute, hour, row.day, row.month, row.year);
            row.observed = true;
            m_Services.list->MarkObserved(row.name, row.type, row.day, row.month, row.year, false);
            ++observed;
        } else {
            ClearRow(row);
            m_Services.list->MarkNotObserved(row.name, row.type, false);
            ++notObserved;
        }
    }
    for (int i = 0; i < List()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = List()->topLevelItem(i);
        item->setText(2, DateText(m_Rows[static_cast<size_t>(CListTable::RowOf(item))]));
    }
    if (SortColumn == 2) m_Table->Sort();
    Changed = true;
    m_Services.list->MarkModified();
    // The cursor is restored before the message, so that the user does not answer it under a wait
    // cursor.
    WaitCursor(false);
    ShowMessage("Number of objects observed: " + std::to_string(observed) +
                    "\nNumber of objects not observed: " + std::to_string(notObserved),
                MsgIcon::Information);
}

// The mode is 0 to keep the earlier of two observation dates and 1 to keep the later. A merge that
// fails leaves the rows as they are.
void CTargetListDlg::OnMerge() {
    CMergeTargetListDlg dlg(this, m_Services.files);
    if (dlg.exec() != QDialog::Accepted) return;
    if (m_Services.list->Merge(dlg.Path, dlg.Mode)) {
        FillList();
        Changed = true;
    }
}

// Reads one name per line, adds those that are new and then reports how many were added, unknown
// or duplicate. The result is false just when the file cannot be read; a file that brings nothing
// new still gives true, and OnImport then sets Changed.
bool CTargetListDlg::Import(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        ShowMessage("Unable to open file\n\"" + path + "\"", MsgIcon::Error);
        return false;
    }
    WaitCursor(true);
    std::string text(bytes.begin(), bytes.end());
    // UTF-8 text becomes the names' Windows-1252, its Greek letters spelt out as in a typed name;
    // anything else is taken as Windows-1252 already.
    if (IsValidUtf8(text)) text = TypedObjectName(text);
    int added = 0, unknown = 0;
    std::vector<TargetImportDuplicate> duplicates;
    // The rows' objects, and those of the lines added, by object: the first row of each.
    CTargetObjectIndex listed;
    // Without findObject the index stays empty, and duplicates are then noticed only when the list
    // refuses an entry.
    if (m_Services.findObject) {
        const std::vector<const TargetObject*> objects = RowObjects();
        for (size_t i = 0; i < objects.size(); ++i)
            listed.Add(*objects[i], i);
    }
    size_t start = 0;
    // The test includes the text's size so that start can pass the end and stop the loop. For
    // "A\nB", of size 3, the first line ends at 1 and start becomes 2; the second ends at 3 and
    // start becomes 4. A last line without a line end is thus read too.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The parameter is an unsigned char because isspace is undefined for negative values,
        // which Windows-1252 letters above 127 would give where char is signed. The carriage
        // return of a "\r\n" line end is trimmed as white space.
        const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
        line.erase(line.begin(), std::find_if(line.begin(), line.end(), notSpace));
        line.erase(std::find_if(line.rbegin(), line.rend(), notSpace).base(), line.end());
        // The limit is the 31 characters that the entry dialog also allows. The cut can fall just
        // after a blank, so the end is trimmed once more.
        if (line.size() > 31) line.resize(31);
        line = TrimRight(line);
        if (line.empty()) continue;
        // Each name as Add files it: under the catalogue's spelling, with the type of what was
        // found. A name nothing knows goes in as written, of unknown type, and is counted.
        std::string name = line;
        int type = kObjectUnknown;
        // Nobody can be asked to choose in the middle of an import, so a name with several matches
        // is handled like one without a match: it goes in as written, with the type that identify
        // gives, or unknown without that service.
        const TypedNameMatch match =
            m_Services.lookUpEntry ? m_Services.lookUpEntry(line, kObjectUnknown) : TypedNameMatch();
        if (match.What == TypedNameMatch::Found) {
            name = match.Name;
            type = match.Type;
        } else if (m_Services.identify) {
            type = m_Services.identify(line);
        }
        // An object on the list already, under whatever name, or brought by an earlier line.
        const TargetObject* object = nullptr;
        if (m_Services.findObject) {
            object = &ObjectOf(name, type);
            // A result below 0 means that the object is new; any other is the index of the row
            // that already holds it. The summary then pairs the line as written with the name it
            // is listed under.
            const ptrdiff_t same = listed.Find(*object);
            if (same >= 0) {
                duplicates.push_back({line, m_Rows[static_cast<size_t>(same)].name});
                continue;
            }
        }
        // The list may refuse what the object check let pass, or what it could not check without
        // findObject. Such a line is counted as a duplicate as well.
        if (!m_Services.list->Add(name, type, false, false)) {
            duplicates.push_back({line, name});
            continue;
        }
        ++added;
        if (type == kObjectUnknown) ++unknown;
        TargetListRow row;
        row.name = name;
        row.type = type;
        // The row is appended just after the list took the entry. Its index, one less than the new
        // size, goes into the index of objects so that later lines are checked against it.
        m_Rows.push_back(row);
        if (object) listed.Add(*object, m_Rows.size() - 1);
    }
    if (added > 0) m_Services.list->MarkModified();
    // The rows already match the list, so the table is filled from them without reading the list
    // again.
    SetRows();
    WaitCursor(false);
    ShowMessage(TargetImportSummary(added, unknown, duplicates), MsgIcon::Information);
    return true;
}

// Looks an object up once and keeps the answer in m_Objects under its type and name. The caller
// must have checked that findObject is set, as it is called here unchecked when the key is new.
// The reference leads into m_Objects and not to a copy.
const TargetObject& CTargetListDlg::ObjectOf(const std::string& name, int type) {
    std::string key = ObjectKey(name, type);
    const auto found = m_Objects.find(key);
    if (found != m_Objects.end()) return found->second;
    return m_Objects.emplace(std::move(key), m_Services.findObject(name, type)).first->second;
}

// Gives the objects of the rows in row order, or an empty vector without findObject. The pointers
// lead into m_Objects while this loop still adds to it, so that container must be one whose
// elements stay where they are when others are inserted.
std::vector<const TargetObject*> CTargetListDlg::RowObjects() {
    std::vector<const TargetObject*> objects;
    if (!m_Services.findObject) return objects;
    // Every row is looked up once while the window is open: the first Add or import of a long
    // list finds them all, the later ones only the names that are new.
    std::optional<CWaitCursorScope> wait;
    objects.reserve(m_Rows.size());
    for (const TargetListRow& r : m_Rows) {
        std::string key = ObjectKey(r.name, r.type);
        auto found = m_Objects.find(key);
        if (found == m_Objects.end()) {
            // The wait cursor starts at the first row that is not yet known and ends with the
            // function. When all the rows are known it does not appear.
            if (!wait) wait.emplace();
            found = m_Objects.emplace(std::move(key), m_Services.findObject(r.name, r.type)).first;
        }
        objects.push_back(&found->second);
    }
    return objects;
}

void CTargetListDlg::OnImport() {
    if (!m_Services.files) return;
    TargetListFileRequest request{GetProfileString("Paths", "TargetImport"), std::string(),
                                  "Text Files (*.txt)|*.txt|All files (*.*)|*.*||", "txt"};
    std::string path;
    if (!m_Services.files->ChooseOpenFile(request, this, path)) return;
    // The folder is remembered as soon as a file is chosen, even if that file then cannot be read.
    WriteProfileString("Paths", "TargetImport", FolderOf(path));
    if (Import(path)) Changed = true;
}

// The heading is the window's caption, with the file's name or "Untitled", and not the title typed
// in the field. An empty line follows it.
QString CTargetListDlg::ListText(const QString& lineEnd) const {
    return m_Table->Text(windowTitle() + lineEnd + lineEnd, lineEnd);
}

void CTargetListDlg::OnCopy() {
    QApplication::clipboard()->setText(ListText("\r\n"));
}

// The folder is shared with the target report's Save through the same profile key. The text is
// written as UTF-8.
void CTargetListDlg::OnSaveText() {
    if (!m_Services.files) return;
    TargetListFileRequest request{GetProfileString("Paths", "Reports"), std::string(), kTextFilter, "txt"};
    std::string path;
    if (!m_Services.files->ChooseSaveFile(request, path)) return;
    WriteProfileString("Paths", "Reports", FolderOf(path));
    // Says what failed, with the reason, and a save the system could not confirm.
    SaveChosenFile(QString::fromStdString(path), ListText("\n").toUtf8());
}

// The window does not move the map itself. It leaves the position in GotoRA and GotoDec, sets
// GotoRequested and closes as with OK. When the object has no known position it says so and stays
// open.
void CTargetListDlg::OnGoto() {
    int row = -1;
    if (!OneSelected(row,
                     "To goto an object on the map, select the\nobject in the list, then click the \"Goto\" "
                     "button.",
                     "You can only goto a single object at a time.\nPlease select one object from the list, "
                     "then\nclick the \"Goto\" button."))
        return;
    const TargetListRow& r = m_Rows[static_cast<size_t>(row)];
    double ra = 0, dec = 0;
    if (m_Services.findPosition && m_Services.findPosition(r.name, r.type, ra, dec)) {
        GotoRequested = true;
        GotoRA = ra;
        GotoDec = dec;
        accept();
        return;
    }
    ShowMessage("The object \"" + Cp1252ToUtf8(r.name) + "\" could not be found\nin the program's catalogs.",
                MsgIcon::Error);
}

// The confirmed options are stored before the selection is checked, so they are offered again even
// when no report could be made.
void CTargetListDlg::OnReport() {
    if (!m_Services.summarize) return;
    CTargetReportOptionsDlg options(this, ReportTitle, ReportMode, ReportItems);
    if (options.exec() != QDialog::Accepted) return;
    ReportItems = options.Items;
    ReportTitle = options.Title;
    ReportMode = options.Mode;
    std::vector<int> rows = m_Table->RowsInListOrder();
    if (ReportMode == 1) {
        const std::vector<int> selected = Selected();
        std::vector<int> chosen;
        // Going through the rows in list order keeps that order in the report: with the list
        // showing rows 3, 1, 2 and rows 1 and 3 selected, the result is 3, 1.
        for (int r : rows)
            if (std::find(selected.begin(), selected.end(), r) != selected.end()) chosen.push_back(r);
        if (chosen.empty()) {
            ShowMessage("No list items are currently selected", MsgIcon::Error);
            return;
        }
        rows = chosen;
    }
    WaitCursor(true);
    std::vector<TargetReportRow> report;
    for (int r : rows) {
        const TargetListRow& row = m_Rows[static_cast<size_t>(r)];
        // The summary starts with what the list knows: the name, the type with 9999 turned into 0,
        // and the date. The service is then handed the same summary, and a row for which it
        // returns false is left out of the report.
        TargetReportRow summary;
        summary.Name = row.name;
        summary.Type = static_cast<int16_t>(row.type == 9999 ? 0 : row.type);
        summary.Observed = row.observed;
        summary.Day = static_cast<int16_t>(row.day);
        summary.Month = static_cast<int16_t>(row.month);
        summary.Year = static_cast<int16_t>(row.year);
        if (m_Services.summarize(row.name, summary.Type, summary)) report.push_back(summary);
    }
    WaitCursor(false);
    CTargetReportDlg dlg(this, ReportTitle, ReportItems, std::move(report), m_Services.listFont,
                         m_Services.files);
    dlg.exec();
}

// ---- The entry dialog ----

CTargetEntryDlg::CTargetEntryDlg(QWidget* parent, const QString& caption, const std::string& name, int type)
    : QDialog(parent) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* nameCaption = new QLabel(tr("Object &name:"), this);
    layout->addWidget(nameCaption);
    m_Name = MakeEdit(253, this, 160);
    nameCaption->setBuddy(m_Name);
    m_Name->setMaxLength(31);
    m_Name->setText(Text(name));
    layout->addWidget(m_Name);
    auto* typeCaption = new QLabel(tr("Object &type:"), this);
    layout->addWidget(typeCaption);
    m_Type = new QComboBox(this);
    typeCaption->setBuddy(m_Type);
    m_Type->setObjectName("combo672");
    std::vector<ObjectTypeEntry> types;
    // The table ends at an entry with a negative code. The types are shown by name in sorted
    // order, so each item carries its code as data and its position means nothing.
    for (const ObjectTypeEntry* t = ObjectTypeTable; t->code >= 0; ++t)
        types.push_back(*t);
    std::stable_sort(types.begin(), types.end(), [](const ObjectTypeEntry& a, const ObjectTypeEntry& b) {
        return std::string(a.name) < std::string(b.name);
    });
    for (const ObjectTypeEntry& t : types)
        m_Type->addItem(t.name, t.code);
    // A type that is not in the table gives -1, which leaves the box without a choice; accept then
    // asks for one.
    m_Type->setCurrentIndex(type == -1 ? -1 : m_Type->findData(type));
    // The activated signal comes from the user's choice and not from setCurrentIndex above, so
    // m_TypeChosen tells a type the user picked from one that was preset.
    connect(m_Type, &QComboBox::activated, this, [this] { m_TypeChosen = true; });
    layout->addWidget(m_Type);
    auto* note = new QLabel(tr("The name is looked up as the search box looks it up: letter case and "
                               "spaces do not matter (\"m42\" finds M 42), and the first words of a "
                               "common name will do. When unsure, search for the object first."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTargetEntryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_Name->setFocus();
    m_Name->selectAll();
}

// Settles the name and type before closing. A name that the lookup finds is replaced by the
// catalogue's spelling and type; one it does not find is kept as typed if the user agrees. Without
// a lookup both are taken as entered.
void CTargetEntryDlg::accept() {
    if (m_Name->text().isEmpty()) {
        ShowMessage("Please enter an object name.", MsgIcon::Error);
        return;
    }
    if (m_Type->currentIndex() < 0) {
        ShowMessage("Please select an object type.", MsgIcon::Error);
        return;
    }
    std::string name = TypedObjectName(m_Name->text().toStdString());
    int type = m_Type->currentData().toInt();
    if (LookUp) {
        const auto backToName = [this] {
            m_Name->setFocus();
            m_Name->selectAll();
        };
        int lookUpType = type;
        TypedNameMatch match = LookUp(TrimRight(name), lookUpType);
        // A preset type may not fit a new name, as when an entry for a cluster is changed to a
        // galaxy's name. If the user did not pick the type, the search is repeated with the type
        // unknown; a type the user picked is respected.
        if (match.What == TypedNameMatch::Nothing && !m_TypeChosen && type != kObjectAll &&
            type != kObjectUnknown) {
            lookUpType = kObjectUnknown;
            match = LookUp(TrimRight(name), lookUpType);
        }
        if (match.What == TypedNameMatch::Several) {
            const CommonNameMatch chosen = ChooseCommonName(this, TrimRight(name), std::move(match.Choices));
            // An empty name means that no choice was made. The dialog stays open with the typed
            // name selected, ready to be changed.
            if (chosen.Name.empty()) {
                backToName();
                return;
            }
            // The chosen name is looked up with the type that gave the choices, which may be the
            // unknown type of the second try.
            match = LookUp(chosen.Name, lookUpType);
            // A name that other objects carry too finds the one picked by its designation.
            if (match.What != TypedNameMatch::Found) match = LookUp(chosen.Designation, lookUpType);
        }
        if (match.What == TypedNameMatch::Found) {
            name = match.Name;
            type = match.Type;
        } else if (ShowMessage(StrFormat(LoadResString(IDS_TARGET_ADD_UNKNOWN).c_str(),
                                         Cp1252ToUtf8(TrimRight(name)).c_str()),
                               MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
            backToName();
            return;
        }
    }
    // The answers are set after all the checks, so a refused entry does not reach them. The name
    // may still end in blanks, which the callers trim.
    Name = name;
    Type = type;
    QDialog::accept();
}

// ---- The merge dialog ----

CMergeTargetListDlg::CMergeTargetListDlg(QWidget* parent, CTargetListHost* files) : QDialog(parent) {
    setWindowTitle(tr("Merge Target Lists"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_Path = MakeEdit(184, this, 200);
    m_Path->setMaxLength(260);
    row->addWidget(m_Path, 1);
    QPushButton* browse = MakeButton(635, tr("&Browse..."), this);
    row->addWidget(browse);
    layout->addLayout(row);
    connect(browse, &QPushButton::clicked, this, [this, files] {
        // Without a file host the button does nothing, but a path can still be typed.
        if (!files) return;
        TargetListFileRequest request{CTargetList::TargetFolder(), std::string(),
                                      "Target List Files (*.tgl)|*.tgl|All files (*.*)|*.*||", "tgl",
                                      "File to merge with current target list"};
        std::string path;
        if (files->ChooseOpenFile(request, this, path)) m_Path->setText(QString::fromStdString(path));
    });
    m_Earlier = MakeRadio(675, tr("Keep the &earlier observation date"), this);
    m_Later = MakeRadio(162, tr("Keep the &later observation date"), this);
    (CTargetListDlg::MergeMode ? m_Later : m_Earlier)->setChecked(true);
    layout->addWidget(m_Earlier);
    layout->addWidget(m_Later);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMergeTargetListDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The file is opened just to see that it can be read; what it holds is left to the merge itself.
// The chosen mode is kept in the list window's static member and preset the next time.
void CMergeTargetListDlg::accept() {
    const std::string path = m_Path->text().toStdString();
    std::ifstream probe(path);
    if (path.empty() || !probe) {
        ShowMessage("Please enter a valid filename", MsgIcon::Error);
        return;
    }
    Path = path;
    Mode = m_Later->isChecked() ? 1 : 0;
    CTargetListDlg::MergeMode = Mode;
    QDialog::accept();
}

// ---- The update-from-log dialog ----

CUpdateFromLogDlg::CUpdateFromLogDlg(QWidget* parent, int oldest, int oneObserver,
                                     const std::string& observer)
    : QDialog(parent) {
    setWindowTitle(tr("Update from Observing Log"));
    auto* layout = new QVBoxLayout(this);
    m_Recent = MakeRadio(178, tr("Date of the most &recent observation"), this);
    m_Oldest = MakeRadio(179, tr("Date of the o&ldest observation"), this);
    // Radio buttons exclude each other among those with the same parent. Adding them to the layout
    // of a group box moves them into that box, so the choice of date and the choice of observer
    // stay independent.
    auto* dates = new QGroupBox(this);
    auto* dateLayout = new QVBoxLayout(dates);
    dateLayout->addWidget(m_Recent);
    dateLayout->addWidget(m_Oldest);
    (oldest ? m_Oldest : m_Recent)->setChecked(true);
    layout->addWidget(dates);
    m_Any = MakeRadio(160, tr("Observations by &any observer"), this);
    m_One = MakeRadio(161, tr("Only observations &by:"), this);
    auto* who = new QGroupBox(this);
    auto* whoLayout = new QVBoxLayout(who);
    whoLayout->addWidget(m_Any);
    whoLayout->addWidget(m_One);
    m_Observer = MakeEdit(717, who, 80);
    m_Observer->setMaxLength(8);
    m_Observer->setText(Text(observer));
    whoLayout->addWidget(m_Observer);
    (oneObserver ? m_One : m_Any)->setChecked(true);
    layout->addWidget(who);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CUpdateFromLogDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    ReserveTitleWidth(this);
}

// The observer's name is handed back even when any observer will do. The caller then stores it for
// later but searches with an empty name.
void CUpdateFromLogDlg::accept() {
    Oldest = m_Oldest->isChecked() ? 1 : 0;
    OneObserver = m_One->isChecked() ? 1 : 0;
    Observer = Cp1252(m_Observer->text());
    QDialog::accept();
}

// Both functions keep their own copy of the resolver and call it anew for each lookup, so they
// remain usable after this call and work with what the resolver gives at that moment.
void SetChartNameLookups(TargetListWindowServices& services, std::function<CObjectResolver()> resolver) {
    services.lookUpEntry = [resolver](const std::string& name, int type) {
        CWaitCursorScope wait;
        return LookUpTypedName(resolver(), name, type);
    };
    // The window looks the rows up together, under a wait cursor of its own.
    services.findObject = [resolver](const std::string& name, int type) {
        return FindTargetObject(resolver(), name, type);
    };
}
