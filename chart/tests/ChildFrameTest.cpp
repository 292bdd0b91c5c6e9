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

// A kind of marks modified since the map was opened or saved stands against its file: marks the
// file never held are unsaved, however many; of those it holds, the map holds them changed or none
// any more. Marks the file never held that are gone again leave the map as its file holds it.
TEST(ChildFrame, ChangeOfMarksAgainstTheFile) {
    const struct {
        bool modified;
        int saved, count;
        MarksChange change;
    } cases[] = {
        {false, 2, 2, MarksChange::None},   {true, 0, 0, MarksChange::None},
        {true, 0, 3, MarksChange::Unsaved}, {true, 2, 0, MarksChange::Removed},
        {true, 2, 2, MarksChange::Changed}, {true, 2, 5, MarksChange::Changed},
        {true, 1, 0, MarksChange::Removed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeOfMarks(c.modified, c.saved, c.count), c.change)
            << c.modified << " " << c.saved << " " << c.count;
}

// What a map held that had not been saved, as its entry of the kept work remembers it and as the
// messages say it: marks its file never held are held; of those its file holds, what became of
// them is said, not what the map no longer holds. Whatever was changed or removed is lost as
// changes.
TEST(ChildFrame, UnsavedMarksAreSaidAsWhatBecameOfThem) {
    using C = MarksChange;
    const char* chart = kKeptChartKind;
    const char* world = kKeptWorldMapKind;
    const struct {
        C annotations, tracks;
        const char* kind;
        const char* what;
        const char* said;
        const char* lost;
    } cases[] = {
        {C::Unsaved, C::None, chart, "annotations", "held annotations that had not been saved",
         "Those annotations are lost."},
        {C::None, C::Unsaved, chart, "tracks", "held tracks that had not been saved",
         "Those tracks are lost."},
        {C::Unsaved, C::Unsaved, chart, "annotations and tracks",
         "held annotations and tracks that had not been saved", "Those annotations and tracks are lost."},
        {C::Removed, C::None, chart, "annotations removed",
         "had its annotations removed since it was last saved", "Those changes are lost."},
        {C::None, C::Changed, chart, "tracks changed", "had its tracks changed since it was last saved",
         "Those changes are lost."},
        {C::Removed, C::Removed, chart, "annotations removed, tracks removed",
         "had its annotations and tracks removed since it was last saved", "Those changes are lost."},
        {C::Removed, C::Changed, chart, "annotations removed, tracks changed",
         "had its tracks changed and its annotations removed since it was last saved",
         "Those changes are lost."},
        {C::Unsaved, C::Removed, chart, "annotations unsaved, tracks removed",
         "held annotations that had not been saved, and had its tracks removed since it was last saved",
         "Those changes are lost."},
        {C::Removed, C::None, world, "annotations removed",
         "had its annotations removed since it was last saved", "Those changes are lost."},
        {C::Unsaved, C::None, world, "annotations", "held annotations that had not been saved",
         "Those annotations are lost."},
        // Only the modified flag says: named by what a window of the kind may hold.
        {C::None, C::None, chart, "", "held annotations or tracks that had not been saved",
         "Those annotations or tracks are lost."},
        {C::None, C::None, world, "", "held annotations that had not been saved",
         "Those annotations are lost."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UnsavedMarksText(c.annotations, c.tracks), c.what);
        const MarksWords words = UnsavedMarksWords(c.kind, c.what);
        EXPECT_EQ(words.said, c.said);
        EXPECT_EQ(words.lost, c.lost);
    }
    // What an earlier run wrote for a chart that could not tell, and what no run writes: named by
    // what a chart may hold, never repeated as it stands in the profile.
    for (const char* what : {"annotations or tracks", "comets", "annotations gone", "annotations removed, ",
                             "annotations removed, annotations changed", "tracks removed and annotations"}) {
        SCOPED_TRACE(what);
        const MarksWords words = UnsavedMarksWords(chart, what);
        EXPECT_EQ(words.said, "held annotations or tracks that had not been saved");
        EXPECT_EQ(words.lost, "Those annotations or tracks are lost.");
    }
}
