#include "DirectoryPicker.h"

#include "TextRoom.h"

#include <QFileDialog>

#include <algorithm>

int DirectoryPicker(QWidget* parent, const QString& title, QString& chosen, const QString& initialFolder) {
    QFileDialog dialog(parent, title, initialFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // The title says what the folder is for, often in a whole sentence: the window opens wide
    // enough for the title bar to show it.
    dialog.resize(std::max(dialog.sizeHint().width(), TitleBarWidth(&dialog)), dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    chosen = dialog.selectedFiles().constFirst();
    return 1;
}
