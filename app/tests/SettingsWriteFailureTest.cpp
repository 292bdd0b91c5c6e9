// A settings file that cannot be written is reported, with the system's reason. Kept in a program of its own:
// once the profile has failed to write, it answers every later write as failed, for the rest of the run.
#include "AppFixture.h"
#include "CommandIds.h"

#include <QCheckBox>

#include <filesystem>

namespace {

class SettingsWriteFailureTest : public AppFixture {};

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
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Unable to save the settings to the file\n\"" +
                                                          file + "\"\n(is a directory)."}));
    EXPECT_EQ(app->PaneLST, 1) << "the program still takes the setting";
    std::filesystem::remove_all(file);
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
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Unable to save the settings to the file\n\"" +
                                                          file + "\"\n(is a directory)."}));
    std::filesystem::remove_all(file);
    app.reset();
}

}  // namespace
