#include "QuickCatalogDlg.h"

#include "AstroHelpers.h"
#include "CatalogSymbolPlan.h"
#include "Codec.h"
#include "DialogControls.h"
#include "FontConvert.h"
#include "Format.h"
#include "ListSaveDialog.h"
#include "MessageBox.h"
#include "ObjectTypes.h"
#include "Profile.h"
#include "QuickCatalog.h"
#include "QuickCatalogEntryDlg.h"
#include "SaveFileDialog.h"
#include "SaveReports.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

int CQuickCatalogDlg::SortColumn = 0;
int CQuickCatalogDlg::SortDirection = 1;

namespace {

constexpr const char* kEditNone =
    "To edit an entry in the catalog, select the entry\nin the list, then select the \"Edit\" menu item.";
constexpr const char* kEditMany =
    "You can only edit a single catalog entry at a time.\nPlease select one item from the list, then "
    "select\nthe "
    "\"Edit\" menu item.";
constexpr const char* kDeleteNone =
    "To delete an item from the catalog, select it\nin the list before selecting the \"Delete\" menu item.";
constexpr const char* kGotoNone =
    "To \"goto\" an entry in the catalog, select the entry\nin the list, then click the \"Goto\" button.";
constexpr const char* kGotoMany =
    "You can only goto a single catalog entry.\nPlease select one item from the list, then\nclick the "
    "\"Goto\" "
    "button.";
constexpr const char* kUntitledOnExit =
    "The current catalog does not currently have a name.\nUnless you save the catalog to file, it will be "
    "lost "
    "when\nyou exit this dialog. Do you want to save the catalog\nbefore exiting?";
constexpr const char* kUntitledDiscard =
    "The current catalog does not currently have a name.\nUnless you save the catalog to file, it will be "
    "lost.\nDo you want to save the catalog?\n";

QString PathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

int EntryIndex(const QTreeWidgetItem* row) {
    return row->data(0, Qt::UserRole).toInt();
}

}  // namespace

QString QuickCatalogSizeText(int32_t majorSize, int32_t minorSize) {
    if (majorSize == 0) return QStringLiteral("---");
    const bool minutes = majorSize >= 60;
    const double scale = minutes ? 60.0 : 1.0;
    const char mark = minutes ? '\'' : '"';
    const std::string text =
        minorSize != 0 ? StrFormat("%.1f%cx%.1f%c", majorSize / scale, mark, minorSize / scale, mark)
                       : StrFormat("%.1f%c", majorSize / scale, mark);
    return QString::fromStdString(text);
}

CQuickCatalogDlg::CQuickCatalogDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("QuickCatalogDlg");
    m_MenuBar = new QMenuBar(this);
    m_MenuBar->setObjectName("menu330");
    QMenu* file = m_MenuBar->addMenu(tr("&File"));
    QMenu* entry = m_MenuBar->addMenu(tr("&Entry"));
    auto action = [this](QMenu* menu, int id, const QString& text, void (CQuickCatalogDlg::*slot)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QStringLiteral("menu%1").arg(id));
        connect(a, &QAction::triggered, this, slot);
    };
    action(file, 33106, tr("&New"), &CQuickCatalogDlg::OnNew);
    action(file, 33107, tr("&Open..."), &CQuickCatalogDlg::OnOpen);
    QAction* save = file->addAction(tr("&Save..."));
    save->setObjectName("menu33108");
    connect(save, &QAction::triggered, this, [this] { OnSave(); });
    action(entry, 33109, tr("&Add..."), &CQuickCatalogDlg::OnAdd);
    action(entry, 33110, tr("&Edit..."), &CQuickCatalogDlg::OnEdit);
    action(entry, 33111, tr("&Delete"), &CQuickCatalogDlg::OnDelete);

    m_List = new QTreeWidget(this);
    m_List->setObjectName("list182");
    m_List->setRootIsDecorated(false);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List->setAllColumnsShowFocus(true);
    m_List->setColumnCount(4);
    m_List->setHeaderLabels({tr("Name"), tr("Type"), tr("Mag"), tr("Size")});
    m_List->header()->setSectionsMovable(true);
    m_List->header()->setSectionsClickable(true);
    connect(m_List->header(), &QHeaderView::sectionClicked, this, &CQuickCatalogDlg::SortByColumn);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    connect(m_List, &QTreeWidget::itemChanged, this, &CQuickCatalogDlg::OnItemChanged);

    QPushButton* go = MakeButton(455, tr("&Goto"), this);
    connect(go, &QPushButton::clicked, this, &CQuickCatalogDlg::OnGoto);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(go, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CQuickCatalogDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CQuickCatalogDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(m_MenuBar);
    layout->addWidget(m_List);
    layout->addWidget(buttons);
    resize(560, 400);

    ChooseOpenFile = [this](const QString& folder, QString& path) {
        QFileDialog dialog(this, tr("Open Quick Catalog"), FileDialogStart(folder),
                           QStringLiteral("Quick Catalogs (*.qct);;All files (*)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("qct"));
        HideUnwrittenReservations(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        path = dialog.selectedFiles().first();
        return true;
    };
    ChooseSaveFile = [this](const QString& start, QString& path) {
        CListSaveDialog dialog(this, tr("Save Quick Catalog"), FileDialogStart(start),
                               QStringLiteral("Quick Catalogs (*.qct);;All Files (*)"),
                               QStringLiteral("qct"));
        // A quick catalog that could not be read is replaced only by a user who knows it.
        dialog.ReplaceQuestion = [this](const std::string& file) {
            const FileLoad* notRead = m_FilesRead.NotReadAt(file);
            return notRead ? NotReadReplaceQuestion("quick catalog", *notRead, "replace") : std::string();
        };
        path = dialog.Choose();
        return !path.isEmpty();
    };
}

int CQuickCatalogDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

void CQuickCatalogDlg::OnInitDialog() {
    // Each column is as wide as the wider of its title and a sample of its longest text.
    const QFontMetrics metrics(m_List->font());
    const char* const samples[] = {"NGC 123456789012345  ", "Planetary Neb  ", "88.8  ", "888.0'x888.0'  "};
    for (int c = 0; c < 4; ++c)
        m_List->setColumnWidth(c, std::max(metrics.horizontalAdvance(m_List->headerItem()->text(c)) + 24,
                                           metrics.horizontalAdvance(QString::fromLatin1(samples[c]))));
    SortColumn = 0;
    SortDirection = 1;
    if (!Path.empty()) {
        const std::string path = Path;
        FileLoad load;
        if (!LoadFile(path, false, &load)) {
            Entries.clear();
            m_List->clear();
            if (!load.MayBeWrittenOver()) {
                // Not read, or of a newer version: said now, and the file stays the catalogue's
                // (the chart goes on reading it), but no save goes over it.
                m_Load = load;
                ReportFileNotRead("quick catalog", load);
            } else if (load.Read()) {
                // Read, but no quick catalog: the dialog is untitled and never writes over it.
                Path.clear();
            }
        }
    }
    ShowCaption();
    Modified = 0;
    SortList();
}

void CQuickCatalogDlg::ShowCaption() {
    const QString name = Path.empty() ? tr("Untitled") : QFileInfo(PathText(Path)).fileName();
    setWindowTitle(tr("Quick Catalog - %1").arg(name));
}

// ---- Rows ----

void CQuickCatalogDlg::ShowRow(QTreeWidgetItem* row, const QuickCatalogEntry& entry) {
    m_Filling = true;
    row->setText(0, FromCp1252(entry.Name));
    row->setCheckState(0, entry.Show ? Qt::Checked : Qt::Unchecked);
    row->setText(1, QString::fromLatin1(DeepSkyTypeText(entry.Type)));
    row->setText(2, entry.Magnitude == 9999
                        ? QStringLiteral("---")
                        : QString::fromStdString(StrFormat("%.1lf", entry.Magnitude / 100.0)));
    row->setText(3, QuickCatalogSizeText(entry.MajorSize, entry.MinorSize));
    m_Filling = false;
}

QTreeWidgetItem* CQuickCatalogDlg::AddRow(int index) {
    auto* row = new QTreeWidgetItem;
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setData(0, Qt::UserRole, index);
    ShowRow(row, Entries[static_cast<size_t>(index)]);
    m_Filling = true;
    m_List->addTopLevelItem(row);
    m_Filling = false;
    return row;
}

QTreeWidgetItem* CQuickCatalogDlg::RowOf(int index) const {
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        if (EntryIndex(m_List->topLevelItem(i)) == index) return m_List->topLevelItem(i);
    return nullptr;
}

std::vector<QTreeWidgetItem*> CQuickCatalogDlg::SelectedRows() const {
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        if (m_List->topLevelItem(i)->isSelected()) rows.push_back(m_List->topLevelItem(i));
    return rows;
}

void CQuickCatalogDlg::OnItemChanged(QTreeWidgetItem* row, int column) {
    if (m_Filling || column != 0) return;
    const int index = EntryIndex(row);
    if (index < 0 || index >= static_cast<int>(Entries.size())) return;
    const uint8_t show = row->checkState(0) == Qt::Checked ? 1 : 0;
    QuickCatalogEntry& entry = Entries[static_cast<size_t>(index)];
    if (entry.Show == show) return;
    entry.Show = show;
    // The toggled row alone is selected.
    m_List->clearSelection();
    m_List->setCurrentItem(row);
    row->setSelected(true);
    Modified = 1;
}

// ---- Sorting ----

void CQuickCatalogDlg::SortByColumn(int column) {
    if (column == SortColumn)
        SortDirection = -SortDirection;
    else {
        SortColumn = column;
        SortDirection = 1;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SortList();
    QApplication::restoreOverrideCursor();
}

void CQuickCatalogDlg::SortList() {
    std::vector<QTreeWidgetItem*> rows;
    while (m_List->topLevelItemCount() > 0)
        rows.push_back(m_List->takeTopLevelItem(0));
    auto compare = [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const QuickCatalogEntry& x = Entries[static_cast<size_t>(EntryIndex(a))];
        const QuickCatalogEntry& y = Entries[static_cast<size_t>(EntryIndex(b))];
        int order = 0;
        switch (SortColumn) {
            case 0:
                order = FromCp1252(x.Name).compare(FromCp1252(y.Name), Qt::CaseInsensitive);
                break;
            case 1:
                order = QString::fromLatin1(DeepSkyTypeText(x.Type))
                            .compare(QString::fromLatin1(DeepSkyTypeText(y.Type)), Qt::CaseInsensitive);
                break;
            case 2:
                // Unknown magnitudes (9999) come after every known one.
                order = x.Magnitude - y.Magnitude;
                break;
            default:
                order = x.MajorSize < y.MajorSize ? -1 : x.MajorSize > y.MajorSize ? 1 : 0;
                break;
        }
        return order * SortDirection < 0;
    };
    std::stable_sort(rows.begin(), rows.end(), compare);
    m_Filling = true;
    for (QTreeWidgetItem* row : rows)
        m_List->addTopLevelItem(row);
    m_Filling = false;
}

// ---- Files ----

bool CQuickCatalogDlg::LoadFile(const std::string& path, bool messages, FileLoad* load) {
    std::vector<QuickCatalogEntry> read;
    FileLoad found;
    const QuickCatalogStatus status = ReadQuickCatalogFile(path, read, &found);
    if (load) *load = found;
    // The question before a save replaces a file says so of one that could not be read.
    m_FilesRead.Note(found);
    if (status != QuickCatalogStatus::Ok) {
        if (found.state == FileLoadState::Newer) {
            // A quick catalog this program cannot make sense of is still the user's: it becomes the
            // dialog's file, shown empty, and a change saved replaces it once the file as it is has
            // been kept beside it (SaveUserList).
            m_List->clear();
            Entries.clear();
            Path = path;
            m_Load = found;
            ShowCaption();
            Modified = 0;
        }
        if (messages) {
            const char* name = path.c_str();
            switch (status) {
                case QuickCatalogStatus::NotRead:
                    ShowMessage(StrFormat("Unable to open file\n\"%s\"\n%s", name, found.Reason().c_str()),
                                MsgIcon::Error);
                    break;
                case QuickCatalogStatus::TooNew:
                    ShowMessage(
                        StrFormat("\"%s\" has been created by a more recent\nversion of Corvex than this "
                                  "version.\nI don't know how to read this file!",
                                  name) +
                            "\n\n" + NewerFileSaveNote("quick catalog", found),
                        MsgIcon::Error);
                    break;
                case QuickCatalogStatus::Damaged:
                    ReportFileNotRead("quick catalog", found);
                    break;
                default:
                    ShowMessage(StrFormat("\"%s\" is not a Quick Catalog file", name), MsgIcon::Error);
                    break;
            }
        }
        return false;
    }
    m_List->clear();
    Entries = std::move(read);
    for (size_t i = 0; i < Entries.size(); ++i)
        AddRow(static_cast<int>(i));
    Path = path;
    m_Load = found;
    ShowCaption();
    Modified = 0;
    return true;
}

bool CQuickCatalogDlg::WriteFile(bool replaceConfirmed) {
    const ListWriter write = [this](const std::string& file, FileSaveError* error) {
        return WriteQuickCatalogFile(file, Entries, error);
    };
    FileLoad load = m_Load;
    if (replaceConfirmed) {
        // The user chose the file in the save dialog and agreed there to replace it: that stands,
        // also for the file this dialog could not read. One it could not make sense of is still
        // kept as it is beside it first, as the message at its load said. The file this dialog read
        // or wrote itself is replaced as the dialog knows it: what another copy of the program saved
        // there since is kept beside it, and said.
        const bool known = load.path == Path && load.bytes &&
                           (load.state == FileLoadState::Read || load.state == FileLoadState::Newer);
        if (!known) load = FileLoad::ReplaceAgreed(Path);
        // A new file that took the catalogue earlier in the run gives way to the file chosen.
        ListFileIsItsOwnAgain(Path);
    }
    switch (SaveUserList("quick catalog", load, Path, write)) {
        case ListSave::Saved:
        case ListSave::KeptInNewFile:
            // The file that holds the catalogue now, as this save wrote it: the next save knows what
            // another copy of the program does to it meanwhile.
            m_Load = load;
            m_FilesRead.Saved(load);
            Modified = 0;
            return true;
        case ListSave::Declined:
        case ListSave::Failed:
            // Nothing written: the changes stay here, for the user to save elsewhere or drop.
            break;
    }
    return false;
}

bool CQuickCatalogDlg::ConfirmDiscard() {
    if (!Modified) return true;
    if (!Path.empty()) return WriteFile();
    const MsgAnswer answer = ShowMessage(kUntitledDiscard, MsgIcon::Question, MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::Cancel) return false;
    // A catalogue the user wanted kept is not dropped when it was not saved after all.
    if (answer == MsgAnswer::Yes) return OnSave();
    return true;
}

void CQuickCatalogDlg::OnNew() {
    if (!ConfirmDiscard()) return;
    m_List->clear();
    Entries.clear();
    Path.clear();
    ShowCaption();
    Modified = 0;
}

void CQuickCatalogDlg::OnOpen() {
    if (!ConfirmDiscard()) return;
    const QString folder = PathText(GetProfileString("Paths", "QuickCat", ""));
    QString chosen;
    if (!ChooseOpenFile || !ChooseOpenFile(folder, chosen)) return;
    WriteProfileString("Paths", "QuickCat", PathBytes(QFileInfo(chosen).absolutePath()));
    if (LoadFile(PathBytes(chosen), true)) SortList();
}

bool CQuickCatalogDlg::OnSave() {
    const QString start = Path.empty() ? PathText(GetProfileString("Paths", "QuickCat", "")) : PathText(Path);
    QString chosen;
    if (!ChooseSaveFile || !ChooseSaveFile(start, chosen)) return false;
    WriteProfileString("Paths", "QuickCat", PathBytes(QFileInfo(chosen).absolutePath()));
    // Qt's save dialog asks before it hands back a file that is there.
    const bool replaceConfirmed = QFileInfo::exists(chosen);
    const std::string previous = Path;
    Path = PathBytes(chosen);
    if (!WriteFile(replaceConfirmed)) {
        Path = previous;
        return false;
    }
    ShowCaption();
    return true;
}

// ---- Entries ----

void CQuickCatalogDlg::OnAdd() {
    CQuickCatalogEntryDlg dlg(this);
    dlg.Fields = QuickCatalogEntryFields{};
    dlg.Fields.Name = "New object";
    dlg.IsNew = true;
    if (dlg.exec() != QDialog::Accepted) return;
    Entries.push_back(EntryFromFields(dlg.Fields, 1));
    QTreeWidgetItem* row = AddRow(static_cast<int>(Entries.size()) - 1);
    SortList();
    m_List->clearSelection();
    m_List->setCurrentItem(row);
    row->setSelected(true);
    m_List->scrollToItem(row);
    Modified = 1;
}

void CQuickCatalogDlg::OnEdit() {
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.size() != 1) {
        ShowMessage(rows.empty() ? kEditNone : kEditMany, MsgIcon::Error);
        return;
    }
    QTreeWidgetItem* row = rows.front();
    QuickCatalogEntry& entry = Entries[static_cast<size_t>(EntryIndex(row))];
    CQuickCatalogEntryDlg dlg(this);
    dlg.Fields = FieldsFromEntry(entry);
    if (dlg.exec() != QDialog::Accepted) return;
    entry = EntryFromFields(dlg.Fields, entry.Show);
    ShowRow(row, entry);
    SortList();
    m_List->setCurrentItem(row);
    row->setSelected(true);
    Modified = 1;
}

void CQuickCatalogDlg::OnDelete() {
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.empty()) {
        ShowMessage(kDeleteNone, MsgIcon::Error);
        return;
    }
    MsgAnswer answer;
    if (rows.size() == 1) {
        const QuickCatalogEntry& entry = Entries[static_cast<size_t>(EntryIndex(rows.front()))];
        answer = ShowMessage(StrFormat("Delete \"%s\" from the catalog?", Cp1252ToUtf8(entry.Name).c_str()),
                             MsgIcon::Question, MsgButtons::YesNo);
    } else {
        answer =
            ShowMessage(StrFormat("There are currently %1d items selected in the catalog.\nDo you want to "
                                  "delete all the selected items?",
                                  static_cast<int>(rows.size())),
                        MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No);
    }
    if (answer != MsgAnswer::Yes) return;
    for (QTreeWidgetItem* row : rows) {
        const int index = EntryIndex(row);
        Entries.erase(Entries.begin() + index);
        delete row;
        // The rows after the removed entry name entries one place earlier now.
        for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
            QTreeWidgetItem* other = m_List->topLevelItem(i);
            if (EntryIndex(other) > index) other->setData(0, Qt::UserRole, EntryIndex(other) - 1);
        }
    }
    SortList();
    Modified = 1;
}

void CQuickCatalogDlg::OnGoto() {
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.size() != 1) {
        ShowMessage(rows.empty() ? kGotoNone : kGotoMany, MsgIcon::Error);
        return;
    }
    GotoIndex = EntryIndex(rows.front());
    GotoRequested = 1;
    accept();
}

void CQuickCatalogDlg::accept() {
    if (Modified) {
        bool stay = false;
        if (Path.empty()) {
            // OK stays open after the save, for the user to see the new name; a Goto goes on to
            // the entry once the catalogue is saved, and goes without saving after No.
            if (ShowMessage(kUntitledOnExit, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes)
                stay = !OnSave() || !GotoRequested;
        } else {
            stay = !WriteFile();
        }
        if (stay) {
            // A Goto that did not close the dialog is not remembered for a later OK.
            GotoRequested = 0;
            return;
        }
    }
    if (!Path.empty()) WriteProfileString("QuickCat", "Path", Path);
    QDialog::accept();
}

// ---- The chart's entry ----

bool CQuickCatalog::ShowDialog(QWidget* parent, const FontTable& fonts, CObserverDoc& observer,
                               CSolarSystem* solarSystem, int& gotoRequested, double& ra, double& dec) {
    gotoRequested = 0;
    CQuickCatalogDlg dlg(parent);
    const int dpiY = parent ? parent->logicalDpiY() : 96;
    dlg.List()->setFont(FontFromLogFont(fonts[kFontReportText], dpiY));
    dlg.Path = Path;
    const int result = dlg.exec();
    Path = dlg.Path;
    if (result != QDialog::Accepted) return false;
    // The entry is the dialog's own: an untitled catalogue the user chose not to save has no file
    // to read it from, and a saved one holds the same entry at the same index.
    if (dlg.GotoRequested && dlg.GotoIndex >= 0 && dlg.GotoIndex < static_cast<int>(dlg.Entries.size())) {
        EntryJ2000Position(dlg.Entries[static_cast<size_t>(dlg.GotoIndex)], observer, ra, dec);
        MeanToApparent(observer, solarSystem, ra, dec, 0);
        gotoRequested = 1;
    }
    return true;
}
