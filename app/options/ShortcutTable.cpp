#include "ShortcutTable.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CommandTarget.h"
#include "Format.h"
#include "MessageBox.h"
#include "SaveReports.h"
#include "ShortcutListDlg.h"
#include "Utility.h"

#include <utility>
#include <vector>

namespace {

constexpr int32_t kFileVersion = 1;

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
    try {
        CBinaryReader reader(bytes);
        const int32_t version = reader.ReadI32();
        if (version > kFileVersion) {
            m_Load = m_Load.AsNewer();
            return false;
        }
        const int32_t count = reader.ReadI32();
        if (count < 0) return false;
        reader.CheckCount(static_cast<uint64_t>(count), kRecordSize);
        std::vector<ShortcutEntry> entries;
        entries.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            ShortcutEntry e;
            e.command = reader.ReadI32();
            e.key = reader.ReadI32();
            // Keys are virtual-key codes; any other number is a damaged file.
            if (e.key < 0 || e.key > kMaxVirtualKey) return false;
            e.ctrl = reader.ReadU8() == 1 ? 1 : 0;
            e.alt = reader.ReadU8() == 1 ? 1 : 0;
            e.shift = reader.ReadU8() == 1 ? 1 : 0;
            entries.push_back(e);
        }
        m_Entries = std::move(entries);
        return true;
    } catch (const CFileFormatError&) {
        return false;
    }
}

void CShortcutTable::ReportNotRead() const {
    ReportFileNotRead(
        kListName, m_Load,
        m_Load.state == FileLoadState::Newer
            ? "Corvex uses its default keyboard shortcuts because of that. " +
                  NewerFileSaveNote(kListName, m_Load)
            : std::string("Corvex uses its default keyboard shortcuts because of that. The file is "
                          "left as it is and will not be overwritten."));
}

bool CShortcutTable::Save() const {
    return SaveTo(FilePath());
}

bool CShortcutTable::RunDialog(QWidget* parent) {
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
    return ListSaved(SaveUserList(kListName, m_Load, FilePath(), write));
}

bool CShortcutTable::SaveTo(const std::string& path, FileSaveError* error) const {
    CBinaryWriter writer;
    writer.WriteI32(kFileVersion);
    writer.WriteI32(static_cast<int32_t>(m_Entries.size()));
    for (const ShortcutEntry& e : m_Entries) {
        writer.WriteI32(e.command);
        writer.WriteI32(e.key);
        writer.WriteU8(e.ctrl ? 1 : 0);
        writer.WriteU8(e.alt ? 1 : 0);
        writer.WriteU8(e.shift ? 1 : 0);
    }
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
