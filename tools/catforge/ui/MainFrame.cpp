/*
 * Assembles the main window around the application's command table and document view. The
 * constructor gives the table's actions their texts, then places those same actions in the menus
 * and the toolbar, so one action carries its text, shortcut and state wherever it appears. User
 * input comes back through command handlers, close and drop events, and an event filter on the
 * whole application that keeps the lock key panes current. Saving, opening and the recent file
 * list belong to the application object, which the window only calls and which must outlive it.
 */
#include "MainFrame.h"

#include "CatforgeApp.h"
#include "CatforgeCommands.h"
#include "CatforgeView.h"
#include "CommandTable.h"
#include "LockKeyState.h"
#include "MenuBarEscape.h"
#include "ToolbarIcons.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

namespace {

// One row of the table the constructor walks to label the actions; the "&" in text marks the menu
// mnemonic.
struct CommandText {
    int id;
    const char* text;
    const char* prompt;  // the status-bar line while the item is pointed at
};

// Menu texts and prompts. Each of the program's own commands says what it defines.
const CommandText kCommands[] = {
    {catforge_cmd::FileNew, "&New", "Create a new catalog definition"},
    {catforge_cmd::FileOpen, "&Open...", "Open an existing catalog definition"},
    {catforge_cmd::FileSave, "&Save", "Save the catalog definition"},
    {catforge_cmd::FileSaveAs, "Save &As...", "Save the catalog definition with a new name"},
    {catforge_cmd::AppExit, "E&xit", "Quit the program; asks to save the catalog definition"},
    {catforge_cmd::ViewToolbar, "&Toolbar", "Show or hide the toolbar"},
    {catforge_cmd::ViewStatusBar, "&Status Bar", "Show or hide the status bar"},
    {catforge_cmd::General, "&General...", "Define the data file's general properties"},
    {catforge_cmd::Fields, "&Fields...", "Define the fields used in each record"},
    {catforge_cmd::UserSymbols, "&User-defined symbols...", "Edit or create a chart symbol"},
    {catforge_cmd::ObjectTypes, "&Object types and symbols...", "Define chart symbols and object types"},
    {catforge_cmd::RADec, "&RA/Dec...", "Define the fields that give an object's position"},
    {catforge_cmd::Labels, "&Labels...", "Define the fields for an object's label"},
    {catforge_cmd::ObjectSize, "&Size...", "Define the fields for an object's size"},
    {catforge_cmd::Magnitudes, "&Magnitudes...", "Define the fields for an object's magnitude"},
    {catforge_cmd::BrowseData, "&Browse data...", "Browse the data"},
    {catforge_cmd::Compile, "&Compile", "Compile the data into a binary data catalog file"},
    {catforge_cmd::HelpFinder, "&Help topics", "List the help topics"},
    {catforge_cmd::AppAbout, "&About Catforge...", "Show the program's name and version"},
    {catforge_cmd::EditCut, "Cu&t", "Cut the selection and put it on the clipboard"},
    {catforge_cmd::EditCopy, "&Copy", "Copy the selection and put it on the clipboard"},
    {catforge_cmd::EditPaste, "&Paste", "Insert the clipboard's contents"},
    {catforge_cmd::EditUndo, "&Undo", "Undo the last action"},
    {catforge_cmd::FilePrint, "&Print...", "Print"},
    {catforge_cmd::Help, "Help", "Show help"},
    {catforge_cmd::ContextHelp, "Help on", "Show help on a part of the window"},
    {catforge_cmd::NextPane, "Next Pane", "Move to the next pane"},
    {catforge_cmd::PrevPane, "Previous Pane", "Move to the previous pane"},
};

// Shortens a path to at most 60 characters, keeping its start and the file name. An 80-character
// path with a 20-character name keeps 60 - 20 - 4 = 36 leading characters, then "...", "/" and the
// name, 60 in total. The 4 stands for the dots and the slash.
QString ShortRecentName(const QString& path) {
    constexpr int kMaxShown = 60;
    if (path.size() <= kMaxShown) return path;
    const QString name = QFileInfo(path).fileName();
    // A name of 56 characters or more leaves no room for a leading part, so the last 57 characters
    // of the path follow the dots.
    if (name.size() + 4 >= kMaxShown) return QStringLiteral("...") + path.right(kMaxShown - 3);
    const int keep = kMaxShown - name.size() - 4;
    return path.left(keep) + QStringLiteral("...") + QLatin1Char('/') + name;
}

// The first local file of a drop, or empty.
QString DroppedFile(const QMimeData* data) {
    // Links that are not local files are skipped, so a mixed drop still yields its first local
    // file; further local files are ignored.
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

}  // namespace

CMainFrame::CMainFrame(CCatforgeApp& app) : m_App(app) {
    setObjectName("CatforgeMainFrame");
    m_View = new CCatforgeView(app.Document(), this);
    setCentralWidget(m_View);
    CCommandTable& table = app.Commands();
    // Must come before the menus and the toolbar are created: CreateToolBar derives its tooltips
    // from the action texts.
    for (const CommandText& c : kCommands)
        table.Action(c.id, tr(c.text))->setStatusTip(tr(c.prompt));
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    setAcceptDrops(true);
    resize(720, 480);

    using namespace catforge_cmd;
    // Exit goes through close(), so it meets the same save question in closeEvent as the window's
    // own close button.
    OnCommand(AppExit, [this](int) { close(); });
    OnCommand(ViewToolbar, [this](int) { m_ToolBar->setVisible(!m_ToolBar->isVisible()); });
    // The check mark is read from the toolbar itself rather than from a separate flag, so it stays
    // right when the bar is hidden by other means.
    OnUpdate(ViewToolbar, [this](CCmdUI& ui) { ui.SetCheck(m_ToolBar->isVisible() ? 1 : 0); });
    OnCommand(ViewStatusBar, [this](int) { statusBar()->setVisible(!statusBar()->isVisible()); });
    OnUpdate(ViewStatusBar, [this](CCmdUI& ui) { ui.SetCheck(statusBar()->isVisible() ? 1 : 0); });
    // Installed last, because the filter writes to the lock panes, which exist only after
    // CreateStatusBar.
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame() {
    // Taken off while the frame is still whole, so that no application event is filtered by a
    // partly destroyed window.
    qApp->removeEventFilter(this);
}

void CMainFrame::CreateMenus() {
    CCommandTable& table = m_App.Commands();
    using namespace catforge_cmd;
    // Builds one menu from command ids in display order; an id of 0 stands for a separator and so
    // cannot name a command here.
    auto addMenu = [&](const QString& title, std::initializer_list<int> ids) {
        QMenu* menu = menuBar()->addMenu(title);
        for (int id : ids) {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(table.Action(id));
        }
        table.WatchMenu(menu);
        return menu;
    };
    table.Action(FileNew)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    table.Action(FileOpen)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    table.Action(FileSave)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_FileMenu = addMenu(tr("&File"), {FileNew, FileOpen, FileSave, FileSaveAs, 0});
    // A disabled entry that holds the place of the recent files while there are none;
    // UpdateRecentFileMenu shows either it or the used slots.
    m_RecentPlaceholder = m_FileMenu->addAction(tr("Recent &File"));
    m_RecentPlaceholder->setEnabled(false);
    // One action is added for each recent file slot now, and later updates only change text and
    // visibility, so the slots keep their place between the two separators.
    for (int id = FileMruFirst; id <= FileMruLast; ++id) {
        QAction* recent = table.Action(id);
        recent->setStatusTip(tr("Open this catalog definition"));
        m_FileMenu->addAction(recent);
    }
    m_FileMenu->addSeparator();
    m_FileMenu->addAction(table.Action(AppExit));
    // The list may have changed since the last look, so it is read again each time the menu opens.
    // The direct call below fills it for the first time.
    connect(m_FileMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateRecentFileMenu);
    addMenu(tr("&View"), {ViewToolbar, ViewStatusBar});
    addMenu(tr("&Operations"),
            {General, Fields, UserSymbols, ObjectTypes, RADec, Labels, ObjectSize, Magnitudes});
    addMenu(tr("&Tools"), {BrowseData, Compile});
    addMenu(tr("&Help"), {HelpFinder, 0, AppAbout});
    UpdateRecentFileMenu();

    // Keys without a menu item: help, the panes and the editing keys with their older forms.
    table.Action(Help)->setShortcut(QKeySequence(Qt::Key_F1));
    table.Action(ContextHelp)->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    table.Action(NextPane)->setShortcut(QKeySequence(Qt::Key_F6));
    table.Action(PrevPane)->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    table.Action(EditUndo)->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    table.Action(EditCut)->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    table.Action(EditCopy)->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    table.Action(EditPaste)->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    for (int id : {Help, ContextHelp, NextPane, PrevPane, EditUndo, EditCut, EditCopy, EditPaste}) {
        QAction* action = table.Action(id);
        // Editing keys belong to the control that has the focus; the window takes them only
        // when no control does.
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only when its action belongs to a widget; these actions are in no menu,
        // so the window itself takes them.
        addAction(action);
    }
}

void CMainFrame::CreateToolBar() {
    CCommandTable& table = m_App.Commands();
    using namespace catforge_cmd;
    m_ToolBar = new QToolBar(tr("Standard"), this);
    m_ToolBar->setObjectName("CatforgeToolBar");
    m_ToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_ToolBar->setMovable(true);
    m_ToolBar->setIconSize(QSize(16, 16));
    for (int id : std::initializer_list<int>{FileNew, FileOpen, FileSave, 0, EditCut, EditCopy, EditPaste, 0,
                                             FilePrint, AppAbout}) {
        if (id == 0) {
            m_ToolBar->addSeparator();
            continue;
        }
        QAction* action = table.Action(id);
        action->setIcon(ToolbarIcon(id));
        // Works on a copy of the text, so the menu keeps its mnemonic and dots: "&Open..." gives
        // the tooltip "Open".
        action->setToolTip(action->text().remove(QLatin1Char('&')).remove(QStringLiteral("...")));
        m_ToolBar->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, m_ToolBar);
    // Toolbar buttons show their state at once: the commands without a handler stay disabled.
    connect(&table, &CCommandTable::commandDispatched, this, [&table] { table.UpdateAll(); });
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("CatforgeStatusBar");
    m_Message = new QLabel(tr("Ready"), bar);
    // The stretch of 1 gives the message the free width and pushes the lock panes to the right. As
    // a normal item it is hidden while a temporary message such as a status tip is shown; the
    // permanent panes stay visible.
    bar->addWidget(m_Message, 1);
    const char* widest[] = {"CAP", "NUM", "SCRL"};
    for (size_t i = 0; i < m_LockPanes.size(); ++i) {
        auto* pane = new QLabel(bar);
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        // Reserves the width of the pane's own text plus 12 pixels, so the bar does not shift when
        // a pane goes blank. The order must match the texts in UpdateLockPanes.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(widest[i])) + 12);
        bar->addPermanentWidget(pane);
        m_LockPanes[i] = pane;
    }
    UpdateLockPanes();
}

QMenu* CMainFrame::MenuNamed(const QString& title) const {
    // Compares with the "&" removed from a copy of the text. The menu titles pass through tr, so
    // the title given must be the translated one.
    for (QAction* a : menuBar()->actions())
        if (a->menu() && a->text().remove(QLatin1Char('&')) == title) return a->menu();
    return nullptr;
}

void CMainFrame::UpdateRecentFileMenu() {
    const std::vector<std::string>& recent = m_App.RecentFiles();
    CCommandTable& table = m_App.Commands();
    // Walks the fixed slots, not the list: unused slots are hidden, and entries beyond the last
    // slot are not shown.
    for (int i = 0; i <= catforge_cmd::FileMruLast - catforge_cmd::FileMruFirst; ++i) {
        QAction* action = table.Action(catforge_cmd::FileMruFirst + i);
        const bool used = i < static_cast<int>(recent.size());
        action->setVisible(used);
        // The number is filled in first and the path last, so a "%1" inside a path is not taken
        // for a place marker. The path is shortened before its "&" are doubled, which keeps the
        // doubled signs out of the 60-character limit. The first slot reads "1 " and the path,
        // with 1 as its mnemonic.
        if (used)
            // An "&" of the file's name shows as itself.
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(
                ShortRecentName(QString::fromStdString(recent[static_cast<size_t>(i)]))
                    .replace(QLatin1Char('&'), QLatin1String("&&"))));
    }
    m_RecentPlaceholder->setVisible(recent.empty());
}

void CMainFrame::UpdateLockPanes() {
    const LockKeyState state = ReadLockKeyState();
    const bool on[] = {state.CapsLock, state.NumLock, state.ScrollLock};
    const char* texts[] = {"CAP", "NUM", "SCRL"};
    // An unknown state blanks the panes just as a key that is off does.
    for (size_t i = 0; i < m_LockPanes.size(); ++i)
        m_LockPanes[i]->setText(state.Known && on[i] ? QString::fromLatin1(texts[i]) : QString());
}

// Sees the events of the application's objects, not just the window's own. Returning true swallows
// an event, which happens here only for an Esc that left the menu bar; other events go on to their
// receivers.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A lock key may change with any key press, and while another window had the keyboard.
    const QEvent::Type type = event->type();
    // One Esc closes a menu of the menu bar and leaves the bar: the view has the keys again.
    if (type == QEvent::KeyPress && LeaveMenuBarOnEscape(watched, *static_cast<QKeyEvent*>(event)))
        return true;
    // Qt hands a key event to the native window object before the widget, so the widget test saves
    // a second reading of the lock keys for the same key.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType())
        UpdateLockPanes();
    else if (type == QEvent::WindowActivate && watched == this)
        UpdateLockPanes();
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A false result, such as a cancelled save question, leaves the window open.
    if (m_App.SaveModified())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Without this acceptance Qt would not deliver the drop, so a drag with no local file is
    // turned away at the window's edge.
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    activateWindow();
    // The path is passed on as UTF-8, the encoding UpdateRecentFileMenu assumes when it reads the
    // recent names back.
    m_App.OpenDocumentFile(path.toStdString());
}
