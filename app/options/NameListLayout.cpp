/*
 * Builds the shared list dialog and maps its selected row back to the caller's item. The index
 * stored in each row by BuildNameListLayout is what SelectedNameIndex returns, so both must be
 * given the same items.
 */
#include "NameListLayout.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QListWidget* BuildNameListLayout(QDialog* dialog, const std::vector<std::string>& names, const char* listName,
                                 const char* editButtonName, std::function<void()> editSelected) {
    auto* layout = new QHBoxLayout(dialog);
    auto* list = new QListWidget(dialog);
    list->setObjectName(listName);
    list->setSortingEnabled(true);
    for (size_t i = 0; i < names.size(); ++i) {
        auto* row = new QListWidgetItem(QString::fromStdString(names[i]));
        // Sorting moves rows, so each carries its index: of "Stars", "Grid" the list shows Grid
        // first, yet that row still answers 1.
        row->setData(Qt::UserRole, static_cast<int>(i));
        list->addItem(row);
    }
    list->sortItems();
    if (list->count() > 0) list->setCurrentRow(0);
    // The callback is captured by value because it is called after this function has returned.
    QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, [editSelected] { editSelected(); });
    layout->addWidget(list);

    auto* side = new QVBoxLayout;
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    side->addWidget(buttons);
    auto* edit = new QPushButton(QDialog::tr("&Edit..."), dialog);
    edit->setObjectName(editButtonName);
    QObject::connect(edit, &QPushButton::clicked, dialog, [editSelected] { editSelected(); });
    side->addWidget(edit);
    side->addStretch();
    layout->addLayout(side);
    dialog->resize(420, 360);
    return list;
}

int SelectedNameIndex(const QListWidget* list, size_t itemCount) {
    const QListWidgetItem* row = list->currentItem();
    // The current row can be left unselected, and it then counts as no choice.
    if (!row || !row->isSelected()) return -1;
    const int index = row->data(Qt::UserRole).toInt();
    // The check against itemCount lets a result other than -1 index the caller's items directly.
    return index >= 0 && static_cast<size_t>(index) < itemCount ? index : -1;
}
