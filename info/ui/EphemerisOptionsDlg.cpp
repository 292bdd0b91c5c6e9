#include "EphemerisOptionsDlg.h"

#include "CalculationTools.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "EphemerisTable.h"
#include "FileLoad.h"
#include "Format.h"
#include "MessageBox.h"
#include "UpDown.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kMaxField = 9999;
constexpr int kMaxTitle = 128;
constexpr int kMaxSelectionName = 250;

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

QListWidgetItem* ItemOf(int id) {
    auto* item = new QListWidgetItem(QString::fromUtf8(EphemerisItemName(id)));
    item->setData(Qt::UserRole, id);
    return item;
}

// The item files, as the messages name them.
constexpr const char* kItemFile = "ephemeris item file";

// For a name no file can have: the advice about the characters of file names.
std::string CannotCreate(const std::string& file) {
    return StrFormat(
        "Unable to create the ephemeris item file\n\"%s\". Please make sure that you haven't\nused any "
        "character which is illegal in a filename,\nsuch as \"/\", \"\\\", \">\", \"<\".",
        file.c_str());
}

}  // namespace

std::function<void()> CEphemerisOptionsDlg::Beep = [] { QApplication::beep(); };

// ---- The name dialog ----

CEphemerisListNameDlg::CEphemerisListNameDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EphemerisListNameDlg"));
    setWindowTitle(tr("Item Selection Name"));
    m_Name = MakeEdit(IDC_EPH_LIST_NAME, this, 240);
    m_Name->setMaxLength(kMaxSelectionName);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Name of the item selection:"), this));
    layout->addWidget(m_Name);
    layout->addWidget(buttons);
}

QString CEphemerisListNameDlg::Name() const {
    return m_Name->text();
}

// ---- The options ----

CEphemerisOptionsDlg::CEphemerisOptionsDlg(CEphemerisTable& table, QWidget* parent)
    : QDialog(parent), m_Table(table) {
    setObjectName(QStringLiteral("EphemerisOptionsDlg"));
    setWindowTitle(tr("Ephemeris Options"));

    m_Title = MakeEdit(IDC_EPH_TITLE, this, 360);
    m_Title->setMaxLength(kMaxTitle);
    m_Date = new CDateEntry(
        {IDC_EPH_DAY, 0, IDC_EPH_MONTH, IDC_EPH_MONTH_SPIN, IDC_EPH_YEAR, 0, IDC_EPH_ERA, IDC_EPH_ERA_SPIN},
        1, kMaxField, this);
    m_Time = new CTimeEntry({IDC_EPH_HOUR, 0, IDC_EPH_MINUTE, 0, IDC_EPH_SECOND, 0}, this);

    auto* start = new QGroupBox(tr("Start"), this);
    auto* startGrid = new QGridLayout(start);
    startGrid->addWidget(new QLabel(tr("Date"), start), 0, 0);
    startGrid->addWidget(m_Date, 0, 1);
    startGrid->addWidget(new QLabel(tr("Time"), start), 1, 0);
    startGrid->addWidget(m_Time, 1, 1);

    auto* interval = new QGroupBox(tr("Interval"), this);
    auto* intervalRow = new QHBoxLayout(interval);
    const int intervalIds[4] = {IDC_EPH_INTERVAL_DAYS, IDC_EPH_INTERVAL_HOURS, IDC_EPH_INTERVAL_MINUTES,
                                IDC_EPH_INTERVAL_SECONDS};
    const char* intervalNames[4] = {"Days", "Hours", "Minutes", "Seconds"};
    for (int i = 0; i < 4; ++i) {
        CUpDown* spin = nullptr;
        intervalRow->addWidget(new QLabel(tr(intervalNames[i]), interval));
        intervalRow->addWidget(NumberField(intervalIds[i], 0, 0, kMaxField, interval, m_Interval[i], spin));
    }
    intervalRow->addStretch();
    CUpDown* entriesSpin = nullptr;
    auto* entriesRow = new QHBoxLayout;
    entriesRow->addWidget(new QLabel(tr("Number of entries"), this));
    entriesRow->addWidget(NumberField(IDC_EPH_ENTRIES, 0, 1, kMaxField, this, m_Entries, entriesSpin, 56));
    entriesRow->addStretch();

    auto* base = new QGroupBox(tr("Time base"), this);
    auto* baseRow = new QHBoxLayout(base);
    m_Base[0] = MakeRadio(IDC_EPH_LMT, tr("LMT"), base);
    m_Base[1] = MakeRadio(IDC_EPH_UT, tr("UT"), base);
    m_Base[2] = MakeRadio(IDC_EPH_TDT, tr("TDT"), base);
    for (QRadioButton* r : m_Base)
        baseRow->addWidget(r);
    auto* epoch = new QGroupBox(tr("Coordinates"), this);
    auto* epochRow = new QHBoxLayout(epoch);
    m_OfDate = MakeRadio(IDC_EPH_OF_DATE, tr("Of date"), epoch);
    m_J2000 = MakeRadio(IDC_EPH_J2000, tr("J2000.0"), epoch);
    epochRow->addWidget(m_OfDate);
    epochRow->addWidget(m_J2000);
    auto* choices = new QHBoxLayout;
    choices->addWidget(base);
    choices->addWidget(epoch);

    auto* items = new QGroupBox(tr("Items"), this);
    auto* itemsGrid = new QGridLayout(items);
    m_Selection = new QComboBox(items);
    m_Selection->setObjectName(QStringLiteral("combo%1").arg(IDC_EPH_SELECTION));
    m_Selection->setEditable(true);
    m_Selection->setInsertPolicy(QComboBox::NoInsert);
    m_Selection->lineEdit()->setMaxLength(kMaxSelectionName);
    auto* save = MakeButton(IDC_EPH_SAVE, tr("&Save"), items);
    m_Available = new QListWidget(items);
    m_Available->setObjectName(QStringLiteral("list%1").arg(IDC_EPH_AVAILABLE));
    m_Selected = new QListWidget(items);
    m_Selected->setObjectName(QStringLiteral("list%1").arg(IDC_EPH_SELECTED));
    for (QListWidget* list : {m_Available, m_Selected})
        list->setMinimumSize(260, 220);
    auto* add = MakeButton(IDC_EPH_ADD, QStringLiteral(">>"), items);
    auto* remove = MakeButton(IDC_EPH_REMOVE, QStringLiteral("<<"), items);
    auto* up = MakeButton(IDC_EPH_UP, tr("Move &up"), items);
    auto* down = MakeButton(IDC_EPH_DOWN, tr("Move &down"), items);
    auto* stored = new QHBoxLayout;
    stored->addWidget(new QLabel(tr("Stored selection"), items));
    stored->addWidget(m_Selection, 1);
    stored->addWidget(save);
    itemsGrid->addLayout(stored, 0, 0, 1, 3);
    itemsGrid->addWidget(new QLabel(tr("Available items"), items), 1, 0);
    itemsGrid->addWidget(new QLabel(tr("Selected items"), items), 1, 2);
    itemsGrid->addWidget(m_Available, 2, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {add, remove, up, down})
        moves->addWidget(b);
    moves->addStretch();
    itemsGrid->addLayout(moves, 2, 1);
    itemsGrid->addWidget(m_Selected, 2, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(tr("Title"), this));
    titleRow->addWidget(m_Title, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(titleRow);
    layout->addWidget(start);
    layout->addWidget(interval);
    layout->addLayout(entriesRow);
    layout->addLayout(choices);
    layout->addWidget(items, 1);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CEphemerisOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &CEphemerisOptionsDlg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CEphemerisOptionsDlg::OnRemove);
    connect(up, &QPushButton::clicked, this, &CEphemerisOptionsDlg::OnMoveUp);
    connect(down, &QPushButton::clicked, this, &CEphemerisOptionsDlg::OnMoveDown);
    connect(save, &QPushButton::clicked, this, &CEphemerisOptionsDlg::OnSave);
    connect(m_Available, &QListWidget::itemDoubleClicked, this, [this] { OnAdd(); });
    connect(m_Selected, &QListWidget::itemDoubleClicked, this, [this] { OnRemove(); });
    connect(m_Selection, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { OnSelectionChosen(m_Selection->itemText(index)); });

    // The settings in.
    m_Title->setText(Utf8(table.Title));
    m_Date->SetDate(table.StartYear, table.StartMonth, table.StartDay);
    m_Time->SetTime(table.StartHour, table.StartMinute, table.StartSecond);
    const int intervals[4] = {table.IntervalDays, table.IntervalHours, table.IntervalMinutes,
                              table.IntervalSeconds};
    for (int i = 0; i < 4; ++i)
        m_Interval[i]->setText(QString::number(intervals[i]));
    m_Entries->setText(QString::number(table.Entries));
    m_Base[std::clamp(table.Base, 0, 2)]->setChecked(true);
    (table.EpochJ2000 ? m_J2000 : m_OfDate)->setChecked(true);
    for (int id = 0; id < kEphemerisColumnCount; ++id)
        m_Available->addItem(ItemOf(id));
    m_Available->setCurrentRow(0);
    SetSelected(table.Columns, -1);
    for (const std::string& name : ListEphemerisItemFiles())
        m_Selection->addItem(Utf8(name));
    // "default.eph" as the table found it when it was built: one it could not read (said as the
    // options opened) is named so by the question before a save replaces it.
    m_FilesRead.Note(table.DefaultLoad());
    m_Selection->setCurrentIndex(-1);
    m_Selection->setEditText(QString());
}

std::vector<int16_t> CEphemerisOptionsDlg::SelectedIds() const {
    std::vector<int16_t> ids;
    for (int i = 0; i < m_Selected->count(); ++i)
        ids.push_back(static_cast<int16_t>(m_Selected->item(i)->data(Qt::UserRole).toInt()));
    return ids;
}

void CEphemerisOptionsDlg::SetSelected(const std::vector<int16_t>& ids, int current) {
    m_Selected->clear();
    for (const int16_t id : ids)
        m_Selected->addItem(ItemOf(id));
    if (current >= 0 && current < m_Selected->count()) m_Selected->setCurrentRow(current);
}

void CEphemerisOptionsDlg::Touch() {
    m_Changed = true;
}

void CEphemerisOptionsDlg::OnAdd() {
    QListWidgetItem* item = m_Available->currentItem();
    if (!item || !item->isSelected()) return Beep();
    m_Selected->addItem(ItemOf(item->data(Qt::UserRole).toInt()));
    Touch();
}

void CEphemerisOptionsDlg::OnRemove() {
    const int row = m_Selected->currentRow();
    if (row < 0 || !m_Selected->item(row)->isSelected()) return Beep();
    delete m_Selected->takeItem(row);
    if (m_Selected->count() > 0) m_Selected->setCurrentRow(std::min(row, m_Selected->count() - 1));
    Touch();
}

void CEphemerisOptionsDlg::OnMoveUp() {
    const int row = m_Selected->currentRow();
    if (row <= 0 || !m_Selected->item(row)->isSelected()) return Beep();
    QListWidgetItem* item = m_Selected->takeItem(row);
    m_Selected->insertItem(row - 1, item);
    m_Selected->setCurrentRow(row - 1);
    Touch();
}

void CEphemerisOptionsDlg::OnMoveDown() {
    const int row = m_Selected->currentRow();
    if (row < 0 || row + 1 >= m_Selected->count() || !m_Selected->item(row)->isSelected()) return Beep();
    QListWidgetItem* item = m_Selected->takeItem(row);
    m_Selected->insertItem(row + 1, item);
    m_Selected->setCurrentRow(row + 1);
    Touch();
}

void CEphemerisOptionsDlg::AddName(const std::string& name) {
    const QString text = Utf8(name);
    if (m_Selection->findText(text, Qt::MatchExactly) < 0) m_Selection->addItem(text);
}

bool CEphemerisOptionsDlg::WriteSelection(const std::string& name, bool& declined) {
    declined = false;
    std::string path;
    if (!EphemerisItemFilePath(name, path)) {
        ShowMessage(CannotCreate(name + ".eph"), MsgIcon::Error);
        return false;
    }
    const std::string question = StrFormat(
        "The ephemeris item file \"%s\"\nalready exists. Do you want to overwrite it?", path.c_str());
    if (!m_FilesRead.MayReplace(kItemFile, path, question)) {
        declined = true;
        return false;
    }
    const std::vector<int16_t> ids = SelectedIds();
    const ListWriter write = [&ids](const std::string& file, FileSaveError* error) {
        return WriteEphemerisItemFile(file, ids, error);
    };
    // What this dialog knows of the file that holds the selection this run; the save brings it up to
    // date.
    FileLoad& load = m_FilesRead.LoadOf(path);
    if (!ListSaved(SaveNamedListFile(kItemFile, load, path, name, write, CannotCreate(path)))) return false;
    // The file that holds the selection now, as the save wrote it.
    m_FilesRead.Saved(load);
    m_Table.ItemFileSaved(ListFileOfRun(path));
    m_Changed = false;
    AddName(name);
    m_CurrentName = name;
    return true;
}

void CEphemerisOptionsDlg::OnSave() {
    const std::string name = m_Selection->currentText().toStdString();
    if (name.empty()) {
        ShowMessage("Please enter a name for this item selection\nbefore clicking the \"Save\" button.",
                    MsgIcon::Error);
        return;
    }
    if (m_Selected->count() == 0) {
        ShowMessage(
            "Please select items for inclusion\nin the ephemeris before clicking\nthe \"Save\" button.",
            MsgIcon::Error);
        return;
    }
    bool declined = false;
    WriteSelection(name, declined);
}

void CEphemerisOptionsDlg::OnSelectionChosen(const QString& chosen) {
    while (m_Changed) {
        const MsgAnswer answer = ShowMessage(
            "The list of selected items has changed.\nWould you like to save the current list\nbefore "
            "loading the "
            "new item list?",
            MsgIcon::Question, MsgButtons::YesNo);
        if (answer != MsgAnswer::Yes) break;
        std::string name = m_CurrentName;
        while (name.empty()) {
            CEphemerisListNameDlg dialog(this);
            // A name dialog closed without OK goes back to the question.
            if (dialog.exec() != QDialog::Accepted) break;
            name = dialog.Name().toStdString();
        }
        if (name.empty()) continue;
        bool declined = false;
        if (!WriteSelection(name, declined)) m_CurrentName.clear();
    }
    const std::string name = chosen.toStdString();
    std::string path;
    std::vector<int16_t> ids;
    FileLoad load;  // a name refused before any read gives no reason
    const bool read = EphemerisItemFilePath(name, path) && ReadEphemerisItemFile(path, ids, &load);
    // The question before a save replaces a selection says so of one that could not be read.
    m_FilesRead.Note(load);
    if (!read) {
        // A file that was there but could not be read says why, in the system's words. The
        // selection shown stays the user's, under its own name: a save goes there, not over the
        // file that was not read.
        std::string text =
            StrFormat("Unable to open the ephemeris item file\n\"%s\"", (path.empty() ? name : path).c_str());
        if (!load.Read() && load.code != 0) text += "\n" + load.Reason();
        ShowMessage(text, MsgIcon::Error);
        m_Selection->setCurrentIndex(m_Selection->findText(Utf8(m_CurrentName), Qt::MatchExactly));
        m_Selection->setEditText(Utf8(m_CurrentName));
        return;
    }
    SetSelected(ids, -1);
    m_Changed = false;
    m_CurrentName = name;
}

void CEphemerisOptionsDlg::accept() {
    int enteredYear = 0, month = 0, day = 0;
    bool bc = false;
    if (!m_Date->TakeFields(enteredYear, bc, month, day)) return;
    int hour = 0, minute = 0, second = 0;
    if (!m_Time->TakeTime(hour, minute, second)) return;
    int intervals[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!TakeInt(m_Interval[i], 0, kMaxField, intervals[i])) return;
    int entries = 0;
    if (!TakeInt(m_Entries, 1, kMaxField, entries)) return;
    const std::string message = CheckEnteredDate(enteredYear, bc, month, day);
    if (!message.empty()) {
        RefuseField(m_Date->DayEdit(), message.c_str());
        return;
    }
    if (m_Selected->count() == 0) {
        ShowMessage("Please select at least one item\nfor inclusion in the ephemeris.", MsgIcon::Error);
        return;
    }
    CEphemerisTable& t = m_Table;
    t.Title = m_Title->text().toStdString();
    t.StartYear = AstronomicalYear(enteredYear, bc);
    t.StartMonth = month;
    t.StartDay = day;
    t.StartHour = hour, t.StartMinute = minute, t.StartSecond = second;
    t.IntervalDays = intervals[0], t.IntervalHours = intervals[1];
    t.IntervalMinutes = intervals[2], t.IntervalSeconds = intervals[3];
    t.Entries = entries;
    t.Base = m_Base[2]->isChecked()   ? CEphemerisTable::kTDT
             : m_Base[1]->isChecked() ? CEphemerisTable::kUT
                                      : CEphemerisTable::kLMT;
    t.EpochJ2000 = m_J2000->isChecked();
    t.Columns = SelectedIds();
    QDialog::accept();
}
