// Page files in the private folder, the colour state and the style sheets.

#include <gtest/gtest.h>

#include "PageFiles.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Names come back in whatever order the directory yields them, so comparing the result with a list
// is only sound when at most one entry is expected. Files of every kind are included, so a stray
// one shows up too.
std::vector<std::string> PagesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Binary mode keeps the bytes as stored, for exact comparison. A file that cannot be opened reads
// as an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PageFiles, PrivateFolderAndExclusiveNewNames) {
    // Before the first use in this run: a page a crashed run left two days ago, and one of
    // today's (another instance may still show it).
    const std::string planned = GetUserDataFolder() + "Pages";
    fs::create_directories(planned);
    // The temporary stream closes at the end of the statement, so the text is on disk before utime
    // sets the time back; a later flush would make the file new again.
    std::ofstream(planned + "/CVXold123.htm") << "old";
    std::ofstream(planned + "/CVXnew123.htm") << "new";
    const time_t twoDaysAgo = std::time(nullptr) - 2 * 24 * 3600;
    const utimbuf times{twoDaysAgo, twoDaysAgo};
    ASSERT_EQ(::utime((planned + "/CVXold123.htm").c_str(), &times), 0);

    // This call does the clearing out: the old page goes and the recent one stays. The recent one
    // is then deleted by hand, because the listing further down expects a single file.
    const std::string folder = PageFolder();
    EXPECT_FALSE(fs::exists(planned + "/CVXold123.htm"));
    EXPECT_TRUE(fs::exists(planned + "/CVXnew123.htm"));
    fs::remove(planned + "/CVXnew123.htm");
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder, GetUserDataFolder() + "Pages");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask drops the file-type bits. The folder already existed with default permissions, so
    // 0700 must hold for a folder that was found as well as for one newly made.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    CHtmlPageFile page;
    ASSERT_TRUE(page.Write("<html>one</html>"));
    const std::string first = page.Path();
    EXPECT_EQ(fs::path(first).parent_path().string(), folder);
    // rfind with position 0 can match only at the start, so a result of 0 means the name begins
    // with the prefix.
    EXPECT_EQ(fs::path(first).filename().string().rfind("CVX", 0), 0u);
    EXPECT_EQ(fs::path(first).extension().string(), ".htm");
    ASSERT_EQ(::stat(first.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Rebuilding twice leaves only the newest page.
    ASSERT_TRUE(page.Write("<html>two</html>"));
    ASSERT_TRUE(page.Write("<html>three</html>"));
    EXPECT_NE(page.Path(), first);
    EXPECT_EQ(PagesIn(folder), std::vector<std::string>{fs::path(page.Path()).filename().string()});
    EXPECT_EQ(ReadText(page.Path()), "<html>three</html>");
}

TEST(PageFiles, ClosingTheWindowLeavesNoPage) {
    std::string path;
    {
        // The inner block ends the page's life before the last check; the path is copied out
        // because the object is gone by then.
        CHtmlPageFile page("OBS");
        ASSERT_TRUE(page.Write("x"));
        path = page.Path();
        EXPECT_EQ(fs::path(path).filename().string().rfind("OBS", 0), 0u);
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_FALSE(fs::exists(path));
}

// A page that cannot be written is a failure, and the page shown before it stays.
TEST(PageFiles, AFolderThatCannotBeMadeFailsTheWrite) {
    CHtmlPageFile page;
    ASSERT_TRUE(page.Write("kept"));
    const std::string kept = page.Path();

    // Copied into a string because setenv may invalidate the pointer getenv returned. The variable
    // has to be set beforehand, since a string cannot be built from null.
    const std::string saved = std::getenv("XDG_DATA_HOME");
    const std::string other = MakeScratchFolder("blocked");
    fs::create_directories(other + "/Corvex Software/Corvex Pro v10");
    // A plain file under the folder's name stops the folder from being made, whatever rights the
    // user running the test has.
    std::ofstream(other + "/Corvex Software/Corvex Pro v10/Pages") << "a file where the folder should be";
    setenv("XDG_DATA_HOME", other.c_str(), 1);
    EXPECT_EQ(PageFolder(), "");
    EXPECT_FALSE(page.Write("lost"));
    // The checks above are EXPECT, which carry on after a failure, so the variable is restored for
    // the tests that follow.
    setenv("XDG_DATA_HOME", saved.c_str(), 1);

    EXPECT_EQ(page.Path(), kept);
    EXPECT_EQ(ReadText(kept), "kept");
}

TEST(PageFiles, NightStateChoosesTheRedSheet) {
    EXPECT_EQ(PageColourMode(), 0);
    SetPageColourModeSource([] { return 2; });
    EXPECT_EQ(PageColourMode(), 2);
    // The source outlives this test unless cleared; with none set the mode is 0 again.
    SetPageColourModeSource(nullptr);
    EXPECT_EQ(PageColourMode(), 0);
    EXPECT_EQ(StyleSheetPath(2), GetUserDataFolder() + "red.css");
    EXPECT_EQ(StyleSheetPath(0), GetUserDataFolder() + "normal.css");
    EXPECT_EQ(StyleSheetPath(1), GetUserDataFolder() + "normal.css");
}

// The program's sheets are written when missing and never over the user's own.
TEST(PageFiles, StyleSheetsWrittenOnlyWhenMissing) {
    const std::string path = GetUserDataFolder() + "red.css";
    // An earlier call may have left the sheet here, and only a missing one is written.
    fs::remove(path);
    EXPECT_EQ(StyleSheetPath(2), path);
    EXPECT_EQ(ReadText(path), DefaultStyleSheet(2));
    std::ofstream(path, std::ios::trunc) << "body { color: #ff00ff; }\n";
    // Called for its effect on the file alone: it must leave the changed text as it is.
    StyleSheetPath(2);
    EXPECT_EQ(ReadText(path), "body { color: #ff00ff; }\n");
}

// Both sheets define every class the pages use.
TEST(PageFiles, SheetsDefineEveryPageClass) {
    const char* selectors[] = {"table.Info",
                               "td.InfoName",
                               "td.InfoValue",
                               "table.TabularReport",
                               "caption.TabularReport",
                               "td.TabularReportHead",
                               "td.TabularReportBody",
                               "tr.TabularReportSelected"};
    for (const int mode : {0, 2}) {
        const std::string sheet = DefaultStyleSheet(mode);
        for (const char* selector : selectors)
            EXPECT_NE(sheet.find(selector), std::string::npos) << mode << " " << selector;
        // The built-in sheets must equal the source tree's files byte for byte, so a style change
        // has to be made in both.
        EXPECT_EQ(ReadText(SourceRoot() + (mode == 2 ? "/info/styles/red.css" : "/info/styles/normal.css")),
                  sheet);
    }
}

}  // namespace
