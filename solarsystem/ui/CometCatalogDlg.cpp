#include "CometCatalogDlg.h"

#include "Codec.h"
#include "CometCatalog.h"
#include "CometLayer.h"
#include "CometOrbitDlg.h"
#include "DialogControls.h"
#include "DialogSupport.h"
#include "ElementCheckList.h"
#include "ElementFiles.h"
#include "Format.h"
#include "MessageBox.h"
#include "Profile.h"
#include "UpDown.h"
#include "Utility.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

using namespace catalogfile;
using catalogfile::SaveResult;

namespace {

constexpr int kLowestLevel = 0, kHighestLevel = 10;
constexpr const char* kSaveFirst =
    "The current comet catalog has been changed.\nDo you want to save these changes before\nopening a "
    "different "
    "catalog?";

QString RowText(const CometElements& c) {
    return FromCp1252(c.name);
}

}  // namespace

CCometCatalogDlg::CCometCatalogDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CometCatalogDlg");
    setWindowTitle(tr("Comets"));

    m_List = new CElementCheckList(1000, this);
    m_List->setColumnCount(1);
    m_List->setHeaderLabels({QString()});
    m_List->header()->setStretchLastSection(true);
    m_List->setMinimumSize(320, 260);
    connect(m_List, &CElementCheckList::toggled, this, [this](QTreeWidgetItem* item, bool checked) {
        const int index = CElementCheckList::RecordIndex(item);
        if (index < 0 || static_cast<size_t>(index) >= m_Records.size()) return;
        m_Records[static_cast<size_t>(index)].flag = checked ? 'A' : ' ';
        m_Modified = m_SelectionChanged = true;
    });
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });

    auto* listButtons = new QHBoxLayout;
    auto addButton = [&](int id, const QString& text, auto slot) {
        QPushButton* b = MakeButton(id, text, this);
        connect(b, &QPushButton::clicked, this, slot);
        listButtons->addWidget(b);
    };
    addButton(1004, tr("Open..."), [this] { OnOpen(); });
    addButton(1001, tr("Add..."), [this] { OnAdd(); });
    addButton(1002, tr("Edit..."), [this] { OnEdit(); });
    addButton(1003, tr("Delete"), [this] { OnDelete(); });
    addButton(1005, tr("All"), [this] { OnAll(true); });
    addButton(1006, tr("None"), [this] { OnAll(false); });

    auto* selection = new QGroupBox(tr("Comets to compute"), this);
    m_Flagged = MakeRadio(1007, tr("Only the selected comets"), selection);
    m_Interval = MakeRadio(1008, tr("All comets within"), selection);
    m_Days = MakeEdit(1009, selection, 64);
    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(m_Interval);
    intervalRow->addWidget(m_Days);
    intervalRow->addWidget(new QLabel(tr("days of perihelion"), selection), 1);
    auto* selectionLayout = new QVBoxLayout(selection);
    selectionLayout->addWidget(m_Flagged);
    selectionLayout->addLayout(intervalRow);

    auto* display = new QGroupBox(tr("Display"), this);
    m_Visible = MakeCheck(1016, tr("Show comets on the chart"), display);
    m_AllComets = MakeRadio(1011, tr("All selected comets"), display);
    m_Brighter = MakeRadio(1012, tr("Comets brighter than"), display);
    m_MagLimit = MakeEdit(1010, display, 64);
    auto* brighterRow = new QHBoxLayout;
    brighterRow->addWidget(m_Brighter);
    brighterRow->addWidget(m_MagLimit);
    brighterRow->addStretch(1);
    m_LabelName = MakeCheck(1018, tr("Label with names"), display);
    m_LabelMag = MakeCheck(1019, tr("Label with magnitudes"), display);
    m_Low = MakeEdit(1013, display, 40);
    m_High = MakeEdit(1015, display, 40);
    m_LowSpin = MakeSpin(1014, m_Low, kLowestLevel, kHighestLevel, display);
    m_HighSpin = MakeSpin(1017, m_High, kLowestLevel, kHighestLevel, display);
    auto* levels = new QFormLayout;
    levels->addRow(tr("Minimum level"), EditWithSpin(m_Low, m_LowSpin, display));
    levels->addRow(tr("Maximum level"), EditWithSpin(m_High, m_HighSpin, display));
    auto* displayLayout = new QVBoxLayout(display);
    displayLayout->addWidget(m_Visible);
    displayLayout->addWidget(m_AllComets);
    displayLayout->addLayout(brighterRow);
    displayLayout->addWidget(m_LabelName);
    displayLayout->addWidget(m_LabelMag);
    displayLayout->addLayout(levels);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCometCatalogDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCometCatalogDlg::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(m_List, 1);
    left->addLayout(listButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(selection);
    right->addWidget(display);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
}

int CCometCatalogDlg::exec() {
    LoadList();
    m_Modified = m_SelectionChanged = m_PathChanged = false;
    (SelectionMethod == 0 ? m_Flagged : m_Interval)->setChecked(true);
    m_Days->setText(QString::number(SelectionInterval));
    m_Visible->setChecked(Visible != 0);
    (MagFilter ? m_Brighter : m_AllComets)->setChecked(true);
    ShowDouble(m_MagLimit, MagLimit);
    m_LabelName->setChecked(LabelName != 0);
    m_LabelMag->setChecked(LabelMag != 0);
    ShowInt(m_Low, m_LowSpin, LevelLow);
    ShowInt(m_High, m_HighSpin, LevelHigh);
    return QDialog::exec();
}

void CCometCatalogDlg::LoadList() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_List->clear();
    ElementFileSummary summary;
    ReadCometCatalog(Catalog, nullptr, m_Records, &summary);
    m_ForeignLines = summary.foreign;
    for (size_t i = 0; i < m_Records.size(); ++i)
        m_List->AddRow({RowText(m_Records[i])}, m_Records[i].flag == 'A', static_cast<int>(i));
    if (m_List->topLevelItemCount() > 0) m_List->SelectRow(m_List->topLevelItem(0));
    setWindowTitle(tr("Comets: %1").arg(QString::fromStdString(Catalog)));
    QApplication::restoreOverrideCursor();
}

SaveResult CCometCatalogDlg::Save() {
    if (!ConfirmReplacingForeignLines(Catalog, m_ForeignLines, "comet")) return SaveResult::Declined;
    std::string error;
    if (!WriteCometCatalog(Catalog, m_Records, &error)) {
        ReportSaveFailure(Catalog, error);
        return SaveResult::Failed;
    }
    m_ForeignLines = 0;
    m_Modified = false;
    return SaveResult::Saved;
}

QTreeWidgetItem* CCometCatalogDlg::SelectedItem() const {
    QTreeWidgetItem* item = m_List->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void CCometCatalogDlg::OnOpen() {
    // A save that failed keeps the records here rather than lose them to the next file.
    if (m_Modified && ShowMessage(kSaveFirst, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes &&
        Save() == SaveResult::Failed)
        return;
    m_PathChanged = true;
    std::string chosen;
    const OpenRequest request{tr("Open Comet Catalog").toStdString(), Catalog,
                              GetProfileString("Paths", "CometCat")};
    if (!AskOpenPath || !AskOpenPath(this, request, chosen) || chosen.empty()) return;
    Catalog = chosen;
    WriteProfileString("Paths", "CometCat", FolderOf(chosen));
    LoadList();
    m_Modified = false;
}

void CCometCatalogDlg::OnAdd() {
    CCometOrbitDlg dlg(this);
    const QDate today = QDate::currentDate();
    dlg.Record.periYear = static_cast<int16_t>(today.year());
    dlg.Record.periMonth = static_cast<int16_t>(today.month());
    dlg.Record.periDay = today.day();
    dlg.Record.periDistance = 1.0;
    dlg.Record.eccentricity = 1.0;
    dlg.Record.absMagH = 6.0;
    dlg.Record.slopeK = 6.0;
    if (dlg.exec() != QDialog::Accepted) return;
    CometElements record = dlg.Record;
    record.flag = ' ';
    m_Records.push_back(record);
    QTreeWidgetItem* item = m_List->AddRow({RowText(record)}, false, static_cast<int>(m_Records.size() - 1));
    m_List->SelectRow(item);
    m_Modified = true;
}

void CCometCatalogDlg::OnEdit() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item) return;
    const int index = CElementCheckList::RecordIndex(item);
    if (index < 0 || static_cast<size_t>(index) >= m_Records.size()) return;
    CCometOrbitDlg dlg(this);
    dlg.Record = m_Records[static_cast<size_t>(index)];
    if (dlg.exec() != QDialog::Accepted) return;
    m_Records[static_cast<size_t>(index)] = dlg.Record;
    m_List->SetTexts(item, {RowText(dlg.Record)});
    m_List->SetChecked(item, dlg.Record.flag == 'A');
    m_List->SelectRow(item);
    m_Modified = true;
}

void CCometCatalogDlg::OnDelete() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item) return;
    const int row = m_List->indexOfTopLevelItem(item);
    const int index = CElementCheckList::RecordIndex(item);
    if (index < 0 || static_cast<size_t>(index) >= m_Records.size()) return;
    const std::string name = Cp1252ToUtf8(m_Records[static_cast<size_t>(index)].name);
    if (ShowMessage(StrFormat("Delete comet \"%s\" from the catalog?", name.c_str()), MsgIcon::Question,
                    MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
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
}

void CCometCatalogDlg::OnAll(bool selected) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (CometElements& c : m_Records)
        c.flag = selected ? 'A' : ' ';
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        m_List->SetChecked(m_List->topLevelItem(i), selected);
    m_Modified = m_SelectionChanged = true;
    QApplication::restoreOverrideCursor();
}

void CCometCatalogDlg::accept() {
    int interval = 0, low = 0, high = 0;
    double magLimit = 0;
    if (!ReadIntegerField(m_Days, 1, 99999, interval)) return;
    if (!TakeDouble(m_MagLimit, -99, 99, magLimit)) return;
    if (!ReadIntegerField(m_Low, kLowestLevel, kHighestLevel, low)) return;
    if (!ReadIntegerField(m_High, kLowestLevel, kHighestLevel, high)) return;
    // A save that failed keeps the dialog open with the changes in it.
    if (m_Modified && Save() == SaveResult::Failed) return;
    if (m_PathChanged) {
        WriteProfileString("Comets", "Catalog", Catalog);
        CommitSettings();
    }
    SelectionMethod = m_Flagged->isChecked() ? 0 : 1;
    SelectionInterval = interval;
    Visible = m_Visible->isChecked() ? 1 : 0;
    MagFilter = m_Brighter->isChecked() ? 1 : 0;
    MagLimit = magLimit;
    LabelName = m_LabelName->isChecked() ? 1 : 0;
    LabelMag = m_LabelMag->isChecked() ? 1 : 0;
    LevelLow = low;
    LevelHigh = high;
    QDialog::accept();
}

// ---- The layer's command ----

bool CCometLayer::ConfigureDialog(CCometCatalog& catalog, QWidget* parent) {
    CCometCatalogDlg dlg(parent);
    dlg.Catalog = catalog.CatalogPath();
    dlg.SelectionMethod = catalog.SelectionMethod;
    dlg.SelectionInterval = catalog.SelectionInterval;
    dlg.LevelLow = catalog.LevelLow + 1;
    dlg.LevelHigh = catalog.LevelHigh + 1;
    dlg.Visible = Visible;
    dlg.MagFilter = MagFilter ? 1 : 0;
    dlg.MagLimit = MagLimit / 100.0;
    dlg.LabelName = LabelName;
    dlg.LabelMag = LabelMag;
    const int32_t method = catalog.SelectionMethod, interval = catalog.SelectionInterval;
    if (dlg.exec() == QDialog::Accepted) {
        if (dlg.PathChanged()) catalog.Catalog = dlg.Catalog;
        catalog.SelectionMethod = dlg.SelectionMethod;
        catalog.SelectionInterval = dlg.SelectionInterval;
        catalog.LevelLow = static_cast<int16_t>(dlg.LevelLow - 1);
        catalog.LevelHigh = static_cast<int16_t>(dlg.LevelHigh - 1);
        Visible = dlg.Visible;
        MagFilter = dlg.MagFilter ? 1 : 0;
        MagLimit = NearestInt(dlg.MagLimit * 100.0);
        LabelName = dlg.LabelName;
        LabelMag = dlg.LabelMag;
    }
    // Whether it ended with OK or not: the chart reads the catalogue again when what it selects
    // may have changed.
    const bool reload = (dlg.SelectionChanged() && catalog.SelectionMethod == 0) || dlg.PathChanged() ||
                        catalog.SelectionInterval != interval || catalog.SelectionMethod != method;
    if (reload) {
        catalog.Clear();
        m_Items.clear();
    }
    return reload;
}
