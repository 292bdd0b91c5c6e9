#include "Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QPixmap>
#include <QWidget>

void CopyWindowToClipboard(QWidget& window) {
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setImage(window.grab().toImage());
}
