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

#include <filesystem>

namespace {
// A kept map's file name stays within a file name's 255 bytes with " (999).cvp" added.
constexpr size_t kMaxStemBytes = 240;

// The name of a kept map's file, without its extension. A map with a file is named after it: the
// file's name holds every character the user gave it, where the title, which the map settings file
// keeps in Windows-1252, holds a '?' for each one that code page lacks. A map without a file yet is
// named after its title: what a file name cannot hold there (a slash, a control character) becomes
// '_', and so does a '?', which is most often such a character lost (and a wildcard to the shell).
// Either way a leading dot, which would hide the file, becomes '_', and a long name is cut.
std::string KeptFileStem(const std::string& title, const std::string& path) {
    std::string stem;
    if (!path.empty()) {
        stem = std::filesystem::path(path).stem().string();
        if (stem.size() > kMaxStemBytes) {
            // Cut before a character, not inside one.
            size_t cut = kMaxStemBytes;
            while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
                --cut;
            stem.resize(cut);
        }
    } else {
        QString name = FromCp1252(title).trimmed().left(static_cast<qsizetype>(kMaxStemBytes / 4));
        for (QChar& c : name)
            if (c == u'/' || c == u'\\' || c == u'?' || c.category() == QChar::Other_Control) c = u'_';
        stem = name.toStdString();
    }
    if (!stem.empty() && stem[0] == '.') stem[0] = '_';
    return stem.empty() ? std::string("Map") : stem;
}
}  // namespace

std::string UnsavedMarksWords(const std::string& kind, const std::string& what) {
    if (!what.empty()) return what;
    return kind == kKeptWorldMapKind ? "annotations" : "annotations or tracks";
}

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
    const std::string what = UnsavedMarks();
    FileSaveError written;
    const std::string kept = KeepWorkInNewFile(
        folders, KeptFileStem(DocumentTitle(), path) + ".cvp", true,
        [&bytes, &written](const std::string& file) { return SaveFileAtomically(file, bytes, &written); });
    if (kept.empty()) {
        ShowMessage(StrFormat("The %s \"%s\" held %s that had not been saved,\nand no folder could take "
                              "its file. Those %s are lost.",
                              kind.c_str(), title.c_str(), what.c_str(), what.c_str()),
                    MsgIcon::Error);
        // Said at the next start too: at the end of a session nobody may have read it. Said once:
        // a second attempt at closing does not count the loss again.
        if (m_LossRemembered.empty())
            m_LossRemembered =
                RememberWorkKeptElsewhere({kind, path.empty() ? title : path, "", "", false, what});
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
    RememberWorkKeptElsewhere({kind, path.empty() ? title : path, kept, "", false, what});
    ShowMessage(StrFormat("The %s \"%s\" held %s that had not been saved.\nIt was saved to\n\"%s\"",
                          kind.c_str(), title.c_str(), what.c_str(), kept.c_str()),
                MsgIcon::Warning);
    ReportUnconfirmedSave(kind, kept, written);
    return kept;
}
