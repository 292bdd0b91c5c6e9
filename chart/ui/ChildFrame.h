// An MDI child window of the main frame: one document and its view, owned by the window for as
// long as it is open (a sky chart, or a world map). Commands reach the active child's view first,
// then its document (see CCorvexApp::CommandRoute).
#pragma once

#include <QMdiSubWindow>

#include <string>

class CCommandTarget;
class QPrinter;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);
    ~CChildFrame() override;

    // The document kind, as the document factories name it ("Map", "World Map").
    virtual std::string DocumentName() const = 0;
    virtual CCommandTarget* ViewTarget() = 0;
    virtual CCommandTarget* DocumentTarget() = 0;

    // After the window is placed in the MDI area: the view reads the application's initial view
    // (and, while the application has a map settings file open, its blocks).
    virtual void OnInitialUpdate() {}
    // The search box's Enter, forwarded by the main frame to the active window.
    virtual void OnSearchEnter() {}
    // Prints the document on a printer that is already set up; false when nothing was printed.
    virtual bool PrintDocument(QPrinter& printer) { return false; }

    // Before the window closes: a document with changes its file lacks asks whether to save them
    // (Save, Don't Save, Cancel). False when the window is to stay open.
    virtual bool SaveModified() { return true; }
    // Closes the window once SaveModified has been answered for it, without asking again (the
    // program's exit asks every window first, so that one Cancel keeps them all). True when it
    // closed.
    bool CloseAnswered();

protected:
    // Any other close (the window's close button, File > Close) asks first.
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_Answered = false;
};
