#include "EclipseLinesDlg.h"

#include "DialogControls.h"
#include "EclipseLineNameDlg.h"
#include "EclipseNumberDlg.h"
#include "FileLoad.h"
#include "Format.h"
#include "KeptWork.h"
#include "MessageBox.h"
#include "Utility.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const char* const kExtension = ".EclipseLine";
constexpr int kExtensionLength = 12;

// What the two number dialogs start from: the last values entered in this run of the program.
int g_lastMagnitude = 50;
int g_lastInterval = 60;

QTreeWidget* MakeLineList(int id, const QString& title, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("list%1").arg(id));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels({title});
    list->header()->setStretchLastSection(true);
    list->header()->setSectionsClickable(false);
    return list;
}

QTreeWidgetItem* LineItem(const EclipseLineEntry& entry) {
    auto* item = new QTreeWidgetItem({QString::fromStdString(EclipseLineText(entry))});
    item->setData(0, Qt::UserRole, EclipseLineItemValue(entry));
    return item;
}

std::string Quoted(const char* format, const std::string& path) {
    return StrFormat(format, path.c_str());
}

// The stored lists, as the messages name them.
constexpr const char* kListFile = "eclipse line file";

// For a name no file can have: the advice about the characters of file names.
constexpr const char* kCreateFailed =
    "Unable to create the eclipse line file\n\"%s\". Please make sure that you haven't\nused any character "
    "which is illegal in a filename,\nsuch as \"/\", \"\\\", \">\", \"<\".";
}  // namespace

std::function<void()> CEclipseLinesDlg::Beep = [] { QApplication::beep(); };

CEclipseLinesDlg::CEclipseLinesDlg(QWidget* parent) : QDialog(parent), Folder(GetUserDataFolder()) {
    setObjectName("EclipseLinesDlg");
    setWindowTitle(tr("Eclipse Lines"));
    m_Available = MakeLineList(184, tr("Available Lines"), this);
    m_Selected = MakeLineList(594, tr("Selected Lines"), this);
    const EclipseLineEntry kinds[] = {
        {kLineCentral, 0},       {kLineTotalLimits, 0}, {kLinePartialLimits, 0}, {kLineHorizonMaximum, 0},
        {kLineRisingSetting, 0}, {kLineMagnitude, 0},   {kLineOutlines, 0}};
    const char* const texts[] = {
        "Central line",           "Limits of total eclipse", "Limits of partial eclipse",
        "Max eclipse on horizon", "Rising/setting curves",   "Line of equal magnitude",
        "Outline curves"};
    for (int i = 0; i < 7; ++i) {
        auto* item = new QTreeWidgetItem({tr(texts[i])});
        item->setData(0, Qt::UserRole, static_cast<int>(kinds[i].type));
        m_Available->addTopLevelItem(item);
    }
    connect(m_Available, &QTreeWidget::itemDoubleClicked, this, [this] { OnAdd(); });
    connect(m_Selected, &QTreeWidget::itemDoubleClicked, this, [this] { OnRemove(); });

    QPushButton* add = MakeButton(502, QStringLiteral(">>"), this);
    QPushButton* remove = MakeButton(503, QStringLiteral("<<"), this);
    QPushButton* save = MakeButton(506, tr("&Save"), this);
    for (QPushButton* b : {add, remove, save})
        b->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &CEclipseLinesDlg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CEclipseLinesDlg::OnRemove);
    connect(save, &QPushButton::clicked, this, &CEclipseLinesDlg::OnSave);

    m_Names = new QComboBox(this);
    m_Names->setObjectName("combo505");
    m_Names->setEditable(true);
    m_Names->setInsertPolicy(QComboBox::NoInsert);
    connect(m_Names, &QComboBox::activated, this,
            [this](int index) { OnChooseList(m_Names->itemText(index)); });

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_Available, 1);
    lists->addLayout(middle);
    lists->addWidget(m_Selected, 1);
    auto* stored = new QHBoxLayout;
    stored->addWidget(new QLabel(tr("Stored lists:"), this));
    stored->addWidget(m_Names, 1);
    stored->addWidget(save);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(stored);
    layout->addWidget(buttons);
    resize(520, 340);
}

int CEclipseLinesDlg::exec() {
    m_Available->setCurrentItem(m_Available->topLevelItem(0));
    FillSelected(Lines);
    m_Names->clear();
    const QStringList files = QDir(QString::fromStdString(Folder))
                                  .entryList({QStringLiteral("*") + kExtension}, QDir::Files, QDir::Name);
    // The new file another copy reserved for a list, while its question is open, is no list yet.
    for (const QString& file : files)
        if (file.endsWith(QLatin1String(kExtension), Qt::CaseSensitive) &&
            !IsUnwrittenReservation(Folder + file.toStdString()))
            m_Names->addItem(file.left(file.size() - kExtensionLength));
    m_Names->setCurrentIndex(-1);
    m_Names->setEditText(QString());
    m_CurrentName.clear();
    m_Changed = false;
    return QDialog::exec();
}

void CEclipseLinesDlg::FillSelected(const std::vector<EclipseLineEntry>& lines) {
    m_Selected->clear();
    // An entry no list control can carry (a foreign type or a parameter outside 0..99) is left out.
    for (const EclipseLineEntry& entry : lines)
        if (IsEclipseLineEntryValid(entry)) m_Selected->addTopLevelItem(LineItem(entry));
}

std::vector<EclipseLineEntry> CEclipseLinesDlg::SelectedLines() const {
    std::vector<EclipseLineEntry> lines;
    for (int i = 0; i < m_Selected->topLevelItemCount(); ++i)
        lines.push_back(EclipseLineFromItemValue(m_Selected->topLevelItem(i)->data(0, Qt::UserRole).toInt()));
    return lines;
}

void CEclipseLinesDlg::OnAdd() {
    QTreeWidgetItem* chosen = m_Available->currentItem();
    if (!chosen || !chosen->isSelected()) return Beep();
    EclipseLineEntry entry{static_cast<int16_t>(chosen->data(0, Qt::UserRole).toInt()), 0};
    if (entry.type == kLineMagnitude) {
        CEclipseMagnitudeDlg ask(this);
        ask.Value = g_lastMagnitude;
        if (ask.exec() != QDialog::Accepted) return;
        g_lastMagnitude = ask.Value;
        entry.parameter = static_cast<int16_t>(ask.Value);
    } else if (entry.type == kLineOutlines) {
        CEclipseIntervalDlg ask(this);
        ask.Value = g_lastInterval;
        if (ask.exec() != QDialog::Accepted) return;
        g_lastInterval = ask.Value;
        entry.parameter = static_cast<int16_t>(ask.Value);
    }
    const int value = EclipseLineItemValue(entry);
    const bool outline = entry.type == kLineOutlines;
    for (int i = 0; i < m_Selected->topLevelItemCount(); ++i) {
        const int there = m_Selected->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        if (there == value || (outline && there >= 200 && there <= 299)) {
            ShowMessage("This line is already on the map", MsgIcon::Error);
            return;
        }
    }
    m_Selected->addTopLevelItem(LineItem(entry));
    m_Changed = true;
}

void CEclipseLinesDlg::OnRemove() {
    QTreeWidgetItem* chosen = m_Selected->currentItem();
    if (!chosen || !chosen->isSelected()) return Beep();
    delete chosen;
    m_Changed = true;
}

std::string CEclipseLinesDlg::PathOf(const QString& name) const {
    return Folder + name.toStdString() + kExtension;
}

CEclipseLinesDlg::WriteResult CEclipseLinesDlg::WriteList(const QString& name, bool askOverwrite) {
    const std::string path = PathOf(name);
    // A name that is not a plain file name in the folder (".", "..", a '/') would write elsewhere.
    if (!IsEclipseLineListName(name.toStdString())) {
        ShowMessage(Quoted(kCreateFailed, path), MsgIcon::Error);
        return WriteResult::Failed;
    }
    const std::vector<EclipseLineEntry> lines = SelectedLines();
    const ListWriter write = [&lines](const std::string& file, FileSaveError* error) {
        return WriteEclipseLineFile(file, lines, error);
    };
    // What this dialog knows of the file that holds the list this run; the save brings it up to date.
    FileLoad& load = m_FilesRead.LoadOf(path);
    ListSave saved = ListSave::Failed;
    if (askOverwrite) {
        if (!m_FilesRead.MayReplace(
                kListFile, path,
                Quoted("The eclipse line file \"%s\"\nalready exists. Do you want to overwrite it?", path)))
            return WriteResult::Declined;
        saved =
            SaveNamedListFile(kListFile, load, path, name.toStdString(), write, Quoted(kCreateFailed, path));
    } else {
        // The list's own name, asked nothing: a file this dialog could not read since, or that
        // refuses the save, is left as it is, and the list goes to a new file beside it with the
        // user's word; that file holds the list for the rest of the run.
        saved = SaveUserList(kListFile, load, path, write);
    }
    if (!ListSaved(saved)) return WriteResult::Failed;
    // The file that holds the list now, as the save wrote it.
    m_FilesRead.Saved(load);
    Stored(name);
    return WriteResult::Written;
}

void CEclipseLinesDlg::Stored(const QString& name) {
    m_Changed = false;
    m_CurrentName = name;
    if (m_Names->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) m_Names->addItem(name);
}

void CEclipseLinesDlg::OnSave() {
    const QString name = m_Names->currentText();
    if (name.isEmpty()) {
        ShowMessage("Please enter a name for this line selection\nbefore clicking the \"Save\" button.",
                    MsgIcon::Error);
        return;
    }
    WriteList(name, true);
    m_Names->setEditText(name);
}

bool CEclipseLinesDlg::SaveBeforeLoad() {
    for (;;) {
        QString name = m_CurrentName;
        const bool typed = name.isEmpty();
        if (typed) {
            CEclipseLineNameDlg ask(this);
            do {
                if (ask.exec() != QDialog::Accepted) return false;  // the way out of the loop
            } while (ask.Name.isEmpty());
            name = ask.Name;
        }
        // The list's own name was written or read a moment ago: no question about overwriting it.
        if (WriteList(name, typed) == WriteResult::Written) return true;
        m_CurrentName.clear();
    }
}

void CEclipseLinesDlg::OnChooseList(const QString& name) {
    if (m_Changed &&
        ShowMessage("The list of lines has changed.\nWould you like to save the current list\n"
                    "before loading the new item list?",
                    MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes &&
        !SaveBeforeLoad()) {
        m_Names->setEditText(m_CurrentName);
        return;
    }
    const std::string path = PathOf(name);
    std::vector<EclipseLineEntry> lines;
    FileLoad load;  // a name refused before any read gives no reason
    const bool read = IsEclipseLineListName(name.toStdString()) && ReadEclipseLineFile(path, lines, &load);
    // The question before a save replaces a list says so of one that could not be read; a save
    // under the current name never writes over it.
    m_FilesRead.Note(load);
    if (!read) {
        // A file that was there but could not be read says why, in the system's words. The list
        // shown stays the user's, under its own name: a save goes there, not over the file that
        // was not read.
        std::string text = Quoted("Unable to open the eclipse line file\n\"%s\"", path);
        if (!load.Read() && load.code != 0) {
            text += '\n';
            text += load.Reason();
        }
        ShowMessage(text, MsgIcon::Error);
        m_Names->setEditText(m_CurrentName);
        return;
    }
    FillSelected(lines);
    m_Changed = false;
    m_CurrentName = name;
    m_Names->setEditText(name);
}

void CEclipseLinesDlg::accept() {
    Lines = SelectedLines();
    QDialog::accept();
}
