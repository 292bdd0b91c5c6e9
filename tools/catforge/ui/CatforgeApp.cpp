/*
 * Runs the program from start-up to exit and connects the one definition document to the main
 * window, the profile and the command handlers. Commands that replace the document pass through
 * SaveModified first and go on only when it returns true; Save, Save As and a Yes to that question
 * all end in DoSave. A successful open or save moves the file to the front of m_RecentFiles, which
 * InitInstance reads from the profile and ExitInstance writes back. The constructor merely
 * registers handlers, so InitInstance has to run before Commands() or CatforgeHelp() is used.
 */
#include "CatforgeApp.h"

#include "AboutDlg.h"
#include "CatforgeCommands.h"
#include "CatforgeHelp.h"
#include "CatforgeView.h"
#include "CommandTable.h"
#include "Format.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "Profile.h"
#include "QtMessageBoxes.h"
#include "ToolIcon.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr const char* kProgramName = "Catforge";
constexpr const char* kUntitled = "Untitled";
constexpr const char* kRecentSection = "Recent File List";
constexpr const char* kDefinitionFilter = "Catforge Definition Files (*.cdd);;All Files (*)";

// The recent-file list compares paths as text, so a relative and an absolute spelling of one file
// would otherwise become two entries. An absolute path also stays valid when the program next
// starts in another folder.
std::string AbsolutePath(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

}  // namespace

CCatforgeApp::CCatforgeApp() : m_ChooseFile(ChooseFileWithQt) {
    using namespace catforge_cmd;
    OnCommand(FileNew, [this](int) { OnFileNew(); });
    OnCommand(FileOpen, [this](int) { OnFileOpen(); });
    OnCommand(FileSave, [this](int) { OnFileSave(); });
    OnCommand(FileSaveAs, [this](int) { OnFileSaveAs(); });
    OnCommandRange(FileMruFirst, FileMruLast, [this](int id) { OnOpenRecentFile(id); });
    // A menu entry is enabled only while a file stands behind it. With two recent files, ids 57616
    // and 57617 give 0 and 1 and are enabled; 57618 gives 2 and is not.
    OnUpdateRange(FileMruFirst, FileMruLast, [this](CCmdUI& ui) {
        ui.Enable(ui.Id() - FileMruFirst < static_cast<int>(m_RecentFiles.size()));
    });
    OnCommand(AppAbout, [this](int) { OnAppAbout(); });
    // The three help commands share one handler, which receives the id to tell the contents from
    // help on a window.
    for (int id : {HelpFinder, Help, ContextHelp})
        OnCommand(id, [this](int command) { OnHelp(command); });
}

// The frame is deleted here, before the members are destroyed, so the document and the command
// table still exist while it goes. If Qt has already deleted it, the QPointer is null and nothing
// happens.
CCatforgeApp::~CCatforgeApp() {
    delete m_Frame.data();
}

int CCatforgeApp::Run(int& argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(kProfileOrganisation));
    QApplication::setApplicationName(QString::fromLatin1(kProgramName));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kProgramName));
    QApplication::setWindowIcon(ToolIcon());
    InstallQtMessageBoxes();
    // Declared after the QApplication and therefore destroyed before it: the frame is a widget and
    // must not outlive the application object.
    CCatforgeApp app;
    // A failed start leaves without ExitInstance, so the recent-file list in the profile stays as
    // it was.
    if (!app.InitInstance(QApplication::arguments())) return 1;
    const int code = QApplication::exec();
    app.ExitInstance();
    return code;
}

bool CCatforgeApp::InitInstance(const QStringList& arguments) {
    // 1. The profile, with the recent-file list.
    m_Profile = std::make_unique<CProfile>(kProgramName, kProfileOrganisation);
    LoadRecentFiles();
    // 2. The main window with its view; commands travel view, frame, application.
    m_Commands = std::make_unique<CCommandTable>();
    m_Frame = new CMainFrame(*this);
    m_Frame->setWindowIcon(ToolIcon());
    m_Frame->View()->SetFileChooser(m_ChooseFile);
    m_Help = std::make_unique<CCatforgeHelp>(m_Frame.data());
    m_Commands->SetRoute([this]() -> std::vector<CCommandTarget*> {
        // Once the frame is gone its view cannot be asked either, which leaves the application as
        // the only target.
        if (!m_Frame) return {this};
        return {m_Frame->View(), m_Frame.data(), this};
    });
    // 3. The desktop knows the .cdd type from the installed desktop entry and MIME type.
    // 4. The command line: a definition to open, or a new one.
    const QStringList files = arguments.mid(1);
    // Element 0 is the program itself, and of the remaining arguments only the first is opened.
    if (!files.isEmpty()) {
        if (!OpenDocumentFile(files.front().toStdString())) return false;
    } else {
        OnFileNew();
    }
    // 5. The window.
    m_Commands->UpdateAll();
    UpdateTitle();
    m_Frame->show();
    return true;
}

int CCatforgeApp::ExitInstance() {
    SaveRecentFiles();
    return 0;
}

CMainFrame* CCatforgeApp::MainFrame() const {
    return m_Frame.data();
}

// May be called before or after InitInstance: without a frame the chooser is just kept, and
// InitInstance passes it to the view when the frame is made.
void CCatforgeApp::SetFileChooser(ToolFileChooser chooser) {
    m_ChooseFile = std::move(chooser);
    if (m_Frame) m_Frame->View()->SetFileChooser(m_ChooseFile);
}

QString CCatforgeApp::DocumentTitle() const {
    if (m_Doc.GetPathName().empty()) return QString::fromLatin1(kUntitled);
    return QFileInfo(QString::fromStdString(m_Doc.GetPathName())).fileName();
}

void CCatforgeApp::UpdateTitle() {
    if (m_Frame)
        m_Frame->setWindowTitle(DocumentTitle() + QStringLiteral(" - ") + QString::fromLatin1(kProgramName));
}

// ---- Documents ----

bool CCatforgeApp::SaveModified() {
    if (!m_Doc.IsModified()) return true;
    const std::string name = m_Doc.GetPathName().empty() ? std::string(kUntitled) : m_Doc.GetPathName();
    switch (ShowMessage(StrFormat("Save changes to %s?", name.c_str()), MsgIcon::Warning,
                        MsgButtons::YesNoCancel)) {
        case MsgAnswer::Yes:
            // An untitled definition has an empty path, so DoSave asks for a name. Cancelling that
            // file dialog returns false and stops the calling command just as Cancel does here.
            return DoSave(m_Doc.GetPathName());
        case MsgAnswer::No:
            return true;
        default:
            return false;
    }
}

bool CCatforgeApp::OnFileNew() {
    if (!SaveModified()) return false;
    m_Doc.OnNewDocument();
    m_Doc.SetPathName({});
    m_Doc.SetModifiedFlag(false);
    UpdateTitle();
    return true;
}

// The file dialog comes before the save question, which OpenDocumentFile asks, so backing out of
// the dialog leaves the user with no further question.
void CCatforgeApp::OnFileOpen() {
    ToolFileRequest request;
    request.save = false;
    request.nameFilters = kDefinitionFilter;
    request.defaultExtension = "cdd";
    request.owner = m_Frame.data();
    std::string path;
    if (!m_ChooseFile || !m_ChooseFile(request, path)) return;
    OpenDocumentFile(path);
}

bool CCatforgeApp::OpenDocumentFile(const std::string& path) {
    if (!SaveModified()) return false;
    return OpenDefinition(path);
}

bool CCatforgeApp::OpenDefinition(const std::string& path) {
    const std::string full = AbsolutePath(path);
    // A failed load returns false whether or not it touched the definition; comparing with this
    // copy tells the two outcomes apart.
    const CatalogDefinition before = m_Doc.m_Definition;
    if (!m_Doc.OnOpenDocument(full)) {
        // A file that could not be read left the definition as it was. One of another kind, or a
        // damaged one, has reset it to its defaults: it is now a new, untitled definition.
        if (!(m_Doc.m_Definition == before)) {
            m_Doc.SetPathName({});
            m_Doc.SetModifiedFlag(false);
        }
        UpdateTitle();
        return false;
    }
    AddToRecentFileList(full);
    UpdateTitle();
    return true;
}

bool CCatforgeApp::OnFileSave() {
    return DoSave(m_Doc.GetPathName());
}

bool CCatforgeApp::OnFileSaveAs() {
    // The empty path makes DoSave ask for a name even when the definition already has a file.
    return DoSave({});
}

bool CCatforgeApp::DoSave(const std::string& path) {
    std::string target = path;
    if (target.empty()) {
        ToolFileRequest request;
        request.save = true;
        request.initialPath =
            m_Doc.GetPathName().empty() ? std::string(kUntitled) + ".cdd" : m_Doc.GetPathName();
        request.nameFilters = kDefinitionFilter;
        request.defaultExtension = "cdd";
        request.owner = m_Frame.data();
        if (!m_ChooseFile || !m_ChooseFile(request, target) || target.empty()) return false;
        target = AbsolutePath(target);
    }
    // The recent list and the title change only after the file has been written, so a failed save
    // leaves both alone.
    if (!m_Doc.OnSaveDocument(target)) return false;
    AddToRecentFileList(target);
    UpdateTitle();
    return true;
}

void CCatforgeApp::OnOpenRecentFile(int id) {
    // An id below the first one wraps to a huge unsigned index, so the single comparison that
    // follows rejects ids on both sides of the range.
    const size_t index = static_cast<size_t>(id - catforge_cmd::FileMruFirst);
    if (index >= m_RecentFiles.size()) return;
    // This has to be a copy: OpenDefinition reorders m_RecentFiles, and a reference into it would
    // then name another entry.
    const std::string path = m_RecentFiles[index];
    // Asked here instead of through OpenDocumentFile, whose false also means "cancelled"; a
    // cancelled question must not drop the file from the list.
    if (!SaveModified()) return;
    // A file that can no longer be opened leaves the list.
    if (!OpenDefinition(path)) std::erase(m_RecentFiles, path);
    if (m_Frame) m_Frame->UpdateRecentFileMenu();
}

// ---- Recent files ----

void CCatforgeApp::LoadRecentFiles() {
    m_RecentFiles.clear();
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const std::string file = m_Profile->GetString(kRecentSection, StrFormat("File%d", i));
        // Empty keys are skipped, so the list has no gaps: File1 and File3 alone become entries 0
        // and 1.
        if (!file.empty()) m_RecentFiles.push_back(file);
    }
}

void CCatforgeApp::SaveRecentFiles() {
    if (!m_Profile) return;
    // Runs over all the keys, not just the files in the list. With two files, File1 and File2 are
    // written while File3 and File4 are deleted; otherwise old entries would come back at the next
    // start.
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const std::string key = StrFormat("File%d", i);
        if (i <= static_cast<int>(m_RecentFiles.size()))
            m_Profile->WriteString(kRecentSection, key, m_RecentFiles[static_cast<size_t>(i - 1)]);
        else
            m_Profile->DeleteKey(kRecentSection, key);
    }
    m_Profile->Sync();
}

// Moves a known file to the front instead of listing it twice: adding C to A, B, C, D gives C, A,
// B, D, and adding E to A, B, C, D gives E, A, B, C. The path must not refer to an element of
// m_RecentFiles, because the erase shifts those elements.
void CCatforgeApp::AddToRecentFileList(const std::string& path) {
    std::erase(m_RecentFiles, path);
    m_RecentFiles.insert(m_RecentFiles.begin(), path);
    if (m_RecentFiles.size() > static_cast<size_t>(kRecentFileCount)) m_RecentFiles.resize(kRecentFileCount);
    if (m_Frame) m_Frame->UpdateRecentFileMenu();
}

// ---- Help ----

void CCatforgeApp::OnAppAbout() {
    CAboutDlg dialog(m_Frame.data());
    dialog.exec();
}

void CCatforgeApp::OnHelp(int command) {
    if (!m_Help) return;
    if (command == catforge_cmd::HelpFinder)
        m_Help->ShowContents();
    else
        m_Help->HelpOnWindowInFront();
}
