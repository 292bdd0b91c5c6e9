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
#include <QTreeWidget>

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
#include "ObserverDoc.h"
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

// The comet orbit dialog of Add, answered with a name and its defaults (perihelion today).
void AddComet(CCometCatalogDlg& dlg, const char* name = kAddedComet) {
    WhenModalOf<CCometOrbitDlg>([name](CCometOrbitDlg* orbit) {
        orbit->findChild<QLineEdit*>("edit203")->setText(name);
        orbit->accept();
    });
    dlg.OnAdd();
}

// The asteroid orbit dialog of Add, answered with a name and its defaults.
void AddAsteroid(CAsterPageCatalog& page, const char* name) {
    WhenModalOf<CAsteroidOrbitDlg>([name](CAsteroidOrbitDlg* orbit) {
        orbit->findChild<QLineEdit*>("edit203")->setText(name);
        orbit->accept();
    });
    page.OnAdd();
}

std::vector<std::string> Rows(const QTreeWidget* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names.push_back(list->topLevelItem(i)->text(0).toStdString());
    return names;
}

// OK on a dialog that must close; one that stays open is closed, so that the test goes on.
void ExpectClosedByOk(QDialog* dlg) {
    dlg->accept();
    EXPECT_FALSE(dlg->isVisible()) << "the dialog stayed open";
    if (dlg->isVisible()) dlg->reject();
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
// word the list as changed goes to a new file beside it, made for the user alone; without it the
// dialog stays open with the comet added, for the user to Cancel.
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
            if (answer == MsgAnswer::No) {
                EXPECT_TRUE(dlg->isVisible()) << "the comet added is not dropped";
                EXPECT_TRUE(dlg->Modified());
                dlg->reject();
            }
            EXPECT_FALSE(dlg->isVisible());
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

// The user's comet catalogue that cannot be read (a permission), a comet added, OK and Yes: the new
// file beside it holds the catalogue for the rest of the run. Opened again, the dialog lists that
// comet without a second warning, and the chart reads it from there too; a second comet goes to
// the same file, asked nothing. The file that could not be read is left as it is.
TEST(CometCatalogDialog, ACatalogueKeptInANewFileIsTheOneListedAndDrawnForTheRestOfTheRun) {
    constexpr const char* kSecondComet = "C/2099 Z2 (Second)";
    const std::string folder = fs::canonical(MakeScratchFolder("kept-comets")).string();
    const std::string file = folder + "/comet.cat", kept = folder + "/comet (1).cat";
    ASSERT_TRUE(WriteCometCatalog(file, kComets));
    const std::string before = ReadText(file);
    CCometCatalog catalog;
    catalog.Catalog = file;
    // Every comet of the catalogues, whatever the day the test runs.
    catalog.SelectionMethod = 1;
    catalog.SelectionInterval = 99999;
    CCometLayer layer;
    CMessageRecorder messages;
    CFileCallFaults faults(folder);
    faults.FailEvery("open", file, EACCES);

    WhenModalOf<CCometCatalogDlg>([&](CCometCatalogDlg* dlg) {
        EXPECT_EQ(dlg->List()->topLevelItemCount(), 0);
        AddComet(*dlg);
        messages.Answer(MsgAnswer::Yes);
        ExpectClosedByOk(dlg);
    });
    layer.ConfigureDialog(catalog, nullptr);
    ASSERT_EQ(messages.Count(), 2u) << "the warning, then the question";
    EXPECT_NE(messages.Texts()[1].find("to the new file\n\"" + kept + "\"?"), std::string::npos)
        << messages.Texts()[1];

    messages.Clear();
    WhenModalOf<CCometCatalogDlg>([&](CCometCatalogDlg* dlg) {
        EXPECT_EQ(messages.Count(), 0u) << "no second warning";
        EXPECT_EQ(Rows(dlg->List()), std::vector<std::string>{kAddedComet});
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Comets: " + kept);
        AddComet(*dlg, kSecondComet);
        ExpectClosedByOk(dlg);
    });
    layer.ConfigureDialog(catalog, nullptr);
    EXPECT_EQ(messages.Count(), 0u) << "saved where the first comet went, asked nothing";
    std::vector<CometElements> records;
    ASSERT_TRUE(ReadCometCatalog(kept, nullptr, records));
    EXPECT_EQ(NamesOf(records), (std::vector<std::string>{kAddedComet, kSecondComet}));
    EXPECT_FALSE(fs::exists(folder + "/comet (2).cat"));
    EXPECT_EQ(catalog.Catalog, file) << "the catalogue's own file stays the one the profile names";

    // The chart's catalogue reads the comets from the new file.
    CObserverDoc observer;
    catalog.ReadCatalogFile(observer);
    EXPECT_EQ(NamesOf(catalog.Elements()), (std::vector<std::string>{kAddedComet, kSecondComet}));
    faults.StopFailing();
    EXPECT_EQ(ReadText(file), before);
}

// A catalogue that was read but refuses the save (a read-only file): the failure is said with the
// system's reason and the comets are offered a new file beside it. No keeps the dialog open with
// the comet added; Yes puts the catalogue in the new file and closes it.
TEST(CometCatalogDialog, ASaveTheFileRefusesKeepsTheChange) {
    const std::string folder = fs::canonical(MakeScratchFolder("refused-comets")).string();
    const std::string file = folder + "/comet.cat", kept = folder + "/comet (1).cat";
    ASSERT_TRUE(WriteCometCatalog(file, kComets));
    const std::string before = ReadText(file);
    CCometCatalog catalog;
    catalog.Catalog = file;
    CCometLayer layer;
    CMessageRecorder messages;
    CFileCallFaults faults(folder);
    faults.FailEvery("access", file, EACCES);
    WhenModalOf<CCometCatalogDlg>([&](CCometCatalogDlg* dlg) {
        ASSERT_EQ(dlg->Records().size(), kComets.size());
        AddComet(*dlg);
        messages.Answer(MsgAnswer::No);
        dlg->accept();
        EXPECT_TRUE(dlg->isVisible()) << "the comet added is not dropped";
        EXPECT_TRUE(dlg->Modified());
        EXPECT_EQ(dlg->Records().size(), kComets.size() + 1);
        EXPECT_FALSE(fs::exists(kept));
        messages.Answer(MsgAnswer::Yes);
        ExpectClosedByOk(dlg);
    });
    layer.ConfigureDialog(catalog, nullptr);
    faults.StopFailing();
    ASSERT_EQ(messages.Count(), 2u);
    for (const std::string& text : messages.Texts()) {
        EXPECT_EQ(text.rfind("Unable to save the catalog\n\"" + file + "\"\nPermission denied\n\n", 0), 0u)
            << text;
        EXPECT_NE(text.find("to the new file\n\"" + kept + "\"?"), std::string::npos) << text;
    }
    EXPECT_EQ(ReadText(file), before);
    std::vector<CometElements> records;
    ASSERT_TRUE(ReadCometCatalog(kept, nullptr, records));
    std::vector<std::string> wanted = NamesOf(kComets);
    wanted.push_back(kAddedComet);
    EXPECT_EQ(NamesOf(records), wanted);
}

// The asteroid catalogue page works on the same terms, in the "Asteroids" sheet: No to the new file
// keeps the sheet open (Take is false) with the asteroid added; Yes puts it in the new file, which
// the page opened again lists without a warning, the chart reads, and a second save fills, asked
// nothing.
TEST(AsteroidCatalogPage, ACatalogueKeptInANewFileIsTheOneListedAndReadForTheRestOfTheRun) {
    const std::string folder = fs::canonical(MakeScratchFolder("kept-asteroids")).string();
    const std::string file = folder + "/asteroid.cat", kept = folder + "/asteroid (1).cat";
    ASSERT_TRUE(WriteAsteroidCatalog(file, kAsteroids));
    const std::string before = ReadText(file);
    CMessageRecorder messages;
    CFileCallFaults faults(folder);
    faults.FailEvery("open", file, EACCES);

    CAsterPageCatalog page;
    page.Show(0, file);
    page.OnEditCatalog();
    ASSERT_EQ(messages.Count(), 1u) << "the warning";
    EXPECT_TRUE(page.Records().empty());
    AddAsteroid(page, "First");
    messages.Answer(MsgAnswer::No);
    EXPECT_FALSE(page.Take()) << "the sheet stays open";
    EXPECT_TRUE(page.Modified());
    EXPECT_EQ(NamesOf(page.Records()), std::vector<std::string>{"First"});
    messages.Answer(MsgAnswer::Yes);
    EXPECT_TRUE(page.Take());
    EXPECT_EQ(messages.Count(), 3u);

    messages.Clear();
    CAsterPageCatalog again;
    again.Show(0, file);
    again.OnEditCatalog();
    EXPECT_EQ(messages.Count(), 0u) << "no second warning";
    EXPECT_EQ(Rows(again.List()), std::vector<std::string>{"First"});
    EXPECT_EQ(again.windowTitle().toStdString(), "Asteroids: " + kept);
    AddAsteroid(again, "Second");
    EXPECT_TRUE(again.Take());
    EXPECT_EQ(messages.Count(), 0u) << "asked nothing";
    EXPECT_FALSE(fs::exists(folder + "/asteroid (2).cat"));

    CAsteroidCatalog catalog;
    catalog.CatalogType = 0;
    catalog.Catalog = file;
    catalog.SelectionMethod = 1;
    catalog.NumberLimit = 999999;
    catalog.Load();
    EXPECT_EQ(NamesOf(catalog.Elements()), (std::vector<std::string>{"First", "Second"}));
    faults.StopFailing();
    EXPECT_EQ(ReadText(file), before);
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
