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
#include <string>
#include <vector>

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

constexpr const char* kMarksNames[] = {"annotations", "tracks"};
constexpr const char* kChangeNames[] = {"", "unsaved", "changed", "removed"};

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i)
        joined += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return joined;
}

// What a kept work's entry says of each kind of marks; false when it says what no run writes.
bool ParseUnsavedMarks(const std::string& what, MarksChange (&changes)[2]) {
    changes[0] = changes[1] = MarksChange::None;
    for (const char* all : {"annotations", "tracks", "annotations and tracks"})
        if (what == all) {
            for (int k = 0; k < 2; ++k)
                if (what.find(kMarksNames[k]) != std::string::npos) changes[k] = MarksChange::Unsaved;
            return true;
        }
    for (size_t start = 0;;) {
        const size_t end = what.find(", ", start);
        const std::string item = what.substr(start, end == std::string::npos ? end : end - start);
        bool known = false;
        for (int k = 0; k < 2 && !known; ++k)
            for (int c = 1; c < 4 && !known; ++c)
                if (item == std::string(kMarksNames[k]) + " " + kChangeNames[c] &&
                    changes[k] == MarksChange::None) {
                    changes[k] = static_cast<MarksChange>(c);
                    known = true;
                }
        if (!known) return false;
        if (end == std::string::npos) return true;
        start = end + 2;
    }
}
}  // namespace

MarksChange ChangeOfMarks(bool modified, int savedCount, int count) {
    if (!modified) return MarksChange::None;
    if (savedCount <= 0) return count > 0 ? MarksChange::Unsaved : MarksChange::None;
    return count > 0 ? MarksChange::Changed : MarksChange::Removed;
}

std::string UnsavedMarksText(MarksChange annotations, MarksChange tracks) {
    const MarksChange changes[2] = {annotations, tracks};
    std::vector<std::string> unsaved;
    std::vector<std::string> items;
    for (int k = 0; k < 2; ++k) {
        if (changes[k] == MarksChange::None) continue;
        if (changes[k] == MarksChange::Unsaved) unsaved.push_back(kMarksNames[k]);
        items.push_back(std::string(kMarksNames[k]) + " " + kChangeNames[static_cast<int>(changes[k])]);
    }
    // Marks that are all unsaved are remembered as earlier runs remember them.
    if (unsaved.size() == items.size()) return JoinedNames(unsaved);
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

MarksWords UnsavedMarksWords(const std::string& kind, const std::string& what) {
    MarksChange changes[2];
    if (!ParseUnsavedMarks(what, changes)) {
        const std::string held = kind == kKeptWorldMapKind ? "annotations" : "annotations or tracks";
        return {"held " + held + " that had not been saved", "Those " + held + " are lost."};
    }
    std::vector<std::string> unsaved, changed, removed;
    for (int k = 0; k < 2; ++k) {
        if (changes[k] == MarksChange::Unsaved) unsaved.push_back(kMarksNames[k]);
        if (changes[k] == MarksChange::Changed) changed.push_back(kMarksNames[k]);
        if (changes[k] == MarksChange::Removed) removed.push_back(kMarksNames[k]);
    }
    // Marks the file never held are held now; of those it holds, what became of them is said, not
    // what the map no longer holds.
    std::string said;
    if (!unsaved.empty()) said = "held " + JoinedNames(unsaved) + " that had not been saved";
    if (!changed.empty() || !removed.empty()) {
        std::string had = "had";
        if (!changed.empty()) had += " its " + JoinedNames(changed) + " changed";
        if (!removed.empty())
            had += std::string(changed.empty() ? "" : " and") + " its " + JoinedNames(removed) + " removed";
        said += (said.empty() ? "" : ", and ") + had + " since it was last saved";
    }
    const std::string lost = changed.empty() && removed.empty()
                                 ? "Those " + JoinedNames(unsaved) + " are lost."
                                 : std::string("Those changes are lost.");
    return {said, lost};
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
    const MarksWords words = UnsavedMarksWords(kind, what);
    FileSaveError written;
    const std::string kept = KeepWorkInNewFile(
        folders, KeptFileStem(DocumentTitle(), path) + ".cvp", true,
        [&bytes, &written](const std::string& file) { return SaveFileAtomically(file, bytes, &written); });
    if (kept.empty()) {
        ShowMessage(StrFormat("The %s \"%s\" %s,\nand no folder could take its file. %s", kind.c_str(),
                              title.c_str(), words.said.c_str(), words.lost.c_str()),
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
    ShowMessage(StrFormat("The %s \"%s\" %s.\nIt was saved to\n\"%s\"", kind.c_str(), title.c_str(),
                          words.said.c_str(), kept.c_str()),
                MsgIcon::Warning);
    ReportUnconfirmedSave(kind, kept, written);
    return kept;
}
