// Copies of the program on one profile, and the end of the desktop session.
//
// One copy of Corvex32 holds the profile's lock for its whole run; a second start on the same
// profile is told of the first. Told to end from outside (SIGTERM at logout, SIGHUP when its
// terminal goes, SIGINT for Ctrl+C) the program ends by its own exit sequence without asking
// anything, and the session manager's request to save runs the exit's saves early.
#pragma once

#include <functional>
#include <string>
#include <utility>

class CLockFile;
class QObject;
class QWidget;

// What the end of a session needs of the program.
struct SessionEndSteps {
    // The main window; null before start-up made it.
    std::function<QWidget*()> mainWindow;
    // The exit's saves that may run twice, asking nothing: the target list, the observing-log
    // and notes settings and the databases that hold changes not yet in their files.
    std::function<void()> saveData;
};

class CProgramSession {
public:
    // context: the object whose life bounds the session's queued steps (the application).
    CProgramSession(QObject& context, SessionEndSteps steps)
        : m_Context(context), m_Steps(std::move(steps)) {}
    CProgramSession(const CProgramSession&) = delete;
    CProgramSession& operator=(const CProgramSession&) = delete;

    // The lock file of the profile: beside the settings file, in the profile's folder.
    static std::string ProfileLockPath();
    // Takes the profile's lock (held by `lock` for the run). When another running copy of the
    // program holds it, the user is told so and asked whether to start this copy all the same;
    // false when the answer is No. A lock left by a copy that has ended is taken over silently.
    static bool ClaimProfile(CLockFile& lock);

    // Turns the signals that end a program from outside into EndUnattended, and the session
    // manager's request to save into SaveForSessionEnd. Needs the QApplication.
    void InstallEndHandlers();
    // The program was told to end from outside: it ends by its own exit sequence without asking
    // anything. Open dialogs are closed (cancelled) one after the other, then the main frame; a
    // note or list open for editing is stored as its window's Cancel would. Until Run says
    // start-up is over, only start-up's dialogs are cancelled.
    void EndUnattended();
    // Start-up is over: the event loop runs. An end asked for during start-up goes ahead now.
    void Run();
    bool EndRequested() const { return m_EndRequested; }
    // The desktop session is ending (the session manager asks the program to save its data):
    // the exit saves that may run twice run now, asking nothing: the target list, the
    // observing-log and notes settings and databases, and the settings file.
    void SaveForSessionEnd();

private:
    void CloseForEnd(int attempts);

    QObject& m_Context;
    SessionEndSteps m_Steps;
    // An end without the user was asked for; the event loop runs (start-up is over).
    bool m_EndRequested = false;
    bool m_Running = false;
};
