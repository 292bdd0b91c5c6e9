// What the constellation tests with a display share: a synthetic Orion (its bright stars at their
// J2000 places and a figure joining them), the shipped boundary and name files copied into the
// test's data folder, the full names read as the program reads them; modal dialogs are answered
// through the shared waits.
#pragma once

#include "QtTestWaits.h"
#include "StarChartFixture.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class ConstellationQtTest : public StarChartTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Saves a picture as <name>.png in $CONSTELLATION_RENDER_DIR when that is set.
    static void SavePicture(const QImage& image, const char* name);

    WrittenSky sky;
    std::vector<std::string> savedNames;
};
