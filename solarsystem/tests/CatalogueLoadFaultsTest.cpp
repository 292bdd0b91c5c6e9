// The comet and asteroid catalogues that the user edits, read on a disk that fails on cue
// (FileCallFaults.h): a catalogue that could not be read opens as an empty list with a word and the
// system's reason, and no save of that list goes over the file; the comets or asteroids added to
// it go to a new file beside it only with the user's word. This program stands between the whole
// process and the C library's file calls, so a read can fail as a failing disk, a process out of
// file handles or a permission fails it, also for a test run as root.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AsterPageCatalog.h"
#include "AsteroidCatalog.h"
#include "AsteroidOrbitDlg.h"
#include "CometCatalog.h"
#include "CometCatalogDlg.h"
#include "CometLayer.h"
#include "CometOrbitDlg.h"
#include "ElementFiles.h"
#include "FileCallFaults.h"
#include "LoadFaults.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "TestEnvironment.h"
#include "Utility.h"

namespace fs = std::filesystem;

namespace {

AsteroidElements Asteroid(int number, const char* name) {
    AsteroidElements a;
    a.number = number;
    SetSmallBodyName(a.name, name);
    a.flag = number % 2 ? 'A' : ' ';
    a.epochYear = 2022, a.epochMonth = 8, a.epochDay = 9;
    a.meanAnomaly = 10.0 * number, a.semiMajorAxis = 2.0 + number / 100.0, a.eccentricity = 0.1;
    a.argPerihelion = 20, a.ascendingNode = 30, a.inclination = 5;
    a.absMagH = 8.5, a.slopeG = 0.15;
    return a;
}

CometElements Comet(const char* name, char flag) {
    CometElements c;
    SetSmallBodyName(c.name, name);
    c.flag = flag;
    c.periYear = 2022, c.periMonth = 9, c.periDay = 1.5;
    c.periDistance = 1.2, c.eccentricity = 0.98;
    c.argPerihelion = 10, c.ascendingNode = 20, c.inclination = 30;
    c.absMagH = 8, c.slopeK = 4;
    return c;
}

const std::vector<CometElements> kComets = {Comet("2P/Encke", 'A'), Comet("C/2022 E3 (ZTF)", ' '),
                                            Comet("12P/Pons-Brooks", ' ')};
const std::vector<AsteroidElements> kAsteroids = {Asteroid(1, "Ceres"), Asteroid(2, "Pallas"),
                                                  Asteroid(3, "Juno"), Asteroid(4, "Vesta"),
                                                  Asteroid(10, "Hygiea")};
constexpr const char* kAddedComet = "C/2099 Z1 (Test)";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <typename Record>
std::vector<std::string> NamesOf(const std::vector<Record>& records) {
    std::vector<std::string> names;
    for (const Record& r : records)
        names.emplace_back(r.name);
    return names;
}

std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return "{" + text + "}";
}

// The per-user folder of the default catalogues, as the file system spells it, holding nothing.
std::string EmptyUserDataFolder() {
    std::string file;
    GetDataFileName("comet.cat", file);
    const std::string folder = fs::canonical(fs::path(file).parent_path()).string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The comet orbit dialog of Add, answered with a name and its defaults.
void AddComet(CCometCatalogDlg& dlg) {
    WhenModalOf<CCometOrbitDlg>([](CCometOrbitDlg* orbit) {
        orbit->findChild<QLineEdit*>("edit203")->setText(kAddedComet);
        orbit->accept();
    });
    dlg.OnAdd();
}

}  // namespace

// Each way a read of a catalogue the user edits ends is its own answer: read, no file, or could not
// be read with the system's reason (never "no file" nor an empty catalogue that was read).
TEST(CatalogueReaders, EachWayAReadEndsIsOneAnswer) {
    const std::string folder = fs::canonical(MakeScratchFolder("catalogue-answers")).string();
    const std::string comets = folder + "/comet.cat", asteroids = folder + "/asteroid.cat";
    ASSERT_TRUE(WriteCometCatalog(comets, kComets));
    ASSERT_TRUE(WriteAsteroidCatalog(asteroids, kAsteroids));
    // A reader: the records it kept and how it found the file.
    using Reader = std::function<size_t(const std::string& path, ElementFileSummary& summary)>;
    const Reader readComets = [](const std::string& path, ElementFileSummary& summary) {
        std::vector<CometElements> records{Comet("stale", ' ')};
        const bool read = ReadCometCatalog(path, nullptr, records, &summary);
        EXPECT_EQ(read, summary.load.Read());
        return records.size();
    };
    const Reader readAsteroids = [](const std::string& path, ElementFileSummary& summary) {
        std::vector<AsteroidElements> records{Asteroid(7, "stale")};
        const bool read = ReadAsteroidCatalog(path, nullptr, records, &summary);
        EXPECT_EQ(read, summary.load.Read());
        return records.size();
    };
    struct Case {
        const char* what;
        std::string file;
        const Reader* read;
        const char* call;  // fails with error on file; null: nothing fails
        int error;
        FileLoadState state;
        int code;
        size_t records;
    } const cases[] = {
        {"comets read", comets, &readComets, nullptr, 0, FileLoadState::Read, 0, kComets.size()},
        {"no comet file", folder + "/none.cat", &readComets, nullptr, 0, FileLoadState::Missing, ENOENT, 0},
        {"comets not opened", comets, &readComets, "open", EACCES, FileLoadState::Unreadable, EACCES, 0},
        {"comets not read", comets, &readComets, "read", EIO, FileLoadState::Unreadable, EIO, 0},
        {"asteroids read", asteroids, &readAsteroids, nullptr, 0, FileLoadState::Read, 0, kAsteroids.size()},
        {"no asteroid file", folder + "/none.cat", &readAsteroids, nullptr, 0, FileLoadState::Missing, ENOENT,
         0},
        {"asteroids not opened", asteroids, &readAsteroids, "open", EMFILE, FileLoadState::Unreadable, EMFILE,
         0},
        {"asteroids not read", asteroids, &readAsteroids, "read", EIO, FileLoadState::Unreadable, EIO, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFileCallFaults faults(folder);
        if (c.call) faults.FailEvery(c.call, c.file, c.error);
        ElementFileSummary summary;
        EXPECT_EQ((*c.read)(c.file, summary), c.records);
        EXPECT_EQ(summary.load.state, c.state);
        EXPECT_EQ(summary.load.code, c.code);
        EXPECT_EQ(summary.load.path, c.file);
    }
}

// A comet catalogue that cannot be read for a moment as the dialog opens: the user is told why,
// and after one comet is added and OK the file still holds every comet it had. With the user's
// word the list as changed goes to a new file beside it, made for the user alone.
TEST(CometCatalogDialog, ACatalogueThatCouldNotBeReadIsSaidAndNeverWrittenOver) {
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "No");
        CMessageRecorder messages;
        const std::string folder = fs::canonical(MakeScratchFolder("unreadable-comets")).string();
        const std::string file = folder + "/comet.cat";
        ASSERT_TRUE(WriteCometCatalog(file, kComets));
        const std::string before = ReadText(file);
        CCometCatalog catalog;
        catalog.Catalog = file;
        CCometLayer layer;
        CFileCallFaults faults(folder);
        faults.FailEvery("open", file, EIO);
        WhenModalOf<CCometCatalogDlg>([&](CCometCatalogDlg* dlg) {
            // The disk is well again before the user goes on.
            faults.StopFailing();
            EXPECT_EQ(dlg->List()->topLevelItemCount(), 0);
            WhenModalOf<CCometOrbitDlg>([](CCometOrbitDlg* orbit) {
                orbit->findChild<QLineEdit*>("edit203")->setText(kAddedComet);
                orbit->accept();
            });
            QTest::mouseClick(dlg->findChild<QPushButton*>("button1001"), Qt::LeftButton);
            EXPECT_EQ(dlg->Records().size(), 1u);
            messages.Answer(answer);
            dlg->accept();
        });
        layer.ConfigureDialog(catalog, nullptr);
        EXPECT_EQ(ReadText(file), before) << "every comet the user had";
        ASSERT_GE(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0].rfind(
                      "The comet catalog\n\"" + file + "\"\ncould not be read:\nInput/output error\n", 0),
                  0u)
            << messages.Texts()[0];
        const std::string kept = folder + "/comet (1).cat";
        if (answer == MsgAnswer::Yes) {
            std::vector<CometElements> records;
            ASSERT_TRUE(ReadCometCatalog(kept, nullptr, records));
            EXPECT_EQ(NamesOf(records), std::vector<std::string>{kAddedComet});
            EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
        } else {
            EXPECT_FALSE(fs::exists(kept));
        }
    }
}

// The default catalogue is copied to the user's folder only when nothing is there: a file whose
// look fails is the user's, and stays.
TEST(DefaultCatalogue, AFileThatCannotBeLookedAtIsNotTakenForNone) {
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    std::string target;
    GetDataFileName("comet.cat", target);
    for (const int error : {EACCES, EIO}) {
        SCOPED_TRACE(ErrorText(error));
        std::ofstream(target, std::ios::trunc) << "; mine\n";
        {
            CFileCallFaults faults(fs::path(target).parent_path().string());
            faults.FailEvery("stat", target, error);
            EXPECT_EQ(DefaultElementFile("comet.cat"), target);
        }
        EXPECT_EQ(ReadText(target), "; mine\n");
    }
}

// ---- Every read of a load failed in turn, then the save after it ----

TEST(CatalogueLoadFaults, EveryFailingReadOfTheCometCatalogKeepsTheFile) {
    CMessageRecorder messages;
    std::unique_ptr<CCometCatalogDlg> dlg;
    LoadUnderTest test;
    test.name = "comet catalog";
    test.root = EmptyUserDataFolder();
    test.file = test.root + "/comet.cat";
    test.prepare = [&] {
        fs::remove_all(test.root);
        fs::create_directories(test.root);
        ASSERT_TRUE(WriteCometCatalog(test.file, kComets));
    };
    // As the chart's command opens the dialog on the catalogue it reads (the per-user default).
    test.load = [&] {
        CCometCatalog catalog;
        dlg = std::make_unique<CCometCatalogDlg>();
        dlg->Catalog = catalog.CatalogPath();
        dlg->OnInitDialog();
    };
    test.loadedWhole = [&] { return dlg->Records().size() == kComets.size(); };
    test.change = [&] { AddComet(*dlg); };
    test.save = [&] { dlg->accept(); };
    test.saved = [&]() -> std::string {
        std::vector<CometElements> records;
        ReadCometCatalog(test.file, nullptr, records);
        const std::vector<std::string> names = NamesOf(records);
        std::vector<std::string> wanted = NamesOf(kComets);
        wanted.push_back(kAddedComet);
        return names == wanted ? std::string() : "the file holds " + Listed(names);
    };
    test.finish = [&] { dlg.reset(); };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

TEST(CatalogueLoadFaults, EveryFailingReadOfTheAsteroidCatalogKeepsTheFile) {
    CMessageRecorder messages;
    std::unique_ptr<CAsterPageCatalog> page;
    LoadUnderTest test;
    test.name = "asteroid catalog";
    test.root = EmptyUserDataFolder();
    test.file = test.root + "/asteroid.cat";
    test.prepare = [&] {
        fs::remove_all(test.root);
        fs::create_directories(test.root);
        ASSERT_TRUE(WriteAsteroidCatalog(test.file, kAsteroids));
    };
    // As the sheet's catalogue page loads the catalogue the chart reads: Edit catalogue.
    test.load = [&] {
        CAsteroidCatalog catalog;
        page = std::make_unique<CAsterPageCatalog>();
        page->Show(catalog.CatalogType, catalog.Catalog);
        page->OnEditCatalog();
    };
    test.loadedWhole = [&] { return page->Records().size() == kAsteroids.size(); };
    test.change = [&] {
        WhenModalOf<CAsteroidOrbitDlg>([](CAsteroidOrbitDlg* orbit) { orbit->accept(); });
        page->OnAdd();
    };
    // The sheet's OK.
    test.save = [&] { page->Take(); };
    test.saved = [&]() -> std::string {
        std::vector<AsteroidElements> records;
        ReadAsteroidCatalog(test.file, nullptr, records);
        const std::vector<std::string> names = NamesOf(records);
        std::vector<std::string> wanted = NamesOf(kAsteroids);
        wanted.push_back("New Asteroid");
        return names == wanted ? std::string() : "the file holds " + Listed(names);
    };
    test.finish = [&] { page.reset(); };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}
