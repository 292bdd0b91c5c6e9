#include "ReportOptionsDlg.h"

#include "Codec.h"
#include "DialogControls.h"
#include "FileLoad.h"
#include "MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

std::function<void()> CReportOptionsDlg::Beep = [] { QApplication::beep(); };

namespace {

// The stored sets, as the messages name them.
constexpr const char* kSetFile = "report item file";

QTreeWidget* MakeItemList(int id, const QString& heading, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString("list%1").arg(id));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({heading});
    list->header()->setStretchLastSection(true);
    return list;
}

QTreeWidgetItem* ItemRow(const char* name, int16_t item) {
    auto* row = new QTreeWidgetItem(QStringList{name});
    row->setData(0, Qt::UserRole, static_cast<int>(item));
    return row;
}

}  // namespace

CReportOptionsDlg::CReportOptionsDlg(ReportKind kind, QWidget* parent, const std::string& title, int mode,
                                     const std::vector<int16_t>& items)
    : QDialog(parent), m_Kind(kind) {
    setWindowTitle(kind == ReportKind::Observations ? tr("Observation Report Options")
                                                    : tr("Target List Report Options"));
    auto* layout = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    auto* titleCaption = new QLabel(tr("Report &title:"), this);
    titleRow->addWidget(titleCaption);
    m_Title = MakeEdit(IDC_TITLE, this, 200);
    titleCaption->setBuddy(m_Title);
    m_Title->setMaxLength(kind == ReportKind::Observations ? 79 : 255);
    m_Title->setText(QString::fromStdString(title));
    titleRow->addWidget(m_Title, 1);
    layout->addLayout(titleRow);
    m_All = MakeRadio(IDC_ALL, tr("Report &all items"), this);
    m_Selected = MakeRadio(IDC_SELECTED, tr("Report only the &selected items"), this);
    (mode == 1 ? m_Selected : m_All)->setChecked(true);
    layout->addWidget(m_All);
    layout->addWidget(m_Selected);

    auto* setRow = new QHBoxLayout;
    auto* setsCaption = new QLabel(tr("Stored item &lists:"), this);
    setRow->addWidget(setsCaption);
    m_Sets = new QComboBox(this);
    setsCaption->setBuddy(m_Sets);
    m_Sets->setObjectName("combo505");
    m_Sets->setEditable(true);
    setRow->addWidget(m_Sets, 1);
    QPushButton* save = MakeButton(IDC_SAVE, tr("Sa&ve"), this);
    setRow->addWidget(save);
    layout->addLayout(setRow);

    auto* lists = new QGridLayout;
    m_Available = MakeItemList(IDC_AVAILABLE, tr("Available items"), this);
    m_Chosen = MakeItemList(IDC_CHOSEN, tr("Items in the report"), this);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    m_Available->setFont(font);
    m_Chosen->setFont(font);
    auto* middle = new QVBoxLayout;
    QPushButton* add = MakeButton(IDC_ADD, ">>", this);
    QPushButton* remove = MakeButton(IDC_REMOVE, "<<", this);
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    QPushButton* up = MakeButton(IDC_UP, tr("Move &Up"), this);
    QPushButton* down = MakeButton(IDC_DOWN, tr("Move &Down"), this);
    right->addStretch();
    right->addWidget(up);
    right->addWidget(down);
    right->addStretch();
    lists->addWidget(m_Available, 0, 0);
    lists->addLayout(middle, 0, 1);
    lists->addWidget(m_Chosen, 0, 2);
    lists->addLayout(right, 0, 3);
    layout->addLayout(lists, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CReportOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    for (int i = 0; i < ReportItemCount(kind); ++i)
        m_Available->addTopLevelItem(ItemRow(FindReportItem(kind, i)->listName, static_cast<int16_t>(i)));
    m_Available->setCurrentItem(m_Available->topLevelItem(0));
    for (int16_t item : items)
        AppendChosen(item);
    RefreshSets();
    m_Sets->setCurrentIndex(-1);
    m_Sets->setEditText(QString());

    connect(add, &QPushButton::clicked, this, &CReportOptionsDlg::OnAdd);
    connect(m_Available, &QTreeWidget::itemDoubleClicked, this, &CReportOptionsDlg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CReportOptionsDlg::OnRemove);
    connect(m_Chosen, &QTreeWidget::itemDoubleClicked, this, &CReportOptionsDlg::OnRemove);
    connect(up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(down, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(save, &QPushButton::clicked, this, &CReportOptionsDlg::OnSave);
    connect(m_Sets, &QComboBox::activated, this, [this](int index) {
        if (!m_Loading && index >= 0) LoadSet(Utf8ToCp1252(m_Sets->itemText(index).toStdString()));
    });
    AskSetName = [this] {
        CReportNameDlg dlg(this);
        return dlg.exec() == QDialog::Accepted ? dlg.Name : std::string();
    };
    resize(620, 440);
}

void CReportOptionsDlg::AppendChosen(int16_t item) {
    // A number outside the vocabulary (a hand-made file) is left out.
    if (const ReportItemName* names = FindReportItem(m_Kind, item))
        m_Chosen->addTopLevelItem(ItemRow(names->listName, item));
}

std::vector<int16_t> CReportOptionsDlg::ChosenItems() const {
    std::vector<int16_t> items;
    for (int i = 0; i < m_Chosen->topLevelItemCount(); ++i)
        items.push_back(static_cast<int16_t>(m_Chosen->topLevelItem(i)->data(0, Qt::UserRole).toInt()));
    return items;
}

void CReportOptionsDlg::RefreshSets() {
    m_Loading = true;
    const QString text = m_Sets->currentText();
    m_Sets->clear();
    for (const std::string& name : ListReportSets(m_Kind))
        m_Sets->addItem(QString::fromStdString(Cp1252ToUtf8(name)));
    m_Sets->setEditText(text);
    m_Loading = false;
}

void CReportOptionsDlg::OnAdd() {
    QTreeWidgetItem* item = m_Available->currentItem();
    if (!item || !item->isSelected()) {
        if (Beep) Beep();
        return;
    }
    AppendChosen(static_cast<int16_t>(item->data(0, Qt::UserRole).toInt()));
    m_Modified = true;
}

void CReportOptionsDlg::OnRemove() {
    QTreeWidgetItem* item = m_Chosen->currentItem();
    if (!item || !item->isSelected()) {
        if (Beep) Beep();
        return;
    }
    const int at = m_Chosen->indexOfTopLevelItem(item);
    delete m_Chosen->takeTopLevelItem(at);
    const int count = m_Chosen->topLevelItemCount();
    if (count > 0) {
        QTreeWidgetItem* next = m_Chosen->topLevelItem(std::min(at, count - 1));
        m_Chosen->setCurrentItem(next);
        next->setSelected(true);
    }
    m_Modified = true;
}

void CReportOptionsDlg::OnMove(int step) {
    QTreeWidgetItem* item = m_Chosen->currentItem();
    const int at = item && item->isSelected() ? m_Chosen->indexOfTopLevelItem(item) : -1;
    const int to = at + step;
    if (at < 0 || to < 0 || to >= m_Chosen->topLevelItemCount()) {
        if (Beep) Beep();
        return;
    }
    m_Chosen->takeTopLevelItem(at);
    m_Chosen->insertTopLevelItem(to, item);
    m_Chosen->setCurrentItem(item);
    item->setSelected(true);
    m_Chosen->setFocus();
    m_Modified = true;
}

bool CReportOptionsDlg::WriteSet(const std::string& name, bool askOverwrite) {
    const std::string shown = Cp1252ToUtf8(name);
    // For a name no file can have: the advice about the characters of file names.
    const std::string nameRefused =
        "Unable to create the report item file\n\"" + shown +
        "\". Please make sure that you haven't\nused any character which is illegal "
        "in a filename,\nsuch as \"/\", \"\\\", \">\", \"<\".";
    if (!IsValidReportSetName(name)) {
        ShowMessage(nameRefused, MsgIcon::Error);
        return false;
    }
    const std::string path = ReportSetPath(m_Kind, name);
    const std::vector<int16_t> items = ChosenItems();
    const ListWriter write = [&items](const std::string& file, FileSaveError* error) {
        return WriteReportItemFile(file, items, error);
    };
    // What this dialog knows of the file that holds the set this run; the save brings it up to date.
    FileLoad& load = m_FilesRead.LoadOf(path);
    ListSave saved = ListSave::Failed;
    if (askOverwrite) {
        // A set named at Save, or named for the list before another is loaded: one that is there
        // is replaced only with the user's word, and then it is, whatever this dialog made of it.
        if (!m_FilesRead.MayReplace(
                kSetFile, path,
                "The report item file \"" + shown + "\"\nalready exists. Do you want to overwrite it?"))
            return false;
        saved = SaveNamedListFile(kSetFile, load, path, shown, write, nameRefused);
    } else {
        // The current set, saved as it is before another is loaded, without a question: a set this
        // dialog could not read, or that refuses the save, is left as it is and the list goes to a
        // new file beside it with the user's word; that file holds the set for the rest of the run.
        saved = SaveUserList(kSetFile, load, path, write);
    }
    if (!ListSaved(saved)) return false;
    // The file that holds the set now, as the save wrote it.
    m_FilesRead.Saved(load);
    m_Modified = false;
    m_CurrentSet = name;
    RefreshSets();
    return true;
}

void CReportOptionsDlg::OnSave() {
    const std::string name = Utf8ToCp1252(m_Sets->currentText().toStdString());
    if (name.empty()) {
        ShowMessage("Please enter a name for this item selection\nbefore clicking the \"Save\" button.",
                    MsgIcon::Error);
        return;
    }
    if (m_Chosen->topLevelItemCount() == 0) {
        ShowMessage("Please select items for inclusion\nin the report before clicking\nthe \"Save\" button.",
                    MsgIcon::Error);
        return;
    }
    WriteSet(name, true);
}

void CReportOptionsDlg::LoadSet(const std::string& name) {
    // A changed list is offered for saving first; Cancel in the naming dialog abandons the load.
    while (m_Modified) {
        if (ShowMessage(
                "The list of selected items has changed.\nWould you like to save the current list\nbefore "
                "loading the new item list?",
                MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
            break;
        std::string target = m_CurrentSet;
        const bool isNew = target.empty();
        if (isNew) {
            target = AskSetName ? AskSetName() : std::string();
            if (target.empty()) return;
        }
        if (WriteSet(target, isNew)) break;
        m_CurrentSet.clear();  // asked for again on the next round
    }
    std::vector<int16_t> items;
    const FileLoad load = LoadReportSet(m_Kind, name, items);
    // A set that is there but could not be read is not written over by a save of this dialog.
    m_FilesRead.Note(load);
    if (!load.Read()) {
        // The items shown stay. The file with its folder (the one read: the user's set, the new
        // file it went to this run, or the shipped set), and the system's reason on a line of its own.
        std::string text = "Unable to open the report item file\n\"" +
                           (load.path.empty() ? Cp1252ToUtf8(name) : load.path) + "\"";
        if (load.code != 0) {
            text += '\n';
            text += load.Reason();
        }
        ShowMessage(text, MsgIcon::Error);
        return;
    }
    m_Chosen->clear();
    for (int16_t item : items)
        AppendChosen(item);
    m_Modified = false;
    m_CurrentSet = name;
}

void CReportOptionsDlg::accept() {
    if (m_Chosen->topLevelItemCount() == 0) {
        ShowMessage("You must select at least one item\nfor display in the report!", MsgIcon::Error);
        return;
    }
    Items = ChosenItems();
    Title = m_Title->text().toStdString();
    Mode = m_Selected->isChecked() ? 1 : 0;
    QDialog::accept();
}

CReportNameDlg::CReportNameDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Save Item List"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(tr("Enter the name under which the current item list is to be saved:"), this));
    m_Name = MakeEdit(253, this, 200);
    m_Name->setMaxLength(255);
    layout->addWidget(m_Name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CReportNameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CReportNameDlg::accept() {
    Name = Utf8ToCp1252(m_Name->text().toStdString());
    QDialog::accept();
}
