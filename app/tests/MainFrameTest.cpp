// The main frame's lists of data catalogs and overlays, its status panes and its saved state.
#include "AppFixture.h"
#include "ClockHolder.h"
#include "CommandIds.h"
#include "ExternalFileList.h"
#include "KeptWork.h"
#include "MapDoc.h"
#include "OverlayListDlg.h"
#include "ProgramSession.h"

#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class MainFrameTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        folder = MakeScratchFolder("frame");
    }
    std::string folder;
};

TEST_F(MainFrameTest, OverlayListTakesTitlesAndDropsVanishedFiles) {
    WriteText(folder + "/a.cvo", "; a comment\n\n  TITLE   Bright stars of Orion  \r\nline 1 2 3 4\n");
    WriteText(folder + "/b.cvo", "line 1 2 3 4\ntitle not on the first line\n");
    ASSERT_TRUE(WriteFileList(
        OverlayListPath(),
        {{folder + "/a.cvo", 2, 5}, {folder + "/gone.cvo", 0, 9}, {folder + "/b.cvo", -1, -1}}));
    ASSERT_TRUE(Start());
    ASSERT_EQ(OverlayList.size(), 2u);
    EXPECT_EQ(OverlayList[0].title, "Bright stars of Orion");
    EXPECT_EQ(OverlayList[0].LevelLow, 2);
    EXPECT_EQ(OverlayList[0].LevelHigh, 5);
    EXPECT_EQ(OverlayList[1].title, "b");  // no title line: the file name
    EXPECT_TRUE(messages.Texts().empty()) << "dropped without a word";
}

TEST_F(MainFrameTest, CatalogListKeepsCataloguesWhoseHeaderReads) {
    ASSERT_TRUE(WriteFileList(UserCatalogListPath(), {{"/cat/good.cvd", 1, 4}, {"/cat/bad.cvd", 0, 9}}));
    ASSERT_TRUE(Start({}, [](CCorvexApp& a) {
        a.Hooks().ReadCatalogHeader = [](const std::string& path, std::string& name, std::string& notes) {
            if (path != "/cat/good.cvd") return false;
            name = "Good catalogue";
            notes = "Notes";
            return true;
        };
    }));
    ASSERT_EQ(UserCatalogList.size(), 1u);
    EXPECT_EQ(UserCatalogList[0].Name, "Good catalogue");
    EXPECT_EQ(UserCatalogList[0].Description, "Notes");
    EXPECT_EQ(UserCatalogList[0].LevelLow, 1);
    EXPECT_EQ(UserCatalogList[0].LevelHigh, 4);
    // Unchanged lists are not written back.
    const auto before = std::filesystem::last_write_time(UserCatalogListPath());
    CloseFrame();
    EXPECT_EQ(std::filesystem::last_write_time(UserCatalogListPath()), before);
    std::vector<FileListRecord> records;
    ASSERT_TRUE(ReadFileList(UserCatalogListPath(), records));
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(MainFrameTest, ChangedListsAreWrittenWholeAndAFailureIsReported) {
    // No list from an earlier test: an overlay whose file is gone would be kept for the file.
    std::filesystem::remove(OverlayListPath());
    std::filesystem::remove(UserCatalogListPath());
    ASSERT_TRUE(Start());
    OverlayList = {{"One", folder + "/one.cvo", 0, 3}};
    Frame()->OverlayListChanged = true;
    UserCatalogList = {{"Cat", "", folder + "/cat.cvd", -1, -1}};
    Frame()->CatalogListChanged = true;
    // The catalogue list's file cannot be replaced: a folder stands where it would go. The list
    // is offered a new file beside it, and keeps the change there.
    std::filesystem::remove(UserCatalogListPath());
    std::filesystem::create_directories(UserCatalogListPath());
    messages.Answer(MsgAnswer::Yes);
    CloseFrame();
    std::vector<FileListRecord> records;
    ASSERT_TRUE(ReadFileList(OverlayListPath(), records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].path, folder + "/one.cvo");
    EXPECT_EQ(records[0].LevelHigh, 3);
    ASSERT_EQ(messages.Count(), 1u);
    const std::string kept = std::filesystem::path(UserCatalogListPath()).replace_filename("usercat (1).dat");
    EXPECT_EQ(
        messages.Messages()[0].text.rfind("Unable to create file\n\"" + UserCatalogListPath() +
                                              "\"\nIs a directory\n\nDo you want to save the list of user "
                                              "data catalogs as you changed it to the new file\n\"" +
                                              kept + "\"?",
                                          0),
        0u)
        << messages.Messages()[0].text;
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    ASSERT_TRUE(ReadFileList(kept, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].path, folder + "/cat.cvd");
    std::filesystem::remove_all(UserCatalogListPath());
    std::filesystem::remove(kept);
}

// One list of the frame as a test drives it: its name in the program's words, its file, the kind of file its
// entries name, its entries as "title: path low high", the change the user makes in its dialog, and its save.
struct FrameList {
    const char* name;
    std::string path;
    const char* ext;
    std::function<std::vector<std::string>()> entries;
    std::function<void(const std::string& path, int16_t low, int16_t high)> add;
    bool CMainFrame::*changed;
    bool (CMainFrame::*save)();
};

std::string Row(const std::string& path, int low, int high) {
    return path + " " + std::to_string(low) + " " + std::to_string(high);
}

std::vector<FrameList> FrameLists() {
    return {
        {kCatalogListName, UserCatalogListPath(), ".cvd",
         [] {
             std::vector<std::string> rows;
             for (const CatalogListEntry& e : UserCatalogList)
                 rows.push_back(e.Name + ": " + Row(e.Path, e.LevelLow, e.LevelHigh));
             return rows;
         },
         [](const std::string& path, int16_t low, int16_t high) {
             UserCatalogList.push_back({std::filesystem::path(path).stem().string(), "", path, low, high});
         },
         &CMainFrame::CatalogListChanged, &CMainFrame::SaveCatalogList},
        {kOverlayListName, OverlayListPath(), ".cvo",
         [] {
             std::vector<std::string> rows;
             for (const ExternalFileEntry& e : OverlayList)
                 rows.push_back(e.title + ": " + Row(e.path, e.LevelLow, e.LevelHigh));
             return rows;
         },
         [](const std::string& path, int16_t low, int16_t high) {
             OverlayList.push_back({std::filesystem::path(path).stem().string(), path, low, high});
         },
         &CMainFrame::OverlayListChanged, &CMainFrame::SaveOverlayList},
    };
}

// The records of a list file, each as "path low high".
std::vector<std::string> RecordsOf(const std::string& listFile) {
    std::vector<FileListRecord> records;
    if (!ReadFileList(listFile, records)) return {"<not a list>"};
    std::vector<std::string> rows;
    for (const FileListRecord& r : records)
        rows.push_back(Row(r.path, r.LevelLow, r.LevelHigh));
    return rows;
}

// A catalogue's header, as the program reads it: its title is its file's name.
bool TitleFromName(const std::string& path, std::string& name, std::string& notes) {
    name = std::filesystem::path(path).stem().string();
    notes.clear();
    return true;
}

// Two copies of the program on one profile, each with the lists read at its start: the second
// saves a list at its exit (one entry deleted, one added), then the first ends with an entry of
// its own added. The file keeps both copies' changes, the first copy's list becomes the list as
// written (the other copy's entry with its title), and nothing is said. A copy alone that saves a
// list twice merges nothing and says nothing.
TEST_F(MainFrameTest, TwoCopiesOnOneProfileKeepEachOthersCataloguesAndOverlays) {
    const std::vector<FrameList> lists = FrameLists();
    for (const char* name : {"a", "b", "c", "d", "e"})
        WriteText(folder + "/" + name + ".cvo", std::string("title ") + name + "\n");
    for (const FrameList& list : lists)
        ASSERT_TRUE(
            WriteFileList(list.path, {{folder + "/a" + list.ext, 0, 9}, {folder + "/b" + list.ext, 1, 4}}));
    ASSERT_TRUE(Start({}, [](CCorvexApp& program) { program.Hooks().ReadCatalogHeader = TitleFromName; }));
    for (const FrameList& list : lists) {
        SCOPED_TRACE(list.name);
        const auto file = [&](const char* name) { return folder + "/" + name + list.ext; };
        // This copy alone: its save is its list, as it is.
        list.add(file("d"), 2, 5);
        ASSERT_TRUE((Frame()->*list.save)());
        EXPECT_EQ(RecordsOf(list.path), (std::vector<std::string>{Row(file("a"), 0, 9), Row(file("b"), 1, 4),
                                                                  Row(file("d"), 2, 5)}));
        // The other copy, started since, deletes b and adds c at its exit.
        ASSERT_TRUE(WriteFileList(list.path, {{file("a"), 0, 9}, {file("d"), 2, 5}, {file("c"), 3, 6}}));
        list.add(file("e"), 7, 8);
        Frame()->*list.changed = true;
    }
    EXPECT_EQ(messages.Count(), 0u);
    CloseFrame();
    EXPECT_EQ(app->MainFrame(), nullptr);
    for (const FrameList& list : lists) {
        SCOPED_TRACE(list.name);
        const auto file = [&](const char* name) { return folder + "/" + name + list.ext; };
        EXPECT_EQ(RecordsOf(list.path),
                  (std::vector<std::string>{Row(file("a"), 0, 9), Row(file("d"), 2, 5), Row(file("e"), 7, 8),
                                            Row(file("c"), 3, 6)}))
            << "b deleted and c added by the other copy, e added here";
        EXPECT_EQ(list.entries(),
                  (std::vector<std::string>{"a: " + Row(file("a"), 0, 9), "d: " + Row(file("d"), 2, 5),
                                            "e: " + Row(file("e"), 7, 8), "c: " + Row(file("c"), 3, 6)}))
            << "the list here is the list as written";
    }
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

// The end of the run with a list the user changed whose file does not take it (here a folder
// stands where the file goes; a read-only file refuses it alike), and that the user chose not to
// keep in a new file: ended then, the change is lost. So the frame asks whether to end all the
// same: No keeps Corvex open with the change, which the next end saves; Yes ends without it. While
// nobody can answer, the list goes to the new file unasked and the program ends, as before.
TEST_F(MainFrameTest, AListNotSavedAtTheExitKeepsCorvexOpenUnlessTheUserLetsTheChangeGo) {
    for (const FrameList& list : FrameLists()) {
        SCOPED_TRACE(list.name);
        std::filesystem::remove_all(list.path);
        const std::string added = folder + "/Lyra" + list.ext;
        const std::string beside = std::filesystem::path(list.path).replace_extension().string() + " (1).dat";
        // Started afresh, the list changed in its dialog, then its file made to refuse the save.
        const auto startAndChange = [&] {
            std::filesystem::remove_all(list.path);
            app.reset();
            Flush();
            ASSERT_TRUE(Start());
            list.add(added, 1, 3);
            Frame()->*list.changed = true;
            std::filesystem::create_directories(list.path);
            messages.Clear();
        };
        const std::string question = std::string("Your changes to the ") + list.name +
                                     " have not been saved. If Corvex ends now, they are lost.\n\nDo "
                                     "you want to end Corvex all the same?\n\nYes: end Corvex without "
                                     "them.\nNo: keep Corvex open. It tries to save them again when you "
                                     "next end it.";

        // No new file, and no end: Corvex stays open with the change.
        ASSERT_NO_FATAL_FAILURE(startAndChange());
        messages.Answer(MsgAnswer::No);
        messages.Answer(MsgAnswer::No);
        CloseFrame();
        ASSERT_NE(app->MainFrame(), nullptr) << "the program ended and the change is gone";
        ASSERT_EQ(messages.Count(), 2u);
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
        EXPECT_EQ(messages.Texts()[1], question);
        EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Warning);
        EXPECT_EQ(messages.Messages()[1].buttons, MsgButtons::YesNo);
        EXPECT_EQ(messages.Messages()[1].defaultAnswer, MsgAnswer::No);
        EXPECT_TRUE(Frame()->*list.changed);
        EXPECT_EQ(list.entries().back(), "Lyra: " + Row(added, 1, 3));
        EXPECT_FALSE(std::filesystem::exists(beside));
        // The file takes it again: the next end saves the change, and asks nothing.
        std::filesystem::remove_all(list.path);
        messages.Clear();
        CloseFrame();
        EXPECT_EQ(app->MainFrame(), nullptr);
        EXPECT_EQ(RecordsOf(list.path), std::vector<std::string>{Row(added, 1, 3)});
        EXPECT_EQ(messages.Count(), 0u);

        // Yes to the end: the change goes, and nothing is written.
        ASSERT_NO_FATAL_FAILURE(startAndChange());
        messages.Answer(MsgAnswer::No);
        messages.Answer(MsgAnswer::Yes);
        CloseFrame();
        EXPECT_EQ(app->MainFrame(), nullptr);
        ASSERT_EQ(messages.Count(), 2u);
        EXPECT_EQ(messages.Texts()[1], question);
        EXPECT_TRUE(std::filesystem::is_directory(list.path));
        EXPECT_FALSE(std::filesystem::exists(beside));

        // Nobody to answer (the session ends): the list goes to the new file, nothing is asked.
        ASSERT_NO_FATAL_FAILURE(startAndChange());
        SetMessagesUnattended(true);
        CloseFrame();
        SetMessagesUnattended(false);
        EXPECT_EQ(app->MainFrame(), nullptr);
        EXPECT_EQ(RecordsOf(beside), std::vector<std::string>{Row(added, 1, 3)});
        for (const MessageRequest& m : messages.Messages())
            EXPECT_NE(m.icon, MsgIcon::Question) << m.text;
        ForgetWorkKeptElsewhere(WorkKeptElsewhere());
        std::filesystem::remove_all(list.path);
        std::filesystem::remove(beside);

        // The session ends while the question whether to end all the same is open (No to the new
        // file before it): the list goes to the new file, as when nobody was there, and Corvex ends.
        ASSERT_NO_FATAL_FAILURE(startAndChange());
        int asked = 0;
        const MessageHandler recorder = SetMessageHandler([&](const MessageRequest&) {
            if (++asked == 1) return MsgAnswer::No;
            app->Session().EndUnattended();
            return MsgAnswer::No;  // the box closes as its Escape would
        });
        app->MainFrame()->close();
        WaitFor([this] { return app->MainFrame() == nullptr; });
        SetMessageHandler(recorder);
        SetMessagesUnattended(false);
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(app->MainFrame(), nullptr) << "Corvex did not end with the session";
        EXPECT_EQ(RecordsOf(beside), std::vector<std::string>{Row(added, 1, 3)});
        ForgetWorkKeptElsewhere(WorkKeptElsewhere());
        std::filesystem::remove_all(list.path);
        std::filesystem::remove(beside);
    }
}

TEST_F(MainFrameTest, OverlaysDialogWorksOnACopy) {
    ASSERT_TRUE(Start());
    // Overlays in a folder that is there: the list written at the close would otherwise name a
    // folder that is missing, which the next test's start would keep and say.
    OverlayList = {{"One", folder + "/one.cvo", 0, 3}};
    for (bool ok : {false, true}) {
        QTimer::singleShot(20, [ok, this] {
            auto* dlg = qobject_cast<COverlayListDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            ASSERT_EQ(dlg->OverlayList.size(), 1u);
            dlg->OverlayList.push_back({"Two", folder + "/two.cvo", -1, -1});
            ok ? dlg->accept() : dlg->reject();
        });
        ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefExternOverlay));
        EXPECT_EQ(Frame()->OverlayListChanged, ok);
        EXPECT_EQ(OverlayList.size(), ok ? 2u : 1u);
    }
}

// Each chart copies the lists when it opens: the list dialogs say so beside the list.
TEST_F(MainFrameTest, ListDialogsSayTheirChangesReachNewCharts) {
    ASSERT_TRUE(Start());
    const std::pair<int, const char*> dialogs[] = {
        {cmd::MFilePrefExternCatalog, "their catalogs"},
        {cmd::MFilePrefExternOverlay, "their overlays"},
    };
    for (const auto& [command, kept] : dialogs) {
        SCOPED_TRACE(command);
        QString note;
        bool visible = false;
        WhenModalOf<QDialog>([&note, &visible](QDialog* dlg) {
            if (auto* label = dlg->findChild<QLabel*>("chartsNote")) {
                note = label->text();
                visible = label->isVisible();
            }
            dlg->reject();
        });
        ASSERT_TRUE(app->Commands().Dispatch(command));
        EXPECT_TRUE(visible);
        EXPECT_TRUE(note.startsWith("New charts show the changes made here")) << note.toStdString();
        EXPECT_TRUE(note.contains(QString("charts already open keep ") + kept)) << note.toStdString();
    }
}

TEST_F(MainFrameTest, StatusPanesFollowTheSwitches) {
    for (const char* key : {"PaneLMT", "PaneUTC", "PaneLST", "PaneAltAz"})
        WriteProfileInt("Preferences", key, 1);
    WriteProfileInt("Preferences", "PaneSeparation", 0);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame()->Indicators,
              (std::vector<int>{0, pane::AltAz, pane::Level, pane::MagLimit, pane::DeepSkyMagLimit,
                                pane::TimeDate, pane::LMT, pane::UTC, pane::LST}));
    // Each pane is wide enough for its sizing text.
    QLabel* lmt = Frame()->StatusPane(pane::LMT);
    ASSERT_NE(lmt, nullptr);
    EXPECT_GE(lmt->minimumWidth(), lmt->fontMetrics().horizontalAdvance("LMT: 00:00:00 "));
    // The computer-clock panes are the frame's; the chart panes stay empty until a chart fills them.
    Frame()->UpdateStatusPanes();
    const QRegularExpression clock(R"(^(LMT|UT|LST): ([01]\d|2[0-3]):[0-5]\d:[0-5]\d$)");
    for (int id : {pane::LMT, pane::UTC, pane::LST})
        EXPECT_TRUE(clock.match(Frame()->StatusPane(id)->text()).hasMatch())
            << Frame()->StatusPane(id)->text().toStdString();
    EXPECT_TRUE(Frame()->StatusPane(pane::AltAz)->text().isEmpty());
}

// The computer-clock panes on a computer whose time zone is not the default observer's: a fixed
// moment, the process's zone set to New York's rules (spelt out, so that no time-zone database is
// needed: 5 hours behind UT in winter).
struct ComputerClockCase {
    const char* name;
    const char* timeZone;   // "Observer"/"TimeZone", minutes east of UT
    const char* longitude;  // "Observer"/"Longitude"
    double westDeg;         // the same longitude in degrees, west positive
    QDateTime utc;
    const char* lmt;  // the computer's local time
    const char* ut;
};

void PrintTo(const ComputerClockCase& c, std::ostream* os) {
    *os << c.name;
}

// The pane shows whole seconds, truncated (up to 1 s), and the program's sidereal time (Meeus
// 12.4 on UT) lies within 0.1 s of ERFA's IAU 2006 GMST, for which UT1 is taken as UTC.
constexpr double kSiderealToleranceSeconds = 1.5;

class ComputerClockPanes : public MainFrameTest, public ::testing::WithParamInterface<ComputerClockCase> {
protected:
    void TearDown() override {
        ReleaseComputerClock();
        MainFrameTest::TearDown();
    }
    CProcessTimeZone newYork{"EST5EDT,M3.2.0,M11.1.0"};
};

TEST_P(ComputerClockPanes, UTIsTheSystemClocksUTCAndLSTFollowsIt) {
    const ComputerClockCase& c = GetParam();
    for (const char* key : {"PaneLMT", "PaneUTC", "PaneLST"})
        WriteProfileInt("Preferences", key, 1);
    WriteProfileString("Observer", "TimeZone", c.timeZone);
    WriteProfileString("Observer", "Longitude", c.longitude);
    SetComputerClock([moment = static_cast<std::time_t>(c.utc.toSecsSinceEpoch())] { return moment; });
    ASSERT_TRUE(Start());
    Frame()->UpdateStatusPanes();
    EXPECT_EQ(Frame()->StatusPane(pane::LMT)->text().toStdString(), c.lmt);
    EXPECT_EQ(Frame()->StatusPane(pane::UTC)->text().toStdString(), c.ut);

    // Local sidereal time from ERFA: GMST (IAU 2006) at the moment, TT = UTC + 69.184 s (37 leap
    // seconds), less the west longitude.
    const double jdUtc = 2440587.5 + static_cast<double>(c.utc.toSecsSinceEpoch()) / 86400.0;
    const double gmstRad = eraGmst06(jdUtc, 0.0, jdUtc, 69.184 / 86400.0);
    double expected = std::fmod(gmstRad / (2 * M_PI) * 86400.0 - c.westDeg / 15.0 * 3600.0, 86400.0);
    if (expected < 0) expected += 86400.0;
    const QString lst = Frame()->StatusPane(pane::LST)->text();
    const QRegularExpressionMatch m = QRegularExpression(R"(^LST: (\d\d):(\d\d):(\d\d)$)").match(lst);
    ASSERT_TRUE(m.hasMatch()) << lst.toStdString();
    const double shown =
        m.captured(1).toInt() * 3600.0 + m.captured(2).toInt() * 60.0 + m.captured(3).toInt();
    double difference = std::fmod(std::abs(shown - expected), 86400.0);
    difference = std::min(difference, 86400.0 - difference);
    EXPECT_LE(difference, kSiderealToleranceSeconds) << lst.toStdString() << ", ERFA " << expected << " s";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComputerClockPanes,
    ::testing::Values(
        // The default observer (zone 0, 2 31 W) on a computer in New York, in the evening there:
        // UT is already the next day.
        ComputerClockCase{"default_observer_evening", "0", "2 31 0 W", 2 + 31 / 60.0,
                          QDateTime(QDate(2026, 1, 15), QTime(3, 4, 5), Qt::UTC), "LMT: 22:04:05",
                          "UT: 03:04:05"},
        // An observer in Berlin (one hour east of UT) planning from New York in the morning.
        ComputerClockCase{"berlin_observer_morning", "60", "13 24 0 E", -13.4,
                          QDateTime(QDate(2026, 1, 15), QTime(14, 59, 58), Qt::UTC), "LMT: 09:59:58",
                          "UT: 14:59:58"},
        // New York's own zone: the observer's zone and the computer's agree.
        ComputerClockCase{"new_york_observer", "-300", "74 0 0 W", 74.0,
                          QDateTime(QDate(2026, 1, 15), QTime(23, 30, 0), Qt::UTC), "LMT: 18:30:00",
                          "UT: 23:30:00"},
        // Daylight saving on the computer (four hours behind UT in July), the observer in zone 0.
        ComputerClockCase{"summer_time_on_the_computer", "0", "0 0 0 W", 0.0,
                          QDateTime(QDate(2026, 7, 1), QTime(1, 0, 30), Qt::UTC), "LMT: 21:00:30",
                          "UT: 01:00:30"}),
    [](const ::testing::TestParamInfo<ComputerClockCase>& info) { return std::string(info.param.name); });

// The chart's sidereal-time pane and the computer clock's, at the default site, both read "LST:":
// pointing at them tells them apart.
TEST_F(MainFrameTest, TheTwoSiderealTimePanesSayWhichIsWhich) {
    for (const char* key : {"PaneLST", "PaneLSTTime"})
        WriteProfileInt("Preferences", key, 1);
    ASSERT_TRUE(Start());
    QLabel* chart = Frame()->StatusPane(pane::LSTTime);
    QLabel* site = Frame()->StatusPane(pane::LST);
    ASSERT_TRUE(chart && site);
    EXPECT_TRUE(chart->toolTip().contains("sidereal time of the chart")) << chart->toolTip().toStdString();
    EXPECT_TRUE(site->toolTip().contains("sidereal time now at the default site"))
        << site->toolTip().toStdString();
}

// The computer clock's sidereal time is that of the default site: a chart's place saved as the
// defaults moves it at once.
TEST_F(MainFrameTest, SiderealTimePaneFollowsTheDefaultsASaveMakes) {
    WriteProfileInt("Preferences", "PaneLST", 1);
    WriteProfileString("Observer", "Longitude", "0 0 0 W");
    SetComputerClock([] { return UtcMomentOf({2026, 1, 15, 3, 4, 5}); });
    ASSERT_TRUE(Start());
    app->NewChart(0, 0.7853981633974483, 3.141592653589793, 45.0);
    auto* chart = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(chart, nullptr);
    Frame()->UpdateStatusPanes();
    const QString greenwich = Frame()->StatusPane(pane::LST)->text();

    // Six hours (90 degrees) west: the sidereal time six hours earlier, once the place is saved.
    chart->View().GetDocument().m_Observer.SetLongitude(90.0);
    messages.Answer(MsgAnswer::Yes);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveDefaults));
    Frame()->UpdateStatusPanes();
    const QString west = Frame()->StatusPane(pane::LST)->text();
    const auto seconds = [](const QString& text) {
        const QTime t = QTime::fromString(text.mid(5), "HH:mm:ss");
        return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : -1;
    };
    ASSERT_GE(seconds(greenwich), 0) << greenwich.toStdString();
    ASSERT_GE(seconds(west), 0) << west.toStdString();
    EXPECT_EQ((seconds(greenwich) - seconds(west) + 86400) % 86400, 6 * 3600)
        << greenwich.toStdString() << " then " << west.toStdString();
    ReleaseComputerClock();
}

TEST_F(MainFrameTest, ClosingMinimisedKeepsTheSavedToolbarState) {
    ASSERT_TRUE(Start());
    CloseFrame();
    app->ExitInstance();
    const std::vector<unsigned char> saved = AppProfile().GetBinary("ControlBar", "State");
    ASSERT_FALSE(saved.empty());
    app.reset();

    ASSERT_TRUE(Start());
    Frame()->removeToolBar(Frame()->ToolBar(ctl::ScrollToolBar));  // a state that would differ
    Frame()->showMinimized();
    ASSERT_TRUE(Frame()->isMinimized());
    CloseFrame();
    EXPECT_EQ(AppProfile().GetBinary("ControlBar", "State"), saved);
    EXPECT_EQ(GetProfileString("Preferences", "WindowPos2").substr(0, 2), "2 ");
}

}  // namespace
