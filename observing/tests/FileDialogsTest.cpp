// The observing windows' file dialogs: where each starts (the file or folder the program keeps for
// it, else the user's documents folder, never the folder the program was started from), and the
// save dialog, which gives a typed name its extension before it asks whether to replace a file.
#include "DatabaseSheet.h"
#include "MessageRecorder.h"
#include "ObservationDlg.h"
#include "Profile.h"
#include "SaveDialogInput.h"
#include "TargetList.h"
#include "TargetListPromptsQt.h"
#include "TestEnvironment.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

TEST(ObservingFileDialogs, EachStartsInTheUsersOwnFolders) {
    ScratchUserFolders user;
    const std::string kept = MakeScratchFolder("kept");
    std::ofstream(kept + "/Log.cdb") << "x";
    CTargetListPromptsQt prompts;
    const std::string targets = CTargetList::TargetFolder();
    const auto openRequest = [&prompts](std::string folder, std::string initial) {
        return [&prompts, folder, initial] {
            std::string path;
            prompts.ChooseOpenFile({folder, initial, "Text Files (*.txt)|*.txt|All files (*.*)|*.*||", "txt"},
                                   nullptr, path);
        };
    };
    const auto saveRequest = [&prompts](std::string folder, std::string initial) {
        return [&prompts, folder, initial] {
            std::string path;
            prompts.ChooseSaveFile({folder, initial, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", "txt"},
                                   path);
        };
    };
    const auto databaseBrowse = [](std::string text) {
        return [text] {
            CPropDatabaseDlg page(text);
            page.OnBrowse();
        };
    };
    const auto pictureBrowse = [](std::string text) {
        return [text] {
            CObsImageDlg dialog(text);
            dialog.OnBrowse();
        };
    };
    const struct {
        const char* name;
        const char* key;         // the "Paths" key the dialog remembers its folder under
        std::string remembered;  // its value
        std::function<void()> open;
        std::string folder;  // where the dialog starts
        std::string file;    // the name it shows
    } cases[] = {
        {"database, nothing remembered", "Database", "", databaseBrowse(""), user.Documents, ""},
        {"database, a folder remembered", "Database", kept + "/", databaseBrowse(""), kept, ""},
        {"database, the file in the field", "Database", "", databaseBrowse(kept + "/Log.cdb"), kept,
         "Log.cdb"},
        {"database, a bare name in the field", "Database", "", databaseBrowse("Log.cdb"), user.Documents,
         "Log.cdb"},
        {"observation picture, nothing remembered", "ObsImage", "", pictureBrowse(""), user.Documents, ""},
        {"observation picture, a folder remembered", "ObsImage", kept + "/", pictureBrowse(""), kept, ""},
        {"import of a text file, nothing remembered", "TargetImport", "", openRequest("", ""), user.Documents,
         ""},
        {"a text report, nothing remembered", "Reports", "", saveRequest("", ""), user.Documents, ""},
        {"a text report, a folder remembered", "Reports", kept, saveRequest(kept, ""), kept, ""},
        {"a target list, the program's own folder", "Reports", "", saveRequest(targets, ""),
         std::filesystem::path(targets).lexically_normal().parent_path().string(), ""},
        {"a target list proposed without a folder", "Reports", "", saveRequest("", "Untitled.tgl"),
         user.Documents, "Untitled.tgl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfileString("Paths", c.key, c.remembered);
        const auto seen = NoteNextFileDialog();
        c.open();
        ASSERT_TRUE(seen->opened);
        EXPECT_EQ(seen->folder.toStdString(), c.folder);
        EXPECT_EQ(seen->name.toStdString(), c.file);
    }
}

// A name typed without its extension gets it before the question whether to replace the file, also
// when a folder of that name is in the folder the program was started from.
TEST(ObservingFileDialogs, SaveAsksAboutTheFileWithItsExtension) {
    ScratchUserFolders user;
    const std::string folder = MakeScratchFolder("observing-save");
    std::filesystem::create_directory(user.Working + "/tonight");
    CTargetListPromptsQt prompts;
    const struct {
        const char* filter;
        const char* extension;
    } cases[] = {
        {"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", "txt"},
        {"Target List Files (*.tgl)|*.tgl|All Files (*.*)|*.*||", "tgl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::string file = std::string("tonight.") + c.extension;
        std::ofstream(folder + "/" + file) << "kept\n";
        auto run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "tonight", QMessageBox::Yes);
        std::string path;
        EXPECT_TRUE(prompts.ChooseSaveFile({folder, "", c.filter, c.extension}, path));
        EXPECT_TRUE(run->qtDialog) << "a desktop dialog asks about the name as typed";
        EXPECT_EQ(run->question.toStdString(), file + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(path, folder + "/" + file);
    }
}

}  // namespace
