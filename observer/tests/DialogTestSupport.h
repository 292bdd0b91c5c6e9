// Test support for the observer's dialogs: finding controls by id, and answering a modal dialog
// opened by CObserverDoc::LocationDlg or TimeDlg from inside its own event loop.
#pragma once

#include "UpDown.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

template <class T>
T* Control(QWidget* dialog, int id) {
    T* control = dialog->findChild<T*>(QStringLiteral("ctl%1").arg(id));
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

inline QLineEdit* Edit(QWidget* dialog, int id) {
    return Control<QLineEdit>(dialog, id);
}

inline CUpDown* Spin(QWidget* dialog, int id) {
    return Control<CUpDown>(dialog, id);
}

inline QString Text(QWidget* dialog, int id) {
    QLineEdit* edit = Edit(dialog, id);
    return edit ? edit->text() : QString();
}

inline void SetText(QWidget* dialog, int id, const QString& text) {
    if (QLineEdit* edit = Edit(dialog, id)) edit->setText(text);
}

// Opens a modal dialog with `open` and runs `act` on it once it is shown; a dialog that `act`
// leaves open is cancelled so the test never hangs. Returns what `open` returned.
inline int RunModal(const std::function<int()>& open, const std::function<void(QDialog*)>& act) {
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return;
        act(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    return open();
}
