// The horizon editor with real clicks: the markers under the mouse, the altitude arrows writing the
// profile (loading them never does), the zoom ends, Join and Raise/Lower, and Open, Save and OK
// with their questions, file dialogs and failure messages.
#include "HorizonEditorDlg.h"

#include "MessageRecorder.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "SaveDialogInput.h"
#include "TestEnvironment.h"
#include "UpDown.h"
#include "Utility.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

HorizonAltitudes Ramp() {
    HorizonAltitudes a{};
    for (int i = 0; i < 360; ++i)
        a[static_cast<size_t>(i)] = static_cast<int8_t>(i % 60);
    return a;
}

std::string WriteFile(const std::string& path, const HorizonAltitudes& altitudes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(altitudes.data()),
               static_cast<std::streamsize>(altitudes.size()));
    return path;
}

// A file that exists but that no one can open for reading: a socket bound to the path.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) {
        m_Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_Bound = m_Fd >= 0 && ::bind(m_Fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket() {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    bool Bound() const { return m_Bound; }

private:
    int m_Fd = -1;
    bool m_Bound = false;
};

// Chooses the path in the next file dialog and confirms it.
void ChooseInFileDialog(const std::string& path) {
    WhenModalOf<QFileDialog>([path](QFileDialog* files) {
        // Typed into the name field, as the user does: the dialog's list may still be loading.
        auto* name = files->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(path));
        static_cast<QDialog*>(files)->accept();  // the dialog's own accept, through its base
    });
}

class HorizonEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeScratchFolder("horizon-editor");
        WriteProfileString("Horizon", "Filename", "");
    }

    // Runs the editor on the profile; `act` acts on it while it is open, and must close it.
    int Run(CHorizonEditorDlg& editor, const std::function<void(CHorizonEditorDlg*)>& act) {
        WhenModalOf<CHorizonEditorDlg>([act](CHorizonEditorDlg* dialog) { act(dialog); });
        return editor.exec();
    }

    static QPushButton* Button(QWidget* dialog, int id) {
        return dialog->findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
    }
    static CUpDown* Spin(QWidget* dialog, int id) {
        return dialog->findChild<CUpDown*>(QStringLiteral("spin%1").arg(id));
    }

    CMessageRecorder messages;
    std::string folder;
};

}  // namespace

TEST_F(HorizonEditorTest, ClicksSetTheMarkersAndTheArrowsSetTheProfile) {
    CHorizonEditorDlg editor;
    editor.Altitudes = Ramp();
    editor.Altitudes[200] = -5;  // from a file: below what the arrows can show
    editor.LevelLow = 1;
    editor.LevelHigh = 3;
    const int result = Run(editor, [&](CHorizonEditorDlg* dlg) {
        CHorizonGraph* graph = dlg->Graph();
        EXPECT_EQ(dlg->windowTitle(), "Horizon Editor");
        EXPECT_EQ(dlg->Readout(0), "A 90:30");
        EXPECT_EQ(dlg->Readout(1), "B 270:30");
        const int y = graph->height() / 2;
        QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(graph->XOfAzimuth(45), y));
        QTest::mouseClick(graph, Qt::RightButton, {}, QPoint(graph->XOfAzimuth(200), y));
        EXPECT_EQ(dlg->MarkerAzimuth(0), 45);
        EXPECT_EQ(dlg->MarkerAzimuth(1), 200);
        EXPECT_EQ(dlg->Readout(0), "A 45:45");
        // Loading B's arrows from the profile leaves the profile's -5 as it is.
        EXPECT_EQ(dlg->Readout(1), "B 200:-5");
        EXPECT_EQ(dlg->Altitudes[200], -5);
        EXPECT_FALSE(dlg->IsModified());
        // A click left of the altitude axis places nothing.
        QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(1, y));
        EXPECT_EQ(dlg->MarkerAzimuth(0), 45);
        // A's arrow up writes the profile at A.
        Spin(dlg, 651)->Step(1);
        EXPECT_EQ(dlg->Altitudes[45], 46);
        EXPECT_TRUE(dlg->IsModified());
        // Join: 46 at 45 to -5 at 200 in a straight line.
        QTest::mouseClick(Button(dlg, 652), Qt::LeftButton);
        EXPECT_EQ(dlg->Altitudes[46], 46);
        EXPECT_EQ(dlg->Altitudes[199], -5);
        // Raise A to B: the -5 stays where the arrows cannot go below.
        Spin(dlg, 660)->Step(1);
        EXPECT_EQ(dlg->Altitudes[45], 47);
        EXPECT_EQ(dlg->Altitudes[200], -4);
        // Zooming past the ends changes nothing.
        for (int i = 0; i < 8; ++i)
            QTest::mouseClick(Button(dlg, 646), Qt::LeftButton);
        EXPECT_EQ(graph->AzimuthZoom, 5);
        QTest::mouseClick(Button(dlg, 645), Qt::LeftButton);
        EXPECT_EQ(graph->AltitudeZoom, 0);
        // Panning by the tick step of 30 degrees' range: 5.
        Spin(dlg, 656)->Step(1);
        EXPECT_EQ(graph->CentreAzimuth, 185);
        messages.Answer(MsgAnswer::No);
        dlg->accept();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(
        messages.Messages()[0].text,
        "The changes you have made to the horizon line\nhave not been saved to a file. Do you want to\nsave "
        "the changes before exiting the horizon\neditor?");
    // The caller receives the edited profile although it was not saved.
    EXPECT_EQ(editor.Altitudes[45], 47);
    EXPECT_EQ(editor.LevelLow, 1);
    EXPECT_EQ(editor.LevelHigh, 3);
}

// The graph's colours in the ordinary schemes and in the night scheme: by day a white ground with
// the profile in red, the markers and their letters in blue and the scale in black; at night a red
// ground with the profile, the markers and the scale in black, and nothing but red and black on
// the screen.
TEST(HorizonGraph, ColoursOfEachScheme) {
    const struct {
        const char* scheme;
        bool night;
        QColor ground, profile, markers, axes;
    } cases[] = {
        {"ordinary", false, Qt::white, QColor(255, 0, 0), QColor(0, 0, 255), Qt::black},
        {"night", true, QColor(255, 0, 0), Qt::black, Qt::black, Qt::black},
    };
    for (const auto& c : cases) {
        HorizonAltitudes altitudes{};
        altitudes.fill(20);
        CHorizonGraph graph;
        graph.Altitudes = &altitudes;
        graph.MarkerAzimuth[0] = 90;
        graph.MarkerAzimuth[1] = 270;
        graph.MarkerAltitude[0] = 40;
        graph.Night = c.night;
        graph.resize(400, 200);
        const QImage image = graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const CHorizonGraph::Geometry g = graph.Layout();
        auto at = [&image](int x, int y) { return image.pixelColor(x, y).name().toStdString(); };
        EXPECT_EQ(at(image.width() - 2, image.height() / 2), c.ground.name().toStdString()) << c.scheme;
        EXPECT_EQ(at(graph.XOfAzimuth(180), graph.YOfAltitude(20)), c.profile.name().toStdString())
            << c.scheme;
        // Marker A's line between the axis and the profile, and its mark at 40 degrees beside it.
        EXPECT_EQ(at(graph.XOfAzimuth(90), (g.yb + graph.YOfAltitude(20)) / 2),
                  c.markers.name().toStdString())
            << c.scheme;
        EXPECT_EQ(at(graph.XOfAzimuth(90) + g.tx, graph.YOfAltitude(40)), c.markers.name().toStdString())
            << c.scheme;
        EXPECT_EQ(at(g.xa, (g.yt + g.yb) / 2), c.axes.name().toStdString()) << c.scheme;
        if (!c.night) continue;
        int other = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (p.green() > 0 || p.blue() > 0) ++other;
            }
        EXPECT_EQ(other, 0) << "pixels of another hue than red at night";
    }
}

TEST_F(HorizonEditorTest, OpenAndSaveGoThroughTheFileDialogsAndReportFailures) {
    const std::string ramp = WriteFile(folder + "/ramp.hzn", Ramp());
    CHorizonEditorDlg editor;
    const int result = Run(editor, [&](CHorizonEditorDlg* dlg) {
        // Unsaved changes: asked first (No), then the file opened.
        Spin(dlg, 651)->Step(1);
        messages.Answer(MsgAnswer::No);
        ChooseInFileDialog(ramp);
        QTest::mouseClick(Button(dlg, 661), Qt::LeftButton);
        EXPECT_EQ(messages.Count(), 1u);
        EXPECT_EQ(dlg->Altitudes, Ramp());
        EXPECT_EQ(dlg->FileName, ramp);
        EXPECT_EQ(dlg->windowTitle(), "Horizon Editor - ramp.hzn");
        EXPECT_EQ(dlg->Readout(0), "A 90:30");
        EXPECT_TRUE(dlg->IsModified()) << "Open leaves the flag as it was";

        // A file that exists but cannot be read: the message with the system's reason, and the
        // editor keeps its state.
        BoundSocket socket(folder + "/socket.hzn");
        ASSERT_TRUE(socket.Bound());
        messages.Answer(MsgAnswer::No);
        ChooseInFileDialog(folder + "/socket.hzn");
        dlg->Open();
        ASSERT_EQ(messages.Count(), 3u);
        EXPECT_EQ(messages.Messages()[2].text,
                  "Unable to open file\n\"" + folder + "/socket.hzn\"\nNo such device or address");
        EXPECT_EQ(messages.Messages()[2].icon, MsgIcon::Error);
        EXPECT_EQ(dlg->FileName, ramp);
        EXPECT_EQ(dlg->Altitudes, Ramp());

        // Saved: the file holds the 360 bytes, the flag is cleared.
        dlg->Altitudes[10] = 77;
        ChooseInFileDialog(folder + "/saved.hzn");
        QTest::mouseClick(Button(dlg, 506), Qt::LeftButton);
        EXPECT_FALSE(dlg->IsModified());
        EXPECT_EQ(dlg->windowTitle(), "Horizon Editor - saved.hzn");
        HorizonAltitudes back{};
        ASSERT_TRUE(ReadHorizonFile(folder + "/saved.hzn", back).Read());
        EXPECT_EQ(back[10], 77);
        EXPECT_EQ(std::filesystem::file_size(folder + "/saved.hzn"), 360u);

        // A file that cannot be created: reported, nothing else changes.
        Spin(dlg, 655)->Step(1);
        ChooseInFileDialog(folder + "/no-such-folder/x.hzn");
        EXPECT_FALSE(dlg->Save());
        ASSERT_EQ(messages.Count(), 4u);
        EXPECT_EQ(messages.Messages()[3].text, "Unable to create file\n\"" + folder +
                                                   "/no-such-folder/x.hzn\"\nNo such file or directory");
        EXPECT_TRUE(dlg->IsModified());
        EXPECT_EQ(dlg->FileName, folder + "/saved.hzn");

        // OK with changes: Yes saves and keeps the editor open; then OK closes it.
        messages.Answer(MsgAnswer::Yes);
        ChooseInFileDialog(folder + "/final.hzn");
        dlg->accept();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(dlg->IsModified());
        dlg->accept();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(messages.Count(), 5u);
    EXPECT_EQ(editor.FileName, folder + "/final.hzn");
    // The next start loads it.
    EXPECT_EQ(GetProfileString("Horizon", "Filename", ""), folder + "/final.hzn");
    EXPECT_TRUE(std::filesystem::exists(folder + "/final.hzn"));
}

// Save starts in the horizon folder with nothing chosen yet and gives a typed name its ".hzn"
// before it asks whether to replace the file, also when a folder of that name is where the program
// was started.
TEST_F(HorizonEditorTest, SaveAsksAboutTheFileWithItsExtension) {
    ScratchUserFolders user;
    std::filesystem::create_directory(user.Working + "/ramp");
    std::string horizons;
    GetDataFileName("Horizon", horizons);
    std::filesystem::create_directories(horizons);
    const std::string path = WriteFile(horizons + "/ramp.hzn", HorizonAltitudes{});
    CHorizonEditorDlg editor;
    Run(editor, [&](CHorizonEditorDlg* dlg) {
        const auto seen = NoteNextFileDialog();
        EXPECT_FALSE(dlg->Save());
        EXPECT_TRUE(seen->opened);
        EXPECT_EQ(seen->folder.toStdString(), std::filesystem::path(horizons).lexically_normal().string());

        dlg->Altitudes = Ramp();
        const auto run = TypeIntoNextSaveDialog(QString::fromStdString(horizons), "ramp", QMessageBox::Yes);
        EXPECT_TRUE(dlg->Save());
        EXPECT_TRUE(run->qtDialog);
        EXPECT_EQ(run->question.toStdString(), "ramp.hzn already exists.\nDo you want to replace it?");
        EXPECT_EQ(dlg->FileName, path);
        dlg->reject();
    });
    HorizonAltitudes back{};
    ASSERT_TRUE(ReadHorizonFile(path, back).Read());
    EXPECT_EQ(back, Ramp());
    EXPECT_FALSE(std::filesystem::exists(horizons + "/ramp")) << "no file under the name as typed";
}

// Two charts of one copy of the program, each made with the horizon file of the profile. The
// second chart's editor saves a change at marker A; then the first chart's editor, which holds the
// file as it read it, saves a change at marker B. The file was changed since that read by this
// copy's own save: nothing is said of another copy, nothing is kept beside the file, and the file
// holds both changes, which the first editor then shows. A change made to the file by anything else
// (another copy of the program, here written straight to the file) is still another copy's: kept
// beside the file, and said.
TEST_F(HorizonEditorTest, TwoChartsOfOneCopySaveOneHorizonFileWithoutAWordOfAnotherCopy) {
    const std::string file = WriteFile(folder + "/Horizon.hzn", Ramp());
    const std::string beside = folder + "/Horizon (1).hzn";
    WriteProfileString("Horizon", "Filename", file);
    const CHorizonProfile firstChart, secondChart;
    ASSERT_TRUE(firstChart.IsLoaded());
    // As the grids list opens the editor of a chart.
    const auto editorOf = [](const CHorizonProfile& chart, CHorizonEditorDlg& editor) {
        editor.Altitudes = chart.Altitudes();
        editor.FileName = chart.FileName();
        editor.FileRead = chart.FileRead();
    };
    const QString folderName = QString::fromStdString(folder);
    CHorizonEditorDlg second, first;
    editorOf(secondChart, second);
    editorOf(firstChart, first);
    second.SetMarkerAltitude(0, 45);  // marker A stands at azimuth 90
    first.SetMarkerAltitude(1, 30);   // marker B at 270
    auto run = TypeIntoNextSaveDialog(folderName, "Horizon.hzn", QMessageBox::Yes);
    ASSERT_TRUE(second.Save());
    run = TypeIntoNextSaveDialog(folderName, "Horizon.hzn", QMessageBox::Yes);
    ASSERT_TRUE(first.Save());
    EXPECT_EQ(run->question.toStdString(), "Horizon.hzn already exists.\nDo you want to replace it?");

    HorizonAltitudes both = Ramp();
    both[90] = 45;
    both[270] = 30;
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    EXPECT_FALSE(std::filesystem::exists(beside));
    HorizonAltitudes inFile{};
    ASSERT_TRUE(ReadHorizonFile(file, inFile).Read());
    EXPECT_EQ(inFile, both) << "the second chart's change at A, and the first chart's at B";
    EXPECT_EQ(first.Altitudes, both);
    EXPECT_EQ(first.Readout(0), "A 90:45");
    EXPECT_FALSE(first.IsModified());

    // Another copy saves the horizon; then the second chart's editor saves again.
    HorizonAltitudes otherCopys = both;
    otherCopys[0] = 10;
    ASSERT_TRUE(WriteHorizonFile(file, otherCopys));
    second.SetMarkerAltitude(0, 50);
    TypeIntoNextSaveDialog(folderName, "Horizon.hzn", QMessageBox::Yes);
    ASSERT_TRUE(second.Save());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("\"" + file +
                                       "\"\nwas changed by another copy of Corvex after it was read here"),
              std::string::npos)
        << messages.Texts()[0];
    HorizonAltitudes kept{};
    ASSERT_TRUE(ReadHorizonFile(beside, kept).Read());
    EXPECT_EQ(kept, otherCopys) << "the other copy's horizon, as it saved it";
}

TEST_F(HorizonEditorTest, CancelKeepsTheProfileName) {
    CHorizonEditorDlg editor;
    editor.FileName = folder + "/a.hzn";
    const int result = Run(editor, [](CHorizonEditorDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Horizon Editor - a.hzn");
        dlg->reject();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(GetProfileString("Horizon", "Filename", ""), "");
}
