// The target list window's names over a chart's resolver, on a written sky, deep-sky database and
// the program's planet theory: an imported name is filed under the catalogue's spelling, and an
// object already on the list under another of its names ("M 104" beside "Sombrero Galaxy", "M65"
// beside "M 65", "HIP 27989" beside "Betelgeuse") is not listed twice, by Import or by Add.
#include "AsteroidCatalog.h"
#include "CometCatalog.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyReader.h"
#include "LeBytes.h"
#include "MessageRecorder.h"
#include "ObjectResolver.h"
#include "ObjectTypes.h"
#include "ObserverDoc.h"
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
#include <QLineEdit>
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

        // Betelgeuse, also HIP 27989, and a star 7" from it.
        std::vector<SkyStar> stars(2);
        stars[0] = {88.79, 7.41, 50};
        stars[0].flags = Tycho2FlagProperName | Tycho2FlagHipparcos;
        stars[1] = {88.792, 7.41, 900};
        stars[1].flags = Tycho2FlagProperName;
        const WrittenSky sky = WriteSky(m_root, stars);
        std::string e;
        ASSERT_TRUE(WriteStarNames(m_root, {{sky.ids[0], "Betelgeuse"}, {sky.ids[1], "Companion"}}, &e)) << e;
        ASSERT_TRUE(WriteStarLabels(m_root, {}, &e)) << e;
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
        s.lookUpEntry = [this](std::string& name, int& type) {
            return LookUpNewTarget(Resolver(), name, type);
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

}  // namespace
