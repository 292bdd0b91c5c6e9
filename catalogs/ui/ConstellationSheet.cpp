#include "ConstellationSheet.h"

#include "ConstellationLayer.h"
#include "DialogControls.h"
#include "DialogSupport.h"
#include "LevelRangeDlg.h"
#include "MessageBox.h"
#include "UpDown.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {
constexpr int kLowestLevel = 0, kHighestLevel = 10;  // levels as shown, 0 = never
constexpr const char* kCornerNames[] = {"Upper left", "Upper right", "Lower left", "Lower right"};
}  // namespace

// ---- General page ----

CConstellationGeneralPage::CConstellationGeneralPage(QWidget* parent) : QWidget(parent) {
    setObjectName("ConstellationGeneralPage");
    m_List = MakeLevelList(tr("Item"), this);
    const int average = QFontMetrics(m_List->font()).averageCharWidth();
    // The name column holds its check box besides the 15 characters.
    const int checkBox = m_List->style()->pixelMetric(QStyle::PM_IndicatorWidth) + average;
    m_List->setColumnWidth(0, 15 * average + checkBox);
    m_List->setColumnWidth(1, 8 * average);
    m_List->setColumnWidth(2, 8 * average);
    m_List->setMinimumWidth(32 * average + checkBox);
    m_List->setMaximumHeight(8 * QFontMetrics(m_List->font()).height());
    for (const char* name : {"Names", "Figures", "Boundaries"}) {
        auto* item = new QTreeWidgetItem(m_List);
        item->setText(0, tr(name));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    QPushButton* edit = MakeButton(275, tr("&Edit..."), this);
    connect(edit, &QPushButton::clicked, this, &CConstellationGeneralPage::OnEdit);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });

    m_Abbreviated = MakeCheck(470, tr("Show names as abbreviations"), this);
    m_AbbrevLevel = MakeEdit(416, this);
    m_AbbrevSpin = MakeSpin(367, m_AbbrevLevel, kLowestLevel, kHighestLevel, this);
    auto* abbrevRow = new QFormLayout;
    abbrevRow->addRow(tr("Abbreviate names up to level"), EditWithSpin(m_AbbrevLevel, m_AbbrevSpin, this));

    auto* side = new QVBoxLayout;
    side->addWidget(edit);
    side->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_List, 0, Qt::AlignTop);
    listRow->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listRow);
    layout->addWidget(m_Abbreviated);
    layout->addLayout(abbrevRow);
    layout->addStretch();
}

void CConstellationGeneralPage::ShowLevels(QTreeWidgetItem* item, const Row& row) {
    item->setText(1, QString::number(row.Low + 1));
    item->setText(2, QString::number(row.High + 1));
}

void CConstellationGeneralPage::Show(const CConstellationLayer& layer) {
    m_Rows[0] = {layer.ConNameVisible, layer.ConstellationLevelNameLow, layer.ConstellationLevelNameHigh};
    m_Rows[1] = {layer.ConFigureVisible, layer.ConstellationLevelFigureLow,
                 layer.ConstellationLevelFigureHigh};
    m_Rows[2] = {layer.ConBoundaryVisible, layer.ConstellationLevelBoundaryLow,
                 layer.ConstellationLevelBoundaryHigh};
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem* item = m_List->topLevelItem(i);
        item->setCheckState(0, m_Rows[static_cast<size_t>(i)].Shown ? Qt::Checked : Qt::Unchecked);
        ShowLevels(item, m_Rows[static_cast<size_t>(i)]);
    }
    m_Abbreviated->setChecked(layer.NamesAbbreviated != 0);
    ShowInt(m_AbbrevLevel, m_AbbrevSpin, layer.ConstellationLevelAbbrev + 1);
}

void CConstellationGeneralPage::OnEdit() {
    QTreeWidgetItem* item = m_List->currentItem();
    const int index = item && item->isSelected() ? m_List->indexOfTopLevelItem(item) : -1;
    if (index < 0 || index >= 3) {
        ShowMessage(
            "To edit an item range, select it by clicking\non its name in the list, and then click\nthe "
            "\"Edit\" button.",
            MsgIcon::Error);
        return;
    }
    Row& row = m_Rows[static_cast<size_t>(index)];
    if (!EditStoredLevelRange(this, row.Low, row.High)) return;
    ShowLevels(item, row);
}

bool CConstellationGeneralPage::Take(CConstellationLayer& layer) {
    int abbrevLevel = 0;
    if (!ReadIntegerField(m_AbbrevLevel, kLowestLevel, kHighestLevel, abbrevLevel)) return false;
    for (int i = 0; i < 3; ++i)
        m_Rows[static_cast<size_t>(i)].Shown = m_List->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    layer.ConNameVisible = m_Rows[0].Shown;
    layer.ConstellationLevelNameLow = m_Rows[0].Low;
    layer.ConstellationLevelNameHigh = m_Rows[0].High;
    layer.ConFigureVisible = m_Rows[1].Shown;
    layer.ConstellationLevelFigureLow = m_Rows[1].Low;
    layer.ConstellationLevelFigureHigh = m_Rows[1].High;
    layer.ConBoundaryVisible = m_Rows[2].Shown;
    layer.ConstellationLevelBoundaryLow = m_Rows[2].Low;
    layer.ConstellationLevelBoundaryHigh = m_Rows[2].High;
    layer.NamesAbbreviated = m_Abbreviated->isChecked() ? 1 : 0;
    layer.ConstellationLevelAbbrev = static_cast<int16_t>(abbrevLevel - 1);
    return true;
}

// ---- Corner page ----

std::function<void()> CConstellationCornerPage::Beep = [] { QApplication::beep(); };

CConstellationCornerPage::CConstellationCornerPage(QWidget* parent) : QWidget(parent) {
    setObjectName("ConstellationCornerPage");
    m_Shown = MakeCheck(878, tr("Show the constellation names at the corners"), this);
    m_Low = MakeEdit(463, this);
    m_High = MakeEdit(464, this);
    m_LowSpin = MakeSpin(401, m_Low, kLowestLevel, kHighestLevel, this);
    m_HighSpin = MakeSpin(403, m_High, kLowestLevel, kHighestLevel, this);
    auto* levels = new QFormLayout;
    levels->addRow(tr("Minimum level"), EditWithSpin(m_Low, m_LowSpin, this));
    levels->addRow(tr("Maximum level"), EditWithSpin(m_High, m_HighSpin, this));

    m_Corners = new QListWidget(this);
    m_Corners->setObjectName("list880");
    m_Corners->setMaximumHeight(6 * QFontMetrics(m_Corners->font()).height());
    QPushButton* up = MakeButton(881, tr("&Up"), this);
    QPushButton* down = MakeButton(882, tr("&Down"), this);
    connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelected(+1); });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(up);
    buttons->addWidget(down);
    buttons->addStretch();
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(m_Corners, 0, Qt::AlignTop);
    orderRow->addLayout(buttons);
    auto* order = new QGroupBox(tr("Order of labelling"), this);
    order->setLayout(orderRow);

    m_FullNames = MakeRadio(879, tr("Full names"), this);
    m_Abbreviations = MakeRadio(161, tr("Abbreviations"), this);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(m_FullNames);
    textRow->addWidget(m_Abbreviations);
    auto* text = new QGroupBox(tr("Names"), this);
    text->setLayout(textRow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Shown);
    layout->addLayout(levels);
    layout->addWidget(order);
    layout->addWidget(text);
    layout->addStretch();
}

void CConstellationCornerPage::Show(const CConstellationLayer& layer) {
    m_Shown->setChecked(layer.CornerNamesShown != 0);
    ShowInt(m_Low, m_LowSpin, layer.LevelCornerNameLow + 1);
    ShowInt(m_High, m_HighSpin, layer.LevelCornerNameHigh + 1);
    m_Corners->clear();
    for (int16_t corner : layer.CornerOrder) {
        // A damaged profile value shows as what it is, so that OK gives it back unchanged.
        const bool known = corner >= 0 && corner < 4;
        auto* item =
            new QListWidgetItem(known ? tr(kCornerNames[corner]) : QString::number(corner), m_Corners);
        item->setData(Qt::UserRole, static_cast<int>(corner));
    }
    m_FullNames->setChecked(layer.CornerNameAbbrev == 0);
    m_Abbreviations->setChecked(layer.CornerNameAbbrev != 0);
}

void CConstellationCornerPage::MoveSelected(int step) {
    // The corner the user selected: the list taking the focus makes its first line current
    // without selecting it, and that moves nothing.
    const int row = m_Corners->currentRow();
    if (row < 0 || !m_Corners->item(row)->isSelected()) return;
    const int target = row + step;
    if (target < 0 || target >= m_Corners->count()) {
        if (Beep) Beep();
        return;
    }
    QListWidgetItem* item = m_Corners->takeItem(row);
    m_Corners->insertItem(target, item);
    m_Corners->setCurrentRow(target);
}

bool CConstellationCornerPage::Take(CConstellationLayer& layer) {
    int low = 0, high = 0;
    if (!ReadIntegerField(m_Low, kLowestLevel, kHighestLevel, low)) return false;
    if (!ReadIntegerField(m_High, kLowestLevel, kHighestLevel, high)) return false;
    layer.CornerNamesShown = m_Shown->isChecked() ? 1 : 0;
    layer.LevelCornerNameLow = static_cast<int16_t>(low - 1);
    layer.LevelCornerNameHigh = static_cast<int16_t>(high - 1);
    for (int i = 0; i < m_Corners->count() && i < 4; ++i)
        layer.CornerOrder[static_cast<size_t>(i)] =
            static_cast<int16_t>(m_Corners->item(i)->data(Qt::UserRole).toInt());
    layer.CornerNameAbbrev = m_Abbreviations->isChecked() ? 1 : 0;
    return true;
}

// ---- The sheet ----

int CConstellationSheet::s_ActivePage = 0;

CConstellationSheet::CConstellationSheet(CConstellationLayer& layer, QWidget* parent)
    : QDialog(parent), m_Layer(layer) {
    setObjectName("ConstellationSheet");
    setWindowTitle(tr("Constellations"));
    m_Tabs = new QTabWidget(this);
    m_General = new CConstellationGeneralPage(m_Tabs);
    m_Corner = new CConstellationCornerPage(m_Tabs);
    m_Tabs->addTab(m_General, tr("General"));
    m_Tabs->addTab(m_Corner, tr("Corner"));
    connect(m_Tabs, &QTabWidget::currentChanged, this, [](int index) { s_ActivePage = index; });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CConstellationSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CConstellationSheet::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tabs);
    layout->addWidget(buttons);
}

int CConstellationSheet::exec() {
    m_General->Show(m_Layer);
    m_Corner->Show(m_Layer);
    m_Tabs->setCurrentIndex(s_ActivePage);
    return QDialog::exec();
}

void CConstellationSheet::accept() {
    // Both pages are read into a copy first, so that a refused number changes nothing.
    CConstellationLayer taken = m_Layer;
    const int shown = m_Tabs->currentIndex();
    m_Tabs->setCurrentIndex(0);
    if (!m_General->Take(taken)) return;
    m_Tabs->setCurrentIndex(1);
    if (!m_Corner->Take(taken)) return;
    m_Tabs->setCurrentIndex(shown);
    m_Layer = std::move(taken);
    QDialog::accept();
}

bool CConstellationLayer::Configure(QWidget* parent) {
    CConstellationSheet sheet(*this, parent);
    return sheet.exec() == QDialog::Accepted;
}
