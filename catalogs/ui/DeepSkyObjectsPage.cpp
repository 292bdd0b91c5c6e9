#include "DeepSkyObjectsPage.h"

#include "DeepSkyConfigDialogs.h"
#include "DialogControls.h"
#include "Format.h"
#include "MessageBox.h"
#include "ObjectTypes.h"
#include "Utility.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The name of a row: all objects, then the types 1..12.
QString RowName(int row) {
    return row == 0 ? QStringLiteral("All objects") : QString::fromUtf8(ObjectTypeName(row));
}

}  // namespace

CConfigDeepSkyObjectsPage::CConfigDeepSkyObjectsPage(QWidget* parent) : QWidget(parent) {
    setObjectName("DeepSkyObjectsPage");
    m_List = new QTreeWidget(this);
    m_List->setObjectName("list453");
    m_List->setRootIsDecorated(false);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setAllColumnsShowFocus(true);
    m_List->setColumnCount(2);
    m_List->setHeaderLabels({tr("Object Type"), tr("Mag Adjust")});
    m_List->setMinimumSize(300, 260);
    for (int row = 0; row <= kDeepSkyTypeCount; ++row) {
        auto* item = new QTreeWidgetItem(m_List);
        item->setText(0, RowName(row));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    QPushButton* adjust = MakeButton(875, tr("&Mag Adjust..."), this);
    QPushButton* reset = MakeButton(876, tr("&Reset All"), this);
    connect(adjust, &QPushButton::clicked, this, &CConfigDeepSkyObjectsPage::OnMagAdjust);
    connect(reset, &QPushButton::clicked, this, &CConfigDeepSkyObjectsPage::OnResetAll);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnMagAdjust(); });

    auto* side = new QVBoxLayout;
    side->addWidget(adjust);
    side->addWidget(reset);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_List, 1);
    layout->addLayout(side);
}

void CConfigDeepSkyObjectsPage::ShowAdjustment(int row) {
    QString text = QStringLiteral("n/a");
    if (row > 0) {
        const int16_t adjust = m_MagAdjust[static_cast<size_t>(row)];
        text = adjust == 0 ? QStringLiteral("0") : QString::fromStdString(StrFormat("%+.2f", adjust / 100.0));
    }
    m_List->topLevelItem(row)->setText(1, text);
}

void CConfigDeepSkyObjectsPage::Show(const DeepSkySettings& settings) {
    m_MagAdjust = settings.MagAdjust;
    for (int row = 0; row <= kDeepSkyTypeCount; ++row) {
        QTreeWidgetItem* item = m_List->topLevelItem(row);
        item->setCheckState(0, settings.ObjectTypes & (1u << row) ? Qt::Checked : Qt::Unchecked);
        ShowAdjustment(row);
    }
    // Three fifths of the width for the names, two for the adjustments.
    SetColumnWidths();
    m_List->setCurrentItem(m_List->topLevelItem(0));
}

void CConfigDeepSkyObjectsPage::Take(DeepSkySettings& settings) const {
    uint32_t mask = 0;
    for (int row = 0; row <= kDeepSkyTypeCount; ++row)
        if (m_List->topLevelItem(row)->checkState(0) == Qt::Checked) mask |= 1u << row;
    settings.ObjectTypes = mask;
    settings.MagAdjust = m_MagAdjust;
}

void CConfigDeepSkyObjectsPage::OnMagAdjust() {
    QTreeWidgetItem* item = m_List->currentItem();
    const int row = item && item->isSelected() ? m_List->indexOfTopLevelItem(item) : -1;
    if (row < 0) {
        ShowMessage("Please select an object in the list before clicking\nthe \"Mag Adjust\" button.",
                    MsgIcon::Error);
        return;
    }
    if (row == 0) {
        ShowMessage("There is no magnitude adjustment for the \"All objects\" item!", MsgIcon::Error);
        return;
    }
    CDeepSkyMagAdjustDlg dialog(this);
    dialog.TypeName = RowName(row);
    dialog.Adjustment = m_MagAdjust[static_cast<size_t>(row)] / 100.0;
    if (dialog.exec() != QDialog::Accepted) return;
    m_MagAdjust[static_cast<size_t>(row)] = static_cast<int16_t>(NearestInt(dialog.Adjustment * 100.0));
    ShowAdjustment(row);
}

void CConfigDeepSkyObjectsPage::OnResetAll() {
    if (ShowMessage("Do you want to reset the magnitude adjustment for\nall object types to zero?",
                    MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    for (int row = 1; row <= kDeepSkyTypeCount; ++row) {
        m_MagAdjust[static_cast<size_t>(row)] = 0;
        ShowAdjustment(row);
    }
}

void CConfigDeepSkyObjectsPage::SetColumnWidths() {
    const int width = std::max(m_List->viewport()->width(), m_List->minimumWidth() - 4);
    m_List->setColumnWidth(0, width * 3 / 5);
    m_List->setColumnWidth(1, width * 2 / 5);
}

void CConfigDeepSkyObjectsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    SetColumnWidths();
}
