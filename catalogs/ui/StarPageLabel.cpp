/*
 * Builds the page that chooses which star labels are drawn, at which levels and down to which
 * magnitude. Show copies the level ranges into m_Low and m_High, which hold the stored values
 * while the page is open; the texts in the list are derived from them by ShowLevels. The on/off
 * switches are kept only as the check states of the rows. OnEdit changes one range at a time, and
 * Take collects everything into the settings.
 */
#include "StarPageLabel.h"

#include "DialogControls.h"
#include "LevelRangeDlg.h"
#include "MessageBox.h"
#include "Utility.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr double kMagnitudeRange = 99.0;
// A row's position is its index in LabelOn, LabelLow and LabelHigh, so the order here must follow
// those arrays. A class added to the count without a name would leave a null pointer at the end.
constexpr const char* kClassNames[kStarLabelClassCount] = {
    "Proper names", "Bayer letters", "Flamsteed numbers", "Magnitudes", "Distance", "Proper motion"};
}  // namespace

CStarPageLabel::CStarPageLabel(QWidget* parent) : QWidget(parent) {
    setObjectName("StarPageLabel");
    m_List = MakeLevelList(tr("Label"), this);
    const int average = QFontMetrics(m_List->font()).averageCharWidth();
    // Six characters of level, or the level column's title where that is wider ("Min Lvl").
    const int level =
        std::max({6 * average, m_List->header()->sectionSizeHint(1), m_List->header()->sectionSizeHint(2)});
    // With an average character of 7 pixels, a level title of 60 and a frame of 1, the columns
    // need 140 + 120 + 2 = 262 pixels. That exceeds 34 * 7 = 238, so the larger figure becomes the
    // minimum width.
    m_List->setColumnWidth(0, 20 * average);
    m_List->setColumnWidth(1, level);
    m_List->setColumnWidth(2, level);
    m_List->setMinimumWidth(std::max(34 * average, 20 * average + 2 * level + 2 * m_List->frameWidth()));
    for (const char* name : kClassNames) {
        auto* item = new QTreeWidgetItem(m_List);
        item->setText(0, tr(name));
        // The flag lets the user toggle the box, but a box is drawn only once the item has a check
        // state, so both calls are needed.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    // The check box and the item's margins come before a row's text: twenty characters cut
    // "Flamsteed numbers".
    const int named = static_cast<const QAbstractItemView*>(m_List)->sizeHintForColumn(0);
    // Widening the first column has to raise the minimum width as well, or the level columns could
    // be pushed out of view.
    if (named > m_List->columnWidth(0)) {
        m_List->setColumnWidth(0, named);
        m_List->setMinimumWidth(
            std::max(m_List->minimumWidth(), named + 2 * level + 2 * m_List->frameWidth()));
    }
    QPushButton* edit = MakeButton(275, tr("&Edit..."), this);
    connect(edit, &QPushButton::clicked, this, &CStarPageLabel::OnEdit);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });

    m_AllStars = MakeRadio(151, tr("Label all stars"), this);
    m_BrighterThan = MakeRadio(152, tr("Label only stars brighter than"), this);
    m_MagLimit = MakeEdit(153, this);
    auto* group = new QButtonGroup(this);
    group->addButton(m_AllStars);
    group->addButton(m_BrighterThan);

    auto* side = new QVBoxLayout;
    side->addWidget(edit);
    side->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_List, 1);
    listRow->addLayout(side);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(m_BrighterThan);
    filterRow->addWidget(m_MagLimit);
    filterRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listRow);
    layout->addWidget(m_AllStars);
    layout->addLayout(filterRow);
}

void CStarPageLabel::ShowLevels(int row) {
    QTreeWidgetItem* item = m_List->topLevelItem(row);
    // Stored levels are one below the shown ones: a stored -1 appears as 0, a stored 4 as 5.
    item->setText(1, QString::number(m_Low[static_cast<size_t>(row)] + 1));
    item->setText(2, QString::number(m_High[static_cast<size_t>(row)] + 1));
}

void CStarPageLabel::Show(const StarSettings& s) {
    m_Low = s.LabelLow;
    m_High = s.LabelHigh;
    for (int row = 0; row < kStarLabelClassCount; ++row) {
        m_List->topLevelItem(row)->setCheckState(
            0, s.LabelOn[static_cast<size_t>(row)] ? Qt::Checked : Qt::Unchecked);
        ShowLevels(row);
    }
    m_AllStars->setChecked(s.StarLabelMagFilter == 0);
    m_BrighterThan->setChecked(s.StarLabelMagFilter != 0);
    ShowDouble(m_MagLimit, s.StarLabelMagLimit / 100.0);
    // Makes the first class current, so that Edit has a row to work on as soon as the page opens.
    m_List->setCurrentItem(m_List->topLevelItem(0));
}

bool CStarPageLabel::Take(StarSettings& s) {
    double limit = 0;
    // The one field that can be refused is read before anything is written, so a refusal leaves s
    // as it was. It is checked and stored even when all stars are labelled, which keeps the limit
    // for later.
    if (!TakeDouble(m_MagLimit, -kMagnitudeRange, kMagnitudeRange, limit)) return false;
    for (int row = 0; row < kStarLabelClassCount; ++row)
        s.LabelOn[static_cast<size_t>(row)] = m_List->topLevelItem(row)->checkState(0) == Qt::Checked ? 1 : 0;
    s.LabelLow = m_Low;
    s.LabelHigh = m_High;
    s.StarLabelMagFilter = m_BrighterThan->isChecked() ? 1 : 0;
    s.StarLabelMagLimit = static_cast<int16_t>(NearestInt(limit * 100.0));
    return true;
}

void CStarPageLabel::OnEdit() {
    QTreeWidgetItem* item = m_List->currentItem();
    // An item can be current without being selected, for instance after its selection was removed,
    // so both are required. Otherwise the row is -1 and the user is told to select one.
    const int row = item && item->isSelected() ? m_List->indexOfTopLevelItem(item) : -1;
    if (row < 0) {
        ShowMessage(
            "To edit an item range, select it by clicking\non its name in the list, and then click\nthe "
            "\"Edit\" button.",
            MsgIcon::Error);
        return;
    }
    // Works on the page's own arrays, not on the settings, so closing the sheet with Cancel drops
    // the edit. When the dialog returns false the row's texts stay as they are.
    if (!EditStoredLevelRange(this, m_Low[static_cast<size_t>(row)], m_High[static_cast<size_t>(row)]))
        return;
    ShowLevels(row);
}
