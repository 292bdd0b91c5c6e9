/*
 * Turns busy notices into Qt override cursors.
 */
#include "QtBusyCursor.h"

#include "BusyCursor.h"

#include <QApplication>
#include <QCursor>

void InstallQtBusyCursor() {
    SetBusyCursorHandler([](bool busy) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        // Override cursors stack, so each busy call needs its matching restore.
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}
