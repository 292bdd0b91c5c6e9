#include "DirectoryPicker.h"

#include <QFileDialog>

int DirectoryPicker(QWidget* parent, const QString& title, QString& chosen, const QString& initialFolder) {
    const QString folder = QFileDialog::getExistingDirectory(parent, title, initialFolder);
    if (folder.isEmpty()) return 0;
    chosen = folder;
    return 1;
}
