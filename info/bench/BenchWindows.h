// What the report and table benchmarks do with their windows: wait until a page is laid out and
// painted, as the user would, and keep a picture of a window for a person to look at.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QString>
#include <QTextDocument>
#include <QWidget>

#include "HtmlBrowserWnd.h"
#include "HtmlReportDlg.h"

#include <cstdlib>

// Until the page is laid out and the window painted.
inline void Settle(CHtmlReportDlg& dlg) {
    dlg.Browser().document()->documentLayout()->documentSize();
    QApplication::processEvents();
    dlg.repaint();
}

// With CORVEX_BENCH_PICTURES naming a folder, the window as it stands is saved there as NAME.png
// (inside a timed loop that adds the grab to the figure: take figures without it).
inline void SaveWindowPicture(QWidget& window, const char* name) {
    const char* folder = std::getenv("CORVEX_BENCH_PICTURES");
    if (!folder) return;
    window.grab().save(QStringLiteral("%1/%2.png").arg(QString::fromUtf8(folder), QString::fromUtf8(name)));
}
