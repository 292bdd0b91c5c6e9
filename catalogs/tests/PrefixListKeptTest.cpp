// The catalogue prefix list (CatExt.dat) that a chart could not read, on a disk that fails on cue
// (FileCallFaults.h): said with the system's reason, never written over, and the prefixes the user
// added go to a new file beside it only with the user's word; that file is then the list every
// chart of the run reads and saves. A program of its own: the list's new file is the program's for
// the rest of its run, which no other test of the per-user CatExt.dat could share.
#include "DeepSkyCatalog.h"
#include "DeepSkyFiles.h"
#include "FileCallFaults.h"
#include "MessageRecorder.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The per-user folder of CatExt.dat, as the file system spells it, holding nothing.
std::string EmptyUserDataFolder() {
    std::string file;
    GetDataFileName(kCatalogPrefixFile, file);
    const std::string folder = fs::canonical(fs::path(file).parent_path()).string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace

// CatExt.dat that could not be read when a chart opens: said with the reason; the chart's save of
// its defaults leaves the file as it is, also after a prefix was added. Yes puts the prefixes in a
// new file beside it; the file staying unreadable, a chart opened later reads them from there,
// without a second warning, and its save goes there, asked nothing, as does the first chart's,
// which keeps the prefix the later chart added.
TEST(CatalogPrefixLoads, APrefixListNotReadIsSaidAndNeverWrittenOver) {
    const std::string folder = EmptyUserDataFolder();
    const std::string file = folder + "/" + kCatalogPrefixFile;
    const std::string kept = folder + "/CatExt (1).dat";
    std::ofstream(file, std::ios::binary) << "M\nNGC\n";
    CMessageRecorder messages;
    std::unique_ptr<CDeepSkyCatalog> catalog;
    {
        CFileCallFaults faults(folder);
        faults.FailEvery("open", file, EIO);
        catalog = std::make_unique<CDeepSkyCatalog>();
    }
    EXPECT_TRUE(catalog->m_Prefixes.empty());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind("The catalog prefix list\n\"" + file +
                                            "\"\ncould not be read:\n"
                                            "Input/output error\n",
                                        0),
              0u)
        << messages.Texts()[0];
    messages.Clear();
    // Nothing changed: nothing to keep, nothing asked.
    EXPECT_TRUE(catalog->SaveSettings());
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(ReadText(file), "M\nNGC\n");
    // A prefix added: the user is asked before it goes anywhere; No keeps the file as it was, Yes
    // puts the prefixes in a new file beside it.
    catalog->m_Prefixes.push_back("IC");
    EXPECT_TRUE(catalog->SaveSettings());
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_FALSE(fs::exists(kept));
    messages.Answer(MsgAnswer::Yes);
    EXPECT_TRUE(catalog->SaveSettings());
    EXPECT_EQ(ReadText(kept), "IC\n");
    EXPECT_EQ(ReadText(file), "M\nNGC\n");

    // The file still cannot be read when the next chart opens.
    messages.Clear();
    CFileCallFaults faults(folder);
    faults.FailEvery("open", file, EIO);
    CDeepSkyCatalog next;
    EXPECT_EQ(next.m_Prefixes, std::vector<std::string>{"IC"}) << "the list as it was kept";
    next.m_Prefixes.push_back("UGC");
    EXPECT_TRUE(next.SaveSettings());
    EXPECT_EQ(ReadText(kept), "IC\nUGC\n");
    catalog->m_Prefixes = {"IC", "PGC"};
    EXPECT_TRUE(catalog->SaveSettings());
    EXPECT_EQ(ReadText(kept), "IC\nPGC\nUGC\n") << "the later chart's prefix written over";
    EXPECT_EQ(catalog->m_Prefixes, (std::vector<std::string>{"IC", "PGC", "UGC"}));
    EXPECT_EQ(messages.Count(), 0u) << "no warning, no question";
    EXPECT_FALSE(fs::exists(folder + "/CatExt (2).dat"));
    faults.StopFailing();
    EXPECT_EQ(ReadText(file), "M\nNGC\n");
}
