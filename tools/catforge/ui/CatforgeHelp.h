// Catforge's help: its own pages (defining a catalogue, fields, symbols, compiling), shipped in
// the "catforge" folder of the program's help (share/corvex-help/catforge beside the program's
// folder), shown in a small help window with Contents, Back, Forward and Close, titled
// "Help: <the page's title> - Catforge".
//
//   Help topics (57667)            the contents;
//   F1 (57670), Shift+F1 (57669)   the page of the window in front: a definition dialog's own
//                                  page, the contents for the main window.
// The definition dialogs are modal, so the main window's keys do not reach them: a filter takes
// F1 and Shift+F1 there. While a dialog is open the help window belongs to it, so that it can be
// used.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QTextBrowser>

#include <span>
#include <string>

class CCatforgeHelp : public QObject {
    Q_OBJECT
public:
    // A dialog class and its page.
    struct WindowPage {
        const QMetaObject* meta;
        const char* name;  // the class name, as the meta-object must give it
        const char* page;
    };
    static std::span<const WindowPage> WindowPages();
    // The page of a window by its class; the contents for any other window.
    static std::string PageForWindow(const QWidget* window);

    explicit CCatforgeHelp(QWidget* mainWindow);
    ~CCatforgeHelp() override;

    // The folder of the pages: share/corvex-help/catforge beside the program's folder unless set.
    std::string Folder() const;
    void SetFolder(const std::string& folder) { m_Folder = folder; }

    // Shows a page of the folder ("symbols.htm#user"); false (reported) when it is missing.
    bool ShowPage(const std::string& page);
    void ShowContents();
    // The page of the window in front (the modal dialog, else the main window).
    void HelpOnWindowInFront();

    // The help window and its viewer, once shown.
    QDialog* Window() const { return m_Window.data(); }
    QTextBrowser* Browser() const { return m_Browser.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeWindow(QWidget* owner);

    QWidget* m_MainWindow;
    std::string m_Folder;
    QPointer<QDialog> m_Window;
    QPointer<QTextBrowser> m_Browser;
};
