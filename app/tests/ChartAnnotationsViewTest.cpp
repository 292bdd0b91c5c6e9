// Annotations in a chart window, offscreen, with real mouse events and keys sent to the view: the
// text and line commands with their dialogs, the pending tracker (Enter, Esc, a click on it or
// beside it, drags, the rotation commands and the right-button wheel turning a camera frame, a
// change of field), the frame's rotation relative to the sky, the delete dialog, the commands'
// enabling, a text fixed on the window that stays put on the window and on a printed page while
// the chart scrolls, and the chart's annotations, tracks and overlays through its file and lists.
#include "AnnotationDialogs.h"
#include "ChartNavigation.h"
#include "ChartNavigationFixture.h"
#include "CommandIds.h"
#include "EyepieceFovDlg.h"
#include "FinderDlgs.h"
#include "FontConvert.h"
#include "FrameDlgs.h"
#include "InstrumentFiles.h"
#include "OverlayLayer.h"
#include "TrackDlg.h"
#include "Utility.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

namespace {

// Places are compared in radians, and both sides go through the same projection, so only rounding
// may separate them. One pixel on a 45-degree chart is several orders of magnitude larger, so a
// mark placed a single pixel off already fails.
constexpr double kPlaceTolerance = 1e-9;

// A mark lives in two places in turn. While pending it is a tracker held by the view and reached
// with PendingAnnotation(), which is null when there is none. Once placed it is a record in the
// document's m_Annotations, from which the layer builds its shapes. Placing or cancelling ends the
// tracker, so a test copies what it needs from it beforehand.
class ChartAnnotationsTest : public ChartNavigationTest {
protected:
    // The focus is checked with EXPECT because ASSERT can only return from a void function. Tests
    // that open a dialog or start a tracker call GiveFocus again before they send keys.
    CMapView& Ready() {
        CMapView& view = Chart(true);
        EXPECT_TRUE(GiveFocus(&view));
        return view;
    }
    // The J2000 place of a client pixel, as the chart's placing takes it.
    static void SkyAt(const CMapView& view, QPoint p, double& ra, double& dec) {
        // The two steps undo SkyToPlane and PlaneToScreen. They use the projection as it is at the
        // moment of the call, so a pixel must be converted before the chart is scrolled, zoomed or
        // turned.
        double x = 0, y = 0;
        view.m_Projection.ScreenToPlane(p.x(), p.y(), x, y);
        view.m_Projection.PlaneToSky(x, y, ra, dec);
    }
    // A frame of 1 x 0.5 degrees, without a guide frame.
    static FrameRecord Frame() {
        // Sizes are in arcseconds: 3600 gives the tracker a FrameWidth of 1.0 degree and 1800 a
        // FrameHeight of 0.5.
        FrameRecord f;
        f.Width = 3600;
        f.Height = 1800;
        return f;
    }
    // The state is worked out anew at each call, so the same id can answer true before a tracker
    // starts and false while it is pending.
    bool Enabled(int id) { return app->Commands().Update(id); }
    static QPoint Centre(const CAnnotationTracker& t) { return t.Centre(); }
    static QSize Size(const CAnnotationTracker& t) {
        // Plain differences with nothing added: an eyepiece reaching e pixels either side of its
        // centre pixel measures 2e + 1 here.
        return QSize(t.Rect.right - t.Rect.left, t.Rect.bottom - t.Rect.top);
    }
};

TEST_F(ChartAnnotationsTest, TextCommandEnterPlacesEscCancels) {
    CMapView& view = Ready();
    CAnnotationList& marks = view.GetDocument().m_Annotations;
    EXPECT_TRUE(Enabled(cmd::TAnnotText));
    EXPECT_TRUE(Enabled(cmd::TAnnotLine));
    EXPECT_FALSE(Enabled(cmd::MViewDeleteAnnotations)) << "no mark yet";
    for (int id : {cmd::TAnnotTelRad, cmd::TAnnotEyepiece, cmd::TAnnotFrame})
        EXPECT_TRUE(Enabled(id)) << id;
    // Enter without a tracker does nothing.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(marks.Count(), 0);

    // The reference for two whole-image comparisons: the chart must differ from it while the
    // tracker is up and equal it pixel for pixel after Esc. Nothing else that changes the drawing
    // may come in between.
    const QImage bare = view.grab().toImage();
    auto insert = [&](const QString& text) {
        // The handler is set up before the command is dispatched, since the modal dialog holds up
        // Dispatch until it is closed. The text is captured by value because the handler runs
        // later, from inside the dialog's own event loop.
        WhenModalOf<CTextAnnotationDlg>([text](CTextAnnotationDlg* d) {
            QTest::keyClicks(d->findChild<QPlainTextEdit*>("edit183"), text);
            QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        // A failed ASSERT here leaves only the lambda, not the test, so each caller checks
        // PendingAnnotation() for itself afterwards.
        ASSERT_TRUE(app->Commands().Dispatch(cmd::TAnnotText));
    };
    insert("Esc drops me");
    ASSERT_NE(view.PendingAnnotation(), nullptr);
    EXPECT_EQ(view.PendingAnnotation()->Kind, kAnnotText);
    // While it is pending, no other mark can be started.
    EXPECT_FALSE(Enabled(cmd::TAnnotText));
    EXPECT_FALSE(Enabled(cmd::TAnnotLine));
    EXPECT_NE(view.grab().toImage(), bare) << "the tracker shows over the chart";
    ASSERT_TRUE(GiveFocus(&view));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(view.PendingAnnotation(), nullptr);
    EXPECT_EQ(marks.Count(), 0);
    EXPECT_EQ(view.grab().toImage(), bare) << "nothing of it is left in the chart";

    // An empty text starts nothing; a text is placed with Enter where its box stands.
    insert("");
    EXPECT_EQ(view.PendingAnnotation(), nullptr);
    insert("Zenith");
    ASSERT_NE(view.PendingAnnotation(), nullptr);
    // Copied by value, because Enter ends the tracker and the box is still needed to work out the
    // expected anchor and width.
    const DeviceRect box = view.PendingAnnotation()->Rect;
    ASSERT_TRUE(GiveFocus(&view));
    // Key_Enter is the key of the numeric pad; the other tests send Key_Return, so both ways of
    // confirming are covered.
    QTest::keyClick(&view, Qt::Key_Enter);
    ASSERT_EQ(marks.Count(), 1);
    EXPECT_EQ(view.PendingAnnotation(), nullptr);
    const MapAnnotation& text = marks.Annotations[0];
    EXPECT_EQ(text.Kind, kAnnotText);
    EXPECT_EQ(text.Text, "Zenith");
    // Anchored at its top left (the default anchor), on the sky.
    double ra = 0, dec = 0;
    SkyAt(view, QPoint(box.left, box.top), ra, dec);
    EXPECT_NEAR(text.RA, ra, kPlaceTolerance);
    EXPECT_NEAR(text.Dec, dec, kPlaceTolerance);
    // Text boxes are stored in tenths of a point, 720 to the inch, against 96 pixels to the inch
    // on the screen: a box 192 pixels wide is stored as 1440. The multiplication has to come
    // first, as 720 / 96 alone would be cut from 7.5 to 7.
    EXPECT_EQ(text.Styles[2], (box.right - box.left) * 720 / 96);
    EXPECT_TRUE(Enabled(cmd::MViewDeleteAnnotations));
    EXPECT_EQ(view.m_AnnotationLayer.Shapes().size(), 1u);
}

// The finder, eyepiece and frame commands run the instrument dialogs on the user's lists and start
// a tracker of the chosen instrument's size; Cancel starts none.
TEST_F(ChartAnnotationsTest, TheInstrumentCommandsStartTrackersForTheChosenInstrument) {
    // Run at both ends of the test. The first run also clears what an earlier run left behind when
    // a failed ASSERT returned before the last line. remove_all accepts a path that does not
    // exist, so no check is needed.
    auto removeLists = [] {
        for (const std::string& path : {FinderFilePath(), FrameFilePath()})
            std::filesystem::remove_all(path);
        for (OpticsKind kind : {OpticsKind::Eyepiece, OpticsKind::Telescope}) {
            std::string path;
            GetDataFileName(OpticsFileName(kind), path);
            std::filesystem::remove_all(path);
        }
    };
    removeLists();
    std::string path;
    // The lists are saved before a dialog opens so that it finds them. A telescope is its name,
    // aperture in millimetres and focal ratio, so 200 x 6.3 gives the 1260 mm used below. An
    // eyepiece is its name, focal length in millimetres and apparent field in degrees.
    ASSERT_TRUE(SaveOpticsList(OpticsKind::Telescope,
                               {{"Refractor 80 mm", 80, 6}, {"200 mm f/6.3", 200, 6.3}}, path));
    ASSERT_TRUE(SaveOpticsList(OpticsKind::Eyepiece, {{"Plossl 10 mm", 10, 52}, {"25 mm", 25, 50}}, path));
    FinderRecord finder;
    finder.Name = "Binoculars";
    finder.Count = 3;
    // Circle diameters are in arcminutes: the first and largest, 360, comes back as the tracker's
    // Diameter of 6.0 degrees.
    finder.Diameters = {360, 90, 10};
    ASSERT_TRUE(SaveFinderList({finder}));
    FrameRecord camera = Frame();
    camera.Name = "Camera";
    ASSERT_TRUE(SaveFrameList({camera}));

    CMapView& view = Ready();
    const QPoint centre(view.width() / 2, view.height() / 2);
    app->DefaultTelescope = "200 mm f/6.3";
    app->DefaultEyepiece = "25 mm";
    // The dialog is accepted untouched, so the result rests on the two default names and this
    // factor. Without the Barlow the power would be 50.4 and the field 0.992 degrees; with it they
    // are 100.8 and 0.496.
    view.m_AnnotationLayer.BarlowPower = 2;
    // 1260 mm x 2 / 25 mm = 101x; 50 / 100.8 degrees.
    WhenModalOf<CEyepieceFovDlg>([](CEyepieceFovDlg* d) { d->accept(); });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TAnnotEyepiece));
    // The cast checks two things at once: it gives null when nothing is pending and also when the
    // tracker is of another type.
    auto* eyepiece = dynamic_cast<const CEyepieceTracker*>(view.PendingAnnotation());
    ASSERT_NE(eyepiece, nullptr);
    EXPECT_EQ(eyepiece->Kind, 0);
    EXPECT_NEAR(eyepiece->Diameter, 50.0 / 100.8, 1e-9);
    EXPECT_EQ(Centre(*eyepiece), centre);
    for (int id : {cmd::TAnnotTelRad, cmd::TAnnotEyepiece, cmd::TAnnotFrame})
        EXPECT_FALSE(Enabled(id)) << "while a tracker is pending: " << id;
    ASSERT_TRUE(GiveFocus(&view));
    QTest::keyClick(&view, Qt::Key_Escape);

    // Cancel starts nothing, but the eyepiece chosen stays the application's.
    WhenModalOf<CEyepieceFovDlg>([](CEyepieceFovDlg* d) {
        // The row is looked for by its text, so the test does not depend on the order in which the
        // dialog lists the eyepieces.
        QListWidget* list = d->findChild<QListWidget*>("list242");
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() == "Plossl 10 mm") list->setCurrentRow(row);
        d->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TAnnotEyepiece));
    EXPECT_EQ(view.PendingAnnotation(), nullptr);
    EXPECT_EQ(app->DefaultEyepiece, "Plossl 10 mm");
    EXPECT_EQ(app->DefaultTelescope, "200 mm f/6.3");

    WhenModalOf<CFinderListDlg>([](CFinderListDlg* d) {
        // The saved list holds a single finder, so row 0 is the one meant. The frame dialog below
        // is handled the same way.
        d->findChild<QListWidget*>("list182")->setCurrentRow(0);
        d->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TAnnotTelRad));
    auto* circles = dynamic_cast<const CFinderTracker*>(view.PendingAnnotation());
    ASSERT_NE(circles, nullptr);
    EXPECT_EQ(circles->Count, 3);
    EXPECT_EQ(circles->Diameter, 6.0);
    ASSERT_TRUE(GiveFocus(&view));
    QTest::keyClick(&view, Qt::Key_Escape);

    WhenModalOf<CFrameListDlg>([](CFrameListDlg* d) {
        d->findChild<QListWidget*>("list182")->setCurrentRow(0);
        d->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TAnnotFrame));
    auto* frame = dynamic_cast<const CFrameTracker*>(view.PendingAnnotation());
    ASSERT_NE(frame, nullptr);
    // Exact comparison is sound here: 3600 / 3600 and 1800 / 3600 have exact binary values.
    EXPECT_EQ(frame->FrameWidth, 1.0);
    EXPECT_EQ(frame->FrameHeight, 0.5);
    ASSERT_TRUE(GiveFocus(&view));
    QTest::keyClick(&view, Qt::Key_Return);
    // The eyepiece and finder trackers were both dropped with Esc, so the frame confirmed with
    // Return is the only mark in the document.
    ASSERT_EQ(view.GetDocument().m_Annotations.Count(), 1);
    EXPECT_EQ(view.GetDocument().m_Annotations.Annotations[0].Kind, kAnnotFrame);
    removeLists();
}

TEST_F(ChartAnnotationsTest, AnEyepieceMovesWithoutResizingAndAClickBesideItPlacesIt) {
    CMapView& view = Ready();
    const QPoint centre(view.width() / 2, view.height() / 2);
    // Started directly, without command or dialog, so that the test sets the centre and the
    // diameter of 5 degrees itself.
    view.m_Pending.Start(view.m_AnnotationLayer.MakeEyepieceTracker(view.m_Projection, centre, 5.0));
    const CAnnotationTracker* tracker = view.PendingAnnotation();
    ASSERT_NE(tracker, nullptr);
    const QSize size = Size(*tracker);
    // e = trunc(R x 5 / 45 / 4) for a chart of R pixels and 45 degrees.
    const int e = static_cast<int>(view.m_Projection.GetReferenceSize() * 5.0 / 45.0 / 4.0);
    // The field is counted from the centre to the edge, so R pixels span 90 degrees and e is half
    // of the eyepiece's diameter in pixels. With R = 900 the diameter is 50 pixels, e is 25 and
    // the box is 51 wide: an odd width, with a pixel exactly at the centre.
    EXPECT_EQ(size, QSize(2 * e + 1, 2 * e + 1));
    // The press is inside the box but away from its centre. A drag that put the centre under the
    // mouse, instead of moving the box by the mouse's travel, would end e / 2 pixels too far
    // right.
    QTest::mousePress(&view, Qt::LeftButton, {}, centre + QPoint(e / 2, 0));
    QTest::mouseMove(&view, centre + QPoint(e / 2 + 60, 40));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, centre + QPoint(e / 2 + 60, 40));
    ASSERT_EQ(view.PendingAnnotation(), tracker) << "a press on the tracker drags it";
    EXPECT_EQ(Centre(*tracker), centre + QPoint(60, 40));
    EXPECT_EQ(Size(*tracker), size);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    // The cursor follows mouse moves, so one more move over the tracker is needed after the
    // release before its shape can be checked.
    QTest::mouseMove(&view, centre + QPoint(60, 40));
    EXPECT_EQ(view.cursor().shape(), Qt::SizeAllCursor) << "the cursor over the tracker";

    // The tracker is gone after this click, so what follows reads only the stored mark.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(view.PendingAnnotation(), nullptr);
    ASSERT_EQ(view.GetDocument().m_Annotations.Count(), 1);
    const MapAnnotation& eyepiece = view.GetDocument().m_Annotations.Annotations[0];
    EXPECT_EQ(eyepiece.Kind, kAnnotEyepiece);
    // The record keeps the exact 5.0 degrees, not a value worked back from the box, whose half
    // width was cut to whole pixels.
    EXPECT_EQ(eyepiece.Sizes[0], 5.0);
    double ra = 0, dec = 0;
    // The mark belongs where the tracker was dragged to, not at (5, 5), where the click that
    // placed it landed.
    SkyAt(view, centre + QPoint(60, 40), ra, dec);
    EXPECT_NEAR(eyepiece.RA, ra, kPlaceTolerance);
    EXPECT_NEAR(eyepiece.Dec, dec, kPlaceTolerance);
}

TEST_F(ChartAnnotationsTest, ALineDraggedFromLowerRightToUpperLeftKeepsItsDirection) {
    CMapView& view = Ready();
    WhenModalOf<CLineAnnotationDlg>([](CLineAnnotationDlg* d) {
        QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TAnnotLine));
    ASSERT_NE(view.PendingAnnotation(), nullptr);
    // Kept as it was before the drag: its top left corner is the line's start, which must not move
    // when the end is pulled past it.
    const DeviceRect start = view.PendingAnnotation()->Rect;
    // The end's handle, just outside the lower right corner, dragged beyond the start.
    const QPoint handle(start.right + 3, start.bottom + 3);
    // Both offsets are larger than nothing in the direction of up and left, so the end finishes on
    // the far side of the start and both extents change sign.
    const QPoint drop(start.left - 70, start.top - 50);
    QTest::mousePress(&view, Qt::LeftButton, {}, handle);
    QTest::mouseMove(&view, drop);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, drop);
    ASSERT_TRUE(GiveFocus(&view));
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_EQ(view.GetDocument().m_Annotations.Count(), 1);
    const MapAnnotation& line = view.GetDocument().m_Annotations.Annotations[0];
    double ra = 0, dec = 0;
    SkyAt(view, QPoint(start.left, start.top), ra, dec);
    EXPECT_NEAR(line.RA, ra, kPlaceTolerance) << "the line starts where it started";
    EXPECT_NEAR(line.Dec, dec, kPlaceTolerance);
    // The handle was gripped 3 pixels outside the corner, and that offset is kept through the
    // drag. The end therefore lies 3 pixels up and left of the mouse: 73 pixels left of the start
    // and 53 above it.
    SkyAt(view, QPoint(drop.x() - 3, drop.y() - 3), ra, dec);
    EXPECT_NEAR(line.Sizes[2], ra, kPlaceTolerance) << "and ends where it was dropped";
    EXPECT_NEAR(line.Sizes[3], dec, kPlaceTolerance);
    // The next line starts with the same signed extents.
    EXPECT_EQ(view.m_AnnotationLayer.lineWidth, drop.x() - 3 - start.left);
    EXPECT_EQ(view.m_AnnotationLayer.lineHeight, drop.y() - 3 - start.top);
    // With the drop above the width is -73. A width taken from sorted corners would be positive,
    // and the next line would point the wrong way.
    EXPECT_LT(view.m_AnnotationLayer.lineWidth, 0);
}

TEST_F(ChartAnnotationsTest, RotationCommandsAndTheRightButtonWheelTurnAPendingFrame) {
    CMapView& view = Ready();
    const QPoint centre(view.width() / 2, view.height() / 2);
    const double chartRotation = view.m_Projection.m_Rotation;
    view.m_Pending.Start(view.m_AnnotationLayer.MakeFrameTracker(view.m_Projection, centre, Frame()));
    auto* frame = dynamic_cast<CFrameTracker*>(view.PendingAnnotation());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Rotation, 0.0);
    // Four turns of 10 degrees anticlockwise and one of a single degree clockwise give 40 - 1 =
    // 39. Anticlockwise counts as positive, and whole degrees can be compared exactly.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(app->Commands().Dispatch(cmd::GRotateAnticlickwise10));
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TRotateClockwise));
    EXPECT_EQ(frame->Rotation, 39.0);
    EXPECT_EQ(view.m_Projection.m_Rotation, chartRotation) << "the chart stays as it was";
    // The wheel turned away from the user with the right button held: one degree more.
    QWheelEvent wheel(centre, view.mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::RightButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so the rotation can be read on the next
    // line. An angle delta of 120 is one notch of a usual wheel.
    QApplication::sendEvent(&view, &wheel);
    EXPECT_EQ(frame->Rotation, 40.0);
    ASSERT_TRUE(GiveFocus(&view));
    QTest::keyClick(&view, Qt::Key_Escape);

    view.m_Pending.Start(view.m_AnnotationLayer.MakeFrameTracker(view.m_Projection, centre, Frame()));
    // Esc ended the first tracker, so the pointer has to be fetched again. The new frame starts at
    // 0, not 40, because the first was never placed.
    frame = dynamic_cast<CFrameTracker*>(view.PendingAnnotation());
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TRotateClockwise));
    // One degree clockwise from 0 would be -1; the rotation is kept within the circle and wraps to
    // 359.
    EXPECT_EQ(frame->Rotation, 359.0);
}

TEST_F(ChartAnnotationsTest, AFramePlacedOnATurnedChartKeepsItsRotationOnTheSky) {
    CMapView& view = Ready();
    // The chart turned by 30 degrees (no flips); a frame square to the window, placed.
    ASSERT_EQ(view.m_Projection.m_FlipH, 1);
    // A mirrored chart would reverse the sense of the rotation, and the expected value below holds
    // only without flips.
    ASSERT_EQ(view.m_Projection.m_FlipV, 1);
    view.m_Projection.SetRotation(30 * kDeg);
    // The projection was changed directly, so the view has to take it up before a tracker is made
    // for it.
    view.Reproject();
    const QPoint centre(view.width() / 2, view.height() / 2);
    view.m_Pending.Start(view.m_AnnotationLayer.MakeFrameTracker(view.m_Projection, centre, Frame()));
    ASSERT_TRUE(GiveFocus(&view));
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_EQ(view.GetDocument().m_Annotations.Count(), 1);
    const MapAnnotation& frame = view.GetDocument().m_Annotations.Annotations[0];
    EXPECT_EQ(frame.Kind, kAnnotFrame);
    // Stored in hundredths of a degree relative to the sky: 0 on the screen less the chart's 30 is
    // -30, which wraps to 330 and is written as 33000.
    EXPECT_EQ(frame.Styles[0], 33000);
    EXPECT_EQ(frame.Sizes[0], 1.0);
    EXPECT_EQ(frame.Sizes[1], 0.5);
    // The next frame starts at the stored rotation, now read on the screen.
    EXPECT_EQ(view.m_AnnotationLayer.lastFrameRotation, 330.0);
    view.m_Pending.Start(view.m_AnnotationLayer.MakeFrameTracker(view.m_Projection, centre, Frame()));
    EXPECT_EQ(dynamic_cast<CFrameTracker*>(view.PendingAnnotation())->Rotation, 330.0);
}

TEST_F(ChartAnnotationsTest, AFieldChangeResizesAPendingEyepieceAboutItsCentre) {
    CMapView& view = Ready();
    // Away from the middle of the chart on purpose. Zooming moves the sky under this pixel, so the
    // test can tell a tracker that keeps its pixel from one that follows the sky.
    const QPoint at(view.width() / 3, view.height() / 3);
    view.m_Pending.Start(view.m_AnnotationLayer.MakeEyepieceTracker(view.m_Projection, at, 2.0));
    const CAnnotationTracker* tracker = view.PendingAnnotation();
    const int before = Size(*tracker).width();
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TZoomIn));
    ASSERT_LT(view.m_Projection.m_Field, 45.0);
    // The same object must survive the zoom: it is resized in place, not replaced.
    ASSERT_EQ(view.PendingAnnotation(), tracker);
    const int e =
        static_cast<int>(view.m_Projection.GetReferenceSize() * 2.0 / view.m_Projection.m_Field / 4.0);
    // The expected size uses the field the zoom really gave, so the zoom step need not be known.
    // With R = 900 the half width is 10 at 45 degrees; a field of 30 would make it 15 and the box
    // 31 wide instead of 21.
    EXPECT_EQ(Size(*tracker).width(), 2 * e + 1);
    EXPECT_GT(Size(*tracker).width(), before);
    EXPECT_EQ(Centre(*tracker), at);
    // A chart computed from scratch (the clock set to now) ends it.
    view.SetTimeToNow(1);
    EXPECT_EQ(view.PendingAnnotation(), nullptr);
    // Ending the tracker this way drops it, as Esc does; no mark is placed.
    EXPECT_EQ(view.GetDocument().m_Annotations.Count(), 0);
}

TEST_F(ChartAnnotationsTest, DeletingRowsOneAndThreeOfFiveLeavesZeroTwoAndFour) {
    CMapView& view = Ready();
    CAnnotationList& marks = view.GetDocument().m_Annotations;
    // The diameters 1 to 5 serve as labels, so the survivors can be told apart afterwards. All
    // five stand at the chart's centre, where each has a shape to draw.
    for (int i = 0; i < 5; ++i)
        marks.AddEyepiece(0, 0, view.m_Projection.m_RA2000, view.m_Projection.m_Dec2000, i + 1.0, 0, 0xFFFFFF,
                          0);
    ASSERT_TRUE(Enabled(cmd::MViewDeleteAnnotations));
    WhenModalOf<CDeleteAnnotationsDlg>([](CDeleteAnnotationsDlg* d) {
        QTreeWidget* list = d->List();
        ASSERT_EQ(list->topLevelItemCount(), 5);
        ASSERT_TRUE(GiveFocus(list));
        // A row selected with the mouse, checked with the space bar.
        for (int row : {1, 3}) {
            // visualItemRect gives coordinates of the viewport, so the click goes there, while the
            // key goes to the list itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->topLevelItem(row)).center());
            QTest::keyClick(list, Qt::Key_Space);
            EXPECT_EQ(list->topLevelItem(row)->checkState(0), Qt::Checked) << row;
        }
        QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewDeleteAnnotations));
    ASSERT_EQ(marks.Count(), 3);
    // Rows 1 and 3 count in the list as shown. Removing them in rising order without correction
    // would take 2 and then 5 and leave 1, 3, 4; the right result is 1, 3, 5.
    EXPECT_EQ(marks.Annotations[0].Sizes[0], 1.0);
    EXPECT_EQ(marks.Annotations[1].Sizes[0], 3.0);
    EXPECT_EQ(marks.Annotations[2].Sizes[0], 5.0);
    EXPECT_EQ(view.m_AnnotationLayer.Shapes().size(), 3u);
}

// ---- A text fixed on the window ----

MapAnnotation WindowText() {
    MapAnnotation a;
    a.Kind = kAnnotText;
    a.Flags = {1, 0};                    // on the window; a coloured box
    a.Sizes = {720, 360, 0, 0};          // an inch from the left, half an inch from the top
    a.Styles = {0, -160, 1440, 720, 6};  // 2 x 1 inches, a border of 6 points
    // Red is in the lowest byte, so 0xFF0000 is blue. The third colour fills the box on the screen
    // (magenta) and the fourth fills it in print (blue). They differ so that the tests can tell
    // which one was used.
    a.Colours = {int32_t(0x00FF00), int32_t(0x0000FF), int32_t(0xFF00FF), int32_t(0xFF0000)};
    a.Text = "Fixed";
    return a;
}

// The bounding box of the pixels close to a colour.
QRect BoxOf(const QImage& image, QColor colour) {
    // Starts as a null rectangle, and uniting with a null one gives the other operand. The result
    // therefore stays null when no pixel matches, which the print test relies on.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may differ by up to 39, so slightly blended pixels still count.
            // Lettering inside the box leaves gaps, but these do not change the bounding box.
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

TEST_F(ChartAnnotationsTest, AWindowTextStaysPutOnTheWindowWhileTheChartScrolls) {
    CMapView& view = Ready();
    view.GetDocument().m_Annotations.AddText(WindowText());
    // The text went straight into the document, behind the view's back; recomputing makes the
    // layer build its shape.
    view.Recompute(CChartHost::Change::Field, 0);
    // The box of 192 x 96 pixels at (96, 48), grown by the 8-pixel border.
    const QRect expected(QPoint(88, 40), QPoint(295, 151));
    // QRect's corners are both inside it. From 96 and 48 less the 8-pixel border come 88 and 40;
    // 96 + 192 + 8 - 1 = 295 and 48 + 96 + 8 - 1 = 151.
    EXPECT_EQ(BoxOf(view.grab().toImage(), QColor(255, 0, 255)), expected);
    const double ra = view.m_Projection.m_RA;
    ASSERT_TRUE(app->Commands().Dispatch(cmd::GScrollLeft));
    // Without a chart that really moved, the unchanged box below would prove nothing.
    ASSERT_NE(view.m_Projection.m_RA, ra) << "the chart scrolled";
    EXPECT_EQ(BoxOf(view.grab().toImage(), QColor(255, 0, 255)), expected);
}

TEST_F(ChartAnnotationsTest, AWindowTextStaysPutOnAPrintedPageWhileTheChartScrolls) {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm (Debian's poppler-utils) is not installed";
    CMapView& view = Ready();
    // The box is found by its colour, so the page must not be printed in monochrome.
    view.m_Print.PrintMono = 0;
    view.GetDocument().m_Annotations.AddText(WindowText());
    // Prints the chart as it stands and returns the page as an image. The checks inside use EXPECT
    // because a function that returns a value cannot use ASSERT; a failure shows up as a null
    // image.
    auto print = [&](const std::string& name) {
        const std::string pdf = folder + "/" + name + ".pdf";
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        EXPECT_TRUE(view.PrintChart(printer));
        const std::string stem = folder + "/" + name;
        // execute waits for the program to end, so the image exists when it is loaded. With
        // -singlefile the output is the stem plus .png, without a page number.
        EXPECT_EQ(QProcess::execute(pdftoppm, {"-r", "50", "-png", "-singlefile", QString::fromStdString(pdf),
                                               QString::fromStdString(stem)}),
                  0);
        return QImage(QString::fromStdString(stem + ".png"));
    };
    const QImage first = print("before");
    ASSERT_FALSE(first.isNull());
    // The printer's background colour (pure blue): an inch and a bit wide at 50 dpi.
    const QRect box = BoxOf(first, QColor(0, 0, 255));
    // Two inches at 50 dpi are 100 pixels, and the two 6-point borders add 600 / 72 = 8 in whole
    // numbers, so 108 is expected. The tolerance of 3 covers rounding and blended edges.
    EXPECT_NEAR(box.width(), 2 * 50 + 2 * 6 * 50 / 72, 3);
    EXPECT_TRUE(BoxOf(first, QColor(255, 0, 255)).isNull()) << "the screen colour is not printed";
    ASSERT_TRUE(app->Commands().Dispatch(cmd::GScrollLeft));
    EXPECT_EQ(BoxOf(print("after"), QColor(0, 0, 255)), box);
}

// ---- The object menu's track of a planet ----

TEST_F(ChartAnnotationsTest, TheOrbitOfMarsFromTheObjectMenu) {
    // The planetary series of the source tree's data folder; the chart's clock is 22:00 local time
    // on 15 March 2024.
    const std::string savedRoot = GetDataPath();
    // Set before the chart is made, so that everything it computes finds the planetary series. The
    // former root was copied above and is put back at the end.
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    CMapView& view = Ready();
    CMapDoc& doc = view.GetDocument();
    CObserverDoc& observer = doc.m_Observer;
    // Stands in for a right click that hit Mars: the command reads its planet from here.
    view.PlanetHit = kBodyMars;
    ASSERT_TRUE(Enabled(cmd::PopupOrbitBody));
    auto run = [&](int hour, int minute) {
        WhenModalOf<CTrackDlg>([hour, minute](CTrackDlg* d) {
            EXPECT_FALSE(d->findChild<QWidget*>("check913")->isEnabled())
                << "a planet has no magnitude label";
            // The first three fields are the start time. 12 and 0 are the step, which the track
            // stores as an interval of 0.5 days, and 10 is the number of points.
            const struct {
                const char* edit;
                int value;
            } values[] = {{"edit130", hour}, {"edit131", minute}, {"edit132", 0},
                          {"edit128", 12},   {"edit129", 0},      {"edit184", 10}};
            for (const auto& v : values) {
                auto* edit = d->findChild<QLineEdit*>(v.edit);
                // Selected first so that the typed digits replace what the field holds instead of
                // being added to it.
                edit->selectAll();
                QTest::keyClicks(edit, QString::number(v.value));
            }
            QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupOrbitBody));
    };
    const double midnight = CObserverDoc::JulianDate(2024, 3, 15.0);  // local
    // Added to a local Julian date, the time difference leads to universal time, and Delta T,
    // given in seconds and so divided by 86400, to terrestrial time.
    const double toTT = observer.TimeDifference() + observer.DeltaT() / 86400.0;
    CSolarSystem reference;
    // The chart's clock stands at 22:00. 6:30 has already passed, so that track starts today at
    // midnight + 0.2708; 23:00 has not, so that one starts yesterday, at midnight + 0.9583 - 1.
    for (const auto& [hour, minute, dayBefore] : {std::tuple{6, 30, false}, std::tuple{23, 0, true}}) {
        SCOPED_TRACE(hour);
        run(hour, minute);
        ASSERT_EQ(doc.m_Tracks.Count(), 1) << "a second track of Mars replaces the first";
        const TrackRecord& track = doc.m_Tracks.Tracks[0];
        EXPECT_EQ(track.Kind, kTrackBody);
        EXPECT_EQ(track.Name, "Mars");
        EXPECT_EQ(track.Interval, 0.5);
        // From the start time of today, or of yesterday when today's is still to come.
        const double startLocal = midnight + (hour * 60 + minute) / 1440.0 - (dayBefore ? 1.0 : 0.0);
        // StartJD stays in local time. Near 2.46 million neighbouring doubles are about 4.7e-10
        // apart, so this tolerance allows roughly two steps, less than a millisecond.
        EXPECT_NEAR(track.StartJD, startLocal, 1e-9);
        ASSERT_EQ(track.Points.size(), 10u);
        for (size_t i = 0; i < track.Points.size(); ++i) {
            double ra = 0, dec = 0;
            // A second solar system object, separate from the chart's, computes each place from
            // scratch. The last of the ten points lies 9 x 0.5 = 4.5 days after the start.
            ASSERT_TRUE(
                reference.ApparentRADec(observer, kBodyMars, startLocal + toTT + 0.5 * i, ra, dec, 1, 0));
            EXPECT_NEAR(track.Points[i].RA, ra, 1e-9) << i;
            EXPECT_NEAR(track.Points[i].Dec, dec, 1e-9) << i;
            EXPECT_EQ(track.Points[i].Magnitude, 0);
        }
        EXPECT_GT(std::fabs(track.Points[9].RA - track.Points[0].RA), 1e-3) << "Mars moved";
        // The outer list has one entry for each track, not for each of its ten points.
        EXPECT_EQ(view.m_TrackLayer.ScreenPoints().size(), 1u);
    }
    // The series are released before the root is put back, so that files opened from this test's
    // folder do not serve a later one.
    CSolarSystem::ReleaseDataFiles();
    StoreDataRoot(savedRoot.c_str());
}

// ---- Through the chart's file and lists ----

TEST_F(ChartAnnotationsTest, AnnotationsAndTracksTravelWithTheMapFile) {
    CMapView& view = Ready();
    CMapDoc& doc = view.GetDocument();
    doc.m_Annotations.AddText(WindowText());
    doc.m_Annotations.AddEyepiece(0, 0, 1.0, 0.5, 0.75, 2, 0xFF, 0);
    view.m_TrackLayer.AddTrack(doc.m_Tracks, view.m_Projection, kTrackAsteroid, "4 Vesta",
                               {{1.0, 0.2, 650}, {1.01, 0.21, 651}}, 2460000.5);
    const std::string path = folder + "/marked.cvp";
    // The path is set first because SaveMapFile is given no name of its own.
    doc.SetPathName(path);
    ASSERT_TRUE(view.SaveMapFile(0));
    // Closing the window makes the next step read the file instead of finding the chart still
    // open. view and doc refer to the closed chart and must not be used after this.
    CloseCharts();
    CMapChildFrame* again = Open(path);
    ASSERT_NE(again, nullptr);
    CMapDoc& read = again->View().GetDocument();
    ASSERT_EQ(read.m_Annotations.Count(), 2);
    EXPECT_EQ(read.m_Annotations.Annotations[0].Text, "Fixed");
    EXPECT_EQ(read.m_Annotations.Annotations[1].Sizes[0], 0.75);
    ASSERT_EQ(read.m_Tracks.Count(), 1);
    EXPECT_EQ(read.m_Tracks.Tracks[0].Name, "4 Vesta");
    EXPECT_EQ(read.m_Tracks.Tracks[0].Points[1].Magnitude, 651);
    EXPECT_EQ(again->View().m_TrackLayer.ScreenPoints().size(), 1u) << "built for the chart it was read into";
}

TEST_F(ChartAnnotationsTest, ANewChartTakesTheProgramsOverlays) {
    const std::string overlay = folder + "/ring.cvo";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the chart reads it.
    std::ofstream(overlay) << "title Ring\nmove 0, 0\ndraw 1, 0\n";
    // Set before the chart is made, as a new chart takes the list at that moment. 0 to 9 covers
    // the chart's level and -1 to -1 covers none. The second entry names a file that was never
    // written, yet it keeps its place in the set.
    OverlayList = {{"Ring", overlay, 0, 9}, {"Never", folder + "/none.cvo", -1, -1}};
    CMapView& view = Ready();
    const COverlaySet& set = view.GetDocument().m_Overlays;
    ASSERT_EQ(set.Entries.size(), 2u);
    EXPECT_EQ(set.Entries[0].title, "Ring");
    EXPECT_TRUE(set.Entries[0].active) << "the level of the chart is within the overlay's";
    EXPECT_FALSE(set.Entries[1].active);
    EXPECT_EQ(view.m_OverlayLayer.ScreenItems().size(), set.Items.size());
    // The list belongs to the program, not to this chart, so it is emptied for the tests that
    // follow.
    OverlayList.clear();
}

// The overlay the help gives as its example, as written there: its label, written before the file
// selects any font, shows on the night sky in the chart's label colour.
TEST_F(ChartAnnotationsTest, TheHelpsOverlayExampleShowsItsLabel) {
    std::ifstream page(SourceRoot() + "/resources/help/overlays.htm");
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    const size_t start = html.find("<pre>"), end = html.find("</pre>");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // The 5 is the length of the opening tag, so the text runs from just after it to just before
    // the closing one.
    const std::string example = html.substr(start + 5, end - start - 5);
    ASSERT_NE(example.find("text 11 14 06, 20 31 25, Zosma"), std::string::npos);
    ASSERT_EQ(example.find("select font"), std::string::npos) << "the case of a text before any font";
    const std::string overlay = folder + "/hop.cvo";
    std::ofstream(overlay) << example;
    OverlayList = {{"Leo star hop", overlay, 0, 9}};
    HideGridsInNewCharts();
    // The grids and the search marker are turned off so that neither draws over the pixels around
    // the label.
    app->ShowSearchMarker = 0;
    CMapView& view = Ready();
    // Zosma (11h 14m 06s, +20 31' 25", J2000) in the middle of the chart, on the night sky of
    // 22:00 local time in March.
    view.CentreOnPosition((11 + 14 / 60.0 + 6 / 3600.0) * kHourAngle, (20 + 31 / 60.0 + 25 / 3600.0) * kDeg);
    COverlaySet& set = view.GetDocument().m_Overlays;
    ASSERT_TRUE(set.Entries[0].active);
    const std::vector<OverlayScreenItem>& items = view.m_OverlayLayer.ScreenItems();
    const auto text = std::find_if(items.begin(), items.end(),
                                   [](const OverlayScreenItem& i) { return i.code == kOverlayText; });
    ASSERT_NE(text, items.end());
    // Copied out now, because items refers to the layer's own list and the rendering below
    // computes the chart afresh.
    const QPoint zosma(text->x, text->y);
    const QColor sky = view.BackgroundColour(kColourModeNormal);
    ASSERT_LT(sky.lightness(), 64) << "a dark sky";

    // Both images have the same size and format, so their pixels can be compared value for value.
    QImage with(view.size(), QImage::Format_RGB32), without(view.size(), QImage::Format_RGB32);
    view.RenderToImage(with);
    // The same chart with the overlay switched off (rendering computes the chart afresh).
    set.Entries[0].active = false;
    view.RenderToImage(without);
    // The label's pixels: what the overlay changed around its point in the label colour (the
    // hop's line is orange, never grey).
    const QColor label = ToQColor(app->ScreenColours[kColourStarLabels].colour);
    int labelPixels = 0;
    for (int y = zosma.y() - 15; y <= zosma.y() + 15; ++y)
        for (int x = zosma.x() - 50; x <= zosma.x() + 50; ++x) {
            // The bounds are tested first because reading a pixel outside the image is invalid.
            // Pixels equal in both images come from the chart itself, such as a star's own label
            // in the same colour, and are passed over.
            if (!with.rect().contains(x, y) || with.pixel(x, y) == without.pixel(x, y)) continue;
            const QColor c = with.pixelColor(x, y);
            // Only exact matches count. Smoothed edges of the letters blend with the sky and drop
            // out, which is why a modest threshold of 10 is enough.
            if (c == label) ++labelPixels;
        }
    EXPECT_GT(labelPixels, 10) << "Zosma written in the label colour";
    OverlayList.clear();
}

}  // namespace
