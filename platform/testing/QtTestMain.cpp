// GoogleTest main for tests of windows and dialogs: an offscreen QApplication in the C locale
// with English texts and a fixed resolution.
#include "TestEnvironment.h"
#include "TestGroup.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    SetUpTestEnvironment();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    int rc = 0;
    {
        QApplication app(argc, argv);
        QApplication::setApplicationName("Corvex32");
        ::testing::InitGoogleTest(&argc, argv);
        rc = SelectTestGroup(argc, argv) ? RUN_ALL_TESTS() : 1;
    }
    // The test folders go at the exit (SetUpTestEnvironment).
    return rc;
}
