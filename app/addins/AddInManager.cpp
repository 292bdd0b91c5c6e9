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
    try {
        CBinaryReader file(bytes);
        if (file.ReadRawString(std::char_traits<char>::length(kMagic)) != kMagic) return false;
        if (file.ReadI32() > 1) {
            m_Load = m_Load.AsNewer();
            return false;
        }
        std::vector<AddInEntry> entries;
        while (file.Remaining() >= kRecordSize && entries.size() < kMaxAddIns) {
            AddInEntry entry;
            // A field without its NUL ends one byte short of the field, as a terminated one would.
            entry.MenuText = file.ReadFixedString(kMenuTextSize).substr(0, kMenuTextSize - 1);
            entry.Command = file.ReadFixedString(kCommandSize).substr(0, kCommandSize - 1);
            entries.push_back(std::move(entry));
        }
        m_Entries = std::move(entries);
        return true;
    } catch (const CFileFormatError&) {
        return false;
    }
}

void CAddInManager::ReportNotRead() const {
    ReportFileNotRead(kListName, m_Load);
}

bool CAddInManager::Save(FileSaveError* error) const {
    return Save(FilePath(), error);
}

bool CAddInManager::Save(const std::string& path, FileSaveError* error) const {
    CBinaryWriter file;
    file.WriteRawString(kMagic);
    file.WriteI32(1);
    for (const AddInEntry& entry : m_Entries) {
        file.WriteFixedString(entry.MenuText, kMenuTextSize);
        file.WriteFixedString(entry.Command, kCommandSize);
    }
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
    if (dialog.exec() != QDialog::Accepted) return;
    BuildMenu(m_Menu);
}

bool CAddInManager::SaveConfirmed() {
    // An empty list stands in for a file that could not be read: it never replaces it. Once the
    // user has taken a new file for it, the run's later changes go there.
    const ListWriter write = [this](const std::string& file, FileSaveError* error) {
        return Save(file, error);
    };
    return ListSaved(
        SaveUserList(kListName, m_Load, FilePath(), write, nullptr, "Unable to save the add-in list to"));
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
