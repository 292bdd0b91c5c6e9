#include "ProgramMain.h"

#include "ChartCoreStrings.h"
#include "CorvexApp.h"
#include "MainFrame.h"
#include "MemoryReuse.h"
#include "ObjectNotesDlg.h"
#include "ObservingLogWindowsQt.h"
#include "PageFiles.h"
#include "Profile.h"
#include "ProfileLock.h"
#include "ProgramSession.h"
#include "ProgramStrings.h"
#include "QtBusyCursor.h"
#include "QtMessageBoxes.h"
#include "StarCatalog.h"
#include "StringTable.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {
// A print request from the command line needs no screen: without a display the program draws
// offscreen.
void ChoosePlatformForPrinting(int argc, char** argv) {
    bool print = false;
    for (int i = 1; i < argc; ++i)
        print = print || std::strcmp(argv[i], "-p") == 0 || std::strcmp(argv[i], "--print") == 0 ||
                std::strcmp(argv[i], "--printer") == 0;
    auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return !value || !*value;
    };
    if (print && unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// The run itself, once the profile is this copy's; the application and its windows are gone when
// it returns.
int RunClaimed(const QStringList& arguments, const std::function<void(CCorvexApp&)>& started) {
    CCorvexApp app;
    app.Session().InstallEndHandlers();
    // Said once, before the settings are used: the settings file was damaged, and where it is kept
    // (at night, in red).
    app.ApplyColourSchemeOfSettings();
    CProgramSession::ReportDamagedSettings();

    InstallObservingLogWindows(&app);
    // Every HTML page links the style sheet of the current colour scheme.
    SetPageColourModeSource([] { return TheApp() ? TheApp()->ColourScheme : 0; });
    if (!app.InitInstance(arguments)) {
        app.ExitInstance();
        // Told to end during start-up, the program ends as asked.
        return app.Session().EndRequested() ? 0 : 1;
    }
    QObject::connect(app.MainFrame(), &QObject::destroyed, qApp, &QCoreApplication::quit);
    if (started) started(app);
    app.Session().Run();
    QApplication::exec();
    return app.ExitInstance();
}

}  // namespace

int RunCorvex32(int argc, char** argv, const std::function<void(CCorvexApp&)>& started) {
    // The saves of the log, the notes, the lists and the catalogues reuse the memory the last one
    // freed rather than fault in fresh pages each time.
    KeepFreedMemoryForReuse();
    ChoosePlatformForPrinting(argc, argv);
    QApplication qapp(argc, argv);
    // Qt puts the user's locale in force; numbers in files, in the profile and in the pages the
    // program writes are read and written in the C locale (texts on screen use QLocale).
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Corvex32");
    QApplication::setOrganizationName("Corvex Software");
    QApplication::setApplicationVersion(CORVEX_VERSION);
    // The program ends with its main window, not with whichever window closes last.
    QApplication::setQuitOnLastWindowClosed(false);
    AddStringTable(ProgramStringTable());
    AddStringTable(ChartCoreStringTable());
    // A constellation figure that names a star the catalogue lacks is signalled once per load.
    CStarCatalog::MissingFigureStarBeep = [] { QApplication::beep(); };
    InstallObjectNotesDialog();

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const CommandLineRequest request = CCorvexApp::ParseCommandLine(arguments);
    // Printing from the command line runs without anyone to answer a message: messages go to the
    // error output instead.
    if (!request.print) InstallQtMessageBoxes();
    // A save that waits for another copy of the program shows the wait cursor.
    InstallQtBusyCursor();

    // The profile is claimed before any setting is read: a settings tool at work has finished
    // first, so that this copy reads what the tool left and never writes its own old values back
    // over the tool's at its end.
    CProfileLock profileLock(CProgramSession::ProfileLockPath());
    if (!request.print && !CProgramSession::ClaimProfile(profileLock)) return 0;
    const int result = RunClaimed(arguments, started);
    // Every setting reaches the file while the profile is still this copy's, also those written as
    // the application and its windows went: a settings tool that waits for the lock finds the file
    // as this copy leaves it. (None does when the exit said that the settings were not saved.)
    AppProfile().Sync();
    return result;
}
