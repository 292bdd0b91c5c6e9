// Finding objects in a chart window, with real keys and clicks: the search box's Enter, the find
// dialogs (star, planet, asteroid, common name, deep-sky), the search marker on the screen and off
// paper, the step commands through the deep-sky objects shown, the object menu's log and query
// items, and the advanced object search's sheet and results, and the information and target-list
// buttons. On a synthetic star field about 5h36m +10
// with a few labelled stars, a small deep-sky database and four asteroids, with the program's own theory
// files.
//
// With SEARCH_SCREENSHOT_DIR set, the find-star dialog, the search sheet's Location page, the
// asteroid dialog and the marker on a chart are saved there as PNG files.
#include "AsteroidCatalog.h"
#include "AstroHelpers.h"
#include "ChartCoreStrings.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "CommonNameChoiceDlg.h"
#include "Constellation.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyReader.h"
#include "ElementFiles.h"
#include "FindObjectDlgs.h"
#include "FindSmallBodyDlg.h"
#include "FindStarDlg.h"
#include "Format.h"
#include "InfoWindows.h"
#include "LogWindowsRecorder.h"
#include "QuickCatalogFile.h"
#include "SearchBoxInput.h"
#include "SearchHistory.h"
#include "SearchMarker.h"
#include "SearchPages.h"
#include "SearchSheet.h"
#include "SearchToolBar.h"
#include "SmallBodyElements.h"
#include "StarChartAppFixture.h"
#include "StarDetailWriters.h"
#include "TargetCache.h"
#include "TargetList.h"
#include "TargetListDlg.h"
#include "Tycho2Writer.h"
#include "UpDown.h"
#include "WorldChildFrame.h"
#include "WorldView.h"

#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Saves a picture of a widget when SEARCH_SCREENSHOT_DIR is set.
void Screenshot(QWidget* widget, const char* name) {
    const char* folder = std::getenv("SEARCH_SCREENSHOT_DIR");
    if (!folder || !widget) return;
    widget->grab().save(QString("%1/%2.png").arg(folder, name));
}

class SearchChartView : public StarChartAppTest {
protected:
    void SetUp() override {
        StarChartAppTest::SetUp();
        // The program's theory files (for the planets and the asteroids' places) and
        // constellation names and label points.
        std::filesystem::create_directory_symlink(SourceRoot() + "/data/root/Data", dataRoot + "/Data");
        std::ifstream names(dataRoot + "/Data/constnam.dat");
        ConstellationNames.clear();
        for (std::string line; std::getline(names, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            ConstellationNames.push_back(line);
        }
        orion = FindConstellation("Ori");

        // The base fixture's stars again, the second one alpha Orionis named "Testar".
        FreeAllStarTables();
        std::vector<SkyStar> stars = {
            {84.0, 10.0, 150}, {84.4, 10.3, 320}, {83.7, 9.8, 350}, {85.0, 11.0, 420}, {83.2, 9.1, 480}};
        stars[1].flags = Tycho2FlagLabel | Tycho2FlagProperName;
        sky = WriteSky(dataRoot, stars);
        std::string e;
        ASSERT_TRUE(WriteStarLabels(dataRoot, {{sky.ids[1], static_cast<uint8_t>(orion), 0, 0, 0}}, &e)) << e;
        ASSERT_TRUE(WriteStarNames(dataRoot, {{sky.ids[1], "Testar"}}, &e)) << e;

        // Deep-sky objects about the field, one far away, one named like an asteroid.
        FreeDeepSkyTables();
        CDeepSkyDatabaseWriter writer;
        auto add = [&writer](double ra, double dec, const char* name, const char* popular) {
            DeepSkyObjectSource o = MakeDeepSkyObject(ra, dec, {name}, 1, 500);
            o.MajorSize = o.MinorSize = 120;
            o.PopularName = popular;
            o.Sources = kSourceNgcIc;
            writer.Add(o);
        };
        add(84.3, 10.2, "NGC 1", "Test Nebula");
        add(83.6, 9.7, "NGC 2", "");
        add(84.5, 10.8, "NGC 3", "");
        add(83.9, 10.45, "NGC 4", "");
        add(120.0, 40.0, "NGC 9", "Far Galaxy");
        add(200.0, -20.0, "Vesta", "");
        writer.AddPopularNameLine("; a comment line");
        writer.AddPopularNameLine("A line without a bar");
        // Common names of objects without a popular name of their own: one that begins as another
        // does, one written in small letters.
        writer.AddPopularNameLine("Test Cluster|NGC 2");
        writer.AddPopularNameLine("chi Testae|NGC 3");
        ASSERT_TRUE(writer.Write(dataRoot, &e)) << e;
        FreeDeepSkyTables();

        // Four asteroids, one of them unnumbered.
        asteroidFile = MakeScratchFolder("search-asteroids") + "/asteroid.cat";
        std::vector<AsteroidElements> elements;
        auto asteroid = [&elements](int number, const char* name, double meanAnomaly) {
            AsteroidElements a;
            a.number = number;
            SetSmallBodyName(a.name, name);
            a.epochYear = 2026, a.epochMonth = 3, a.epochDay = 1;
            a.meanAnomaly = meanAnomaly, a.semiMajorAxis = 2.4, a.eccentricity = 0.09;
            a.argPerihelion = 150, a.ascendingNode = 104, a.inclination = 7;
            a.absMagH = 5, a.slopeG = 0.15;
            elements.push_back(a);
        };
        asteroid(4, "Vesta", 60);
        asteroid(0, "2010 AB123", 90);
        asteroid(433, "Eros", 120);
        asteroid(1, "Ceres", 150);
        ASSERT_TRUE(WriteAsteroidCatalog(asteroidFile, elements));
        beeps = 0;
        CChartObjects::Beep = [this] { ++beeps; };
        // The toolbar's history as a first start finds it, whatever an earlier test of the same
        // process typed into a search box.
        std::filesystem::remove(CSearchHistory::FilePath(kToolbarHistoryFile));
        Frame()->SearchBar->LoadHistory();
    }
    void TearDown() override {
        CChartObjects::Beep = [] { QApplication::beep(); };
        StarChartAppTest::TearDown();
        FreeDeepSkyTables();
        ConstellationNames.clear();
    }

    static int FindConstellation(const char* abbreviation) {
        for (int i = 0; i < kConstellationCount; ++i)
            if (std::string(ConstellationAbbreviation(i)) == abbreviation) return i;
        return -1;
    }

    // The splash screen, which the tests' frame clock never closes, off the chart.
    void CloseSplash() {
        if (Frame()->Splash) Frame()->Splash->close();
        Flush();
    }

    // A settled chart about the field with the asteroids selected.
    CMapView* Chart() {
        CloseSplash();
        CMapView* view = StarChart();
        if (!view) return nullptr;
        CAsteroidCatalog& a = view->GetDocument().m_Asteroids;
        a.Catalog = asteroidFile;
        a.CatalogType = 0;
        a.SelectionMethod = 1;
        a.NumberLimit = 1000;
        a.Clear();
        a.PositionsComputed = 0;
        return view;
    }

    bool Dispatch(int id) { return app->Commands().Dispatch(id); }
    QLineEdit* SearchEdit() { return Frame()->SearchBar->Edit(); }

    // Clicks into the search box, types the text and presses Return (or the keypad's Enter) on
    // whatever has the keyboard focus then.
    void Search(CMapView& view, const QString& text, Qt::Key enter = Qt::Key_Return,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_TRUE(TypeIntoSearchBox(*Frame(), text, enter, modifiers));
        Flush();
        ASSERT_TRUE(Settle(view));
    }

    // The centre of the chart, right ascension and declination of date.
    static std::pair<double, double> Centre(const CMapView& view) {
        return {view.m_Projection.m_RA, view.m_Projection.m_Dec};
    }

    WrittenSky sky;
    int orion = -1;
    std::string asteroidFile;
    int beeps = 0;
};

// ---- The search box ----

TEST_F(SearchChartView, EnterInTheSearchBoxGoesToTheStar) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CMapDoc& doc = view.GetDocument();
    // The chart follows the Moon; going to a star ends that.
    view.PlanetHit = kBodyMoon;
    ASSERT_TRUE(Dispatch(cmd::PopupLockPlanet));
    ASSERT_EQ(view.LockOn, 1);
    const int history = view.m_ViewHistory.GetCount();
    Search(view, "alp ori");
    EXPECT_EQ(view.LockOn, 0);
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    // The box turns the text to capitals and keeps it at the top of its history.
    ASSERT_FALSE(Frame()->SearchBar->History().Entries().empty());
    EXPECT_EQ(Frame()->SearchBar->History().Entries().front(), "ALP ORI");
    EXPECT_EQ(view.m_ViewHistory.GetCount(), history + 1);
    // The star is in the middle of the chart, within the pixel that truncation takes.
    const QPoint star = StarPixel(view, 320);
    EXPECT_LE(std::abs(star.x() - view.m_Projection.m_CentreX), 1);
    EXPECT_LE(std::abs(star.y() - view.m_Projection.m_CentreY), 1);
    // The marker at the chart's new J2000 centre, the focus on the chart.
    ASSERT_TRUE(doc.m_SearchMarker.HasPosition());
    EXPECT_DOUBLE_EQ(doc.m_SearchMarker.RA, view.m_Projection.m_RA2000);
    EXPECT_DOUBLE_EQ(doc.m_SearchMarker.Dec, view.m_Projection.m_Dec2000);
    EXPECT_TRUE(WaitFor([&view] { return view.hasFocus(); }));

    // Other keys edit the box as usual; an empty box does nothing and says nothing.
    const auto before = Centre(view);
    Search(view, "");
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(Centre(view), before);
    // A name nothing knows.
    Search(view, "nothing at all");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to find the object \"NOTHING AT ALL\"");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    EXPECT_EQ(Centre(view), before);
    // Nothing typed is lost: both texts are in the history, newest first.
    EXPECT_EQ(Frame()->SearchBar->History().Entries(),
              (std::vector<std::string>{"NOTHING AT ALL", "ALP ORI"}));
}

// Enter searches the text typed, not a remembered name that begins with it: "NGC" typed after a
// search for "NGC 9" stays "NGC" in the box and is what is searched (and found nowhere). The
// remembered name is picked from the drop-down list with the arrow keys.
TEST_F(SearchChartView, EnterSearchesWhatWasTypedNotARememberedName) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    Search(view, "ngc 9");
    ASSERT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    const auto atNgc9 = Centre(view);
    view.CentreOnPosition(84.0 * kDeg, 10.0 * kDeg);
    ASSERT_TRUE(Settle(view));
    const auto away = Centre(view);

    QComboBox* box = Frame()->SearchBar->SearchBox();
    box->setEditText(QString());
    QWidget* focus = ClickIntoSearchBox(*Frame());
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, "ngc");
    // Nothing is filled in behind the caret.
    EXPECT_EQ(SearchEdit()->text().toStdString(), "NGC");
    EXPECT_EQ(SearchEdit()->selectedText().toStdString(), "");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Flush();
    ASSERT_TRUE(Settle(view));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to find the object \"NGC\"");
    EXPECT_EQ(Centre(view), away);
    EXPECT_EQ(Frame()->SearchBar->History().Entries(), (std::vector<std::string>{"NGC", "NGC 9"}));

    // The drop-down list offers the remembered names: opened from the keyboard, the arrow down to
    // "NGC 9", Return takes it into the box and Return searches it.
    messages.Clear();
    focus = ClickIntoSearchBox(*Frame());
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([box] { return box->view()->isVisible(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([box] { return !box->view()->isVisible(); }));
    EXPECT_EQ(SearchEdit()->text().toStdString(), "NGC 9");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Flush();
    ASSERT_TRUE(Settle(view));
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    EXPECT_EQ(Centre(view), atNgc9);
}

// Deep-sky objects by the start of their common names, in whole words: "far" is the start of one
// common name and goes to its object; "test" begins two, and the box offers both to choose from.
// A name no common name begins with is still not found.
TEST_F(SearchChartView, TheStartOfACommonNameFindsItsObjectOrOffersTheChoice) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    Search(view, "far");
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    EXPECT_NEAR(view.m_Projection.m_RA2000, 120.0 * kDeg, 0.001);
    EXPECT_NEAR(view.m_Projection.m_Dec2000, 40.0 * kDeg, 0.001);

    QStringList offered;
    bool chosen = false;
    WhenModal([&](QWidget* dlg) {
        // Only the choice: any other window is left to whoever waits for it.
        if (dlg->windowTitle() != "Choose an Object") return;
        auto* list = dlg->findChild<QListWidget*>("list1009");
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            offered << list->item(i)->text();
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(QApplication::focusWidget(), list);
        // The second with a click, then Go To.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        chosen = true;
    });
    Search(view, "test");
    EXPECT_TRUE(chosen);
    EXPECT_EQ(offered, (QStringList{"Test Cluster  (NGC 2)", "Test Nebula  (NGC 1)"}))
        << offered.join(" | ").toStdString();
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    EXPECT_NEAR(view.m_Projection.m_RA2000, 84.3 * kDeg, 0.001);
    EXPECT_NEAR(view.m_Projection.m_Dec2000, 10.2 * kDeg, 0.001);

    // Whole words only.
    const auto before = Centre(view);
    Search(view, "tes");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to find the object \"TES\"");
    EXPECT_EQ(Centre(view), before);
}

TEST_F(SearchChartView, TheKeypadEnterSearchesAsReturnDoes) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    const int history = view.m_ViewHistory.GetCount();
    Search(view, "ngc 9", Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    EXPECT_NEAR(view.m_Projection.m_RA2000, 120.0 * kDeg, 0.001);
    EXPECT_NEAR(view.m_Projection.m_Dec2000, 40.0 * kDeg, 0.001);
    EXPECT_EQ(view.m_ViewHistory.GetCount(), history + 1);
    EXPECT_TRUE(view.GetDocument().m_SearchMarker.HasPosition());
    ASSERT_FALSE(Frame()->SearchBar->History().Entries().empty());
    EXPECT_EQ(Frame()->SearchBar->History().Entries().front(), "NGC 9");
}

TEST_F(SearchChartView, TheSearchBoxAsksItsSourcesInOrder) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CMapDoc& doc = view.GetDocument();

    // A selected asteroid named like a deep-sky object: the asteroid.
    Search(view, "vesta");
    const AsteroidPlace& vesta = doc.m_Asteroids.Places()[0];
    EXPECT_NEAR(view.m_Projection.m_RA, vesta.ra, 1e-9);
    EXPECT_NEAR(view.m_Projection.m_Dec, vesta.dec, 1e-9);

    // A planet: its topocentric place.
    Search(view, "mars");
    double ra = 0, dec = 0;
    doc.m_SolarSystem.GetTopocentricRADec(kBodyMars, ra, dec);
    EXPECT_NEAR(view.m_Projection.m_RA, ra, 1e-9);
    EXPECT_NEAR(view.m_Projection.m_Dec, dec, 1e-9);
    const double markerRA = doc.m_SearchMarker.RA;

    // A constellation, by name or abbreviation, goes to its label point and leaves the marker.
    Search(view, "orion");
    GetConstellationLabelPosition(doc.m_Constellations, orion, doc.m_Observer, ra, dec);
    EXPECT_NEAR(view.m_Projection.m_RA, ra, 1e-9);
    EXPECT_EQ(doc.m_SearchMarker.RA, markerRA);
    // A deep-sky object by its catalogue number.
    Search(view, "ngc 9");
    EXPECT_NEAR(view.m_Projection.m_RA2000, 120.0 * kDeg, 0.001);
    // The genitive is no name of the search.
    Search(view, "orionis");
    EXPECT_EQ(messages.Count(), 1u);
}

// A proper name that two stars carry: the search box offers both, each by the designation that
// tells it from the other, where the star file's lookup alone would take the first. Go To goes to
// the star picked; Information opens the window of that star.
TEST_F(SearchChartView, AProperNameTwoStarsCarryIsAChoiceInTheSearchBox) {
    // "Testar" for the fourth star too, which has no label and no proper name of its own: the
    // program names it by its catalogue number.
    std::string e;
    ASSERT_TRUE(WriteStarNames(dataRoot, {{sky.ids[1], "Testar"}, {sky.ids[3], "Testar"}}, &e)) << e;
    FreeStarNameTables();
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    const Tycho2Id fourth = sky.ids[3];
    const std::string tyc = StrFormat("TYC %d-%d-%d", static_cast<int>(fourth / 1000000),
                                      static_cast<int>(fourth / 10 % 100000), static_cast<int>(fourth % 10));
    ASSERT_LT(sky.ids[1], fourth);

    QStringList offered;
    bool picked = false;
    WhenModalOf<CCommonNameChoiceDlg>([&](CCommonNameChoiceDlg* dlg) {
        for (int i = 0; i < dlg->List()->count(); ++i)
            offered << dlg->List()->item(i)->text();
        dlg->List()->setCurrentRow(1);
        QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        picked = true;
    });
    Search(view, "testar");
    EXPECT_TRUE(picked);
    EXPECT_EQ(offered.join(" | ").toStdString(), "Testar  (alpha Orionis) | Testar  (" + tyc + ")");
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    const QPoint star = StarPixel(view, 420);
    EXPECT_LE(std::abs(star.x() - view.m_Projection.m_CentreX), 1);
    EXPECT_LE(std::abs(star.y() - view.m_Projection.m_CentreY), 1);

    // Information on the star picked, alpha Orionis this time.
    std::string shown;
    WhenModalOf<CCommonNameChoiceDlg>([&](CCommonNameChoiceDlg* dlg) {
        WhenModalOf<CInfoStarDlg>([&shown](CInfoStarDlg* w) {
            shown = w->Name;
            w->reject();
        });
        dlg->List()->setCurrentRow(0);
        QTest::mouseClick(dlg->findChild<QPushButton*>("button324"), Qt::LeftButton);
    });
    Search(view, "testar");
    ASSERT_TRUE(WaitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(shown, "alpha Orionis");
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
}

TEST_F(SearchChartView, TheToolbarHistoryFile) {
    CSearchToolBar* bar = Frame()->SearchBar;
    const std::string path = CSearchHistory::FilePath(kToolbarHistoryFile);
    std::filesystem::remove(path);
    {
        std::ofstream file(path, std::ios::binary);
        file << "M 31\r\nVEGA\n\nM 31\n";
    }
    bar->LoadHistory();
    ASSERT_EQ(bar->SearchBox()->count(), 2);
    EXPECT_EQ(bar->SearchBox()->itemText(1), "VEGA");
    bar->AddToHistory("m 31");
    EXPECT_EQ(bar->SearchBox()->itemText(0), "m 31");
    EXPECT_EQ(bar->SearchBox()->currentIndex(), 0);
    CloseFrame();
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "m 31\nVEGA\n");
}

// ---- The find dialogs ----

TEST_F(SearchChartView, FindStarDialogPutsTheNameTogether) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    QString typed;
    WhenModalOf<CFindStarDlg>([&](CFindStarDlg* dlg) {
        // Alpha is selected; the constellation list's Orion is picked by a click.
        EXPECT_EQ(dlg->GreekLetters()->count(), 24);
        EXPECT_EQ(dlg->GreekLetters()->item(0)->text(), QString::fromUtf8("\u03b1"));
        EXPECT_EQ(dlg->GreekLetters()->item(23)->text(), QString::fromUtf8("\u03c9"));
        EXPECT_EQ(dlg->ProperNames()->count(), 1);
        QTest::mouseClick(dlg->findChild<QPushButton*>("button426"), Qt::LeftButton);
        QListWidget* constellations = dlg->Constellations();
        const QList<QListWidgetItem*> found = constellations->findItems("Orion", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        constellations->scrollToItem(found[0]);
        QTest::mouseClick(constellations->viewport(), Qt::LeftButton, {},
                          constellations->visualItemRect(found[0]).center());
        QTest::mouseClick(dlg->findChild<QPushButton*>("button429"), Qt::LeftButton);
        typed = dlg->NameBox()->currentText();
        EXPECT_TRUE(dlg->NameBox()->lineEdit()->hasFocus());
        Screenshot(dlg, "find-star");
        QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(Dispatch(cmd::MSearchStar));
    Flush();
    EXPECT_EQ(typed, "alp Ori");
    EXPECT_EQ(messages.Count(), 0u);
    const QPoint star = StarPixel(view, 320);
    EXPECT_LE(std::abs(star.x() - view.m_Projection.m_CentreX), 1);
    // The name went to the toolbar's history and the dialog's own file.
    EXPECT_EQ(Frame()->SearchBar->History().Entries().front(), "alp Ori");
    CSearchHistory own;
    ASSERT_TRUE(own.Load(CSearchHistory::FilePath(kStarHistoryFile)));
    EXPECT_EQ(own.Entries().front(), "alp Ori");

    // An unknown star: the message, then the dialog again (cancelled here).
    int opened = 0;
    WhenModalOf<CFindStarDlg>([&](CFindStarDlg* dlg) {
        ++opened;
        ASSERT_TRUE(GiveFocus(dlg->NameBox()));
        QTest::keyClicks(dlg->NameBox()->lineEdit(), "bet Ori");
        QTest::keyClick(dlg->NameBox()->lineEdit(), Qt::Key_Return);
    });
    ASSERT_TRUE(Dispatch(cmd::MSearchStar));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "The star \"bet Ori\" was not found in the database.");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
    WhenModalOf<CFindStarDlg>([&](CFindStarDlg* dlg) {
        ++opened;
        // The history shows the names given so far, newest first.
        EXPECT_EQ(dlg->NameBox()->itemText(0), "bet Ori");
        dlg->reject();
    });
    EXPECT_TRUE(WaitFor([&opened] { return opened == 2; }));
}

// Greek letters as people type or paste them ("α Ori"), and the three letters other catalogues
// write ("alf Ori"), in every box where a name is typed: the search box, Find Star, the object
// search and the target list's Add. Names are kept in Windows-1252, which has no Greek letters:
// the boxes write them out, so that nothing reaches the catalogues as "? Ori".
TEST_F(SearchChartView, GreekLettersFindTheObjectInEveryNameBox) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    const auto awayFromTheStar = [&view] { view.CentreOnPosition(86.0 * kDeg, 12.0 * kDeg); };
    const auto onTheStar = [&view] {
        const QPoint star = StarPixel(view, 320);
        return std::abs(star.x() - view.m_Projection.m_CentreX) <= 1 &&
               std::abs(star.y() - view.m_Projection.m_CentreY) <= 1;
    };
    for (const QString& typed : {QString::fromUtf8("\u03b1 ori"), QString("alf ori")}) {
        SCOPED_TRACE(typed.toStdString());
        awayFromTheStar();
        Search(view, typed);
        EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
        EXPECT_TRUE(onTheStar());
        messages.Clear();
    }
    // The box's capitals, with the letter written out in its history.
    EXPECT_EQ(Frame()->SearchBar->History().Entries(), (std::vector<std::string>{"ALF ORI", "ALPHA ORI"}));

    awayFromTheStar();
    WhenModalOf<CFindStarDlg>([&](CFindStarDlg* dlg) {
        ASSERT_TRUE(GiveFocus(dlg->NameBox()));
        TypeText(dlg->NameBox()->lineEdit(), QString::fromUtf8("\u03b1 Ori"));
        QTest::keyClick(dlg->NameBox()->lineEdit(), Qt::Key_Return);
    });
    ASSERT_TRUE(Dispatch(cmd::MSearchStar));
    // A star not found opens the dialog again: closed here.
    if (messages.Count() != 0) WhenModalOf<CFindStarDlg>([](CFindStarDlg* dlg) { dlg->reject(); });
    Flush();
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    EXPECT_TRUE(onTheStar());
    CSearchHistory own;
    ASSERT_TRUE(own.Load(CSearchHistory::FilePath(kStarHistoryFile)));
    EXPECT_EQ(own.Entries().front(), "alpha Ori");
    messages.Clear();

    // The object search: NGC 3's common name "chi Testae", typed with its Greek letter.
    CFindDeepSkyDlg::RememberedType = 0;
    WhenModalOf<CFindDeepSkyDlg>([&](CFindDeepSkyDlg* dlg) {
        ASSERT_TRUE(GiveFocus(dlg->NameBox()));
        TypeText(dlg->NameBox()->lineEdit(), QString::fromUtf8("\u03c7 Testae"));
        QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(Dispatch(cmd::MSearchDeepSkyCatNumber));
    if (messages.Count() != 0) WhenModalOf<CFindDeepSkyDlg>([](CFindDeepSkyDlg* dlg) { dlg->reject(); });
    Flush();
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    EXPECT_NEAR(view.m_Projection.m_RA2000, 84.5 * kDeg, 0.001);
    EXPECT_NEAR(view.m_Projection.m_Dec2000, 10.8 * kDeg, 0.001);
    messages.Clear();
    // The dialog's history file as the later tests of this program expect to find it: unwritten.
    std::filesystem::remove(CSearchHistory::FilePath(kDeepSkyHistoryFile));

    // The target list's Add: the star, under the name it is found by.
    ASSERT_TRUE(app->TargetList.New());
    QStringList names, types;
    WhenModalOf<CTargetListDlg>([&](CTargetListDlg* window) {
        bool typed = false;
        WhenModalOf<CTargetEntryDlg>([&](CTargetEntryDlg* entry) {
            TypeText(QApplication::focusWidget(), QString::fromUtf8("\u03b1 Ori"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (entry->isVisible()) {
                ADD_FAILURE() << "the entry dialog stayed open";
                entry->reject();
            }
            typed = true;
        });
        WhenPopup([](QWidget* popup) { QTest::keyClick(popup, Qt::Key_A); });
        ASSERT_TRUE(GiveFocus(window->List()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        EXPECT_TRUE(WaitFor([&] { return typed && QApplication::activeModalWidget() == window; }));
        for (int i = 0; i < window->List()->topLevelItemCount(); ++i) {
            names << window->List()->topLevelItem(i)->text(0);
            types << window->List()->topLevelItem(i)->text(1);
        }
        window->reject();
    });
    ASSERT_TRUE(Dispatch(cmd::MPlanningTargetList));
    Flush();
    EXPECT_EQ(names.join(", ").toStdString(), "alpha Ori");
    EXPECT_EQ(types.join(", ").toStdString(), "Star");
    for (const MessageRequest& m : messages.Messages())
        EXPECT_NE(m.icon, MsgIcon::Question) << m.text;
    app->TargetList.Reset();
}

TEST_F(SearchChartView, PlanetDialogListsAndRemembers) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CFindPlanetDlg::RememberedBody = -1;
    QStringList listed;
    WhenModalOf<CFindPlanetDlg>([&](CFindPlanetDlg* dlg) {
        for (int i = 0; i < dlg->List()->count(); ++i)
            listed << dlg->List()->item(i)->text();
        EXPECT_EQ(dlg->List()->currentRow(), 0);
        EXPECT_TRUE(dlg->findChild<QPushButton*>("button324")->isEnabled())
            << "the information window is there";
        QTest::mouseClick(dlg->List()->viewport(), Qt::LeftButton, {},
                          dlg->List()->visualItemRect(dlg->List()->item(2)).center());
        QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(Dispatch(cmd::MSearchPlanet));
    Flush();
    EXPECT_EQ(listed, (QStringList{"Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune",
                                   "Pluto", "Sun", "Moon"}));
    double ra = 0, dec = 0;
    view.GetDocument().m_SolarSystem.GetTopocentricRADec(kBodyMars, ra, dec);
    EXPECT_NEAR(view.m_Projection.m_RA, ra, 1e-9);
    EXPECT_EQ(Frame()->SearchBar->History().Entries().front(), "Mars");
    // The next opening shows Mars again.
    QString selected;
    WhenModalOf<CFindPlanetDlg>([&](CFindPlanetDlg* dlg) {
        selected = dlg->List()->currentItem()->text();
        dlg->reject();
    });
    ASSERT_TRUE(Dispatch(cmd::MSearchPlanet));
    EXPECT_EQ(selected, "Mars");
}

TEST_F(SearchChartView, AsteroidDialogSortsAndNeedsOneRow) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    auto column = [](QTreeWidget* list, int c) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(c);
        return texts;
    };
    auto clickHeader = [](QTreeWidget* list, int section) {
        QHeaderView* header = list->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    WhenModalOf<CFindSmallBodyDlg>([&](CFindSmallBodyDlg* dlg) {
        QTreeWidget* list = dlg->List();
        // By number going up: the unnumbered one last.
        EXPECT_EQ(column(list, 1), (QStringList{"1", "4", "433", "----"}));
        clickHeader(list, 0);
        EXPECT_EQ(column(list, 0), (QStringList{"2010 AB123", "Ceres", "Eros", "Vesta"}));
        clickHeader(list, 1);
        EXPECT_EQ(column(list, 1), (QStringList{"1", "4", "433", "----"}));
        // The number title again: the highest first, the unnumbered one first of all.
        clickHeader(list, 1);
        EXPECT_EQ(column(list, 1), (QStringList{"----", "433", "4", "1"}));
        Screenshot(dlg, "find-asteroid");
        // Go to without a row: the message, and the dialog stays.
        list->clearSelection();
        QTest::mouseClick(dlg->findChild<QPushButton*>("button455"), Qt::LeftButton);
        EXPECT_EQ(messages.Count(), 1u);
        EXPECT_TRUE(dlg->isVisible());
        // Go to Eros by a double click on its row.
        const QRect row = list->visualItemRect(list->topLevelItem(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    });
    ASSERT_TRUE(Dispatch(cmd::MSearchAsteroid));
    Flush();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Please select one item from the list.");
    const auto& places = view.GetDocument().m_Asteroids.Places();
    const auto eros = std::find_if(places.begin(), places.end(),
                                   [](const AsteroidPlace& p) { return std::string(p.name) == "Eros"; });
    ASSERT_NE(eros, places.end());
    EXPECT_NEAR(view.m_Projection.m_RA, eros->ra, 1e-9);
    EXPECT_EQ(Frame()->SearchBar->History().Entries().front(), "Eros");
}

TEST_F(SearchChartView, CommonNamesAndCatalogueNumbers) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    QStringList names;
    WhenModalOf<CFindCommonNameDlg>([&](CFindCommonNameDlg* dlg) {
        for (int i = 0; i < dlg->List()->count(); ++i)
            names << dlg->List()->item(i)->text();
        const QList<QListWidgetItem*> far = dlg->List()->findItems("Far Galaxy", Qt::MatchExactly);
        ASSERT_EQ(far.size(), 1);
        dlg->List()->setCurrentItem(far[0]);
        QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
    });
    // On a system whose language is not set (the C locale, which collates by character codes).
    const QLocale english;
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(Dispatch(cmd::MSearchDeepSkyPopName));
    Flush();
    QLocale::setDefault(english);
    // Sorted without regard to letter case; the comment and the line without a bar are not listed.
    EXPECT_EQ(names, (QStringList{"chi Testae", "Far Galaxy", "Test Cluster", "Test Nebula"}))
        << names.join(" | ").toStdString();
    EXPECT_NEAR(view.m_Projection.m_RA2000, 120.0 * kDeg, 0.001);
    EXPECT_EQ(Frame()->SearchBar->History().Entries().front(), "Far Galaxy");

    // A catalogue number of the wrong type: the message and the dialog again.
    CFindDeepSkyDlg::RememberedType = 0;
    int opened = 0;
    WhenModalOf<CFindDeepSkyDlg>([&](CFindDeepSkyDlg* dlg) {
        ++opened;
        ASSERT_TRUE(GiveFocus(dlg->NameBox()));
        QTest::keyClicks(dlg->NameBox()->lineEdit(), "ngc 1");
        dlg->TypeBox()->setCurrentIndex(6);  // bright nebula: NGC 1 is a galaxy
        QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(Dispatch(cmd::MSearchDeepSkyCatNumber));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "The object was not found in the database.");
    WhenModalOf<CFindDeepSkyDlg>([&](CFindDeepSkyDlg* dlg) {
        ++opened;
        // The type chosen last, the text in the box's history.
        EXPECT_EQ(dlg->TypeBox()->currentIndex(), 6);
        EXPECT_EQ(dlg->NameBox()->itemText(0), "ngc 1");
        dlg->TypeBox()->setCurrentIndex(0);
        dlg->NameBox()->setEditText("ngc 1");
        QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(WaitFor([&opened] { return opened == 2; }));
    Flush();
    EXPECT_NEAR(view.m_Projection.m_RA2000, 84.3 * kDeg, 0.001);
    std::ifstream file(CSearchHistory::FilePath(kDeepSkyHistoryFile), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "ngc 1\n");
}

// ---- The search marker ----

TEST_F(SearchChartView, TheMarkerInvertsTheScreenAndStaysOffPaper) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CMapDoc& doc = view.GetDocument();
    // Go to a place between the stars: the marker at the centre.
    view.CentreOnPosition(view.m_Projection.m_RA + 0.3 * kDeg, view.m_Projection.m_Dec);
    ASSERT_TRUE(Settle(view));
    ASSERT_TRUE(doc.m_SearchMarker.Visible);
    const QImage with = view.ChartImage().copy();
    Screenshot(&view, "marker");
    doc.m_SearchMarker.Enabled = 0;
    view.Redraw();
    view.repaint();
    ASSERT_TRUE(Settle(view));
    const QImage without = view.ChartImage().copy();
    // Every pixel of the 2w x 2h square about the centre is inverted, none outside it.
    const int w = view.logicalDpiX() / 10, h = view.logicalDpiY() / 10;
    const int cx = view.m_Projection.m_CentreX, cy = view.m_Projection.m_CentreY;
    int inverted = 0, changedOutside = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const bool inside = x >= cx - w - 1 && x < cx + w - 1 && y >= cy - h - 1 && y < cy + h - 1;
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            if (inside && (a & 0xFFFFFF) == (~b & 0xFFFFFF)) ++inverted;
            if (!inside && a != b) ++changedOutside;
        }
    EXPECT_EQ(inverted, 4 * w * h);
    EXPECT_EQ(changedOutside, 0);

    // A printed page is the same with the marker on or off.
    doc.m_SearchMarker.Enabled = 1;
    auto page = [&view] {
        DeviceMetrics m;
        m.dpiX = m.dpiY = 100;
        m.paper = {0, 0, 850, 1100};
        m.page = {25, 30, 825, 1070};
        m.widthPixels = 800;
        m.heightPixels = 1040;
        m.isPrinter = true;
        QImage image(800, 1040, QImage::Format_RGB32);
        image.setDotsPerMeterX(3937);
        image.setDotsPerMeterY(3937);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.OnPrint(painter, m);
        return image;
    };
    const QImage printedWith = page();
    doc.m_SearchMarker.Enabled = 0;
    EXPECT_TRUE(page() == printedWith);

    // With the option off a go-to leaves the previous marker where it was.
    doc.m_SearchMarker.Enabled = 1;
    const double ra = doc.m_SearchMarker.RA, dec = doc.m_SearchMarker.Dec;
    app->ShowSearchMarker = 0;
    view.CentreOnPosition(view.m_Projection.m_RA - 0.5 * kDeg, view.m_Projection.m_Dec);
    EXPECT_EQ(doc.m_SearchMarker.RA, ra);
    EXPECT_EQ(doc.m_SearchMarker.Dec, dec);
    // The clean-up clears it.
    ASSERT_TRUE(Dispatch(cmd::MViewCleanUpMap));
    EXPECT_FALSE(doc.m_SearchMarker.HasPosition());
}

// ---- The night scheme on the open windows ----

namespace {
// How many pixels of a window's picture hold any green or blue.
int NotPureRed(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qGreen(p) != 0 || qBlue(p) != 0) ++count;
        }
    return count;
}
}  // namespace

TEST_F(SearchChartView, TheRedSchemeRedrawsEveryChartAndWorldMapAtOnce) {
    // A world map and a chart with labelled stars, deep-sky objects and the search marker.
    app->NewWorldMap(' ', 0.0);
    auto* worldFrame = qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(worldFrame, nullptr);
    CWorldView& world = worldFrame->View();
    ASSERT_TRUE(WaitFor([&world] { return world.IsPictureCurrent(); }));
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    const CSearchMarker& marker = view.GetDocument().m_SearchMarker;
    // Both in sight, side by side.
    ASSERT_TRUE(Dispatch(cmd::MWindowTile));
    // Gone to a place between the stars: the marker at the centre.
    view.CentreOnPosition(view.m_Projection.m_RA + 0.3 * kDeg, view.m_Projection.m_Dec);
    ASSERT_TRUE(WaitFor([&] { return view.IsChartCurrent() && world.IsPictureCurrent(); }));
    ASSERT_TRUE(marker.Visible);
    // The marker's square: mostly the chart's black sky, turned over.
    int sx = 0, sy = 0;
    view.m_Projection.PlaneToScreen(marker.PlaneX, marker.PlaneY, sx, sy);
    const int w = view.logicalDpiX() / 10, h = view.logicalDpiY() / 10;
    const QRect square(sx - w - 1, sy - h - 1, 2 * w, 2 * h);
    auto inSquare = [&square](const QImage& picture, const QColor& colour) {
        int count = 0;
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                if (picture.pixelColor(x, y) == colour) ++count;
        return count;
    };
    const int mostOfTheSquare = 4 * w * h / 2;

    const QImage normalChart = view.grab().toImage(), normalWorld = world.grab().toImage();
    ASSERT_GT(NotPureRed(normalChart), 0) << "white stars and a white marker in the normal scheme";
    ASSERT_GT(NotPureRed(normalWorld), 0);
    ASSERT_GT(inSquare(normalChart, QColor(255, 255, 255)), mostOfTheSquare);

    ASSERT_TRUE(Dispatch(cmd::MViewColourRed));
    Flush();
    ASSERT_TRUE(WaitFor([&] { return view.IsChartCurrent() && world.IsPictureCurrent(); }));
    const QImage redChart = view.grab().toImage(), redWorld = world.grab().toImage();
    Screenshot(&view, "chart-red");
    Screenshot(&world, "world-red");
    EXPECT_EQ(NotPureRed(redChart), 0);
    EXPECT_EQ(NotPureRed(redWorld), 0);
    // The pictures were drawn again, the marker included: it is a red square on the black sky,
    // and the world map's white ground has turned black.
    EXPECT_GT(inSquare(redChart, QColor(255, 0, 0)), mostOfTheSquare);
    EXPECT_EQ(redWorld.pixelColor(2, 2), QColor(0, 0, 0));

    // And back: the normal scheme's colours come back at once too.
    ASSERT_TRUE(Dispatch(cmd::MViewColourNormal));
    Flush();
    ASSERT_TRUE(WaitFor([&] { return view.IsChartCurrent() && world.IsPictureCurrent(); }));
    EXPECT_TRUE(view.grab().toImage() == normalChart);
    EXPECT_TRUE(world.grab().toImage() == normalWorld);
}

TEST(SearchMarker, ProjectionAndVisibility) {
    constexpr double kDeg = 3.14159265358979323846 / 180;
    // A chart about RA 3h, Dec +20 (J2000) with a 90-degree field on 800 x 600 pixels: its
    // covering circle reaches beyond 100 degrees from the centre.
    auto chart = [](double fieldDeg) {
        CMapProjection p(1, 45.0 * kDeg, 20.0 * kDeg, fieldDeg);
        DeviceMetrics dc;
        dc.dpiX = dc.dpiY = 96;
        dc.widthPixels = 800;
        dc.heightPixels = 600;
        p.m_RA2000 = 45.0 * kDeg;
        p.m_Dec2000 = 20.0 * kDeg;
        p.FitToRect(dc, 800, 600);
        return p;
    };
    const CMapProjection wide = chart(90.0);
    ASSERT_GT(wide.m_CoverRadius, 100.0 * kDeg);
    CObserverDoc observer;
    struct Case {
        double raDeg, decDeg;
        bool visible;
    } const cases[] = {
        {45.0, 20.0, true},    // the centre
        {60.0, 35.0, true},    // near it
        {45.0, -74.0, true},   // 94 degrees away: cos c = -0.07
        {45.0, -80.0, false},  // 100 degrees away: cos c = -0.17, beyond the mark's limit
        {225.0, 20.0, false},  // the far side
    };
    for (const Case& c : cases) {
        CSearchMarker marker;
        marker.Project(observer, wide);  // nothing while not set
        EXPECT_EQ(marker.Projected, 0);
        marker.Set(c.raDeg * kDeg, c.decDeg * kDeg);
        marker.Project(observer, wide);
        EXPECT_EQ(marker.Projected, 1);
        EXPECT_EQ(marker.Visible, c.visible ? 1 : 0) << c.raDeg << " " << c.decDeg;
        if (!c.visible) continue;
        // The stereographic projection about the J2000 centre (a0, d0).
        const double a = c.raDeg * kDeg, d = c.decDeg * kDeg, a0 = 45.0 * kDeg, d0 = 20.0 * kDeg;
        const double cosC = std::cos(d) * std::cos(d0) * std::cos(a - a0) + std::sin(d) * std::sin(d0);
        const double k = 2.0 / (1.0 + cosC);
        EXPECT_NEAR(marker.PlaneX, k * std::cos(d) * std::sin(a - a0), 1e-12);
        EXPECT_NEAR(marker.PlaneY,
                    k * (std::cos(d) * std::sin(d0) * std::cos(a - a0) - std::sin(d) * std::cos(d0)), 1e-12);
    }
    // A narrow chart: outside its covering circle the marker is hidden.
    const CMapProjection narrow = chart(5.0);
    CSearchMarker marker;
    marker.Set(45.0 * kDeg, 30.0 * kDeg);
    marker.Project(observer, narrow);
    EXPECT_EQ(marker.Visible, 0);
    marker.Set(46.0 * kDeg, 21.0 * kDeg);
    marker.Project(observer, narrow);
    EXPECT_EQ(marker.Visible, 1);
    marker.Clear();
    EXPECT_FALSE(marker.HasPosition());
    EXPECT_EQ(marker.Enabled + marker.Visible + marker.Projected, 0);
}

// ---- Stepping through the objects shown ----

TEST_F(SearchChartView, StepsGoNearestFirstAndWrap) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CMapDoc& doc = view.GetDocument();
    const auto& items = view.m_DeepSkyLayer.Items;
    ASSERT_EQ(items.size(), 4u);
    // The cursor over the chart near NGC 4 (83.9, +10.45).
    const QPoint point(view.width() / 2 - 40, view.height() / 2 - 60);
    QCursor::setPos(view.mapToGlobal(point));
    ASSERT_TRUE(WaitFor([&view] { return QApplication::widgetAt(QCursor::pos()) == &view; }));
    double px = 0, py = 0;
    view.m_Projection.ScreenToPlane(point.x(), point.y(), px, py);
    std::vector<std::pair<double, int>> byDistance;
    for (size_t i = 0; i < items.size(); ++i)
        byDistance.push_back({std::hypot(items[i].PlaneX - px, items[i].PlaneY - py), static_cast<int>(i)});
    std::sort(byDistance.begin(), byDistance.end());

    app->ShowSearchMarker = 0;
    auto markerAt = [&](int item) {
        double ra = 0, dec = 0;
        view.m_Projection.PlaneToSky(items[static_cast<size_t>(item)].PlaneX,
                                     items[static_cast<size_t>(item)].PlaneY, ra, dec);
        return std::abs(doc.m_SearchMarker.RA - ra) < 1e-12 && std::abs(doc.m_SearchMarker.Dec - dec) < 1e-12;
    };
    for (int step = 0; step < 5; ++step) {
        ASSERT_TRUE(Dispatch(cmd::GSnapToForward));
        EXPECT_TRUE(markerAt(byDistance[static_cast<size_t>(step % 4)].second)) << step;
    }
    // A step turns the marker option on.
    EXPECT_EQ(app->ShowSearchMarker, 1);
    ASSERT_TRUE(Dispatch(cmd::GSnapToBack));
    EXPECT_TRUE(markerAt(byDistance[3].second));
    EXPECT_EQ(beeps, 0);

    // The order stays while the chart stays, however the cursor moves; a recompute gathers about
    // the cursor afresh.
    const QPoint far(view.width() / 2 + 90, view.height() / 2 + 70);
    QCursor::setPos(view.mapToGlobal(far));
    ASSERT_TRUE(WaitFor([&view] { return QApplication::widgetAt(QCursor::pos()) == &view; }));
    ASSERT_TRUE(Dispatch(cmd::GSnapToForward));
    EXPECT_TRUE(markerAt(byDistance[0].second));
    view.Moved();
    ASSERT_TRUE(Settle(view));
    ASSERT_TRUE(Dispatch(cmd::GSnapToForward));
    view.m_Projection.ScreenToPlane(far.x(), far.y(), px, py);
    int nearest = 0;
    for (size_t i = 1; i < items.size(); ++i)
        if (std::hypot(items[i].PlaneX - px, items[i].PlaneY - py) <
            std::hypot(items[static_cast<size_t>(nearest)].PlaneX - px,
                       items[static_cast<size_t>(nearest)].PlaneY - py))
            nearest = static_cast<int>(i);
    EXPECT_TRUE(markerAt(nearest));

    // Outside the chart window nothing happens: no step, no beep.
    const double ra = doc.m_SearchMarker.RA;
    QCursor::setPos(view.mapToGlobal(QPoint(-50, -50)));
    ASSERT_TRUE(WaitFor([&view] { return QApplication::widgetAt(QCursor::pos()) != &view; }));
    ASSERT_TRUE(Dispatch(cmd::GSnapToForward));
    EXPECT_EQ(doc.m_SearchMarker.RA, ra);
    EXPECT_EQ(beeps, 0);
}

TEST_F(SearchChartView, OneObjectShownBeepsOnTheSecondStep) {
    CloseSplash();
    app->NewChart(1, 120.0 * kDeg, 40.0 * kDeg, 2.0);
    auto* child = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(child, nullptr);
    CMapView& view = child->View();
    ASSERT_TRUE(Settle(view));
    ASSERT_EQ(view.m_DeepSkyLayer.Items.size(), 1u);
    QCursor::setPos(view.mapToGlobal(QPoint(view.width() / 2, view.height() / 2)));
    ASSERT_TRUE(WaitFor([&view] { return QApplication::widgetAt(QCursor::pos()) == &view; }));
    ASSERT_TRUE(Dispatch(cmd::GSnapToForward));
    EXPECT_EQ(beeps, 0);
    ASSERT_TRUE(Dispatch(cmd::GSnapToForward));
    EXPECT_EQ(beeps, 1);
    // With nothing shown, both commands beep.
    view.m_DeepSkyLayer.Visible = 0;
    view.Moved();
    ASSERT_TRUE(Settle(view));
    ASSERT_TRUE(Dispatch(cmd::GSnapToForward));
    ASSERT_TRUE(Dispatch(cmd::GSnapToBack));
    EXPECT_EQ(beeps, 3);
}

// ---- The object menu's log and query items ----

// Log Observation and Query Observations of the object menu for the stars, bodies, deep-sky
// objects, targets and quick catalog entries found here (10081, 10082, 10085-10089, 10092-10094):
// the object's name and type, its apparent place of date with the altitude and azimuth there and
// its magnitude; a star no catalogue knows is logged without a place. The queries list the
// observations of the object under any of its names, of its type only.
TEST_F(SearchChartView, ObjectMenuLogAndQueryItems) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CMapDoc& doc = view.GetDocument();
    // A quick catalog entry and a target, both on the chart.
    const std::string quickPath = MakeScratchFolder("menu-quick") + "/quick.qct";
    QuickCatalogEntry quick;
    quick.Name = "Quick A";
    quick.Type = 5;
    quick.Symbol = 6;
    quick.Magnitude = 1150;
    quick.RA = static_cast<int32_t>(std::lround(83.9 * 360000));
    quick.Dec = static_cast<int32_t>(std::lround(10.8 * 360000));
    ASSERT_TRUE(WriteQuickCatalogFile(quickPath, {quick}));
    doc.m_QuickCatalog.Path = quickPath;
    CTargetList& list = app->TargetList;
    ASSERT_TRUE(list.New());
    list.Add("NGC 2", 1, false, false);
    ASSERT_TRUE(WriteTargetCache(CTargetList::CachePath(list.GetPath()),
                                 {{"NGC 2", 83.6 * kDeg, 9.7 * kDeg, 1, 500, 120, 120, -1, 0}}));
    doc.m_TargetList.LevelLow = 0;
    doc.m_TargetList.LevelHigh = 9;
    doc.m_TargetList.Active = true;
    view.Moved();
    ASSERT_TRUE(Settle(view));
    ASSERT_EQ(doc.m_QuickCatalog.Visible.size(), 1u);
    ASSERT_EQ(doc.m_TargetList.Count(), 1);
    int ngc1 = -1;
    for (size_t i = 0; i < view.m_DeepSkyLayer.Items.size(); ++i)
        if (view.m_DeepSkyLayer.GetObjectName(doc.m_DeepSky, static_cast<int>(i), false) == "NGC 1")
            ngc1 = static_cast<int>(i);
    ASSERT_GE(ngc1, 0);

    // What the menu remembered: one kind of object at a time.
    auto forget = [&view] {
        view.m_StarHits.clear();
        view.m_DeepSkyHits.clear();
        view.PlanetHit = view.CometHit = view.AsteroidHit = view.QuickCatalogHit = view.TargetListHit = -1;
    };
    auto star = [&](const char* name) {
        return [&view, &forget, name] {
            forget();
            ChartHit hit;
            hit.Designation = name;
            view.m_StarHits = {hit};
        };
    };
    auto deepSky = [&] {
        forget();
        CatalogTooltipHit hit;
        hit.Id = ngc1;
        view.m_DeepSkyHits = {hit};
    };
    auto mars = [&] {
        forget();
        view.PlanetHit = 4;
    };
    auto target = [&] {
        forget();
        view.TargetListHit = 0;
    };
    auto quickEntry = [&] {
        forget();
        view.QuickCatalogHit = 0;
    };
    // The apparent place of date of a J2000 place in degrees (radians).
    auto apparent = [&doc](double raDeg, double decDeg) {
        double ra = raDeg * kDeg, dec = decDeg * kDeg;
        MeanToApparent(doc.m_Observer, &doc.m_SolarSystem, ra, dec, 0);
        return std::pair{ra, dec};
    };
    double marsRA = 0, marsDec = 0;
    doc.m_SolarSystem.GetApparentRADec(4, marsRA, marsDec);

    // The observation editor shows right ascension in whole seconds of time, declination in whole
    // arcseconds, altitude and azimuth in tenths of a degree, magnitudes in hundredths.
    constexpr double kRATolerance = 0.5 / 3600 * 15 * kDeg + 1e-9;
    constexpr double kDecTolerance = 0.5 / 3600 * kDeg + 1e-9;
    constexpr double kAltAzToleranceDeg = 0.05 + 1e-9;
    constexpr double kNoPlace = -1000;
    const struct LogCase {
        const char* name;
        std::function<void()> hit;
        int command;
        std::string loggedName;
        int type;
        std::pair<double, double> place;  // apparent of date, radians; kNoPlace: logged as zeros
        double magnitude;
    } logs[] = {
        {"star, by its primary designation", star("Testar"), cmd::PopupLogStar, "alpha Orionis", 8,
         apparent(84.4, 10.3), 3.20},
        {"star no catalogue knows",
         star("Nowhere Star"),
         cmd::PopupLogStar,
         "Nowhere Star",
         8,
         {kNoPlace, kNoPlace},
         99.99},
        {"planet", mars, cmd::PopupLogBody, "Mars", 100, {marsRA, marsDec}, -1},
        {"deep-sky object", deepSky, cmd::PopupLogDeepSky, "NGC 1", 1, apparent(84.3, 10.2), 5.00},
        {"target", target, cmd::PopupLogTargetList, "NGC 2", 1, apparent(83.6, 9.7), 5.00},
        {"quick catalog entry", quickEntry, cmd::PopupLogQuickCatalog, "Quick A", 5, apparent(83.9, 10.8),
         11.50},
    };
    CLogWindowsRecorder recorder;
    for (const LogCase& c : logs) {
        SCOPED_TRACE(c.name);
        c.hit();
        ASSERT_TRUE(Dispatch(c.command));
        ASSERT_EQ(recorder.forms.size(), static_cast<size_t>(&c - logs + 1));
        const ObservationForm& form = recorder.forms.back();
        EXPECT_EQ(form.name, c.loggedName);
        EXPECT_EQ(form.type, c.type);
        const double ra = (form.raHours + form.raMinutes / 60.0 + form.raSeconds / 3600.0) * 15 * kDeg;
        const double dec = (form.decSouth ? -1 : 1) *
                           (form.decDegrees + form.decMinutes / 60.0 + form.decSeconds / 3600.0) * kDeg;
        double alt = 0, az = 0;
        if (c.place.first == kNoPlace) {
            EXPECT_EQ(ra, 0.0);
            EXPECT_EQ(dec, 0.0);
        } else {
            EXPECT_NEAR(ra, c.place.first, kRATolerance);
            EXPECT_NEAR(dec, c.place.second, kDecTolerance);
            if (c.type == 100) {
                alt = doc.m_SolarSystem.m_Placements[4].altitude;
                az = doc.m_SolarSystem.m_Placements[4].azimuth;
            } else {
                RADecToAltAz(doc.m_Observer, c.place.first, c.place.second, alt, az);
            }
        }
        EXPECT_NEAR(form.altitude, alt / kDeg, kAltAzToleranceDeg);
        EXPECT_NEAR(form.azimuth, az / kDeg, kAltAzToleranceDeg);
        if (c.magnitude >= 0) {
            EXPECT_NEAR(form.magnitude, c.magnitude, 1e-9);
        }
    }

    // The queries: observations under each name of the object, of its type only.
    CObservingLog& log = app->ObservingLog;
    for (const auto& [name, type] : std::vector<std::pair<std::string, int>>{{"Testar", 8},
                                                                             {"Testar", 1},
                                                                             {"Mars", 100},
                                                                             {"Test Nebula", 1},
                                                                             {"NGC 2", 1},
                                                                             {"NGC 2", 3},
                                                                             {"Quick A", 5}})
        CLogWindowsRecorder::AddObservation(log, name, type);
    const struct QueryCase {
        const char* name;
        std::function<void()> hit;
        int command;
        CLogWindowsRecorder::Listed listed;
    } queries[] = {
        {"star", star("Testar"), cmd::PopupQueryStar, {{"Testar", 8}}},
        {"planet", mars, cmd::PopupQueryBody, {{"Mars", 100}}},
        {"deep-sky object by its popular name", deepSky, cmd::PopupQueryDeepSky, {{"Test Nebula", 1}}},
        {"target", target, cmd::PopupQueryTargetList, {{"NGC 2", 1}}},
        {"quick catalog entry", quickEntry, cmd::PopupQueryQuickCatalog, {{"Quick A", 5}}},
    };
    for (const QueryCase& c : queries) {
        SCOPED_TRACE(c.name);
        c.hit();
        messages.Clear();
        ASSERT_TRUE(Dispatch(c.command));
        ASSERT_EQ(recorder.lists.size(), static_cast<size_t>(&c - queries + 1))
            << (messages.Count() ? messages.Texts()[0] : "");
        EXPECT_EQ(recorder.lists.back(), c.listed);
    }
}

// ---- The advanced object search ----

TEST_F(SearchChartView, AdvancedSearchSheetAndResults) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    CSearchSheet::RememberedPage = 0;
    auto type = [](QWidget* page, const char* name, const QString& text) {
        QLineEdit* edit = page->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        ASSERT_TRUE(GiveFocus(edit));
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    QString result;
    WhenModalOf<CSearchSheet>([&](CSearchSheet* sheet) {
        EXPECT_EQ(sheet->Tabs()->currentIndex(), 0);
        // The Catalog page: a chart's first search has the deep-sky database's sources ticked,
        // here the revised NGC/IC database alone: the fixture's objects come from no other, so
        // the four other sources are greyed.
        sheet->Tabs()->setCurrentIndex(1);
        QListWidget* catalogs = sheet->Page(1)->findChild<QListWidget*>("list453");
        ASSERT_TRUE(GiveFocus(catalogs));
        EXPECT_EQ(catalogs->currentRow(), 0);
        for (int row = 0; row < 5; ++row) {
            EXPECT_EQ(IsChecked(catalogs, row), row == 0) << row;
            EXPECT_EQ(catalogs->item(row)->flags().testFlag(Qt::ItemIsEnabled), row == 0) << row;
        }
        // The Location page: declinations from 9 N to 11 N given the wrong way round, the right
        // ascensions 5h30 to 5h40.
        sheet->Tabs()->setCurrentIndex(3);
        QWidget* page = sheet->Page(3);
        // (a click on the button's circle: a wide button takes clicks on its circle and text only)
        QRadioButton* both = page->findChild<QRadioButton*>("radio165");
        QTest::mouseClick(both, Qt::LeftButton, {}, QPoint(both->height() / 2, both->height() / 2));
        type(page, "edit214", "11");
        // The "from" declination starts south (-30): one step of its spin makes it north.
        EXPECT_EQ(page->findChild<QLabel*>("static699")->text(), "South");
        page->findChild<CUpDown*>("spin700")->Step(-1);
        EXPECT_EQ(page->findChild<QLabel*>("static699")->text(), "North");
        type(page, "edit215", "9");
        type(page, "edit683", "5");
        type(page, "edit685", "30");
        type(page, "edit212", "5");
        type(page, "edit213", "40");
        Screenshot(sheet, "search-location");
        QTest::mouseClick(sheet->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
    });
    WhenModalOf<CSearchResultsDlg>([&](CSearchResultsDlg* results) {
        result = results->MessageLabel()->text();
        EXPECT_TRUE(results->ShowButton()->isEnabled());
        QTest::mouseClick(results->findChild<QPushButton*>("button715"), Qt::LeftButton);
    });
    ASSERT_TRUE(Dispatch(cmd::MPlanningSearch));
    EXPECT_EQ(result, "4 objects match the specified search conditions.");
    EXPECT_EQ(view.m_Objects.SearchCriteria.PositionMode, 4);
    EXPECT_EQ(view.m_Objects.SearchCriteria.DecFrom, 9);
    EXPECT_EQ(view.m_Objects.SearchCriteria.DecTo, 11);
    EXPECT_EQ(view.m_Objects.SearchCriteria.RAFrom, 330);
    EXPECT_EQ(view.m_Objects.SearchCriteria.RATo, 340);
    EXPECT_EQ(view.ObjectMenu().ObjectList.size(), 4u);

    // Repeat: the sheet again on the Location page. An altitude out of range is refused and the
    // page stays; a magnitude limit that nothing passes finds nothing.
    int sheets = 0;
    WhenModalOf<CSearchSheet>([&](CSearchSheet* sheet) {
        ++sheets;
        EXPECT_EQ(sheet->Tabs()->currentIndex(), 3);
        QWidget* page = sheet->Page(3);
        QTest::mouseClick(page->findChild<QRadioButton*>("radio161"), Qt::LeftButton);
        type(page, "edit680", "95");
        QTest::mouseClick(sheet->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->Tabs()->currentIndex(), 3);
        EXPECT_EQ(messages.Count(), 1u);
        // Leaving the page with the bad value keeps it in front too.
        sheet->Tabs()->setCurrentIndex(4);
        EXPECT_EQ(sheet->Tabs()->currentIndex(), 3);
        type(page, "edit680", "12.34");
        QTest::mouseClick(page->findChild<QRadioButton*>("radio160"), Qt::LeftButton);
        sheet->Tabs()->setCurrentIndex(4);
        QWidget* magnitude = sheet->Page(4);
        QTest::mouseClick(magnitude->findChild<QRadioButton*>("radio534"), Qt::LeftButton);
        type(magnitude, "edit536", "1.5");
        QTest::mouseClick(sheet->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
    });
    WhenModalOf<CSearchResultsDlg>([&](CSearchResultsDlg* results) {
        result = results->MessageLabel()->text();
        EXPECT_FALSE(results->ShowButton()->isEnabled());
        results->reject();
    });
    EXPECT_TRUE(WaitFor([&sheets] { return sheets == 1; }));
    EXPECT_TRUE(WaitFor([&result] { return result.startsWith("No objects"); }));
    EXPECT_EQ(messages.Texts()[0], "Please enter a number between 0 and 90.");
    EXPECT_EQ(view.m_Objects.SearchCriteria.MinAltitude, 123);
    EXPECT_EQ(view.m_Objects.SearchCriteria.MagnitudeMode, 1);
    EXPECT_EQ(view.m_Objects.SearchCriteria.MagBrighterThan, 150);
    EXPECT_TRUE(view.ObjectMenu().ObjectList.empty());
}

// ---- Information and the target list ----

// The names shown in the target-list window's first column, in its order.
QStringList TargetNames(CTargetListDlg* dlg) {
    QStringList names;
    for (int i = 0; i < dlg->List()->topLevelItemCount(); ++i)
        names << dlg->List()->topLevelItem(i)->text(0);
    return names;
}

// Information from the deep-sky and asteroid dialogs opens the object's window; its Add to target
// list command files the object in the target list and says so.
TEST_F(SearchChartView, InformationButtonsOpenTheObjectsWindows) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    std::vector<std::pair<CInfoWindow::Kind, std::string>> shown;
    CInfoWindow::SetScript([&shown](CInfoWindow& window) {
        shown.emplace_back(window.GetKind(), window.Name);
        if (window.GetKind() == CInfoWindow::Kind::DeepSky) window.OnAddToTargetList();
        return static_cast<int>(QDialog::Rejected);
    });
    CFindDeepSkyDlg::RememberedType = 0;
    WhenModalOf<CFindDeepSkyDlg>([](CFindDeepSkyDlg* dlg) {
        ASSERT_TRUE(GiveFocus(dlg->NameBox()));
        QTest::keyClicks(dlg->NameBox()->lineEdit(), "ngc 3");
        QTest::mouseClick(dlg->findChild<QPushButton*>("button324"), Qt::LeftButton);
    });
    ASSERT_TRUE(Dispatch(cmd::MSearchDeepSkyCatNumber));
    Flush();
    // Eros, third by number, by a click on its row.
    WhenModalOf<CFindSmallBodyDlg>([](CFindSmallBodyDlg* dlg) {
        QTreeWidget* list = dlg->List();
        ASSERT_EQ(list->topLevelItem(2)->text(0), "Eros");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(2)).center());
        QTest::mouseClick(dlg->findChild<QPushButton*>("button324"), Qt::LeftButton);
    });
    ASSERT_TRUE(Dispatch(cmd::MSearchAsteroid));
    Flush();
    CInfoWindow::SetScript({});

    const std::vector<std::pair<CInfoWindow::Kind, std::string>> expected = {
        {CInfoWindow::Kind::DeepSky, "NGC 3"}, {CInfoWindow::Kind::Asteroid, "Eros"}};
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "The object \"NGC 3\" has been added to the\ntarget list \"Untitled\".");
    std::string name;
    int type = 0, day = 0, month = 0, year = 0;
    bool observed = true;
    ASSERT_TRUE(app->TargetList.GetFirst(name, type, observed, day, month, year));
    EXPECT_EQ(name, "NGC 3");
    EXPECT_FALSE(observed);
    EXPECT_FALSE(app->TargetList.GetNext(name, type, observed, day, month, year));
    app->TargetList.Reset();
}

// The asteroid dialog's Target list button and the search results' Show button open the target
// list window filled with what they found: the selected asteroids when two or more are selected,
// else all of them; every match of the search.
TEST_F(SearchChartView, TargetListButtonsFillTheTargetListWindow) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = *chart;
    struct Case {
        std::vector<int> rows;  // clicked with Ctrl, in the dialog's number order
        QStringList expected;   // the window sorts by name
    };
    const Case cases[] = {
        {{0, 2}, {"Ceres", "Eros"}},
        {{1}, {"2010 AB123", "Ceres", "Eros", "Vesta"}},
    };
    for (const Case& c : cases) {
        WhenModalOf<CFindSmallBodyDlg>([&c](CFindSmallBodyDlg* dlg) {
            QTreeWidget* list = dlg->List();
            list->clearSelection();
            for (int row : c.rows)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  list->visualItemRect(list->topLevelItem(row)).center());
            ASSERT_EQ(list->selectedItems().size(), static_cast<qsizetype>(c.rows.size()));
            QTest::mouseClick(dlg->findChild<QPushButton*>("button725"), Qt::LeftButton);
        });
        QStringList names;
        WhenModalOf<CTargetListDlg>([&names](CTargetListDlg* dlg) {
            names = TargetNames(dlg);
            dlg->reject();
        });
        ASSERT_TRUE(Dispatch(cmd::MSearchAsteroid));
        Flush();
        EXPECT_EQ(names, c.expected);
        ASSERT_EQ(view.ObjectMenu().ObjectList.size(), static_cast<size_t>(c.expected.size()));
        for (const auto& entry : view.ObjectMenu().ObjectList)
            EXPECT_EQ(entry.Type, 102) << entry.Name;
    }

    // The search over the revised NGC/IC objects: all six match; Show opens the window with them.
    CSearchSheet::RememberedPage = 0;
    WhenModalOf<CSearchSheet>([](CSearchSheet* sheet) {
        sheet->Tabs()->setCurrentIndex(1);
        QListWidget* catalogs = sheet->Page(1)->findChild<QListWidget*>("list453");
        ASSERT_TRUE(GiveFocus(catalogs));
        if (!IsChecked(catalogs, 0)) QTest::keyClick(catalogs, Qt::Key_Space);
        QTest::mouseClick(sheet->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
    });
    WhenModalOf<CSearchResultsDlg>([](CSearchResultsDlg* results) {
        ASSERT_TRUE(results->ShowButton()->isEnabled());
        QTest::mouseClick(results->ShowButton(), Qt::LeftButton);
    });
    QStringList names;
    WhenModalOf<CTargetListDlg>([&names](CTargetListDlg* dlg) {
        names = TargetNames(dlg);
        dlg->reject();
    });
    ASSERT_TRUE(Dispatch(cmd::MPlanningSearch));
    Flush();
    EXPECT_EQ(names, (QStringList{"NGC 1", "NGC 2", "NGC 3", "NGC 4", "NGC 9", "Vesta"}));
    app->TargetList.Reset();
}

// Planning > Target List, Edit > Add on the chart: a name found is filed as the catalogues write
// it ("ngc1" as NGC 1, the start of one common name as that name, a planet or an asteroid under
// its own name); a name nothing finds is asked about, and Yes files it as typed, of unknown type.
TEST_F(SearchChartView, AddingATargetFilesItUnderTheCataloguesSpelling) {
    CMapView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(app->TargetList.New());
    struct Case {
        const char* typed;
        const char* filed;
        const char* type;
    } const cases[] = {
        {"ngc1", "NGC 1", "Galaxy"},
        {"far", "Far Galaxy", "Galaxy"},
        {"MARS", "Mars", "Planet"},
        {"eros", "Eros", "Asteroid"},
        {"My Own Object", "My Own Object", "Unknown"},
    };
    QStringList names, types;
    WhenModalOf<CTargetListDlg>([&](CTargetListDlg* window) {
        for (const Case& c : cases) {
            // Yes to the question about a name nothing finds (the first message then).
            if (std::string(c.type) == "Unknown") messages.Answer(MsgAnswer::Yes);
            bool typed = false;
            WhenModalOf<CTargetEntryDlg>([&](CTargetEntryDlg* entry) {
                QTest::keyClicks(QApplication::focusWidget(), c.typed);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                if (entry->isVisible()) {
                    ADD_FAILURE() << "the entry dialog stayed open for " << c.typed;
                    entry->reject();
                }
                typed = true;
            });
            // Edit > Add by its keys on the focused list.
            WhenPopup([](QWidget* popup) { QTest::keyClick(popup, Qt::Key_A); });
            ASSERT_TRUE(GiveFocus(window->List()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
            EXPECT_TRUE(WaitFor([&] { return typed && QApplication::activeModalWidget() == window; }))
                << c.typed;
        }
        for (int i = 0; i < window->List()->topLevelItemCount(); ++i) {
            names << window->List()->topLevelItem(i)->text(0);
            types << window->List()->topLevelItem(i)->text(1);
        }
        window->reject();
    });
    ASSERT_TRUE(Dispatch(cmd::MPlanningTargetList));
    Flush();
    for (const Case& c : cases) {
        const qsizetype row = names.indexOf(c.filed);
        ASSERT_GE(row, 0) << c.typed << " filed as " << names.join(", ").toStdString();
        EXPECT_EQ(types[row], c.type) << c.typed;
    }
    EXPECT_EQ(names.size(), 5);
    // One question, about the name nothing finds.
    std::vector<std::string> questions;
    for (const MessageRequest& m : messages.Messages())
        if (m.icon == MsgIcon::Question) questions.push_back(m.text);
    EXPECT_EQ(questions, (std::vector<std::string>{"The object \"My Own Object\" could not be found\nin the "
                                                   "program's catalogs.\nAdd it to the list anyway?"}));
    app->TargetList.Reset();
}

}  // namespace
