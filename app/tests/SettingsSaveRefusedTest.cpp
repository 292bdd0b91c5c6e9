// What Corvex32 says when its settings file cannot be saved: a file or folder that refuses (reached
// through a link or not), a file the user may not write, another program that holds the file's
// lock as the program ends. This program stands between the saves and the C library's file calls
// (FileCallFaults.h): the tests run as root, whom no permission refuses.
#include "AppFixture.h"
#include "AtomicSave.h"
#include "BusyCursor.h"
#include "DialogSupport.h"
#include "FileCallFaults.h"
#include "LockFile.h"
#include "ProfileFileText.h"
#include "SettingsFileBytes.h"
#include "TestChild.h"
#include "TipDlg.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the user reads after the reason, during the run and as the program ends.
const std::string kKeptUntilTheEnd =
    "\n\nCorvex keeps the settings you change until it ends, but they will not be saved unless the file "
    "can be written by then.";
const std::string kNotSaved = "\n\nThe settings of this session have not been saved.";

std::string FolderRefused(const std::string& folder, const std::string& name) {
    return "Unable to create a new file in the folder\n\"" + folder + "\"\nto save \"" + name +
           "\"\nPermission denied";
}

std::string FileRefused(const std::string& file) {
    return "Unable to save the settings to the file\n\"" + file + "\"\nPermission denied";
}

class SettingsSaveRefused : public AppFixture {
protected:
    void TearDown() override {
        std::error_code ec;
        if (fs::is_symlink(AppProfile().FilePath(), ec)) fs::remove(AppProfile().FilePath(), ec);
        AppFixture::TearDown();
    }

    // The settings file made a link to dotfiles/corvex.ini in a folder of the user's own, as a user
    // who keeps the settings with other files of theirs has it; the file the link names.
    std::string LinkToDotfiles() {
        const std::string link = AppProfile().FilePath();
        WriteProfileString("Observer", "Name", "Mauna Kea");
        EXPECT_TRUE(AppProfile().Sync());
        const std::string target = fs::canonical(MakeScratchFolder("dotfiles")).string() + "/corvex.ini";
        fs::rename(link, target);
        fs::create_symlink(target, link);
        return target;
    }
};

// The call of a settings save that makes the new file which is to take file's place, counted from
// 1 as CFileCallFaults::FailCall counts the calls in file's folder; found by a save with nothing
// failing. 0 when none.
int NewFileCall(const std::string& file) {
    WriteProfileString("Observer", "Name", "Counting");
    CFileCallFaults calls(FolderOfFile(file));
    if (!AppProfile().Sync()) return 0;
    const std::string temporary = FolderOfFile(file) + "/." + fs::path(file).filename().string() + ".";
    const std::vector<FileCall> made = calls.Made();
    for (size_t i = 0; i < made.size(); ++i)
        if (made[i].call == "open" && made[i].path.rfind(temporary, 0) == 0) return static_cast<int>(i) + 1;
    return 0;
}

// A save that the system refuses names what refused, the file or the folder that took no new file
// (through a link: the file the link names, or its folder, never the link), and gives the
// system's reason in its own words on a line of its own, as every other save says it.
TEST_F(SettingsSaveRefused, WhatRefusedIsNamedWithTheSystemsReason) {
    const std::string path = AppProfile().FilePath();
    const std::string folder = FolderOfFile(path);
    const std::string name = fs::path(path).filename().string();
    const struct {
        const char* name;
        bool linked;
        // Makes the disk refuse; given the file the save replaces and the call that makes its new
        // file (NewFileCall).
        std::function<void(CFileCallFaults&, const std::string& file, int newFileCall)> refuse;
        // What is said, given the file.
        std::function<std::string(const std::string& file)> said;
    } cases[] = {
        {"a link whose file's folder takes no lock file", true,
         [](CFileCallFaults& disk, const std::string&, int) { disk.FailEvery("open", "", EACCES); },
         [](const std::string& file) { return FolderRefused(FolderOfFile(file), "corvex.ini"); }},
        {"a link whose file's folder takes no new file", true,
         [](CFileCallFaults& disk, const std::string&, int newFileCall) {
             disk.FailCall(newFileCall, EACCES);
         },
         [](const std::string& file) { return FolderRefused(FolderOfFile(file), "corvex.ini"); }},
        {"a link to a file the user may not write", true,
         [](CFileCallFaults& disk, const std::string& file, int) { disk.FailEvery("access", file, EACCES); },
         [](const std::string& file) { return FileRefused(file); }},
        {"the file in a folder that takes no new file", false,
         [](CFileCallFaults& disk, const std::string&, int) { disk.FailEvery("open", "", EACCES); },
         [&](const std::string&) { return FolderRefused(folder, name); }},
        {"a file the user may not write", false,
         [](CFileCallFaults& disk, const std::string& file, int) { disk.FailEvery("access", file, EACCES); },
         [](const std::string& file) { return FileRefused(file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppProfile().DeleteAll();
        std::error_code ec;
        fs::remove(path, ec);
        fs::create_directories(folder);
        const std::string file = c.linked ? LinkToDotfiles() : path;
        WriteProfileString("Observer", "Name", "Paranal");
        ASSERT_TRUE(AppProfile().Sync());
        const int newFileCall = NewFileCall(file);
        ASSERT_GT(newFileCall, 0) << "no new file was made beside " << file;
        const std::string before = WholeFileText(file);
        WriteProfileString("Observer", "Name", "La Silla");
        messages.Clear();
        {
            CFileCallFaults disk(FolderOfFile(file));
            c.refuse(disk, file, newFileCall);
            EXPECT_FALSE(CommitSettings());
        }
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.said(file) + kKeptUntilTheEnd});
        EXPECT_EQ(WholeFileText(file), before);
        EXPECT_EQ(fs::is_symlink(path), c.linked);
    }
}

// A settings file the user may not write (another user's) fails every save alike: the first click
// that keeps a setting (closing the tip of the day) says so, and what it means for the session's
// settings; later clicks and the end of the program say nothing more. Once the file could be
// written, a failure is news again.
TEST_F(SettingsSaveRefused, AFileTheUserMayNotWriteIsSaidOnceWithWhatItMeans) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(AppProfile().Sync());
    const std::string file = AppProfile().FilePath();
    const auto closeTheTip = [this] {
        WhenModalOf<CTipDlg>([](CTipDlg* tip) {
            tip->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
        });
        app->ShowTip();
    };
    const std::vector<std::string> once{FileRefused(file) + kKeptUntilTheEnd};

    CFileCallFaults disk(FolderOfFile(file));
    disk.FailEvery("access", file, EACCES);
    closeTheTip();
    closeTheTip();
    EXPECT_EQ(messages.Texts(), once);

    // Written again, then refused again: said again.
    disk.StopFailing();
    closeTheTip();
    EXPECT_EQ(messages.Texts(), once) << "a save that went through said something";
    disk.FailEvery("access", file, EACCES);
    messages.Clear();
    closeTheTip();
    EXPECT_EQ(messages.Texts(), once);

    messages.Clear();
    CloseFrame();
    app->ExitInstance();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{}) << "the end said it again";
}

// Another program that holds the settings file's lock as the program ends is waited for while the
// main window is there, saying what it waits for, with the busy pointer; the end then says at once
// that the settings were not saved, without waiting again over an empty screen.
TEST_F(SettingsSaveRefused, AWriterThatHoldsTheSettingsAtTheEndIsWaitedForWithTheWindowShown) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(AppProfile().Sync());
    const std::string file = AppProfile().FilePath();
    CTestChild writer([&file](CTestChild& parent) {
        CLockFile lock(LockFilePathFor(file));
        parent.Say(lock.TryLock(0) ? "holding" : "not held");
        parent.Hear();
        return 0;
    });
    ASSERT_EQ(writer.Hear(), "holding");

    // Each wait, as the window shows it when the busy pointer comes.
    std::vector<std::string> waits;
    const QPointer<CMainFrame> frame = Frame();
    const BusyCursorHandler previous = SetBusyCursorHandler([&](bool busy) {
        if (!busy) return;
        if (frame && frame->isVisible())
            waits.push_back("shown: " + frame->statusBar()->currentMessage().toStdString());
        else
            waits.push_back("no window");
    });
    // The writer never lets go meanwhile: a short wait does.
    const int wait = SetSettingsFileLockWaitMs(200);
    messages.Clear();
    CloseFrame();
    app->ExitInstance();
    SetSettingsFileLockWaitMs(wait);
    SetBusyCursorHandler(previous);
    writer.Say("end");
    EXPECT_EQ(writer.Wait(), 0);

    EXPECT_EQ(waits, std::vector<std::string>{
                         "shown: Waiting for another program to finish writing the settings file..."});
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Unable to save the settings to the file\n\"" + file +
                                       "\"\n(another program is writing it)." + kNotSaved});
    app.reset();
}

}  // namespace
