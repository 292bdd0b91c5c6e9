// Pictures of the windows for looking at them: saved as <name>.png in $CORVEX_SCREENSHOT_DIR
// when that is set (under Xvfb, for instance), nothing otherwise.
#pragma once

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdlib>

inline void SaveScreenshot(QWidget* widget, const char* name) {
    const char* folder = std::getenv("CORVEX_SCREENSHOT_DIR");
    if (!folder || !*folder || !widget) return;
    QApplication::processEvents();
    QDir().mkpath(QString::fromUtf8(folder));
    widget->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}
