// Every dialog of the program, opened offscreen as a person reaches it: each command of the frame's,
// a chart's and a world map's menus and of the toolbars is run, every dialog that opens is looked at page
// by page (each tab clicked), and the buttons and dialog menu items that open further dialogs
// ("...") are pressed in turn, two levels deep. Every dialog is then cancelled; message boxes get
// their safe answers. What a person would see is checked: no label shows a mnemonic "&" as a
// literal character (a label with a mnemonic but no buddy shows the "&" itself), no title,
// caption or button speaks of another platform's things (a registry, CDs in drives, ".exe" files),
// and no column of a list or table opens too narrow for its title or its first line's text (the
// text would be cut to "A...").
//
// With WALK_SCREENSHOT_DIR set, a picture of every window walked is saved there, named by its title.
#include "ChartTestFixture.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "LabelMnemonics.h"
#include "ObjectNotesDlg.h"
#include "ObservingLogWindowsQt.h"
#include "ProgramMenus.h"
#include "WorldChildFrame.h"
#include "WorldView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Takes the desktop's web and file openers away, so that no command starts a browser or viewer.
class SwallowUrls : public QObject {
    Q_OBJECT
public:
    SwallowUrls() {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~SwallowUrls() override {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
public slots:
    void Open(const QUrl&) {}

private:
    static constexpr const char* kSchemes[] = {"file", "http", "https", "ftp", "mailto"};
};

// Commands that leave the program, close or replace the windows the walk works in, print straight
// to a printer, or reach outside the machine: never run.
const std::set<int> kNeverRun = {
    cmd::MFileExit,     cmd::MFileClose, cmd::MFileNew,    cmd::MFileMru1,      cmd::MFileMru1 + 1,
    cmd::MFileMru1 + 2, cmd::MFileMru4,  cmd::MFileSendTo, cmd::MTelescopeOpen, cmd::MTelescopeClose,
};

// The text a person reads on a button or a menu item, without its mnemonic marks.
QString Shown(QString text) {
    text = text.section(QLatin1Char('\t'), 0, 0);
    return text.replace("&&", "\x01").remove('&').replace("\x01", "&").trimmed();
}

// The style option a view paints an item with (the view's own, protected, function).
class ItemOptionAccess : public QAbstractItemView {
public:
    static void Init(const QAbstractItemView* view, QStyleOptionViewItem* option) {
        (view->*(&ItemOptionAccess::initViewItemOption))(option);
    }
};

// The columns of a list or table whose title or first line's text does not fit: each as "title"
// with the text that is cut.
QStringList CutColumns(const QAbstractItemView* view, QHeaderView* header) {
    QStringList cut;
    const QAbstractItemModel* model = view->model();
    if (!model || !header || header->orientation() != Qt::Horizontal) return cut;
    const QModelIndex root = view->rootIndex();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column) || header->sectionSize(column) <= 0) continue;
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        if (header->isVisible() && !title.isEmpty()) {
            // The title's own width between the header's margins, and the sort arrow's room where
            // it is drawn.
            QStyleOptionHeader option;
            option.initFrom(header);
            option.text = title;
            option.section = column;
            option.fontMetrics = QFontMetrics(header->font());
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
            int needed = option.fontMetrics.horizontalAdvance(title) + 2 * margin;
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column)
                needed += header->height() / 2 + 2 * margin;
            if (needed > header->sectionSize(column))
                cut << QString("\"%1\" (%2 of %3 pixels)")
                           .arg(title)
                           .arg(header->sectionSize(column))
                           .arg(needed);
        }
        const QModelIndex first = model->index(0, column, root);
        const QString text = first.data(Qt::DisplayRole).toString();
        if (!first.isValid() || text.isEmpty()) continue;
        QStyleOptionViewItem option;
        ItemOptionAccess::Init(view, &option);
        option.rect = view->visualRect(first);
        if (option.rect.isEmpty()) continue;
        // The delegate's size for the cell: check box, icon, text and their margins.
        const int needed = view->itemDelegateForIndex(first)->sizeHint(option, first).width();
        if (needed > option.rect.width())
            cut << QString("\"%1\", first line \"%2\" (%3 of %4 pixels)")
                       .arg(title, text)
                       .arg(option.rect.width())
                       .arg(needed);
    }
    return cut;
}

class DialogWalk {
public:
    std::vector<std::string> findings;
    std::set<std::string> dialogsSeen;

    // Runs `act` (which may open dialogs, one after another or not at all) with every modal dialog
    // it opens walked and cancelled; then walks and closes the windows it left open.
    void RunAndWalk(const std::function<void()>& act, int depth) {
        const QWidgetList before = QApplication::topLevelWidgets();
        auto active = std::make_shared<bool>(true);
        Watch(active, depth);
        act();
        *active = false;
        FlushEvents();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (before.contains(w) || !w->isVisible()) continue;
            if (qobject_cast<QMenu*>(w)) continue;
            QPointer<QWidget> window(w);
            Walk(w, depth);
            if (window) window->close();
        }
        FlushEvents();
    }

private:
    // Polls for a modal dialog that is not one being walked already; walks it and cancels it.
    void Watch(const std::shared_ptr<bool>& active, int depth) {
        QTimer::singleShot(5, [this, active, depth] {
            if (!*active) return;
            // A popup menu a command runs is left as a person leaves it.
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && !m_Stack.contains(modal)) {
                QPointer<QWidget> dialog(modal);
                Walk(modal, depth);
                if (dialog) {
                    if (auto* d = qobject_cast<QDialog*>(dialog.data())) {
                        d->reject();
                        if (dialog && d->isVisible()) d->done(QDialog::Rejected);
                    } else {
                        dialog->close();
                    }
                }
            }
            Watch(active, depth);
        });
    }

    // Looks at every page of a window, then presses what opens further dialogs.
    void Walk(QWidget* window, int depth) {
        m_Stack.push_back(window);
        const QString name = window->windowTitle().isEmpty()
                                 ? QString::fromLatin1(window->metaObject()->className())
                                 : window->windowTitle();
        if (dialogsSeen.insert(name.toStdString()).second) Picture(window, name);
        Inspect(window, name);
        for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
            QPointer<QStackedWidget> guard(stack);
            for (int i = 0; guard && i < stack->count(); ++i) {
                stack->setCurrentIndex(i);
                FlushEvents();
                Inspect(window, name);
            }
        }
        if (depth < kMaxDepth) Press(window, depth + 1);
        m_Stack.pop_back();
    }

    static void Picture(QWidget* window, QString name) {
        const char* folder = std::getenv("WALK_SCREENSHOT_DIR");
        if (!folder || !*folder) return;
        name.replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
        window->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
    }

    void Inspect(QWidget* window, const QString& name) {
        for (const QString& text : LabelsShowingAmpersand(window))
            Record(name + ": \"" + text + "\"");
        QStringList shown = {window->windowTitle()};
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->window() == window) shown << label->text();
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->window() == window) shown << button->text();
        for (const QGroupBox* box : window->findChildren<QGroupBox*>())
            if (box->isVisible() && box->window() == window) shown << box->title();
        for (const QTabBar* tabs : window->findChildren<QTabBar*>())
            for (int i = 0; i < tabs->count(); ++i)
                shown << tabs->tabText(i);
        // (the platform's file dialog lays out its own lists)
        const bool ownLists = !qobject_cast<QFileDialog*>(window);
        for (const QTreeView* tree : ownLists ? window->findChildren<QTreeView*>() : QList<QTreeView*>())
            if (tree->isVisible() && tree->window() == window)
                for (const QString& column : CutColumns(tree, tree->header()))
                    Record(name + ": column cut: " + column);
        for (const QTableView* table : ownLists ? window->findChildren<QTableView*>() : QList<QTableView*>())
            if (table->isVisible() && table->window() == window)
                for (const QString& column : CutColumns(table, table->horizontalHeader()))
                    Record(name + ": column cut: " + column);
        // (a "CD" followed by a zone is a star's Cordoba Durchmusterung number)
        static const QRegularExpression otherPlatform(R"(\b(registry|drive)\b|\.exe\b)",
                                                      QRegularExpression::CaseInsensitiveOption),
            otherNames(R"(\bWindows\b|\bCD\b(?! [-+]?\d))");
        for (const QString& text : shown)
            if (otherPlatform.match(text).hasMatch() || otherNames.match(text).hasMatch())
                Record(name + " speaks of another platform: \"" + text + "\"");
    }

    void Record(const QString& text) {
        const std::string s = text.toStdString();
        for (const std::string& f : findings)
            if (f == s) return;
        findings.push_back(s);
    }

    // The buttons and dialog menu items whose text promises a dialog ("..."), each pressed once.
    void Press(QWidget* window, int depth) {
        QPointer<QWidget> guard(window);
        std::vector<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->window() == window && !b->isCheckable() && Shown(b->text()).endsWith("..."))
                buttons.emplace_back(b);
        std::vector<QPointer<QAction>> items;
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            for (QAction* menu : bar->actions())
                if (menu->menu())
                    for (QAction* a : menu->menu()->actions())
                        if (!a->isSeparator() && !a->menu() && Shown(a->text()).endsWith("..."))
                            items.emplace_back(a);
        for (const auto& b : buttons) {
            if (!guard || !guard->isVisible()) return;
            if (b && b->isVisible() && b->isEnabled()) RunAndWalk([&b] { b->click(); }, depth);
        }
        for (const auto& a : items) {
            if (!guard || !guard->isVisible()) return;
            if (a && a->isEnabled()) RunAndWalk([&a] { a->trigger(); }, depth);
        }
    }

    static constexpr int kMaxDepth = 2;
    QWidgetList m_Stack;
};

class DialogWalkTest : public ChartFixtureTest {
protected:
    void SetUp() override {
        ChartFixtureTest::SetUp();
        // The observing log's windows and the notes dialog, as the program installs them.
        InstallObservingLogWindows(app.get());
        InstallObjectNotesDialog();
    }
    void TearDown() override {
        RemoveObservingLogWindows();
        ChartFixtureTest::TearDown();
    }

    // Every command of a menu bar, in menu order, then those only the toolbars hold.
    static std::vector<int> MenuCommands(MenuKind kind) {
        std::vector<int> ids;
        std::set<int> listed;
        auto add = [&](int id) {
            if (id > 0 && !kNeverRun.count(id) && listed.insert(id).second) ids.push_back(id);
        };
        for (const MenuEntry& e : MenuLayout(kind))
            add(e.id);
        for (const ToolBarLayout& bar : ToolBarLayouts())
            for (int id : bar.buttons)
                add(id);
        return ids;
    }

    // Runs every command of the menus of `kind`, with `ready` bringing back the window the
    // commands act on before each.
    void WalkMenus(DialogWalk& walk, MenuKind kind, const std::function<bool()>& ready) {
        for (int id : MenuCommands(kind)) {
            ASSERT_TRUE(ready()) << "the window for command " << id;
            if (!app->Commands().Update(id)) continue;
            walk.RunAndWalk([this, id] { app->Commands().Dispatch(id); }, 0);
            // A command that started the chart's clock running is stopped again.
            if (app->Commands().Update(cmd::TTimeStop)) app->Commands().Dispatch(cmd::TTimeStop);
        }
    }

    bool ChartReady() {
        if (qobject_cast<CMapChildFrame*>(Frame()->ActiveChild())) return true;
        CloseCharts();
        CMapView* view = SettledChart();
        return view != nullptr;
    }

    bool WorldReady() {
        if (qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild())) return true;
        CloseCharts();
        app->NewWorldMap(' ', 0.0);
        auto* world = qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild());
        return world && WaitFor([world] { return world->View().IsPictureCurrent(); });
    }

    SwallowUrls urls;
};

TEST_F(DialogWalkTest, EveryDialogReadsAsWritten) {
    StartupComplete = 1;
    DialogWalk walk;
    WalkMenus(walk, MenuKind::Chart, [this] { return ChartReady(); });
    WalkMenus(walk, MenuKind::World, [this] { return WorldReady(); });
    WalkMenus(walk, MenuKind::Frame, [this] {
        CloseCharts();
        return true;
    });
    // The walk reached the program's dialogs (not a few message boxes).
    EXPECT_GT(walk.dialogsSeen.size(), 80u);
    std::string all;
    for (const std::string& f : walk.findings)
        all += "\n  " + f;
    EXPECT_TRUE(walk.findings.empty()) << walk.findings.size() << " texts read wrongly:" << all;
    std::string seen;
    for (const std::string& d : walk.dialogsSeen)
        seen += "\n  " + d;
    RecordProperty("dialogs", seen);
}

}  // namespace

#include "DialogWalkTest.moc"
