// platform's busy pointer, shown by the Qt handler as the wait cursor over the program's windows.
#include "BusyCursor.h"
#include "QtBusyCursor.h"

#include <QApplication>
#include <QCursor>

#include <gtest/gtest.h>

TEST(QtBusyCursor, TheWaitCursorShowsWhileTheProgramWaitsAndWaitsNest) {
    InstallQtBusyCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        const CBusyCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { const CBusyCursor inner; }
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the outer wait goes on";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    SetBusyCursorHandler({});
}
