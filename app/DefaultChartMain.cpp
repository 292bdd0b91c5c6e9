// corvex32_default_chart FILE: writes the chart that Corvex32 opens when it is started without a
// file (the user's default settings, the clock at the present moment) to a map settings file,
// without a display. The run script prints that file with Corvex32's command line on a machine
// that has no display. It lives beside corvex32 and finds the same data folder.
#include "CorvexApp.h"
#include "MainFrame.h"
#include "MapChildFrame.h"
#include "MapDoc.h"
#include "MapView.h"
#include "ProgramStrings.h"
#include "StringTable.h"

#include <QApplication>
#include <QMdiArea>

#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.cvp\n", argc > 0 ? argv[0] : "corvex32_default_chart");
        return 2;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qapp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Corvex32");
    QApplication::setOrganizationName("Corvex Software");
    AddStringTable(ProgramStringTable());

    // Messages go to the error output: there is nobody to answer them.
    CCorvexApp app;
    if (!app.InitInstance({})) return 1;
    auto* chart = qobject_cast<CMapChildFrame*>(app.MainFrame() ? app.MainFrame()->ActiveChild() : nullptr);
    if (!chart) {
        std::fprintf(stderr, "No chart was opened.\n");
        return 1;
    }
    // Nothing of the run is written back to the profile: the program is not ended through its
    // shut-down, only the chart's file is written.
    chart->View().GetDocument().SetPathName(argv[1]);
    const bool saved = chart->View().SaveMapFile(0);
    app.MainFrame()->MdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return saved ? 0 : 1;
}
