#include "ProgramSession.h"

#include "DialogSupport.h"
#include "Format.h"
#include "LockFile.h"
#include "MessageBox.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "StringTable.h"
#include "TerminationSignals.h"
#include "UnattendedMessages.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>
#include <QTimer>

std::string CProgramSession::ProfileLockPath() {
    // Not the settings file's name with ".lock": the settings use that one while they write.
    const QFileInfo settings(QString::fromStdString(AppProfile().FilePath()));
    return QDir(settings.absolutePath()).filePath(settings.completeBaseName() + ".lock").toStdString();
}

bool CProgramSession::ClaimProfile(CLockFile& lock) {
    QDir().mkpath(QFileInfo(QString::fromStdString(lock.Path())).absolutePath());
    if (lock.TryLock()) return true;
    const long long pid = lock.HolderPid();
    // Without a holder that runs (the folder cannot take the lock file) there is nobody to warn of.
    if (pid == 0) return true;
    return ShowMessage(StrFormat(LoadResString(IDS_ALREADY_RUNNING).c_str(), pid), MsgIcon::Warning,
                       MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
}

void CProgramSession::InstallEndHandlers() {
    // Told to end from outside (logout, kill, Ctrl+C), the program ends as when its window is
    // closed, asking nothing, so that nothing it holds is lost.
    InstallTerminationHandler([this](int) { EndUnattended(); });
#if QT_CONFIG(sessionmanager)
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &m_Context,
                     [this](QSessionManager&) { SaveForSessionEnd(); });
#endif
}

void CProgramSession::EndUnattended() {
    SetMessagesUnattended(true);
    if (m_EndRequested) return;  // already on its way
    m_EndRequested = true;
    CloseForEnd(0);
}

void CProgramSession::Run() {
    m_Running = true;
    if (m_EndRequested) QTimer::singleShot(0, &m_Context, [this] { CloseForEnd(0); });
}

void CProgramSession::CloseForEnd(int attempts) {
    // A modal window runs an event loop of its own, and whoever opened it carries on when it
    // returns: each is cancelled, and the closing goes on from the event loop once it has gone.
    constexpr int kMaxAttempts = 100;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && attempts < kMaxAttempts) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(0, &m_Context, [this, attempts] { CloseForEnd(attempts + 1); });
        return;
    }
    // Start-up goes on to its end (a dialog of it answered Cancel), and Run closes the frame then.
    if (!m_Running) return;
    // The main frame's end ends the event loop; a frame or dialog that would not go leaves the
    // event loops to end.
    QWidget* frame = m_Steps.mainWindow ? m_Steps.mainWindow() : nullptr;
    if (frame && !QApplication::activeModalWidget() && frame->close()) return;
    QCoreApplication::exit(0);
}

void CProgramSession::SaveForSessionEnd() {
    const bool unattended = MessagesUnattended();
    SetMessagesUnattended(true);
    if (m_Steps.saveData) m_Steps.saveData();
    CommitSettings();
    SetMessagesUnattended(unattended);
}
