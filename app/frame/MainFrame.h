// The main window of Corvex32: an MDI frame with the menus, the eight toolbars and the status bar.
// It runs the program's one timer, which drives every chart's clock; turns keys into commands
// through the shortcut table; keeps the lists of user data catalogs and overlay files; owns the
// ten view levels, the shortcut table and the add-in manager; and saves its placement and state
// when it closes.
//
// Signals stand for the window messages the frame sent to its windows: clockTick (WM_APP+4) every
// TickFreq quarter seconds once start-up is complete, targetListChanged (WM_APP+10) and
// realTimePeriodChanged (WM_APP+5) to every chart.
#pragma once

#include "AddInManager.h"
#include "CommandTarget.h"
#include "ExternalFileList.h"
#include "LevelDefinition.h"
#include "ProgramMenus.h"
#include "ShortcutTable.h"
#include "UserFileLists.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CChildFrame;
class CObserverDoc;
class CFrameProgram;
class CSearchToolBar;
class CTimeToolBar;
class QBasicTimer;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

// Timer ticks since the frame was created (250 ms each, wrapping).
extern uint32_t TickCount;

class CMainFrame : public QMainWindow, public CCommandTarget {
    Q_OBJECT
public:
    static constexpr int kFrameTimer = 10;
    static constexpr int kSplashTimer = 11;
    static constexpr int kTickMs = 250;
    // Window > Cascade keeps at least this much of every window's contents.
    static constexpr QSize kCascadeMinimum{400, 300};

    // Builds the members: the ten level definitions, the shortcut table, the star bitmaps.
    explicit CMainFrame(CFrameProgram& program);
    ~CMainFrame() override;

    // Creates the window's parts: timer, toolbars, status bar, the two lists, the add-ins. False
    // when a part could not be made.
    bool Create();

    void SetStatusIndicators();
    // Restores the toolbars' places; while the frame is minimised, waits for its first restore.
    void LoadToolbarState();
    void SaveToolbarState();
    // The search box's text, put at the top of its history.
    std::string GetSearchText();
    // The timers: kFrameTimer every 250 ms, kSplashTimer once when the splash screen closes.
    void OnTimer(int id);
    void StartSplashTimer(int ms);
    // Whether frames created from now on run their timers on the wall clock (the default). Off, the
    // timers never start by themselves and only OnTimer calls tick, so that a test that drives
    // the clock counts exactly the ticks it gave.
    static void SetRealTimers(bool on);
    static bool RealTimers();
    // The default site of the computer-clock panes read again from the profile, after a chart's
    // settings became the defaults.
    void ReadDefaultSite();
    // Re-reads the status panes' texts through the command route.
    void UpdateStatusPanes();
    // The menu bar of a document kind (the frame's own when no window is open).
    void ShowMenu(MenuKind kind);
    MenuKind CurrentMenuKind() const { return m_MenuKind; }
    // Runs a key through the shortcut table, as typed into `focus`; true when it was bound.
    bool TranslateShortcut(int qtKey, Qt::KeyboardModifiers modifiers, QWidget* focus);
    // Closes the frame: saves its state and closes the documents. False when something asked to stay.
    bool CloseFrame();
    // Paints the frame and everything in it again, after a change of colour scheme, colours or
    // fonts: every chart and world map draws its picture afresh, not only its cached copy.
    void RedrawAllWindows();

    CChildFrame* ActiveChild() const;
    QMdiArea* MdiArea() const { return m_MdiArea; }
    QMenu* Menu(MenuKind kind, const QString& title) const;
    QToolBar* ToolBar(int id) const;
    QLabel* StatusPane(int id) const;
    // The chart menu the add-ins fill.
    QMenu* GetChartMenu() const;

    // ---- Members (names as the program uses them) ----
    CSearchToolBar* SearchBar = nullptr;
    QToolBar *ModifyViewBar = nullptr, *SetViewBar = nullptr, *ObjectsBar = nullptr, *LinesBar = nullptr,
             *AnnotationBar = nullptr, *ScrollToolBar = nullptr;
    CTimeToolBar* TimeBar = nullptr;
    CShortcutTable Shortcuts;
    CAddInManager AddIns;
    LevelTable Levels;
    std::vector<int> Indicators;
    QPointer<QWidget> Splash;
    bool BarStatePending = false;
    bool LevelsChanged = false;
    bool CatalogListChanged = false;
    bool OverlayListChanged = false;

    // Write "usercat.dat" and "overlay.dat" (at the close, when the lists changed): a file that
    // cannot be written is said with the reason, and a save the system could not confirm is said.
    bool SaveCatalogList();
    bool SaveOverlayList();

signals:
    void clockTick();
    void targetListChanged();
    void realTimePeriodChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RegisterCommands();
    bool CreateToolBars();
    QToolBar* CreateToolBar(const ToolBarLayout& layout);
    void BuildMenus();
    void FillMenu(std::span<const MenuEntry> entries, MenuKind kind);
    void UpdateRecentFileEntries(QMenu* menu);
    void UpdateWindowList(QMenu* menu);
    void LoadCatalogList();
    void LoadOverlayList();
    void WriteWindowPlacement();
    void OnActiveChildChanged();
    void OnSearchEnter();
    void OnOverlayList();
    // The data catalog list dialog on a copy of the list; OK replaces the list and marks it for
    // writing at close.
    void OnDataCatalogList();
    // The View Levels sheet on the ten definitions; OK marks them for writing at close.
    void OnViewLevels();
    void UpdateClockPanes();
    void OnToolbars();
    void CascadeWindows();
    // Keys are shortcuts only while no menu or popup is open and the keyboard focus is in the
    // chart area or on the frame's toolbars, and not in a field that takes typed text.
    bool ShortcutsAllowed(QWidget* focus) const;
    // The command bound to a key event's key and modifiers; 0 when none (or the key is a modifier
    // or Esc).
    int BoundCommand(const QKeyEvent& key) const;
    // The key bound to the map key, typed into a map key: the key closes (true when it did).
    bool CloseMapKeyOnItsKey(QWidget* focus, QKeyEvent& key);
    // A window of the program that had the keyboard was hidden: once nothing else has taken the
    // keys, they go back to the window it was opened from, or to the active chart.
    void OnWindowHidden(QWidget* window);
    void GiveKeysBack(QWidget* opener);

    CFrameProgram& m_Program;
    QMdiArea* m_MdiArea = nullptr;
    MenuKind m_MenuKind = MenuKind::Frame;
    std::map<MenuKind, std::vector<QMenu*>> m_Menus;
    std::map<int, QLabel*> m_Panes;
    std::map<int, QToolBar*> m_ToolBars;
    // The profile's default observer, whose longitude the sidereal-time pane of the computer's
    // clock uses.
    std::unique_ptr<CObserverDoc> m_DefaultSite;
    QBasicTimer* m_FrameTimer = nullptr;
    QBasicTimer* m_SplashTimer = nullptr;
    bool m_Closing = false;
};
