// Pictures of the planning windows: PlanningShot <folder> writes best.png (the best-visibility
// page with its night chart, a target focused) and darkness.png (a week of darkness times).
#include "DarkTimeDlg.h"
#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "SolarSystem.h"
#include "TargetList.h"
#include "TargetVisibilitySheet.h"
#include "Utility.h"

#include <QApplication>
#include <QPixmap>
#include <QTreeWidget>

#include <cmath>
#include <string>

// Both pictures share one observer and one solar system, set once here. The folder argument is
// optional, and without it the files go to the working directory.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string folder = argc > 1 ? argv[1] : ".";
    StoreDataRoot(CORVEX_SOURCE_DIR "/data/root");
    LoadVSOP87();
    LoadEphem96();
    // Set before any window exists, because QLocale objects built by default take the locale in
    // force at that moment. The pictures then don't depend on the machine's language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));

    CObserverDoc observer;
    observer.SetLatitude(48.86);
    observer.SetLongitude(-2.35);
    observer.SetTimeDifference(60);
    observer.SetTime(0, 0, 22, 20, 1, 2024);
    CSolarSystem solar;

    const double kDeg = 3.14159265358979323846 / 180;
    struct Place {
        const char* name;
        int type;
        double raHours, decDegrees;
    };
    static const Place places[] = {{"M 31", 1, 0.7123, 41.269},    {"M 42", 6, 5.5881, -5.391},
                                   {"M 45", 3, 3.7833, 24.117},    {"NGC 869", 3, 2.3186, 57.134},
                                   {"M 1", 9, 5.5756, 22.0145},    {"M 81", 1, 9.9259, 69.0653},
                                   {"Sirius", 8, 6.7525, -16.716}, {"Betelgeuse", 8, 5.9195, 7.407}};
    CTargetList list;
    for (const Place& p : places)
        list.Add(p.name, p.type, false, false);
    // Jupiter has no row in places, so find returns false for it.
    list.Add("Jupiter", 100, false, false);
    PlanningSources sources;
    sources.observer = &observer;
    sources.solar = &solar;
    // Matches on the exact name and turns hours and degrees into radians: M 31 at 0.7123 h is
    // 10.68 degrees, or 0.1865 rad. On a miss ra and dec are left as they were.
    auto find = [&](const std::string& name, double& ra, double& dec) {
        for (const Place& p : places) {
            if (name == p.name) {
                ra = p.raHours * 15 * kDeg;
                dec = p.decDegrees * kDeg;
                return true;
            }
        }
        return false;
    };
    sources.findStar = find;
    // Ignores the type and holds find by reference, so sources may be used only while find is in
    // scope.
    sources.findObject = [&](const std::string& name, int, double& ra, double& dec) {
        return find(name, ra, dec);
    };

    int start = 0;
    CTargetVisibilitySheet sheet(QStringLiteral("Target Visibility - Winter.tgl"), nullptr, &start);
    sheet.Setup(list, sources, PlanningHooks());
    sheet.show();
    CTargetBestVisibilityDlg& best = *sheet.BestPage();
    // Row 1 is the second row, so the page needs at least two before one can be focused.
    if (best.List()->topLevelItemCount() > 1) best.List()->setCurrentItem(best.List()->topLevelItem(1));
    // Lets Qt handle the pending show and selection events before the window is grabbed.
    app.processEvents();
    sheet.grab().save(QString::fromStdString(folder + "/best.png"));

    CDarkTimeDlg darkness(observer, solar);
    darkness.SetRange({2024, 1, 14}, {2024, 1, 20});
    darkness.show();
    app.processEvents();
    darkness.grab().save(QString::fromStdString(folder + "/darkness.png"));
    return 0;
}
