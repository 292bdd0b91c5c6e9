// Waiting in window tests without trusting the clock: every wait is for a condition, with a
// deadline generous enough for a loaded two-core machine, and returns as soon as the condition
// holds. Modal dialogs are acted on only once they are the active window, so that the keyboard
// focus a test checks or uses is really theirs (offscreen windows are activated by a queued event,
// not at once).
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

// How long a test waits for something that normally takes milliseconds.
inline constexpr int kTestDeadlineMs = 60000;

// Delivers what is posted, deferred deletions included.
inline void FlushEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs the event loop until the condition holds or the deadline has passed; whether it held.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kTestDeadlineMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Makes `widget` the focus widget of an active window and waits until it is (or the widget it
// hands its focus to, as a combo box's edit does).
inline bool GiveFocus(QWidget* widget, int timeoutMs = kTestDeadlineMs) {
    if (!widget) return false;
    QWidget* holder = widget;
    while (holder->focusProxy())
        holder = holder->focusProxy();
    return WaitUntil(
        [widget, holder] {
            if (QApplication::focusWidget() == holder) return true;
            QWidget* window = widget->window();
            if (QApplication::activeWindow() != window) window->activateWindow();
            widget->setFocus(Qt::OtherFocusReason);
            return false;
        },
        timeoutMs);
}

namespace test_waits_detail {
inline void TryPopup(std::function<void(QWidget*)> act, std::chrono::steady_clock::time_point deadline) {
    QTimer::singleShot(5, [act = std::move(act), deadline]() mutable {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup && popup->isVisible()) {
            act(popup);
            return;
        }
        if (std::chrono::steady_clock::now() < deadline) TryPopup(std::move(act), deadline);
    });
}

template <class T>
void TryModal(std::function<void(T*)> act, std::chrono::steady_clock::time_point deadline) {
    QTimer::singleShot(5, [act = std::move(act), deadline]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (T* dialog = qobject_cast<T*>(modal); dialog && dialog->isVisible()) {
            if (QApplication::activeWindow() == modal) {
                act(dialog);
                return;
            }
            modal->activateWindow();
        }
        if (std::chrono::steady_clock::now() < deadline) TryModal<T>(std::move(act), deadline);
    });
}
}  // namespace test_waits_detail

// Runs `act` on the next modal dialog of type T (any widget when none is named) once it is open and
// is the active window; a modal of another type in front is waited out. When none comes before the
// deadline, `act` is never run and the test's own expectations fail.
template <class T = QWidget>
void WhenModalOf(std::function<void(T*)> act) {
    test_waits_detail::TryModal<T>(
        std::move(act), std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestDeadlineMs));
}

inline void WhenModal(std::function<void(QWidget*)> act) {
    WhenModalOf<QWidget>(std::move(act));
}

// Runs `act` on the next popup (a menu run by QMenu::exec) once it is shown. When none comes before
// the deadline, `act` is never run and the test's own expectations fail.
inline void WhenPopup(std::function<void(QWidget*)> act) {
    test_waits_detail::TryPopup(
        std::move(act), std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestDeadlineMs));
}
