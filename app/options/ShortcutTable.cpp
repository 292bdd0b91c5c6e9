#include "ShortcutTable.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CommandTarget.h"
#include "Format.h"
#include "ListMerge.h"
#include "MessageBox.h"
#include "SaveReports.h"
#include "ShortcutListDlg.h"
#include "Utility.h"

#include <utility>
#include <vector>

namespace {

constexpr int32_t kFileVersion = 1;

// What the bytes of a keyboard.dat hold.
enum class ShortcutFile { Entries, Newer, Damaged };

// The file's records (also none); entries is left as it was unless they are all whole.
ShortcutFile ParseShortcutFile(const std::vector<uint8_t>& bytes, std::vector<ShortcutEntry>& entries) {
    try {
        CBinaryReader reader(bytes);
        const int32_t version = reader.ReadI32();
        if (version > kFileVersion) return ShortcutFile::Newer;
        const int32_t count = reader.ReadI32();
        if (count < 0) return ShortcutFile::Damaged;
        reader.CheckCount(static_cast<uint64_t>(count), CShortcutTable::kRecordSize);
        std::vector<ShortcutEntry> read;
        read.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            ShortcutEntry e;
            e.command = reader.ReadI32();
            e.key = reader.ReadI32();
            // Keys are virtual-key codes; any other number is a damaged file.
            if (e.key < 0 || e.key > kMaxVirtualKey) return ShortcutFile::Damaged;
            e.ctrl = reader.ReadU8() == 1 ? 1 : 0;
            e.alt = reader.ReadU8() == 1 ? 1 : 0;
            e.shift = reader.ReadU8() == 1 ? 1 : 0;
            read.push_back(e);
        }
        entries = std::move(read);
        return ShortcutFile::Entries;
    } catch (const CFileFormatError&) {
        return ShortcutFile::Damaged;
    }
}

void WriteShortcut(CBinaryWriter& writer, const ShortcutEntry& e) {
    writer.WriteI32(e.command);
    writer.WriteI32(e.key);
    writer.WriteU8(e.ctrl ? 1 : 0);
    writer.WriteU8(e.alt ? 1 : 0);
    writer.WriteU8(e.shift ? 1 : 0);
}

// The 11 bytes the file holds of a shortcut: what tells two apart when two copies' lists are merged.
std::string ShortcutKey(const ShortcutEntry& e) {
    CBinaryWriter writer;
    WriteShortcut(writer, e);
    return std::string(writer.Bytes().begin(), writer.Bytes().end());
}

// The key and the modifiers a shortcut binds: what two shortcuts that clash share.
std::string ShortcutKeyCombination(const ShortcutEntry& e) {
    return ShortcutKey({0, e.key, e.ctrl, e.alt, e.shift});
}

}  // namespace

CShortcutTable::CShortcutTable() {
    // The start says when the file could not be read (ReportNotRead), with the other files it read.
    if (!Load()) SetDefaults();
}

std::string CShortcutTable::FilePath() {
    std::string path;
    GetDataFileName("keyboard.dat", path);
    return path;
}

bool CShortcutTable::Load() {
    return LoadFrom(FilePath());
}

bool CShortcutTable::LoadFrom(const std::string& path) {
    std::vector<uint8_t> bytes;
    // From the new file the list went to earlier in the run, when its own could not take it.
    m_Load = ReadUserList(path, bytes);
    if (!m_Load.Read()) return false;
    switch (ParseShortcutFile(bytes, m_Entries)) {
        case ShortcutFile::Entries:
            return true;
        case ShortcutFile::Newer:
            m_Load = m_Load.AsNewer();
            return false;
        case ShortcutFile::Damaged:
            break;
    }
    return false;
}

void CShortcutTable::ReportNotRead() {
    SayNotRead("Corvex uses its default keyboard shortcuts because of that.");
}

void CShortcutTable::SayNotRead(const std::string& inUse) {
    if (m_Load.MayBeWrittenOver() || !m_Told.emplace(m_Load.path, m_Load.state, m_Load.code).second) return;
    ReportFileNotRead(kListName, m_Load,
                      inUse + " " +
                          (m_Load.state == FileLoadState::Newer
                               ? NewerFileSaveNote(kListName, m_Load)
                               : std::string("The file is left as it is and will not be overwritten.")));
}

bool CShortcutTable::Save() {
    if (!SaveTo(FilePath())) return false;
    // The file as written: the next save compares with it.
    std::vector<uint8_t> written;
    m_Load = ReadUserFile(FilePath(), written);
    return true;
}

void CShortcutTable::ReadAgain() {
    // The table is read at the start: another copy of the program may have saved its shortcuts
    // since, so the dialog starts from the file as it is now. It is read at every opening, as the
    // other lists' dialogs read theirs: a file that cannot be read now (the new file the list went
    // to as well as its own) is said, the keys in use stay, and the load says so, so that the save
    // after the dialog does not write over it. A file that holds the bytes the table knows leaves
    // the table's list as it is.
    const FileLoad known = m_Load;
    std::vector<ShortcutEntry> held = m_Entries;
    if (Load()) {
        if (known.Read() && known.path == m_Load.path && known.Bytes() == m_Load.Bytes())
            m_Entries = std::move(held);
    } else if (known.Read()) {
        // The keys in use are the whole list as it was read before.
        m_Load.listKeptWhole = true;
    }
    SayNotRead("Corvex keeps the keyboard shortcuts it has been using.");
}

bool CShortcutTable::RunDialog(QWidget* parent) {
    ReadAgain();
    CShortcutListDlg dialog(m_Entries, parent);
    // OK keeps the list in its file, or in a new file beside it that the user takes; a change that
    // no file took stays in the dialog, where Cancel leaves the shortcuts as they were.
    dialog.KeepList = [this](const std::vector<ShortcutEntry>& entries) {
        std::vector<ShortcutEntry> before = std::exchange(m_Entries, entries);
        if (SaveConfirmed()) return true;
        m_Entries = std::move(before);
        return false;
    };
    return dialog.exec() == QDialog::Accepted;
}

bool CShortcutTable::SaveConfirmed() {
    // The defaults stand in for a file that could not be read: they never replace it. Once the
    // user has taken a new file for them, the run's later changes go there.
    const ListWriter write = [this](const std::string& file, FileSaveError* error) {
        return SaveTo(file, error);
    };
    // Another copy of the program saved the shortcuts while the dialog was open: its additions
    // and deletions are kept, with this dialog's changes on top. A key that both bound to a
    // command keeps this dialog's binding alone: of two, only the first in the table would act.
    const auto parse = [](const std::vector<uint8_t>& bytes, std::vector<ShortcutEntry>& entries) {
        return ParseShortcutFile(bytes, entries) == ShortcutFile::Entries;
    };
    // With no file read, the defaults stood in for it.
    const auto defaults = [this](std::vector<ShortcutEntry>& base) {
        if (m_Load.state != FileLoadState::Missing) return false;
        base = DefaultShortcuts();
        return true;
    };
    std::vector<ShortcutEntry> dropped;
    const ListMerge merge =
        ListMergeOf(m_Entries, parse, ShortcutKey,
                    {.clashOf = ShortcutKeyCombination, .standIn = defaults, .dropped = &dropped});
    if (!ListSaved(SaveUserList(kListName, m_Load, FilePath(), write, nullptr, {}, merge))) return false;
    // Said once the save is done and the file let go: the user may take a while to read it.
    SayOtherCopysKeysDropped(dropped);
    return true;
}

void CShortcutTable::SayOtherCopysKeysDropped(const std::vector<ShortcutEntry>& dropped) const {
    if (dropped.empty()) return;
    std::string lines;
    for (const ShortcutEntry& theirs : dropped) {
        const std::string key = ShortcutText(theirs);
        lines += StrFormat("\n%s for \"%s\"", key.c_str(), ShortcutCommandName(theirs.command).c_str());
        int kept = 0;
        if (Lookup(theirs.key, theirs.ctrl != 0, theirs.alt != 0, theirs.shift != 0, kept))
            lines += StrFormat(" (%s runs \"%s\")", key.c_str(), ShortcutCommandName(kept).c_str());
    }
    ShowMessage(
        "Another copy of Corvex saved keyboard shortcuts while you changed them here, and gave some "
        "of the same keys to other commands. A key runs only one command, so each keeps the command "
        "you gave it, and these shortcuts of the other copy were not kept:\n" +
            lines,
        MsgIcon::Warning);
}

bool CShortcutTable::SaveTo(const std::string& path, FileSaveError* error) const {
    CBinaryWriter writer;
    writer.WriteI32(kFileVersion);
    writer.WriteI32(static_cast<int32_t>(m_Entries.size()));
    for (const ShortcutEntry& e : m_Entries)
        WriteShortcut(writer, e);
    return SaveFileAtomically(path, writer.Bytes(), error);
}

void CShortcutTable::SetDefaults() {
    m_Entries = DefaultShortcuts();
}

bool CShortcutTable::Lookup(int key, bool ctrl, bool alt, bool shift, int& command) const {
    for (const ShortcutEntry& e : m_Entries) {
        if (e.key == key && (e.ctrl != 0) == ctrl && (e.alt != 0) == alt && (e.shift != 0) == shift) {
            command = e.command;
            return true;
        }
    }
    return false;
}

bool CShortcutTable::FindText(int command, std::string& text) const {
    for (const ShortcutEntry& e : m_Entries) {
        if (e.command == command) {
            text = ShortcutText(e);
            return true;
        }
    }
    return false;
}

void CShortcutTable::UpdateMenuText(CCmdUI& ui) const {
    std::string shortcut;
    if (!ui.FromMenu() || !FindText(ui.Id(), shortcut)) return;
    const QString text = ui.Text().section(QLatin1Char('\t'), 0, 0);
    ui.SetText(text + QLatin1Char('\t') + QString::fromStdString(shortcut));
}
