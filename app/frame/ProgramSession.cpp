#include "ProgramSession.h"

#include "DialogSupport.h"
#include "Format.h"
#include "KeptWork.h"
#include "MessageBox.h"
#include "Profile.h"
#include "ProfileLock.h"
#include "ProgramStrings.h"
#include "StringTable.h"
#include "TerminationSignals.h"
#include "UnattendedMessages.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QTimer>

#include <vector>

std::string CProgramSession::ProfileLockPath() {
    // Named without reading the settings: they are read only once the profile is claimed. Not the
    // settings file's name with ".lock": every writer of the file takes that one while it writes.
    return CProfileLock::PathFor(ProfileFilePath(kProfileApplication));
}

bool CProgramSession::ClaimProfile(CProfileLock& lock, int toolWaitMs) {
    ProfileLockHolders holders;
    switch (lock.ShareForProgram(toolWaitMs, holders)) {
        case CProfileLock::Result::Unavailable:
            // Without a lock file there is nobody to warn of (nobody else can lock it either).
            RemoveReservedFilesLeftBehind();
            return true;
        case CProfileLock::Result::Busy:
            // Prefcarry or Cleanslate is changing the settings; a start now would read them half
            // changed and write its own back over them at its end.
            ShowMessage(StrFormat(LoadResString(IDS_SETTINGS_TOOL_AT_WORK).c_str(),
                                  ProcessNames({holders.tool}).c_str()),
                        MsgIcon::Warning);
            return false;
        case CProfileLock::Result::Taken:
            break;
    }
    if (!holders.copies.empty()) {
        const MsgAnswer answer = ShowMessage(
            StrFormat(LoadResString(IDS_ALREADY_RUNNING).c_str(), ProcessNames(holders.copies).c_str()),
            MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::No);
        if (answer != MsgAnswer::Yes || MessagesUnattended()) {
            lock.Release();
            return false;
        }
    }
    RemoveReservedFilesLeftBehind();
    return true;
}

void CProgramSession::ReportDamagedSettings() {
    const CProfile& profile = AppProfile();
    // In the order the exit's word on unsaved settings takes them (CommitSettings).
    if (profile.WasDamaged() && profile.DamagedCopy().empty())
        ShowMessage(StrFormat(LoadResString(IDS_SETTINGS_NOT_COPIED).c_str(), profile.FilePath().c_str(),
                              profile.DamagedCopyError().c_str()),
                    MsgIcon::Warning);
    else if (!profile.UnreadWhenOpened().empty())
        ShowMessage(StrFormat(LoadResString(IDS_SETTINGS_UNREAD).c_str(), profile.FilePath().c_str(),
                              profile.UnreadWhenOpened().c_str()),
                    MsgIcon::Warning);
    else if (profile.WasDamaged())
        ShowMessage(StrFormat(LoadResString(IDS_SETTINGS_DAMAGED).c_str(), profile.FilePath().c_str(),
                              profile.DamagedCopy().c_str()),
                    MsgIcon::Warning);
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
    // During start-up its questions end the start (they see MessagesUnattended); a step that is
    // no question goes on, and Run closes the frame when start-up is over.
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
