// A picture of the chart with what the overlay subsystem lays over it: the constellation
// boundaries and a labelled overlay of its own (colours, fonts, alignments), a mark of every
// annotation kind, the track of Mars through its 2024 loop in Gemini and Cancer with date and
// magnitude labels, and a camera frame being placed. The program's main window as it shows, with
// the real data folder (scripts/prepare-data); run it under Xvfb:
//
//     xvfb-run -s '-screen 0 1600x1000x24' annotated_chart_shot FILE.png
#include "CorvexApp.h"
#include "InstrumentFields.h"
#include "MainFrame.h"
#include "MapChildFrame.h"
#include "MapDoc.h"
#include "MapView.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "StringTable.h"

#include "AstroHelpers.h"
#include "BinaryReader.h"
#include "Format.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Spins the event loop for at least the given milliseconds, since nothing is painted and no timer
// fires unless events are processed. The short sleep keeps the wait from using a whole processor
// core.
void Settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// The stream is a temporary, destroyed at the end of its statement, so the text is flushed and the
// file closed before the path goes back to the caller.
std::string WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// The boundaries of conbound.dat as an overlay: dashed, dark cyan.
std::string BoundaryOverlay(const std::filesystem::path& folder) {
    std::vector<uint8_t> conbound;
    ReadWholeFile(std::string(CORVEX_DATA_FOLDER) + "/Data/conbound.dat", conbound);
    std::string text =
        "title Constellation boundaries\ndefine line bounds dash, 0, dkcyan, grey\nselect line bounds\n";
    CBinaryReader in(conbound);
    // A record takes 28 bytes: 8 skipped, four 4-byte floats and a 4-byte pen code. A shorter
    // remainder at the end is ignored.
    while (in.Remaining() >= 28) {
        in.Skip(8);
        const double sinRA = in.ReadF32(), cosRA = in.ReadF32(), sinDec = in.ReadF32(), cosDec = in.ReadF32();
        const int32_t pen = in.ReadI32();
        // atan2 gives -pi to pi, while the overlay text wants hours from 0 to 24. A sine of -1
        // with a cosine of 0 gives -pi/2, becomes 3 pi/2 here and is written as 18.0000000.
        double ra = std::atan2(sinRA, cosRA);
        if (ra < 0) ra += 2 * std::numbers::pi;
        text += StrFormat("%s %.7f, %.6f\n", pen == 0 ? "move" : "draw", ra * 12 / std::numbers::pi,
                          std::atan2(sinDec, cosDec) * 180 / std::numbers::pi);
    }
    return WriteText(folder / "boundaries.cvo", text);
}

// The twins' figure and labels in colours, fonts and alignments of the file's own.
std::string GeminiOverlay(const std::filesystem::path& folder) {
    // Places here are hours, minutes, seconds and degrees, minutes, seconds, where BoundaryOverlay
    // writes decimal hours and degrees. Each style is defined ahead of the select line that names
    // it.
    return WriteText(folder / "gemini.cvo",
                     "title Gemini\n"
                     "define colour amber 255,176,0\n"
                     "define line figure solid, 3, amber, black\n"
                     "define line dotted dot, 0, magenta\n"
                     "define font names DejaVu Sans, 11, 1, 0, yellow, black\n"
                     "define font small DejaVu Serif, 9, 0, 1, ltgrey, black\n"
                     "select line figure\n"
                     "move 7 34 36, 31 53 18\n"  // Castor
                     "draw 7 45 19, 28 1 34\n"   // Pollux
                     "draw 7 20 07, 21 58 56\n"  // Wasat
                     "draw 6 37 43, 16 23 57\n"  // Alhena
                     "select line dotted\n"
                     "move 7 34 36, 31 53 18\n"
                     "draw 6 43 56, 25 7 52\n"   // Mebsuta
                     "draw 6 22 58, 22 30 49\n"  // Tejat
                     "select font names\n"
                     "select textalign left, bottom\n"
                     "text 7 34 36, 31 53 18, Castor\n"
                     "select textalign left, top\n"
                     "text 7 45 19, 28 1 34, Pollux\n"
                     "select font small\n"
                     "select textalign right, centre\n"
                     "text 6 37 43, 16 23 57, Alhena\n"
                     "select textalign centre\n"
                     "text 6 22 58, 22 30 49, Tejat\n");
}

}  // namespace

// Returns 0 when the picture was saved, 1 when the program, its chart or the saving failed, and 2
// when the file name is missing.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: annotated_chart_shot FILE.png\n");
        return 2;
    }
    const auto scratch = std::filesystem::temp_directory_path() / "corvex-annotated-shot";
    // Starts from an empty folder, so that a profile or overlay left by an earlier run cannot
    // change the picture.
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "config");
    // Both variables are set before the application objects exist and before the first profile
    // write, so that settings go to the scratch folder and not to the user's own.
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    setenv("CORVEX_DATA_ROOT", CORVEX_DATA_FOLDER, 1);
    QApplication application(argc, argv);
    AddStringTable(ProgramStringTable());
    WriteProfileInt("Tip", "StartUp", 1);
    // Declared after the QApplication and therefore destroyed before it, as windows need a living
    // QApplication.
    CCorvexApp app;
    if (!app.InitInstance({})) return 1;
    app.MainFrame()->showNormal();
    app.MainFrame()->resize(1600, 1000);
    auto* child = qobject_cast<CMapChildFrame*>(app.MainFrame()->ActiveChild());
    if (!child) return 1;
    CMapView& view = child->View();
    CMapDoc& doc = view.GetDocument();
    // A fixed place and clock make runs comparable: 50 N, 0 E, 1 November 2024 at 0:00. With no
    // time difference and no summer time the clock reads UT.
    view.SetTimeMode(0);
    CObserverDoc& observer = doc.m_Observer;
    observer.SetLatitude(50.0);
    observer.SetLongitude(0.0);
    observer.SetTimeDifference(0);
    observer.SetDST(0);
    observer.SetTime(0, 0, 0, 1, 11, 2024);

    // Mars from September 2024 to January 2025, every four days: its loop in Gemini and Cancer.
    CTrackLayer& tracks = view.m_TrackLayer;
    // Must equal the 4.0-day step of the loop below: AddTrack receives the start date and the
    // points, but no date for each point.
    tracks.Interval = 4.0;
    tracks.MarkInterval = 2;
    tracks.LabelInterval = 2;
    tracks.LabelDir = 0;
    tracks.LabelMag = 0;
    std::vector<TrackPoint> mars;
    const double start = CObserverDoc::JulianDate(2024, 9, 1.0);
    // 36 points span 35 steps of 4 days, so the last lies 140 days after 1 September, on 19
    // January 2025.
    for (int i = 0; i < 36; ++i) {
        double ra = 0, dec = 0;
        const double jd = start + 4.0 * i;
        // DeltaT is in seconds; dividing by 86400 makes it days, which shift the UT date to the
        // uniform time scale planetary positions are computed in.
        doc.m_SolarSystem.ApparentRADec(observer, kBodyMars, jd + observer.DeltaT(jd) / 86400, ra, dec, 1, 0);
        mars.push_back({ra, dec, 0});
    }

    // The chart on Mars's loop, 14 degrees from the centre to the top.
    double ra = 7.7 * 15 * kDeg, dec = 23.5 * kDeg;
    // The centre is given for J2000 and GoToPosition is handed coordinates of date, hence the
    // precession first.
    PrecessRADec(observer, ra, dec, -1);
    view.m_Projection.m_CentreMode = CMapProjection::kCentreRADec;
    view.GoToPosition(ra, dec, 14.0, false);
    // The boundaries come from the overlay file here, so the chart's own are switched off to keep
    // them from being drawn as well.
    view.m_ConstellationLayer.ConBoundaryVisible = 0;

    doc.m_Overlays = COverlaySet(
        {{"Boundaries", BoundaryOverlay(scratch), -1, -1}, {"Gemini", GeminiOverlay(scratch), -1, -1}});
    for (OverlayEntry& e : doc.m_Overlays.Entries)
        e.active = true;
    tracks.AddTrack(doc.m_Tracks, view.m_Projection, kTrackBody, "Mars", mars, start);

    // A mark of every kind.
    CAnnotationList& marks = doc.m_Annotations;
    // Turns hours and degrees into radians: 7.755 h is 116.325 degrees, or about 2.030. The marks
    // keep these J2000 values and are not precessed as the chart centre is.
    auto place = [](double raHours, double decDeg, double& r, double& d) {
        r = raHours * 15 * kDeg;
        d = decDeg * kDeg;
    };
    double r = 0, d = 0;
    place(7.755, 28.03, r, d);  // Pollux
    marks.AddEyepiece(0, 0, r, d, 1.2, 0, 0x00FFFF, 0);
    place(7.30, 16.54, r, d);  // lambda Geminorum
    // Filled in by hand and appended directly, without an Add call, so fields not set here keep
    // their MapAnnotation defaults.
    MapAnnotation telrad;
    telrad.Kind = kAnnotTelRad;
    telrad.RA = r, telrad.Dec = d;
    telrad.Colours = {0x4040FF, 0, 0, 0};
    marks.Annotations.push_back(telrad);
    place(8.67, 19.7, r, d);  // the Beehive
    marks.AddFrame(0, 0, r, d, 1.8, 1.2, 0.4, 0.3, 1.5, 1500, true, true, 3, 0x80FF80, 0);
    place(6.63, 16.4, r, d);  // Alhena
    const int finder[3] = {360, 120, 30};
    marks.AddFinder(0, 0, r, d, 3, finder, 0, 0xFF80FF, 0);
    MapAnnotation note;
    note.Kind = kAnnotText;
    place(8.25, 27.2, note.RA, note.Dec);
    note.Styles = {0, -160, 2600, 520, 6};
    note.Flags = {0, 1};
    note.Colours = {0xFFFFFF, 0, 0, 0};
    note.Font.faceName = "DejaVu Sans";
    note.Text = "Mars stands still on 7 Dec 2024 and turns back west";
    marks.AddText(note);
    MapAnnotation corner;
    corner.Kind = kAnnotText;
    corner.Sizes = {144, 144, 0, 0};
    corner.Styles = {2, -200, 2900, 760, 6};
    corner.Flags = {1, 0};
    corner.Colours = {0xFFFFFF, 0, 0x603000, 0xFFFFFF};
    corner.Font.faceName = "DejaVu Serif";
    corner.Text = "Gemini and Cancer\r\nwinter 2024/25";
    marks.AddText(corner);
    double ra1 = 0, dec1 = 0, ra2 = 0, dec2 = 0;
    place(8.45, 20.0, ra1, dec1);
    place(8.0, 25.5, ra2, dec2);
    marks.AddLine(0, 0, ra1, dec1, 0, 0, ra2, dec2, 3, 2, 0x40C0FF, 0);

    // The clock, centre, overlays and marks were changed directly, so all three results are
    // flagged stale before the recomputation; otherwise older ones could be reused.
    doc.TimeValid = doc.FieldValid = doc.PositionsValid = 0;
    view.RecomputeMap(1, 1);
    // Lets the resized window finish its layout and paint, since the frame's position below is
    // taken from the view's width and height.
    Settle(1500);
    // A camera frame being placed, turned by 25 degrees, south of the centre.
    FrameRecord frame;
    frame.Width = 7200;
    frame.Height = 4800;
    frame.GuideFrame = 1;
    frame.GuideWidth = 1200;
    frame.GuideHeight = 900;
    frame.GuideSeparation = 6000;
    frame.RotationCircles = 1;
    // Set before the tracker is made, so that the frame starts out turned.
    view.m_AnnotationLayer.lastFrameRotation = 25;
    // Multiplying before dividing matters in integers: 3 / 10 alone would be 0. A view 1000 by 800
    // gives the point (300, 560).
    view.m_Pending.Start(view.m_AnnotationLayer.MakeFrameTracker(
        view.m_Projection, QPoint(view.width() * 3 / 10, view.height() * 7 / 10), frame));
    Settle(1000);
    const bool ok = app.MainFrame()->grab().save(QString::fromLocal8Bit(argv[1]));
    std::printf("%s: %d overlay items, %d marks, %zu track points, field %.1f degrees\n",
                ok ? "written" : "FAILED", doc.m_Overlays.ItemCount(), marks.Count(),
                doc.m_Tracks.Tracks[0].PlanePoints.size(), view.m_Projection.m_Field);
    app.MainFrame()->close();
    // No exec() loop runs here, so deletions postponed by closing the window are delivered by hand
    // while the application objects still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok ? 0 : 1;
}
