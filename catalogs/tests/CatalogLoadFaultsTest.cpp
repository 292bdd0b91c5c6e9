// The quick catalog and the catalogue prefix list, read on a disk that fails on cue
// (FileCallFaults.h): a file that could not be read is said once with the system's reason, and no
// save of what was shown goes over it; one this program cannot make sense of is kept as it is
// beside it before a save replaces it. This program stands between
// the whole process and the C library's file calls, so a read can fail as a failing disk, a process
// out of file handles or a permission fails it, also for a test run as root.
#include "BinaryReader.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyFiles.h"
#include "FileCallFaults.h"
#include "LoadFaults.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "QuickCatalog.h"
#include "QuickCatalogDlg.h"
#include "QuickCatalogEntryDlg.h"
#include "QuickCatalogFile.h"
#include "SaveDialogInput.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <QLineEdit>
#include <QMessageBox>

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
// could not be read with the system's reason, one this program cannot make sense of: a newer
// version's or damaged) and what it held.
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
        // A quick catalog's magic and version, then too few bytes: the user's quick catalog, which
        // this program cannot make sense of, as a newer version's.
        {"damaged", damaged, nullptr, 0, QuickCatalogStatus::Damaged, FileLoadState::Newer, 0},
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

// The quick catalog dialog opened on its file when the file could not be read: the user is told why
// at once, and an entry added and OK leave the file as it was; the catalogue as changed goes to a
// new file beside it only with the user's word. A file a newer version wrote, or that is damaged, is
// said with the name of the copy a save makes of it; OK keeps it there as it is and replaces it,
// asked nothing.
TEST(QuickCatalogDialogLoads, AFileNotReadIsSaidAndNeverWrittenOver) {
    const std::vector<uint8_t> whole = EncodeQuickCatalog(kEntries);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int error;  // the open fails with it while the dialog opens; 0 none
        std::string said;
        bool asked;  // OK asks about a new file (and is answered No)
    } const cases[] = {
        {"could not be read", whole, EACCES, "could not be read:\nPermission denied\n", true},
        {"newer",
         [&] {
             std::vector<uint8_t> bytes = whole;
             bytes[kQuickCatalogMagicSize] = 2;
             return bytes;
         }(),
         0, "was written by a newer version of Corvex, or is damaged.\n", false},
        {"damaged", std::vector<uint8_t>(whole.begin(), whole.end() - 3), 0,
         "was written by a newer version of Corvex, or is damaged.\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder each: a file is kept in a copy once a run.
        const std::string folder = fs::canonical(MakeScratchFolder("qct-not-read")).string();
        CMessageRecorder messages;
        const std::string file = folder + "/Galaxies.qct";
        const std::string copy = file + ".old";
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
        EXPECT_EQ(dlg.Path, file) << "the file stays the catalogue's";
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0].rfind("The quick catalog\n\"" + file + "\"\n" + c.said, 0), 0u)
            << messages.Texts()[0];
        if (!c.asked) {
            EXPECT_NE(messages.Texts()[0].find("first kept as\n\"" + copy + "\""), std::string::npos)
                << messages.Texts()[0];
        }
        AddEntry(dlg);
        dlg.accept();
        std::vector<uint8_t> after;
        ASSERT_TRUE(ReadWholeFile(file, after));
        if (c.asked) {
            ASSERT_EQ(messages.Count(), 2u);
            EXPECT_EQ(after, c.bytes) << "every entry the user had";
            EXPECT_FALSE(fs::exists(folder + "/Galaxies (1).qct"))
                << "nothing beside it without the user's word";
            EXPECT_EQ(dlg.Modified, 1) << "the entry added is not dropped";
        } else {
            EXPECT_EQ(messages.Count(), 1u) << "asked nothing";
            std::vector<uint8_t> kept;
            ASSERT_TRUE(ReadWholeFile(copy, kept));
            EXPECT_EQ(kept, c.bytes) << "the file as it was, kept beside it";
            std::vector<QuickCatalogEntry> entries;
            EXPECT_EQ(ReadQuickCatalogFile(file, entries), QuickCatalogStatus::Ok);
            EXPECT_EQ(NamesOf(entries), std::vector<std::string>{"New object"});
            EXPECT_EQ(dlg.Modified, 0);
        }
    }
}

// The quick catalog that stays unreadable (a permission), an entry added, OK and Yes: the new file
// beside it holds the catalogue for the rest of the run. Opened again on the same file, as the chart
// keeps it, the dialog shows the entry without a second warning, and the chart reads it from there
// too; a second entry goes to the same file, asked nothing. The profile keeps naming the own file,
// which is left as it is.
TEST(QuickCatalogDialogLoads, ACatalogueKeptInANewFileIsTheOneShownAndDrawnForTheRestOfTheRun) {
    const std::string folder = fs::canonical(MakeScratchFolder("qct-kept")).string();
    const std::string file = folder + "/Galaxies.qct", kept = folder + "/Galaxies (1).qct";
    ASSERT_TRUE(WriteQuickCatalogFile(file, kEntries));
    const std::vector<uint8_t> before = EncodeQuickCatalog(kEntries);
    CMessageRecorder messages;
    CFileCallFaults faults(folder);
    faults.FailEvery("open", file, EACCES);
    {
        CQuickCatalogDlg dlg;
        dlg.Path = file;
        dlg.OnInitDialog();
        ASSERT_EQ(messages.Count(), 1u) << "the warning";
        AddEntry(dlg);
        messages.Answer(MsgAnswer::Yes);
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Path, file);
    }
    EXPECT_EQ(GetProfileString("QuickCat", "Path", ""), file);
    messages.Clear();
    {
        CQuickCatalogDlg dlg;
        dlg.Path = file;
        dlg.OnInitDialog();
        EXPECT_EQ(messages.Count(), 0u) << "no second warning";
        EXPECT_EQ(NamesOf(dlg.Entries), std::vector<std::string>{"New object"});
        WhenModalOf<CQuickCatalogEntryDlg>([](CQuickCatalogEntryDlg* entry) {
            entry->findChild<QLineEdit*>("edit253")->setText("Second object");
            entry->accept();
        });
        dlg.OnAdd();
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(messages.Count(), 0u) << "saved where the first entry went, asked nothing";
    }
    EXPECT_FALSE(fs::exists(folder + "/Galaxies (2).qct"));
    // The chart's quick catalog, on the file the profile names.
    CQuickCatalog chart;
    chart.Path = GetProfileString("QuickCat", "Path", "");
    ASSERT_TRUE(chart.Load());
    EXPECT_EQ(NamesOf(chart.Entries), (std::vector<std::string>{"New object", "Second object"}));
    faults.StopFailing();
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(file, after));
    EXPECT_EQ(after, before);
}

// Save on the quick catalog that could not be read: the user who chooses that very file in the save
// dialog, whose question says that it could not be read, and why, and agrees there to replace it
// has it replaced, with no question more and no new file.
TEST(QuickCatalogDialogLoads, TheFileNotReadChosenAndConfirmedInSaveIsReplaced) {
    const std::string folder = fs::canonical(MakeScratchFolder("qct-save-as")).string();
    const std::string file = folder + "/Galaxies.qct";
    ASSERT_TRUE(WriteQuickCatalogFile(file, kEntries));
    CMessageRecorder messages;
    CQuickCatalogDlg dlg;
    dlg.Path = file;
    {
        CFileCallFaults faults(folder);
        faults.FailEvery("open", file, EIO);
        dlg.OnInitDialog();
    }
    ASSERT_EQ(messages.Count(), 1u) << "the warning";
    AddEntry(dlg);
    const auto run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "Galaxies", QMessageBox::Yes);
    messages.Answer(MsgAnswer::Yes);  // replace the file that could not be read? yes
    EXPECT_TRUE(dlg.OnSave());
    EXPECT_TRUE(run->question.isEmpty()) << "the program's question, in place of Qt's";
    ASSERT_EQ(messages.Count(), 2u) << "no second question";
    EXPECT_EQ(messages.Texts()[1],
              "The quick catalog\n\"" + file +
                  "\"\ncould not be read:\nInput/output error\n\nCorvex has not shown you "
                  "what it holds.\nDo you want to replace it?");
    std::vector<QuickCatalogEntry> entries;
    ASSERT_EQ(ReadQuickCatalogFile(file, entries), QuickCatalogStatus::Ok);
    EXPECT_EQ(NamesOf(entries), std::vector<std::string>{"New object"});
    EXPECT_FALSE(fs::exists(folder + "/Galaxies (1).qct"));
    EXPECT_EQ(dlg.Modified, 0);
    // Saved since, the catalogue is the file's: OK writes it, asked nothing.
    AddEntry(dlg);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(messages.Count(), 2u);
    ASSERT_EQ(ReadQuickCatalogFile(file, entries), QuickCatalogStatus::Ok);
    EXPECT_EQ(entries.size(), 2u);
}

// Open on another file that could not be read: said with the reason; the list and its file stay. A
// save over that file asks in words that say it could not be read, and No leaves it as it was.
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

    const auto run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "Nebulae", QMessageBox::Yes);
    EXPECT_FALSE(dlg.OnSave());  // the question answered No
    EXPECT_TRUE(run->question.isEmpty());
    EXPECT_TRUE(run->stayedOpen);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[1],
              "The quick catalog\n\"" + other +
                  "\"\ncould not be read:\nPermission denied\n\nCorvex has not shown you "
                  "what it holds.\nDo you want to replace it?");
    std::vector<QuickCatalogEntry> entries;
    ASSERT_EQ(ReadQuickCatalogFile(other, entries), QuickCatalogStatus::Ok);
    EXPECT_EQ(NamesOf(entries), std::vector<std::string>{"M 42"});
    EXPECT_EQ(dlg.Path, mine);
}

// ---- Saves that follow saves ----

namespace {

std::vector<std::string> NamesIn(const std::string& file) {
    std::vector<QuickCatalogEntry> entries;
    EXPECT_EQ(ReadQuickCatalogFile(file, entries), QuickCatalogStatus::Ok) << file;
    return NamesOf(entries);
}

// An entry added to the dialog's catalogue, as Add leaves it.
void Add(CQuickCatalogDlg& dlg, const char* name) {
    dlg.Entries.push_back(Entry(name, 1000));
    dlg.Modified = 1;
}

}  // namespace

// Two copies of the program with one quick catalog open, each saving it twice: a save knows the
// file as its own last save wrote it, so what the other copy saved since is never written over
// without a word. The quick catalog has no merge: the other copy's catalogue is kept beside it, the
// user is told where, and every entry of both copies is in one file or the other.
TEST(QuickCatalogDialogSaves, TwoCopiesSavingOneCatalogueTwiceEachKeepEveryEntry) {
    const std::string folder = fs::canonical(MakeScratchFolder("qct-two-copies")).string();
    const std::string file = folder + "/Galaxies.qct";
    ASSERT_TRUE(WriteQuickCatalogFile(file, {Entry("alpha", 1000)}));
    CMessageRecorder messages;
    CQuickCatalogDlg one, two;
    one.Path = file;
    one.OnInitDialog();
    Add(one, "bravo");
    ASSERT_TRUE(one.WriteFile());
    two.Path = file;
    two.OnInitDialog();
    Add(two, "echo");
    ASSERT_TRUE(two.WriteFile());
    EXPECT_EQ(messages.Count(), 0u) << "each saved over what it read";

    Add(one, "foxtrot");
    ASSERT_TRUE(one.WriteFile());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("was changed by another copy of Corvex after it was read here"),
              std::string::npos)
        << messages.Texts()[0];
    EXPECT_NE(messages.Texts()[0].find("kept in\n\"" + folder + "/Galaxies (1).qct\""), std::string::npos)
        << messages.Texts()[0];
    EXPECT_EQ(NamesIn(file), (std::vector<std::string>{"alpha", "bravo", "foxtrot"}));
    EXPECT_EQ(NamesIn(folder + "/Galaxies (1).qct"), (std::vector<std::string>{"alpha", "bravo", "echo"}));

    messages.Clear();
    Add(two, "golf");
    ASSERT_TRUE(two.WriteFile());
    ASSERT_EQ(messages.Count(), 1u) << "the first copy's second save, kept beside too";
    EXPECT_EQ(NamesIn(file), (std::vector<std::string>{"alpha", "bravo", "echo", "golf"}));
    EXPECT_EQ(NamesIn(folder + "/Galaxies (2).qct"), (std::vector<std::string>{"alpha", "bravo", "foxtrot"}));

    // Nobody else writing: a save over the dialog's own last save says nothing.
    messages.Clear();
    Add(two, "hotel");
    ASSERT_TRUE(two.WriteFile());
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_FALSE(fs::exists(folder + "/Galaxies (3).qct"));

    // Save... under the catalogue's own name, which the user agrees to replace: the catalogue as
    // this dialog knows it is replaced, and what the other copy saved since is kept beside it.
    Add(one, "india");
    one.ChooseSaveFile = [&](const QString&, QString& chosen) {
        chosen = QString::fromStdString(file);
        return true;
    };
    ASSERT_TRUE(one.OnSave());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("was changed by another copy of Corvex after it was read here"),
              std::string::npos)
        << messages.Texts()[0];
    EXPECT_EQ(NamesIn(folder + "/Galaxies (3).qct"),
              (std::vector<std::string>{"alpha", "bravo", "echo", "golf", "hotel"}));
    EXPECT_EQ(NamesIn(file), (std::vector<std::string>{"alpha", "bravo", "foxtrot", "india"}));
}

// A quick catalog whose file refuses the save goes to a new file beside it with the user's word. The
// same dialog's next save goes there as well: that file is this copy's own, written by it in this
// run, and nothing is said of another copy.
TEST(QuickCatalogDialogSaves, TheNewFileOfTheRunTakesTheDialogsNextSaveWithoutAWord) {
    const std::string folder = fs::canonical(MakeScratchFolder("qct-own-new-file")).string();
    const std::string file = folder + "/Galaxies.qct", kept = folder + "/Galaxies (1).qct";
    ASSERT_TRUE(WriteQuickCatalogFile(file, kEntries));
    CMessageRecorder messages;
    CFileCallFaults faults(folder);
    faults.FailEvery("access", file, EACCES);  // read-only: read, but written by nobody
    CQuickCatalogDlg dlg;
    dlg.Path = file;
    dlg.OnInitDialog();
    Add(dlg, "M 66");
    messages.Answer(MsgAnswer::Yes);  // to the new file beside it? yes
    ASSERT_TRUE(dlg.WriteFile());
    ASSERT_EQ(messages.Count(), 1u) << "the offer";
    ASSERT_EQ(ListFileOfRun(file), kept);

    messages.Clear();
    Add(dlg, "M 65");
    ASSERT_TRUE(dlg.WriteFile());
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : std::string());
    EXPECT_EQ(NamesIn(kept), (std::vector<std::string>{"Stephan's Quintet", "Leo Triplet", "M 66", "M 65"}));
    EXPECT_FALSE(fs::exists(folder + "/Galaxies (2).qct"));
    faults.StopFailing();
    std::vector<uint8_t> own;
    ASSERT_TRUE(ReadWholeFile(file, own));
    EXPECT_EQ(own, EncodeQuickCatalog(kEntries)) << "the catalogue's own file, as it was";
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
