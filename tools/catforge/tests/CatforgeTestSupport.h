// Test support for Catforge's windows: real clicks and keys sent to named controls, answers for
// modal dialogs, and small text catalogues written by the tests.
#pragma once

#include "CatalogDefinition.h"
#include "ListChoice.h"
#include "QtTestWaits.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

inline void Click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    // A radio button or check box takes clicks on its indicator and text only, which a wide layout
    // cell may leave short of the centre: it is clicked on its indicator.
    const bool indicator = qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button);
    const QPoint at =
        indicator ? QPoint(std::min(8, button->width() / 2), button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

// Types one character; one outside ASCII comes as the text of a key the keyboard has no name for,
// as an input method sends it.
inline void TypeCharacter(QWidget* widget, QChar c) {
    if (c.unicode() < 128)
        QTest::keyClicks(widget, QString(c));
    else
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Replaces an edit's text by typing: select all, then the keys.
inline void Type(QLineEdit* edit, const QString& text) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text)
        TypeCharacter(edit, c);
}

inline void Type(QPlainTextEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(edit, Qt::Key_Return);
        else
            TypeCharacter(edit, c);
    }
}

// Chooses the item at a position of a drop-down list with the keyboard: Home, then Down.
inline void Choose(QComboBox* choice, int position) {
    QTest::keyClick(choice, Qt::Key_Home);
    for (int i = 0; i < position; ++i)
        QTest::keyClick(choice, Qt::Key_Down);
    ASSERT_EQ(choice->currentIndex(), position);
}

// Shows a dialog without running it modally and waits until it is on screen.
inline void Show(QDialog& dialog) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

// Clicks a row of a list (column 0) so that it is selected.
inline void ClickRow(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_NE(item, nullptr);
    const QRect r = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    ASSERT_EQ(list->currentItem(), item);
}

inline void DoubleClickRow(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_NE(item, nullptr);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Runs `act` on the next modal dialog of type T and then `trigger`, which opens it; fails the test
// when the dialog never came.
template <class T>
void WithModal(const std::function<void()>& trigger, std::function<void(T*)> act) {
    bool seen = false;
    WhenModalOf<T>([&seen, act = std::move(act)](T* dialog) {
        seen = true;
        act(dialog);
        // A dialog the test meant to close but could not would hold the test for ever.
        if (dialog->isVisible()) {
            ADD_FAILURE() << T::staticMetaObject.className() << " was left open";
            dialog->reject();
        }
    });
    trigger();
    EXPECT_TRUE(WaitUntil([&] { return seen; })) << "no " << T::staticMetaObject.className();
}

// Clicks a menu of a main window's menu bar and then one of its items.
inline void ClickMenuItem(QMenuBar* bar, const QString& menuTitle, const QString& itemText) {
    QMenu* menu = nullptr;
    for (QAction* a : bar->actions())
        if (a->menu() && a->text().remove(QLatin1Char('&')) == menuTitle) menu = a->menu();
    ASSERT_NE(menu, nullptr) << menuTitle.toStdString();
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().remove(QLatin1Char('&')) == itemText) item = a;
    ASSERT_NE(item, nullptr) << itemText.toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); })) << menuTitle.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
}

inline void WriteTextFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
