// The world map's window in the running program, offscreen: clicks that measure, the rubber band,
// zooming, levels, scrolling and the last view; the place and view dialogs; annotations pinned to
// a corner on resize, on a printed page and at another resolution; printing to PDF (read back with
// pdftoppm); a picture saved and read back; and a world-map file read and written back byte for
// byte, its refusals, and saving.
#include "AnnotationDialogs.h"
#include "AppFixture.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CommandIds.h"
#include "DeviceMetricsQt.h"
#include "Format.h"
#include "InfoLocalCircumstancesDlg.h"
#include "KeptWork.h"
#include "ProgramSession.h"
#include "TestAngles.h"
#include "UnattendedMessages.h"
#include "UpDown.h"
#include "WorldChildFrame.h"
#include "WorldDoc.h"
#include "WorldMapDialogs.h"
#include "WorldView.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class WorldMapViewTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The shipped data folder's solar-system files, so that the eclipse can be computed.
        LinkShippedData();
        ASSERT_TRUE(Start());
        Frame()->MdiArea()->closeAllSubWindows();
        Flush();
        folder = MakeScratchFolder("worldmap");
    }

    // A text mark placed on view as the user places one: Text, Enter, the words typed, OK.
    void PlaceText(CWorldView& view, const char* text) {
        WhenModalOf<CTextAnnotationDlg>([text](CTextAnnotationDlg* dlg) {
            dlg->findChild<QPlainTextEdit*>("edit183")->setPlainText(text);
            dlg->accept();
        });
        ASSERT_TRUE(app->Commands().Dispatch(cmd::TAnnotText));
        ASSERT_TRUE(GiveFocus(&view));
        QTest::keyClick(&view, Qt::Key_Return);
        ASSERT_EQ(view.Tracker(), nullptr);
    }

    CWorldChildFrame* Open(int type = ' ', double jd = 0.0) {
        app->NewWorldMap(type, jd);
        auto* frame = qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild());
        if (!frame) return nullptr;
        frame->showNormal();
        frame->resize(840, 660);
        // The sub-window lays its view out through a posted request: wait until the view has its
        // final size and a map drawn for it, the same over two rounds of events, so that no late
        // resize moves the map's centre under a test's clicks.
        QSize last;
        EXPECT_TRUE(WaitFor([frame, &last] {
            Flush();
            const CWorldView& view = frame->View();
            const bool settled = view.IsPictureCurrent() && view.size() == last && view.width() > 500;
            last = view.size();
            return settled;
        }));
        return frame;
    }

    // The view on a given centre (degrees, west positive) and half field, computed for the window.
    static void Look(CWorldView& view, double latDeg, double lonWestDeg, double halfField) {
        view.GoToView(lonWestDeg * kDeg, latDeg * kDeg, halfField, false);
    }

    static QPoint PixelOf(const CWorldView& view, double latDeg, double lonWestDeg) {
        double x = 0, y = 0;
        view.m_Projection.GeoToPlane(lonWestDeg * kDeg, latDeg * kDeg, x, y);
        int px = 0, py = 0;
        view.m_Projection.PlaneToPixel(x, y, px, py);
        return QPoint(px, py);
    }

    static QString Pane(CWorldView& view, int id) {
        CCmdUI ui(id);
        if (const auto* update = view.FindUpdate(id)) (*update)(ui);
        return ui.IsEnabled() ? ui.Text() : QString();
    }

    static void Click(CWorldView& view, const QPoint& p) {
        QTest::mousePress(&view, Qt::LeftButton, {}, p);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, p);
    }

    std::string folder;
};

TEST_F(WorldMapViewTest, ClicksMeasureDistanceAndBearing) {
    CWorldChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CWorldView& view = frame->View();
    // Each place is clicked at the window's centre, which is exactly the map's centre.
    const QPoint centre(view.m_Projection.m_CentreX, view.m_Projection.m_CentreY);
    Look(view, 0, 0, 60);
    EXPECT_EQ(Pane(view, pane::Separation), "") << "nothing measured yet";
    Click(view, centre);
    EXPECT_EQ(Pane(view, pane::Separation), "") << "a first click alone shows nothing";
    Look(view, 0, 90, 60);
    Click(view, centre);
    EXPECT_EQ(Pane(view, pane::Separation), QString::fromUtf8("10008km @ 270\u00b0"));
    // The cursor's place in the status bar.
    QTest::mouseMove(&view, centre);
    EXPECT_EQ(Pane(view, pane::AltAz), QString::fromUtf8("00\u00b000'N 090\u00b000'W"));
    Look(view, 0, 45, 60);

    // A band of a twentieth of an inch (96 dpi: 4 pixels) is a click; one of 5 pixels is a zoom,
    // which asks through the view-map dialog (ConfirmZoom is on) with the band's field.
    const double field = view.m_Projection.m_HalfField;
    const QPoint p = PixelOf(view, 10, 30);
    QTest::mousePress(&view, Qt::LeftButton, {}, p);
    QTest::mouseMove(&view, p + QPoint(4, 4));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, p + QPoint(4, 4));
    EXPECT_EQ(view.m_Projection.m_HalfField, field);
    EXPECT_GT(view.distanceKm, 0);
    double shownField = 0;
    WhenModalOf<CWorldViewMapDlg>([&](CWorldViewMapDlg* dlg) {
        shownField = dlg->Field;
        EXPECT_TRUE(dlg->findChild<QLineEdit*>("edit251")->hasSelectedText()) << "the field is selected";
        dlg->accept();
    });
    const QPoint end = p + QPoint(60, 60);
    double lon = 0, lat = 0;
    view.ClientToGeo(p + QPoint(30, 30), lon, lat);
    QTest::mousePress(&view, Qt::LeftButton, {}, p);
    QTest::mouseMove(&view, end);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, end);
    const double expected = std::trunc(60.0 * 2.0 * field / view.m_Projection.m_Height * 100.0) / 100.0;
    EXPECT_NEAR(shownField, expected, 1e-9);
    EXPECT_NEAR(view.m_Projection.m_HalfField, expected / 2.0, 1e-9);
    // The band's centre is the new centre, to the whole arcsecond the dialog shows.
    const double arcsec = kDeg / 3600.0;
    EXPECT_NEAR(view.m_Projection.m_CentreLong, lon, arcsec);
    EXPECT_NEAR(view.m_Projection.m_CentreLat, lat, arcsec);
}

TEST_F(WorldMapViewTest, ZoomLevelsScrollingAndLastView) {
    CWorldChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CWorldView& view = frame->View();
    const LevelTable& levels = app->ViewLevels();
    Look(view, 20, 10, 60);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TZoomOut));
    EXPECT_EQ(view.m_Projection.m_HalfField, 90.0) << "60 x 1.5 stops at 90";
    EXPECT_FALSE(app->Commands().Dispatch(cmd::TZoomOut)) << "at 90 degrees zooming out is disabled";
    EXPECT_EQ(view.m_Projection.m_HalfField, 90.0);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TZoomIn));
    EXPECT_DOUBLE_EQ(view.m_Projection.m_HalfField, 60.0);
    EXPECT_EQ(view.level, LevelForField(levels, 60.0));
    // Zooming in stops at 0.0005 degrees.
    view.GoToView(0, 0, 0.0006, false);
    view.ZoomIn();
    EXPECT_DOUBLE_EQ(view.m_Projection.m_HalfField, CWorldView::kMinHalfField);
    view.ZoomIn();
    EXPECT_DOUBLE_EQ(view.m_Projection.m_HalfField, CWorldView::kMinHalfField);

    // Levels take their fields; the last view goes back through the history.
    Look(view, 20, 10, 30);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::GLevel01 + 3));
    EXPECT_EQ(view.level, 3);
    EXPECT_DOUBLE_EQ(view.m_Projection.m_HalfField, levels[3].Field);
    EXPECT_EQ(Pane(view, pane::Level), "Lvl 4");
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewLastView));
    EXPECT_DOUBLE_EQ(view.m_Projection.m_HalfField, 30.0);
    EXPECT_DOUBLE_EQ(view.m_Projection.m_CentreLat, 20 * kDeg);

    // Scrolling up is not limited: from 80 degrees by a third of 45, past the pole.
    Look(view, 80, 10, 45);
    const int history = view.m_History.GetCount();
    ASSERT_TRUE(app->Commands().Dispatch(cmd::GScrollUp));
    EXPECT_NEAR(view.m_Projection.m_CentreLat, 95 * kDeg, 1e-12);
    EXPECT_EQ(view.m_History.GetCount(), history) << "scrolling keeps no history";
    EXPECT_FALSE(view.GetDocument().m_Grid.m_Lines.empty()) << "the grid starts from the centre on the globe";
    ASSERT_TRUE(app->Commands().Dispatch(cmd::GScrollLeft));
    EXPECT_NEAR(view.m_Projection.m_CentreLong, 25 * kDeg, 1e-12);
}

TEST_F(WorldMapViewTest, PlaceDialogRemembersItsValuesAcrossMaps) {
    CWorldChildFrame* first = Open();
    ASSERT_NE(first, nullptr);
    CWorldView& view = first->View();
    Look(view, 0, 30.5, 20);
    bool shown = false;
    WhenModalOf<CWorldLocationDlg>([&](CWorldLocationDlg* dlg) {
        shown = true;
        EXPECT_EQ(dlg->Height, 0);
        EXPECT_EQ(dlg->TimeDifference, 0);
        EXPECT_FALSE(dlg->DaylightSaving);
        // The map's centre: 30.5 W shows as 30 30' 0" W.
        EXPECT_EQ(dlg->Longitude.degrees, 30);
        EXPECT_EQ(dlg->Longitude.minutes, 30);
        EXPECT_EQ(dlg->Longitude.seconds, 0);
        EXPECT_FALSE(dlg->Longitude.negative);
        dlg->findChild<QLineEdit*>("edit184")->setText("250");
        dlg->findChild<QLineEdit*>("edit593")->setText("60");
        dlg->findChild<CUpDown*>("spin392")->Step(1);  // after UT
        dlg->accept();
    });
    view.LocalCircumstancesAt(QPoint(view.m_Projection.m_CentreX, view.m_Projection.m_CentreY));
    ASSERT_TRUE(shown);
    const CObserverDoc& observer = view.GetDocument().m_Observer;
    EXPECT_EQ(observer.m_TimeDifference, -60) << "60 minutes after UT is stored as -60";
    EXPECT_EQ(observer.m_Height, 250);
    EXPECT_EQ(observer.m_Longitude, 30 * 360000 + 30 * 6000);
    // A map without an eclipse has no circumstances to show.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);

    CWorldChildFrame* second = Open();
    ASSERT_NE(second, nullptr);
    shown = false;
    WhenModalOf<CWorldLocationDlg>([&](CWorldLocationDlg* dlg) {
        shown = true;
        EXPECT_EQ(dlg->Height, 250);
        EXPECT_EQ(dlg->TimeDifference, 60);
        EXPECT_EQ(dlg->AfterUT, 1);
        dlg->reject();
    });
    second->View().LocalCircumstancesAt(QPoint(100, 100));
    EXPECT_TRUE(shown);
}

TEST_F(WorldMapViewTest, MapForAnEclipseIsCentredOnTheShadowAndTitled) {
    const double jd = CObserverDoc::JulianDate(2024, 4, 8.0 + (18.0 + 17.0 / 60.0) / 24.0);
    CWorldChildFrame* frame = Open('T', jd);
    ASSERT_NE(frame, nullptr);
    CWorldView& view = frame->View();
    CWorldDoc& doc = view.GetDocument();
    ASSERT_EQ(doc.m_Eclipse.m_ElementsValid, 1);
    EXPECT_EQ(doc.GetTitle(), "Total solar eclipse of 2024 Apr 08");
    EXPECT_EQ(view.printHeading, doc.GetTitle());
    EXPECT_EQ(frame->windowTitle(), "Total solar eclipse of 2024 Apr 08");
    double lon = 0, lat = 0;
    ASSERT_TRUE(doc.m_Eclipse.ShadowAxisPoint(lon, lat));
    EXPECT_EQ(view.m_Projection.m_CentreLong, lon);
    EXPECT_EQ(view.m_Projection.m_CentreLat, lat);
    // Delta T to a tenth of a second.
    EXPECT_NEAR(doc.m_Eclipse.m_DeltaT * 10.0, std::round(doc.m_Eclipse.m_DeltaT * 10.0), 1e-9);
    // Local circumstances at the centre: a total eclipse there.
    WhenModalOf<CWorldLocationDlg>([](CWorldLocationDlg* dlg) { dlg->accept(); });
    std::string title;
    bool total = false;
    WhenModalOf<CInfoLocalCircumstancesDlg>([&](CInfoLocalCircumstancesDlg* dlg) {
        title = dlg->Title();
        total = dlg->Record().total;
        dlg->accept();
    });
    view.LocalCircumstancesAt(QPoint(view.m_Projection.m_CentreX, view.m_Projection.m_CentreY));
    EXPECT_EQ(title, "Total solar eclipse --- 2024 Apr 08");
    EXPECT_TRUE(total);
}

TEST_F(WorldMapViewTest, CornerTextKeepsItsPlaceOnResizePrintAndResolution) {
    CWorldChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CWorldView& view = frame->View();
    CWorldDoc& doc = view.GetDocument();
    LogFont font;
    font.faceName = "DejaVu Sans";
    // Pinned to the bottom-right corner one inch from the right and half an inch from the bottom;
    // a box of 2 x 1 inches and a 12-point (120/720 inch) font.
    // (Negative heights are the characters' height, as the font dialog gives them.)
    doc.m_Annotations.AddText(720, 360, 0, 0, "Corner", font, 3, -120, 1440, 720, true, true, 6, 0, 0, 0, 0);
    doc.m_Annotations.AddText(0, 0, 10 * kDeg, 5 * kDeg, "Place", font, 0, -120, 1440, 720, false, true, 6, 0,
                              0, 0, 0);
    doc.InvalidateView();
    view.RecomputeAndRedraw(true);
    auto corner = [&view]() {
        for (const AnnotationScreenItem& item : view.m_AnnotationsView.items)
            if (item.text == "Corner") return item;
        return AnnotationScreenItem{};
    };
    const int dpi = view.WindowMetrics().dpiY;
    ASSERT_EQ(dpi, 96);
    EXPECT_EQ(corner().box.right() + 1, view.width() - dpi);
    EXPECT_EQ(corner().box.bottom() + 1, view.height() - dpi / 2);
    EXPECT_EQ(corner().box.width(), 2 * dpi);
    EXPECT_EQ(corner().font.pixelSize(), 120 * dpi / 720);

    frame->resize(700, 500);
    ASSERT_TRUE(WaitFor([&view] { return view.IsReady() && view.width() < 700; }));
    ASSERT_TRUE(WaitFor([&view] {
        view.repaint();
        return view.IsPictureCurrent();
    }));
    EXPECT_EQ(corner().box.right() + 1, view.width() - dpi);
    EXPECT_EQ(corner().box.bottom() + 1, view.height() - dpi / 2);

    // On a printed page of 600 dpi: the same physical distances from the page's corner.
    DeviceMetrics printer;
    printer.dpiX = printer.dpiY = 600;
    printer.isPrinter = true;
    const DeviceRect page{300, 300, 4800, 6300};
    view.m_Projection.SetupDevice(printer, DeviceRect{0, 0, view.width(), view.height()}, page, 0);
    doc.InvalidateView();
    doc.Recompute(view.m_Projection);
    view.m_AnnotationsView.Reproject(doc.m_Annotations, printer, view.m_Projection);
    EXPECT_EQ(corner().box.right() + 1, page.right - 600);
    EXPECT_EQ(corner().box.bottom() + 1, page.bottom - 300);
    EXPECT_EQ(corner().box.width(), 1200);
    EXPECT_EQ(corner().font.pixelSize(), 100) << "12 points at 600 dpi";
    view.RecomputeAndRedraw(true);

    // Saved and read again by a screen of 192 dpi: the sizes are physical.
    CBinaryWriter w;
    doc.m_Annotations.WriteMapFile(w);
    CWorldAnnotations reread;
    CBinaryReader r(w.Bytes());
    reread.ReadMapFile(r);
    reread.Compute(view.m_Projection);
    DeviceMetrics hidpi;
    hidpi.dpiX = hidpi.dpiY = 192;
    CWorldAnnotationsView big(hidpi);
    big.Reproject(reread, hidpi, view.m_Projection);
    ASSERT_EQ(big.items.size(), 2u);
    EXPECT_EQ(big.items[0].font.pixelSize(), 32);
    EXPECT_EQ(big.items[0].box.width(), 384);
    EXPECT_EQ(big.items[0].border, 16);
}

TEST_F(WorldMapViewTest, PlacingAndDroppingAnnotations) {
    CWorldChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CWorldView& view = frame->View();
    Look(view, 40, 0, 20);
    // An empty text makes no tracker and no annotation.
    WhenModalOf<CTextAnnotationDlg>([](CTextAnnotationDlg* dlg) { dlg->accept(); });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TAnnotText));
    EXPECT_EQ(view.Tracker(), nullptr);
    // A text: its tracker is placed by Enter.
    WhenModalOf<CTextAnnotationDlg>([](CTextAnnotationDlg* dlg) {
        dlg->findChild<QPlainTextEdit*>("edit183")->setPlainText("Totality");
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TAnnotText));
    ASSERT_NE(view.Tracker(), nullptr);
    EXPECT_FALSE(app->Commands().Dispatch(cmd::TAnnotLine)) << "no second tracker";
    ASSERT_TRUE(GiveFocus(&view));
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.Tracker(), nullptr);
    ASSERT_EQ(view.GetDocument().m_Annotations.Count(), 1);
    EXPECT_EQ(view.GetDocument().m_Annotations.At(0).Text, "Totality");
    // A line, dragged by its corner, then placed by a click outside it; Escape drops another.
    WhenModalOf<CLineAnnotationDlg>([](CLineAnnotationDlg* dlg) { dlg->accept(); });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TAnnotLine));
    ASSERT_NE(view.Tracker(), nullptr);
    // The end's handle stands just outside the rectangle's bottom right corner.
    const QPoint second(view.Tracker()->Rect.right, view.Tracker()->Rect.bottom);
    const QPoint handle = second + QPoint(3, 3);
    QTest::mousePress(&view, Qt::LeftButton, {}, handle);
    QTest::mouseMove(&view, handle + QPoint(20, 10), -1);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, handle + QPoint(20, 10));
    EXPECT_EQ(QPoint(view.Tracker()->Rect.right, view.Tracker()->Rect.bottom), second + QPoint(20, 10));
    Click(view, QPoint(5, 5));
    EXPECT_EQ(view.Tracker(), nullptr);
    ASSERT_EQ(view.GetDocument().m_Annotations.Count(), 2);
    double lon = 0, lat = 0;
    view.ClientToGeo(second + QPoint(20, 10), lon, lat);
    EXPECT_NEAR(view.GetDocument().m_Annotations.At(1).Sizes[kWorldEndLongitude], lon, 1e-12);
    WhenModalOf<CLineAnnotationDlg>([](CLineAnnotationDlg* dlg) { dlg->accept(); });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TAnnotLine));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(view.Tracker(), nullptr);
    EXPECT_EQ(view.GetDocument().m_Annotations.Count(), 2);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewCleanUpMap));
    EXPECT_EQ(view.GetDocument().m_Annotations.Count(), 0);
    EXPECT_TRUE(view.m_AnnotationsView.items.empty());
}

// A world map whose marks changed since it was opened or saved asks before it closes, as a sky
// chart does: Cancel keeps it open, No lets it go. Told to end from outside, nobody is asked and
// the map goes to a new file in the folder maps were last saved to, which the next start names.
TEST_F(WorldMapViewTest, AMapWithUnsavedMarksAsksBeforeItClosesAndIsKeptWhenNobodyCanAnswer) {
    WriteProfileString("Paths", "MainFile", folder + "/");

    // An unchanged map closes without a word.
    CWorldChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    messages.Clear();
    EXPECT_TRUE(frame->close());
    Flush();
    EXPECT_EQ(messages.Count(), 0u);

    frame = Open();
    ASSERT_NE(frame, nullptr);
    const std::string title = frame->Document().GetTitle();
    ASSERT_NO_FATAL_FAILURE(PlaceText(frame->View(), "Totality"));
    messages.Clear();
    messages.Answer(MsgAnswer::Cancel);
    EXPECT_FALSE(frame->close()) << "closed with its marks unasked";
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Save changes to " + title + "?");
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNoCancel);
    messages.Answer(MsgAnswer::No);
    EXPECT_TRUE(frame->close());
    Flush();
    EXPECT_FALSE(fs::exists(folder + "/" + title + ".cvp")) << "No saves nothing";

    // The end from outside, with a map whose marks were never saved.
    frame = Open();
    ASSERT_NE(frame, nullptr);
    const std::string second = frame->Document().GetTitle();
    ASSERT_NO_FATAL_FAILURE(PlaceText(frame->View(), "Umbra"));
    app->Session().Run();
    app->Session().EndUnattended();
    Flush();
    const std::string kept = folder + "/" + second + ".cvp";
    ASSERT_TRUE(fs::exists(kept)) << "the marks were dropped";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(kept, bytes));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.substr(0, 7), std::string("Corvex\0", 7));
    EXPECT_EQ(bytes[9] | (bytes[10] << 8), 3) << "a world map's file";
    EXPECT_NE(text.find("Umbra"), std::string::npos);
    EXPECT_EQ((fs::status(kept).permissions() & fs::perms::all),
              fs::perms::owner_read | fs::perms::owner_write);
    const std::vector<KeptElsewhere> remembered = WorkKeptElsewhere();
    ASSERT_EQ(remembered.size(), 1u);
    EXPECT_EQ(remembered[0].kind, kKeptWorldMapKind);
    EXPECT_EQ(remembered[0].kept, kept);
    SetMessagesUnattended(false);
}

// A world map's marks cleaned up again leave nothing to keep when its file holds none (a map without
// a file holds none): it closes without asking, and an end from outside keeps nothing of it. The
// marks of a map's file cleaned up are the user's change: the end keeps the map, and the next start
// says its annotations were removed, not that it held annotations.
TEST_F(WorldMapViewTest, MarksCleanedUpAreKeptOnlyWhereTheMapsFileHeldSome) {
    WriteProfileString("Paths", "MainFile", folder + "/");

    CWorldChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlaceText(frame->View(), "Totality"));
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewCleanUpMap));
    messages.Clear();
    EXPECT_TRUE(frame->close()) << "asked about marks that are gone";
    Flush();
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts().front();

    // A map saved with one mark, opened again from its file, and cleaned up.
    frame = Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlaceText(frame->View(), "Umbra"));
    const std::string path = folder + "/umbra.cvp";
    frame->Document().SetPathName(path);
    ASSERT_TRUE(frame->View().SaveFile());
    EXPECT_TRUE(frame->close());
    Flush();
    app->OpenDocumentFile(path);
    CWorldChildFrame* saved = qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->Document().m_Annotations.Count(), 1);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewCleanUpMap));
    ASSERT_EQ(saved->Document().m_Annotations.Count(), 0);
    // And, open at the end too, a map without a file whose mark was cleaned up.
    frame = Open();
    ASSERT_NE(frame, nullptr);
    const std::string untitled = frame->Document().GetTitle();
    ASSERT_NO_FATAL_FAILURE(PlaceText(frame->View(), "Penumbra"));
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewCleanUpMap));

    messages.Clear();
    app->Session().Run();
    app->Session().EndUnattended();
    Flush();
    const std::string kept = folder + "/umbra (1).cvp";
    EXPECT_TRUE(fs::exists(kept)) << "the removal was dropped";
    EXPECT_FALSE(fs::exists(folder + "/" + untitled + ".cvp")) << "a map that holds nothing was kept";
    const std::vector<KeptElsewhere> remembered = WorkKeptElsewhere();
    ASSERT_EQ(remembered.size(), 1u);
    EXPECT_EQ(remembered[0].kept, kept);

    ASSERT_TRUE(StartAgain());
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{
                  "When Corvex was last ended from outside (at logout, for example), work that had not been "
                  "saved was kept in new files:\n\nThe world map \"" +
                  path + "\" had its annotations removed since it was last saved.\nIt was saved to\n\"" +
                  kept + "\""});
}

// The number of pixels of a picture that are not white.
int InkedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

TEST_F(WorldMapViewTest, PrintsToPdfAndSavesAPicture) {
    CWorldChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CWorldView& view = frame->View();
    Look(view, 0, 0, 60);
    view.printHeading = "World map heading";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(150);
    const std::string pdf = folder + "/map.pdf";
    printer.setOutputFileName(QString::fromStdString(pdf));
    ASSERT_TRUE(frame->PrintDocument(printer));
    QProcess render;
    render.start("pdftoppm", {"-png", "-r", "50", "-singlefile", QString::fromStdString(pdf),
                              QString::fromStdString(folder + "/page")});
    ASSERT_TRUE(render.waitForFinished(kTestDeadlineMs));
    ASSERT_EQ(render.exitCode(), 0);
    QImage page(QString::fromStdString(folder + "/page.png"));
    ASSERT_FALSE(page.isNull());
    // The grid, the heading and the frames are drawn in black on white: the page has ink.
    EXPECT_GT(InkedPixels(page), 500);
    // The window's map was computed again afterwards.
    EXPECT_FALSE(view.m_Projection.m_IsPrinter);

    // A picture of 320 x 200, read back.
    const std::string png = folder + "/map.png";
    ASSERT_TRUE(view.SavePicture(13, png, 320, 200));
    QImage picture(QString::fromStdString(png));
    ASSERT_EQ(picture.size(), QSize(320, 200));
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, view.BackgroundColour(0).rgb() & 0xFFFFFF);
    EXPECT_GT(InkedPixels(picture), 100) << "the grid is drawn";
    EXPECT_FALSE(view.SavePicture(13, png, 70000, 70000)) << "too large to make";
    EXPECT_EQ(messages.Count(), 1u);
}

// A world-map file as the program writes it, from the file's layout: header, view block with its
// title and heading, document block (Delta T, K values and eclipse lines), projection, displays.
std::vector<uint8_t> WorldFile(const std::string& title, double deltaT) {
    CBinaryWriter w;
    w.WriteRawString("Corvex");
    w.WriteU8(0);
    w.WriteU16(11);
    w.WriteI16(3);
    w.WriteFixedString(title, 80);
    for (int16_t v : {0, 1, 400, 300, 200, 100})
        w.WriteI16(v);
    const std::string heading = "Heading\nsecond line";
    w.WriteI16(static_cast<int16_t>(heading.size()));
    w.WriteRawString(heading);
    w.WriteU8('A');
    w.WriteF64(2460592.5);
    // The observer block: 12:00 on 2024 October 2, 50 N 0 W, 0 m, UT, no summer time, 288 K, 1013 mb.
    for (int16_t v : {0, 0, 12, 2, 10, 2024})
        w.WriteI16(v);
    w.WriteI32(50 * 360000);
    w.WriteI32(0);
    for (int16_t v : {0, 0, 0, 0, 288, 1013})
        w.WriteI16(v);
    for (int16_t v : {300, 600, 1, 1, 20, 15})
        w.WriteI16(v);
    for (double v : {deltaT, 0.2725076, 0.2722810, 0.25, -0.5})
        w.WriteF64(v);
    w.WriteI16(2);
    for (int16_t v : {0, 0, 5, 40})
        w.WriteI16(v);
    w.WriteI16(0);  // annotations
    for (double v : {1.5, -0.3, 30.0})
        w.WriteF64(v);
    w.WriteI16(0);
    for (int16_t v : {1, 2, 7})
        w.WriteI16(v);
    return w.Bytes();
}

TEST_F(WorldMapViewTest, FileReadAndWrittenBackByteForByte) {
    const std::vector<uint8_t> bytes = WorldFile("Annular map", 69.2);
    const std::string path = folder + "/annular.cvp";
    ASSERT_TRUE(SaveFileAtomically(path, bytes));
    app->OpenDocumentFile(path);
    auto* frame = qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(frame, nullptr);
    CWorldView& view = frame->View();
    CWorldDoc& doc = view.GetDocument();
    EXPECT_EQ(doc.GetTitle(), "Annular map") << "the file's title, not the eclipse's";
    EXPECT_EQ(doc.m_Eclipse.m_DeltaT, 69.2) << "the file's Delta T, not the profile's";
    EXPECT_EQ(doc.m_Eclipse.m_KUmbra, 0.2722810);
    EXPECT_EQ(doc.m_Eclipse.m_MoonLat, -0.5);
    ASSERT_EQ(doc.m_Eclipse.m_Lines.size(), 2u);
    EXPECT_EQ(doc.m_Eclipse.m_Lines[1].parameter, 40);
    EXPECT_EQ(view.m_Projection.m_HalfField, 30.0);
    EXPECT_FALSE(view.m_GeographyView.PlaceNames);
    EXPECT_EQ(view.m_GridView.LevelHigh, 7);
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_TRUE(messages.Texts().empty());

    const std::string copy = folder + "/copy.cvp";
    doc.SetPathName(copy);
    ASSERT_TRUE(view.SaveFile());
    std::vector<uint8_t> written;
    ASSERT_TRUE(ReadWholeFile(copy, written));
    EXPECT_EQ(written, bytes);

    // An empty title keeps the window's own.
    const std::string untitled = folder + "/untitled.cvp";
    ASSERT_TRUE(SaveFileAtomically(untitled, WorldFile("", 60.0)));
    app->OpenDocumentFile(untitled);
    auto* second = qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Document().GetTitle().rfind("World Map", 0), 0u);

    // Cut anywhere, the file is refused whole with the open-failure message and no window.
    const int windows = ChildCount();
    for (size_t n :
         {size_t(20), size_t(96), size_t(110), bytes.size() - 60, bytes.size() - 7, bytes.size() - 1}) {
        const std::string cut = folder + "/cut.cvp";
        ASSERT_TRUE(SaveFileAtomically(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + n)));
        messages.Clear();
        app->OpenDocumentFile(cut);
        Flush();
        EXPECT_EQ(ChildCount(), windows) << "cut at " << n;
        ASSERT_EQ(messages.Count(), 1u) << n;
        EXPECT_EQ(messages.Messages()[0].text, StrFormat(LoadResString(1036).c_str(), cut.c_str()));
    }
    // A half field outside (0, 90] is refused the same way.
    std::vector<uint8_t> wide = bytes;
    const double field = 120.0;
    std::memcpy(wide.data() + wide.size() - 8 - 8, &field, 8);
    const std::string wideFile = folder + "/wide.cvp";
    ASSERT_TRUE(SaveFileAtomically(wideFile, wide));
    messages.Clear();
    app->OpenDocumentFile(wideFile);
    Flush();
    EXPECT_EQ(ChildCount(), windows);
    EXPECT_EQ(messages.Count(), 1u);
}

TEST_F(WorldMapViewTest, SaveAsAddsTheExtensionAndAFailedSaveIsReported) {
    CWorldChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CWorldView& view = frame->View();
    std::filesystem::create_directories(folder + "/maps.d");
    WhenModalOf<QFileDialog>([this](QFileDialog* dlg) {
        // The name typed into the dialog, as the user does.
        dlg->setDirectory(QString::fromStdString(folder + "/maps.d"));
        auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("eclipse");
        static_cast<QDialog*>(dlg)->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveAs));
    EXPECT_TRUE(std::filesystem::exists(folder + "/maps.d/eclipse.cvp"))
        << "the dot of the folder does not count";
    EXPECT_EQ(view.GetDocument().GetPathName(), folder + "/maps.d/eclipse.cvp");
    EXPECT_TRUE(app->Commands().Update(cmd::MFileSave));

    const std::string bad = folder + "/missing/folder/map.cvp";
    view.GetDocument().SetPathName(bad);
    messages.Clear();
    EXPECT_FALSE(view.SaveFile());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              StrFormat(LoadResString(1034).c_str(), bad.c_str()) + "\nNo such file or directory");
}

// The context menu's Centre Here runs the view's command: the clicked place becomes the centre,
// with a history entry.
TEST_F(WorldMapViewTest, ContextMenuCentresOnTheClickedPlace) {
    CWorldChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CWorldView& view = frame->View();
    Look(view, 20, 10, 30);
    const QPoint place = PixelOf(view, 30, 20);
    const int history = view.m_History.GetCount();
    QStringList items;
    WhenPopup([&items](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            items << action->text();
        menu->actions().front()->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, place, view.mapToGlobal(place));
    QCoreApplication::sendEvent(&view, &event);
    EXPECT_EQ(items, (QStringList{"Centre Here", "Local Circumstances Here..."}));
    // Within the pixel the place was clicked on.
    const double pixel = 2 * view.m_Projection.m_HalfField * kDeg / view.height();
    EXPECT_NEAR(view.m_Projection.m_CentreLat, 30 * kDeg, pixel);
    EXPECT_NEAR(view.m_Projection.m_CentreLong, 20 * kDeg, pixel);
    EXPECT_EQ(view.m_History.GetCount(), history + 1);
}

// File > Close of the world map's menu closes its window, as the chart's does.
TEST_F(WorldMapViewTest, CloseFromTheMenuClosesTheWindow) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(ChildCount(), 1);
    ASSERT_TRUE(app->Commands().Update(cmd::MFileClose));
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileClose));
    ASSERT_TRUE(WaitFor([this] { return ChildCount() == 0; }));
}

}  // namespace
