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
#include <vector>

namespace {

// A chart with marks its file lacks, and no file yet.
class MarkedChart : public CChildFrame {
public:
    using CChildFrame::KeepInNewFile;
    std::string DocumentName() const override { return "Map"; }
    CCommandTarget* ViewTarget() override { return nullptr; }
    CCommandTarget* DocumentTarget() override { return nullptr; }

protected:
    bool DocumentModified() const override { return true; }
    std::string DocumentTitle() const override { return "Summer Triangle"; }
    std::vector<uint8_t> DocumentFileBytes() const override { return {'C', 'o', 'r', 'v', 'e', 'x'}; }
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
