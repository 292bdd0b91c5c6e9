// Test support: where a user clicks a row's check box in a list: the middle of the check
// indicator that the view's style draws for the row, in viewport coordinates.
#pragma once

#include <QAbstractItemView>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

inline QPoint CheckBoxPoint(QAbstractItemView* view, const QModelIndex& index) {
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = index.data(Qt::CheckStateRole).value<Qt::CheckState>();
    option.text = index.data(Qt::DisplayRole).toString();
    option.widget = view;
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center();
}

// A top-level row of a tree list (column 0).
inline QPoint CheckBoxPoint(QTreeWidget* list, QTreeWidgetItem* item) {
    return CheckBoxPoint(list, list->model()->index(list->indexOfTopLevelItem(item), 0));
}

inline QPoint CheckBoxPoint(QListWidget* list, int row) {
    return CheckBoxPoint(list, list->model()->index(row, 0));
}
