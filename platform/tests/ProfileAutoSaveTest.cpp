// The settings class writes its file by itself when the event loop runs after a change. On a full
// disk that write must not leave a file cut short in the whole one's place.
#include "FileSizeLimit.h"
#include "Profile.h"
#include "SettingsFileBytes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>

namespace {

// The events that a change posts, and the save they lead to, as the program's event loop runs them.
void RunTheEventLoopAWhile() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

TEST(ProfileAutoSave, OnAFullDiskTheFileStaysWholeAndTheValuesWaitForRoom) {
    const std::string application = "Settings saved by the event loop";
    const std::string path = ProfileFilePath(application);
    CProfile profile(application);
    for (int i = 0; i < 100; ++i)
        profile.WriteString("Section" + std::to_string(i), "Key", std::string(60, 'a' + i % 26));
    ASSERT_TRUE(profile.Sync());
    const std::string before = WholeFileText(path);

    profile.WriteString("Observer", "Name", "Pic du Midi");
    {
        const CScopedFileSizeLimit full(4000);
        ASSERT_TRUE(full.Active());
        RunTheEventLoopAWhile();
    }
    EXPECT_TRUE(WholeFileText(path) == before)
        << "the whole file is gone: " << WholeFileText(path).size() << " bytes of " << before.size();

    // With room again, the next save writes everything.
    EXPECT_TRUE(profile.Sync());
    const CProfile again(application);
    EXPECT_EQ(again.GetString("Observer", "Name"), "Pic du Midi");
    EXPECT_EQ(again.GetString("Section99", "Key"), std::string(60, 'a' + 99 % 26));
}
