// The folder picker of the utility library: the one function that needs the UI, kept apart so
// that the rest of the library stays free of Qt.
#pragma once

#include <QString>

class QWidget;

// A modal folder choice; non-zero with the chosen folder when the user confirms, 0 otherwise.
int DirectoryPicker(QWidget* parent, const QString& title, QString& chosen, const QString& initialFolder);
