#include "DirectoryPicker.h"

#include <QFileDialog>
#include <QFontMetrics>

#include <algorithm>

int DirectoryPicker(QWidget* parent, const QString& title, QString& chosen, const QString& initialFolder) {
    QFileDialog dialog(parent, title, initialFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // The title says what the folder is for, often in a whole sentence: the window opens wide
    // enough for the title bar to show it (the text in a bold face, and room for the window
    // manager's icon and three buttons).
    QFont bold = dialog.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int titleWidth = metrics.horizontalAdvance(title) + 4 * (metrics.height() + 8) + 2 * 8;
    dialog.resize(std::max(dialog.sizeHint().width(), titleWidth), dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    chosen = dialog.selectedFiles().constFirst();
    return 1;
}
