// The satellite windows offscreen, with real clicks and keys where the user would use them: the
// satellite list and the elements report, the pass sheet's table (units, summary, copied text after
// the columns were dragged), saving a table (the replace question of a typed name, a file that
// cannot be made or written), the display dialog's sorting and check marks, the chart's pass layer
// (marks at whole minutes, colour modes, hit test) and the ground-track map's pixels.
#include "AstroHelpers.h"
#include "DeviceMetrics.h"
#include "FileSizeLimit.h"
#include "Format.h"
#include "LabelMnemonics.h"
#include "ListTable.h"
#include "MapProjection.h"
#include "MessageRecorder.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "ReportRichEditCtrl.h"
#include "SatelliteElementsDlg.h"
#include "SatelliteGndTrkSheet.h"
#include "SatelliteListDlg.h"
#include "SatelliteManager.h"
#include "SatelliteObserver.h"
#include "SatellitePassDisplayDlg.h"
#include "SatellitePassLayer.h"
#include "SatellitePassSheet.h"
#include "SatelliteReportTable.h"
#include "SaveDialogInput.h"
#include "SolarSystem.h"
#include "TestAngles.h"
#include "TestEnvironment.h"
#include "Utility.h"
#include "WindowFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

namespace {

const char* const kIss =
    "ISS (ZARYA)\n"
    "1 25544U 98067A   18020.50000000  .00002182  00000-0  40864-4 0  9990\n"
    "2 25544  51.6412 247.4627 0006703 130.5360 325.0288 15.54190080 95413\n";

std::string GpredictFile() {
    return SourceRoot() + "/satellites/tests/data/gpredict-2018.tle";
}

// The ISS's elements, read from a file of their own in a scratch folder.
std::vector<SatelliteElements> IssElements(const char* folder) {
    std::vector<SatelliteElements> sats;
    const std::string path = MakeScratchFolder(folder) + "/iss.txt";
    std::ofstream(path) << kIss;
    EXPECT_TRUE(ReadTleFile(path, sats));
    return sats;
}

std::unique_ptr<CObserverDoc> Greenwich() {
    auto doc = std::make_unique<CObserverDoc>();
    doc->SetLatitude(51.4769);
    doc->SetLongitude(0.0005);
    doc->SetTimeDifference(0);
    doc->SetDST(0);
    doc->SetTime(0, 0, 12, 20, 1, 2018);
    return doc;
}

FontTable Fonts() {
    FontTable fonts;
    for (LogFont& f : fonts) {
        f.height = 9;
        f.faceName = "DejaVu Sans";
    }
    return fonts;
}

void ClickItem(QTreeWidget* list, QTreeWidgetItem* item, bool twice = false) {
    list->scrollToItem(item);
    const QRect rect = list->visualItemRect(item);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void ClickHeader(QTreeWidget* list, int column) {
    QHeaderView* header = list->header();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// Load Elements' file dialog shows the .tle files first (in either case) and starts in the folder
// last used, else in the user's documents folder; a table's Save starts there too.
TEST(SatelliteListWindow, FileDialogsStartInTheUsersFoldersWithTheElementFilesFirst) {
    ScratchUserFolders user;
    AppProfile().DeleteKey("Paths", "SatelliteTLE");
    AppProfile().DeleteKey("Paths", "Reports");
    CSatelliteListDlg dialog("", {}, Fonts()[0], Fonts()[1]);
    auto seen = NoteNextFileDialog();
    dialog.OnOpen();
    ASSERT_TRUE(seen->opened);
    EXPECT_EQ(seen->folder.toStdString(), user.Documents);
    ASSERT_FALSE(seen->filters.isEmpty());
    EXPECT_EQ(seen->filters.front(), "TLE Files (*.tle *.TLE)");
    EXPECT_EQ(seen->filter, seen->filters.front()) << "shown first";

    const std::string kept = MakeScratchFolder("elements");
    WriteProfileString("Paths", "SatelliteTLE", kept);
    seen = NoteNextFileDialog();
    dialog.OnOpen();
    EXPECT_EQ(seen->folder.toStdString(), kept);

    seen = NoteNextFileDialog();
    EXPECT_TRUE(AskReportFile(nullptr).empty());
    ASSERT_TRUE(seen->opened);
    EXPECT_EQ(seen->folder.toStdString(), user.Documents);
}

TEST(SatelliteListWindow, ListsUpToTheBlankLineAndShowsElements) {
    const std::string path = MakeScratchFolder("list") + "/visual.txt";
    {
        std::ofstream out(path);
        for (int i = 0; i < 3; ++i)
            out << kIss;
        out << "\n" << kIss;
    }
    CSatelliteListDlg dialog("", {}, Fonts()[0], Fonts()[1]);
    EXPECT_EQ(dialog.windowTitle(), "Satellite List");
    ASSERT_TRUE(dialog.ReadTleFile(path));
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 3);
    EXPECT_EQ(dialog.windowTitle(), "Satellite List - visual.txt");
    // A file that cannot be opened leaves the list as it was.
    EXPECT_FALSE(dialog.ReadTleFile(path + ".none"));
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 3);
    CMessageRecorder messages;
    dialog.ShowElements();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please select a satellite from the list."});

    // A double-click opens the elements report.
    dialog.show();
    std::string report;
    WhenModalOf<CSatelliteElementsDlg>([&report](CSatelliteElementsDlg* d) {
        report = d->Report()->toPlainText().toStdString();
        d->accept();
    });
    ClickItem(dialog.List(), dialog.List()->topLevelItem(1));
    ClickItem(dialog.List(), dialog.List()->topLevelItem(1), true);
    EXPECT_NE(report.find("NORAD catalog number: 25544"), std::string::npos) << report;
}

TEST(SatelliteListWindow, ElementsReportShowsTheFilesMeanMotion) {
    const SatelliteElements e =
        ParseTle("TEST SAT", "1 12345U 98067A   18020.50000000  .00002182  00000-0  40864-4 0  9990",
                 "2 12345  51.6412 247.4627 0006703 130.5360 325.0288 15.50000000 95413");
    CSatelliteElementsDlg dialog(e, Fonts()[0], Fonts()[1]);
    const QString text = dialog.Report()->toPlainText();
    EXPECT_TRUE(text.contains("Mean motion: 15.50000000 revs/day")) << text.toStdString();
    EXPECT_TRUE(text.contains("Epoch of element set: 20-Jan-2018 12:00:00 UT")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Inclination: 51.6412\xc2\xb0"))) << text.toStdString();
    EXPECT_TRUE(text.contains("Eccentricity: 0.0006703"));
}

class PassSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppProfile().DeleteSection("EarthSat");
        ASSERT_TRUE(ReadTleFile(GpredictFile(), satellites));
        observer = Greenwich();
        settings.PassVisiblePasses = 0;
        settings.PassMinAltFlag = 0;
        settings.PassDuration = 2;
    }
    int Index(const std::string& name) const {
        for (size_t i = 0; i < satellites.size(); ++i)
            if (satellites[i].name == name) return static_cast<int>(i);
        return -1;
    }
    std::vector<SatelliteElements> satellites;
    std::unique_ptr<CObserverDoc> observer;
    CSolarSystem solar;
    SatelliteSettings settings;
};

TEST_F(PassSheetTest, TableInUnitsSummaryAndCopiedTextAfterDraggedColumns) {
    CSatellitePassSheet sheet(satellites, *observer, solar, settings, Index("ISS (ZARYA)"), 2018, 1, 20,
                              Fonts());
    sheet.show();
    CMessageRecorder messages;
    // Without a selected satellite the select page stays.
    sheet.SatelliteList()->clearSelection();
    sheet.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
    EXPECT_EQ(messages.Count(), 1u);
    QTreeWidgetItem* iss = sheet.SatelliteList()->findItems("ISS (ZARYA)", Qt::MatchExactly).value(0);
    ASSERT_NE(iss, nullptr);
    ClickItem(sheet.SatelliteList(), iss);
    sheet.Tabs()->setCurrentIndex(1);
    ASSERT_EQ(sheet.Tabs()->currentIndex(), 1);
    EXPECT_EQ(sheet.windowTitle(), "Passes of ISS (ZARYA) 20 Jan 2018 to 22 Jan 2018");

    QTreeWidget* table = sheet.Table()->List();
    const auto rows = [table] {
        std::vector<QStringList> out;
        for (int i = 0; i < table->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells << table->topLevelItem(i)->text(c);
            out.push_back(cells);
        }
        return out;
    };
    // Summary: each pass is its name row and at most three positions.
    const int passes = static_cast<int>(PassHeaders(sheet.Passes()).size());
    ASSERT_GT(passes, 5);
    int names = 0;
    for (const QStringList& r : rows())
        names += r[0] == "ISS (ZARYA)";
    EXPECT_EQ(names, passes);
    EXPECT_LE(static_cast<int>(rows().size()), 4 * passes);
    EXPECT_GE(static_cast<int>(rows().size()), 3 * passes);
    // All positions, in km/h: whole numbers.
    WriteProfileInt("EarthSat", "SatSpeed", 1);
    QTest::mouseClick(sheet.AllPositionsButton(), Qt::LeftButton);
    const auto all = rows();
    EXPECT_GT(all.size(), static_cast<size_t>(20 * passes));
    EXPECT_FALSE(all[1][4].contains('.'));
    // Miles per second: three decimals.
    WriteProfileInt("EarthSat", "SatSpeed", 2);
    QTest::mouseClick(sheet.SummaryButton(), Qt::LeftButton);
    const QString rate = rows()[1][4];
    EXPECT_EQ(rate.size() - rate.indexOf('.') - 1, 3) << rate.toStdString();

    // Drag the time column to the end: the copied text keeps the table's own order.
    table->header()->moveSection(0, 5);
    sheet.CopyToClipboard();
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    ASSERT_GT(lines.size(), 5);
    EXPECT_EQ(lines[0], sheet.windowTitle());
    EXPECT_TRUE(lines[1].isEmpty());
    int widest = 4;  // "Time"
    for (const QStringList& r : rows())
        widest = std::max(widest, static_cast<int>(r[0].size()));
    EXPECT_TRUE(lines[2].startsWith("Time"));
    EXPECT_EQ(lines[2].indexOf("Alt"), widest + 2);
    EXPECT_EQ(lines[3].indexOf("---", 5), widest + 2);
    EXPECT_TRUE(lines[3].startsWith("---- "));
    EXPECT_TRUE(lines[4].startsWith("ISS (ZARYA)"));
    sheet.reject();
    // The columns were saved with their new order.
    EXPECT_EQ(
        GetProfileString("EarthSat", "PassCol0").substr(GetProfileString("EarthSat", "PassCol0").find(' ')),
        " 5");

    // Forward by the period.
    const double first = sheet.Passes()[0].time;
    sheet.StepForward();
    EXPECT_NEAR(sheet.Passes()[0].time, first + 2, 0.1);
}

// A fresh installation has no element file: the select pages of both sheets say how to get one,
// under the empty list and when the user moves on without a satellite.
// No satellites, for as long as a sheet keeps a reference to them.
const std::vector<SatelliteElements>& NoElements() {
    static const std::vector<SatelliteElements> none;
    return none;
}

struct NoSatellitesCase {
    const char* label;
    std::function<std::unique_ptr<QDialog>(CObserverDoc&, CSolarSystem&, const SatelliteSettings&)> open;
    const char* address;  // the download address of the profile; empty when none is set
    const char* expectedFrom;
};

class NoSatellites : public PassSheetTest, public ::testing::WithParamInterface<NoSatellitesCase> {};

TEST_P(NoSatellites, TheSelectPageSaysHowToGetElements) {
    const NoSatellitesCase& c = GetParam();
    AppProfile().DeleteSection("Download");
    if (*c.address) WriteProfileString("Download", "URLSatellite", c.address);
    std::unique_ptr<QDialog> sheet = c.open(*observer, solar, settings);
    sheet->show();
    ASSERT_TRUE(WaitUntil([&] { return sheet->isVisible(); }));
    const std::string expected =
        std::string(
            "No satellites are loaded: their orbits come from a file of two-line elements.\n"
            "Open one with Tools > Satellites > Load Elements..., or download current elements\n"
            "with Tools > Download Data... (Download Satellites)") +
        c.expectedFrom;
    auto* note = sheet->findChild<QLabel*>("noSatellites");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QString::fromStdString(expected).replace('\n', ' '));
    // The note has its own lines below the empty list, none of them under the list or cut off.
    FlushEvents();
    const QStringList faults = FitFindings(sheet.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();

    // A click on the next page's tab: the sheet stays on the select page and says it again.
    CMessageRecorder messages;
    auto* tabs = sheet->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 0);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], expected);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
    sheet->reject();
    AppProfile().DeleteSection("Download");
}

INSTANTIATE_TEST_SUITE_P(
    BothSheets, NoSatellites,
    ::testing::Values(
        NoSatellitesCase{"PassesWithAnAddress",
                         [](CObserverDoc& o, CSolarSystem& s, const SatelliteSettings& settings) {
                             return std::make_unique<CSatellitePassSheet>(NoElements(), o, s, settings, -1,
                                                                          2018, 1, 20, Fonts());
                         },
                         "https://example.org/elements/visual.txt",
                         ",\nwhich takes them from https://example.org/elements/visual.txt"},
        NoSatellitesCase{"PassesWithoutAnAddress",
                         [](CObserverDoc& o, CSolarSystem& s, const SatelliteSettings& settings) {
                             return std::make_unique<CSatellitePassSheet>(NoElements(), o, s, settings, -1,
                                                                          2018, 1, 20, Fonts());
                         },
                         "", ";\nits address is set in File > Preferences > Download Addresses..."},
        NoSatellitesCase{"GroundTrack",
                         [](CObserverDoc& o, CSolarSystem&, const SatelliteSettings& settings) {
                             return std::make_unique<CSatelliteGndTrkSheet>(NoElements(), o, settings, -1,
                                                                            2018, 1, 20, 18, 0, Fonts(),
                                                                            kColourModeNormal);
                         },
                         "", ";\nits address is set in File > Preferences > Download Addresses..."}),
    [](const ::testing::TestParamInfo<NoSatellitesCase>& info) { return std::string(info.param.label); });

// With satellites the note is not shown.
TEST_F(PassSheetTest, WithSatellitesTheSelectPageShowsNoNote) {
    CSatellitePassSheet sheet(satellites, *observer, solar, settings, Index("ISS (ZARYA)"), 2018, 1, 20,
                              Fonts());
    sheet.show();
    ASSERT_TRUE(WaitUntil([&] { return sheet.isVisible(); }));
    auto* note = sheet.findChild<QLabel*>("noSatellites");
    EXPECT_TRUE(note == nullptr || !note->isVisible());
}

TEST_F(PassSheetTest, DisplayDialogSortsByNameTwiceKeepingCheckMarks) {
    SatellitePassList list;
    const auto add = [&](int satellite, double time, bool selected) {
        SatellitePassRecord h;
        h.time = time;
        h.satellite = satellite;
        h.countOrState = -1;
        h.selected = selected;
        list.push_back(h);
        h.countOrState = 0;
        list.push_back(h);
    };
    const int a = Index("NOAA 19"), b = Index("hst") < 0 ? Index("HST") : Index("hst"),
              c = Index("ISS (ZARYA)");
    add(a, 2458139.3, false);
    add(b, 2458139.1, true);
    add(c, 2458139.2, false);
    CSatellitePassDisplayDlg dialog(satellites, list, 60, 0, Fonts()[kFontReportText]);
    dialog.show();
    // Every caption reads as written, its mnemonic underlined rather than shown as "&".
    EXPECT_TRUE(LabelsShowingAmpersand(&dialog).isEmpty())
        << LabelsShowingAmpersand(&dialog).join(", ").toStdString();
    QTreeWidget* view = dialog.List();
    const auto order = [view] {
        QStringList names;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            names << view->topLevelItem(i)->text(0) +
                         (view->topLevelItem(i)->checkState(0) == Qt::Checked ? "*" : "");
        return names;
    };
    EXPECT_EQ(order(), (QStringList{"HST*", "ISS (ZARYA)", "NOAA 19"}));  // by start time
    ClickHeader(view, 0);
    ClickHeader(view, 0);
    EXPECT_EQ(order(), (QStringList{"NOAA 19", "ISS (ZARYA)", "HST*"}));
    // The space bar flips the current row's mark.
    view->setCurrentItem(view->topLevelItem(1));
    ASSERT_TRUE(GiveFocus(view));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(order(), (QStringList{"NOAA 19", "ISS (ZARYA)*", "HST*"}));
    dialog.accept();
    const SatellitePassList& out = dialog.Passes();
    EXPECT_EQ(out[0].selected, 0);
    EXPECT_EQ(out[2].selected, 1);
    EXPECT_EQ(out[4].selected, 1);
    dialog.SelectAll(false);
    EXPECT_EQ(order(), (QStringList{"NOAA 19", "ISS (ZARYA)", "HST"}));
}

// ---- The chart's pass layer ----

class PassLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        observer = Greenwich();
        std::vector<SatelliteElements> sats;
        const std::string path = MakeScratchFolder("layer") + "/iss.txt";
        std::ofstream(path) << kIss;
        manager.SetTleFile(path);
        // The ISS's passes of 20 January 2018 at Greenwich, every 15 seconds.
        CSgp4PassModel model(manager.m_Satellites, ObserverGeodeticPoint(*observer));
        PassSearchSettings settings;
        settings.visibleOnly = false;
        settings.minAltitudeFlag = true;
        settings.minAltitudeDeg = 30;
        CSatellitePassSearch search(model, manager.m_Satellites, settings);
        SatellitePassList list;
        search.SearchSelected(0, 2458138.5, 1, {}, list);
        ASSERT_FALSE(list.empty());
        list[0].selected = 1;
        const size_t n = static_cast<size_t>(-list[0].countOrState);
        list.resize(n + 1);
        // The chart centred on the pass's highest position.
        size_t top = 1;
        for (size_t i = 1; i <= n; ++i)
            if (list[i].altitude > list[top].altitude) top = i;
        double ra = list[top].ra, dec = list[top].dec;
        observer->SetTime(0, 0, 12, 20, 1, 2018);
        PrecessRADecAt(list[top].time, *observer, ra, dec, 1);
        projection = CMapProjection(1, ra, dec, 60);
        projection.m_CentreMode = CMapProjection::kCentreFree;
        DeviceMetrics dc;
        dc.widthPixels = 800;
        dc.heightPixels = 800;
        projection.FitToRect(dc, 800, 800);
        projection.m_RA2000 = ra;
        projection.m_Dec2000 = dec;
        manager.m_Settings.PassDisplayInterval = 60;
        manager.TakePasses(list);
        manager.MakePlotTracks(*observer, projection);
        layer.Rebuild(manager, projection);
    }
    QImage Draw(int mode) {
        QImage image(800, 800, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        QPainter painter(&image);
        const ColourEntry line{1, RGBColour(0, 0, 255), kPenSolid, 0};
        const ColourEntry mark{1, RGBColour(0, 160, 0), kPenSolid, 0};
        const ColourEntry text{0, RGBColour(200, 0, 200), kPenSolid, 0};
        layer.Draw(painter, *observer, line, mark, text, Fonts()[kFontSatelliteTrackLabels], mode);
        return image;
    }
    std::unique_ptr<CObserverDoc> observer;
    CSatelliteManager manager;
    CSatellitePassLayer layer;
    CMapProjection projection{1, 0, 0, 60};
};

TEST_F(PassLayerTest, TrackNameDateAndMarksAtWholeMinutes) {
    ASSERT_TRUE(layer.HasTracks());
    const SatellitePassTrack& track = layer.Tracks()[0];
    ASSERT_GT(track.points.size(), 10u);
    std::vector<double> jds;
    for (const SatellitePassPoint& p : track.points)
        jds.push_back(p.realPoint ? p.jd : -1);
    const std::vector<TimeMark> marks = PassTimeMarks(jds, observer->TimeDifference(), 60);
    ASSERT_GT(marks.size(), 2u);
    // Every mark falls on the first position on the chart at or after a whole minute: on the
    // minute itself unless the track just came back onto the chart.
    int onTheMinute = 0;
    for (const TimeMark& m : marks) {
        const long long s = std::llround(track.points[m.index].jd * 86400.0 + 43200.0);
        onTheMinute += s % 60 == 0;
        for (size_t i = 0; i < m.index; ++i)
            if (track.points[i].realPoint) {
                const long long before = std::llround(track.points[i].jd * 86400.0 + 43200.0);
                EXPECT_FALSE(before / 60 == s / 60 && m.index > 0 && before < s && i + 1 == m.index)
                    << m.label;
            }
        EXPECT_EQ(m.label.size() == 5, s % 60 == 0) << m.label;
    }
    EXPECT_GE(onTheMinute, static_cast<int>(marks.size()) - 1);
    const QImage image = Draw(kColourModeNormal);
    const QRect inside = image.rect().adjusted(10, 10, -10, -10);
    std::vector<const SatellitePassPoint*> shown;
    for (const TimeMark& m : marks)
        if (inside.contains(track.points[m.index].sx, track.points[m.index].sy))
            shown.push_back(&track.points[m.index]);
    ASSERT_GT(shown.size(), 2u);
    int lines = 0, crosses = 0, texts = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            lines += p == qRgb(0, 0, 255);
            crosses += p == qRgb(0, 160, 0);
            texts += p == qRgb(200, 0, 200) || (qRed(p) > 100 && qBlue(p) > 100 && qGreen(p) < 100);
        }
    EXPECT_GT(lines, 100);
    EXPECT_GE(crosses, static_cast<int>(shown.size()) * 8);
    EXPECT_GT(texts, 50);
    // The cross of the first mark is drawn at its position.
    EXPECT_EQ(image.pixel(shown[0]->sx + 3, shown[0]->sy), qRgb(0, 160, 0));
}

TEST_F(PassLayerTest, MonoIsBlackNightIsRedAndHitTestReachesATenthOfAnInch) {
    for (int mode : {kColourModeMono, kColourModeRed}) {
        const QImage image = Draw(mode);
        int other = 0, drawn = 0;
        const QRgb want = mode == kColourModeMono ? qRgb(0, 0, 0) : qRgb(255, 0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (p == qRgb(255, 255, 255)) continue;
                ++drawn;
                // Antialiased text blends with white; its hue stays the mode's.
                const bool ok = mode == kColourModeMono ? qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)
                                                        : qGreen(p) == qBlue(p) && qRed(p) >= qGreen(p);
                other += !ok;
            }
        EXPECT_GT(drawn, 100);
        EXPECT_EQ(other, 0) << mode << " " << std::hex << want;
    }
    const SatellitePassTrack& track = layer.Tracks()[0];
    // A copy: the point is hit again after ClearTracks has freed the track.
    const SatellitePassPoint p = track.points[track.points.size() / 2];
    DeviceMetrics dc;  // 96 pixels per inch: a reach of 9 pixels
    double ra = 0, dec = 0;
    std::string name;
    EXPECT_EQ(layer.HitTest(dc, p.sx + 1, p.sy, projection, ra, dec, name), p.jd);
    EXPECT_EQ(name, "ISS (ZARYA)");
    double ra0 = 0, dec0 = 0;
    projection.PlaneToSkyOfDate(p.x, p.y, ra0, dec0);
    EXPECT_DOUBLE_EQ(ra, ra0);
    EXPECT_GT(layer.HitTest(dc, p.sx, p.sy + 9, projection, ra, dec, name), 0);
    // Beyond the reach on either axis, and far from every point, nothing.
    double nearest = 1e9;
    for (const SatellitePassPoint& q : track.points)
        nearest = std::min(nearest, std::hypot(q.sx - (p.sx + 60.0), q.sy - (p.sy + 60.0)));
    if (nearest > 15) {
        EXPECT_EQ(layer.HitTest(dc, p.sx + 60, p.sy + 60, projection, ra, dec, name), -1.0);
        EXPECT_TRUE(name.empty());
    }
    // Clearing leaves nothing to hit; the next rebuild restores the manager's tracks.
    layer.ClearTracks();
    EXPECT_FALSE(layer.HasTracks());
    EXPECT_EQ(layer.HitTest(dc, p.sx, p.sy, projection, ra, dec, name), -1.0);
    layer.Rebuild(manager, projection);
    EXPECT_TRUE(layer.HasTracks());
}

// ---- The ground-track table ----

TEST(GroundTrackTable, ARevolutionLaterAndBackGivesTheSameTable) {
    AppProfile().DeleteSection("EarthSat");
    const std::vector<SatelliteElements> sats = IssElements("table");
    ASSERT_EQ(sats.size(), 1u);
    auto observer = Greenwich();
    SatelliteSettings settings;
    CSatelliteGndTrkSheet sheet(sats, *observer, settings, 0, 2018, 1, 20, 12, 0, Fonts(), kColourModeNormal);
    sheet.show();
    sheet.Tabs()->setCurrentIndex(1);
    ASSERT_EQ(sheet.Tabs()->currentIndex(), 1);
    EXPECT_EQ(sheet.windowTitle(), "Ground track of ISS (ZARYA) 20 Jan 2018");
    QTreeWidget* table = sheet.Table()->List();
    const auto text = [table] {
        QStringList rows;
        for (int i = 0; i < table->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells << table->topLevelItem(i)->text(c);
            rows << cells.join('|');
        }
        return rows;
    };
    const QStringList before = text();
    // One revolution of a 92-minute orbit: 93 minutes every minute, and the end's second of slack.
    EXPECT_EQ(before.size(), static_cast<int>(sats[0].period) + 2);
    EXPECT_TRUE(before[0].startsWith("20 Jan 2018 12:00|"));
    QTest::mouseClick(sheet.findChild<QPushButton*>("tableLater"), Qt::LeftButton);
    EXPECT_TRUE(text() != before);
    EXPECT_TRUE(text()[0].startsWith("20 Jan 2018 13:33|")) << text()[0].toStdString();
    QTest::mouseClick(sheet.findChild<QPushButton*>("tableEarlier"), Qt::LeftButton);
    EXPECT_TRUE(text() == before);
}

// ---- What both sheets' tables share ----

// A sheet's table page: the rows keep the order they were made in (a click on a column title sorts
// nothing), Save writes the caption, an empty line, the titles, the dashes and the rows with "\n",
// Copy the same text with "\r\n", and closing the sheet keeps the six columns' layout.
template <class Sheet>
void CheckTablePage(Sheet& sheet, const std::string& keyFormat) {
    AppProfile().DeleteSection("EarthSat");
    sheet.show();
    sheet.Tabs()->setCurrentIndex(1);
    ASSERT_EQ(sheet.Tabs()->currentIndex(), 1);
    QTreeWidget* table = sheet.Table()->List();
    const auto firstCells = [table] {
        QStringList cells;
        for (int i = 0; i < table->topLevelItemCount(); ++i)
            cells << table->topLevelItem(i)->text(0);
        return cells;
    };
    const QStringList before = firstCells();
    ASSERT_GT(before.size(), 3);
    ClickHeader(table, 1);
    EXPECT_EQ(firstCells(), before);

    const std::string path = MakeScratchFolder("table-page") + "/table.txt";
    ASSERT_TRUE(sheet.SaveToFile(path));
    std::ifstream in(path, std::ios::binary);
    const QString saved = QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_FALSE(saved.contains('\r'));
    const QStringList lines = saved.split('\n');
    ASSERT_GT(lines.size(), 5);
    EXPECT_EQ(lines[0], sheet.windowTitle());
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_TRUE(lines[2].startsWith("Time  "));
    EXPECT_TRUE(lines[3].startsWith("----  "));
    EXPECT_TRUE(lines[4].startsWith(before[0])) << lines[4].toStdString();
    sheet.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), QString(saved).replace("\n", "\r\n"));

    sheet.reject();
    for (int column = 0; column < 6; ++column)
        EXPECT_FALSE(GetProfileString("EarthSat", StrFormat(keyFormat.c_str(), column)).empty()) << column;
}

TEST(SatelliteTables, RowOrderSavedAndCopiedTextAndColumnLayout) {
    const std::vector<SatelliteElements> sats = IssElements("tables");
    ASSERT_EQ(sats.size(), 1u);
    auto observer = Greenwich();
    CSolarSystem solar;
    SatelliteSettings settings;
    settings.PassVisiblePasses = 0;
    {
        SCOPED_TRACE("passes");
        CSatellitePassSheet sheet(sats, *observer, solar, settings, 0, 2018, 1, 20, Fonts());
        CheckTablePage(sheet, "PassCol%1d");
    }
    {
        SCOPED_TRACE("ground track");
        CSatelliteGndTrkSheet sheet(sats, *observer, settings, 0, 2018, 1, 20, 12, 0, Fonts(),
                                    kColourModeNormal);
        CheckTablePage(sheet, "GndTrkCol%1d");
    }
}

// ---- Saving a table to a file ----

// The Save button's dialog gives a typed name its ".txt" before it looks for the file: typing
// "passes" where passes.txt exists asks before replacing it. No keeps the file and the dialog
// (which the user then cancels); Yes replaces the file with the table.
template <class Sheet>
void CheckSaveAsksBeforeReplacing(Sheet& sheet, const char* folderName) {
    const std::string folder = MakeScratchFolder(folderName);
    const std::string path = folder + "/passes.txt";
    std::ofstream(path) << "kept\n";
    WriteProfileString("Paths", "Reports", folder);
    sheet.show();
    sheet.Tabs()->setCurrentIndex(1);
    ASSERT_EQ(sheet.Tabs()->currentIndex(), 1);
    auto* save = sheet.template findChild<QPushButton*>("save");
    ASSERT_NE(save, nullptr);
    const auto contents = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    CMessageRecorder messages;

    auto run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "passes", QMessageBox::No);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(run->opened);
    EXPECT_EQ(run->question.toStdString(), "passes.txt already exists.\nDo you want to replace it?");
    EXPECT_TRUE(run->stayedOpen);
    EXPECT_TRUE(contents() == "kept\n") << "replaced by " << contents().substr(0, contents().find('\n'));

    run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "passes", QMessageBox::Yes);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(run->question.toStdString(), "passes.txt already exists.\nDo you want to replace it?");
    EXPECT_FALSE(run->stayedOpen);
    EXPECT_EQ(QString::fromStdString(contents()).section('\n', 0, 0), sheet.windowTitle());
    EXPECT_FALSE(std::filesystem::exists(folder + "/passes")) << "no file under the name as typed";
    EXPECT_EQ(messages.Count(), 0u);
    sheet.reject();
}

TEST(SatelliteTables, SaveAsksBeforeReplacingTheFileWithTheTextExtension) {
    const std::vector<SatelliteElements> sats = IssElements("save-asks");
    ASSERT_EQ(sats.size(), 1u);
    auto observer = Greenwich();
    CSolarSystem solar;
    SatelliteSettings settings;
    settings.PassVisiblePasses = 0;
    {
        SCOPED_TRACE("passes");
        CSatellitePassSheet sheet(sats, *observer, solar, settings, 0, 2018, 1, 20, Fonts());
        CheckSaveAsksBeforeReplacing(sheet, "save-passes");
    }
    {
        SCOPED_TRACE("ground track");
        CSatelliteGndTrkSheet sheet(sats, *observer, settings, 0, 2018, 1, 20, 12, 0, Fonts(),
                                    kColourModeNormal);
        CheckSaveAsksBeforeReplacing(sheet, "save-track");
    }
}

// A table that cannot be saved says so: a file that cannot be made, and one whose writing fails
// part way (the disk full); the file that was there stays as it was.
TEST(SatelliteTables, AFailedSaveIsReportedAndKeepsTheOldFile) {
    const std::vector<SatelliteElements> sats = IssElements("save-fails");
    ASSERT_EQ(sats.size(), 1u);
    auto observer = Greenwich();
    CSolarSystem solar;
    SatelliteSettings settings;
    settings.PassVisiblePasses = 0;
    CSatellitePassSheet sheet(sats, *observer, solar, settings, 0, 2018, 1, 20, Fonts());
    sheet.show();
    sheet.Tabs()->setCurrentIndex(1);
    ASSERT_GT(sheet.Table()->List()->topLevelItemCount(), 0);
    const std::string folder = MakeScratchFolder("save-fails-here");
    const std::string kept = folder + "/passes.txt";
    std::ofstream(kept) << "kept\n";
    const struct {
        const char* name;
        std::string path;
        bool diskFull;
        std::string message;  // its start
    } cases[] = {
        {"no such folder", folder + "/missing/passes.txt", false,
         "Unable to create file\n\"" + folder + "/missing/passes.txt\""},
        {"disk full", kept, true, "Unable to write the file\n\"" + kept + "\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMessageRecorder messages;
        bool saved = true;
        {
            std::optional<CScopedFileSizeLimit> full;
            if (c.diskFull) {
                full.emplace(16);
                ASSERT_TRUE(full->Active());
            }
            saved = sheet.SaveToFile(c.path);
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0].rfind(c.message, 0), 0u) << messages.Texts()[0];
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    }
    std::ifstream in(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
    // Nothing is left beside the file.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// ---- The ground-track map ----

TEST(GroundTrackMap, BreaksAt180SunlitSolidEclipsedDotted) {
    AppProfile().DeleteSection("EarthSat");
    StoreDataRoot(MakeScratchFolder("no-geography").c_str());
    const std::vector<SatelliteElements> sats = IssElements("map");
    ASSERT_EQ(sats.size(), 1u);
    auto observer = Greenwich();
    SatelliteSettings settings;
    CSatelliteGndTrkSheet sheet(sats, *observer, settings, 0, 2018, 1, 20, 12, 0, Fonts(), kColourModeNormal);
    sheet.resize(700, 520);
    sheet.show();
    sheet.Tabs()->setCurrentIndex(2);
    ASSERT_EQ(sheet.Tabs()->currentIndex(), 2);
    ASSERT_EQ(sheet.Points().size(), static_cast<size_t>(static_cast<int>(sats[0].period) + 2));
    ASSERT_TRUE(WaitUntil([&] { return sheet.MapPage()->MapArea()->width() > 100; }));
    // The track alone first: the time marks would cover parts of it.
    sheet.MapPage()->MarksBox()->setChecked(false);
    const QImage image = sheet.MapPage()->DrawMap();
    const int w = image.width(), h = image.height();
    WorldMapFrame frame{w / 2, h / 2, w / 2, h / 2, 0};
    const QRgb blue = qRgb(0, 0, 255);
    // The middle column meets the track once: no line runs across the map at the date line.
    int runs = 0;
    bool in = false;
    for (int y = 0; y < h; ++y) {
        const bool b = image.pixel(w / 2, y) == blue;
        runs += b && !in;
        in = b;
    }
    EXPECT_EQ(runs, 1);
    // Columns of sunlit stretches are covered; those of stretches in the shadow only in part.
    int sunlitColumns = 0, sunlitCovered = 0, darkColumns = 0, darkCovered = 0;
    const auto& points = sheet.Points();
    for (size_t i = 1; i < points.size(); ++i) {
        const bool dark = points[i].eclipse != 0;
        if (dark != (points[i - 1].eclipse != 0)) continue;
        int x0, y0, x1, y1;
        WorldMapXY(frame, points[i - 1].longitude, points[i - 1].latitude, x0, y0);
        WorldMapXY(frame, points[i].longitude, points[i].latitude, x1, y1);
        if (std::abs(x1 - x0) > w / 2) continue;
        for (int x = std::min(x0, x1) + 1; x < std::max(x0, x1); ++x) {
            bool covered = false;
            for (int y = std::min(y0, y1) - 2; y <= std::max(y0, y1) + 2; ++y)
                if (y >= 0 && y < h && image.pixel(x, y) == blue) covered = true;
            (dark ? darkColumns : sunlitColumns)++;
            (dark ? darkCovered : sunlitCovered) += covered;
        }
    }
    ASSERT_GT(sunlitColumns, 50);
    ASSERT_GT(darkColumns, 20);
    EXPECT_EQ(sunlitCovered, sunlitColumns);
    EXPECT_LT(darkCovered, darkColumns * 8 / 10);
    // Time marks every 10 minutes in red.
    QTest::mouseClick(sheet.MapPage()->MarksBox(), Qt::LeftButton);
    ASSERT_TRUE(sheet.MapPage()->MarksBox()->isChecked());
    const QImage marked = sheet.MapPage()->DrawMap();
    int red = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            red += marked.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 9 * 8);
    StoreDataRoot("");
}

// The pass sheet of a fresh installation, without an element file.
TEST(SatelliteScreenshots, PassSheetWithoutSatellites) {
    const char* folder = std::getenv("CORVEX_SCREENSHOT_DIR");
    if (!folder) GTEST_SKIP() << "CORVEX_SCREENSHOT_DIR not set";
    auto observer = Greenwich();
    CSolarSystem solar;
    SatelliteSettings settings;
    CSatellitePassSheet passes(NoElements(), *observer, solar, settings, -1, 2018, 1, 20, Fonts());
    passes.resize(640, 520);
    passes.show();
    FlushEvents();
    passes.grab().save(QString(folder) + "/satellite-pass-sheet-no-satellites.png");
    passes.reject();
}

}  // namespace

namespace {

// Pictures of the pass table and the ground-track map for a look at them: only when
// CORVEX_SCREENSHOT_DIR names a folder (CORVEX_SCREENSHOT_DATA may name a data folder with the
// world map's geography).
TEST(SatelliteScreenshots, PassTableAndGroundTrackMap) {
    const char* folder = std::getenv("CORVEX_SCREENSHOT_DIR");
    if (!folder) GTEST_SKIP() << "CORVEX_SCREENSHOT_DIR not set";
    if (const char* data = std::getenv("CORVEX_SCREENSHOT_DATA")) StoreDataRoot(data);
    std::vector<SatelliteElements> sats;
    ASSERT_TRUE(ReadTleFile(GpredictFile(), sats));
    int iss = 0;
    while (sats[static_cast<size_t>(iss)].name != "ISS (ZARYA)")
        ++iss;
    auto observer = Greenwich();
    CSolarSystem solar;
    SatelliteSettings settings;
    settings.PassDuration = 2;
    settings.PassVisiblePasses = 0;
    CSatellitePassSheet passes(sats, *observer, solar, settings, iss, 2018, 1, 20, Fonts());
    passes.resize(760, 560);
    passes.show();
    passes.Tabs()->setCurrentIndex(1);
    FlushEvents();
    passes.grab().save(QString(folder) + "/satellite-pass-table.png");
    passes.reject();
    CSatelliteGndTrkSheet track(sats, *observer, settings, iss, 2018, 1, 20, 18, 0, Fonts(),
                                kColourModeNormal);
    track.resize(760, 520);
    track.show();
    track.Tabs()->setCurrentIndex(2);
    FlushEvents();
    track.grab().save(QString(folder) + "/satellite-ground-track-map.png");
    StoreDataRoot("");
}

}  // namespace
