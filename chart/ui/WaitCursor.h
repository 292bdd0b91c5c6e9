// The wait cursor for as long as the object lives (a computation, a search, a lookup), and the
// chart's busy mark for as long as a menu or window of the chart runs its modal loop.
#pragma once

#include <QApplication>

class CWaitCursorScope {
public:
    explicit CWaitCursorScope(bool on = true) : m_On(on && qApp) {
        if (m_On) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CWaitCursorScope() {
        if (m_On) QApplication::restoreOverrideCursor();
    }
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

private:
    bool m_On;
};

// Sets a busy flag (the chart's busy mark) and gives it back its value at the end: the clock tick,
// delivered by a modal loop meanwhile, then computes nothing.
class CBusyScope {
public:
    explicit CBusyScope(int& busy) : m_Busy(busy), m_Was(busy) { busy = 1; }
    ~CBusyScope() { m_Busy = m_Was; }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    int& m_Busy;
    int m_Was;
};
