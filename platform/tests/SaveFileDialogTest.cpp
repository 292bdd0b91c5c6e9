// The save dialog: a typed name gets the extension of the chosen file type (the dialog's own
// default under a type of all files) before the dialog looks for the file, so the question
// before replacing a file is asked of the name that will be written.
#include "SaveDialogInput.h"
#include "SaveFileDialog.h"
#include "TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
