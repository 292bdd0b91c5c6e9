#include "MenuBarEscape.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

// The menu bar `menu` drops down from; null for a submenu, a popup menu or a menu of none.
QMenuBar* BarOf(const QMenu* menu) {
    QAction* title = menu->menuAction();
    for (QObject* holder : title->associatedObjects())
        if (auto* bar = qobject_cast<QMenuBar*>(holder); bar && bar->actions().contains(title)) return bar;
    return nullptr;
}

}  // namespace

bool LeaveMenuBarOnEscape(QObject* watched, const QKeyEvent& key) {
    if (key.key() != Qt::Key_Escape || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    QMenuBar* bar = menu ? BarOf(menu) : nullptr;
    if (!bar) return false;
    menu->hide();
    // Opened by its Alt letter, the menu left the bar with the keyboard; the bar's own Esc gives
    // it back to the widget that had it. (Opened by a click, the bar never took it.)
    if (bar->hasFocus()) {
        QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &leave);
    }
    return true;
}
