// The splash screen, the about box, the tip of the day and the map information: the version from
// the build, the splash giving way to the tip, the tip file's rules (comments, going round, a
// file with no tip, a new file, long lines, the kept place) and the map information's lines.
#include "AboutDlg.h"
#include "AppFixture.h"
#include "CommandIds.h"
#include "KeptWork.h"
#include "MapChildFrame.h"
#include "MapDoc.h"
#include "MapInfoDlg.h"
#include "MapView.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "ProgramPictures.h"
#include "SplashDlg.h"
#include "StaticLink.h"
#include "TipDlg.h"
#include "Utility.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

// The version the build gives the program, from the project's own definition.
const std::string kBuildVersion = std::string("Corvex Pro v") + EXPECTED_VERSION;

// ---- The tip of the day, on its own data folder ----

class TipTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddStringTable(ProgramStringTable());
        AppProfile().DeleteAll();
        root = MakeScratchFolder("tiproot");
        std::filesystem::create_directories(root + "/Data");
        StoreDataRoot(root.c_str());
        StoreCDPath(nullptr);
    }
    void TearDown() override { AppProfile().DeleteAll(); }

    void WriteTips(const std::string& text) {
        std::ofstream(root + "/Data/tips.dat", std::ios::binary) << text;
    }
    // The tips shown by a new dialog and then by `nexts` presses of Next.
    static std::vector<std::string> Shown(int nexts) {
        CTipDlg dlg;
        std::vector<std::string> tips{dlg.TipText()};
        for (int i = 0; i < nexts; ++i) {
            dlg.OnNext();
            tips.push_back(dlg.TipText());
        }
        return tips;
    }

    std::string root;
    CMessageRecorder messages;
};

TEST_F(TipTest, CommentsAreSkippedAndTheTipsGoRound) {
    WriteTips("; a comment\n\n first? no, a space\n\tand a tab\nOne\n;again\nTwo\n\n");
    EXPECT_EQ(Shown(4), (std::vector<std::string>{"One\n", "Two\n", "One\n", "Two\n", "One\n"}));
    // The place is kept: the next dialog goes on after the last tip shown.
    EXPECT_EQ(Shown(0), (std::vector<std::string>{"Two\n"}));
    EXPECT_EQ(Shown(0), (std::vector<std::string>{"One\n"}));
    // The label shows the tip without its line end.
    CTipDlg dlg;
    EXPECT_EQ(dlg.TipLabel()->text(), "Two");
    EXPECT_TRUE(dlg.NextButton()->isEnabled());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(TipTest, AFileWithoutTipsIsReadOnceAndSaysSo) {
    // Empty, comments only, and comments without a final line end: each stops after one pass,
    // whether the kept place is at the start, inside or past the end.
    const struct {
        const char* text;
        int position;
    } files[] = {
        {"", 0}, {"", 3}, {"; nothing\n\n  \n\t\n", 10}, {"; nothing\n\n  \n\t\n", 0}, {";no line end", 0}};
    for (auto f : files) {
        WriteTips(f.text);
        WriteProfileString("Tip", "TimeStamp", CTipDlg::FileTimeStamp(root + "/Data/tips.dat"));
        WriteProfileInt("Tip", "FilePos", f.position);
        CTipDlg dlg;
        EXPECT_EQ(dlg.TipText(), "The tips file holds no tips.") << f.text << " " << f.position;
        EXPECT_FALSE(dlg.NextButton()->isEnabled());
        dlg.OnNext();
        EXPECT_EQ(dlg.TipText(), "The tips file holds no tips.");
    }
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(TipTest, ANewFileStartsAtItsFirstTip) {
    WriteTips("First\nSecond\nThird\n");
    EXPECT_EQ(Shown(1), (std::vector<std::string>{"First\n", "Second\n"}));
    const std::string stamp = GetProfileString("Tip", "TimeStamp");
    EXPECT_EQ(stamp, CTipDlg::FileTimeStamp(root + "/Data/tips.dat"));
    EXPECT_EQ(stamp.size(), 24u) << stamp;  // "Wed Jan 02 02:03:55 1980"
    EXPECT_EQ(GetProfileInt("Tip", "FilePos", -1), 13);
    // The same file again: on from the kept place. A new modification time: from the start.
    EXPECT_EQ(Shown(0), (std::vector<std::string>{"Third\n"}));
    std::filesystem::last_write_time(
        root + "/Data/tips.dat",
        std::filesystem::last_write_time(root + "/Data/tips.dat") - std::chrono::hours(50));
    EXPECT_EQ(Shown(0), (std::vector<std::string>{"First\n"}));
    EXPECT_NE(GetProfileString("Tip", "TimeStamp"), stamp);
}

TEST_F(TipTest, LongLinesComeInPiecesAndWindowsLineEndsReadAsLineEnds) {
    const std::string longLine = std::string(999, 'a') + std::string(500, 'b');
    WriteTips(longLine + "\r\n\r\nShort\r\n");
    EXPECT_EQ(Shown(2),
              (std::vector<std::string>{std::string(999, 'a'), std::string(500, 'b') + "\n", "Short\n"}));
}

TEST_F(TipTest, MissingFileAndAPlaceThatCannotBeReached) {
    CTipDlg missing;
    EXPECT_FALSE(missing.HasFile());
    EXPECT_EQ(missing.TipText(), LoadResString(IDS_TIP_FILE_ABSENT));
    EXPECT_FALSE(missing.NextButton()->isEnabled());

    WriteTips("Tip\n");
    WriteProfileString("Tip", "TimeStamp", CTipDlg::FileTimeStamp(root + "/Data/tips.dat"));
    WriteProfileInt("Tip", "FilePos", -5);
    CTipDlg dlg;
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{LoadResString(IDS_TIP_FILE_CORRUPT)}));
}

TEST_F(TipTest, TheBoxSaysWhetherTipsShowAtStartUp) {
    WriteTips("Tip\n");
    {
        CTipDlg dlg;
        EXPECT_TRUE(dlg.ShowAtStartup());
        EXPECT_TRUE(dlg.StartupBox()->isChecked());
        dlg.StartupBox()->setChecked(false);
        dlg.accept();
    }
    EXPECT_EQ(GetProfileInt("Tip", "StartUp", -1), 1);
    CTipDlg again;
    EXPECT_FALSE(again.ShowAtStartup());
    again.StartupBox()->setChecked(true);
    again.accept();
    EXPECT_EQ(GetProfileInt("Tip", "StartUp", -1), 0);
}

TEST_F(TipTest, TheShippedTipsFile) {
    // The program's own file: a few dozen tips, none longer than a line the reader takes whole,
    // shown in turn and round again.
    const std::filesystem::path shipped = SourceRoot() + "/data/root/Data/tips.dat";
    std::filesystem::copy_file(shipped, root + "/Data/tips.dat");
    std::ifstream in(shipped);
    std::vector<std::string> tips;
    for (std::string line; std::getline(in, line);) {
        ASSERT_LT(line.size(), static_cast<size_t>(CTipDlg::kMaxLine)) << line;
        if (!CTipDlg::IsCommentLine((line + "\n").c_str())) tips.push_back(line + "\n");
    }
    EXPECT_GE(tips.size(), 24u);
    std::vector<std::string> expected = tips;
    expected.push_back(tips.front());
    EXPECT_EQ(Shown(static_cast<int>(tips.size())), expected);
}

// ---- The windows in the running program ----

class StartupWindowsTest : public AppFixture {};

TEST_F(StartupWindowsTest, TheSplashShowsTheVersionAndTheTipFollowsIt) {
    std::filesystem::create_directories(dataRoot + "/Data");
    std::ofstream(dataRoot + "/Data/tips.dat") << "Press F2 to zoom in.\n";
    WriteProfileInt("Tip", "StartUp", 0);
    ASSERT_TRUE(Start());
    auto* splash = qobject_cast<CSplashDlg*>(Frame()->Splash.data());
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->VersionLabel()->text().toStdString(), kBuildVersion);
    EXPECT_FALSE(splash->PictureControl()->Picture().isNull());
    EXPECT_EQ(StartupComplete, 0);

    // The 3-second timer: the splash goes, the tip comes, and the clock starts after it.
    std::string tip;
    int startupWhileTipShown = -1;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<CTipDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        tip = dlg->TipText();
        startupWhileTipShown = StartupComplete;
        dlg->accept();
    });
    Frame()->OnTimer(CMainFrame::kSplashTimer);
    Flush();
    EXPECT_EQ(Frame()->Splash, nullptr);
    EXPECT_EQ(tip, "Press F2 to zoom in.\n");
    EXPECT_EQ(startupWhileTipShown, 0);
    EXPECT_EQ(StartupComplete, 1);

    // Turned off: a later start shows no tip (a tip dialog would wait here for an answer).
    Frame()->close();
    Flush();
    app.reset();
    WriteProfileInt("Tip", "StartUp", 1);
    StartupComplete = 0;
    ASSERT_TRUE(Start());
    Frame()->OnTimer(CMainFrame::kSplashTimer);
    EXPECT_EQ(StartupComplete, 1);

    // On request it shows all the same (command 32975).
    bool shown = false;
    WhenModal([&shown](QWidget* w) {
        shown = qobject_cast<CTipDlg*>(w) != nullptr;
        qobject_cast<QDialog*>(w)->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MHelpTip));
    EXPECT_TRUE(shown);
}

// The messages of the start-up come first: the one that says where the last end kept the log,
// and the one that names a chart kept in a new file, which opens over the program's window while
// the splash's three seconds run out. The tip of the day waits for it, and the clock for the tip.
TEST_F(StartupWindowsTest, TheTipOfTheDayFollowsTheStartUpMessages) {
    std::filesystem::create_directories(dataRoot + "/Data");
    std::ofstream(dataRoot + "/Data/tips.dat") << "Press F2 to zoom in.\n";
    WriteProfileInt("Tip", "StartUp", 0);
    const std::string folder = MakeScratchFolder("kept-work");
    RememberWorkKeptElsewhere({"observing log", folder + "/Log.cdb", folder + "/Log (1).cdb", ""});
    RememberWorkKeptElsewhere({"chart", "Chart 1", folder + "/Chart 1 (1).cvp", ""});

    std::vector<std::string> seen;
    int startupWhileTipShown = -1;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<CTipDlg*>(w);
        ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
        seen.push_back("tip");
        startupWhileTipShown = StartupComplete;
        dlg->accept();
    });
    // A message box runs an event loop of its own: the splash timer fires while it is open.
    const MessageHandler recorder = SetMessageHandler([&](const MessageRequest& m) {
        seen.push_back(m.text.find("\"Chart 1\"") != std::string::npos ? "chart message" : "log message");
        if (app && app->MainFrame() && Frame()->Splash) Frame()->OnTimer(CMainFrame::kSplashTimer);
        seen.push_back("closed");
        return MsgAnswer::Ok;
    });
    const bool started = Start();
    SetMessageHandler(recorder);
    ASSERT_TRUE(started);
    Flush();
    EXPECT_EQ(seen, (std::vector<std::string>{"log message", "closed", "chart message", "closed", "tip"}));
    EXPECT_EQ(startupWhileTipShown, 0) << "the clock ran while the tip was open";
    EXPECT_EQ(StartupComplete, 1);
    EXPECT_EQ(Frame()->Splash, nullptr);
    EXPECT_TRUE(WorkKeptElsewhere().empty());
}

TEST_F(StartupWindowsTest, TheAboutBoxNamesTheBuildAndNoRealAddress) {
    ASSERT_TRUE(Start());
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<CAboutDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->VersionLabel()->text().toStdString(), kBuildVersion);
        EXPECT_FALSE(dlg->PictureControl()->Picture().isNull());
        // Both addresses lie under the name reserved for examples, so they reach no real maker.
        EXPECT_TRUE(dlg->WebLink()->Link().empty()) << "the web link opens its own text";
        EXPECT_TRUE(dlg->WebLink()->text().contains(".example/"));
        EXPECT_EQ(dlg->MailLink()->Link(), "mailto:support@corvex.example");
        for (QLabel* label : dlg->findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains("http") && !label->text().contains(".example"))
                << label->text().toStdString();
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MHelpAbout));
}

TEST_F(StartupWindowsTest, MapInformationOfTheChart) {
    ASSERT_TRUE(Start());
    auto* child = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(child, nullptr);
    CObserverDoc& observer = child->Document().m_Observer;
    // J2000.0: 2000 January 1, 12:00 UT is JD 2451545.0 (Meeus, Astronomical Algorithms, ch. 7).
    observer.SetTimeDifference(0);
    observer.SetDST(0);
    observer.SetTime(0, 0, 12, 1, 1, 2000);
    // Sydney, south and east.
    observer.SetLatitude(0, 33, 52, 4);
    observer.SetLongitude(0, 151, 12, 26);
    std::vector<MapInfoLine> lines;
    WhenModal([&lines](QWidget* w) {
        auto* dlg = qobject_cast<CMapInfoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        lines = dlg->Lines();
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MHelpMapStatus));
    ASSERT_EQ(lines.size(), 9u);
    auto text = [&lines](size_t i) { return (lines[i].label + lines[i].value).toStdString(); };
    EXPECT_EQ(text(0), "Time");
    EXPECT_EQ(text(1), "Local time: 12:00:00 1-Jan-2000");
    EXPECT_EQ(text(2), "UTC: 12:00:00 1-Jan-2000");
    EXPECT_EQ(text(4), "Julian day: 2451545.0000");
    EXPECT_EQ(text(6), "Observer");
    EXPECT_EQ(text(7), "Latitude: 33\u00b052' 04\" S");
    EXPECT_EQ(text(8), "Longitude: 151\u00b012' 26\" E");
    // Delta T near 64 s in 2000 (Meeus ch. 10 table: 63.8 s): one decimal with its sign.
    EXPECT_EQ(text(3).substr(0, 9), "TDT-UT: +");
    EXPECT_EQ(text(3).substr(text(3).size() - 2), " s");
    // The heading lines are followed by half a line more; the sidereal time by the gap before
    // the observer's heading.
    EXPECT_DOUBLE_EQ(lines[0].advance, 1.5);
    EXPECT_DOUBLE_EQ(lines[5].advance, 2.5);
}

TEST(MapInfoLines, SiderealTimePartsAreTruncatedAndHemispheresNamed) {
    CMapInfoDlg dlg;
    const struct {
        double lastHours;
        const char* text;
    } times[] = {{23.9999999, "23h 59m 59s"}, {0.0, "00h 00m 00s"}, {6.5083333, "06h 30m 29s"}};
    for (auto t : times) {
        dlg.LAST = t.lastHours;
        EXPECT_EQ(dlg.Lines()[5].value.toStdString(), t.text) << t.lastHours;
    }
    dlg.LatNorth = 1;
    dlg.LatDeg = 51;
    dlg.LonWest = 1;
    dlg.LonDeg = 0;
    dlg.LonMin = 5;
    EXPECT_TRUE(dlg.Lines()[7].value.endsWith(" N"));
    EXPECT_EQ(dlg.Lines()[8].value.toStdString(), "0\u00b005' 00\" W");
    dlg.DeltaT = -2.26;
    EXPECT_EQ(dlg.Lines()[3].value.toStdString(), "-2.3 s");
}

TEST(ProgramPictures, PicturesAreDrawn) {
    QImage splash;
    ASSERT_TRUE(LoadBitmapWithPalette(splash));
    EXPECT_GE(splash.width(), 300);
    EXPECT_EQ(TipPicture().size(), QSize(32, 32));
}

}  // namespace
