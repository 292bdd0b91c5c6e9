// A map window whose marks nobody could be asked about (the session ended from outside) keeps them
// in a new file, and the next start says where they went, or that no folder took them.
#include "ChildFrame.h"
#include "KeptWork.h"
#include "MessageRecorder.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A chart with marks its file lacks: by default titled "Summer Triangle", with no file yet.
class MarkedChart : public CChildFrame {
public:
    MarkedChart() = default;
    MarkedChart(std::string title, std::string path) : m_Title(std::move(title)), m_Path(std::move(path)) {}
    using CChildFrame::KeepInNewFile;
    std::string DocumentName() const override { return "Map"; }
    CCommandTarget* ViewTarget() override { return nullptr; }
    CCommandTarget* DocumentTarget() override { return nullptr; }

protected:
    bool DocumentModified() const override { return true; }
    std::string DocumentTitle() const override { return m_Title; }
    std::string DocumentPath() const override { return m_Path; }
    std::vector<uint8_t> DocumentFileBytes() const override { return {'C', 'o', 'r', 'v', 'e', 'x'}; }

private:
    std::string m_Title = "Summer Triangle";  // Windows-1252
    std::string m_Path;
};

// The user's home and data folders, for as long as it lives.
class UserFolders {
public:
    explicit UserFolders(const std::string& root) : m_Home(Get("HOME")), m_Data(Get("XDG_DATA_HOME")) {
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    }
    ~UserFolders() {
        Restore("HOME", m_Home);
        Restore("XDG_DATA_HOME", m_Data);
    }
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

private:
    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> m_Home, m_Data;
};

}  // namespace

// The first attempt finds no folder that takes the file (they all lie under a plain file) and
// remembers the marks as lost; a later one (the window stayed open, and a folder takes files again)
// keeps them. The next start says where they are, and not also that they were lost.
TEST(ChildFrame, MarksKeptAfterAnAttemptThatFoundNoFolderAreNotAlsoSaidLost) {
    const std::string root = MakeScratchFolder("kept-after-a-loss");
    const std::string blocker = root + "/not-a-folder";
    std::ofstream(blocker) << "a plain file";
    MarkedChart chart;
    CMessageRecorder messages;
    std::string first, second;
    {
        const UserFolders nowhere(blocker);
        first = chart.KeepInNewFile();
    }
    {
        const UserFolders folders(root);
        second = chart.KeepInNewFile();
    }
    EXPECT_EQ(first, "");
    ASSERT_EQ(second, root + "/home/Summer Triangle.cvp");
    ASSERT_TRUE(std::filesystem::exists(second));

    std::vector<KeptElsewhere> remembered = WorkKeptElsewhere();
    std::erase_if(remembered, [](const KeptElsewhere& k) { return k.original != "Summer Triangle"; });
    std::vector<std::string> kept;
    for (const KeptElsewhere& k : remembered)
        kept.push_back(k.Lost() ? "(lost)" : k.kept);
    EXPECT_EQ(kept, std::vector<std::string>{second}) << "the next start says the kept marks were lost too";
    ForgetWorkKeptElsewhere(remembered);
}

// The kept file is named after the chart's own file, which holds every character of its name where
// the title holds a '?' for each one Windows-1252 lacks; a chart without a file yet is named after
// its title, a '?' there and what no file name may hold made '_'. The name stays within a file
// name's 255 bytes, " (1)" included, cut between characters.
TEST(ChildFrame, TheKeptFileIsNamedAfterTheChartsOwnFile) {
    const std::string root = MakeScratchFolder("kept-names");
    const UserFolders folders(root);
    const std::string charts = root + "/charts";
    std::filesystem::create_directories(charts);
    // A name of 255 bytes, the most a file name holds: "a" and 125 two-byte letters. Its first 240
    // bytes end inside a letter.
    std::string longStem = "a", cutStem = "a";
    for (int i = 0; i < 125; ++i) {
        longStem += "\u03a9";
        if (i < 119) cutStem += "\u03a9";
    }
    struct Case {
        const char* what;
        std::string title;
        std::string file;  // the chart's own, in charts/, made first; empty: none
        std::string kept;
    } const cases[] = {
        {"a name its title cannot hold", "?test", "\u03a9test.cvp", charts + "/\u03a9test (1).cvp"},
        {"a file of another extension", "Orion", "Orion.map", charts + "/Orion.cvp"},
        {"a long name", "?", longStem + ".cvp", charts + "/" + cutStem + ".cvp"},
        {"no file, a title with lost characters", "?test", "", root + "/home/_test.cvp"},
        {"no file, a title with a slash", "M 81/82", "", root + "/home/M 81_82.cvp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path;
        if (!c.file.empty()) {
            path = charts + "/" + c.file;
            std::ofstream(path) << "the chart's own file";
        }
        MarkedChart chart(c.title, path);
        CMessageRecorder messages;
        EXPECT_EQ(chart.KeepInNewFile(), c.kept);
        EXPECT_TRUE(std::filesystem::exists(c.kept));
    }
    ForgetWorkKeptElsewhere(WorkKeptElsewhere());
}
