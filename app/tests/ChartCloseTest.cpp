// Closing a chart whose marks or tracks its file lacks, in chart windows offscreen: what the user
// did decides whether closing asks (a mark placed, deleted or cleaned away does, and so does a
// planet's track added or cleaned away; a change of time, place, zoom or direction does not), the
// three answers, Save on a chart without a file, the program's exit over several charts, and the
// end from outside, which keeps the marks and tracks in a new file named once at the next start
// (also when it comes while the question or the Save As dialog is open).
#include "AnnotationDialogs.h"
#include "ChartNavigationFixture.h"
#include "CommandIds.h"
#include "LocationDlg.h"
#include "ProgramSession.h"
#include "SaveDialogInput.h"
#include "SettingsFileBytes.h"
#include "SolarSystem.h"
#include "TrackDlg.h"
#include "UnattendedMessages.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>

namespace {

// The charts that the profile remembers as kept for the next start to name.
std::vector<std::string> KeptChartFiles() {
    std::vector<std::string> files;
    for (const KeptElsewhere& k : WorkKeptElsewhere())
        if (k.kind == kKeptChartKind) files.push_back(k.kept);
    return files;
}

namespace fs = std::filesystem;

class ChartCloseTest : public ChartNavigationTest {
protected:
    void SetUp() override {
        ChartNavigationTest::SetUp();
        // The planetary theories, for the tracks of planets: the charts made from now on map them.
        LinkShippedData();
        CSolarSystem::ReleaseDataFiles();
    }
    void TearDown() override {
        SetMessagesUnattended(false);
        ChartNavigationTest::TearDown();
        CSolarSystem::ReleaseDataFiles();
    }

    // A track of Mars through the object menu's command and its dialog (ten positions, a day
    // apart), or the dialog cancelled.
    void AddMarsTrack(CMapView& view, bool ok = true) {
        view.PlanetHit = kBodyMars;
        WhenModalOf<CTrackDlg>([ok](CTrackDlg* d) {
            auto* points = d->findChild<QLineEdit*>("edit184");
            points->selectAll();
            QTest::keyClicks(points, "10");
            QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(ok ? QDialogButtonBox::Ok
                                                                           : QDialogButtonBox::Cancel),
                              Qt::LeftButton);
        });
        ASSERT_TRUE(Run(cmd::PopupOrbitBody));
    }

    // A chart saved with one track of Mars and no marks, opened again from its file, painted.
    CMapChildFrame* TrackedChart(const std::string& name) {
        CMapChildFrame* made = NewChart();
        if (!made || !Settle(made->View())) return nullptr;
        CMapView& view = made->View();
        AddMarsTrack(view);
        EXPECT_EQ(view.GetDocument().m_Tracks.Count(), 1);
        view.GetDocument().SetPathName(Path(name));
        EXPECT_TRUE(view.SaveMapFile(0));
        EXPECT_TRUE(made->close()) << "a chart just saved closes without a word";
        Flush();
        CMapChildFrame* chart = Open(Path(name));
        if (chart) {
            EXPECT_TRUE(Settle(chart->View()));
            EXPECT_EQ(chart->View().GetDocument().m_Tracks.Count(), 1);
        }
        return chart;
    }

    // A chart saved with one eyepiece circle and opened again from its file, painted.
    CMapChildFrame* MarkedChart(const std::string& name) {
        CMapChildFrame* made = NewChart();
        if (!made || !Settle(made->View())) return nullptr;
        CMapView& view = made->View();
        view.GetDocument().m_Annotations.AddEyepiece(0, 0, view.m_Projection.m_RA2000,
                                                     view.m_Projection.m_Dec2000, 2.0, 1, 0xFFFFFF, 0);
        view.GetDocument().SetPathName(Path(name));
        EXPECT_TRUE(view.SaveMapFile(0));
        EXPECT_TRUE(made->close()) << "a chart just saved closes without a word";
        Flush();
        CMapChildFrame* chart = Open(Path(name));
        if (chart) {
            EXPECT_TRUE(Settle(chart->View()));
        }
        return chart;
    }

    std::string Path(const std::string& name) const { return folder + "/" + name + ".cvp"; }

    // A text mark through its dialog, placed with Enter where its box stands.
    void PlaceText(CMapView& view, const QString& text) {
        WhenModalOf<CTextAnnotationDlg>([text](CTextAnnotationDlg* d) {
            QTest::keyClicks(d->findChild<QPlainTextEdit*>("edit183"), text);
            QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        ASSERT_TRUE(app->Commands().Dispatch(cmd::TAnnotText));
        ASSERT_NE(view.PendingAnnotation(), nullptr);
        ASSERT_TRUE(GiveFocus(&view));
        QTest::keyClick(&view, Qt::Key_Return);
        ASSERT_EQ(view.PendingAnnotation(), nullptr);
    }

    // The marks a chart's file holds, as the program reads them back.
    int MarksInFile(const std::string& path) {
        CMapChildFrame* chart = Open(path);
        if (!chart) return -1;
        const int count = chart->View().GetDocument().m_Annotations.Count();
        chart->close();
        Flush();
        return count;
    }

    bool Run(int id) { return app->Commands().Dispatch(id); }

    static std::string Question(const std::string& name) { return "Save changes to " + name + "?"; }
};

// ---- What asks ----

class ChartCloseStepTest;

struct UserStepCase {
    const char* name;
    std::function<void(ChartCloseStepTest&, CMapView&)> step;
    bool asks;
    // The chart's file holds one track of Mars and no marks (else one mark and no track).
    bool tracked = false;
};

void PrintTo(const UserStepCase& c, std::ostream* out) {
    *out << c.name;
}

class ChartCloseStepTest : public ChartCloseTest, public ::testing::WithParamInterface<UserStepCase> {
public:
    using ChartCloseTest::AddMarsTrack;
    using ChartCloseTest::PlaceText;
    using ChartCloseTest::Run;
};

TEST_P(ChartCloseStepTest, ClosingTheChartAsksOnlyAfterItsMarksChanged) {
    CMapChildFrame* chart = GetParam().tracked ? TrackedChart("marked") : MarkedChart("marked");
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    ASSERT_TRUE(GiveFocus(&view));
    GetParam().step(*this, view);
    Flush();
    ASSERT_EQ(messages.Count(), 0u) << messages.Texts().front();

    messages.Answer(MsgAnswer::Cancel);
    ASSERT_TRUE(Run(cmd::MFileClose));
    Flush();
    if (GetParam().asks) {
        ASSERT_EQ(messages.Count(), 1u) << "File > Close dropped the changed marks or tracks unasked";
        EXPECT_EQ(messages.Messages()[0].text, Question(Path("marked")));
        EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(ChildCount(), 1) << "Cancel keeps the chart open";
    } else {
        EXPECT_EQ(messages.Count(), 0u) << messages.Texts().front();
        EXPECT_EQ(ChildCount(), 0);
    }
}

// A new eyepiece circle at the middle of the window, as the eyepiece dialog's OK starts it.
void PlaceEyepiece(CMapView& view) {
    view.m_Pending.Start(view.m_AnnotationLayer.MakeEyepieceTracker(
        view.m_Projection, QPoint(view.width() / 2, view.height() / 2), 1.0));
    QTest::keyClick(&view, Qt::Key_Return);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ChartCloseStepTest,
    ::testing::Values(
        UserStepCase{"a_text_placed",
                     [](ChartCloseStepTest& t, CMapView& v) { t.PlaceText(v, "Double cluster"); }, true},
        UserStepCase{"an_eyepiece_circle_placed", [](ChartCloseStepTest&, CMapView& v) { PlaceEyepiece(v); },
                     true},
        UserStepCase{"a_line_placed",
                     [](ChartCloseStepTest& t, CMapView& v) {
                         WhenModalOf<CLineAnnotationDlg>([](CLineAnnotationDlg* d) {
                             QTest::mouseClick(
                                 d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                 Qt::LeftButton);
                         });
                         ASSERT_TRUE(t.Run(cmd::TAnnotLine));
                         QTest::keyClick(&v, Qt::Key_Return);
                     },
                     true},
        UserStepCase{"the_mark_deleted",
                     [](ChartCloseStepTest& t, CMapView&) {
                         WhenModalOf<CDeleteAnnotationsDlg>([](CDeleteAnnotationsDlg* d) {
                             d->List()->topLevelItem(0)->setCheckState(0, Qt::Checked);
                             QTest::mouseClick(
                                 d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                 Qt::LeftButton);
                         });
                         ASSERT_TRUE(t.Run(cmd::MViewDeleteAnnotations));
                     },
                     true},
        UserStepCase{"the_chart_cleaned_up",
                     [](ChartCloseStepTest& t, CMapView&) { ASSERT_TRUE(t.Run(cmd::MViewCleanUpMap)); },
                     true},
        UserStepCase{"a_text_placed_then_saved",
                     [](ChartCloseStepTest& t, CMapView& v) {
                         t.PlaceText(v, "Saved");
                         ASSERT_TRUE(t.Run(cmd::MFileSave));
                     },
                     false},
        UserStepCase{"a_circle_started_and_dropped",
                     [](ChartCloseStepTest&, CMapView& v) {
                         v.m_Pending.Start(v.m_AnnotationLayer.MakeEyepieceTracker(
                             v.m_Projection, QPoint(v.width() / 2, v.height() / 2), 1.0));
                         QTest::keyClick(&v, Qt::Key_Escape);
                     },
                     false},
        UserStepCase{"the_time_stepped",
                     [](ChartCloseStepTest& t, CMapView&) { ASSERT_TRUE(t.Run(cmd::TTimeForward)); }, false},
        UserStepCase{"the_place_changed",
                     [](ChartCloseStepTest& t, CMapView&) {
                         WhenModalOf<CLocationDlg>([](CLocationDlg* d) {
                             d->findChild<QLineEdit*>(QString("ctl%1").arg(IDC_LAT_DEGREES))->setText("12");
                             d->accept();
                         });
                         ASSERT_TRUE(t.Run(cmd::TViewObserver));
                     },
                     false},
        UserStepCase{"zoomed_in", [](ChartCloseStepTest& t, CMapView&) { ASSERT_TRUE(t.Run(cmd::TZoomIn)); },
                     false},
        UserStepCase{"turned",
                     [](ChartCloseStepTest& t, CMapView&) { ASSERT_TRUE(t.Run(cmd::TRotateAnticlockwise)); },
                     false},
        // Tracks are kept in the chart's file as its marks are.
        UserStepCase{"a_planet_track_added", [](ChartCloseStepTest& t, CMapView& v) { t.AddMarsTrack(v); },
                     true},
        UserStepCase{"the_planet_track_made_again",
                     [](ChartCloseStepTest& t, CMapView& v) { t.AddMarsTrack(v); }, true, true},
        UserStepCase{"the_tracks_cleaned_up",
                     [](ChartCloseStepTest& t, CMapView&) { ASSERT_TRUE(t.Run(cmd::MViewCleanUpMap)); }, true,
                     true},
        UserStepCase{"the_track_dialog_cancelled",
                     [](ChartCloseStepTest& t, CMapView& v) { t.AddMarsTrack(v, false); }, false, true},
        UserStepCase{"a_track_saved",
                     [](ChartCloseStepTest& t, CMapView& v) {
                         t.AddMarsTrack(v);
                         ASSERT_TRUE(t.Run(cmd::MFileSave));
                     },
                     false},
        UserStepCase{"the_time_stepped_over_a_track",
                     [](ChartCloseStepTest& t, CMapView&) { ASSERT_TRUE(t.Run(cmd::TTimeForward)); }, false,
                     true},
        UserStepCase{"zoomed_in_over_a_track",
                     [](ChartCloseStepTest& t, CMapView&) { ASSERT_TRUE(t.Run(cmd::TZoomIn)); }, false, true},
        UserStepCase{"turned_over_a_track",
                     [](ChartCloseStepTest& t, CMapView&) { ASSERT_TRUE(t.Run(cmd::TRotateAnticlockwise)); },
                     false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The answers ----

TEST_F(ChartCloseTest, SaveWritesTheMarksDontSaveDropsThemCancelKeepsTheChart) {
    CMapChildFrame* chart = MarkedChart("answers");
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    PlaceEyepiece(view);
    ASSERT_EQ(view.GetDocument().m_Annotations.Count(), 2);

    // Cancel: the chart stays as it is, and asks again next time.
    messages.Answer(MsgAnswer::Cancel);
    EXPECT_FALSE(chart->close());
    Flush();
    ASSERT_EQ(ChildCount(), 1);
    EXPECT_EQ(view.GetDocument().m_Annotations.Count(), 2);
    EXPECT_EQ(MarksInFile(Path("answers")), 1);
    ASSERT_EQ(ChildCount(), 1);

    // Don't Save: the window goes, the file keeps what it held.
    messages.Answer(MsgAnswer::No);
    EXPECT_TRUE(chart->close());
    Flush();
    EXPECT_EQ(ChildCount(), 0);
    EXPECT_EQ(MarksInFile(Path("answers")), 1);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[1], Question(Path("answers")));

    // Save: the file takes the new mark, and the window goes without another word.
    chart = Open(Path("answers"));
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(Settle(chart->View()));
    PlaceEyepiece(chart->View());
    messages.Clear();
    messages.Answer(MsgAnswer::Yes);
    EXPECT_TRUE(chart->close());
    Flush();
    EXPECT_EQ(ChildCount(), 0);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(MarksInFile(Path("answers")), 2);
}

TEST_F(ChartCloseTest, SaveOnAChartWithoutAFileChoosesOneAndItsCancelKeepsTheChart) {
    CMapView& view = Chart(true);
    auto* chart = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(chart, nullptr);
    const std::string title = view.GetDocument().GetTitle();
    PlaceText(view, "Coathanger");

    // The Save As dialog cancelled: nothing written, the chart stays.
    messages.Answer(MsgAnswer::Yes);
    auto seen = NoteNextFileDialog();
    EXPECT_FALSE(chart->close());
    Flush();
    EXPECT_TRUE(seen->opened) << "Save on a chart without a file opens Save As";
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], Question(title));
    EXPECT_EQ(ChildCount(), 1);

    // A name chosen: the chart is written there and closes.
    messages.Answer(MsgAnswer::Yes);
    auto run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "Vulpecula", QMessageBox::Yes);
    EXPECT_TRUE(chart->close());
    Flush();
    EXPECT_TRUE(run->opened);
    EXPECT_EQ(ChildCount(), 0);
    EXPECT_EQ(MarksInFile(folder + "/Vulpecula.cvp"), 1);
}

// File > Exit asks for each chart with changed marks, in turn; a Cancel keeps every window and
// the program open and asks nothing more.
TEST_F(ChartCloseTest, TheExitAsksForEachChangedChartAndACancelKeepsEverything) {
    CMapChildFrame* first = MarkedChart("first");
    ASSERT_NE(first, nullptr);
    PlaceEyepiece(first->View());
    ASSERT_NE(Open(Path("first")), nullptr) << "a second chart, untouched";
    CMapChildFrame* third = MarkedChart("third");
    ASSERT_NE(third, nullptr);
    PlaceEyepiece(third->View());
    ASSERT_EQ(ChildCount(), 3);

    messages.Answer(MsgAnswer::Cancel);
    ASSERT_TRUE(Run(cmd::MFileExit));
    Flush();
    ASSERT_EQ(messages.Count(), 1u) << "nothing more after a Cancel";
    EXPECT_EQ(messages.Texts()[0], Question(Path("first")));
    ASSERT_NE(app->MainFrame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(ChildCount(), 3) << "a Cancel keeps every window";

    messages.Clear();
    messages.Answer(MsgAnswer::No);
    messages.Answer(MsgAnswer::No);
    ASSERT_TRUE(Run(cmd::MFileExit));
    Flush();
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{Question(Path("first")), Question(Path("third"))}));
    EXPECT_TRUE(app->MainFrame() == nullptr || !Frame()->isVisible()) << "the program ends";
}

// A new track asks at the close box and at File > Exit as a new mark does; Cancel keeps it.
TEST_F(ChartCloseTest, TheCloseBoxAndTheExitAskForANewTrack) {
    CMapChildFrame* chart = MarkedChart("tracked");
    ASSERT_NE(chart, nullptr);
    AddMarsTrack(chart->View());
    ASSERT_EQ(chart->View().GetDocument().m_Tracks.Count(), 1);

    messages.Answer(MsgAnswer::Cancel);
    EXPECT_FALSE(chart->close()) << "the close box dropped the track unasked";
    Flush();
    messages.Answer(MsgAnswer::Cancel);
    ASSERT_TRUE(Run(cmd::MFileExit));
    Flush();
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{Question(Path("tracked")), Question(Path("tracked"))}));
    ASSERT_EQ(ChildCount(), 1);
    EXPECT_EQ(chart->View().GetDocument().m_Tracks.Count(), 1);

    // Save: the file holds the track.
    messages.Clear();
    messages.Answer(MsgAnswer::Yes);
    EXPECT_TRUE(chart->close());
    Flush();
    CMapChildFrame* opened = Open(Path("tracked"));
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->View().GetDocument().m_Tracks.Count(), 1);
    EXPECT_EQ(opened->View().GetDocument().m_Tracks.Tracks[0].Name, "Mars");
}

// ---- The end from outside ----

class ChartCloseEndTest;

// What the user put on the chart before the end came, how the kept file shows it, and what the
// next start says the chart held.
struct KeptWorkCase {
    const char* name;
    void (*place)(ChartCloseEndTest& t, CMapView& view);
    void (*check)(const CMapDoc& doc);
    const char* held;
};

void PrintTo(const KeptWorkCase& c, std::ostream* out) {
    *out << c.name;
}

class ChartCloseEndTest : public ChartCloseTest, public ::testing::WithParamInterface<KeptWorkCase> {
public:
    using ChartCloseTest::AddMarsTrack;
    using ChartCloseTest::PlaceText;
};

// Told to end from outside, the program asks nothing: a chart with changed marks or tracks goes to
// a new file in the folder charts were last saved to, beside what is there, and the next start
// names it once, with what it held that had not been saved: its annotations, its tracks, or both.
TEST_P(ChartCloseEndTest, AnEndFromOutsideKeepsTheMarksInANewFileNamedOnceAtTheNextStart) {
    const std::string charts = MakeScratchFolder("my-charts");
    WriteProfileString("Paths", "MainFile", charts + "/");
    CMapView& view = Chart(true);
    const std::string title = view.GetDocument().GetTitle();
    const std::string taken = charts + "/" + title + ".cvp";
    std::ofstream(taken) << "the user's own file";
    GetParam().place(*this, view);

    // The event loop runs, as after start-up; then the signal.
    app->Session().Run();
    app->Session().EndUnattended();
    Flush();
    EXPECT_EQ(messages.Count(), 0u) << "asked while nobody could answer";
    EXPECT_EQ(WholeFileText(taken), "the user's own file") << "overwritten";
    const std::string kept = charts + "/" + title + " (1).cvp";
    ASSERT_TRUE(fs::exists(kept)) << "the marks were dropped";
    EXPECT_EQ(KeptChartFiles(), std::vector<std::string>{kept});

    // The next start: the chart is named, once.
    SetMessagesUnattended(false);
    if (app->MainFrame()) app->MainFrame()->close();
    Flush();
    app.reset();
    ASSERT_TRUE(Start());
    ASSERT_EQ(messages.Count(), 1u) << "the next start says nothing of the kept chart";
    EXPECT_EQ(messages.Texts()[0],
              "When Corvex was last ended from outside (at logout, for example), work that had not been "
              "saved was kept in new files:\n\nThe chart \"" +
                  title + "\" held " + GetParam().held + " that had not been saved.\nIt was saved to\n\"" +
                  kept + "\"");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
    CMapChildFrame* opened = Open(kept);
    ASSERT_NE(opened, nullptr);
    GetParam().check(opened->View().GetDocument());
    opened->close();
    Flush();
    app->MainFrame()->close();
    Flush();
    app.reset();
    messages.Clear();
    ASSERT_TRUE(Start());
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts().front();
}

INSTANTIATE_TEST_SUITE_P(
    Work, ChartCloseEndTest,
    ::testing::Values(KeptWorkCase{"a_text",
                                   [](ChartCloseEndTest& t, CMapView& v) { t.PlaceText(v, "Albireo"); },
                                   [](const CMapDoc& doc) {
                                       ASSERT_EQ(doc.m_Annotations.Count(), 1);
                                       EXPECT_EQ(doc.m_Annotations.Annotations[0].Text, "Albireo");
                                   },
                                   "annotations"},
                      KeptWorkCase{"a_planet_track",
                                   [](ChartCloseEndTest& t, CMapView& v) { t.AddMarsTrack(v); },
                                   [](const CMapDoc& doc) {
                                       ASSERT_EQ(doc.m_Tracks.Count(), 1);
                                       EXPECT_EQ(doc.m_Tracks.Tracks[0].Kind, kTrackBody);
                                       EXPECT_EQ(doc.m_Tracks.Tracks[0].Name, "Mars");
                                       ASSERT_EQ(doc.m_Tracks.Tracks[0].Points.size(), 10u);
                                       EXPECT_TRUE(std::isfinite(doc.m_Tracks.Tracks[0].Points[9].RA));
                                       EXPECT_EQ(doc.m_Annotations.Count(), 0);
                                   },
                                   "tracks"},
                      KeptWorkCase{"a_text_and_a_planet_track",
                                   [](ChartCloseEndTest& t, CMapView& v) {
                                       t.PlaceText(v, "Mars");
                                       t.AddMarsTrack(v);
                                   },
                                   [](const CMapDoc& doc) {
                                       EXPECT_EQ(doc.m_Annotations.Count(), 1);
                                       EXPECT_EQ(doc.m_Tracks.Count(), 1);
                                   },
                                   "annotations and tracks"}),
    [](const auto& info) { return std::string(info.param.name); });

// An environment variable set for the length of a scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (m_Old)
            ::setenv(m_Name, m_Old->c_str(), 1);
        else
            ::unsetenv(m_Name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

// Told to end from outside when no folder at all takes the chart's file (the folder charts were
// last saved to, the documents, the program's data folder and the home folder all lie under a
// plain file): the marks are lost, and the next start says so, once, as it says where kept marks
// went; not only the error output, which nobody reads at a logout. Both say what was lost: the
// chart's annotations, or its tracks.
class ChartCloseLostTest;

struct LostWorkCase {
    const char* name;
    void (*place)(ChartCloseLostTest& t, CMapView& view);
    const char* held;
};

void PrintTo(const LostWorkCase& c, std::ostream* out) {
    *out << c.name;
}

class ChartCloseLostTest : public ChartCloseTest, public ::testing::WithParamInterface<LostWorkCase> {
public:
    using ChartCloseTest::AddMarsTrack;
    using ChartCloseTest::PlaceText;
};

TEST_P(ChartCloseLostTest, MarksThatNoFolderCouldTakeAreNamedAsLostAtTheNextStart) {
    const std::string blocker = MakeScratchFolder("nowhere") + "/not-a-folder";
    std::ofstream(blocker) << "a plain file";
    WriteProfileString("Paths", "MainFile", blocker + "/charts/");
    CMapView& view = Chart(true);
    const std::string title = view.GetDocument().GetTitle();
    GetParam().place(*this, view);
    const std::string held = GetParam().held;
    {
        const ScopedEnvironment home("HOME", blocker + "/home");
        const ScopedEnvironment data("XDG_DATA_HOME", blocker + "/data");
        app->Session().Run();
        testing::internal::CaptureStderr();
        app->Session().EndUnattended();
        Flush();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("The chart \"" + title + "\" held " + held +
                            " that had not been saved,\nand no folder could take its file. Those " + held +
                            " are lost."),
                  std::string::npos)
            << said;
    }

    ASSERT_TRUE(StartAgain());
    ASSERT_EQ(messages.Count(), 1u) << "the next start says nothing of the lost marks";
    EXPECT_EQ(messages.Texts()[0],
              "When Corvex was last ended from outside (at logout, for example), work that had not been "
              "saved could not be kept:\n\nThe chart \"" +
                  title + "\" held " + held +
                  " that had not been saved, and no folder could take its file. Those " + held +
                  " are lost.");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    app->MainFrame()->close();
    Flush();
    app.reset();
    messages.Clear();
    ASSERT_TRUE(Start());
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts().front();
}

INSTANTIATE_TEST_SUITE_P(
    Work, ChartCloseLostTest,
    ::testing::Values(LostWorkCase{"a_text",
                                   [](ChartCloseLostTest& t, CMapView& v) { t.PlaceText(v, "Albireo"); },
                                   "annotations"},
                      LostWorkCase{"a_planet_track",
                                   [](ChartCloseLostTest& t, CMapView& v) { t.AddMarsTrack(v); }, "tracks"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the last runs remembered of a chart or a world map without saying what it held (an entry of
// an earlier version) is named by what a window of its kind may hold: a chart's annotations or
// tracks, a world map's annotations.
TEST_F(ChartCloseTest, KeptMarksOfAnEarlierRunThatDoNotSayWhatAreNamedByTheirKind) {
    if (app->MainFrame()) app->MainFrame()->close();
    Flush();
    app.reset();
    RememberWorkKeptElsewhere({kKeptChartKind, "Map2", folder + "/Map2.cvp", ""});
    RememberWorkKeptElsewhere({kKeptWorldMapKind, "World Map1", "", ""});
    messages.Clear();
    ASSERT_TRUE(Start());
    EXPECT_EQ(
        messages.Texts(),
        (std::vector<std::string>{
            "When Corvex was last ended from outside (at logout, for example), work that had not been "
            "saved was kept in new files:\n\nThe chart \"Map2\" held annotations or tracks that had not "
            "been saved.\nIt was saved to\n\"" +
                folder + "/Map2.cvp\"",
            "When Corvex was last ended from outside (at logout, for example), work that had not been "
            "saved could not be kept:\n\nThe world map \"World Map1\" held annotations that had not "
            "been saved, and no folder could take its file. Those annotations are lost."}));
    EXPECT_TRUE(WorkKeptElsewhere().empty());
}

// ---- Marks cleaned away ----

// Marks cleaned away leave nothing to keep when the chart's file holds none of them (a chart without
// a file holds none): the chart then holds nothing the user made, so an end from outside makes no
// file and the next start says nothing. Marks the file holds that were cleaned away or added to are
// the user's change: kept, and named by what became of them, not by what the chart no longer holds.
class ChartCloseCleanUpTest;

enum class ChartFile { None, Marked, Tracked };

struct CleanUpCase {
    const char* name;
    ChartFile file;  // the chart's file holds one eyepiece circle (Marked) or one track of Mars
    void (*steps)(ChartCloseCleanUpTest& t, CMapView& view);
    const char* said;  // what the next start says after "The chart \"...\" "; null: nothing is kept
    int marksKept = 0;
    int tracksKept = 0;
};

void PrintTo(const CleanUpCase& c, std::ostream* out) {
    *out << c.name;
}

class ChartCloseCleanUpTest : public ChartCloseTest, public ::testing::WithParamInterface<CleanUpCase> {
public:
    using ChartCloseTest::AddMarsTrack;
    using ChartCloseTest::PlaceText;
    using ChartCloseTest::Run;

    // Deletes the chart's first mark through the delete dialog.
    void DeleteFirstMark() {
        WhenModalOf<CDeleteAnnotationsDlg>([](CDeleteAnnotationsDlg* d) {
            d->List()->topLevelItem(0)->setCheckState(0, Qt::Checked);
            QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        ASSERT_TRUE(Run(cmd::MViewDeleteAnnotations));
    }
};

TEST_P(ChartCloseCleanUpTest, AnEndFromOutsideKeepsWhatDiffersFromTheChartsFile) {
    const std::string charts = MakeScratchFolder("cleaned-charts");
    WriteProfileString("Paths", "MainFile", charts + "/");
    CMapChildFrame* chart = nullptr;
    switch (GetParam().file) {
        case ChartFile::None:
            Chart(true);
            chart = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
            break;
        case ChartFile::Marked:
            chart = MarkedChart("cleaned");
            break;
        case ChartFile::Tracked:
            chart = TrackedChart("cleaned");
            break;
    }
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    ASSERT_TRUE(GiveFocus(&view));
    const std::string title = view.GetDocument().GetTitle();
    const std::string own = view.GetDocument().GetPathName();
    GetParam().steps(*this, view);
    Flush();
    const bool keeps = GetParam().said != nullptr;
    EXPECT_EQ(view.GetDocument().IsModified(), keeps ? 1 : 0);

    app->Session().Run();
    app->Session().EndUnattended();
    Flush();
    const std::string kept = own.empty() ? charts + "/" + title + ".cvp" : Path("cleaned (1)");
    EXPECT_EQ(KeptChartFiles(), keeps ? std::vector<std::string>{kept} : std::vector<std::string>{});
    EXPECT_EQ(fs::exists(kept), keeps);

    ASSERT_TRUE(StartAgain());
    if (!keeps) {
        EXPECT_EQ(messages.Count(), 0u) << messages.Texts().front();
        return;
    }
    ASSERT_EQ(messages.Count(), 1u) << "the next start says nothing of the kept chart";
    EXPECT_EQ(messages.Texts()[0],
              "When Corvex was last ended from outside (at logout, for example), work that had not been "
              "saved was kept in new files:\n\nThe chart \"" +
                  (own.empty() ? title : own) + "\" " + GetParam().said + ".\nIt was saved to\n\"" + kept +
                  "\"");
    CMapChildFrame* opened = Open(kept);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->View().GetDocument().m_Annotations.Count(), GetParam().marksKept);
    EXPECT_EQ(opened->View().GetDocument().m_Tracks.Count(), GetParam().tracksKept);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ChartCloseCleanUpTest,
    ::testing::Values(
        CleanUpCase{"a_text_cleaned_up_on_a_chart_without_a_file", ChartFile::None,
                    [](ChartCloseCleanUpTest& t, CMapView& v) {
                        t.PlaceText(v, "Albireo");
                        ASSERT_TRUE(t.Run(cmd::MViewCleanUpMap));
                    },
                    nullptr},
        CleanUpCase{"a_text_and_a_track_cleaned_up_on_a_chart_without_a_file", ChartFile::None,
                    [](ChartCloseCleanUpTest& t, CMapView& v) {
                        t.PlaceText(v, "Mars");
                        t.AddMarsTrack(v);
                        ASSERT_TRUE(t.Run(cmd::MViewCleanUpMap));
                    },
                    nullptr},
        CleanUpCase{"a_text_placed_and_deleted_where_the_file_holds_no_marks", ChartFile::Tracked,
                    [](ChartCloseCleanUpTest& t, CMapView& v) {
                        t.PlaceText(v, "Albireo");
                        t.DeleteFirstMark();
                    },
                    nullptr},
        CleanUpCase{"the_files_mark_cleaned_up", ChartFile::Marked,
                    [](ChartCloseCleanUpTest& t, CMapView&) { ASSERT_TRUE(t.Run(cmd::MViewCleanUpMap)); },
                    "had its annotations removed since it was last saved", 0, 0},
        CleanUpCase{"a_text_added_to_the_files_mark", ChartFile::Marked,
                    [](ChartCloseCleanUpTest& t, CMapView& v) { t.PlaceText(v, "Albireo"); },
                    "had its annotations changed since it was last saved", 2, 0},
        CleanUpCase{"the_files_track_cleaned_up_and_a_text_placed", ChartFile::Tracked,
                    [](ChartCloseCleanUpTest& t, CMapView& v) {
                        ASSERT_TRUE(t.Run(cmd::MViewCleanUpMap));
                        t.PlaceText(v, "Albireo");
                    },
                    "held annotations that had not been saved, and had its tracks removed since it was last "
                    "saved",
                    1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A chart whose file's name holds characters that its title, kept in Windows-1252, cannot ("Ωtest"
// is titled "?test") is kept beside that file under the file's own name, not under its title.
TEST_F(ChartCloseTest, AnEndFromOutsideNamesTheKeptFileAfterTheChartsOwnFile) {
    CMapChildFrame* chart = MarkedChart("\u03a9test");
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->View().GetDocument().GetTitle(), "?test");
    PlaceEyepiece(chart->View());
    app->Session().Run();
    app->Session().EndUnattended();
    Flush();
    const std::string kept = folder + "/\u03a9test (1).cvp";
    EXPECT_EQ(KeptChartFiles(), std::vector<std::string>{kept});
    EXPECT_FALSE(fs::exists(folder + "/?test.cvp"));

    ASSERT_TRUE(StartAgain());
    ASSERT_EQ(messages.Count(), 1u);
    // A mark added to the one its file holds: its annotations changed.
    EXPECT_NE(messages.Texts()[0].find("\"" + Path("\u03a9test") + "\" had its annotations changed"),
              std::string::npos)
        << messages.Texts()[0];
    EXPECT_NE(messages.Texts()[0].find("\"" + kept + "\""), std::string::npos) << messages.Texts()[0];
    EXPECT_EQ(MarksInFile(kept), 2);
    EXPECT_EQ(MarksInFile(Path("\u03a9test")), 1) << "the chart's own file changed";
}

// The end comes while the question is open (the box closes as its Escape would), or while the
// Save As dialog that Save opened is: the marks are kept as when the end came a moment before.
struct InterruptionCase {
    const char* name;
    bool dialog;
};

void PrintTo(const InterruptionCase& c, std::ostream* out) {
    *out << c.name;
}

class ChartCloseInterruptedTest : public ChartCloseTest,
                                  public ::testing::WithParamInterface<InterruptionCase> {};

TEST_P(ChartCloseInterruptedTest, KeepsTheMarksInANewFile) {
    const std::string charts = MakeScratchFolder("interrupted-charts");
    WriteProfileString("Paths", "MainFile", charts + "/");
    CMapView& view = Chart(true);
    auto* chart = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(chart, nullptr);
    const std::string title = view.GetDocument().GetTitle();
    PlaceText(view, "M 27");

    const MessageHandler recorder = SetMessageHandler([this](const MessageRequest& request) {
        EXPECT_EQ(request.buttons, MsgButtons::YesNoCancel) << request.text;
        if (GetParam().dialog) {
            WhenModal([this](QWidget*) { app->Session().EndUnattended(); });
            return MsgAnswer::Yes;
        }
        app->Session().EndUnattended();
        return MsgAnswer::Cancel;
    });
    const bool closed = chart->close();
    SetMessageHandler(recorder);
    Flush();

    EXPECT_TRUE(closed) << "nobody is there to keep the window open";
    const std::string kept = charts + "/" + title + ".cvp";
    ASSERT_TRUE(fs::exists(kept)) << "the marks were dropped";
    EXPECT_EQ(KeptChartFiles(), std::vector<std::string>{kept});
    SetMessagesUnattended(false);
    EXPECT_EQ(MarksInFile(kept), 1);
}

INSTANTIATE_TEST_SUITE_P(Interruptions, ChartCloseInterruptedTest,
                         ::testing::Values(InterruptionCase{"the_question", false},
                                           InterruptionCase{"the_save_as_dialog", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
