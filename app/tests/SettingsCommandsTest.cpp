// The application's settings commands and its pictures.
#include "AppFixture.h"
#include "BkImagePages.h"
#include "CommandIds.h"
#include "ImageDisplayWnd.h"
#include "PictureOptionsPages.h"
#include "SatelliteOptionsDlg.h"
#include "Utility.h"

#include <QFileDialog>
#include <QImage>
#include <QLineEdit>

#include <filesystem>
#include <fstream>

namespace {

// The tests drive the settings sheets and picture commands of a started application. A handler is
// queued first, the command is dispatched, and the handler fills in and closes the sheet while the
// dispatch is running. Only then are the application's members, the stored profile values and the
// visible windows compared with what was entered. The picture tests set the display method and
// viewer directly on the application, so they depend on no sheet.
class SettingsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use app
        // without checking that it started.
        ASSERT_TRUE(Start());
    }
};

TEST_F(SettingsTest, SatelliteOptions) {
    EXPECT_EQ(app->SatAge, 30);
    // Queued before Dispatch, because the sheet is modal and the code after Dispatch runs only
    // once it has closed.
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<CSatelliteOptionsDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->SatAgeWarn, 1);
        dlg->SatAge = 45;
        dlg->SatSpeed = 2;
        // Carries the members into the controls, so that accepting the sheet does not take the old
        // control contents back over 45 and 2.
        dlg->UpdateData(false);
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefSatellite));
    EXPECT_EQ(app->SatAge, 45);
    // The default of 0 differs from 45, so a value that was never stored fails here.
    EXPECT_EQ(GetProfileInt("EarthSat", "SatAge", 0), 45);
    EXPECT_EQ(GetProfileInt("EarthSat", "SatSpeed", 0), 2);
}

TEST_F(SettingsTest, PictureOptions) {
    const std::string folders = MakeScratchFolder("pictures");
    WhenModal([&folders](QWidget* w) {
        auto* view = w->findChild<CConfigurePicturesViewPage*>();
        auto* search = w->findChild<CConfigurePicturesSearchPage*>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(view->ViewerCommand, "\"%f%\"");
        EXPECT_EQ(search->Extensions, "JPG;BMP;TIF;PNG");
        view->DisplayMethod = 1;
        view->ViewerProgram = "viewer";
        view->UpdateData(false);
        search->PictureFolders = folders;
        search->Extensions = "PNG";
        search->UpdateData(false);
        qobject_cast<QDialog*>(w)->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefPictures));
    EXPECT_EQ(app->ImageDisplayMethod, 1);
    EXPECT_EQ(GetProfileString("Preferences", "ImageViewer"), "viewer");
    EXPECT_EQ(GetProfileString("Preferences", "ImageDirectory"), folders);
    // Compared as text, since two C strings with equal contents may have different addresses.
    EXPECT_STREQ(GetImageDirectoryPath(), folders.c_str());
    EXPECT_STREQ(GetImageExtensions(), "PNG");
}

TEST_F(SettingsTest, BackgroundImages) {
    WhenModal([](QWidget* w) {
        auto* general = w->findChild<CBkImagePageGeneral*>();
        auto* realSky = w->findChild<CBkImagePageRealSky*>();
        ASSERT_NE(general, nullptr);
        ASSERT_NE(realSky, nullptr);
        EXPECT_EQ(general->Level, 7) << "shown as the stored level plus one";
        EXPECT_EQ(realSky->DontShareCD, 0) << "the sheet shows ShareCD inverted";
        // The page counts from one and the profile from zero: 3 here is stored as 2.
        general->Level = 3;
        general->UpdateData(false);
        // Entered without a backslash to show that one is appended on the way to the profile.
        realSky->CDPath = "e:";
        realSky->DontShareCD = 1;
        realSky->UpdateData(false);
        qobject_cast<QDialog*>(w)->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefBkImages));
    EXPECT_EQ(GetProfileInt("BkImage", "Level", -1), 2);
    EXPECT_EQ(GetProfileString("BkImage", "RealSkyCD"), "e:\\");
    // A default of 0 would hide a missing entry, because 0 is also the expected value; hence -1.
    EXPECT_EQ(GetProfileInt("BkImage", "ShareCD", -1), 0);
}

TEST_F(SettingsTest, ShowPictureByMethod) {
    const std::string folder = MakeScratchFolder("picture");
    const std::string png = folder + "/m31.png";
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(QString::fromStdString(png)));
    // Hidden windows are skipped, as topLevelWidgets lists them as well.
    auto pictureWindows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<CImageDisplayWnd*>(w) && w->isVisible() ? 1 : 0;
        return n;
    };
    // Method 0: the picture window.
    app->ImageDisplayMethod = 0;
    EXPECT_EQ(app->ShowPicture(png, "M 31"), 1);
    EXPECT_EQ(pictureWindows(), 1);
    EXPECT_EQ(app->ShowPicture(folder + "/none.png", "none"), 0);
    // A picture that cannot be loaded gives one message and the answer 0, and the window count
    // stays at 1.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(pictureWindows(), 1);
    // Any method but 0 and 1 shows nothing and answers the method minus one.
    app->ImageDisplayMethod = 2;
    EXPECT_EQ(app->ShowPicture(png, "M 31"), 1);
    EXPECT_EQ(pictureWindows(), 1);
}

TEST_F(SettingsTest, ExternalViewerGetsItsArgumentsWithoutAShell) {
    // A viewer that writes down the arguments it was given, one a line.
    const std::string folder = MakeScratchFolder("viewer");
    const std::string viewer = folder + "/viewer";
    const std::string out = folder + "/arguments.txt";
    // The stream is a temporary, so the script is closed at the end of this statement; a file
    // still open for writing may be refused when it is executed.
    std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << out
                          << "\"\n";
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    // A file name a shell would split, expand and quote differently.
    const std::string picture = folder + "/My \"best\" $HOME; M 31.jpg";
    app->ImageDisplayMethod = 1;
    app->ImageViewer = viewer;
    // The placeholder stands here in capitals and without quotes, yet the name with its spaces
    // must arrive as one argument.
    app->ImageViewerCmd = "--View %F% -Zoom";
    EXPECT_EQ(app->ShowPicture(picture, "M 31"), 0);
    // The viewer is a process of its own, and its shell creates the output file before printing,
    // so existence alone is not enough.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(out) && std::filesystem::file_size(out) > 0; }));
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"--View", picture, "-Zoom"}));
}

// Tools > Picture Viewer: a picture file chosen by the user, shown as the picture settings say (the
// picture window, or the external viewer with the file); Cancel shows nothing.
TEST_F(SettingsTest, PictureViewerOpensAChosenPictureByTheSettings) {
    const std::string folder = MakeScratchFolder("picture-viewer");
    const std::string png = folder + "/Orion nebula.png";
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    ASSERT_TRUE(image.save(QString::fromStdString(png)));
    StoreImageDirectoryPath((folder + ";" + MakeScratchFolder("picture-viewer-2")).c_str());
    const std::string viewer = folder + "/viewer", out = folder + "/arguments.txt";
    std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << out
                          << "\"\n";
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    auto pictureWindows = [] {
        std::vector<CImageDisplayWnd*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* picture = qobject_cast<CImageDisplayWnd*>(w); picture && picture->isVisible())
                shown.push_back(picture);
        return shown;
    };
    // The file dialog starts in the first picture folder; the user picks the picture or cancels.
    auto choose = [&folder](bool pick) {
        // The handler runs after choose has returned, so pick is captured by value; folder belongs
        // to the test and outlives it.
        WhenModalOf<QFileDialog>([&folder, pick](QFileDialog* dialog) {
            EXPECT_EQ(dialog->directory().absolutePath().toStdString(), folder);
            if (!pick) return dialog->reject();
            // The name typed into the dialog, as the user does.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText("Orion nebula.png");
            // QFileDialog declares accept as protected; through QDialog it can be called, and the
            // virtual call still reaches the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        });
    };
    EXPECT_TRUE(app->Commands().Update(cmd::MToolsImageViewer)) << "never an item that is always grey";

    app->ImageDisplayMethod = 0;
    choose(false);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MToolsImageViewer));
    EXPECT_TRUE(pictureWindows().empty());
    choose(true);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MToolsImageViewer));
    ASSERT_EQ(pictureWindows().size(), 1u);
    EXPECT_TRUE(pictureWindows()[0]->windowTitle().contains("Orion nebula.png"))
        << pictureWindows()[0]->windowTitle().toStdString();

    app->ImageDisplayMethod = 1;
    app->ImageViewer = viewer;
    // The quotes group the path and are not passed on: the viewer must receive the bare path
    // despite its space.
    app->ImageViewerCmd = "\"%f%\"";
    choose(true);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MToolsImageViewer));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(out) && std::filesystem::file_size(out) > 0; }));
    std::ifstream in(out);
    std::string argument;
    std::getline(in, argument);
    EXPECT_EQ(argument, png);
    // The one window left is from the display with method 0 above.
    EXPECT_EQ(pictureWindows().size(), 1u) << "no second picture window";
    EXPECT_EQ(messages.Count(), 0u);
}

}  // namespace
