// The main frame's lists of data catalogs and overlays, its status panes and its saved state.
#include "AppFixture.h"
#include "CommandIds.h"
#include "ExternalFileList.h"
#include "OverlayListDlg.h"

#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>

#include <fstream>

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
    ASSERT_TRUE(Start());
    OverlayList = {{"One", folder + "/one.cvo", 0, 3}};
    Frame()->OverlayListChanged = true;
    UserCatalogList = {{"Cat", "", folder + "/cat.cvd", -1, -1}};
    Frame()->CatalogListChanged = true;
    // The catalogue list's file cannot be replaced: a folder stands where it would go.
    std::filesystem::remove(UserCatalogListPath());
    std::filesystem::create_directories(UserCatalogListPath());
    CloseFrame();
    std::vector<FileListRecord> records;
    ASSERT_TRUE(ReadFileList(OverlayListPath(), records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].path, folder + "/one.cvo");
    EXPECT_EQ(records[0].LevelHigh, 3);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Unable to create file\n\"" + UserCatalogListPath() + "\"");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    std::filesystem::remove_all(UserCatalogListPath());
}

TEST_F(MainFrameTest, OverlaysDialogWorksOnACopy) {
    ASSERT_TRUE(Start());
    OverlayList = {{"One", "/o/one.cvo", 0, 3}};
    for (bool ok : {false, true}) {
        QTimer::singleShot(20, [ok] {
            auto* dlg = qobject_cast<COverlayListDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            ASSERT_EQ(dlg->OverlayList.size(), 1u);
            dlg->OverlayList.push_back({"Two", "/o/two.cvo", -1, -1});
            ok ? dlg->accept() : dlg->reject();
        });
        ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefExternOverlay));
        EXPECT_EQ(Frame()->OverlayListChanged, ok);
        EXPECT_EQ(OverlayList.size(), ok ? 2u : 1u);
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
