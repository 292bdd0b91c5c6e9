#include "AddInManager.h"

#include "AddInListDlg.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ChartProgram.h"
#include "Codec.h"
#include "CommandTable.h"
#include "CommandTarget.h"
#include "Format.h"
#include "Launch.h"
#include "ListMerge.h"
#include "MessageBox.h"
#include "OpenExternal.h"
#include "SaveReports.h"
#include "Utility.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <cctype>
#include <utility>

namespace {

QString PlainTitle(const QMenu* menu) {
    QString title = menu->title();
    title.remove(QLatin1Char('&'));
    return title;
}

// The submenu of menu titled title (compared without '&' and without regard to case).
QMenu* FindSubMenu(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions())
        if (QMenu* sub = action->menu(); sub && PlainTitle(sub).compare(title, Qt::CaseInsensitive) == 0)
            return sub;
    return nullptr;
}

// "http://...", "mailto:...": a scheme of two or more letters before the colon.
bool IsWebAddress(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 2) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// What the bytes of an "AddIns.dat" hold.
enum class AddInFile { Entries, Newer, Other };

// The file's add-ins (at most ten); entries is left as it was unless it is an add-in file of a
// version this one reads.
AddInFile ParseAddInFile(const std::vector<uint8_t>& bytes, std::vector<AddInEntry>& entries) {
    try {
        CBinaryReader file(bytes);
        const std::string magic = CAddInManager::kMagic;
        if (file.ReadRawString(magic.size()) != magic) return AddInFile::Other;
        if (file.ReadI32() > 1) return AddInFile::Newer;
        std::vector<AddInEntry> read;
        while (file.Remaining() >= CAddInManager::kRecordSize && read.size() < CAddInManager::kMaxAddIns) {
            AddInEntry entry;
            // A field without its NUL ends one byte short of the field, as a terminated one would.
            entry.MenuText = file.ReadFixedString(CAddInManager::kMenuTextSize)
                                 .substr(0, CAddInManager::kMenuTextSize - 1);
            entry.Command =
                file.ReadFixedString(CAddInManager::kCommandSize).substr(0, CAddInManager::kCommandSize - 1);
            read.push_back(std::move(entry));
        }
        entries = std::move(read);
        return AddInFile::Entries;
    } catch (const CFileFormatError&) {
        return AddInFile::Other;
    }
}

void WriteAddIn(CBinaryWriter& file, const AddInEntry& entry) {
    file.WriteFixedString(entry.MenuText, CAddInManager::kMenuTextSize);
    file.WriteFixedString(entry.Command, CAddInManager::kCommandSize);
}

// The record the file holds of an add-in: what tells two apart when two copies' lists are merged.
std::string AddInKey(const AddInEntry& entry) {
    CBinaryWriter file;
    WriteAddIn(file, entry);
    return std::string(file.Bytes().begin(), file.Bytes().end());
}

}  // namespace

std::string CAddInManager::FilePath() {
    std::string path;
    GetDataFileName(kFileName, path);
    return path;
}

bool CAddInManager::Load() {
    return Load(FilePath());
}

bool CAddInManager::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    // From the new file the list went to earlier in the run, when its own could not take it.
    m_Load = ReadUserList(path, bytes);
    if (!m_Load.Read()) return false;
    switch (ParseAddInFile(bytes, m_Entries)) {
        case AddInFile::Entries:
            return true;
        case AddInFile::Newer:
            m_Load = m_Load.AsNewer();
            return false;
        case AddInFile::Other:
            break;
    }
    return false;
}

void CAddInManager::ReportNotRead() const {
    ReportFileNotRead(kListName, m_Load);
}

bool CAddInManager::Save(FileSaveError* error) {
    if (!Save(FilePath(), error)) return false;
    // The file as written: the next save compares with it.
    std::vector<uint8_t> written;
    m_Load = ReadUserFile(FilePath(), written);
    return true;
}

bool CAddInManager::Save(const std::string& path, FileSaveError* error) const {
    CBinaryWriter file;
    file.WriteRawString(kMagic);
    file.WriteI32(1);
    for (const AddInEntry& entry : m_Entries)
        WriteAddIn(file, entry);
    return SaveFileAtomically(path, file.Bytes(), error);
}

void CAddInManager::SetEntries(std::vector<AddInEntry> entries) {
    if (entries.size() > kMaxAddIns) entries.resize(kMaxAddIns);
    m_Entries = std::move(entries);
}

QAction* CAddInManager::CommandAction(int id) {
    QPointer<QAction>& kept = m_Actions[static_cast<size_t>(id - kFirstCommand)];
    if (!kept)
        if (CChartProgram* app = TheProgram()) kept = app->Commands().Action(id);
    return kept;
}

void CAddInManager::BuildMenu(QMenu* menu) {
    if (!menu) return;
    QMenu* tools = PlainTitle(menu).compare(QStringLiteral("Tools"), Qt::CaseInsensitive) == 0
                       ? menu
                       : FindSubMenu(menu, QStringLiteral("Tools"));
    if (!tools) return;
    QMenu* addIns = FindSubMenu(tools, QStringLiteral("Add-Ins"));
    if (!addIns) return;
    m_Menu = tools;

    for (QAction* action : addIns->actions()) {
        if (action->isSeparator() || action->menu()) continue;
        bool ok = false;
        const int id = action->data().toInt(&ok);
        if (!ok || id < kFirstCommand || id >= kFirstCommand + kMaxAddIns) continue;
        m_Actions[static_cast<size_t>(id - kFirstCommand)] = action;
        addIns->removeAction(action);
    }
    for (int i = 0; i < Count(); ++i) {
        QAction* action = CommandAction(kFirstCommand + i);
        if (!action) continue;
        action->setText(FromCp1252(m_Entries[static_cast<size_t>(i)].MenuText));
        const QList<QAction*> actions = addIns->actions();
        addIns->insertAction(i < actions.size() ? actions[i] : nullptr, action);
    }
}

std::string CAddInManager::ExpandToken(const std::string& token, const AddInChart& chart) const {
    return ExpandAddInToken(token, chart);
}

bool CAddInManager::PrepareCommand(int index, const AddInChart& chart, std::string& program,
                                   std::vector<std::string>& arguments) const {
    if (index < 0 || index >= Count()) return false;
    const std::string expanded =
        ExpandAddInCommand(m_Entries[static_cast<size_t>(index)].Command,
                           [&](std::string_view token) { return ExpandToken(std::string(token), chart); });
    std::string programPart, parameters;
    SplitAddInCommand(Cp1252ToUtf8(expanded), programPart, parameters);
    // The program part holds no blank outside quotes, so it is one word once its quotes are gone.
    // The same quoting rules as the scan that found its end split the parameters.
    const std::vector<std::string> words = SplitCommandLine(programPart);
    program = words.empty() ? std::string() : words.front();
    arguments = SplitCommandLine(parameters);
    return true;
}

bool CAddInManager::Run(int index, const AddInChart& chart, QWidget*) const {
    std::string program;
    std::vector<std::string> arguments;
    if (!PrepareCommand(index, chart, program, arguments) || program.empty()) return false;
    if (IsWebAddress(program)) return OpenDocumentOrUrl(program);
    // A document (or a folder) opens with its handler; the desktop takes no arguments for it.
    const QFileInfo info(QString::fromStdString(program));
    if (info.exists() && (info.isDir() || !info.isExecutable()))
        return OpenDocumentOrUrl(info.absoluteFilePath().toStdString());
    return StartProgram(program, arguments);
}

void CAddInManager::Configure(QWidget* parent) {
    // The list is read at the start: another copy of the program may have saved its add-ins since,
    // so the dialog starts from the file as it is now. It is read at every opening, as the other
    // lists' dialogs read theirs: a file that cannot be read now (the new file the list went to as
    // well as its own) is said, when that is news, and the add-ins in use stay; the load says so,
    // so that the save after the dialog does not write over it, and a new file that takes the list
    // holds the whole list in use. A file that holds the bytes the list came from leaves it as it is.
    const FileLoad known = m_Load;
    std::vector<AddInEntry> held = m_Entries;
    bool reread = false;
    if (Load()) {
        if (known.Read() && known.path == m_Load.path && known.Bytes() == m_Load.Bytes())
            m_Entries = std::move(held);
        else
            reread = true;
    } else {
        if (known.Read()) m_Load.listKeptWhole = true;
        // Not again for the failure the start, or the last opening, said.
        const bool told =
            known.path == m_Load.path && known.state == m_Load.state && known.code == m_Load.code;
        if (!told)
            ReportFileNotRead(
                kListName, m_Load,
                "Corvex keeps the add-ins it has been using. " +
                    (m_Load.state == FileLoadState::Newer
                         ? NewerFileSaveNote(kListName, m_Load)
                         : std::string("The file is left as it is and will not be overwritten.")));
    }
    CAddInListDlg dialog(m_Entries, parent);
    // OK keeps the list in its file, or in a new file beside it that the user takes; a change that
    // no file took stays in the dialog, where Cancel leaves the add-ins as they were.
    dialog.KeepList = [this](const std::vector<AddInEntry>& entries) {
        std::vector<AddInEntry> before = m_Entries;
        SetEntries(entries);
        if (SaveConfirmed()) return true;
        m_Entries = std::move(before);
        return false;
    };
    if (dialog.exec() != QDialog::Accepted && !reread) return;
    BuildMenu(m_Menu);
}

bool CAddInManager::SaveConfirmed() {
    // An empty list stands in for a file that could not be read: it never replaces it. Once the
    // user has taken a new file for it, the run's later changes go there.
    const ListWriter write = [this](const std::string& file, FileSaveError* error) {
        return Save(file, error);
    };
    // Another copy of the program saved its add-ins while the dialog was open: its additions and
    // deletions are kept, with this dialog's changes on top. A list that would outgrow the menu's
    // ten places is not merged: the other copy's list is kept beside the file, and the user told.
    const auto parse = [](const std::vector<uint8_t>& bytes, std::vector<AddInEntry>& entries) {
        return ParseAddInFile(bytes, entries) == AddInFile::Entries;
    };
    const ListMerge merge = ListMergeOf(
        m_Entries, parse, AddInKey,
        {.fits = [](const std::vector<AddInEntry>& merged) { return merged.size() <= kMaxAddIns; }});
    return ListSaved(SaveUserList(kListName, m_Load, FilePath(), write, nullptr,
                                  "Unable to save the add-in list to", merge));
}

void CAddInManager::RegisterCommands(CCommandTarget& view, std::function<AddInChart()> chart, QWidget* owner,
                                     std::function<void(CCmdUI&)> menuText) {
    view.OnCommandRange(kFirstCommand, kFirstCommand + kMaxAddIns - 1,
                        [this, chart = std::move(chart), owner = QPointer<QWidget>(owner)](int id) {
                            if (chart) Run(id - kFirstCommand, chart(), owner);
                        });
    view.OnCommand(kConfigureCommand, [this, owner = QPointer<QWidget>(owner)](int) { Configure(owner); });
    if (menuText) {
        view.OnUpdateRange(kFirstCommand, kFirstCommand + kMaxAddIns - 1, menuText);
        view.OnUpdate(kConfigureCommand, std::move(menuText));
    }
}
