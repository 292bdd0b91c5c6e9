/*
 * Runs the asteroid catalog page: radio buttons choose the program's own file or one of two
 * external ones, and a check list edits the records of the own file. The static record functions
 * adapt the catalog reader, writer and formatter, and turn a record into row and question text.
 * Show resets the page for a type and path, and the file is read only once OnEditCatalog or a
 * later OnOpen calls LoadList. Take ends the round: it saves edited records first, then stores the
 * type and path in the profile.
 */
#include "AsterPageCatalog.h"

#include "AsteroidOrbitDlg.h"
#include "Codec.h"
#include "DialogControls.h"
#include "DialogSupport.h"
#include "ElementCheckList.h"
#include "ElementFiles.h"
#include "Format.h"
#include "MessageBox.h"
#include "Profile.h"

#include <QApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace catalogfile;

namespace {

constexpr int kFindLength = 32;

// A row that sorts by its column's rule: names without regard to case, numbers as numbers.
class CAsteroidRow : public QTreeWidgetItem {
public:
    // The rule follows the tree's current sort column, so the header indicator decides how rows
    // compare. Column 1 compares as integers, which puts 99 before 1000 where text order would
    // reverse them. A row outside a tree compares by name.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 1) return text(1).toLongLong() < other.text(1).toLongLong();
        return text(0).compare(other.text(0), Qt::CaseInsensitive) < 0;
    }
};

class CAsteroidList : public CElementCheckList {
public:
    using CElementCheckList::CElementCheckList;
    // Rows made through this hook carry the comparison above; a plain QTreeWidgetItem would sort
    // the numbers as text.
    QTreeWidgetItem* NewItem() override { return new CAsteroidRow; }
};

}  // namespace

void AsteroidRecords::Read(const std::string& path, std::vector<Record>& records,
                           ElementFileSummary& summary) {
    ReadAsteroidCatalog(path, nullptr, records, &summary);
}

bool AsteroidRecords::Write(const std::string& path, const std::vector<Record>& records,
                            FileSaveError* error) {
    return WriteAsteroidCatalog(path, records, error);
}

void AsteroidRecords::Parse(const std::vector<uint8_t>& bytes, std::vector<Record>& records,
                            ElementFileSummary& summary) {
    ParseAsteroidCatalog(bytes, records, summary);
}

std::string AsteroidRecords::Line(const Record& r) {
    return FormatAsteroidCatalogLine(r);
}

// The order must match the header labels: operator< reads the number from column 1, and OnFind
// reads the name from column 0. The stored name is Windows-1252 and is converted for display.
QStringList AsteroidRecords::Row(const Record& a) {
    return {FromCp1252(a.name), QString::number(a.number)};
}

std::string AsteroidRecords::DeleteQuestion(const Record& r) {
    // The whole label is converted at once, which is harmless to the number because digits are the
    // same in both encodings. Number 4 with the name Vesta asks about "4 Vesta".
    const std::string label = Cp1252ToUtf8(StrFormat("%1d %s", r.number, r.name));
    return StrFormat("Delete asteroid \"%s\" from the catalog?", label.c_str());
}

std::string AsteroidRecords::OpenTitle() {
    return CAsterPageCatalog::tr("Open Asteroid Catalog").toStdString();
}

// A replaceable hook; OnFind tests it before the call, so an empty function silences the page.
std::function<void()> CAsterPageCatalog::Beep = [] { QApplication::beep(); };

CAsterPageCatalog::CAsterPageCatalog(QWidget* parent) : QWidget(parent) {
    setObjectName("AsterPageCatalog");
    m_List = new CAsteroidList(1000, this);
    m_List->setColumnCount(2);
    m_List->setHeaderLabels({tr("Name"), tr("Number")});
    m_List->setMinimumSize(360, 280);
    // A header emits sectionClicked only when its sections are clickable, and OnSort depends on
    // that signal.
    m_List->header()->setSectionsClickable(true);
    m_List->header()->setStretchLastSection(true);
    m_List->setColumnWidth(0, 240);  // two thirds of the width
    connect(m_List->header(), &QHeaderView::sectionClicked, this, &CAsterPageCatalog::OnSort);
    m_Editor.Attach(m_List);
    connect(m_List, &CElementCheckList::toggled, this,
            [this](QTreeWidgetItem* item, bool checked) { m_Editor.Toggled(item, checked); });
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });

    auto* kind = new QGroupBox(tr("Catalog"), this);
    m_Own = MakeRadio(1029, tr("Corvex asteroid catalog"), kind);
    m_Astorb = MakeRadio(1030, tr("External astorb.dat"), kind);
    m_Mpcorb = MakeRadio(1031, tr("External mpcorb.dat"), kind);
    auto* kindLayout = new QHBoxLayout(kind);
    kindLayout->addWidget(m_Own);
    kindLayout->addWidget(m_Astorb);
    kindLayout->addWidget(m_Mpcorb);
    // The clicked signal comes from the user only, so setChecked in Show does not run
    // OnTypeChosen; Show sets the button states itself.
    for (QRadioButton* radio : {m_Own, m_Astorb, m_Mpcorb})
        connect(radio, &QRadioButton::clicked, this, &CAsterPageCatalog::OnTypeChosen);

    // Serves the slots without arguments. All and None are connected by hand because OnAll needs a
    // bool.
    auto button = [this](int id, const QString& text, void (CAsterPageCatalog::*slot)()) {
        QPushButton* b = MakeButton(id, text, this);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    m_Open = button(1004, tr("O&pen..."), &CAsterPageCatalog::OnOpen);
    m_Edit = button(1002, tr("&Edit..."), &CAsterPageCatalog::OnEdit);
    m_Add = button(1001, tr("&Add..."), &CAsterPageCatalog::OnAdd);
    m_Delete = button(1003, tr("&Delete"), &CAsterPageCatalog::OnDelete);
    m_All = MakeButton(1005, tr("A&ll"), this);
    connect(m_All, &QPushButton::clicked, this, [this] { OnAll(true); });
    m_None = MakeButton(1006, tr("&None"), this);
    connect(m_None, &QPushButton::clicked, this, [this] { OnAll(false); });
    m_Find = button(1026, tr("&Find"), &CAsterPageCatalog::OnFind);
    m_EditCatalog = button(1027, tr("Edit Ca&talog"), &CAsterPageCatalog::OnEditCatalog);
    m_FindText = MakeEdit(1025, this, 160);
    m_FindText->setMaxLength(kFindLength);

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {m_Open, m_Edit, m_Add, m_Delete, m_All, m_None})
        side->addWidget(b);
    side->addSpacing(12);
    side->addWidget(m_FindText);
    side->addWidget(m_Find);
    side->addStretch(1);
    side->addWidget(m_EditCatalog);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_List, 1);
    listRow->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kind);
    layout->addLayout(listRow, 1);
}

void CAsterPageCatalog::Show(int catalogType, const std::string& catalog) {
    m_Catalog = catalog;
    // Kept as the baseline that Take compares with. Any type other than 1 or 2 selects the own
    // catalog, so a 7 passed here reads back as 0 from CatalogType, and Take then stores 0.
    m_InitialType = catalogType;
    m_Editor.Modified = m_Editor.PathChanged = m_ListShown = m_Changed = false;
    (catalogType == 1 ? m_Astorb : catalogType == 2 ? m_Mpcorb : m_Own)->setChecked(true);
    m_List->hide();
    m_EditCatalog->show();
    EnableEditing(false);
    const bool own = catalogType != 1 && catalogType != 2;
    m_EditCatalog->setEnabled(own);
    m_Open->setEnabled(own);
}

int CAsterPageCatalog::CatalogType() const {
    return m_Astorb->isChecked() ? 1 : m_Mpcorb->isChecked() ? 2 : 0;
}

// Open and Edit Catalog are left out because they follow the chosen type even while the list is
// hidden.
void CAsterPageCatalog::EnableEditing(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_All, m_None, m_FindText, m_Find, m_Add, m_Edit, m_Delete})
        w->setEnabled(on);
}

void CAsterPageCatalog::OnTypeChosen() {
    const bool own = m_Own->isChecked();
    // Once the list has been loaded, an external type only hides it. Its rows and unsaved edits
    // remain, and choosing the own catalog shows them again.
    if (m_ListShown) {
        m_List->setVisible(own);
        EnableEditing(own);
        m_Open->setEnabled(own);
    } else {
        m_EditCatalog->setEnabled(own);
        m_Open->setEnabled(own);
    }
}

// An empty path stands for the default file. Take stores m_Catalog itself, so the profile keeps
// the empty value and not the resolved name.
std::string CAsterPageCatalog::FilePath() const {
    return m_Catalog.empty() ? DefaultElementFile("asteroid.cat") : m_Catalog;
}

void CAsterPageCatalog::OnEditCatalog() {
    LoadList();
    m_EditCatalog->hide();
    m_List->show();
    EnableEditing(true);
    m_Open->setEnabled(true);
    m_ListShown = true;
}

void CAsterPageCatalog::LoadList() {
    // The title names the file the asteroids were read from: the new file that took them earlier
    // in the run, when they went there.
    const FileLoad load = m_Editor.Load(FilePath());
    setWindowTitle(tr("Asteroids: %1").arg(QString::fromStdString(load.path)));
}

void CAsterPageCatalog::OnOpen() {
    std::string chosen;
    if (!m_Editor.ChooseAnother(this, FilePath(), m_Catalog, AskOpenPath, chosen)) return;
    m_Catalog = chosen;
    // Before the list is shown only the path is remembered, and OnEditCatalog reads it later.
    if (m_ListShown) LoadList();
}

void CAsterPageCatalog::OnAdd() {
    // The epoch is the UTC date, which near midnight can differ from the local one.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    AsteroidElements r;
    r.epochYear = static_cast<int16_t>(today.year());
    r.epochMonth = static_cast<int16_t>(today.month());
    r.epochDay = today.day();
    r.number = 10000;
    SetSmallBodyName(r.name, "New Asteroid");
    r.semiMajorAxis = 2.5;
    r.absMagH = 10.0;
    r.slopeG = 0.15;
    m_Editor.Add(this, r);
}

void CAsterPageCatalog::OnEdit() {
    m_Editor.Edit(this);
}

void CAsterPageCatalog::OnDelete() {
    m_Editor.Delete();
}

void CAsterPageCatalog::OnAll(bool selected) {
    m_Editor.SetAll(selected);
}

void CAsterPageCatalog::OnFind() {
    const QString text = m_FindText->text();
    const int count = m_List->topLevelItemCount();
    if (!text.isEmpty() && count > 0) {
        QTreeWidgetItem* current = m_Editor.SelectedItem();
        // The search starts below the selected row and wraps, reaching the selected row last. With
        // 5 rows and row 3 selected it visits 4, 0, 1, 2, 3; with row 4 selected the start of 5
        // wraps to 0. A sole match that is already selected is therefore found again without a
        // beep.
        const int start = current ? m_List->indexOfTopLevelItem(current) + 1 : 0;
        for (int k = 0; k < count; ++k) {
            QTreeWidgetItem* item = m_List->topLevelItem((start + k) % count);
            if (item->text(0).startsWith(text, Qt::CaseInsensitive)) {
                m_List->SelectRow(item);
                m_List->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    if (Beep) Beep();
}

void CAsterPageCatalog::OnSort(int column) {
    // A second click on the same column reverses the order; another column starts ascending.
    if (column == m_SortColumn) {
        m_Ascending = !m_Ascending;
    } else {
        m_SortColumn = column;
        m_Ascending = true;
    }
    const Qt::SortOrder order = m_Ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // The rows compare by the indicator's column, so it is set first.
    m_List->header()->setSortIndicatorShown(true);
    m_List->header()->setSortIndicator(column, order);
    m_List->sortItems(column, order);
}

bool CAsterPageCatalog::Take() {
    const int type = CatalogType();
    // Worked out before the save, so it reflects the flags as they stood when the page was taken.
    m_Changed = type != m_InitialType || m_Editor.Modified || m_Editor.PathChanged;
    // A save that did not happen keeps the sheet open with the changes in it: Cancel drops them.
    if (m_Editor.Modified && !ListSaved(m_Editor.Save(FilePath()))) return false;
    // Edited records alone set m_Changed but write no settings.
    if (type != m_InitialType || m_Editor.PathChanged) {
        WriteProfileInt("Asteroids", "CatalogType", type);
        WriteProfileString("Asteroids", "Catalog", m_Catalog);
        CommitSettings();
    }
    return true;
}
