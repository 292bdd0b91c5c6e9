// After Prefcarry's copy, Corvex32's own readers of the settings (the chart's track layer, its
// clock, its grids) see the older version's values: the copy lands under the names they read.
#include "ChartClock.h"
#include "ChartTime.h"
#include "CoordGrid.h"
#include "GridLayers.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "RecordingChartHost.h"
#include "SettingsCopy.h"
#include "SettingsLists.h"
#include "TrackLayer.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::pair<std::string, std::string>, std::string>;

void WriteSettings(int version, const Values& values) {
    CProfile profile(VersionProfileName(version));
    for (const auto& [key, value] : values)
        profile.WriteString(key.first, key.second, value);
    ASSERT_TRUE(profile.Sync());
}

class SettingsReadersTest : public ::testing::Test {
protected:
    void SetUp() override { RemoveAll(); }
    void TearDown() override { RemoveAll(); }
    static void RemoveAll() {
        const fs::path folder = fs::path(CProfile(VersionProfileName(10)).FilePath()).parent_path();
        std::error_code ec;
        if (fs::exists(folder, ec))
            for (const auto& entry : fs::directory_iterator(folder))
                fs::remove_all(entry.path(), ec);
    }
    // Copies from version 9 into a version 10 that holds the program's own names with values of
    // its own, as after its first run.
    void Copy(const Values& older, const Values& current) {
        WriteSettings(9, older);
        WriteSettings(10, current);
        std::string backup;
        ASSERT_TRUE(CopyOlderSettings(9, backup));
    }
    CMessageRecorder messages;
};

TEST_F(SettingsReadersTest, TheTrackLayerSeesTheOlderVersionsTrackSettings) {
    Copy({{{"Track", "TrackInterval"}, "0.25"},
          {{"Track", "TrackPoints"}, "45"},
          {{"Track", "TrackLabelInt"}, "3"},
          {{"Track", "TrackLabelDate"}, "0"},
          {{"Track", "TrackLabelMag"}, "1"},
          {{"Track", "TrackLabelDir"}, "0"}},
         {{{"Track", "Interval"}, "2"},
          {{"Track", "Points"}, "31"},
          {{"Track", "MarkInterval"}, "5"},
          {{"Track", "LabelInterval"}, "1"},
          {{"Track", "LabelDate"}, "1"},
          {{"Track", "LabelMag"}, "0"},
          {{"Track", "LabelDir"}, "1"}});
    const CTrackLayer track;
    EXPECT_DOUBLE_EQ(track.Interval, 0.25);
    EXPECT_EQ(track.Points, 45);
    // The older versions labelled every mark: their label interval counts positions, as the
    // mark interval does here, and a label stays on every mark.
    EXPECT_EQ(track.MarkInterval, 3);
    EXPECT_EQ(track.LabelInterval, 1);
    EXPECT_EQ(track.LabelDate, 0);
    EXPECT_EQ(track.LabelMag, 1);
    EXPECT_EQ(track.LabelDir, 0);
}

// The older versions' real-time switch becomes the chart clock's mode.
TEST_F(SettingsReadersTest, TheChartClockSeesTheOlderVersionsRealTimeSwitch) {
    struct Case {
        const char* realTime;
        int mode;  // the clock's mode after the copy
    };
    const Case cases[] = {
        {"1", kTimeModeRealTime},
        {"0", kTimeModeFixed},
        {"-1", kTimeModeRealTime},  // any number but 0 is "on"
    };
    for (const Case& c : cases) {
        RemoveAll();
        Copy({{{"AreaMap", "RealTime"}, c.realTime},
              {{"AreaMap", "TimeUnit"}, "2"},
              {{"AreaMap", "TimeNumber"}, "7"}},
             {{{"AreaMap", "TimeMode"}, "2"},
              {{"AreaMap", "TimeUnit"}, "3"},
              {{"AreaMap", "TimeNumber"}, "1"}});
        CRecordingChartHost host;
        QWidget view;
        const int realTimePeriod = 300;
        CChartClock clock(host, view, realTimePeriod);
        clock.ReadSettings();
        EXPECT_EQ(clock.TimeMode, c.mode) << "RealTime " << c.realTime;
        EXPECT_EQ(clock.TimeUnit, kTimeUnitDays);
        EXPECT_EQ(clock.TimeNumber, 7);
    }
}

// The grids read the sections of their own names, which the copy fills; "GridType", which nothing
// reads, changes none of them.
TEST_F(SettingsReadersTest, TheGridsSeeTheOlderVersionsGridSettings) {
    Copy({{{"RADecGrid", "RAInterval"}, "30"},
          {{"RADecGrid", "DecInterval"}, "5"},
          {{"RADecGrid", "LabelVisible"}, "0"},
          {{"RADecGrid", "Method"}, "1"},
          {{"RADecGrid", "Visible"}, "0"},
          {{"RADecGrid", "LevelLow"}, "1"},
          {{"RADecGrid", "LevelHigh"}, "4"},
          {{"RADecGrid", "LevelLow2"}, "5"},
          {{"RADecGrid", "LevelHigh2"}, "8"},
          {{"AltAzGrid", "AzInterval"}, "15"},
          {{"AltAzGrid", "AltInterval"}, "20"},
          {{"AltAzGrid", "Visible"}, "1"},
          {{"EclipticGrid", "LongInterval"}, "45"},
          {{"EclipticGrid", "LatInterval"}, "30"},
          {{"GalacticGrid", "LongInterval"}, "60"},
          {{"GalacticGrid", "LevelHigh2"}, "6"},
          {{"GridType", "Latitude"}, "0,0"},
          {{"GridType", "LevelHighGCVS"}, "9"}},
         {{{"RADecGrid", "RAInterval"}, "60"}, {{"RADecGrid", "Visible"}, "2"}});
    const CRADecGrid raDec;
    EXPECT_EQ(raDec.Interval1, 30);
    EXPECT_EQ(raDec.Interval2, 5);
    EXPECT_EQ(raDec.LabelVisible, 0);
    EXPECT_EQ(raDec.Method, 1);
    const CRADecGridLayer raDecLayer;
    EXPECT_EQ(raDecLayer.Visible, 0);
    EXPECT_EQ(raDecLayer.LevelLow, 1);
    EXPECT_EQ(raDecLayer.LevelHigh, 4);
    EXPECT_EQ(raDecLayer.LevelLow2, 5);
    EXPECT_EQ(raDecLayer.LevelHigh2, 8);
    const CAltAzGrid altAz;
    EXPECT_EQ(altAz.Interval1, 15);
    EXPECT_EQ(altAz.Interval2, 20);
    EXPECT_EQ(CAltAzGridLayer().Visible, 1);
    const CEclipticGrid ecliptic;
    EXPECT_EQ(ecliptic.Interval1, 45);
    EXPECT_EQ(ecliptic.Interval2, 30);
    EXPECT_EQ(CGalacticGrid().Interval1, 60);
    EXPECT_EQ(CGalacticGridLayer().LevelHigh2, 6);
}

}  // namespace
