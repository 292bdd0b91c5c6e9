// The save dialog: a typed name gets the extension of the chosen file type (the dialog's own
// default under a type of all files) before the dialog looks for the file, so the question
// before replacing a file is asked of the name that will be written.
#include "FileSizeLimit.h"
#include "MessageRecorder.h"
#include "SaveDialogInput.h"
#include "SaveFileDialog.h"
#include "TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

TEST(SaveFileDialog, TheExtensionOfAFileType) {
    const struct {
        const char* filter;
        const char* extension;
    } cases[] = {
        {"Text Files (*.txt)", "txt"},
        {"JPEG - JFIF Compliant (*.jpg *.jif *.jpeg *.jpe)", "jpg"},
        {"Map Settings Files (*.cvp;*.map) (*.cvp *.map)", "cvp"},  // a description that shows patterns
        {"*.hzn", "hzn"},                                           // patterns without a description
        {"All Files (*.*)", ""},
        {"All Files (*)", ""},
        {"Backups (*.b?k)", ""},
        {"Archives (*.tar.gz)", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSaveFileDialog::FilterExtension(c.filter).toStdString(), c.extension) << c.filter;
}

TEST(SaveFileDialog, ATypedNameGetsTheChosenTypesExtensionBeforeTheReplaceQuestion) {
    const std::string folder = MakeScratchFolder("save-dialog");
    for (const char* name : {"sky.png", "sky.tif"})
        std::ofstream(folder + "/" + name) << "old";
    const QString types = "JPEG (*.jpg *.jpeg);;PNG (*.png);;All Files (*)";
    const struct {
        const char* fileType;
        const char* typed;
        const char* written;
        bool asked;  // the file is there: the dialog asks before replacing it
    } cases[] = {
        {"JPEG", "sky", "sky.jpg", false},
        {"PNG", "sky", "sky.png", true},
        {"All Files", "sky", "sky.tif", true},  // the dialog's own default
        {"PNG", "sky.old", "sky.old", false},   // a name with a dot is kept as typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fileType) + " " + c.typed);
        CSaveFileDialog dialog(nullptr, "Save", QString::fromStdString(folder), types, "tif");
        const auto run = TypeIntoNextSaveDialog(QString::fromStdString(folder), c.typed, QMessageBox::Yes,
                                                [&c](QFileDialog* files) {
                                                    for (const QString& type : files->nameFilters())
                                                        if (type.startsWith(c.fileType))
                                                            files->selectNameFilter(type);
                                                });
        const QString chosen = dialog.Choose();
        EXPECT_TRUE(run->opened);
        EXPECT_EQ(chosen.toStdString(), folder + "/" + c.written);
        const std::string question =
            c.asked ? std::string(c.written) + " already exists.\nDo you want to replace it?" : std::string();
        EXPECT_EQ(run->question.toStdString(), question);
    }
    // A name that is a folder where the program was started from, not in the dialog's folder, is
    // a file name like any other.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(MakeScratchFolder("started-here"))));
    std::filesystem::create_directory("sky");
    {
        CSaveFileDialog dialog(nullptr, "Save", QString::fromStdString(folder), types, "tif");
        const auto run =
            TypeIntoNextSaveDialog(QString::fromStdString(folder), "sky", QMessageBox::Yes,
                                   [](QFileDialog* files) { files->selectNameFilter("All Files (*)"); });
        EXPECT_EQ(dialog.Choose().toStdString(), folder + "/sky.tif");
        EXPECT_EQ(run->question.toStdString(), "sky.tif already exists.\nDo you want to replace it?");
    }
    QDir::setCurrent(started);
    // Answering No keeps the dialog open: nothing is chosen until the user picks another name.
    CSaveFileDialog dialog(nullptr, "Save", QString::fromStdString(folder), types, "tif");
    const auto run =
        TypeIntoNextSaveDialog(QString::fromStdString(folder), "sky", QMessageBox::No,
                               [](QFileDialog* files) { files->selectNameFilter("PNG (*.png)"); });
    EXPECT_TRUE(dialog.Choose().isEmpty());
    EXPECT_TRUE(run->stayedOpen);
    EXPECT_EQ(run->question.toStdString(), "sky.png already exists.\nDo you want to replace it?");
}

// Where a file dialog starts: what the program remembers when it still leads somewhere, else the
// user's documents folder (the home folder without one), never the folder the program was started
// from.
TEST(SaveFileDialog, FileDialogsStartInTheUsersOwnFolders) {
    ScratchUserFolders user;
    const std::string kept = MakeScratchFolder("kept");
    std::ofstream(kept + "/list.txt") << "x";
    const std::string own = MakeScratchFolder("own");
    std::filesystem::create_directories(user.Working + "/old/reports");
    const std::string documents = user.Documents;
    const struct {
        const char* name;
        std::string remembered, fallback, start;
    } cases[] = {
        {"nothing remembered", "", "", documents},
        {"a folder", kept, "", kept},
        {"a folder written with its slash", kept + "/", "", kept + "/"},
        {"a file there", kept + "/list.txt", "", kept + "/list.txt"},
        {"a new file in a folder there", kept + "/new.txt", "", kept + "/new.txt"},
        {"a folder that has gone", kept + "/gone", "", documents},
        {"a folder in a folder that has gone", kept + "/gone/deeper", "", documents},
        {"a new file in a folder that has gone", kept + "/gone/new.txt", "", documents},
        {"a folder of the working folder", "old/reports", "", documents},
        {"a name proposed without a folder", "Untitled.cdd", "", documents + "/Untitled.cdd"},
        {"the program's own folder", "", own, own},
        {"a name in the program's own folder", "sky.hzn", own, own + "/sky.hzn"},
        {"a remembered folder before the program's own", kept, own, kept},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogStart(c.remembered, c.fallback).toStdString(), c.start) << c.name;
    std::filesystem::remove(user.Documents);
    EXPECT_EQ(FileDialogStart(std::string()).toStdString(), user.Home) << "no documents folder";
}

// A chosen file is written whole or not at all, and a failure is said.
TEST(SaveFileDialog, AChosenFileIsWrittenWholeOrTheFailureIsSaid) {
    const std::string folder = MakeScratchFolder("chosen-file");
    const std::string kept = folder + "/report.txt";
    const auto contents = [&kept] {
        std::ifstream in(kept, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const QByteArray text(4096, 'x');
    const struct {
        const char* name;
        std::string path;
        bool diskFull;
        std::string message;  // its start; empty when written
    } cases[] = {
        {"written", kept, false, ""},
        {"no such folder", folder + "/missing/report.txt", false,
         "Unable to create file\n\"" + folder + "/missing/report.txt\""},
        {"disk full", kept, true, "Unable to write the file\n\"" + kept + "\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(kept) << "kept\n";
        CMessageRecorder messages;
        bool saved = false;
        {
            std::optional<CScopedFileSizeLimit> full;
            if (c.diskFull) {
                full.emplace(16);
                ASSERT_TRUE(full->Active());
            }
            saved = SaveChosenFile(QString::fromStdString(c.path), text);
        }
        EXPECT_EQ(saved, c.message.empty());
        if (c.message.empty()) {
            EXPECT_EQ(messages.Count(), 0u);
            EXPECT_EQ(contents(), text.toStdString());
            continue;
        }
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0].rfind(c.message, 0), 0u) << messages.Texts()[0];
        if (c.diskFull) {
            EXPECT_GT(messages.Texts()[0].size(), c.message.size()) << "the reason follows";
        }
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
        EXPECT_EQ(contents(), "kept\n");
    }
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "nothing left beside the file";
}
