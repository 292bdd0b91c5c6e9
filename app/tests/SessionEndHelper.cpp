// Corvex32 for the session-end test: the program's own main, with one step once it has started.
// It files a note on M 31 and renames the log's first instrument (an edit that only the exit
// saves), prints the files it uses and "ready", then asks a question that nobody answers: a dialog
// is open when the program is told to end.
#include "CorvexApp.h"
#include "MessageBox.h"
#include "ProgramMain.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    return RunCorvex32(argc, argv, [](CCorvexApp& app) {
        QTimer::singleShot(0, &app, [&app] {
            app.Notes.AddNote("M 31", 1, "Dust lane seen");
            InstrumentInfo eye;
            app.ObservingLog.GetInstrumentInfoAt(0, eye);
            app.ObservingLog.EditInstrument(eye.id, "Dark-adapted eye", eye.manufacturer, eye.instrumentType,
                                            eye.mountType, eye.aperture, eye.focalRatio, eye.comments);
            std::printf("notes %s\nlog %s\nready\n", app.Notes.GetPath().c_str(),
                        app.ObservingLog.GetPath().c_str());
            std::fflush(stdout);
            ShowMessage("Keep observing?", MsgIcon::Question, MsgButtons::YesNo);
        });
    });
}
