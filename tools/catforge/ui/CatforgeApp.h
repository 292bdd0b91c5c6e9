// Catforge's application: one catalog definition document in one main window. It keeps the
// profile ("Corvex Software", "Catforge") with the list of the four files opened last, and does
// the document handling of New, Open, Save and Save As, asking whether to save a modified
// definition before it is replaced or the program ends.
#pragma once

#include "CatforgeDoc.h"
#include "CommandTarget.h"
#include "ToolFileChooser.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class CCatforgeHelp;
class CCommandTable;
class CMainFrame;
class CProfile;

class CCatforgeApp : public CCommandTarget {
public:
    CCatforgeApp();
    ~CCatforgeApp() override;
    CCatforgeApp(const CCatforgeApp&) = delete;
    CCatforgeApp& operator=(const CCatforgeApp&) = delete;

    // The whole program: the Qt application, start-up, the event loop and the end.
    static int Run(int& argc, char** argv);

    // Start-up: the profile and recent files, the main window, then the command line (a file
    // name opens that definition, nothing starts a new one). False when the program is to end:
    // the file named on the command line could not be opened.
    bool InitInstance(const QStringList& arguments);
    // Writes the recent-file list to the profile.
    int ExitInstance();

    // New: after the save question, a definition with its defaults.
    bool OnFileNew();
    // Open: asks for a .cdd file and opens it.
    void OnFileOpen();
    // Opens a definition file (after the save question); false when cancelled or refused.
    bool OpenDocumentFile(const std::string& path);
    // Save: to the definition's file, or as Save As when it has none.
    bool OnFileSave();
    bool OnFileSaveAs();
    // The save question for a modified definition: Yes saves (false when that fails), No goes
    // on, Cancel stops. True when the definition may be replaced.
    bool SaveModified();
    void OnAppAbout();
    // Help topics: the contents; F1 and Shift+F1: the page of the window in front.
    void OnHelp(int command);
    CCatforgeHelp& CatforgeHelp() { return *m_Help; }

    CCatforgeDoc& Document() { return m_Doc; }
    CMainFrame* MainFrame() const;
    CCommandTable& Commands() { return *m_Commands; }
    const std::vector<std::string>& RecentFiles() const { return m_RecentFiles; }
    // The definition's title: its file's name, or "Untitled".
    QString DocumentTitle() const;
    // The file dialogs of Open, Save As, the General dialog and Compile (the Qt one unless
    // replaced).
    void SetFileChooser(ToolFileChooser chooser);

    static constexpr int kRecentFileCount = 4;

private:
    // Saves to path, or asks for a name first when path is empty.
    bool DoSave(const std::string& path);
    // Opens a definition file without the save question.
    bool OpenDefinition(const std::string& path);
    void OnOpenRecentFile(int id);
    void AddToRecentFileList(const std::string& path);
    void LoadRecentFiles();
    void SaveRecentFiles();
    void UpdateTitle();

    CCatforgeDoc m_Doc;
    std::unique_ptr<CProfile> m_Profile;
    std::unique_ptr<CCommandTable> m_Commands;
    QPointer<CMainFrame> m_Frame;
    std::unique_ptr<CCatforgeHelp> m_Help;
    std::vector<std::string> m_RecentFiles;
    ToolFileChooser m_ChooseFile;
};
