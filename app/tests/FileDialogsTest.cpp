// The program's file dialogs in the running program, offscreen: where each starts (the folder the
// program remembers for it, else the user's documents folder, never the folder the program was
// started from), the world map's and the downloads' save dialogs, which give a typed name its
// extension before they ask whether to replace a file, the printer dialog, which offers the file
// printed to last in the run, and a world map print that cannot start.
#include "AddInItemDlg.h"
#include "AppFixture.h"
#include "CommandIds.h"
#include "DownloadDataDlg.h"
#include "FileSizeLimit.h"
#include "Format.h"
#include "PrintOptionsDlg.h"
#include "ProgramStrings.h"
#include "SaveDialogInput.h"
#include "SavePictureDlg.h"
#include "WorldChildFrame.h"
#include "WorldDoc.h"
#include "WorldView.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

class AppFileDialogs : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithChart(chart));
        Flush();
    }

    CWorldChildFrame* OpenWorldMap() {
        app->NewWorldMap(' ', 0.0);
        Flush();
        return qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild());
    }

    CMapView* chart = nullptr;
};

TEST_F(AppFileDialogs, EachStartsInTheUsersOwnFolders) {
    ScratchUserFolders user;
    const auto dispatch = [this](int command) {
        return [this, command] { app->Commands().Dispatch(command); };
    };
    const auto savePicture = [this] {
        WhenModalOf<CSavePictureDlg>([](CSavePictureDlg* dlg) { dlg->accept(); });
        app->Commands().Dispatch(cmd::MFileSaveAsPicture);
    };
    const auto addInProgram = [] {
        CAddInItemDlg dlg;
        WhenModalOf<CAddInItemDlg>([](CAddInItemDlg* d) {
            d->findChild<QPushButton*>("button635")->click();
            d->reject();
        });
        dlg.exec();
    };
    const auto downloadedCatalog = [] {
        std::string path;
        CDownloadDataDlg::RunSaveDialog(
            nullptr, {"Save Comet Catalog As", "Catalogs (*.cat)|*.cat|All Files (*.*)|*.*||", "cat", ""},
            path);
    };
    const auto worldSaveAs = [this] {
        ASSERT_NE(OpenWorldMap(), nullptr);
        app->Commands().Dispatch(cmd::MFileSaveAs);
    };
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"open a map settings file", dispatch(cmd::MFileOpen)},
        {"save the chart as", dispatch(cmd::MFileSaveAs)},
        {"save the chart as a picture", savePicture},
        {"an add-in program", addInProgram},
        {"a downloaded catalogue", downloadedCatalog},
        {"save the world map as", worldSaveAs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto seen = NoteNextFileDialog();
        c.open();
        ASSERT_TRUE(seen->opened);
        EXPECT_EQ(seen->folder.toStdString(), user.Documents);
    }
}

// A name typed without its extension gets it before the question whether to replace the file, also
// when a folder of that name is where the program was started.
TEST_F(AppFileDialogs, WorldMapAndDownloadSavesAskAboutTheFileWithItsExtension) {
    ScratchUserFolders user;
    const std::string folder = MakeScratchFolder("saved-here");
    for (const char* name : {"eclipse", "comets"})
        std::filesystem::create_directory(user.Working + "/" + name);
    for (const char* name : {"eclipse.cvp", "comets.cat"})
        std::ofstream(folder + "/" + name) << "kept\n";

    ASSERT_NE(OpenWorldMap(), nullptr);
    auto run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "eclipse", QMessageBox::Yes);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveAs));
    EXPECT_TRUE(run->qtDialog);
    EXPECT_EQ(run->question.toStdString(), "eclipse.cvp already exists.\nDo you want to replace it?");
    auto* world = qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->View().GetDocument().GetPathName(), folder + "/eclipse.cvp");
    EXPECT_GT(std::filesystem::file_size(folder + "/eclipse.cvp"), 5u) << "the map was written";

    run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "comets", QMessageBox::Yes);
    std::string path;
    EXPECT_TRUE(CDownloadDataDlg::RunSaveDialog(
        nullptr, {"Save Comet Catalog As", "Catalogs (*.cat)|*.cat|All Files (*.*)|*.*||", "cat", ""}, path));
    EXPECT_TRUE(run->qtDialog);
    EXPECT_EQ(run->question.toStdString(), "comets.cat already exists.\nDo you want to replace it?");
    EXPECT_EQ(path, folder + "/comets.cat");
}

// A Save As that cannot write its file leaves the world map as it was: no file name that holds
// nothing (File > Save would go on writing there), nothing added to the recent files.
TEST_F(AppFileDialogs, AFailedWorldMapSaveAsLeavesTheMapsNameAsItWas) {
    ScratchUserFolders user;
    const std::string folder = MakeScratchFolder("full-disk");
    CWorldChildFrame* world = OpenWorldMap();
    ASSERT_NE(world, nullptr);
    const CWorldDoc& doc = world->View().GetDocument();
    const std::string title = doc.GetTitle();

    auto run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "eclipse", QMessageBox::Yes);
    {
        const CScopedFileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.Active());
        ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveAs));
    }
    ASSERT_TRUE(run->opened);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              StrFormat(LoadResString(IDS_MAPFILE_CANNOT_CREATE).c_str(), (folder + "/eclipse.cvp").c_str()) +
                  "\nFile too large");
    EXPECT_TRUE(doc.GetPathName().empty()) << doc.GetPathName();
    EXPECT_EQ(doc.GetTitle(), title);
    EXPECT_TRUE(app->RecentFiles().empty());

    // With room on the disk the same Save As gives the map its file.
    run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "eclipse", QMessageBox::Yes);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveAs));
    EXPECT_EQ(doc.GetPathName(), folder + "/eclipse.cvp");
    EXPECT_EQ(messages.Count(), 1u);
}

// The chart's printer dialog offers a file in the user's documents folder, not in the folder the
// program was started from; once the user has printed to a file, it offers that file again, also
// after a print on a printer (which makes the printer forget it).
TEST_F(AppFileDialogs, ThePrinterDialogOffersTheFilePrintedToLast) {
    ScratchUserFolders user;
    const std::string started = user.Home + "/started";
    std::filesystem::create_directory(started);
    std::filesystem::current_path(started);
    QPrinter& printer = app->Printer();
    const auto offered = [this] {
        auto text = std::make_shared<QString>();
        WhenModalOf<CPrintOptionsSheet>([text](CPrintOptionsSheet* sheet) {
            WhenModalOf<QPrintDialog>([text](QPrintDialog* dialog) {
                if (auto* file = dialog->findChild<QLineEdit*>("filename")) *text = file->text();
                dialog->reject();
            });
            sheet->accept();
        });
        app->Commands().Dispatch(cmd::MFilePrint);
        return text->toStdString();
    };
    const std::string first = offered();
    EXPECT_EQ(first.rfind(user.Documents + "/", 0), 0u) << first;

    const std::string pdf = MakeScratchFolder("printed") + "/chart.pdf";
    WhenModalOf<CPrintOptionsSheet>([&pdf](CPrintOptionsSheet* sheet) {
        WhenModalOf<QPrintDialog>([&pdf](QPrintDialog* dialog) {
            if (auto* file = dialog->findChild<QLineEdit*>("filename"))
                file->setText(QString::fromStdString(pdf));
            dialog->accept();
        });
        sheet->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrint));
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(offered(), pdf);
    // A printer chosen in the dialog leaves the printer without its file.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    EXPECT_EQ(offered(), pdf);
}

// A world map print that cannot start (its file in a folder that is not there) says so.
TEST_F(AppFileDialogs, AWorldMapPrintThatCannotStartIsReported) {
    CWorldChildFrame* world = OpenWorldMap();
    ASSERT_NE(world, nullptr);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string missing = MakeScratchFolder("world-print") + "/missing/map.pdf";
    printer.setOutputFileName(QString::fromStdString(missing));
    messages.Clear();
    EXPECT_FALSE(world->View().PrintMap(printer));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unable to create file\n\"" + missing + "\""});
}

}  // namespace
