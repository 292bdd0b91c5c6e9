// A started application with no chart open, and helpers to open charts and fixture files.
#pragma once

#include "AppFixture.h"
#include "BinaryWriter.h"
#include "ChartFixture.h"
#include "MapChildFrame.h"
#include "MapDoc.h"
#include "MapView.h"
#include "PlanetaryTheories.h"

#include <filesystem>

#include <string>
#include <vector>

class ChartFixtureTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Start());
        StartupComplete = 1;
        CloseCharts();
        folder = MakeScratchFolder("charts");
    }

    void CloseCharts() {
        Frame()->MdiArea()->closeAllSubWindows();
        Flush();
    }

    // A new chart at altitude 45 degrees, azimuth 180 degrees, field 45 degrees.
    CMapChildFrame* NewChart() {
        app->NewChart(0, 0.7853981633974483, 3.141592653589793, 45.0);
        return qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    }

    // Waits until the window has painted its chart at its final size: painting starts 100 ms after
    // the window's last change of size, and the first paint at a new size recomputes the chart,
    // which must not fall into what a test records or measures afterwards.
    static bool Settle(CMapView& view) {
        return WaitFor([&view] { return view.IsChartCurrent(); });
    }

    // New charts show no coordinate grid, horizon or ground: for tests that look at the pixels of an
    // empty chart.
    static void HideGridsInNewCharts() {
        for (const char* section : {"RADecGrid", "AltAzGrid", "EclipticGrid", "GalacticGrid"}) {
            WriteProfileInt(section, "Visible", 0);
            for (const char* key : {"LevelLow", "LevelHigh", "LevelLow2", "LevelHigh2"})
                WriteProfileInt(section, key, -1);
        }
        WriteProfileInt("AltAzGrid", "SolidHorizonLevelLow", -1);
        WriteProfileInt("AltAzGrid", "SolidHorizonLevelHigh", -1);
    }

    // A new chart, settled; null when it did not open or never settled.
    CMapView* SettledChart() {
        CMapChildFrame* chart = NewChart();
        return chart && Settle(chart->View()) ? &chart->View() : nullptr;
    }

    // The planetary theories from the files the project ships, loaded from this test's data folder.
    void LoadShippedPlanetTheories() {
        namespace fs = std::filesystem;
        fs::create_directories(dataRoot + "/Data");
        for (const char* name : {"Ephem96.dat", "VSOP87.dat", "VSOP87.idx"})
            fs::copy_file(SourceRoot() + "/data/root/Data/" + name, dataRoot + "/Data/" + name,
                          fs::copy_options::overwrite_existing);
        UnloadEphem96();
        UnloadVSOP87();
        LoadVSOP87();
        LoadEphem96();
    }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(SaveFileAtomically(path, bytes));
        return path;
    }

    // Opens a file through the application, as the user does; the new chart, or null.
    CMapChildFrame* Open(const std::string& path) {
        const int before = ChildCount();
        app->OpenDocumentFile(path);
        Flush();
        if (ChildCount() == before) return nullptr;
        return qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    }

    static std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile(path, bytes));
        return bytes;
    }

    std::string folder;
};
