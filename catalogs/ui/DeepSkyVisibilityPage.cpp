#include "DeepSkyVisibilityPage.h"

#include "DeepSkyConfigDialogs.h"
#include "DialogControls.h"
#include "MessageBox.h"
#include "ObjectTypes.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

CConfigDeepSkyMagLimitPage::CConfigDeepSkyMagLimitPage(QWidget* parent) : QWidget(parent) {
    setObjectName("DeepSkyVisibilityPage");
    m_List = new QTreeWidget(this);
    m_List->setObjectName("list453");
    m_List->setRootIsDecorated(false);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setAllColumnsShowFocus(true);
    m_List->setColumnCount(2);
    m_List->setHeaderLabels({tr("Object Type"), tr("Level")});
    m_List->setMinimumSize(300, 260);
    for (int type = 1; type <= kDeepSkyTypeCount; ++type) {
        auto* item = new QTreeWidgetItem(m_List);
        item->setText(0, QString::fromUtf8(ObjectTypeName(type)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    // A toggled check box shows its type at every magnitude, or no longer.
    connect(m_List, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_Filling || column != 0) return;
        const int type = m_List->indexOfTopLevelItem(item) + 1;
        if (type < 1 || type > kDeepSkyTypeCount) return;
        m_AlwaysVisible[static_cast<size_t>(type)] = item->checkState(0) == Qt::Checked ? 1 : 0;
    });
    QPushButton* edit = MakeButton(275, tr("&Edit..."), this);
    connect(edit, &QPushButton::clicked, this, &CConfigDeepSkyMagLimitPage::OnEdit);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });

    auto* side = new QVBoxLayout;
    side->addWidget(edit);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_List, 1);
    layout->addLayout(side);
}

void CConfigDeepSkyMagLimitPage::Show(const DeepSkySettings& settings) {
    m_Filling = true;
    m_AlwaysVisible = settings.AlwaysVisible;
    m_VisLevel = settings.VisLevel;
    for (int type = 1; type <= kDeepSkyTypeCount; ++type) {
        QTreeWidgetItem* item = m_List->topLevelItem(type - 1);
        item->setCheckState(0, m_AlwaysVisible[static_cast<size_t>(type)] ? Qt::Checked : Qt::Unchecked);
        item->setText(1, QString::number(m_VisLevel[static_cast<size_t>(type)] + 1));
    }
    SetColumnWidths();
    m_List->setCurrentItem(m_List->topLevelItem(0));
    m_Modified = false;
    m_Filling = false;
}

void CConfigDeepSkyMagLimitPage::Take(DeepSkySettings& settings) const {
    settings.AlwaysVisible = m_AlwaysVisible;
    settings.VisLevel = m_VisLevel;
    settings.LevelsEdited = m_Modified ? 1 : 0;
}

void CConfigDeepSkyMagLimitPage::OnEdit() {
    QTreeWidgetItem* item = m_List->currentItem();
    const int row = item && item->isSelected() ? m_List->indexOfTopLevelItem(item) : -1;
    if (row < 0) {
        ShowMessage("Please select an object in the list before clicking\nthe \"Edit\" button.",
                    MsgIcon::Error);
        return;
    }
    const size_t type = static_cast<size_t>(row + 1);
    CDeepSkyMagLimitDlg dialog(this);
    dialog.TypeName = item->text(0);
    dialog.Level = m_VisLevel[type] + 1;
    if (dialog.exec() != QDialog::Accepted) return;
    m_VisLevel[type] = static_cast<int16_t>(dialog.Level - 1);
    item->setText(1, QString::number(dialog.Level));
    m_Modified = true;
}

void CConfigDeepSkyMagLimitPage::SetColumnWidths() {
    const int width = std::max(m_List->viewport()->width(), m_List->minimumWidth() - 4);
    m_List->setColumnWidth(0, width * 3 / 5);
    m_List->setColumnWidth(1, width * 2 / 5);
}

void CConfigDeepSkyMagLimitPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    SetColumnWidths();
}
