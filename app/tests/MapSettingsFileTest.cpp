// The map settings file: every format version read with its gates, the round trip, the refusal of
// newer and damaged files, saving (Save As's replace question of a typed name among it), and the
// temporary copy.
#include "ChartTestFixture.h"
#include "CommandIds.h"
#include "FileSizeLimit.h"
#include "Format.h"
#include "ProgramStrings.h"
#include "SaveDialogInput.h"

#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

namespace {

namespace F = ChartFixture;
constexpr double kKept = std::numeric_limits<double>::quiet_NaN();  // the value before reading

// One field of the file: the first version that holds it, where the chart keeps it, the value the
// fixture gives it, and what an older file leaves (the value before reading unless said).
struct NumberField {
    const char* name;
    int since;
    std::function<double(CMapView&)> get;
    double fileValue;
    double absentValue = kKept;
};

struct TextField {
    const char* name;
    int since;
    std::function<std::string(CMapView&)> get;
    std::string fileValue;
};

std::vector<NumberField> NumberFields() {
    auto doc = [](CMapView& v) -> CMapDoc& { return v.GetDocument(); };
    return {
        // View block.
        {"PrintKey", 1, [](CMapView& v) { return v.m_Print.PrintKey; }, F::PrintKey},
        {"PrintMono", 1, [](CMapView& v) { return v.m_Print.PrintMono; }, F::PrintMono},
        {"PrintStatus", 3, [](CMapView& v) { return v.m_Print.PrintStatus; }, F::PrintStatus},
        {"PrintTopMargin", 3, [](CMapView& v) { return v.m_Print.PrintTopMargin; }, F::Margins[0]},
        {"PrintRightMargin", 3, [](CMapView& v) { return v.m_Print.PrintRightMargin; }, F::Margins[3]},
        // Files before version 11 open in time mode 0.
        {"TimeMode", 11, [](CMapView& v) { return v.m_Clock.TimeMode; }, F::TimeMode, 0},
        {"TimeUnit", 3, [](CMapView& v) { return v.m_Clock.TimeUnit; }, F::TimeUnit},
        {"TimeNumber", 3, [](CMapView& v) { return v.m_Clock.TimeNumber; }, F::TimeNumber},
        {"TimeUpdateInterval", 10, [](CMapView& v) { return v.m_Clock.TimeUpdateInterval; },
         F::TimeUpdateInterval},
        {"VaryLighting", 5, [](CMapView& v) { return v.VaryLighting; }, F::VaryLighting},
        {"MinMoonAlt", 5, [](CMapView& v) { return v.MinMoonAlt; }, F::Lighting[0]},
        {"LightingLevelHigh", 5, [](CMapView& v) { return v.LightingLevelHigh; }, F::Lighting[5]},
        {"scale bar Visible", 4, [](CMapView& v) { return v.m_ScaleLineLayer.Visible; }, F::ScaleVisible},
        {"scale bar LevelLow", 5, [](CMapView& v) { return v.m_ScaleLineLayer.LevelLow; }, F::ScaleLevelLow},
        // Document block.
        {"GRSLong", 10, [=](CMapView& v) { return doc(v).m_SolarSystem.m_Jupiter.grsLong; }, F::GRSLong},
        {"observer year", 1, [=](CMapView& v) { return doc(v).m_Observer.m_Year; }, F::ObserverYear},
        {"observer latitude", 1, [=](CMapView& v) { return doc(v).m_Observer.m_Latitude; },
         F::ObserverLatitude},
        {"RA/Dec grid interval", 3, [=](CMapView& v) { return doc(v).m_RADecGrid.Interval1; },
         F::RADecInterval1},
        {"RA/Dec grid 2nd interval", 3, [=](CMapView& v) { return doc(v).m_RADecGrid.Interval2; },
         F::RADecInterval1 + 2},
        {"alt-az grid interval", 5, [=](CMapView& v) { return doc(v).m_AltAzGrid.Interval1; },
         F::AltAzInterval1},
        {"ecliptic grid interval", 6, [=](CMapView& v) { return doc(v).m_EclipticGrid.Interval1; },
         F::EclipticInterval1},
        {"galactic grid 2nd interval", 6, [=](CMapView& v) { return doc(v).m_GalacticGrid.Interval2; },
         F::GalacticInterval1 + 2},
        {"annotation count", 4, [=](CMapView& v) { return doc(v).m_Annotations.Count(); }, 1},
        {"annotation RA", 4,
         [=](CMapView& v) {
             return doc(v).m_Annotations.Count() ? doc(v).m_Annotations.Annotations[0].RA : -1.0;
         },
         F::AnnotationRA, -1.0},
        // Projection: files before version 5 centre on right ascension and declination.
        {"projection RA", 1, [](CMapView& v) { return v.m_Projection.m_RA; }, F::ProjectionRA},
        {"projection field", 1, [](CMapView& v) { return v.m_Projection.m_Field; }, F::ProjectionField},
        {"projection altitude", 5, [](CMapView& v) { return v.m_Projection.m_Alt; }, F::ProjectionAlt},
        {"projection centring mode", 5, [](CMapView& v) { return v.m_Projection.m_CentreMode; },
         F::ProjectionCentreMode, 1},
        {"projection FlipH", 1, [](CMapView& v) { return v.m_Projection.m_FlipH; }, -1},
        // Stars.
        {"star MagLimit", 1, [](CMapView& v) { return v.m_StarLayer.MagLimit; }, F::StarMagLimit},
        {"star StarRadFaint", 1, [](CMapView& v) { return v.m_StarLayer.StarRadFaint; }, F::StarRadFaint},
        {"star ShowDoubles", 5, [](CMapView& v) { return v.m_StarLayer.ShowDoubles; }, F::StarShowDoubles},
        {"star ShowFlamsteedWithBayer", 6, [](CMapView& v) { return v.m_StarLayer.ShowFlamsteedWithBayer; },
         F::StarFlamsteedWithBayer},
        {"star bitmaps", 11, [](CMapView& v) { return v.m_StarLayer.ShowBitmaps; }, F::StarBitmaps},
        {"star LevelBitmapLow", 11, [](CMapView& v) { return v.m_StarLayer.LevelBitmapLow; },
         F::StarBitmapLow},
        {"star GSC all objects", 2, [](CMapView& v) { return v.m_StarLayer.StarGSCShowAllObjects; },
         F::StarGscAll},
        {"star GSCHideTycho", 6, [](CMapView& v) { return v.m_StarLayer.GSCHideTycho; }, F::StarHideTycho},
        {"star LevelProperLow", 5, [](CMapView& v) { return v.m_StarLayer.LevelProperLow; },
         F::StarProperLow},
        {"star LevelLowGCVS", 5, [=](CMapView& v) { return doc(v).m_StarCatalog.LevelLowGCVS; },
         F::StarGcvsLow},
        {"star WdsActive", 9, [=](CMapView& v) { return doc(v).m_StarCatalog.WdsActive; }, F::StarWdsActive},
        {"star LevelLowWDS", 9, [=](CMapView& v) { return doc(v).m_StarCatalog.LevelLowWDS; }, F::StarWdsLow},
        {"star PMLine", 6, [](CMapView& v) { return v.m_StarLayer.PMLine; }, F::StarPMLine},
        {"star BV4", 8, [](CMapView& v) { return v.m_StarLayer.BV4; }, F::StarBV4},
        // Planets, comets, asteroids.
        {"planet Visible", 1, [](CMapView& v) { return v.m_PlanetLayer.Visible; }, F::PlanetVisible},
        {"planet PlanetAbbrev", 3, [](CMapView& v) { return v.m_PlanetLayer.PlanetAbbrev; }, F::PlanetAbbrev},
        {"planet MoonDarkLimb", 5, [](CMapView& v) { return v.m_PlanetLayer.MoonDarkLimb; },
         F::PlanetMoonDarkLimb},
        {"planet SatStarMagLimit", 6, [](CMapView& v) { return v.m_PlanetLayer.SatStarMagLimit; },
         F::PlanetSatMagLimit},
        {"comet Visible", 1, [](CMapView& v) { return v.m_CometLayer.Visible; }, F::CometVisible},
        {"comet LabelName", 5, [](CMapView& v) { return v.m_CometLayer.LabelName; }, F::CometLabelName},
        {"comet MagLimit", 2, [](CMapView& v) { return v.m_CometLayer.MagLimit; }, F::CometMagLimit},
        {"comet catalogue LevelHigh", 5, [=](CMapView& v) { return doc(v).m_Comets.LevelHigh; },
         F::CometLevelHigh},
        {"asteroid MagLimit", 2, [](CMapView& v) { return v.m_AsteroidLayer.MagLimit; }, F::AsteroidMagLimit},
        {"asteroid LabelNumber", 5, [](CMapView& v) { return v.m_AsteroidLayer.LabelNumber; },
         F::AsteroidLabelNumber},
        // Deep sky: files before version 5 show every type.
        {"deep-sky MagLimit", 1, [=](CMapView& v) { return doc(v).m_DeepSky.m_MagLimit; },
         F::DeepSkyMagLimit},
        {"deep-sky layer Visible", 1, [](CMapView& v) { return v.m_DeepSkyLayer.Visible; },
         F::DeepSkyVisible},
        {"deep-sky ObjectTypes", 5, [=](CMapView& v) { return doc(v).m_DeepSky.m_ObjectTypes; },
         F::DeepSkyObjectTypes, 1},
        {"deep-sky size limit", 5, [=](CMapView& v) { return doc(v).m_DeepSky.m_DSSizeLimit; },
         F::DeepSkySizeLimit},
        {"deep-sky Active", 11, [=](CMapView& v) { return doc(v).m_DeepSky.m_Active; }, F::DeepSkyActive},
        {"deep-sky LevelLow", 11, [=](CMapView& v) { return doc(v).m_DeepSky.m_LevelLowDeepSky; },
         F::DeepSkyLevelLow},
        {"deep-sky LabelOption", 8, [](CMapView& v) { return v.m_DeepSkyLayer.LabelOption; },
         F::DeepSkyLabelOption},
        {"deep-sky MagAdjust 12", 8, [=](CMapView& v) { return doc(v).m_DeepSky.m_MagAdjust[12]; },
         F::DeepSkyMagAdjust12},
        {"deep-sky VisLevel 12", 11, [=](CMapView& v) { return doc(v).m_DeepSky.m_VisLevel[12]; },
         F::DeepSkyVisLevel12},
        // Grid layers.
        {"RA/Dec layer Visible", 1, [](CMapView& v) { return v.m_RADecGridLayer.Visible; },
         F::RADecGridVisible},
        {"RA/Dec layer LevelLow", 5, [](CMapView& v) { return v.m_RADecGridLayer.LevelLow; },
         F::RADecGridLevelLow},
        {"RA/Dec layer LevelLow2", 6, [](CMapView& v) { return v.m_RADecGridLayer.LevelLow2; },
         F::RADecGridLevelLow2},
        {"alt-az layer Visible", 5, [](CMapView& v) { return v.m_AltAzGridLayer.Visible; },
         F::AltAzGridVisible},
        {"alt-az solid horizon", 10, [](CMapView& v) { return v.m_AltAzGridLayer.SolidHorizon; },
         F::AltAzSolidHorizon},
        {"ecliptic layer Visible", 6, [](CMapView& v) { return v.m_EclipticGridLayer.Visible; },
         F::EclipticGridVisible},
        {"galactic layer Visible", 6, [](CMapView& v) { return v.m_GalacticGridLayer.Visible; },
         F::GalacticGridVisible},
        // Constellations.
        {"boundaries shown", 1, [](CMapView& v) { return v.m_ConstellationLayer.ConBoundaryVisible; },
         F::ConBoundaryVisible},
        {"abbreviation level", 5, [](CMapView& v) { return v.m_ConstellationLayer.ConstellationLevelAbbrev; },
         F::ConLevelAbbrev},
        {"names abbreviated", 7, [](CMapView& v) { return v.m_ConstellationLayer.NamesAbbreviated; },
         F::ConNamesAbbreviated},
        {"corner level low", 8, [](CMapView& v) { return v.m_ConstellationLayer.LevelCornerNameLow; },
         F::ConCornerLevelLow},
        {"first corner", 8, [](CMapView& v) { return v.m_ConstellationLayer.CornerOrder[0]; },
         F::ConCorners[0]},
        // The last three layers.
        {"Earth shadow on", 7, [](CMapView& v) { return v.m_EarthShadowLayer.On; }, F::ShadowOn},
        {"compass on", 7, [](CMapView& v) { return v.m_CompassLayer.Visible; }, F::CompassOn},
        {"horizon layer LevelHigh", 7, [](CMapView& v) { return v.m_HorizonLayer.LevelHigh; },
         F::HorizonLayerLevelHigh},
    };
}

std::vector<TextField> TextFields() {
    return {
        {"print text", 3, [](CMapView& v) { return v.m_Print.PrintText1; }, F::PrintText1},
        {"annotation text", 6,
         [](CMapView& v) {
             const CAnnotationList& list = v.GetDocument().m_Annotations;
             return list.Count() ? list.Annotations[0].Text : std::string();
         },
         F::AnnotationText},
        {"horizon file", 7, [](CMapView& v) { return v.GetDocument().m_HorizonProfile.FileName(); },
         F::HorizonName},
        {"comet catalogue", 5, [](CMapView& v) { return v.GetDocument().m_Comets.Catalog; }, F::CometPath},
        {"deep-sky prefixes", 10,
         [](CMapView& v) {
             std::string all;
             for (const std::string& p : v.GetDocument().m_DeepSky.m_Prefixes)
                 all += p + ";";
             return all;
         },
         F::DeepSkyPrefix + ";"},
    };
}

class MapSettingsFileTest : public ChartFixtureTest {};

// Every version from 1 to 11 is read to its last byte, each field from the version that brought
// it, every other field keeping the chart's own value.
TEST_F(MapSettingsFileTest, EveryVersionIsReadWithItsGates) {
    const std::vector<NumberField> numbers = NumberFields();
    const std::vector<TextField> texts = TextFields();
    for (int version = 1; version <= 11; ++version) {
        SCOPED_TRACE(StrFormat("version %d", version));
        CMapChildFrame* chart = NewChart();
        ASSERT_NE(chart, nullptr);
        CMapView& view = chart->View();
        std::vector<double> before;
        for (const NumberField& f : numbers) {
            before.push_back(f.get(view));
            // A field whose default equals the file's value would prove nothing.
            EXPECT_NE(before.back(), f.fileValue) << f.name;
        }
        std::vector<std::string> beforeTexts;
        for (const TextField& f : texts)
            beforeTexts.push_back(f.get(view));

        const std::vector<uint8_t> bytes = F::Bytes(version);
        CBinaryReader reader(bytes);
        reader.Seek(11);  // after the header
        ASSERT_NO_THROW(view.ReadMapFile(reader, version));
        EXPECT_EQ(reader.Remaining(), 0u) << "the whole file is read";

        EXPECT_EQ(view.GetDocument().GetTitle(), F::Title(version));
        for (size_t i = 0; i < numbers.size(); ++i) {
            const NumberField& f = numbers[i];
            const double absent = std::isnan(f.absentValue) ? before[i] : f.absentValue;
            EXPECT_EQ(f.get(view), version >= f.since ? f.fileValue : absent) << f.name;
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            const TextField& f = texts[i];
            EXPECT_EQ(f.get(view), version >= f.since ? f.fileValue : beforeTexts[i]) << f.name;
        }
        CloseCharts();
    }
}

// The fixtures of the versions the chart must open, through the application as the user opens
// them: a window, no message, the file's title and the time mode of its version.
TEST_F(MapSettingsFileTest, FixturesOpenInAWindow) {
    for (int version : {1, 3, 4, 5, 6, 7, 10, 11}) {
        SCOPED_TRACE(version);
        const std::string path = WriteFile(StrFormat("v%d.cvp", version), F::Bytes(version));
        CMapChildFrame* chart = Open(path);
        ASSERT_NE(chart, nullptr);
        EXPECT_TRUE(messages.Texts().empty());
        CMapView& view = chart->View();
        EXPECT_EQ(view.GetDocument().GetTitle(), F::Title(version));
        EXPECT_EQ(view.GetDocument().GetPathName(), path);
        EXPECT_EQ(view.m_Clock.TimeMode, version >= 11 ? F::TimeMode : 0);
        EXPECT_EQ(view.ChartComputed, 1);
        EXPECT_EQ(app->MapFileOpen, 0);
        CloseCharts();
    }
}

// The observer's clock in a file: six i16 from the second to the year. The fixture's chart is
// animated (time mode 2) by steps of TimeNumber seconds, and a chart resumes its animation as soon
// as it is opened: one step.
size_t ObserverClockOffset(const std::vector<uint8_t>& bytes) {
    const uint8_t clock[12] = {5, 0, 6, 0, 7, 0, 8, 0, 9, 0, F::ObserverYear & 0xFF, F::ObserverYear >> 8};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(clock), std::end(clock));
    EXPECT_NE(at, bytes.end());
    return static_cast<size_t>(at - bytes.begin());
}

TEST_F(MapSettingsFileTest, RoundTripWritesWhatTheTablesLayOut) {
    // A version 11 file without tracks (the chart keeps none yet) is written back byte for byte
    // but for its title and the one animation step taken on opening: the chart's writer and the
    // fixture's agree on every field.
    static_assert(F::TimeMode == 2 && F::TimeUnit == 5, "an animation by seconds");
    std::vector<uint8_t> expected = F::Bytes(11, 2, false);
    const size_t secondAt = ObserverClockOffset(expected);
    const std::string path = WriteFile(F::Title(11) + ".cvp", expected);
    CMapChildFrame* chart = Open(path);
    ASSERT_NE(chart, nullptr);
    expected[secondAt] = static_cast<uint8_t>(5 + F::TimeNumber);
    const std::string copy = folder + "/" + F::Title(11) + " copy.cvp";
    std::filesystem::copy_file(path, copy);
    chart->View().GetDocument().SetPathName(copy);
    ASSERT_TRUE(chart->View().SaveMapFile(0));
    // The title follows the file's name when saved.
    EXPECT_EQ(chart->View().GetDocument().GetTitle(), F::Title(11) + " copy");
    const std::vector<uint8_t> saved = ReadBytes(copy);
    const std::string savedTitle(reinterpret_cast<const char*>(saved.data()) + 11);
    EXPECT_EQ(savedTitle, F::Title(11) + " copy");
    // Compare all but the title field.
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_TRUE(std::equal(saved.begin() + 91, saved.end(), expected.begin() + 91));
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 11, expected.begin()));

    // What the chart writes, it reads back to the same state and writes again unchanged.
    CloseCharts();
    CMapChildFrame* again = Open(copy);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->View().SaveMapFile(0));
    std::vector<uint8_t> savedAgain = saved;
    savedAgain[secondAt] = static_cast<uint8_t>(5 + 2 * F::TimeNumber);
    EXPECT_EQ(ReadBytes(copy), savedAgain);
}

TEST_F(MapSettingsFileTest, ANewerVersionIsRefusedBeforeAnyBlockIsRead) {
    // Version 12 with blocks that no reader could take: only the version check may speak.
    std::vector<uint8_t> bytes = F::Bytes(11);
    bytes[7] = 12;
    bytes.resize(20);
    const std::string path = WriteFile("v12.cvp", bytes);
    EXPECT_EQ(Open(path), nullptr);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, LoadResString(IDS_MAPFILE_TOO_NEW));
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    EXPECT_EQ(app->MapFileOpen, 0);
    EXPECT_TRUE(app->RecentFiles().empty() || app->RecentFiles().front() != path);
}

TEST_F(MapSettingsFileTest, ADamagedFileIsRefusedWhole) {
    const std::vector<uint8_t> good = F::Bytes(11);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> damaged;
    // Cut at every place: in the title, in a print text, in the document, in the last block.
    for (size_t length :
         {size_t(50), size_t(100), size_t(200), size_t(400), good.size() - 900, good.size() - 1})
        damaged.emplace_back(StrFormat("cut at %zu", length),
                             std::vector<uint8_t>(good.begin(), good.begin() + length));
    // A print text longer than the file.
    std::vector<uint8_t> longText = good;
    const size_t textLength = 11 + 80 + 2 + 2 * 2 + 2 * 6;
    longText[textLength] = 0xFF;
    longText[textLength + 1] = 0x7F;
    damaged.emplace_back("print text beyond the end", longText);
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        messages.Clear();
        const std::string path = WriteFile("damaged.cvp", bytes);
        EXPECT_EQ(Open(path), nullptr);
        EXPECT_EQ(ChildCount(), 0);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Messages()[0].text,
                  StrFormat(LoadResString(IDS_MAPFILE_CANNOT_OPEN).c_str(), path.c_str()));
        EXPECT_EQ(app->MapFileOpen, 0);
    }
}

TEST_F(MapSettingsFileTest, NamesLongerThanTheirLimitsAreRefused) {
    // The comet catalogue path holds at most 259 bytes, the horizon file name 260 with its NUL.
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    view.GetDocument().m_Comets.Catalog = std::string(259, 'c');
    const std::string path = folder + "/names.cvp";
    view.GetDocument().SetPathName(path);
    ASSERT_TRUE(view.SaveMapFile(0));
    std::vector<uint8_t> bytes = ReadBytes(path);
    // The path's length field precedes its 259 bytes; 260 is refused.
    const std::string needle(259, 'c');
    const auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    ASSERT_NE(at, bytes.end());
    const size_t lengthField = static_cast<size_t>(at - bytes.begin()) - 2;
    EXPECT_EQ(bytes[lengthField] | (bytes[lengthField + 1] << 8), 259);
    CloseCharts();
    ASSERT_NE(Open(path), nullptr) << "259 bytes are read";
    CloseCharts();
    bytes[lengthField] = 0x04;  // 260
    bytes[lengthField + 1] = 0x01;
    messages.Clear();
    EXPECT_EQ(Open(WriteFile("long.cvp", bytes)), nullptr);
    EXPECT_EQ(messages.Count(), 1u);
}

TEST_F(MapSettingsFileTest, ALongTitleIsCutTo79Characters) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    view.GetDocument().SetTitle(std::string(100, 't'));
    ASSERT_EQ(view.SaveTempCopy(), 1);
    const std::vector<uint8_t> bytes = ReadBytes(app->MapFileTempPath);
    CBinaryReader reader(bytes);
    reader.Seek(11);
    EXPECT_EQ(reader.ReadFixedString(80), std::string(79, 't'));
    std::remove(app->MapFileTempPath.c_str());
    app->MapFileTempCopy = 0;
}

TEST_F(MapSettingsFileTest, ATemporaryCopyOpensUntitledAndIsDeleted) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    chart->View().GetDocument().SetTitle("Original");
    chart->View().m_Print.PrintKey = 0;
    ASSERT_EQ(chart->View().SaveTempCopy(), 1);
    const std::string copy = app->MapFileTempPath;
    // Made by the system in its temporary folder, with the prefix "MAP".
    EXPECT_EQ(QFileInfo(QString::fromStdString(copy)).fileName().left(3), "MAP");
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(app->MapFileTempCopy, 1);

    CMapChildFrame* second = Open(copy);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, chart);
    EXPECT_NE(second->View().GetDocument().GetTitle(), "Original");
    EXPECT_EQ(second->View().GetDocument().GetTitle().substr(0, 3), "Map");
    EXPECT_TRUE(second->View().GetDocument().GetPathName().empty());
    EXPECT_EQ(second->View().m_Print.PrintKey, 0) << "the copy's contents";
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(app->MapFileTempCopy, 0);
}

TEST_F(MapSettingsFileTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();

    // No such folder: nothing is written and the failure is reported.
    const std::string missing = folder + "/missing/chart.cvp";
    view.GetDocument().SetPathName(missing);
    EXPECT_FALSE(view.SaveMapFile(0));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              StrFormat(LoadResString(IDS_MAPFILE_CANNOT_CREATE).c_str(), missing.c_str()) +
                  "\nNo such file or directory");
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));

    // A save that cannot be put in place (the name is taken by a folder) leaves what was there.
    const std::string taken = folder + "/taken.cvp";
    std::filesystem::create_directories(taken);
    WriteFile("taken.cvp/keep", {1, 2, 3});
    view.GetDocument().SetPathName(taken);
    messages.Clear();
    EXPECT_FALSE(view.SaveMapFile(0));
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(ReadBytes(taken + "/keep"), (std::vector<uint8_t>{1, 2, 3}));
    // No temporary file is left beside the target.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    // A good save replaces an old file whole.
    const std::string good = WriteFile("good.cvp", std::vector<uint8_t>(5000, 0xAB));
    view.GetDocument().SetPathName(good);
    ASSERT_TRUE(view.SaveMapFile(0));
    const std::vector<uint8_t> bytes = ReadBytes(good);
    ASSERT_GT(bytes.size(), 11u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "Corvex");
    EXPECT_EQ(bytes[7] | (bytes[8] << 8), 11);
}

// Save As gives a name without a dot the map-file extension before the dialog looks for the file:
// typing "chart" where chart.cvp exists asks before replacing it, and No leaves the file and the
// chart's path alone. A name with a dot is written as typed.
TEST_F(MapSettingsFileTest, SaveAsAsksBeforeReplacingTheFileWithTheExtensionAdded) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    const std::vector<uint8_t> old(100, 0xCD);
    const std::string existing = WriteFile("chart.cvp", old);
    const QString where = QString::fromStdString(folder);
    const std::string question = "chart.cvp already exists.\nDo you want to replace it?";

    auto run = TypeIntoNextSaveDialog(where, "chart", QMessageBox::No);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveAs));
    EXPECT_TRUE(run->opened);
    EXPECT_EQ(run->question.toStdString(), question);
    EXPECT_TRUE(run->stayedOpen);
    EXPECT_EQ(ReadBytes(existing), old);
    EXPECT_TRUE(view.GetDocument().GetPathName().empty());
    EXPECT_FALSE(std::filesystem::exists(folder + "/chart"));

    run = TypeIntoNextSaveDialog(where, "chart", QMessageBox::Yes);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveAs));
    EXPECT_EQ(run->question.toStdString(), question);
    EXPECT_FALSE(run->stayedOpen);
    const std::vector<uint8_t> bytes = ReadBytes(existing);
    ASSERT_GT(bytes.size(), 6u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "Corvex");
    EXPECT_EQ(view.GetDocument().GetPathName(), existing);

    run = TypeIntoNextSaveDialog(where, "chart.old", QMessageBox::No);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveAs));
    EXPECT_EQ(run->question.toStdString(), "");
    EXPECT_TRUE(std::filesystem::exists(folder + "/chart.old"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/chart.old.cvp"));
    EXPECT_EQ(view.GetDocument().GetPathName(), folder + "/chart.old");
    EXPECT_EQ(messages.Count(), 0u);
}

// A Save As whose file cannot be written (the disk is full) is reported, and the chart keeps its
// name and its file: the window's title does not claim a file that holds nothing.
TEST_F(MapSettingsFileTest, AFailedSaveAsLeavesTheChartsNameAsItWas) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    const std::string before = view.GetDocument().GetTitle();
    const std::string title = chart->windowTitle().toStdString();
    ASSERT_FALSE(before.empty());
    const QString where = QString::fromStdString(folder);

    auto run = TypeIntoNextSaveDialog(where, "Orion", QMessageBox::Yes);
    {
        const CScopedFileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.Active());
        ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveAs));
    }
    ASSERT_TRUE(run->opened);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              StrFormat(LoadResString(IDS_MAPFILE_CANNOT_CREATE).c_str(), (folder + "/Orion.cvp").c_str()) +
                  "\nFile too large");
    EXPECT_EQ(view.GetDocument().GetTitle(), before);
    EXPECT_EQ(chart->windowTitle().toStdString(), title);
    EXPECT_TRUE(view.GetDocument().GetPathName().empty()) << view.GetDocument().GetPathName();
    EXPECT_TRUE(app->RecentFiles().empty());

    // With room on the disk the same Save As names the chart after its file.
    run = TypeIntoNextSaveDialog(where, "Orion", QMessageBox::Yes);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveAs));
    EXPECT_EQ(view.GetDocument().GetTitle(), "Orion");
    EXPECT_EQ(view.GetDocument().GetPathName(), folder + "/Orion.cvp");
    EXPECT_EQ(messages.Count(), 1u);
}

}  // namespace
