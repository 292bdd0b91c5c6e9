// The help window: the program's help pages (HelpTopics.h) in the HTML viewer the information
// windows use, with Contents, Back, Forward, Print and Close.
//
// Pages are files of the help folder; links between them are followed here (the viewer follows
// none on its own), web addresses open in the desktop's browser, and links that lead out of the
// help folder are ignored. The keyboard page is written afresh, from its stored copy and the
// shortcut table, into a private page file each time it is shown. The pages' style sheet is the
// program's own sheet for the colour scheme in force, so the help turns red with the red scheme.
#pragma once

#include "PageFiles.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CHtmlBrowserWnd;
class QPushButton;

class CHelpWindow : public QDialog {
    Q_OBJECT
public:
    CHelpWindow(std::string folder, QWidget* parent = nullptr);
    ~CHelpWindow() override;

    // Shows a page of the help folder ("chart.htm#zoom") and adds it to the history; false when
    // the page's file cannot be read or written (reported) or leads out of the help folder.
    bool ShowPage(const std::string& page);
    // The page shown, as named in the help folder (with its anchor); empty before the first.
    std::string CurrentPage() const;

    void GoBack();
    void GoForward();
    void ShowContents();
    void Print();

    // Writes the keyboard page from its stored copy; without it the stored copy is shown.
    std::function<std::string(const std::string& storedPage)> KeyboardPage;

    const std::string& Folder() const { return m_Folder; }
    CHtmlBrowserWnd& Browser() { return *m_Browser; }
    QPushButton* ContentsButton() const { return m_Contents; }
    QPushButton* BackButton() const { return m_Back; }
    QPushButton* ForwardButton() const { return m_Forward; }
    QPushButton* PrintButton() const { return m_Print; }

private:
    // Shows a page without touching the history.
    bool Load(const std::string& page);
    // The viewer's link callback: true when the link was taken here.
    bool OnLink(const std::string& url);
    void UpdateButtons();

    std::string m_Folder;
    CHtmlBrowserWnd* m_Browser = nullptr;
    QPushButton *m_Contents = nullptr, *m_Back = nullptr, *m_Forward = nullptr, *m_Print = nullptr;
    std::vector<std::string> m_History;  // pages as named in the help folder
    size_t m_Position = 0;               // of the page shown in m_History
    std::string m_ShownFile;             // the file behind the page shown
    std::string m_ShownFolder;           // the page's folder in the help folder ("" or "catforge")
    CHtmlPageFile m_Generated{"HLP"};
};
