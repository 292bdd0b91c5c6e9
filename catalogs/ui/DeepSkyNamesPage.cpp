#include "DeepSkyNamesPage.h"

#include "Codec.h"
#include "DeepSkyConfigDialogs.h"
#include "DialogControls.h"
#include "Format.h"
#include "MessageBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

std::function<void()> CConfigDeepSkyNamesPage::Beep = [] { QApplication::beep(); };

CConfigDeepSkyNamesPage::CConfigDeepSkyNamesPage(QWidget* parent) : QWidget(parent) {
    setObjectName("DeepSkyNamesPage");
    m_List = new QListWidget(this);
    m_List->setObjectName("list182");
    m_List->setMinimumSize(240, 240);
    QPushButton* add = MakeButton(274, tr("&Add..."), this);
    QPushButton* edit = MakeButton(275, tr("&Edit..."), this);
    QPushButton* up = MakeButton(881, tr("Move &Up"), this);
    QPushButton* down = MakeButton(882, tr("Move &Down"), this);
    QPushButton* remove = MakeButton(276, tr("De&lete"), this);
    connect(add, &QPushButton::clicked, this, &CConfigDeepSkyNamesPage::OnAdd);
    connect(edit, &QPushButton::clicked, this, &CConfigDeepSkyNamesPage::OnEdit);
    connect(up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(down, &QPushButton::clicked, this, [this] { OnMove(+1); });
    connect(remove, &QPushButton::clicked, this, &CConfigDeepSkyNamesPage::OnDelete);
    connect(m_List, &QListWidget::itemDoubleClicked, this, [this] { OnEdit(); });

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {add, edit, up, down, remove})
        side->addWidget(b);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_List, 1);
    layout->addLayout(side);
}

void CConfigDeepSkyNamesPage::Show(const DeepSkySettings& settings) {
    m_List->clear();
    for (const std::string& prefix : settings.Prefixes)
        m_List->addItem(FromCp1252(prefix));
    if (m_List->count() > 0) m_List->setCurrentRow(0);
}

void CConfigDeepSkyNamesPage::Take(DeepSkySettings& settings) const {
    settings.Prefixes.clear();
    for (int i = 0; i < m_List->count(); ++i)
        settings.Prefixes.push_back(ToCp1252(m_List->item(i)->text()));
}

int CConfigDeepSkyNamesPage::SelectedRow(const char* button) const {
    const int row = m_List->currentRow();
    if (row >= 0 && m_List->item(row)->isSelected()) return row;
    ShowMessage(StrFormat("Please select an item from the list\nbefore clicking the \"%s\" button.", button),
                MsgIcon::Error);
    return -1;
}

void CConfigDeepSkyNamesPage::OnAdd() {
    CDeepSkyNameCatalogDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    m_List->addItem(dialog.Prefix);
    m_List->setCurrentRow(m_List->count() - 1);
}

void CConfigDeepSkyNamesPage::OnEdit() {
    const int row = SelectedRow("Edit");
    if (row < 0) return;
    CDeepSkyNameCatalogDlg dialog(this);
    dialog.setWindowTitle(tr("Edit Catalog Prefix"));
    dialog.Prefix = m_List->item(row)->text();
    if (dialog.exec() != QDialog::Accepted) return;
    // The old item goes and the new text takes its place (the last place when it was last).
    delete m_List->takeItem(row);
    m_List->insertItem(row, dialog.Prefix);
    m_List->setCurrentRow(row);
}

void CConfigDeepSkyNamesPage::OnMove(int step) {
    const int row = SelectedRow(step < 0 ? "Move Up" : "Move Down");
    if (row < 0) return;
    const int target = row + step;
    if (target < 0 || target >= m_List->count()) {
        if (Beep) Beep();
        return;
    }
    QListWidgetItem* item = m_List->takeItem(row);
    m_List->insertItem(target, item);
    m_List->setCurrentRow(target);
}

void CConfigDeepSkyNamesPage::OnDelete() {
    const int row = SelectedRow("Delete");
    if (row < 0) return;
    const std::string prefix = m_List->item(row)->text().toStdString();
    if (ShowMessage(
            StrFormat("Do you really want to delete\ncatalog prefix \"%s\" from the list?", prefix.c_str()),
            MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    delete m_List->takeItem(row);
    if (m_List->count() > 0) m_List->setCurrentRow(std::min(row, m_List->count() - 1));
}
