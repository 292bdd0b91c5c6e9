// The star catalogues a data folder may lack, offscreen: the catalogue levels dialog greys the row
// of a catalogue whose files are missing, cannot switch it on and gives its switch back as it
// came; the star sheet's GSC page says that the catalogue is missing and keeps its settings. With
// the files written by the catalogues' own writers, both work as they always did.
#include "DataCatalogLevelDlg.h"
#include "GcvsWriter.h"
#include "GscPacker.h"
#include "ItemCheckBoxes.h"
#include "MessageRecorder.h"
#include "QtTestWaits.h"
#include "StarCatalog.h"
#include "StarChartFixture.h"
#include "StarDetailWriters.h"
#include "StarLayer.h"
#include "StarSheet.h"
#include "WindowFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Which of the three catalogues the data folder is given.
struct StarFolderCase {
    const char* name;
    bool gsc, gcvs, wds;
};

class MissingStarCatalogs : public StarChartTest, public ::testing::WithParamInterface<StarFolderCase> {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        WriteSky(m_root, {{45.0, 20.0, 500}});
        std::string e;
        const StarFolderCase& c = GetParam();
        if (c.gsc) {
            // One faint star in the middle of the first region.
            const std::vector<RegionBoundary> regions = SyntheticRegionBoundaries();
            GscMeasurement m;
            m.RA = static_cast<int32_t>((regions[0].RAMin + regions[0].RAMax) / 2 * 100000LL /
                                        kRegionUnitsPerDegree);
            m.Dec = static_cast<int32_t>((regions[0].DecMin + regions[0].DecMax) / 2 * 100000LL /
                                         kRegionUnitsPerDegree);
            m.Magnitude = 1300;
            ASSERT_TRUE(WriteGscFiles(m_root, regions, {{0, {GscPackedStar{1, {m}}}}}, &e)) << e;
        }
        if (c.gcvs) {
            const GcvsRecord rr = MakeGcvsRecord(50, ' ', 2, 284 * 360000u, 42 * 360000);
            ASSERT_TRUE(WriteGcvsFiles(m_root, {rr}, nullptr, &e)) << e;
        }
        if (c.wds) {
            WdsRecord pair;
            pair.Discoverer = "STF";
            pair.Number = 2272;
            ASSERT_TRUE(WriteWdsFiles(m_root, {pair}, {}, {}, {}, &e)) << e;
        }
    }

    CMessageRecorder messages;
};

// A picture of the window in $CORVEX_SCREENSHOT_DIR, when that is set, to look at.
void SaveShot(QWidget* window, const std::string& name) {
    const char* folder = std::getenv("CORVEX_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    QApplication::processEvents();
    QDir().mkpath(QString::fromUtf8(folder));
    window->grab().save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + ".png");
}

TEST_P(MissingStarCatalogs, LevelsDialogGreysTheRowsOfMissingCatalogues) {
    const StarFolderCase& c = GetParam();
    CStarCatalog catalog;
    catalog.GscActive = 1;  // switched on by its level range: kept whether or not it is there
    catalog.GcvsActive = 0;
    catalog.WdsActive = 0;
    std::vector<CatalogLevelRow> rows;
    catalog.AddLevelListEntries(rows);
    ASSERT_EQ(rows.size(), 3u);

    const struct {
        const char* name;
        bool present;
        Qt::CheckState before;
    } expected[3] = {{"Hubble Guide Star Catalog", c.gsc, Qt::Checked},
                     {"General Catalog of Variable Stars", c.gcvs, Qt::Unchecked},
                     {"Washington Catalog of Double Stars", c.wds, Qt::Unchecked}};
    CDataCatalogLevelDlg dlg;
    dlg.Rows = rows;
    WhenModalOf<CDataCatalogLevelDlg>([&](CDataCatalogLevelDlg* d) {
        QTreeWidget* list = d->List();
        ASSERT_EQ(list->topLevelItemCount(), 3);
        // Every row whole, the longer rows that say a catalogue is missing too.
        const QStringList cut = CutColumnsIn(d);
        EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(expected[i].name);
            QTreeWidgetItem* row = list->topLevelItem(i);
            EXPECT_EQ(row->checkState(0), expected[i].before);
            EXPECT_EQ(
                row->text(0).toStdString(),
                std::string(expected[i].name) + (expected[i].present ? "" : " (not in the data folder)"));
            EXPECT_EQ(row->flags().testFlag(Qt::ItemIsEnabled), expected[i].present);
            // A click on every box: those of the catalogues that are there switch.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, CheckBoxPoint(list, row));
            const Qt::CheckState flipped = expected[i].before == Qt::Checked ? Qt::Unchecked : Qt::Checked;
            EXPECT_EQ(row->checkState(0), expected[i].present ? flipped : expected[i].before);
        }
        SaveShot(d, std::string("levels-dialog-") + c.name);
        QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    ASSERT_EQ(dlg.Rows.size(), 3u);
    EXPECT_EQ(dlg.Rows[0].Enabled, c.gsc ? 0 : 1);
    EXPECT_EQ(dlg.Rows[1].Enabled, c.gcvs ? 1 : 0);
    EXPECT_EQ(dlg.Rows[2].Enabled, c.wds ? 1 : 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dlg.Rows[static_cast<size_t>(i)].LevelLow, rows[static_cast<size_t>(i)].LevelLow);
        EXPECT_EQ(dlg.Rows[static_cast<size_t>(i)].LevelHigh, rows[static_cast<size_t>(i)].LevelHigh);
    }
}

TEST_P(MissingStarCatalogs, GscPageSaysWhenTheCatalogueIsMissing) {
    const bool present = GetParam().gsc;
    std::unique_ptr<CObserverDoc> observer = ObserverAt(2026, 3, 1);
    const CMapProjection projection = ChartAt(*observer, 45.0, 20.0, 2.0);
    CStarCatalog catalog;
    CStarLayer layer;
    layer.StarGSCShowAllObjects = 0;
    layer.GSCHideTycho = 1;
    const std::string shot = std::string("star-sheet-gsc-") + GetParam().name;
    WhenModalOf<CStarSheet>([present, shot](CStarSheet* sheet) {
        QWidget* page = sheet->findChild<QWidget*>("StarPageGSC");
        ASSERT_NE(page, nullptr);
        sheet->Tabs()->setCurrentWidget(page);
        auto* note = page->findChild<QLabel*>("staticNotInDataFolder");
        EXPECT_EQ(note != nullptr, !present);
        if (note) {
            EXPECT_TRUE(note->text().contains("not in the data folder"));
        }
        auto* allObjects = page->findChild<QRadioButton*>("radio540");
        auto* starsOnly = page->findChild<QRadioButton*>("radio161");
        auto* hideTycho = page->findChild<QCheckBox*>("check541");
        ASSERT_TRUE(allObjects && starsOnly && hideTycho);
        EXPECT_TRUE(starsOnly->isChecked());
        EXPECT_TRUE(hideTycho->isChecked());
        for (QWidget* control : std::initializer_list<QWidget*>{allObjects, starsOnly, hideTycho})
            EXPECT_EQ(control->isEnabled(), present) << control->objectName().toStdString();
        SaveShot(sheet, shot);
        // Clicks reach only the controls of a catalogue that is there.
        QTest::mouseClick(allObjects, Qt::LeftButton, {},
                          QPoint(allObjects->height() / 2, allObjects->height() / 2));
        QTest::mouseClick(hideTycho, Qt::LeftButton, {},
                          QPoint(hideTycho->height() / 2, hideTycho->height() / 2));
        sheet->accept();
    });
    ASSERT_TRUE(layer.Configure(projection, catalog, *observer, nullptr));
    EXPECT_EQ(layer.StarGSCShowAllObjects, present ? 1 : 0);
    EXPECT_EQ(layer.GSCHideTycho, present ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(DataFolders, MissingStarCatalogs,
                         ::testing::Values(StarFolderCase{"None", false, false, false},
                                           StarFolderCase{"OnlyTheGsc", true, false, false},
                                           StarFolderCase{"GcvsAndWdsWithoutTheGsc", false, true, true},
                                           StarFolderCase{"All", true, true, true}),
                         [](const ::testing::TestParamInfo<StarFolderCase>& info) {
                             return info.param.name;
                         });

}  // namespace
