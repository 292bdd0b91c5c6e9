#include "ChildFrame.h"

#include "AtomicSave.h"
#include "Codec.h"
#include "Format.h"
#include "KeptWork.h"
#include "MessageBox.h"
#include "Profile.h"
#include "SaveFileDialog.h"
#include "SaveReports.h"
#include "UnattendedMessages.h"
#include "Utility.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>

namespace {
// The name of a kept map's file from its title: what a file name cannot hold (a slash, a control
// character, a leading dot that would hide it) becomes '_', and a long title is cut so that the
// name with " (999).cvp" stays within a file name's 255 bytes.
QString FileNameFromTitle(const std::string& title) {
    constexpr qsizetype kMaxNameChars = 60;
    QString name = FromCp1252(title).trimmed().left(kMaxNameChars);
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) c = u'_';
    if (name.startsWith(u'.')) name[0] = u'_';
    return name.isEmpty() ? QStringLiteral("Map") : name;
}
}  // namespace

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {}

CChildFrame::~CChildFrame() = default;

bool CChildFrame::CloseAnswered() {
    m_Answered = true;
    const bool closed = close();
    m_Answered = false;
    return closed;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (!m_Answered && !SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

bool CChildFrame::SaveModified() {
    if (!DocumentModified()) return true;
    if (MessagesUnattended()) {
        KeepInNewFile();
        return true;
    }
    // The window asked about is the one in front.
    if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
    const std::string name = DocumentPath().empty() ? Cp1252ToUtf8(DocumentTitle()) : DocumentPath();
    const MsgAnswer answer = ShowMessage(StrFormat("Save changes to %s?", name.c_str()), MsgIcon::Warning,
                                         MsgButtons::YesNoCancel);
    bool keep = answer == MsgAnswer::Yes ? SaveDocument() : answer == MsgAnswer::No;
    // The end came while the question, or the Save As dialog after it, was open: the marks are
    // kept as if the end had come a moment before.
    if (MessagesUnattended() && DocumentModified()) {
        KeepInNewFile();
        keep = true;
    }
    return keep;
}

std::string CChildFrame::KeepInNewFile() {
    std::vector<KeepingFolder> folders;
    auto add = [&folders](const QString& folder, bool make) {
        if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) return;
        folders.push_back({QDir::cleanPath(folder).toStdString(), make});
    };
    const std::string path = DocumentPath();
    if (!path.empty()) add(QFileInfo(QString::fromStdString(path)).absolutePath(), false);
    const QString saved = QString::fromStdString(GetProfileString("Paths", "MainFile"));
    if (QFileInfo(saved).isDir()) add(saved, false);
    for (const std::string& folder : SpareFolders(UserDocumentsFolder().toStdString(), GetUserDataFolder()))
        add(QString::fromStdString(folder), true);

    const std::vector<uint8_t> bytes = DocumentFileBytes();
    const std::string title = Cp1252ToUtf8(DocumentTitle());
    const std::string kind = KeptKind();
    FileSaveError written;
    const std::string kept = KeepWorkInNewFile(
        folders, (FileNameFromTitle(DocumentTitle()) + QStringLiteral(".cvp")).toStdString(), true,
        [&bytes, &written](const std::string& file) { return SaveFileAtomically(file, bytes, &written); });
    if (kept.empty()) {
        ShowMessage(
            StrFormat("The %s \"%s\" held marks that had not been saved,\nand no folder could take its "
                      "file. Its marks are lost.",
                      kind.c_str(), title.c_str()),
            MsgIcon::Error);
        // Said at the next start too: at the end of a session nobody may have read it. Said once:
        // a second attempt at closing does not count the loss again.
        if (m_LossRemembered.empty())
            m_LossRemembered = RememberWorkKeptElsewhere({kind, path.empty() ? title : path, "", ""});
        return std::string();
    }
    // Kept once: a second attempt at closing does not make a second file. Nor is a loss that an
    // earlier attempt remembered said at the next start: the marks are kept now.
    DocumentKept();
    if (!m_LossRemembered.empty()) {
        KeptElsewhere loss;
        loss.id = m_LossRemembered;
        ForgetWorkKeptElsewhere({loss});
        m_LossRemembered.clear();
    }
    RememberWorkKeptElsewhere({kind, path.empty() ? title : path, kept, ""});
    ShowMessage(StrFormat("The %s \"%s\" held marks that had not been saved.\nIt was saved to\n\"%s\"",
                          kind.c_str(), title.c_str(), kept.c_str()),
                MsgIcon::Warning);
    ReportUnconfirmedSave(kind, kept, written);
    return kept;
}
