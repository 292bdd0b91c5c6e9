// The layout the colour and font list dialogs share: the names of the items in a sorted list
// (each row keeps its item's index), beside OK, Cancel and an Edit button; a double click or
// Edit edits the selected item.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QDialog;
class QListWidget;

QListWidget* BuildNameListLayout(QDialog* dialog, const std::vector<std::string>& names, const char* listName,
                                 const char* editButtonName, std::function<void()> editSelected);
// The item index of the selected row, or -1 when no row is selected or it names no item.
int SelectedNameIndex(const QListWidget* list, size_t itemCount);
