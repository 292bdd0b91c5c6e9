// Catforge's main window: the menu, the toolbar (New, Open, Save, Cut, Copy, Paste, Print, About),
// the status bar with the message pane and the Caps Lock, Num Lock and Scroll Lock panes, and the
// view as its client area. Files dropped on it are opened; closing it asks to save a modified
// definition first.
#pragma once

#include "CommandTarget.h"

#include <QMainWindow>

#include <array>

class CCatforgeApp;
class CCatforgeView;
class QLabel;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow, public CCommandTarget {
    Q_OBJECT
public:
    explicit CMainFrame(CCatforgeApp& app);
    ~CMainFrame() override;

    CCatforgeView* View() const { return m_View; }
    QToolBar* ToolBar() const { return m_ToolBar; }
    QLabel* MessagePane() const { return m_Message; }
    // 0 Caps Lock, 1 Num Lock, 2 Scroll Lock.
    QLabel* LockPane(int i) const { return m_LockPanes[static_cast<size_t>(i)]; }
    QMenu* FileMenu() const { return m_FileMenu; }
    // The menu bar's menus by title without the mnemonic: "File", "View", "Operations", "Tools", "Help".
    QMenu* MenuNamed(const QString& title) const;

    // Puts the recent files into the File menu.
    void UpdateRecentFileMenu();
    // Shows each lock key's state where the window system reports it, blank otherwise.
    void UpdateLockPanes();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();

    CCatforgeApp& m_App;
    CCatforgeView* m_View = nullptr;
    QToolBar* m_ToolBar = nullptr;
    QLabel* m_Message = nullptr;
    std::array<QLabel*, 3> m_LockPanes{};
    QMenu* m_FileMenu = nullptr;
    QAction* m_RecentPlaceholder = nullptr;
};
