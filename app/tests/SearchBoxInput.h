// Typing into the search box of the main frame as a person does: a mouse click into its field, then
// every key to whichever widget holds the keyboard focus after that click (the box decides which
// of its parts that is, and keys reach the program only by that road).
#pragma once

#include "MainFrame.h"
#include "QtTestWaits.h"
#include "SearchToolBar.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// Clicks into the search box's field and returns the widget that then has the keyboard focus; null
// when the focus never went into the box.
inline QWidget* ClickIntoSearchBox(CMainFrame& frame) {
    QComboBox* box = frame.SearchBar ? frame.SearchBar->SearchBox() : nullptr;
    QLineEdit* field = box ? box->lineEdit() : nullptr;
    if (!field || !field->isVisible()) return nullptr;
    QWidget* window = field->window();
    if (!WaitUntil([window] {
            if (QApplication::activeWindow() == window) return true;
            window->activateWindow();
            return false;
        }))
        return nullptr;
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
    const bool inside = WaitUntil([box] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == box || box->isAncestorOf(focus));
    });
    return inside ? QApplication::focusWidget() : nullptr;
}

// Types the text into the widget key by key, as a keyboard does: a character beyond Latin-1 (a
// Greek letter) arrives as the text of a key the keyboard has no code for, as an input method
// gives it.
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x100)
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Empties the box, clicks into it, types the text and presses `enter` (Return, or the keypad's
// Enter with Qt::KeypadModifier) on the focused widget; false when the focus never came.
inline bool TypeIntoSearchBox(CMainFrame& frame, const QString& text, Qt::Key enter = Qt::Key_Return,
                              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (frame.SearchBar && frame.SearchBar->SearchBox()) frame.SearchBar->SearchBox()->setEditText(QString());
    QWidget* focus = ClickIntoSearchBox(frame);
    if (!focus) return false;
    TypeText(focus, text);
    QTest::keyClick(QApplication::focusWidget(), enter, modifiers);
    return true;
}
