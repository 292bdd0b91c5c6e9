// Corvex32 for the session-end tests: the program's own main, with one step once it has started,
// chosen by the environment variable CORVEX_TEST_STEP:
//  - (unset) files a note on M 31 and renames the log's first instrument (an edit that only the
//    exit saves), prints the files it uses and "ready", then asks a question that nobody answers:
//    a dialog is open when the program is told to end;
//  - "damaged-notes": prints "ready", finds the notes file damaged on disk since it was read
//    ("not a notes database") and files a note on M 31, whose save asks what to do;
//  - "chart-mark": places an eyepiece circle on the chart the program opened (never saved),
//    prints the chart's title ("chart <title>") and "ready";
//  - "idle": prints "ready";
//  - "eyepiece": chooses another default eyepiece (a setting the exit writes) and prints "ready";
//  - "save-defaults": File > Save Defaults on the chart, its question answered Yes; prints each
//    message it gave ("said1 <text>", "said2 <text>"...) and "ready";
//  - "late": prints "ready"; as the application goes it writes NewMap=7, as a window that writes
//    its place when it closes would; once the program's main has ended it prints "released" and
//    waits for a line on its input before the process ends;
//  - "hung": prints "ready" and then never returns to the event loop, as a save stuck on a
//    network folder would;
//  - "settings-held": a settings save waits a fifth of a second for another program that holds
//    the settings file's lock, and prints each wait as the busy pointer comes ("wait1 shown
//    <the main window's status text>", or "wait1 gone" without the main window); prints "ready".
//  - "settings-freed": a settings save waits a fifth of a second for another program that holds
//    the settings file's lock; chooses another default eyepiece (a setting the exit writes), and
//    as the application goes writes NewMap=7; prints "ready", and closes the main window as the
//    user would when a line comes on its input. Each message it gives is printed ("said <text>")
//    and answered OK when the next line comes, as the user reads it and then presses OK.
// Whenever a dialog shows, the helper prints "shown" and the dialog's class (and a message box's
// text, its line breaks as "|"), so that the test knows which question is open.
#include "BusyCursor.h"
#include "CommandIds.h"
#include "CorvexApp.h"
#include "MainFrame.h"
#include "MapChildFrame.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MessageBox.h"
#include "Profile.h"
#include "ProfileFileText.h"
#include "ProgramMain.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

bool Step(const char* name) {
    const char* step = std::getenv("CORVEX_TEST_STEP");
    return step ? std::strcmp(step, name) == 0 : *name == '\0';
}

class CShownDialogs : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                std::printf("shown QMessageBox %s\n", box->text().replace('\n', '|').toUtf8().constData());
                std::fflush(stdout);
                // The start's word on the settings file is read and closed before the step.
                if (Step("save-defaults")) QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
            } else if (qobject_cast<QDialog*>(watched)) {
                std::printf("shown %s\n", watched->metaObject()->className());
                std::fflush(stdout);
            }
        }
        return false;
    }
};

void WatchDialogs() {
    qApp->installEventFilter(new CShownDialogs(qApp));
}
Q_COREAPP_STARTUP_FUNCTION(WatchDialogs)

void NoteAndEdit(CCorvexApp& app) {
    app.Notes.AddNote("M 31", 1, "Dust lane seen");
    InstrumentInfo eye;
    app.ObservingLog.GetInstrumentInfoAt(0, eye);
    app.ObservingLog.EditInstrument(eye.id, "Dark-adapted eye", eye.manufacturer, eye.instrumentType,
                                    eye.mountType, eye.aperture, eye.focalRatio, eye.comments);
    std::printf("notes %s\nlog %s\nready\n", app.Notes.GetPath().c_str(), app.ObservingLog.GetPath().c_str());
    std::fflush(stdout);
    ShowMessage("Keep observing?", MsgIcon::Question, MsgButtons::YesNo);
}

}  // namespace

int main(int argc, char** argv) {
    const int result = RunCorvex32(argc, argv, [](CCorvexApp& app) {
        QTimer::singleShot(0, &app, [&app] {
            if (Step("damaged-notes")) {
                std::printf("notes %s\nready\n", app.Notes.GetPath().c_str());
                std::fflush(stdout);
                std::ofstream(app.Notes.GetPath(), std::ios::binary | std::ios::trunc)
                    << "not a notes database";
                app.Notes.AddNote("M 31", 1, "Dust lane seen");
            } else if (Step("chart-mark")) {
                if (auto* chart = qobject_cast<CMapChildFrame*>(app.MainFrame()->ActiveChild())) {
                    CMapView& view = chart->View();
                    view.m_Pending.Start(view.m_AnnotationLayer.MakeEyepieceTracker(
                        view.m_Projection, QPoint(view.width() / 2, view.height() / 2), 1.0));
                    view.PlacePendingAnnotation();
                    std::printf("chart %s\n", chart->Document().GetTitle().c_str());
                }
                std::printf("ready\n");
                std::fflush(stdout);
            } else if (Step("idle")) {
                std::printf("ready\n");
                std::fflush(stdout);
            } else if (Step("eyepiece")) {
                app.DefaultEyepiece = "Panoptic 24 mm";
                std::printf("ready\n");
                std::fflush(stdout);
            } else if (Step("save-defaults")) {
                int said = 0;
                const MessageHandler previous = SetMessageHandler([&said](const MessageRequest& request) {
                    std::string text = request.text;
                    for (char& c : text)
                        if (c == '\n') c = '|';
                    std::printf("said%d %s\n", ++said, text.c_str());
                    return request.buttons == MsgButtons::YesNo ? MsgAnswer::Yes
                                                                : SafeAnswer(request.buttons);
                });
                app.Commands().Dispatch(cmd::MFileSaveDefaults);
                SetMessageHandler(previous);
                std::printf("ready\n");
                std::fflush(stdout);
            } else if (Step("late")) {
                QObject::connect(&app, &QObject::destroyed,
                                 [] { WriteProfileInt("Preferences", "NewMap", 7); });
                std::printf("ready\n");
                std::fflush(stdout);
            } else if (Step("settings-held")) {
                SetSettingsFileLockWaitMs(200);
                const QPointer<CMainFrame> frame = app.MainFrame();
                auto waits = std::make_shared<int>(0);
                auto previous = std::make_shared<BusyCursorHandler>();
                *previous = SetBusyCursorHandler([frame, waits, previous](bool busy) {
                    if (busy) {
                        if (frame && frame->isVisible())
                            std::printf("wait%d shown %s\n", ++*waits,
                                        frame->statusBar()->currentMessage().toUtf8().constData());
                        else
                            std::printf("wait%d gone\n", ++*waits);
                        std::fflush(stdout);
                    }
                    if (*previous) (*previous)(busy);
                });
                std::printf("ready\n");
                std::fflush(stdout);
            } else if (Step("settings-freed")) {
                SetSettingsFileLockWaitMs(200);
                app.DefaultEyepiece = "Panoptic 24 mm";
                QObject::connect(&app, &QObject::destroyed,
                                 [] { WriteProfileInt("Preferences", "NewMap", 7); });
                SetMessageHandler([](const MessageRequest& request) {
                    std::string text = request.text;
                    for (char& c : text)
                        if (c == '\n') c = '|';
                    std::printf("said %s\n", text.c_str());
                    std::fflush(stdout);
                    std::string line;
                    std::getline(std::cin, line);
                    return SafeAnswer(request.buttons);
                });
                auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
                QObject::connect(input, &QSocketNotifier::activated, &app, [&app, input] {
                    input->setEnabled(false);
                    std::string line;
                    std::getline(std::cin, line);
                    if (app.MainFrame()) app.MainFrame()->close();
                });
                std::printf("ready\n");
                std::fflush(stdout);
            } else if (Step("hung")) {
                std::printf("ready\n");
                std::fflush(stdout);
                for (;;)
                    ::pause();
            } else {
                NoteAndEdit(app);
            }
        });
    });
    if (Step("late")) {
        std::printf("released\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
    }
    return result;
}
