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

constexpr const char* kSaveFirst =
    "The current asteroid catalog has been changed.\nDo you want to save these changes before\nopening a "
    "different catalog?";
constexpr int kFindLength = 32;

// A row that sorts by its column's rule: names without regard to case, numbers as numbers.
class CAsteroidRow : public QTreeWidgetItem {
public:
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 1) return text(1).toLongLong() < other.text(1).toLongLong();
        return text(0).compare(other.text(0), Qt::CaseInsensitive) < 0;
    }
};

class CAsteroidList : public CElementCheckList {
public:
    using CElementCheckList::CElementCheckList;
    QTreeWidgetItem* NewItem() override { return new CAsteroidRow; }
};

}  // namespace

std::function<void()> CAsterPageCatalog::Beep = [] { QApplication::beep(); };

CAsterPageCatalog::CAsterPageCatalog(QWidget* parent) : QWidget(parent) {
    setObjectName("AsterPageCatalog");
    m_List = new CAsteroidList(1000, this);
    m_List->setColumnCount(2);
    m_List->setHeaderLabels({tr("Name"), tr("Number")});
    m_List->setMinimumSize(360, 280);
    m_List->header()->setSectionsClickable(true);
    m_List->header()->setStretchLastSection(true);
    m_List->setColumnWidth(0, 240);  // two thirds of the width
    connect(m_List->header(), &QHeaderView::sectionClicked, this, &CAsterPageCatalog::OnSort);
    connect(m_List, &CElementCheckList::toggled, this, [this](QTreeWidgetItem* item, bool checked) {
        const int index = CElementCheckList::RecordIndex(item);
        if (index < 0 || static_cast<size_t>(index) >= m_Records.size()) return;
        m_Records[static_cast<size_t>(index)].flag = checked ? 'A' : ' ';
        m_Modified = true;
    });
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });

    auto* kind = new QGroupBox(tr("Catalog"), this);
    m_Own = MakeRadio(1029, tr("Corvex asteroid catalog"), kind);
    m_Astorb = MakeRadio(1030, tr("External astorb.dat"), kind);
    m_Mpcorb = MakeRadio(1031, tr("External mpcorb.dat"), kind);
    auto* kindLayout = new QHBoxLayout(kind);
    kindLayout->addWidget(m_Own);
    kindLayout->addWidget(m_Astorb);
    kindLayout->addWidget(m_Mpcorb);
    for (QRadioButton* radio : {m_Own, m_Astorb, m_Mpcorb})
        connect(radio, &QRadioButton::clicked, this, &CAsterPageCatalog::OnTypeChosen);

    auto button = [this](int id, const QString& text, void (CAsterPageCatalog::*slot)()) {
        QPushButton* b = MakeButton(id, text, this);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    m_Open = button(1004, tr("Open..."), &CAsterPageCatalog::OnOpen);
    m_Edit = button(1002, tr("Edit..."), &CAsterPageCatalog::OnEdit);
    m_Add = button(1001, tr("Add..."), &CAsterPageCatalog::OnAdd);
    m_Delete = button(1003, tr("Delete"), &CAsterPageCatalog::OnDelete);
    m_All = MakeButton(1005, tr("All"), this);
    connect(m_All, &QPushButton::clicked, this, [this] { OnAll(true); });
    m_None = MakeButton(1006, tr("None"), this);
    connect(m_None, &QPushButton::clicked, this, [this] { OnAll(false); });
    m_Find = button(1026, tr("Find"), &CAsterPageCatalog::OnFind);
    m_EditCatalog = button(1027, tr("Edit Catalog"), &CAsterPageCatalog::OnEditCatalog);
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
    m_InitialType = catalogType;
    m_Modified = m_PathChanged = m_ListShown = m_Changed = false;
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

void CAsterPageCatalog::EnableEditing(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_All, m_None, m_FindText, m_Find, m_Add, m_Edit, m_Delete})
        w->setEnabled(on);
}

void CAsterPageCatalog::OnTypeChosen() {
    const bool own = m_Own->isChecked();
    if (m_ListShown) {
        m_List->setVisible(own);
        EnableEditing(own);
        m_Open->setEnabled(own);
    } else {
        m_EditCatalog->setEnabled(own);
        m_Open->setEnabled(own);
    }
}

std::string CAsterPageCatalog::FilePath() const {
    return m_Catalog.empty() ? DefaultElementFile("asteroid.cat") : m_Catalog;
}

QStringList CAsterPageCatalog::RowTexts(const AsteroidElements& a) const {
    return {FromCp1252(a.name), QString::number(a.number)};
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
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_List->clear();
    const std::string path = FilePath();
    ElementFileSummary summary;
    ReadAsteroidCatalog(path, nullptr, m_Records, &summary);
    m_ForeignLines = summary.foreign;
    for (size_t i = 0; i < m_Records.size(); ++i)
        m_List->AddRow(RowTexts(m_Records[i]), m_Records[i].flag == 'A', static_cast<int>(i));
    if (m_List->topLevelItemCount() > 0) m_List->SelectRow(m_List->topLevelItem(0));
    setWindowTitle(tr("Asteroids: %1").arg(QString::fromStdString(path)));
    QApplication::restoreOverrideCursor();
}

SaveResult CAsterPageCatalog::Save() {
    const std::string path = FilePath();
    if (!ConfirmReplacingForeignLines(path, m_ForeignLines, "asteroid")) return SaveResult::Declined;
    std::string error;
    if (!WriteAsteroidCatalog(path, m_Records, &error)) {
        ReportSaveFailure(path, error);
        return SaveResult::Failed;
    }
    m_ForeignLines = 0;
    m_Modified = false;
    return SaveResult::Saved;
}

QTreeWidgetItem* CAsterPageCatalog::SelectedItem() const {
    QTreeWidgetItem* item = m_List->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void CAsterPageCatalog::OnOpen() {
    // A save that failed keeps the records here rather than lose them to the next file.
    if (m_Modified && ShowMessage(kSaveFirst, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes &&
        Save() == SaveResult::Failed)
        return;
    m_PathChanged = true;
    std::string chosen;
    const OpenRequest request{tr("Open Asteroid Catalog").toStdString(), m_Catalog,
                              GetProfileString("Paths", "AsteroidCat")};
    if (!AskOpenPath || !AskOpenPath(this, request, chosen) || chosen.empty()) return;
    m_Catalog = chosen;
    WriteProfileString("Paths", "AsteroidCat", FolderOf(chosen));
    if (m_ListShown) LoadList();
    m_Modified = false;
}

void CAsterPageCatalog::OnAdd() {
    CAsteroidOrbitDlg dlg(this);
    const QDate today = QDateTime::currentDateTimeUtc().date();
    AsteroidElements& r = dlg.Record;
    r.epochYear = static_cast<int16_t>(today.year());
    r.epochMonth = static_cast<int16_t>(today.month());
    r.epochDay = today.day();
    r.number = 10000;
    SetSmallBodyName(r.name, "New Asteroid");
    r.semiMajorAxis = 2.5;
    r.absMagH = 10.0;
    r.slopeG = 0.15;
    if (dlg.exec() != QDialog::Accepted) return;
    AsteroidElements record = dlg.Record;
    record.flag = ' ';
    m_Records.push_back(record);
    QTreeWidgetItem* item = m_List->AddRow(RowTexts(record), false, static_cast<int>(m_Records.size() - 1));
    m_List->SelectRow(item);
    m_Modified = true;
}

void CAsterPageCatalog::OnEdit() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item) return;
    const int index = CElementCheckList::RecordIndex(item);
    if (index < 0 || static_cast<size_t>(index) >= m_Records.size()) return;
    CAsteroidOrbitDlg dlg(this);
    dlg.Record = m_Records[static_cast<size_t>(index)];
    if (dlg.exec() != QDialog::Accepted) return;
    m_Records[static_cast<size_t>(index)] = dlg.Record;
    m_List->SetTexts(item, RowTexts(dlg.Record));
    m_List->SetChecked(item, dlg.Record.flag == 'A');
    m_List->SelectRow(item);
    m_Modified = true;
}

void CAsterPageCatalog::OnDelete() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item) return;
    const int row = m_List->indexOfTopLevelItem(item);
    const int index = CElementCheckList::RecordIndex(item);
    if (index < 0 || static_cast<size_t>(index) >= m_Records.size()) return;
    const AsteroidElements& r = m_Records[static_cast<size_t>(index)];
    const std::string label = Cp1252ToUtf8(StrFormat("%1d %s", r.number, r.name));
    if (ShowMessage(StrFormat("Delete asteroid \"%s\" from the catalog?", label.c_str()), MsgIcon::Question,
                    MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    delete m_List->takeTopLevelItem(row);
    m_Records.erase(m_Records.begin() + index);
    // Rows and records stay in step: every row after the removed record points one lower.
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = m_List->topLevelItem(i);
        const int data = CElementCheckList::RecordIndex(other);
        if (data > index) m_List->SetRecordIndex(other, data - 1);
    }
    if (m_List->topLevelItemCount() > 0)
        m_List->SelectRow(m_List->topLevelItem(std::min(row, m_List->topLevelItemCount() - 1)));
    m_Modified = true;
    QApplication::restoreOverrideCursor();
}

void CAsterPageCatalog::OnAll(bool selected) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (AsteroidElements& r : m_Records)
        r.flag = selected ? 'A' : ' ';
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        m_List->SetChecked(m_List->topLevelItem(i), selected);
    m_Modified = true;
    QApplication::restoreOverrideCursor();
}

void CAsterPageCatalog::OnFind() {
    const QString text = m_FindText->text();
    const int count = m_List->topLevelItemCount();
    if (!text.isEmpty() && count > 0) {
        QTreeWidgetItem* current = SelectedItem();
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
    m_Changed = type != m_InitialType || m_Modified || m_PathChanged;
    if (m_Modified && Save() == SaveResult::Failed) return false;
    if (type != m_InitialType || m_PathChanged) {
        WriteProfileInt("Asteroids", "CatalogType", type);
        WriteProfileString("Asteroids", "Catalog", m_Catalog);
        CommitSettings();
    }
    return true;
}
