// A settings file that cannot be written is reported, with the system's reason in its own words and what it
// means for the session's settings. Kept in a program of its own: once the profile has failed to write, it
// answers every later write as failed, for the rest of the run.
#include "AppFixture.h"
#include "CommandIds.h"
#include "MapChildFrame.h"
#include "MapView.h"
#include "WorldChildFrame.h"

#include <QCheckBox>

#include <filesystem>

namespace {

class SettingsWriteFailureTest : public AppFixture {};

// A folder where the settings file belongs, as the user reads it during the run and at the end.
std::string IsADirectory(const std::string& file) {
    return "Unable to save the settings to the file\n\"" + file + "\"\nIs a directory";
}
const std::string kKeptUntilTheEnd =
    "\n\nCorvex keeps the settings you change until it ends, but they will not be saved unless the file "
    "can be written by then.";

TEST_F(SettingsWriteFailureTest, ASettingsFileThatCannotBeWrittenIsReported) {
    ASSERT_TRUE(Start());
    // A folder where the profile's file belongs: nothing can be written there.
    const std::string file = AppProfile().FilePath();
    ASSERT_TRUE(AppProfile().Sync());
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<QDialog*>(w);
        dlg->findChild<QCheckBox*>("check183")->setChecked(true);
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefStatusBar));
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{IsADirectory(file) + kKeptUntilTheEnd}));
    EXPECT_EQ(app->PaneLST, 1) << "the program still takes the setting";
    std::filesystem::remove_all(file);
}

// File > Save Defaults, of a chart and of a world map, says at once that the settings file cannot
// be written, and why: not only at the exit, long after the user asked.
TEST_F(SettingsWriteFailureTest, SaveDefaultsThatCannotBeWrittenIsReportedAtOnce) {
    LinkShippedData();
    CMapView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithChart(view));
    const std::string file = AppProfile().FilePath();
    ASSERT_TRUE(AppProfile().Sync());
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    // The folder goes whatever the test finds, so that the next test has its settings file again.
    struct RemovedAtEnd {
        std::string path;
        ~RemovedAtEnd() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } const removed{file};
    // Asked for, the save is answered every time.
    const std::string failed = IsADirectory(file) + kKeptUntilTheEnd;

    // Each map's question, then the failure with its reason.
    const struct {
        const char* what;
        bool worldMap;
        std::string question;
    } maps[] = {
        {"chart", false,
         "Do you want the settings of this chart to become the defaults\nfor every new chart?"},
        {"world map", true,
         "Do you want to save the current map settings\nas the default for the world map?"},
    };
    for (const auto& map : maps) {
        SCOPED_TRACE(map.what);
        if (map.worldMap) {
            app->NewWorldMap(' ', 0.0);
            Flush();
            ASSERT_NE(qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild()), nullptr);
        }
        messages.Clear();
        messages.Answer(MsgAnswer::Yes);
        ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveDefaults));
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{map.question, failed}));
        if (messages.Count() == 2u) {
            EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Error);
        }
    }
}

// The settings the exit writes (window place, databases, fonts and colours) are reported as well
// when they cannot reach their file, once.
TEST_F(SettingsWriteFailureTest, ASettingsFileThatCannotBeWrittenAtExitIsReported) {
    ASSERT_TRUE(Start());
    const std::string file = AppProfile().FilePath();
    ASSERT_TRUE(AppProfile().Sync());
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    CloseFrame();
    messages.Clear();
    app->ExitInstance();
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{IsADirectory(file) +
                                        "\n\nThe settings of this session have not been saved."}));
    std::filesystem::remove_all(file);
    app.reset();
}

}  // namespace
