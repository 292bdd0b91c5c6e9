// Copies of the program on one profile, and the end of the desktop session.
//
// Every copy of Corvex32 shares the profile's lock for its whole run (ProfileLock.h); a start on a
// profile in use is told of every copy that runs, and a settings tool at work keeps the program
// from starting until it has finished. Told to end from outside (SIGTERM at logout, SIGHUP when its
// terminal goes, SIGINT for Ctrl+C) the program ends by its own exit sequence without asking
// anything; a question open then ends as nobody's answer would, keeping the data; the same signal
// a second time ends the program at once. The session manager's request to save runs the exit's
// saves early.
#pragma once

#include <functional>
#include <string>
#include <utility>

class CProfileLock;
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

    // How long a start waits for a settings tool at work on the profile.
    static constexpr int kSettingsToolWaitMs = 10000;

    // The lock file of the profile: beside the settings file, in the profile's folder. Reads no
    // setting.
    static std::string ProfileLockPath();
    // Shares the profile's lock with the other copies (held by `lock` for the run), before any
    // setting is read: a settings tool at work must have finished before the program reads what
    // it changes, or the program would write its old values back at the end. When other
    // copies run, the user is told which and asked whether to start this copy all the same; false
    // when the answer is No. A settings tool at work is waited for up to toolWaitMs; when it is
    // still at work the user is told so and the start ends (false). A copy that has ended holds
    // nothing, whatever it left behind; a new file it had reserved for a question that was open
    // when it was killed, and never wrote, is removed once the profile is claimed (a file another
    // copy that runs holds stays).
    static bool ClaimProfile(CProfileLock& lock, int toolWaitMs = kSettingsToolWaitMs);
    // Says once, at the start, that the settings file did not read cleanly, and where the file as
    // it was has been kept (CProfile::DamagedCopy), or that it could not be read at all, and why
    // (CProfile::UnreadWhenOpened): the program then runs on its defaults and leaves the file as
    // it is.
    static void ReportDamagedSettings();

    // Turns the signals that end a program from outside into EndUnattended, and the session
    // manager's request to save into SaveForSessionEnd. Needs the QApplication.
    void InstallEndHandlers();
    // The program was told to end from outside: it ends by its own exit sequence without asking
    // anything. Open dialogs are closed (cancelled) one after the other, then the main frame; a
    // note or list open for editing is stored as its window's Cancel would, and a question open
    // returns as unanswered (MessagesUnattended). Until Run says start-up is over, only
    // start-up's dialogs are cancelled, and start-up ends at its next question.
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
