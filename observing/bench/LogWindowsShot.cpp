// Pictures of the observation results window and of the detailed report with the shipped
// "Standard" template, over a small log: LogWindowsShot <folder> writes results.png and report.png.
#include "ObsSearchResultsDlg.h"
#include "ObservationDetailsDlg.h"
#include "ObservingLog.h"
#include "Utility.h"

#include <QApplication>
#include <QPixmap>
#include <QTableView>

#include <string>

// The log is filled, sorted and queried before either window is built on it. The output folder
// defaults to the current one and must already exist, because saving a pixmap creates no folders.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string folder = argc > 1 ? argv[1] : ".";
    StoreDataRoot(CORVEX_SOURCE_DIR "/data/root");

    CObservingLog log;
    log.ImportSite(0, "Garden", 51.4778, 0.0014, 46, "Prime meridian");
    log.ImportInstrument(0, "Newtonian 200", -1, -1, -1, 200, 5, "");
    log.ImportEyepiece(0, "Plossl 25", -1, -1, 25, 52, 1.25f, "");
    log.ImportBarlow(0, "Barlow 2x", -1, 2, "");
    // A Julian date ending in .5 is 0h UT, so adding 0.9 day puts the first observation at 21:36
    // UT.
    const double jd = 2460223.5;
    // The figures 80 and 39 agree with the equipment above: 200 mm at f/5 gives 1000 mm, a 25 mm
    // eyepiece 40x, the 2x Barlow 80x, and 52 degrees / 80 is 39 arcminutes. The entries with
    // Barlow -1 keep 40x and 78.
    log.ImportObservation("M 31", 1, 340, 2564, 148520, 620, 850, "JS", jd + 0.9, 20, 0, "Clear, calm", 4, 0,
                          0, 0, 80, 39, "Averted vision", "Dust lane visible.\nM 32 & M 110 nearby.", "");
    log.ImportObservation("M 42", 6, 400, 20100, -19620, 250, 1600, "JS", jd + 57.95, 15, 0, "Haze", 3, 0, 0,
                          -1, 40, 78, "", "Trapezium split at 80x.", "");
    log.ImportObservation("NGC 253", 1, 720, 2835, -91060, 120, 1800, "AB", jd + 27.85, 30, 0, "", 2, 0, 0,
                          -1, 40, 78, "OIII", "Mottled, elongated.", "");
    log.SortObservations();
    log.QueryByName("", true);

    CObsSearchResultsDlg results(log);
    results.show();
    results.List()->selectRow(0);
    // Handles the pending layout and selection events before the window is grabbed.
    app.processEvents();
    results.grab().save(QString::fromStdString(folder + "/results.png"));

    CObservationDetailsDlg report;
    report.SetInputs(CORVEX_SOURCE_DIR "/data/root/Database/ReportDet/Standard.htm", &log, 0, false, true);
    report.resize(640, 720);
    report.BuildReport();
    report.show();
    app.processEvents();
    report.grab().save(QString::fromStdString(folder + "/report.png"));
    return 0;
}
