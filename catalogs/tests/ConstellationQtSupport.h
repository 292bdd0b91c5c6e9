// What the constellation tests with a display share: a synthetic Orion (its bright stars at their
// J2000 places and a figure joining them), the shipped boundary and name files copied into the
// test's data folder, the full names read as the program reads them, and the modal-dialog helper.
#pragma once

#include "StarChartFixture.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

// Runs `act` on the next modal dialog once it is open (dialogs are run by exec()).
inline void WhenModal(std::function<void(QWidget*)> act, int attempts = 200) {
    QTimer::singleShot(5, [act = std::move(act), attempts]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
        else if (attempts > 0)
            WhenModal(std::move(act), attempts - 1);
    });
}

class ConstellationQtTest : public StarChartTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Saves a picture as <name>.png in $CONSTELLATION_RENDER_DIR when that is set.
    static void SavePicture(const QImage& image, const char* name);

    WrittenSky sky;
    std::vector<std::string> savedNames;
};
