// The names typed into the program's name boxes over a chart's resolver, on a written sky,
// deep-sky database and the program's planet theory. The target list window: an imported name is
// filed under the catalogue's spelling, and an object already on the list under another of its
// names ("M 104" beside "Sombrero Galaxy", "M65" beside "M 65", "HIP 27989" beside "Betelgeuse")
// is not listed twice, by Import or by Add. Every name box (the target list's Add and Edit, the
// observation editor's name) finds what the search box finds, the first words of a common name
// included, and offers the search box's choice where those words begin several common names.
#include "AsteroidCatalog.h"
#include "ChartCoreStrings.h"
#include "CometCatalog.h"
#include "CommonNameChoiceDlg.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyReader.h"
#include "Format.h"
#include "LeBytes.h"
#include "MessageRecorder.h"
#include "ObjectResolver.h"
#include "ObjectTypes.h"
#include "ObservationDlg.h"
#include "ObserverDoc.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "QuickCatalog.h"
#include "SolarSystem.h"
#include "StarChartFixture.h"
#include "StarDetailWriters.h"
#include "TargetListDlg.h"
#include "TargetNames.h"
#include "TestEnvironment.h"
#include "Tycho2Writer.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class NoDialogs : public CTargetListHost {
public:
    bool ChooseSaveFile(const TargetListFileRequest&, std::string&) override { return false; }
    bool ChooseOpenFile(const TargetListFileRequest&, QWidget*, std::string&) override { return false; }
    void TargetListChanged() override {}
};

class TargetListNames : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        RegisterSolarSystemStrings();
        std::filesystem::create_directory_symlink(SourceRoot() + "/data/root/Data", m_root + "/Data");

        // Betelgeuse, also HIP 27989, and a star 7" from it; the Garnet Star under its name with
        // the article, and Hind's Crimson Star under the first 17 characters of its name, as the
        // star file's name field holds them.
        // Markab, the proper name of two stars: alpha Pegasi, and k Puppis with no label of its
        // own, which the program names by its catalogue number.
        std::vector<SkyStar> stars(6);
        stars[0] = {88.79, 7.41, 50};
        stars[0].flags = Tycho2FlagProperName | Tycho2FlagHipparcos;
        stars[1] = {88.792, 7.41, 900};
        stars[1].flags = Tycho2FlagProperName;
        stars[2] = {325.877, 58.780, 408};
        stars[2].flags = Tycho2FlagProperName;
        stars[3] = {75.219, -14.799, 808};
        stars[3].flags = Tycho2FlagProperName;
        stars[4] = {346.190, 15.205, 249};
        stars[4].flags = Tycho2FlagProperName | Tycho2FlagLabel;
        stars[5] = {114.708, -26.804, 380};
        stars[5].flags = Tycho2FlagProperName;
        const WrittenSky sky = WriteSky(m_root, stars);
        markab = {sky.ids[4], sky.ids[5]};
        std::string e;
        ASSERT_TRUE(WriteStarNames(m_root,
                                   {{sky.ids[0], "Betelgeuse"},
                                    {sky.ids[1], "Companion"},
                                    {sky.ids[2], "The Garnet Star"},
                                    {sky.ids[3], "Hind's Crimson St"},
                                    {sky.ids[4], "Markab"},
                                    {sky.ids[5], "Markab"}},
                                   &e))
            << e;
        int pegasus = 0;
        while (pegasus < kConstellationCount && std::string(ConstellationAbbreviation(pegasus)) != "Peg")
            ++pegasus;
        // alpha Pegasi, also 54 Pegasi.
        ASSERT_TRUE(WriteStarLabels(m_root, {{sky.ids[4], static_cast<uint8_t>(pegasus), 54, 0, 0}}, &e))
            << e;
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hip, {{sky.ids[0], 27989}}, &e)) << e;
        HipparcosRecord hip;
        hip.Hip = 27989;
        hip.VMagnitude = 42;
        ASSERT_TRUE(WriteHipparcosFiles(m_root, {hip}, &e)) << e;

        // The Leo Triplet's two Messier galaxies and the Sombrero, at their J2000 places.
        FreeDeepSkyTables();
        AppProfile().DeleteSection(kDeepSkySection);
        CDeepSkyDatabaseWriter writer;
        writer.Add(MakeDeepSkyObject(169.733, 13.092, {"NGC 3623", "M 65"}, 1, 1000));
        writer.Add(MakeDeepSkyObject(170.063, 12.992, {"NGC 3627", "M 66"}, 1, 890));
        DeepSkyObjectSource sombrero = MakeDeepSkyObject(189.998, -11.623, {"NGC 4594", "M 104"}, 1, 800);
        sombrero.PopularName = "Sombrero Galaxy";
        writer.Add(sombrero);
        // Omega Centauri, and the Tarantula's cluster under two common names beside 30 Dor B: the
        // common names as the data folder's file writes them.
        DeepSkyObjectSource omegaCen = MakeDeepSkyObject(201.697, -47.480, {"NGC 5139"}, 4, 370);
        omegaCen.PopularName = "omega Cen Cluster";
        writer.Add(omegaCen);
        writer.Add(MakeDeepSkyObject(84.676, -69.101, {"NGC 2070"}, 3, 500));
        writer.AddPopularNameLine("30 Dor Cluster|NGC 2070");
        writer.AddPopularNameLine("30 Dor Nebula|NGC 2070");
        DeepSkyObjectSource dorB = MakeDeepSkyObject(84.421, -69.170, {"NGC 2060"}, 9, 9999);
        dorB.PopularName = "30 Dor B";
        writer.Add(dorB);
        // The Double Cluster: two clusters under one common name, the first also Caldwell 14.
        writer.Add(MakeDeepSkyObject(34.750, 57.133, {"NGC 869", "C 14"}, 3, 530));
        writer.Add(MakeDeepSkyObject(35.583, 57.150, {"NGC 884"}, 3, 610));
        writer.AddPopularNameLine("Double Cluster|NGC 869");
        writer.AddPopularNameLine("Double Cluster|NGC 884");
        // The Cigar Galaxy: the common name of NGC 4945 in Centaurus and of M 82, in that order.
        writer.Add(MakeDeepSkyObject(196.364, -49.468, {"NGC 4945"}, 1, 860));
        writer.Add(MakeDeepSkyObject(148.968, 69.680, {"NGC 3034", "M 82"}, 1, 840));
        writer.AddPopularNameLine("Cigar Galaxy|NGC 4945");
        writer.AddPopularNameLine("Cigar Galaxy|NGC 3034");
        ASSERT_TRUE(writer.Write(m_root, &e)) << e;
        FreeDeepSkyTables();

        observer = ObserverAt(2022, 8, 10, 4);
        solar = std::make_unique<CSolarSystem>();
        solar->ComputeAll(*observer);

        for (const auto& entry : std::filesystem::directory_iterator(CTargetList::TargetFolder()))
            std::filesystem::remove_all(entry.path());
        list.SetHost(&files);
        ASSERT_TRUE(list.New());
    }
    void TearDown() override {
        FreeDeepSkyTables();
        StarChartTest::TearDown();
    }

    // The window over this chart's resolver, its names looked up as the chart's window looks
    // them up.
    std::unique_ptr<CTargetListDlg> Open() {
        TargetListWindowServices s;
        s.list = &list;
        s.files = &files;
        s.identify = [this](const std::string& name) {
            int type = kObjectUnknown;
            return Resolver().IdentifyObjectName(name, type) ? type : kObjectUnknown;
        };
        s.lookUpEntry = [this](const std::string& name, int type) {
            return LookUpTypedName(Resolver(), name, type);
        };
        s.findObject = [this](const std::string& name, int type) {
            return FindTargetObject(Resolver(), name, type);
        };
        auto dlg = std::make_unique<CTargetListDlg>(nullptr, s);
        dlg->Start();
        dlg->show();
        return dlg;
    }
    CObjectResolver Resolver() {
        return CObjectResolver(*observer, *solar, deepSky, dataCatalogs, quickCatalog, asteroids, comets);
    }
    bool Import(CTargetListDlg& dlg, const std::string& text) {
        const std::string path = MakeScratchFolder("import") + "/names.txt";
        WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        return dlg.Import(path);
    }
    std::vector<std::pair<std::string, int>> Listed() const {
        std::vector<std::pair<std::string, int>> entries;
        for (const TargetListEntry& e : list.GetEntries())
            entries.emplace_back(e.name, e.type);
        return entries;
    }

    std::unique_ptr<CObserverDoc> observer;
    std::unique_ptr<CSolarSystem> solar;
    std::vector<Tycho2Id> markab;  // alpha Pegasi, k Puppis
    CDeepSkyCatalog deepSky;
    CDataCatalogSet dataCatalogs;
    CQuickCatalog quickCatalog;
    CAsteroidCatalog asteroids;
    CCometCatalog comets;
    NoDialogs files;
    CTargetList list;
    CMessageRecorder messages;
};

using NameTypes = std::vector<std::pair<std::string, int>>;

// Each line as Add takes a name: "m66" is filed as M 66, the first word of a common name as that
// name, a star and a planet under their own spellings; a name nothing knows goes in as written,
// of unknown type, and the summary counts it.
TEST_F(TargetListNames, ImportFilesEachNameUnderItsCataloguesSpelling) {
    auto dlg = Open();
    ASSERT_TRUE(Import(*dlg, "m66\nbetelgeuse\r\nmars\nMy Own Object\nsombrero\n"));
    EXPECT_EQ(Listed(), (NameTypes{{"M 66", 1},
                                   {"Betelgeuse", 8},
                                   {"Mars", 100},
                                   {"My Own Object", kObjectUnknown},
                                   {"Sombrero Galaxy", 1}}));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "5 objects were added to the target list.\nOf these, 1 object could not be located in Corvex's "
              "databases\nand has been given an object type of \"(Unknown)\".");
    ASSERT_EQ(dlg->List()->topLevelItemCount(), 5);
    EXPECT_EQ(dlg->List()->topLevelItem(0)->text(0).toStdString(), "Betelgeuse");
}

// A file written in UTF-8 may hold the Greek letter itself, as people write it: the name is filed
// with the letter spelt out, as a name typed into Add is, not with a '?' for the letter.
TEST_F(TargetListNames, ImportSpellsOutTheGreekLettersOfAUtf8File) {
    auto dlg = Open();
    ASSERT_TRUE(Import(*dlg, "\u03b8\u00b9 Ori\n\u03b1 Cen\n"));
    std::vector<std::string> names;
    for (const auto& [name, type] : Listed())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"theta1 Ori", "alpha Cen"}));
}

// An object already listed, under whatever name, is a duplicate: the same deep-sky record by
// another designation or its common name, the same star by a catalogue number, the same planet in
// other letters; so is a second name of an object the same file brought. Another object of the same
// kind is not, however near: a galaxy of the same group, a star 7" away.
TEST_F(TargetListNames, ImportKnowsAnObjectAlreadyListedUnderAnotherName) {
    for (const auto& [name, type] :
         NameTypes{{"M 65", 1}, {"Sombrero Galaxy", 1}, {"Betelgeuse", 8}, {"Mars", 100}})
        ASSERT_TRUE(list.Add(name, type, false, false));
    auto dlg = Open();
    ASSERT_TRUE(Import(*dlg, "M65\nM 104\nngc 4594\nHIP 27989\nMARS\nm 66\nNGC 3627\ncompanion\n"));
    EXPECT_EQ(Listed(), (NameTypes{{"M 65", 1},
                                   {"Sombrero Galaxy", 1},
                                   {"Betelgeuse", 8},
                                   {"Mars", 100},
                                   {"M 66", 1},
                                   {"Companion", 8}}));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Texts()[0],
        "2 objects were added to the target list.\n6 objects were duplicates of objects\nalready in the "
        "target list and were not added.\n\nNot added:\n   M65 (listed as M 65)\n"
        "   M 104 (listed as Sombrero Galaxy)\n   ngc 4594 (listed as Sombrero Galaxy)\n"
        "   HIP 27989 (listed as Betelgeuse)\n   MARS (listed as Mars)\n   NGC 3627 (listed as M 66)");
    EXPECT_EQ(dlg->List()->topLevelItemCount(), 6);
}

// Edit > Add knows the object too: "Sombrero" with M 104 on the list says the object is already
// there under the name it was listed under, selects that entry and adds nothing.
TEST_F(TargetListNames, AddKnowsAnObjectAlreadyListedUnderAnotherName) {
    ASSERT_TRUE(list.Add("M 104", 1, false, false));
    auto dlg = Open();
    bool done = false;
    WhenModalOf<CTargetEntryDlg>([&done](CTargetEntryDlg* entry) {
        QTest::keyClicks(entry->NameEdit(), "Sombrero");
        QTest::keyClick(entry->NameEdit(), Qt::Key_Return);
        if (entry->isVisible()) {
            ADD_FAILURE() << "the entry dialog stayed open";
            entry->reject();
        }
        done = true;
    });
    dlg->Action(CTargetListDlg::ID_ADD)->trigger();
    ASSERT_TRUE(WaitUntil([&done] { return done && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(Listed(), (NameTypes{{"M 104", 1}}));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "The object \"M 104\" is already in the\ntarget list \"Untitled\".");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    const QList<QTreeWidgetItem*> selected = dlg->List()->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0]->text(0).toStdString(), "M 104");
    EXPECT_FALSE(dlg->Changed);
}

// A row filed under a name that two objects carry, as a list saved before the name boxes offered
// the choice holds it, is drawn at the object the catalogue finds first under the name: Add of that
// object under its designation says it is listed already, under the row's name, and adds nothing;
// the other object of the name is another target, and is added.
TEST_F(TargetListNames, AddKnowsTheObjectARowOfASharedNameIsDrawnAt) {
    const std::string puppis =
        StrFormat("TYC %d-%d-%d", static_cast<int>(markab[1] / 1000000),
                  static_cast<int>(markab[1] / 10 % 100000), static_cast<int>(markab[1] % 10));
    const struct {
        const char* listed;
        int type;
        std::string drawnAt;  // found first under the name: k Puppis comes first in the star file here
        std::string other;
    } cases[] = {
        {"Cigar Galaxy", 1, "NGC 4945", "M 82"},
        {"Double Cluster", 3, "NGC 869", "NGC 884"},
        {"Markab", kObjectStar, puppis, "alpha Pegasi"},
    };
    NameTypes listed;
    for (const auto& c : cases) {
        ASSERT_TRUE(list.Add(c.listed, c.type, false, false));
        listed.emplace_back(c.listed, c.type);
    }
    auto dlg = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed);
        bool done = false;
        const auto add = [&](const std::string& typed) {
            done = false;
            messages.Clear();
            WhenModalOf<CTargetEntryDlg>([&](CTargetEntryDlg* entry) {
                QTest::keyClicks(entry->NameEdit(), QString::fromStdString(typed));
                QTest::keyClick(entry->NameEdit(), Qt::Key_Return);
                if (entry->isVisible()) {
                    ADD_FAILURE() << "the entry dialog stayed open for " << typed;
                    entry->reject();
                }
                done = true;
            });
            dlg->Action(CTargetListDlg::ID_ADD)->trigger();
            ASSERT_TRUE(WaitUntil([&done] { return done && !QApplication::activeModalWidget(); }));
        };
        add(c.drawnAt);
        EXPECT_EQ(Listed(), listed);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0], "The object \"" + std::string(c.listed) +
                                           "\" is already in the\ntarget list \"Untitled\".");
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
        const QList<QTreeWidgetItem*> selected = dlg->List()->selectedItems();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0]->text(0).toStdString(), c.listed);

        add(c.other);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information) << messages.Texts()[0];
        ASSERT_FALSE(Listed().empty());
        EXPECT_EQ(Listed().back(), (std::pair<std::string, int>{c.other, c.type}));
        listed = Listed();
    }
}

// An imported line offers no choice: a name that two objects carry is filed as it stands, with
// the type the catalogue gives it, and is the object its row is drawn at; a later line naming that
// object otherwise is a duplicate of it, a line naming the other object is not.
TEST_F(TargetListNames, ImportFilesANameTwoObjectsCarryAsTheObjectItIsDrawnAt) {
    auto dlg = Open();
    ASSERT_TRUE(Import(*dlg, "Cigar Galaxy\nNGC 4945\nM 82\nDouble Cluster\nC 14\nNGC 884\n"));
    EXPECT_EQ(Listed(), (NameTypes{{"Cigar Galaxy", 1}, {"M 82", 1}, {"Double Cluster", 3}, {"NGC 884", 3}}));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Texts()[0],
        "4 objects were added to the target list.\n2 objects were duplicates of objects\nalready in the "
        "target list and were not added.\n\nNot added:\n   NGC 4945 (listed as Cigar Galaxy)\n"
        "   C 14 (listed as Double Cluster)");
}

// What a name box does with a typed name, seen through each box: the target list's Add and Edit,
// and the observation editor's name field (left with Tab).
class NameBoxes : public TargetListNames {
protected:
    // Types into the entry dialog that the command opens and presses Enter; `then` acts on what
    // follows (the choice of several objects) while the entry dialog waits.
    void TypeIntoEntry(CTargetListDlg& dlg, int command, const QString& typed,
                       const std::function<void()>& then = {}) {
        bool done = false;
        WhenModalOf<CTargetEntryDlg>([&](CTargetEntryDlg* entry) {
            entry->NameEdit()->selectAll();
            QTest::keyClicks(entry->NameEdit(), typed);
            if (then) then();
            QTest::keyClick(entry->NameEdit(), Qt::Key_Return);
            if (entry->isVisible()) {
                ADD_FAILURE() << "the entry dialog stayed open for " << typed.toStdString();
                entry->reject();
            }
            done = true;
        });
        dlg.Action(command)->trigger();
        ASSERT_TRUE(WaitUntil([&done] { return done && !QApplication::activeModalWidget(); }));
    }
    // The observation editor for a new observation with this chart's lookup, of the object named
    // (as the chart opens it for an object picked on it) or of none.
    std::unique_ptr<CObservationDlg> Editor(const std::string& name = {}, int type = -1) {
        ObservationForm form;
        form.name = name;
        form.type = type;
        form.chartObserver = observer.get();
        form.lookup = [this](const std::string& name, int type, ObservedObject& found) {
            return LookUpObservedObject(Resolver(), *observer, name, type, found);
        };
        auto editor = std::make_unique<CObservationDlg>(log, form, nullptr);
        editor->show();
        return editor;
    }
    // Types a name into the editor's name field and leaves it with Tab.
    static void TypeIntoEditor(CObservationDlg& editor, const QString& typed) {
        auto* name = editor.findChild<QLineEdit*>("edit253");
        ASSERT_TRUE(GiveFocus(name));
        name->selectAll();
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Tab);
    }
    static QString EditorText(CObservationDlg& editor, const char* control) {
        if (auto* edit = editor.findChild<QLineEdit*>(control)) return edit->text();
        return editor.findChild<QComboBox*>(control)->currentText();
    }
    // Picks a row of the search box's choice once it shows; the rows it offered are kept.
    void PickCommonName(int row, QStringList& offered, bool& picked) {
        WhenModalOf<CCommonNameChoiceDlg>([row, &offered, &picked](CCommonNameChoiceDlg* choice) {
            for (int i = 0; i < choice->List()->count(); ++i)
                offered << choice->List()->item(i)->text();
            // A name box picks a name: no Information button of the search box's own choice.
            EXPECT_EQ(choice->findChild<QPushButton*>("button324"), nullptr);
            if (row < 0) {
                choice->reject();
            } else {
                choice->List()->setCurrentRow(row);
                QTest::mouseClick(choice->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            }
            picked = true;
        });
    }

    CObservingLog log;
};

// The names the search box knows, in other spellings: the first words of a common name with the
// constellation's genitive, letter case, the number written without its blank. Each box files
// the object under the name the catalogue writes, with its type; the editor also shows its place.
TEST_F(NameBoxes, EveryNameBoxFindsWhatTheSearchBoxFinds) {
    struct Case {
        const char* typed;
        const char* filed;
        int type;
        const char* raHours;  // the editor's right ascension (hours) of the place of date
    } const cases[] = {
        {"Omega Centauri", "omega Cen Cluster", 4, "13"},
        {"omega centauri", "omega Cen Cluster", 4, "13"},
        {"m66", "M 66", 1, "11"},
        {"sombrero", "Sombrero Galaxy", 1, "12"},
    };
    auto dlg = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // What the search box takes the text for.
        EXPECT_EQ(Resolver().ResolveSearchText(c.typed).What, SearchBoxTarget::CatalogObject);

        const auto editor = Editor();
        TypeIntoEditor(*editor, c.typed);
        EXPECT_EQ(EditorText(*editor, "edit253").toStdString(), c.filed);
        EXPECT_EQ(EditorText(*editor, "combo623").toStdString(), ObjectTypeName(c.type));
        EXPECT_EQ(EditorText(*editor, "edit210").toStdString(), c.raHours);
        EXPECT_NE(EditorText(*editor, "edit179"), "99.99");

        messages.Clear();
        TypeIntoEntry(*dlg, CTargetListDlg::ID_ADD, c.typed);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information) << messages.Texts()[0];
        ASSERT_FALSE(Listed().empty());
        EXPECT_EQ(Listed().back(), (std::pair<std::string, int>{c.filed, c.type}));
        ASSERT_TRUE(list.Remove(c.filed, c.type, true));
        dlg->FillList();
    }

    // Edit takes the new name as Add does; the entry's type, left as it was, gives way to the
    // type of what the new name finds.
    ASSERT_TRUE(list.Add("M 66", 1, false, true));
    dlg->FillList();
    dlg->SelectEntry("M 66", 1);
    messages.Clear();
    TypeIntoEntry(*dlg, CTargetListDlg::ID_EDIT, "Omega Centauri");
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    EXPECT_EQ(Listed(), (NameTypes{{"omega Cen Cluster", 4}}));
}

// Names the sources write otherwise: without the article the star file writes ("Garnet Star"),
// longer than the star file's name field ("Hind's Crimson Star"), a catalogue named in full
// ("Caldwell 14"). Each box finds what the search box finds and files it under the name that finds
// it again.
TEST_F(NameBoxes, NamesWrittenOtherwiseAreFoundInEveryBox) {
    struct Case {
        const char* typed;
        SearchBoxTarget::Kind what;
        const char* filed;
        int type;
        const char* raHours;
    } const cases[] = {
        {"Garnet Star", SearchBoxTarget::Star, "The Garnet Star", 8, "21"},
        {"Hind's Crimson Star", SearchBoxTarget::Star, "Hind's Crimson St", 8, "5"},
        {"Caldwell 14", SearchBoxTarget::CatalogObject, "C 14", 3, "2"},
    };
    auto dlg = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const SearchBoxTarget searchBox = Resolver().ResolveSearchText(c.typed);
        EXPECT_EQ(searchBox.What, c.what);
        EXPECT_EQ(Resolver().ResolveSearchText(c.filed).RA, searchBox.RA);

        const auto editor = Editor();
        TypeIntoEditor(*editor, c.typed);
        EXPECT_EQ(EditorText(*editor, "edit253").toStdString(), c.filed);
        EXPECT_EQ(EditorText(*editor, "combo623").toStdString(), ObjectTypeName(c.type));
        EXPECT_EQ(EditorText(*editor, "edit210").toStdString(), c.raHours);

        messages.Clear();
        TypeIntoEntry(*dlg, CTargetListDlg::ID_ADD, c.typed);
        EXPECT_TRUE(messages.Count() == 1 && messages.Messages()[0].icon == MsgIcon::Information)
            << (messages.Count() ? messages.Texts()[0] : "no message");
        const std::pair<std::string, int> filed{c.filed, c.type};
        EXPECT_TRUE(!Listed().empty() && Listed().back() == filed)
            << (Listed().empty() ? "nothing listed" : Listed().back().first);
    }
}

// "Double Cluster" is the common name of NGC 869 and of NGC 884: the search box and every name box
// offer both, as for words that begin several names, where the catalogue alone would take the
// first. The one picked is filed under its designation, which finds it alone.
TEST_F(NameBoxes, ANameTwoObjectsCarryOffersBoth) {
    // The boxes offer what the search box offers.
    const SearchBoxTarget searchBox = Resolver().ResolveSearchText("Double Cluster");
    ASSERT_EQ(searchBox.What, SearchBoxTarget::SeveralObjects);
    const std::string choices = "Double Cluster  (NGC 869) | Double Cluster  (NGC 884)";
    {
        // The search box's own choice says what the two have in common.
        const CCommonNameChoiceDlg choice(nullptr, "double cluster", searchBox.Choices);
        const auto* caption = choice.findChild<QLabel*>();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text().toStdString(),
                  "Several objects are called \"Double Cluster\". &Choose one:");
    }

    const auto editor = Editor();
    QStringList offered;
    bool picked = false;
    PickCommonName(1, offered, picked);
    TypeIntoEditor(*editor, "Double Cluster");
    ASSERT_TRUE(WaitUntil([&picked] { return picked && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(offered.join(" | ").toStdString(), choices);
    EXPECT_EQ(EditorText(*editor, "edit253").toStdString(), "NGC 884");
    EXPECT_EQ(EditorText(*editor, "combo623").toStdString(), ObjectTypeName(3));
    int raH = 0, raM = 0, raS = 0;
    SplitRightAscension(Resolver().ResolveSearchText("NGC 884").RA, raH, raM, raS);
    EXPECT_EQ(EditorText(*editor, "edit210") + " " + EditorText(*editor, "edit211"),
              QString("%1 %2").arg(raH).arg(raM));

    auto dlg = Open();
    offered.clear();
    picked = false;
    TypeIntoEntry(*dlg, CTargetListDlg::ID_ADD, "Double Cluster",
                  [&] { PickCommonName(1, offered, picked); });
    EXPECT_TRUE(picked);
    EXPECT_EQ(offered.join(" | ").toStdString(), choices);
    EXPECT_EQ(Listed(), (NameTypes{{"NGC 884", 3}}));
    // The other one is another object, picked under the same name.
    offered.clear();
    picked = false;
    TypeIntoEntry(*dlg, CTargetListDlg::ID_ADD, "Double Cluster",
                  [&] { PickCommonName(0, offered, picked); });
    EXPECT_EQ(Listed(), (NameTypes{{"NGC 884", 3}, {"NGC 869", 3}}));
}

// "Markab" is the proper name of alpha Pegasi and of k Puppis: the search box and every name box
// offer both, each star by the designation that tells it from the other (k Puppis, with no label,
// by its catalogue number), where the star file's lookup alone would take the first. The star
// picked is filed under that designation and placed there; the type Star chosen by hand leaves the
// choice; the two are two targets. The stars come in the star file's order (by catalogue number:
// k Puppis first on this sky), and the name filed before still goes to the first.
TEST_F(NameBoxes, AProperNameTwoStarsCarryOffersBoth) {
    const std::string puppis =
        StrFormat("TYC %d-%d-%d", static_cast<int>(markab[1] / 1000000),
                  static_cast<int>(markab[1] / 10 % 100000), static_cast<int>(markab[1] % 10));
    ASSERT_LT(markab[1], markab[0]);
    const std::string choices = "Markab  (" + puppis + ") | Markab  (alpha Pegasi)";
    // The search box, in the capitals its box turns the text into.
    const SearchBoxTarget searchBox = Resolver().ResolveSearchText("MARKAB");
    ASSERT_EQ(searchBox.What, SearchBoxTarget::SeveralObjects);
    {
        const CCommonNameChoiceDlg choice(nullptr, "MARKAB", searchBox.Choices);
        QStringList offered;
        for (int i = 0; i < choice.List()->count(); ++i)
            offered << choice.List()->item(i)->text();
        EXPECT_EQ(offered.join(" | ").toStdString(), choices);
        const auto* caption = choice.findChild<QLabel*>();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text().toStdString(), "Several objects are called \"Markab\". &Choose one:");
    }

    // The editor: each star picked fills its designation, the type Star and its place.
    const struct {
        int row;
        std::string filed;
        const char* raHours;
    } picks[] = {{0, puppis, "7"}, {1, "alpha Pegasi", "23"}};
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.filed);
        const auto editor = Editor();
        QStringList offered;
        bool picked = false;
        PickCommonName(pick.row, offered, picked);
        TypeIntoEditor(*editor, "markab");
        ASSERT_TRUE(WaitUntil([&picked] { return picked && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(offered.join(" | ").toStdString(), choices);
        EXPECT_EQ(EditorText(*editor, "edit253").toStdString(), pick.filed);
        EXPECT_EQ(EditorText(*editor, "combo623").toStdString(), ObjectTypeName(kObjectStar));
        EXPECT_EQ(EditorText(*editor, "edit210").toStdString(), pick.raHours);
    }

    // The target list's Add: k Puppis picked; then alpha Pegasi, with the type Star chosen by hand.
    auto dlg = Open();
    QStringList offered;
    bool picked = false;
    TypeIntoEntry(*dlg, CTargetListDlg::ID_ADD, "Markab", [&] { PickCommonName(0, offered, picked); });
    EXPECT_TRUE(picked);
    EXPECT_EQ(offered.join(" | ").toStdString(), choices);
    EXPECT_EQ(Listed(), (NameTypes{{puppis, kObjectStar}}));
    offered.clear();
    picked = false;
    WhenModalOf<CTargetEntryDlg>([&](CTargetEntryDlg* entry) {
        ASSERT_TRUE(GiveFocus(entry->TypeBox()));
        QTest::keyClicks(entry->TypeBox(), "Star");
        EXPECT_EQ(entry->TypeBox()->currentData().toInt(), kObjectStar);
        ASSERT_TRUE(GiveFocus(entry->NameEdit()));
        QTest::keyClicks(entry->NameEdit(), "Markab");
        PickCommonName(1, offered, picked);
        QTest::keyClick(entry->NameEdit(), Qt::Key_Return);
        if (entry->isVisible()) {
            ADD_FAILURE() << "the entry dialog stayed open";
            entry->reject();
        }
    });
    dlg->Action(CTargetListDlg::ID_ADD)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return picked && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(offered.join(" | ").toStdString(), choices);
    EXPECT_EQ(Listed(), (NameTypes{{puppis, kObjectStar}, {"alpha Pegasi", kObjectStar}}));

    // Filed before, the name goes where the star file's lookup takes it: the first, k Puppis.
    int type = kObjectStar;
    double ra = 0, dec = 0, firstRA = 0, firstDec = 0;
    ASSERT_TRUE(ResolveTargetName(Resolver(), "Markab", type, ra, dec));
    ASSERT_TRUE(Resolver().FindStarPosition(puppis, firstRA, firstDec, false));
    EXPECT_EQ(ra, firstRA);
    EXPECT_EQ(dec, firstDec);
}

// A type the user chose by hand is the type of the object meant: a name of another type is not
// found. A type filled in for the user (by the chart, or by the name found before) is no such
// choice: the next name is found whatever its type, and words that several objects' names begin
// with offer them all, also where one of them is of the type filled in.
TEST_F(NameBoxes, ATypeChosenByHandFiltersTheNameAFilledInTypeDoesNot) {
    {
        const auto editor = Editor();
        TypeIntoEditor(*editor, "Omega Centauri");
        ASSERT_EQ(EditorText(*editor, "combo623").toStdString(), "Globular Cluster");
        QStringList offered;
        bool picked = false;
        PickCommonName(0, offered, picked);
        TypeIntoEditor(*editor, "30 Dor");
        ASSERT_TRUE(WaitUntil([&picked] { return picked && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(EditorText(*editor, "edit253").toStdString(), "30 Dor Cluster");
        EXPECT_EQ(EditorText(*editor, "combo623").toStdString(), "Open Cluster");
    }
    {
        const auto editor = Editor();
        auto* type = editor->findChild<QComboBox*>("combo623");
        ASSERT_TRUE(GiveFocus(type));
        QTest::keyClicks(type, "Galaxy");
        ASSERT_EQ(type->currentText().toStdString(), "Galaxy");
        TypeIntoEditor(*editor, "omega Centauri");
        EXPECT_EQ(EditorText(*editor, "edit253").toStdString(), "omega Centauri");
        EXPECT_EQ(EditorText(*editor, "edit210").toStdString(), "0");
        EXPECT_EQ(type->currentText().toStdString(), "Galaxy");
    }
    // A type filled in that the next name's objects share but one: the choice of both all the
    // same, not the one of that type.
    struct Filled {
        const char* how;
        const char* opened;  // the object the chart opened the editor for; empty: none
        const char* before;  // the name found before; empty: none
    } const filled[] = {
        {"by the chart", "NGC 884", ""},
        {"by the name found before", "", "Caldwell 14"},
    };
    for (const Filled& f : filled) {
        SCOPED_TRACE(f.how);
        const auto editor = Editor(f.opened, *f.opened ? 3 : -1);
        if (*f.before) TypeIntoEditor(*editor, f.before);
        ASSERT_EQ(EditorText(*editor, "combo623").toStdString(), "Open Cluster");
        QStringList offered;
        bool picked = false;
        PickCommonName(1, offered, picked);
        TypeIntoEditor(*editor, "30 Dor");
        ASSERT_TRUE(WaitUntil([&picked] { return picked && !QApplication::activeModalWidget(); }))
            << "no choice; filed as " << EditorText(*editor, "edit253").toStdString();
        EXPECT_EQ(offered.join(" | ").toStdString(), "30 Dor Cluster  (NGC 2070) | 30 Dor B  (NGC 2060)");
        EXPECT_EQ(EditorText(*editor, "edit253").toStdString(), "30 Dor B");
        EXPECT_EQ(EditorText(*editor, "combo623").toStdString(), ObjectTypeName(9));
    }
    // The target list's Add with Galaxy chosen: the cluster is not found, and the user is asked.
    auto dlg = Open();
    messages.Answer(MsgAnswer::No);
    bool asked = false;
    WhenModalOf<CTargetEntryDlg>([&](CTargetEntryDlg* entry) {
        ASSERT_TRUE(GiveFocus(entry->TypeBox()));
        QTest::keyClicks(entry->TypeBox(), "Galaxy");
        ASSERT_TRUE(GiveFocus(entry->NameEdit()));
        QTest::keyClicks(entry->NameEdit(), "omega Centauri");
        QTest::keyClick(entry->NameEdit(), Qt::Key_Return);
        asked = entry->isVisible() && messages.Count() == 1;
        entry->reject();
    });
    dlg->Action(CTargetListDlg::ID_ADD)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !QApplication::activeModalWidget() && messages.Count() > 0; }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question) << messages.Texts()[0];
    EXPECT_TRUE(Listed().empty());
}

// "30 Dor" begins the common names of two objects (the cluster under two names, and 30 Dor B):
// every box offers the two as the search box does, and takes the one picked; Cancel in the choice
// takes nothing and leaves the box as it was.
TEST_F(NameBoxes, WordsOfSeveralCommonNamesOfferTheSearchBoxChoice) {
    const SearchBoxTarget searchBox = Resolver().ResolveSearchText("30 Dor");
    ASSERT_EQ(searchBox.What, SearchBoxTarget::SeveralObjects);
    ASSERT_EQ(searchBox.Choices.size(), 2u);
    const std::string choices = "30 Dor Cluster  (NGC 2070) | 30 Dor B  (NGC 2060)";

    // The editor: 30 Dor B picked fills its name, type and place.
    {
        const auto editor = Editor();
        QStringList offered;
        bool picked = false;
        PickCommonName(1, offered, picked);
        TypeIntoEditor(*editor, "30 Dor");
        ASSERT_TRUE(WaitUntil([&picked] { return picked && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(offered.join(" | ").toStdString(), choices);
        EXPECT_EQ(EditorText(*editor, "edit253").toStdString(), "30 Dor B");
        EXPECT_EQ(EditorText(*editor, "combo623").toStdString(), ObjectTypeName(9));
        EXPECT_EQ(EditorText(*editor, "edit210").toStdString(), "5");
    }
    // Cancelled, the editor keeps what was typed and finds nothing.
    {
        const auto editor = Editor();
        QStringList offered;
        bool picked = false;
        PickCommonName(-1, offered, picked);
        TypeIntoEditor(*editor, "30 Dor");
        ASSERT_TRUE(WaitUntil([&picked] { return picked && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(EditorText(*editor, "edit253").toStdString(), "30 Dor");
        EXPECT_EQ(EditorText(*editor, "combo623").toStdString(), "");
    }

    // The target list's Add: the cluster picked is filed under the common name picked, with no
    // question whether to add an unknown object; Cancel returns to the entry dialog.
    auto dlg = Open();
    QStringList offered;
    bool picked = false;
    TypeIntoEntry(*dlg, CTargetListDlg::ID_ADD, "30 Dor", [&] { PickCommonName(0, offered, picked); });
    EXPECT_TRUE(picked);
    EXPECT_EQ(offered.join(" | ").toStdString(), choices);
    EXPECT_EQ(Listed(), (NameTypes{{"30 Dor Cluster", 3}}));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information) << messages.Texts()[0];

    messages.Clear();
    bool cancelled = false, stayed = false;
    WhenModalOf<CTargetEntryDlg>([&](CTargetEntryDlg* entry) {
        QStringList ignored;
        PickCommonName(-1, ignored, cancelled);
        QTest::keyClicks(entry->NameEdit(), "30 Dor");
        QTest::keyClick(entry->NameEdit(), Qt::Key_Return);
        stayed = entry->isVisible() && entry->NameEdit()->selectedText() == "30 Dor";
        entry->reject();
    });
    dlg->Action(CTargetListDlg::ID_ADD)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return cancelled && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    EXPECT_EQ(Listed(), (NameTypes{{"30 Dor Cluster", 3}}));
}

}  // namespace
