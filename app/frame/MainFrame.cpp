#include "MainFrame.h"

#include "ChartHost.h"
#include "ChildFrame.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "ComputerClock.h"
#include "DataCatalogListDlg.h"
#include "Format.h"
#include "FrameProgram.h"
#include "LevelsSheet.h"
#include "MapKeyWnd.h"
#include "MenuBarEscape.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "OverlayFile.h"
#include "OverlayListDlg.h"
#include "Profile.h"
#include "ProfileFileText.h"
#include "ProgramStrings.h"
#include "SaveReports.h"
#include "SearchToolBar.h"
#include "StringTable.h"
#include "SubsystemHooks.h"
#include "TelescopeControl.h"
#include "TimeToolBar.h"
#include "ToolIcons.h"
#include "ToolbarsDlg.h"
#include "UnattendedMessages.h"
#include "WorldChildFrame.h"
#include "WorldView.h"

#include <QAction>
#include <QApplication>
#include <QBasicTimer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTextEdit>
#include <QTimerEvent>
#include <QToolBar>

#include <algorithm>
#include <cmath>

uint32_t TickCount = 0;
std::vector<CatalogListEntry> UserCatalogList;
std::vector<FileListRecord> UnreadCatalogRecords;
std::vector<ExternalFileEntry> OverlayList;

namespace {

// Whether new frames start their wall-clock timers.
bool realTimers = true;

// Keys that never start a shortcut on their own: Shift, Ctrl, Alt, Esc.
bool IsModifierOrEscape(int vk) {
    return vk == 16 || vk == 17 || vk == 18 || vk == 27;
}

// An entry of a numbered list in a menu (recent files, open windows): its number is its Alt letter,
// "1&0" for the tenth, and the entries after it are reached with the arrows; an "&" in the name
// shows as one.
QString NumberedEntry(int number, QString name) {
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    QString mark = QString::number(number);
    if (number <= 9)
        mark.prepend(QLatin1Char('&'));
    else if (number == 10)
        mark = QStringLiteral("1&0");
    return mark + QLatin1Char(' ') + name;
}

QString PlainText(const char* text) {
    QString s = QString::fromUtf8(text);
    s.remove(QLatin1Char('&'));
    if (s.endsWith(QLatin1String("..."))) s.chop(3);
    return s;
}

struct PaneSwitch {
    int ProgramSettings::*member;
    int id;
};

// The order of the panes after the message pane.
constexpr PaneSwitch kPaneOrder[] = {
    {&ProgramSettings::PaneAltAz, pane::AltAz},
    {&ProgramSettings::PaneRADec, pane::RADec},
    {&ProgramSettings::PaneLevel, pane::Level},
    {&ProgramSettings::PaneSeparation, pane::Separation},
    {&ProgramSettings::PaneMagLimit, pane::MagLimit},
    {&ProgramSettings::PaneDeepSkyMagLimit, pane::DeepSkyMagLimit},
    {&ProgramSettings::PaneTimeDate, pane::TimeDate},
    {&ProgramSettings::PaneUTCTimeDate, pane::UTCTimeDate},
    {&ProgramSettings::PaneJD, pane::JD},
    {&ProgramSettings::PaneLSTTime, pane::LSTTime},
    {&ProgramSettings::PaneLMT, pane::LMT},
    {&ProgramSettings::PaneUTC, pane::UTC},
    {&ProgramSettings::PaneLST, pane::LST},
};

struct PaneTip {
    int pane;
    int text;
};

// Panes whose text alone does not say what they show: the chart's sidereal time and the
// computer clock's, at the default site, both read "LST:".
constexpr PaneTip kPaneTips[] = {
    {pane::LSTTime, IDS_PANE_TIP_CHART_LST},
    {pane::LST, IDS_PANE_TIP_DEFAULT_SITE_LST},
};

}  // namespace

void CMainFrame::SetRealTimers(bool on) {
    realTimers = on;
}

bool CMainFrame::RealTimers() {
    return realTimers;
}

CMainFrame::CMainFrame(CFrameProgram& program) : m_Program(program) {
    setObjectName("MainFrame");
    setAttribute(Qt::WA_DeleteOnClose);
    Levels = LoadLevels();
    if (m_Program.Hooks().LoadStarBitmaps) m_Program.Hooks().LoadStarBitmaps();
    m_FrameTimer = new QBasicTimer;
    m_SplashTimer = new QBasicTimer;
}

CMainFrame::~CMainFrame() {
    // What the window's destruction did: the timer stops, then the frame's own parts go.
    m_FrameTimer->stop();
    m_SplashTimer->stop();
    qApp->removeEventFilter(this);
    // Chart windows still open go down with the frame: the MDI area must not report them to a
    // frame that is half gone (its menus and bars are deleted with it).
    if (m_MdiArea) {
        m_MdiArea->disconnect(this);
        const auto windows = m_MdiArea->subWindowList();
        for (QMdiSubWindow* window : windows)
            delete window;
    }
    if (Splash) Splash->close();
    if (m_Program.Hooks().TelescopeCloseIfConnected) m_Program.Hooks().TelescopeCloseIfConnected();
    delete m_FrameTimer;
    delete m_SplashTimer;
}

bool CMainFrame::Create() {
    // The timer runs from the first moment of the window's life.
    if (realTimers) m_FrameTimer->start(kTickMs, this);

    setWindowTitle(CFrameProgram::kMainTitle);
    // The program's picture on the frame, on every window that has none of its own, and in the
    // task bar.
    QApplication::setWindowIcon(ProgramIcon());
    setWindowIcon(ProgramIcon());
    m_MdiArea = new QMdiArea(this);
    m_MdiArea->setObjectName("MdiArea");
    m_MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_MdiArea);
    connect(m_MdiArea, &QMdiArea::subWindowActivated, this, [this] { OnActiveChildChanged(); });
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);

    BuildMenus();
    if (!CreateToolBars()) return false;

    QStatusBar* bar = statusBar();
    if (!bar) return false;
    bar->setObjectName(QString("statusbar%1").arg(ctl::StatusBar));

    LoadCatalogList();
    LoadOverlayList();
    if (m_Program.Hooks().LoadAddIns) m_Program.Hooks().LoadAddIns();
    AddIns.BuildMenu(GetChartMenu());

    RegisterCommands();
    ShowMenu(MenuKind::Frame);
    qApp->installEventFilter(this);
    return true;
}

// ---- Menus ----

void CMainFrame::BuildMenus() {
    for (MenuKind kind : {MenuKind::Frame, MenuKind::Chart, MenuKind::World})
        FillMenu(MenuLayout(kind), kind);
}

void CMainFrame::FillMenu(std::span<const MenuEntry> entries, MenuKind kind) {
    CCommandTable& table = m_Program.Commands();
    std::vector<QMenu*> stack;  // the open popup at each depth
    for (const MenuEntry& e : entries) {
        stack.resize(static_cast<size_t>(e.depth));
        QMenu* parent = e.depth > 0 ? stack.back() : nullptr;
        if (e.id == kMenuPopup) {
            QMenu* menu = parent ? parent->addMenu(QString::fromUtf8(e.text))
                                 : new QMenu(QString::fromUtf8(e.text), this);
            if (!parent) m_Menus[kind].push_back(menu);
            table.WatchMenu(menu);
            stack.push_back(menu);
            continue;
        }
        if (!parent) continue;
        if (e.id == kMenuSeparator) {
            parent->addSeparator();
        } else if (e.id == kMenuRecentFiles) {
            for (int id = cmd::MFileMru1; id <= cmd::MFileMru4; ++id)
                parent->addAction(table.Action(id));
            connect(parent, &QMenu::aboutToShow, this, [this, parent] { UpdateRecentFileEntries(parent); });
        } else if (e.id == kMenuWindowList) {
            QAction* marker = parent->addSeparator();
            marker->setObjectName("WindowListStart");
            connect(parent, &QMenu::aboutToShow, this, [this, parent] { UpdateWindowList(parent); });
        } else {
            const CommandText* text = FindCommandText(e.id);
            QAction* action = table.Action(e.id, text ? QString::fromUtf8(text->text) : QString());
            if (text) action->setStatusTip(QString::fromUtf8(text->prompt));
            parent->addAction(action);
        }
    }
}

void CMainFrame::ShowMenu(MenuKind kind) {
    m_MenuKind = kind;
    menuBar()->clear();
    for (QMenu* menu : m_Menus[kind])
        menuBar()->addMenu(menu);
}

QMenu* CMainFrame::Menu(MenuKind kind, const QString& title) const {
    auto it = m_Menus.find(kind);
    if (it == m_Menus.end()) return nullptr;
    for (QMenu* menu : it->second) {
        QString t = menu->title();
        t.remove(QLatin1Char('&'));
        if (t == title) return menu;
    }
    return nullptr;
}

QMenu* CMainFrame::GetChartMenu() const {
    return Menu(MenuKind::Chart, "Tools");
}

void CMainFrame::UpdateRecentFileEntries(QMenu* menu) {
    const auto& files = m_Program.RecentFiles();
    for (int i = 0; i < CFrameProgram::kRecentFileCount; ++i) {
        QAction* action = m_Program.Commands().Action(cmd::MFileMru1 + i);
        const bool has = i < static_cast<int>(files.size());
        // With no file at all the first entry stays, disabled, so the place is seen.
        action->setVisible(has || i == 0);
        if (has)
            action->setText(NumberedEntry(i + 1, QString::fromStdString(files[i])));
        else
            action->setText(tr("Recent &File"));
    }
    m_Program.Commands().UpdateMenu(menu);
}

void CMainFrame::UpdateWindowList(QMenu* menu) {
    bool after = false;
    for (QAction* a : menu->actions()) {
        if (a->objectName() == "WindowListStart") {
            after = true;
            continue;
        }
        if (after) {
            menu->removeAction(a);
            a->deleteLater();
        }
    }
    const QList<QMdiSubWindow*> windows = m_MdiArea->subWindowList();
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        QAction* a = menu->addAction(NumberedEntry(++n, w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == m_MdiArea->activeSubWindow());
        connect(a, &QAction::triggered, m_MdiArea, [area = m_MdiArea, w] { area->setActiveSubWindow(w); });
    }
}

// ---- Toolbars and status bar ----

bool CMainFrame::CreateToolBars() {
    for (const ToolBarLayout& layout : ToolBarLayouts()) {
        QToolBar* bar = CreateToolBar(layout);
        if (!bar) return false;
        m_ToolBars[layout.id] = bar;
    }
    // Docking: the top row holds Modify View, Misc, Time and Annotation; Set View and Scroll go
    // down the left edge, Objects and Lines down the right.
    addToolBar(Qt::TopToolBarArea, ModifyViewBar);
    addToolBar(Qt::TopToolBarArea, SearchBar);
    addToolBar(Qt::TopToolBarArea, TimeBar);
    addToolBar(Qt::TopToolBarArea, AnnotationBar);
    addToolBar(Qt::LeftToolBarArea, SetViewBar);
    addToolBar(Qt::LeftToolBarArea, ScrollToolBar);
    addToolBar(Qt::RightToolBarArea, ObjectsBar);
    addToolBar(Qt::RightToolBarArea, LinesBar);
    return true;
}

QToolBar* CMainFrame::CreateToolBar(const ToolBarLayout& layout) {
    const QString caption = QString::fromUtf8(layout.caption);
    QToolBar* bar = nullptr;
    switch (layout.id) {
        case ctl::SearchBar:
            bar = SearchBar = new CSearchToolBar(caption, this);
            break;
        case ctl::TimeBar:
            bar = TimeBar = new CTimeToolBar(caption, this);
            break;
        default:
            bar = new QToolBar(caption, this);
            break;
    }
    switch (layout.id) {
        case ctl::ModifyViewBar:
            ModifyViewBar = bar;
            break;
        case ctl::SetViewBar:
            SetViewBar = bar;
            break;
        case ctl::ObjectsBar:
            ObjectsBar = bar;
            break;
        case ctl::LinesBar:
            LinesBar = bar;
            break;
        case ctl::AnnotationBar:
            AnnotationBar = bar;
            break;
        case ctl::ScrollToolBar:
            ScrollToolBar = bar;
            break;
        default:
            break;
    }
    bar->setObjectName(QString::fromUtf8(layout.objectName));
    bar->setMovable(true);
    bar->setFloatable(true);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    bar->setIconSize(QSize(kToolIconSize, kToolIconSize));

    const int dpiX = logicalDpiX(), dpiY = logicalDpiY();
    CCommandTable& table = m_Program.Commands();
    for (int slot : layout.buttons) {
        if (slot == kToolSeparator) {
            bar->addSeparator();
        } else if (slot == kToolSearchBox) {
            SearchBar->CreateSearchBox(dpiX, dpiY);
            SearchBar->SubclassComboEdit();
            SearchBar->LoadHistory();
            connect(SearchBar, &CSearchToolBar::searchEnter, this, [this] { OnSearchEnter(); });
        } else if (slot == kToolTimeStep) {
            TimeBar->CreateStepControls(dpiX, dpiY);
        } else {
            const CommandText* text = FindCommandText(slot);
            QAction* action = table.Action(slot, text ? QString::fromUtf8(text->text) : QString());
            if (text) {
                if (action->icon().isNull()) action->setIcon(ToolIcon(slot, QString::fromUtf8(text->glyph)));
                action->setToolTip(PlainText(text->text));
                action->setStatusTip(QString::fromUtf8(text->prompt));
            }
            bar->addAction(action);
        }
    }
    return bar;
}

QToolBar* CMainFrame::ToolBar(int id) const {
    auto it = m_ToolBars.find(id);
    return it == m_ToolBars.end() ? nullptr : it->second;
}

void CMainFrame::SetStatusIndicators() {
    QStatusBar* bar = statusBar();
    for (auto& [id, label] : m_Panes) {
        bar->removeWidget(label);
        label->deleteLater();
    }
    m_Panes.clear();
    Indicators.clear();
    Indicators.push_back(0);  // the message pane
    for (const PaneSwitch& p : kPaneOrder) {
        if (!(m_Program.*p.member)) continue;
        Indicators.push_back(p.id);
        auto* label = new QLabel(bar);
        label->setObjectName(QString("pane%1").arg(p.id));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        const QString sizing = QString::fromStdString(LoadResString(p.id));
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(sizing) + 8);
        for (const PaneTip& tip : kPaneTips)
            if (tip.pane == p.id) label->setToolTip(QString::fromStdString(LoadResString(tip.text)));
        bar->addPermanentWidget(label);
        m_Panes[p.id] = label;
    }
    UpdateStatusPanes();
}

QLabel* CMainFrame::StatusPane(int id) const {
    auto it = m_Panes.find(id);
    return it == m_Panes.end() ? nullptr : it->second;
}

void CMainFrame::UpdateStatusPanes() {
    const std::vector<CCommandTarget*> route = m_Program.CommandRoute();
    for (auto& [id, label] : m_Panes) {
        CCmdUI ui(id);
        bool handled = false;
        for (CCommandTarget* target : route) {
            if (!target) continue;
            if (const auto* update = target->FindUpdate(id)) {
                (*update)(ui);
                handled = true;
                break;
            }
        }
        // A disabled pane shows nothing.
        const QString text = handled && ui.IsEnabled() && ui.TextSet() ? ui.Text() : QString();
        if (label->text() != text) label->setText(text);
        label->setEnabled(handled && ui.IsEnabled());
    }
}

void CMainFrame::ReadDefaultSite() {
    m_DefaultSite = std::make_unique<CObserverDoc>();
}

void CMainFrame::UpdateClockPanes() {
    // The computer's clock: its local time, its UTC, and the local sidereal time of that UTC at
    // the default observer's longitude. The observer's time zone plays no part: it is the zone of
    // the place observed, not necessarily the computer's. The default site is read from the
    // profile once, and again when a chart's settings are saved as the defaults.
    ReadDefaultSite();
    OnUpdate(pane::LMT, [](CCmdUI& ui) {
        const ClockDateTime t = ComputerClockLocal();
        ui.SetText(QString::fromStdString(StrFormat("LMT: %02d:%02d:%02d", t.hour, t.minute, t.second)));
        ui.Enable(true);
    });
    OnUpdate(pane::UTC, [](CCmdUI& ui) {
        const ClockDateTime t = ComputerClockAt(0);
        ui.SetText(QString::fromStdString(StrFormat("UT: %02d:%02d:%02d", t.hour, t.minute, t.second)));
        ui.Enable(true);
    });
    OnUpdate(pane::LST, [this](CCmdUI& ui) {
        const ClockDateTime t = ComputerClockAt(0);
        CObserverDoc& site = *m_DefaultSite;
        const double day = t.day + t.second / 86400.0 + t.minute / 1440.0 + t.hour / 24.0;
        const double jdUT = CObserverDoc::JulianDate(t.year, t.month, day);
        double lst = site.GMST(jdUT) - site.m_Longitude / 360000.0 / 15.0;
        if (lst < 0) lst += 24.0;
        if (lst >= 24.0) lst -= 24.0;
        const int seconds = static_cast<int>(lst * 3600.0);
        ui.SetText(QString::fromStdString(
            StrFormat("LST: %02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60)));
        ui.Enable(true);
    });
}

void CMainFrame::LoadToolbarState() {
    if (isMinimized()) {
        BarStatePending = true;
        return;
    }
    const std::vector<unsigned char> state = AppProfile().GetBinary("ControlBar", "State");
    if (!state.empty())
        restoreState(
            QByteArray(reinterpret_cast<const char*>(state.data()), static_cast<qsizetype>(state.size())));
}

void CMainFrame::SaveToolbarState() {
    const QByteArray state = saveState();
    AppProfile().WriteBinary("ControlBar", "State", std::vector<unsigned char>(state.begin(), state.end()));
}

std::string CMainFrame::GetSearchText() {
    return SearchBar ? SearchBar->AddCurrentText() : std::string();
}

// ---- Commands ----

void CMainFrame::RegisterCommands() {
    const CShortcutTable& shortcuts = Shortcuts;
    auto menuText = [&shortcuts](CCmdUI& ui) { shortcuts.UpdateMenuText(ui); };

    RegisterFrameTelescopeCommands(*this, m_Program.Telescope, menuText);
    OnCommand(cmd::MFilePrefExternCatalog, [this](int) { OnDataCatalogList(); });
    OnUpdate(cmd::MFilePrefExternCatalog, menuText);
    OnCommand(cmd::MFilePrefExternOverlay, [this](int) { OnOverlayList(); });
    OnUpdate(cmd::MFilePrefExternOverlay, menuText);
    OnCommand(cmd::MFilePrefLevels, [this](int) { OnViewLevels(); });
    OnUpdate(cmd::MFilePrefLevels, menuText);
    // Puts the keyboard focus into the search box.
    OnCommand(cmd::GSearchGeneral, [this](int) {
        if (SearchBar && SearchBar->Edit()) SearchBar->Edit()->setFocus(Qt::ShortcutFocusReason);
    });

    OnCommand(cmd::MHelpTip, [this](int) { m_Program.ShowTip(); });
    OnUpdate(cmd::MHelpTip, menuText);
    OnCommand(cmd::MViewToolbars, [this](int) { OnToolbars(); });
    OnUpdate(cmd::MViewToolbars, menuText);
    OnCommand(cmd::MFilePrefKeyboard, [this](int) { Shortcuts.RunDialog(this); });
    OnUpdate(cmd::MFilePrefKeyboard, menuText);

    OnCommand(cmd::MWindowCascade, [this](int) { CascadeWindows(); });
    OnCommand(cmd::MWindowTile, [this](int) { m_MdiArea->tileSubWindows(); });
    OnCommand(cmd::MWindowArrangeIcons, [this](int) { m_MdiArea->tileSubWindows(); });
    for (int id : {cmd::MWindowCascade, cmd::MWindowTile, cmd::MWindowArrangeIcons})
        OnUpdate(id, [this, menuText](CCmdUI& ui) {
            ui.Enable(!m_MdiArea->subWindowList().isEmpty());
            menuText(ui);
        });
    UpdateClockPanes();
}

// Cascade: the windows in their stacking order, each one title bar lower and further right than
// the one below it, all of one size that reaches the far corner of the area from the last place.
// No window's contents get smaller than kCascadeMinimum: when the area cannot hold a longer
// staircase of windows that size, the next window starts a new one at the top left.
void CMainFrame::CascadeWindows() {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : m_MdiArea->subWindowList(QMdiArea::StackingOrder))
        if (!w->isHidden() && !w->isMinimized()) windows.append(w);
    if (windows.isEmpty()) return;
    for (QMdiSubWindow* w : windows)
        if (w->isMaximized()) w->showNormal();
    QMdiSubWindow* first = windows.front();
    QStyleOptionTitleBar option;
    option.initFrom(first);
    const int step = std::max(8, first->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, first));
    // The title bar and the borders around a window's contents.
    const QSize decoration = first->widget() ? first->size() - first->widget()->size() : QSize(0, step);
    const QSize minimum = kCascadeMinimum + decoration;
    const QSize area = m_MdiArea->viewport()->size();
    auto steps = [step](int extent, int least) { return std::max(0, (extent - least) / step); };
    const int perStack =
        1 + std::min(steps(area.width(), minimum.width()), steps(area.height(), minimum.height()));
    const int last = (std::min(static_cast<int>(windows.size()), perStack) - 1) * step;
    const QSize size = (area - QSize(last, last)).expandedTo(minimum);
    for (int i = 0; i < windows.size(); ++i) {
        const int offset = (i % perStack) * step;
        windows[i]->setGeometry(QRect(QPoint(offset, offset), size));
        windows[i]->raise();
    }
}

void CMainFrame::OnToolbars() {
    QWidget* const bars[CToolbarsDlg::kBarCount] = {SetViewBar,  ModifyViewBar, TimeBar,
                                                    ObjectsBar,  LinesBar,      SearchBar,
                                                    statusBar(), AnnotationBar, ScrollToolBar};
    CToolbarsDlg dlg(this);
    for (int i = 0; i < CToolbarsDlg::kBarCount; ++i)
        dlg.Visible[i] = bars[i] && bars[i]->isVisible();
    dlg.UpdateData(false);
    if (dlg.exec() != QDialog::Accepted) return;
    for (int i = 0; i < CToolbarsDlg::kBarCount; ++i)
        if (bars[i]) bars[i]->setVisible(dlg.Visible[i]);
}

void CMainFrame::OnDataCatalogList() {
    CDataCatalogListDlg dlg(this);
    dlg.CatalogList = UserCatalogList;
    if (dlg.exec() != QDialog::Accepted) return;
    UserCatalogList = dlg.CatalogList;
    CatalogListChanged = true;
}

void CMainFrame::OnOverlayList() {
    COverlayListDlg dlg(this);
    dlg.OverlayList = OverlayList;
    if (dlg.exec() != QDialog::Accepted) return;
    OverlayList = dlg.OverlayList;
    OverlayListChanged = true;
}

void CMainFrame::OnViewLevels() {
    CLevelsSheet sheet(this);
    sheet.Levels = Levels;
    if (sheet.exec() != QDialog::Accepted) return;
    Levels = sheet.Levels;
    LevelsChanged = true;
}

void CMainFrame::RedrawAllWindows() {
    update();
    for (QWidget* w : findChildren<QWidget*>())
        w->update();
    // A chart or world map repaints from its picture, which holds the colours it was drawn in.
    for (QMdiSubWindow* window : m_MdiArea->subWindowList()) {
        if (auto* world = qobject_cast<CWorldChildFrame*>(window))
            world->View().Reproject(true);
        else if (auto* child = qobject_cast<CChildFrame*>(window))
            if (auto* chart = dynamic_cast<CChartHost*>(child->ViewTarget())) chart->Redraw();
    }
}

void CMainFrame::OnSearchEnter() {
    if (CChildFrame* child = ActiveChild()) child->OnSearchEnter();
}

CChildFrame* CMainFrame::ActiveChild() const {
    return m_MdiArea ? qobject_cast<CChildFrame*>(m_MdiArea->activeSubWindow()) : nullptr;
}

void CMainFrame::OnActiveChildChanged() {
    CChildFrame* child = ActiveChild();
    MenuKind kind = MenuKind::Frame;
    if (child) kind = child->DocumentName() == "World Map" ? MenuKind::World : MenuKind::Chart;
    if (kind != m_MenuKind) ShowMenu(kind);
    m_Program.Commands().UpdateAll();
}

// ---- Keyboard shortcuts ----

namespace {
// A field the user types text into: a line or text edit, a spin box, an editable combo box.
bool TakesText(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}
}  // namespace

bool CMainFrame::ShortcutsAllowed(QWidget* focus) const {
    // Keys typed into a dialog, a tool window (the picture window, the map key) or a field that
    // takes text (the search box) are theirs; so are the keys of an open menu or popup list, and
    // of the menu bar while the keyboard walks it (Left and Right go to the next menu).
    if (!focus || QApplication::activePopupWidget()) return false;
    for (const QWidget* w = focus; w; w = w->parentWidget()) {
        if (TakesText(w)) return false;
        if (w->isWindow()) break;
    }
    if (m_MdiArea && (focus == m_MdiArea || m_MdiArea->isAncestorOf(focus))) return true;
    // The frame's toolbars, docked or floating, and its status bar (not the menu bar).
    std::vector<const QWidget*> bars = {statusBar()};
    for (const auto& [id, bar] : m_ToolBars)
        bars.push_back(bar);
    for (const QWidget* bar : bars)
        if (bar && (focus == bar || bar->isAncestorOf(focus))) return true;
    return false;
}

int CMainFrame::BoundCommand(const QKeyEvent& key) const {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const int vk = VirtualKeyFromQt(key.key(), modifiers.testFlag(Qt::KeypadModifier));
    int command = 0;
    if (vk == 0 || IsModifierOrEscape(vk) ||
        !Shortcuts.Lookup(vk, modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::AltModifier),
                          modifiers.testFlag(Qt::ShiftModifier), command))
        return 0;
    return command;
}

bool CMainFrame::TranslateShortcut(int qtKey, Qt::KeyboardModifiers modifiers, QWidget* focus) {
    if (!ShortcutsAllowed(focus)) return false;
    const int command = BoundCommand(QKeyEvent(QEvent::KeyPress, qtKey, modifiers));
    if (command == 0) return false;
    // Posted, as a menu choice would be; the command table refuses it if it is disabled by then.
    QMetaObject::invokeMethod(
        this, [this, command] { m_Program.Commands().Dispatch(command); }, Qt::QueuedConnection);
    return true;
}

bool CMainFrame::CloseMapKeyOnItsKey(QWidget* focus, QKeyEvent& key) {
    // Keys typed into a map key run no command, but the key that opens it from the chart closes it
    // again from inside, as its menu item does.
    auto* mapKey = focus ? qobject_cast<CMapKeyWnd*>(focus->window()) : nullptr;
    if (!mapKey || BoundCommand(key) != cmd::MViewMapKey) return false;
    key.accept();
    if (key.type() == QEvent::KeyPress) mapKey->close();
    return true;
}

void CMainFrame::OnWindowHidden(QWidget* window) {
    if (m_Closing || window == this) return;
    const Qt::WindowType kind = window->windowType();
    if (kind != Qt::Dialog && kind != Qt::Tool && kind != Qt::Window) return;
    // Only a window that had the keys: the window system still names it the focus window as it
    // goes. (A window of the program that closes while another program is in use takes nothing.)
    if (!window->windowHandle() || QGuiApplication::focusWindow() != window->windowHandle()) return;
    QPointer<QWidget> opener = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    // Later, when the window that follows this one (the information window after Find Star, a
    // message after a dialog) has shown itself.
    QMetaObject::invokeMethod(
        this, [this, opener] { GiveKeysBack(opener); }, Qt::QueuedConnection);
}

void CMainFrame::GiveKeysBack(QWidget* opener) {
    if (m_Closing || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    QWidget* active = QApplication::activeWindow();
    if (active && active != this && active != opener) return;  // another window has the keys
    // A window opened from a tool window (the tour's options) gives them back to that window.
    if (opener && opener != this && opener->isVisible()) {
        if (active != opener) opener->activateWindow();
        return;
    }
    if (!isVisible() || isMinimized()) return;
    if (active != this) activateWindow();
    // Left to itself, a window that comes back with no focus of its own gives it to its first
    // field, the search box: the chart's keys would type into it.
    const QWidget* focus = focusWidget();
    if (focus && m_MdiArea && m_MdiArea->isAncestorOf(focus)) return;
    if (CChildFrame* child = ActiveChild(); child && child->widget())
        child->widget()->setFocus(Qt::ActiveWindowFocusReason);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        OnWindowHidden(static_cast<QWidget*>(watched));
    // One Esc leaves a menu bar, the frame's or that of any window of the program.
    if (type == QEvent::KeyPress && LeaveMenuBarOnEscape(watched, *static_cast<QKeyEvent*>(event)))
        return true;
    // A key is looked at once, when it reaches the widget with the keyboard focus (not again as it
    // travels up to the focus widget's parents).
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && watched->isWidgetType() &&
        watched == QApplication::focusWidget()) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* focus = static_cast<QWidget*>(watched);
        if (CloseMapKeyOnItsKey(focus, *key)) return true;
        if (type == QEvent::ShortcutOverride) {
            // A bound key is ours before any menu accelerator: claim it so that it arrives as a key.
            if (!ShortcutsAllowed(focus) || BoundCommand(*key) == 0) return false;
            key->accept();
            return true;
        }
        if (TranslateShortcut(key->key(), key->modifiers(), focus)) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Timers ----

void CMainFrame::StartSplashTimer(int ms) {
    if (realTimers) m_SplashTimer->start(ms, this);
}

void CMainFrame::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_FrameTimer->timerId())
        OnTimer(kFrameTimer);
    else if (event->timerId() == m_SplashTimer->timerId())
        OnTimer(kSplashTimer);
    else
        QMainWindow::timerEvent(event);
}

void CMainFrame::OnTimer(int id) {
    if (id == kSplashTimer) {
        if (Splash) Splash->close();
        Splash = nullptr;
        m_SplashTimer->stop();
        // The tip of the day, if the user wants it, follows the splash and every message of the
        // start-up; the clock starts once it has been read (the program sets StartupComplete).
        m_Program.ShowTipAtStartup();
        return;
    }
    if (id != kFrameTimer) return;
    ++TickCount;
    m_Program.Commands().UpdateAll();
    if (!StartupComplete) return;
    const int freq = std::max<int>(1, m_Program.TickFreq);
    if (TickCount % static_cast<uint32_t>(freq) == 0) emit clockTick();
    if (TickCount % 4 == 0) UpdateStatusPanes();
}

// ---- The two lists ----

void CMainFrame::LoadCatalogList() {
    LoadCatalogListFile(m_Program.Hooks().ReadCatalogHeader);
}

void CMainFrame::LoadOverlayList() {
    LoadOverlayListFile();
}

bool CMainFrame::SaveCatalogList() {
    return SaveCatalogListFile();
}

bool CMainFrame::SaveOverlayList() {
    return SaveOverlayListFile();
}

// ---- Closing ----

void CMainFrame::WriteWindowPlacement() {
    const int show = isMinimized() ? 2 : isMaximized() ? 3 : 1;
    const QRect r = (isMinimized() || isMaximized()) ? normalGeometry() : geometry();
    WriteProfileString("Preferences", "WindowPos2",
                       StrFormat("%d %d %d %d %d %d %d %d %d", show, r.left(), r.top(), r.left() + r.width(),
                                 r.top() + r.height(), -1, -1, -1, -1));
}

namespace {

// One of the two lists at the close, when it changed: saved, or its change given up with the
// user's word. A list saved counts as unchanged, so that a close that stays open for the other
// list, or for a chart, does not write it again.
bool SaveListAtClose(bool& changed, const char* what, const std::function<bool()>& save) {
    if (!changed) return true;
    if (!save()) {
        if (EndWithListNotSaved(what)) return true;
        // The session ended while the question was open: as at an end with nobody there, the list
        // goes to a new file beside its own, and the program ends with or without it.
        if (!MessagesUnattended()) return false;
        if (!save()) return true;
    }
    changed = false;
    return true;
}

}  // namespace

bool CMainFrame::CloseFrame() {
    if (SearchBar) SearchBar->UnsubclassComboEdit();
    if (m_Program.Hooks().SaveSearchHistory) m_Program.Hooks().SaveSearchHistory();
    // A list the user wanted kept but that could not be saved keeps the frame open, unless nobody
    // is there to decide (the session is ending): the program then ends with the list reported.
    if (m_Program.Hooks().TargetListOnAppClose && !m_Program.Hooks().TargetListOnAppClose() &&
        !MessagesUnattended()) {
        if (SearchBar) SearchBar->SubclassComboEdit();
        return false;
    }
    // The log and the notes are saved while this window is there: a save that fails asks here
    // whether to try again or to choose another file, and the user may keep the program open.
    if (m_Program.Hooks().SaveDatabasesAtClose && !m_Program.Hooks().SaveDatabasesAtClose(this) &&
        !MessagesUnattended()) {
        if (SearchBar) SearchBar->SubclassComboEdit();
        return false;
    }
    WriteWindowPlacement();
    if (!isMinimized()) SaveToolbarState();
    if (LevelsChanged) SaveLevels(Levels);
    // A list whose change could not be saved, or that the user chose not to keep in a new file,
    // keeps the frame open when the user wants the change back.
    if (!SaveListAtClose(CatalogListChanged, kCatalogListName, [this] { return SaveCatalogList(); }) ||
        !SaveListAtClose(OverlayListChanged, kOverlayListName, [this] { return SaveOverlayList(); })) {
        if (SearchBar) SearchBar->SubclassComboEdit();
        return false;
    }
    // Last, the windows close. Each with changes its file lacks asks first, and a Cancel keeps
    // them all open; without anyone to answer each keeps its changes its own way.
    // (A question runs an event loop: a window may go meanwhile.)
    std::vector<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* window : m_MdiArea->subWindowList())
        windows.emplace_back(window);
    for (const QPointer<QMdiSubWindow>& window : windows) {
        auto* child = qobject_cast<CChildFrame*>(window.data());
        if (child && !child->SaveModified() && !MessagesUnattended()) {
            if (SearchBar) SearchBar->SubclassComboEdit();
            return false;
        }
    }
    for (const QPointer<QMdiSubWindow>& window : windows) {
        if (auto* child = qobject_cast<CChildFrame*>(window.data()))
            child->CloseAnswered();
        else if (window)
            window->close();
    }
    if (!m_MdiArea->subWindowList().isEmpty()) {
        if (SearchBar) SearchBar->SubclassComboEdit();
        return false;
    }
    return true;
}

namespace {

// The settings reach their file as the program ends, once this window has gone. Another program
// that holds the file's lock then (a settings tool at work, a copy of Corvex saving) is waited for
// now, while the window is there to say so, rather than over an empty screen; the save at the end
// then takes the lock at once. One that still holds it after the wait is not waited for again: the
// end says at once that the settings were not saved.
void WaitForSettingsWriter(QStatusBar* bar) {
    const bool free = WaitForSettingsFileWriter(AppProfile().FilePath(), [bar] {
        bar->showMessage(QString::fromStdString(LoadResString(IDS_SETTINGS_WAIT)));
        // Painted now: nothing runs the event loop while the program waits.
        bar->repaint();
    });
    if (!free) SetSettingsFileLockWaitMs(0);
}

}  // namespace

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_Closing || CloseFrame()) {
        const bool decided = !m_Closing;
        m_Closing = true;
        m_FrameTimer->stop();
        if (decided) WaitForSettingsWriter(statusBar());
        event->accept();
    } else {
        event->ignore();
    }
}

void CMainFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && BarStatePending) {
        BarStatePending = false;
        LoadToolbarState();
    }
    QMainWindow::changeEvent(event);
}
