// The settings file as the disk sees it when the profile saves it. This program stands between the
// profile and the C library's file calls (FileCallFaults.h), so that a test can tell whether the new
// file and its name were made durable and, failing every link as a file system without hard links
// does, what a full disk leaves in the file's place.
#include "AtomicSave.h"
#include "BusyCursor.h"
#include "FileCallFaults.h"
#include "FileSizeLimit.h"
#include "LockFile.h"
#include "MessageBox.h"
#include "Profile.h"
#include "ProfileFileText.h"
#include "SettingsFileBytes.h"
#include "TestChild.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A profile of its own with a file of some 7,000 bytes, as a program that has run for a while
// leaves it.
std::string WriteLongSettings(const std::string& application) {
    CProfile profile(application);
    for (int i = 0; i < 100; ++i)
        profile.WriteString("Section" + std::to_string(i), "Key", std::string(60, 'a' + i % 26));
    EXPECT_TRUE(profile.Sync());
    return profile.FilePath();
}

}  // namespace

// The new settings file reaches the disk before it takes the file's name, and the folder after
// it, so that after a power cut the name holds either the old settings or the whole new ones.
TEST(ProfileSave, TheNewFileAndItsNameAreSyncedToTheDisk) {
    CProfile profile("Settings synced");
    profile.WriteInt("Observer", "Latitude", 4411);
    ASSERT_TRUE(profile.Sync());
    const std::string path = fs::canonical(profile.FilePath()).string();
    const std::string folder = fs::path(path).parent_path().string();

    CFileCallFaults calls(folder);
    profile.WriteInt("Observer", "Latitude", 4412);
    ASSERT_TRUE(profile.Sync());
    const int renamed = calls.Find("rename", path);
    ASSERT_GE(renamed, 0) << calls.Listing();
    // The file that took the name was made beside it and synced before it did.
    const std::string newFile = calls.Made()[static_cast<size_t>(renamed)].from;
    EXPECT_EQ(fs::path(newFile).parent_path().string(), folder) << calls.Listing();
    const int synced = calls.Find("fsync", newFile);
    EXPECT_TRUE(synced >= 0 && synced < renamed) << "the new file is synced before the rename:\n"
                                                 << calls.Listing();
    EXPECT_GE(calls.Find("fsync", folder, renamed), 0) << "the folder is synced after the rename:\n"
                                                       << calls.Listing();
    EXPECT_EQ(CProfile("Settings synced").GetInt("Observer", "Latitude", 0), 4412);
}

// A full disk while the settings are saved leaves the file whole, whatever the file system and
// however the file is reached.
struct FullDiskCase {
    const char* name;
    bool symbolicLink;  // the settings file is a link to a file in another folder
    bool hardLinks;     // the file system makes hard links
};

void PrintTo(const FullDiskCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileSaveOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(ProfileSaveOnAFullDisk, LeavesTheFileWholeAndWritesItWhenThereIsRoom) {
    const FullDiskCase& c = GetParam();
    const std::string application = std::string("Full disk ") + c.name;
    const std::string path = WriteLongSettings(application);
    std::string file = path;
    if (c.symbolicLink) {
        file = MakeScratchFolder(std::string("linked ") + c.name) + "/settings.ini";
        fs::rename(path, file);
        fs::create_symlink(file, path);
    }
    const std::string before = WholeFileText(file);
    ASSERT_GT(before.size(), 6000u);
    // Every file call of the test's folders goes through here; a file system without hard links
    // refuses every link.
    CFileCallFaults disk(TestRoot());
    if (!c.hardLinks) disk.FailEvery("link", "", EPERM);

    CProfile profile(application);
    profile.WriteString("Observer", "Name", "Pic du Midi");
    {
        // Room for little more than half of the file.
        const CScopedFileSizeLimit full(4000);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(profile.Sync()) << "a file cut short was taken for a save";
    }
    EXPECT_TRUE(WholeFileText(file) == before)
        << "the whole file is gone: " << WholeFileText(file).size() << " bytes of " << before.size();
    EXPECT_EQ(fs::is_symlink(path), c.symbolicLink);

    EXPECT_TRUE(profile.Sync()) << "with room again the settings are written";
    EXPECT_EQ(fs::is_symlink(path), c.symbolicLink) << "the link was replaced by a file";
    const std::string after = WholeFileText(file);
    EXPECT_NE(after.find("Name=Pic du Midi"), std::string::npos) << after;
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileSaveOnAFullDisk,
                         ::testing::Values(FullDiskCase{"a_symbolic_link", true, true},
                                           FullDiskCase{"without_hard_links", false, false},
                                           FullDiskCase{"a_symbolic_link_without_hard_links", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save leaves nothing beside the settings file, and takes no name beside it that another copy of
// the program, saving the same file at the same time, could be using.
TEST(ProfileSave, ASaveLeavesTheFilesBesideItAlone) {
    CProfile profile("Settings beside others");
    profile.WriteInt("Observer", "Latitude", 4411);
    ASSERT_TRUE(profile.Sync());
    const std::string path = profile.FilePath();
    // What another copy's save in flight keeps beside the file.
    const std::string other = path + ".saving";
    std::ofstream(other, std::ios::binary) << "[Observer]\nLatitude=4410\n";
    std::vector<std::string> before;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        before.push_back(entry.path().string());
    std::sort(before.begin(), before.end());

    profile.WriteInt("Observer", "Latitude", 4412);
    ASSERT_TRUE(profile.Sync());
    std::vector<std::string> after;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        after.push_back(entry.path().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(WholeFileText(other), "[Observer]\nLatitude=4410\n") << "another copy's file was taken";
}

// A file damaged on disk since the profile read it is kept as it was before the save writes it
// clean. On a disk whose folder cannot be synced, the copy and the file are saved but the system
// cannot confirm it: that is said once the settings file's lock is let go, so that another copy of
// the program saving the same file meanwhile does not wait for the user to read it.
TEST(ProfileSave, WhatCouldNotBeConfirmedIsSaidWithTheLockLetGo) {
    CProfile profile("Settings unconfirmed");
    profile.WriteInt("Preferences", "NewMap", 1);
    ASSERT_TRUE(profile.Sync());
    const std::string path = profile.FilePath();
    const std::string folder = fs::path(path).parent_path().string();
    const std::string damaged = DamagedSettingsText("[Preferences]\nNewMap=1\n");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;

    // At each message, whether another copy of the program could take the file's lock to save.
    const std::string lockPath = LockFilePathFor(path);
    std::vector<std::pair<std::string, std::string>> seen;
    const MessageHandler previous = SetMessageHandler([&](const MessageRequest& request) {
        CTestChild other([lockPath](CTestChild& parent) {
            CLockFile lock(lockPath);
            parent.Say(lock.TryLock(0) ? "free" : "held");
            return 0;
        });
        seen.emplace_back(request.text, other.Hear());
        other.Wait();
        return SafeAnswer(request.buttons);
    });
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("fsync", folder, EIO);
        profile.WriteInt("Preferences", "NewMap", 2);
        EXPECT_TRUE(profile.Sync()) << profile.SyncError();
    }
    SetMessageHandler(previous);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first.rfind("The copy of the settings file was saved to\n\"" + path + ".damaged\"", 0),
              0u)
        << seen[0].first;
    EXPECT_EQ(seen[0].second, "free") << "another copy's save waits for the message";
    EXPECT_TRUE(WholeFileText(path + ".damaged") == damaged);
    EXPECT_EQ(CProfile("Settings unconfirmed").GetInt("Preferences", "NewMap", 0), 2);
}

namespace {

// A profile whose settings file is a symbolic link (how) to a file in another folder, as a user
// who keeps the settings with other files of theirs has it; the file the link names.
std::string LinkedSettings(const std::string& application, const std::string& how) {
    CProfile profile(application);
    profile.WriteString("Observer", "Name", "Mauna Kea");
    EXPECT_TRUE(profile.Sync());
    const std::string path = profile.FilePath();
    const std::string folder = fs::canonical(MakeScratchFolder("dotfiles " + application)).string();
    const std::string file = folder + "/settings.ini";
    fs::rename(path, file);
    if (how == "absolute") {
        fs::create_symlink(file, path);
    } else {
        // A relative link to a second link beside the file.
        fs::create_symlink("settings.ini", folder + "/current.ini");
        fs::create_symlink(fs::relative(folder + "/current.ini", fs::path(path).parent_path()), path);
    }
    return file;
}

}  // namespace

// A save of the settings names the file it replaces once: the lock, the look at what another
// program wrote, the new file, and the look at what was written are all of the file the link names
// as the save found it, so that a link pointed elsewhere meanwhile cannot make it read one file and
// write another. After the lock is taken no call goes through the link again.
TEST(ProfileSave, ASaveThroughALinkReadsLocksAndWritesTheOneFileItNames) {
    for (const std::string how : {"absolute", "relative through a second link"}) {
        SCOPED_TRACE(how);
        const std::string application = "Settings read once " + how.substr(0, 8);
        const std::string file = LinkedSettings(application, how);
        CProfile profile(application);
        const std::string link = profile.FilePath();
        profile.WriteString("Observer", "Name", "La Palma");

        CFileCallFaults calls(TestRoot());
        ASSERT_TRUE(profile.Sync()) << profile.SyncError();
        const std::vector<FileCall> made = calls.Made();
        const int locked = calls.Find("open", file + ".lock");
        ASSERT_GE(locked, 0) << calls.Listing();
        const std::vector<std::string> links{link, fs::path(file).parent_path().string() + "/current.ini"};
        std::vector<std::string> throughLinks;
        for (size_t i = static_cast<size_t>(locked); i < made.size(); ++i)
            if (std::count(links.begin(), links.end(), made[i].path) != 0)
                throughLinks.push_back(made[i].call + " " + made[i].path);
        EXPECT_EQ(throughLinks, std::vector<std::string>{}) << calls.Listing();
        EXPECT_GE(calls.Find("rename", file, locked), 0) << calls.Listing();
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_NE(WholeFileText(file).find("Name=La Palma"), std::string::npos);
    }
}

// A look at the file a link names that fails (a folder the user may not search, a read error of the
// disk) cannot tell which file a save replaces: the settings are then neither locked beside the
// link, where no writer that reaches the file itself looks, nor saved. The user hears the system's
// reason, and the file stays as it was.
TEST(ProfileSave, ALinkedSettingsFileWhoseLookFailsIsNeitherLockedBesideTheLinkNorSaved) {
    const struct {
        const char* name;
        int error;
    } cases[] = {{"a folder the user may not search", EACCES}, {"a read error of the disk", EIO}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string application = std::string("Settings unlooked ") + std::to_string(c.error);
        const std::string file = LinkedSettings(application, "absolute");
        CProfile profile(application);
        const std::string link = profile.FilePath();
        const std::string before = WholeFileText(file);
        profile.WriteString("Observer", "Name", "Paranal");

        CFileCallFaults disk(TestRoot());
        // Every look at the file the link names fails; the link itself is seen.
        disk.FailEvery("stat", file, c.error);
        std::string error;
        const std::unique_ptr<CLockFile> lock = LockSettingsFile(link, &error);
        EXPECT_EQ(lock, nullptr) << "locked at " << lock->Path();
        EXPECT_EQ(error, SettingsErrorReason(c.error));
        EXPECT_FALSE(profile.Sync());
        EXPECT_EQ(profile.SyncError(), SettingsErrorReason(c.error));
        EXPECT_EQ(disk.Find("open", link + ".lock"), -1) << disk.Listing();
        disk.StopFailing();
        EXPECT_EQ(WholeFileText(file), before);
        EXPECT_FALSE(fs::exists(link + ".lock"));
    }
}

// Another program that holds the lock of the settings file past the wait: the reason names the file
// whose lock it holds, which for a link is the file the link names.
TEST(ProfileSave, ALockHeldElsewhereIsSaidOfTheFileWhoseLockItIs) {
    const std::string file = LinkedSettings("Settings held", "absolute");
    const std::string link = CProfile("Settings held").FilePath();
    CTestChild writer([&file](CTestChild& parent) {
        CLockFile lock(file + ".lock");
        parent.Say(lock.TryLock(0) ? "holding" : "not held");
        parent.Hear();
        return 0;
    });
    ASSERT_EQ(writer.Hear(), "holding");
    const int wait = SetSettingsFileLockWaitMs(100);  // the writer never lets go meanwhile
    const struct {
        const char* name;
        std::string path;
        std::string reason;
    } cases[] = {
        {"the file itself", file, "another program is writing it"},
        {"a link to it", link, "another program is writing the file it links to,\n\"" + file + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::string locked;
        EXPECT_EQ(LockSettingsFile(c.path, &error, &locked), nullptr);
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(locked, file);
    }
    SetSettingsFileLockWaitMs(wait);
    writer.Say("end");
    EXPECT_EQ(writer.Wait(), 0);
}

// A save that the system refuses says what refused: the file a link names, or that file's folder
// when it took no new file beside the file (here the lock file); never the link. The settings
// tools' words of it stay as they were. The failure is told once: the same one again is no news
// until a save goes through.
TEST(ProfileSave, ARefusedSaveNamesWhatRefusedAndIsToldOnce) {
    const std::string file = LinkedSettings("Settings refused", "absolute");
    const std::string folder = fs::path(file).parent_path().string();
    CProfile profile("Settings refused");
    const struct {
        const char* name;
        std::function<void(CFileCallFaults&)> refuse;
        std::string folder;
    } cases[] = {
        {"a folder that takes no lock file",
         [](CFileCallFaults& disk) { disk.FailEvery("open", "", EACCES); }, folder},
        {"a file the user may not write",
         [&file](CFileCallFaults& disk) { disk.FailEvery("access", file, EACCES); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile.WriteString("Observer", "Name", c.name);
        {
            CFileCallFaults disk(folder);
            c.refuse(disk);
            EXPECT_FALSE(profile.Sync());
            EXPECT_EQ(profile.SyncFailedFile(), file);
            EXPECT_EQ(profile.SyncFailure().code, EACCES);
            EXPECT_EQ(profile.SyncFailure().folder, c.folder);
            EXPECT_EQ(profile.SyncError(), "permission denied");
            EXPECT_FALSE(profile.SyncFailureTold());
            profile.SetSyncFailureTold();
            EXPECT_FALSE(profile.Sync());
            EXPECT_TRUE(profile.SyncFailureTold()) << "the same failure again was taken for news";
        }
        EXPECT_TRUE(profile.Sync()) << profile.SyncError();
        EXPECT_EQ(profile.SyncFailure().code, 0);
        EXPECT_TRUE(profile.SyncFailedFile().empty());
        EXPECT_FALSE(profile.SyncFailureTold());
    }
    EXPECT_TRUE(fs::is_symlink(profile.FilePath()));
}

// A save that waits for another writer's lock shows the busy pointer while it waits; so does the
// wait for that writer alone, which says when it begins, writes nothing, and tells whether the
// writer let go in time.
TEST(ProfileSave, AWaitForAnotherWriterShowsTheBusyPointer) {
    CProfile profile("Settings waited for");
    profile.WriteInt("Preferences", "NewMap", 1);
    ASSERT_TRUE(profile.Sync());
    const std::string path = profile.FilePath();
    const std::string before = WholeFileText(path);
    std::vector<bool> pointer;
    const BusyCursorHandler previous =
        SetBusyCursorHandler([&pointer](bool busy) { pointer.push_back(busy); });
    const int wait = SetSettingsFileLockWaitMs(100);  // the writer never lets go meanwhile
    int begun = 0;
    {
        CTestChild writer([&path](CTestChild& parent) {
            CLockFile lock(LockFilePathFor(path));
            parent.Say(lock.TryLock(0) ? "holding" : "not held");
            parent.Hear();
            return 0;
        });
        ASSERT_EQ(writer.Hear(), "holding");
        profile.WriteInt("Preferences", "NewMap", 2);
        EXPECT_FALSE(profile.Sync());
        EXPECT_EQ(pointer, (std::vector<bool>{true, false}));
        pointer.clear();
        EXPECT_FALSE(WaitForSettingsFileWriter(path, [&begun] { ++begun; }));
        EXPECT_EQ(begun, 1);
        EXPECT_EQ(pointer, (std::vector<bool>{true, false}));
        writer.Say("end");
        EXPECT_EQ(writer.Wait(), 0);
    }
    pointer.clear();
    begun = 0;
    EXPECT_TRUE(WaitForSettingsFileWriter(path, [&begun] { ++begun; }));
    EXPECT_EQ(begun, 0) << "a wait was said with nobody to wait for";
    EXPECT_EQ(pointer, std::vector<bool>{});
    EXPECT_EQ(WholeFileText(path), before) << "the wait wrote the file";
    SetSettingsFileLockWaitMs(wait);
    SetBusyCursorHandler(previous);
    EXPECT_TRUE(profile.Sync());
}
