// The quick catalog and the catalogue prefix list, read on a disk that fails on cue
// (FileCallFaults.h): a file that could not be read, or that a newer version wrote, is said once
// with the system's reason, and no save of what was shown goes over it. This program stands between
// the whole process and the C library's file calls, so a read can fail as a failing disk, a process
// out of file handles or a permission fails it, also for a test run as root.
#include "BinaryReader.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyFiles.h"
#include "FileCallFaults.h"
#include "LoadFaults.h"
#include "MessageRecorder.h"
#include "QtTestWaits.h"
#include "QuickCatalogDlg.h"
#include "QuickCatalogEntryDlg.h"
#include "QuickCatalogFile.h"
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

QuickCatalogEntry Entry(const char* name, int magnitude) {
    QuickCatalogEntry e;
    e.Name = name;
    e.Magnitude = static_cast<int16_t>(magnitude);
    return e;
}

const std::vector<QuickCatalogEntry> kEntries = {Entry("Stephan's Quintet", 1340), Entry("Leo Triplet", 900)};

std::vector<std::string> NamesOf(const std::vector<QuickCatalogEntry>& entries) {
    std::vector<std::string> names;
    for (const QuickCatalogEntry& e : entries)
        names.push_back(e.Name);
    return names;
}

std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "\"" : ", \"") + name + "\"";
    return "{" + text + "}";
}

// The entry dialog of Add, answered with its defaults ("New object").
void AddEntry(CQuickCatalogDlg& dlg) {
    WhenModalOf<CQuickCatalogEntryDlg>([](CQuickCatalogEntryDlg* entry) { entry->accept(); });
    dlg.OnAdd();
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

// Each way a read of a quick catalog ends is one answer: how the file was found (read, no file,
// could not be read with the system's reason, written by a newer version) and what it held.
TEST(QuickCatalogReader, EachWayAReadEndsIsOneAnswer) {
    const std::string folder = fs::canonical(MakeScratchFolder("qct-answers")).string();
    const std::string file = folder + "/Galaxies.qct", newer = folder + "/Newer.qct",
                      damaged = folder + "/Damaged.qct";
    ASSERT_TRUE(WriteQuickCatalogFile(file, kEntries));
    std::vector<uint8_t> bytes = EncodeQuickCatalog(kEntries);
    bytes[kQuickCatalogMagicSize] = 2;
    ASSERT_TRUE(SaveFileAtomically(newer, bytes));
    bytes.resize(bytes.size() - 3);
    bytes[kQuickCatalogMagicSize] = 1;
    ASSERT_TRUE(SaveFileAtomically(damaged, bytes));
    struct Case {
        const char* what;
        std::string path;
        const char* call;  // fails with error on path; null: nothing fails
        int error;
        QuickCatalogStatus status;
        FileLoadState state;
        int code;
    } const cases[] = {
        {"read", file, nullptr, 0, QuickCatalogStatus::Ok, FileLoadState::Read, 0},
        {"no file", folder + "/none.qct", nullptr, 0, QuickCatalogStatus::NotRead, FileLoadState::Missing,
         ENOENT},
        {"not opened", file, "open", EACCES, QuickCatalogStatus::NotRead, FileLoadState::Unreadable, EACCES},
        {"not read", file, "read", EIO, QuickCatalogStatus::NotRead, FileLoadState::Unreadable, EIO},
        {"newer", newer, nullptr, 0, QuickCatalogStatus::TooNew, FileLoadState::Newer, 0},
        // Read whole: what the bytes hold is the reader's to say.
        {"damaged", damaged, nullptr, 0, QuickCatalogStatus::Damaged, FileLoadState::Read, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFileCallFaults faults(folder);
        if (c.call) faults.FailEvery(c.call, c.path, c.error);
        std::vector<QuickCatalogEntry> entries{Entry("stale", 0)};
        FileLoad load;
        EXPECT_EQ(ReadQuickCatalogFile(c.path, entries, &load), c.status);
        EXPECT_EQ(load.state, c.state);
        EXPECT_EQ(load.code, c.code);
        EXPECT_EQ(load.path, c.path);
        EXPECT_EQ(NamesOf(entries),
                  c.status == QuickCatalogStatus::Ok ? NamesOf(kEntries) : std::vector<std::string>{"stale"});
    }
}

// The quick catalog dialog opened on its file when the file could not be read, or was written by a
// newer version: the user is told why at once, and an entry added and OK leave the file as it was;
// the catalogue as changed goes to a new file beside it only with the user's word.
TEST(QuickCatalogDialogLoads, AFileNotReadIsSaidAndNeverWrittenOver) {
    const std::string folder = fs::canonical(MakeScratchFolder("qct-not-read")).string();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int error;  // the open fails with it while the dialog opens; 0 none
        std::string said;
        MsgAnswer answer;  // to the question at OK
    } const cases[] = {
        {"could not be read", EncodeQuickCatalog(kEntries), EACCES, "could not be read:\nPermission denied\n",
         MsgAnswer::No},
        {"newer",
         [] {
             std::vector<uint8_t> bytes = EncodeQuickCatalog(kEntries);
             bytes[kQuickCatalogMagicSize] = 2;
             return bytes;
         }(),
         0, "was written by a newer version of Corvex.\n", MsgAnswer::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMessageRecorder messages;
        const std::string file = folder + "/Galaxies.qct";
        ASSERT_TRUE(SaveFileAtomically(file, c.bytes));
        CQuickCatalogDlg dlg;
        dlg.Path = file;
        dlg.ChooseSaveFile = [](const QString&, QString&) { return false; };
        {
            CFileCallFaults faults(folder);
            if (c.error != 0) faults.FailEvery("open", file, c.error);
            dlg.OnInitDialog();
        }
        EXPECT_TRUE(dlg.Entries.empty());
        ASSERT_GE(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0].rfind("The quick catalog\n\"" + file + "\"\n" + c.said, 0), 0u)
            << messages.Texts()[0];
        AddEntry(dlg);
        messages.Answer(c.answer);
        dlg.accept();
        std::vector<uint8_t> after;
        ASSERT_TRUE(ReadWholeFile(file, after));
        EXPECT_EQ(after, c.bytes) << "every entry the user had";
        const std::string kept = folder + "/Galaxies (1).qct";
        if (c.answer == MsgAnswer::Yes) {
            std::vector<QuickCatalogEntry> entries;
            EXPECT_EQ(ReadQuickCatalogFile(kept, entries), QuickCatalogStatus::Ok);
            EXPECT_EQ(NamesOf(entries), std::vector<std::string>{"New object"});
            EXPECT_EQ(dlg.Path, file) << "the file not read stays the catalogue's";
        } else {
            EXPECT_FALSE(fs::exists(kept)) << "nothing beside it without the user's word";
        }
        fs::remove(file);
        fs::remove(kept);
    }
}

// Open on another file that could not be read: said with the reason; the list and its file stay.
TEST(QuickCatalogDialogLoads, OpenOnAFileNotReadSaysWhyAndKeepsTheList) {
    const std::string folder = fs::canonical(MakeScratchFolder("qct-open-not-read")).string();
    const std::string mine = folder + "/Galaxies.qct", other = folder + "/Nebulae.qct";
    ASSERT_TRUE(WriteQuickCatalogFile(mine, kEntries));
    ASSERT_TRUE(WriteQuickCatalogFile(other, {Entry("M 42", 400)}));
    CMessageRecorder messages;
    CQuickCatalogDlg dlg;
    dlg.Path = mine;
    dlg.ChooseOpenFile = [&](const QString&, QString& chosen) {
        chosen = QString::fromStdString(other);
        return true;
    };
    dlg.OnInitDialog();
    CFileCallFaults faults(folder);
    faults.FailEvery("open", other, EACCES);
    dlg.OnOpen();
    faults.StopFailing();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to open file\n\"" + other + "\"\nPermission denied");
    EXPECT_EQ(NamesOf(dlg.Entries), NamesOf(kEntries));
    EXPECT_EQ(dlg.Path, mine);
}

// CatExt.dat that could not be read when a chart opens: said with the reason; the chart's save of
// its defaults leaves the file as it is, also after a prefix was added.
TEST(CatalogPrefixLoads, APrefixListNotReadIsSaidAndNeverWrittenOver) {
    const std::string folder = EmptyUserDataFolder();
    const std::string file = folder + "/" + kCatalogPrefixFile;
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
    EXPECT_FALSE(fs::exists(folder + "/CatExt (1).dat"));
    messages.Answer(MsgAnswer::Yes);
    EXPECT_TRUE(catalog->SaveSettings());
    EXPECT_EQ(ReadText(folder + "/CatExt (1).dat"), "IC\n");
    EXPECT_EQ(ReadText(file), "M\nNGC\n");
}

// ---- Every read of a load failed in turn, then the save after it ----

TEST(CatalogLoadFaults, EveryFailingReadOfTheQuickCatalogKeepsTheFile) {
    CMessageRecorder messages;
    std::unique_ptr<CQuickCatalogDlg> dlg;
    LoadUnderTest test;
    test.name = "quick catalog";
    test.root = fs::canonical(MakeScratchFolder("qct-faults")).string();
    test.file = test.root + "/Galaxies.qct";
    test.prepare = [&] {
        fs::remove_all(test.root);
        fs::create_directories(test.root);
        ASSERT_TRUE(WriteQuickCatalogFile(test.file, kEntries));
    };
    // As the chart's command opens the dialog on the quick catalog it shows.
    test.load = [&] {
        dlg = std::make_unique<CQuickCatalogDlg>();
        dlg->Path = test.file;
        dlg->ChooseSaveFile = [](const QString&, QString&) { return false; };
        dlg->OnInitDialog();
    };
    test.loadedWhole = [&] { return dlg->Entries.size() == kEntries.size(); };
    test.change = [&] { AddEntry(*dlg); };
    test.save = [&] { dlg->accept(); };
    test.saved = [&]() -> std::string {
        std::vector<QuickCatalogEntry> entries;
        ReadQuickCatalogFile(test.file, entries);
        std::vector<std::string> wanted = NamesOf(kEntries);
        wanted.push_back("New object");
        return NamesOf(entries) == wanted ? std::string() : "the file holds " + Listed(NamesOf(entries));
    };
    test.finish = [&] { dlg.reset(); };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

TEST(CatalogLoadFaults, EveryFailingReadOfTheCatalogPrefixListKeepsTheFile) {
    CMessageRecorder messages;
    std::unique_ptr<CDeepSkyCatalog> catalog;
    LoadUnderTest test;
    test.name = "catalog prefix list";
    test.root = EmptyUserDataFolder();
    test.file = test.root + "/" + kCatalogPrefixFile;
    test.prepare = [&] {
        fs::remove_all(test.root);
        fs::create_directories(test.root);
        std::ofstream(test.file, std::ios::binary) << "M\nNGC\n";
    };
    // A chart opens: its deep-sky part reads the prefixes.
    test.load = [&] { catalog = std::make_unique<CDeepSkyCatalog>(); };
    test.loadedWhole = [&] { return catalog->m_Prefixes == std::vector<std::string>{"M", "NGC"}; };
    // The names page adds a prefix; the chart's Save Defaults saves the deep-sky settings.
    test.change = [&] { catalog->m_Prefixes.push_back("IC"); };
    test.save = [&] { catalog->SaveSettings(); };
    test.saved = [&]() -> std::string {
        const std::string text = ReadText(test.file);
        return text == "M\nNGC\nIC\n" ? std::string() : "the file holds \"" + text + "\"";
    };
    test.finish = [&] { catalog.reset(); };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}
