#include "ChildFrame.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {}

CChildFrame::~CChildFrame() = default;

bool CChildFrame::CloseAnswered() {
    m_Answered = true;
    const bool closed = close();
    m_Answered = false;
    return closed;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (!m_Answered && !SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
