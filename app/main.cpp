// Corvex32: the planetarium's main program.
#include "CorvexApp.h"
#include "ObjectNotesDlg.h"
#include "ProgramStrings.h"
#include "QtMessageBoxes.h"
#include "StringTable.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Corvex32");
    QApplication::setOrganizationName("Corvex Software");
    QApplication::setApplicationVersion(CORVEX_VERSION);
    AddStringTable(ProgramStringTable());
    InstallObjectNotesDialog();

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const CommandLineRequest request = CCorvexApp::ParseCommandLine(arguments);
    // Printing from the command line runs without anyone to answer a message: messages go to the
    // error output instead.
    if (!request.print) InstallQtMessageBoxes();

    CCorvexApp app;
    if (!app.InitInstance(arguments)) {
        app.ExitInstance();
        return 1;
    }
    QApplication::exec();
    return app.ExitInstance();
}
