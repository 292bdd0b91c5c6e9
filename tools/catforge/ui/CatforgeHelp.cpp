/*
 * Shows the program's HTML help pages in one reusable window and picks the page that belongs to a
 * dialog. A request comes either from a command, through ShowContents or HelpOnWindowInFront, or
 * from the application-wide event filter, which catches F1 in modal dialogs. Both ways end in
 * ShowPage, which checks the file, has MakeWindow create or re-parent the window, and then loads
 * the page. The filter needs a running QApplication from construction to destruction.
 */
#include "CatforgeHelp.h"

#include "AboutDlg.h"
#include "BrowseDataDlg.h"
#include "FieldDlg.h"
#include "FieldsDlg.h"
#include "Format.h"
#include "GeneralDlg.h"
#include "LabelsDlg.h"
#include "MagnitudesDlg.h"
#include "MessageBox.h"
#include "ObjectTypesDlg.h"
#include "RADecDlg.h"
#include "SizeDlg.h"
#include "SymbolDlg.h"
#include "TypeRuleDlg.h"
#include "UserSymbolsDlg.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr const char* kContentsPage = "index.htm";

// Records a dialog class by its Qt meta-object along with its name and page. The class needs its
// own Q_OBJECT; otherwise staticMetaObject is the one inherited from its base, and the entry would
// match every dialog derived from that base.
#define CATFORGE_HELP_WINDOW(cls, page) \
    { &cls::staticMetaObject, #cls, page }

// A page may carry a "#" fragment, which ShowPage splits off. Dialogs that are not listed here get
// the contents page.
const CCatforgeHelp::WindowPage kWindowPages[] = {
    CATFORGE_HELP_WINDOW(CGeneralDlg, "defining.htm#general"),
    CATFORGE_HELP_WINDOW(CFieldsDlg, "fields.htm"),
    CATFORGE_HELP_WINDOW(CFieldDlg, "fields.htm"),
    CATFORGE_HELP_WINDOW(CRADecDlg, "defining.htm#radec"),
    CATFORGE_HELP_WINDOW(CLabelsDlg, "defining.htm#labels"),
    CATFORGE_HELP_WINDOW(CSizeDlg, "defining.htm#size"),
    CATFORGE_HELP_WINDOW(CMagnitudesDlg, "defining.htm#magnitudes"),
    CATFORGE_HELP_WINDOW(CObjectTypesDlg, "symbols.htm#types"),
    CATFORGE_HELP_WINDOW(CTypeRuleDlg, "symbols.htm#types"),
    CATFORGE_HELP_WINDOW(CUserSymbolsDlg, "symbols.htm#user"),
    CATFORGE_HELP_WINDOW(CSymbolDlg, "symbols.htm#user"),
    CATFORGE_HELP_WINDOW(CBrowseDataDlg, "compiling.htm#browse"),
    CATFORGE_HELP_WINDOW(CAboutDlg, kContentsPage),
};

#undef CATFORGE_HELP_WINDOW

// The help window's title: "Help: page - Catforge". It ends with the program's name, as the main
// window's title does, so that the desktop does not add the name a second time.
QString HelpTitle(const QString& pageTitle) {
    return pageTitle.isEmpty() ? CCatforgeHelp::tr("Help - Catforge")
                               : CCatforgeHelp::tr("Help: %1 - Catforge").arg(pageTitle);
}

// The keypad modifier is masked out before the test. F1 and Shift+F1 count as help, while
// combinations such as Ctrl+F1 or Alt+F1 do not.
bool IsHelpKey(const QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return key->key() == Qt::Key_F1 && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier);
}

}  // namespace

std::span<const CCatforgeHelp::WindowPage> CCatforgeHelp::WindowPages() {
    return kWindowPages;
}

std::string CCatforgeHelp::PageForWindow(const QWidget* window) {
    // Climbs from the window's actual class to its bases, so a class derived from a listed dialog
    // finds that dialog's page, and an entry for the nearer class wins. A null window goes
    // straight to the contents page.
    if (window)
        for (const QMetaObject* m = window->metaObject(); m; m = m->superClass())
            for (const WindowPage& entry : kWindowPages)
                if (entry.meta == m) return entry.page;
    return kContentsPage;
}

CCatforgeHelp::CCatforgeHelp(QWidget* mainWindow) : m_MainWindow(mainWindow) {
    // A filter on the application object sees events before the widgets they are meant for, so the
    // dialogs need no help code of their own.
    qApp->installEventFilter(this);
}

CCatforgeHelp::~CCatforgeHelp() {
    qApp->removeEventFilter(this);
    delete m_Window.data();
}

std::string CCatforgeHelp::Folder() const {
    // A folder set in m_Folder takes precedence. Otherwise the pages are found relative to the
    // executable: a program in /usr/bin looks in /usr/share/corvex-help/catforge.
    if (!m_Folder.empty()) return m_Folder;
    return QDir::cleanPath(QApplication::applicationDirPath() + "/../share/corvex-help/catforge")
        .toStdString();
}

void CCatforgeHelp::MakeWindow(QWidget* owner) {
    if (m_Window) {
        // The window flags are passed along because setParent without them would turn the window
        // into a child embedded in its owner. Re-parenting also hides it, so ShowPage has to show
        // it again.
        if (m_Window->parentWidget() != owner) m_Window->setParent(owner, m_Window->windowFlags());
        return;
    }
    auto* window = new QDialog(owner);
    window->setObjectName("CatforgeHelp");
    window->setWindowTitle(HelpTitle(QString()));
    window->setSizeGripEnabled(true);
    window->resize(640, 520);
    auto* browser = new QTextBrowser(window);
    browser->setObjectName("HelpBrowser");
    // The pages link each other by relative names, which the viewer follows itself.
    browser->setOpenLinks(true);
    browser->setOpenExternalLinks(true);
    auto button = [window](const QString& text, const char* name) {
        auto* b = new QPushButton(text, window);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default, so Enter could press one of them while the
        // user is reading.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* contents = button(tr("&Contents"), "Contents");
    QPushButton* back = button(tr("&Back"), "Back");
    QPushButton* forward = button(tr("&Forward"), "Forward");
    QPushButton* close = button(tr("Close"), "Close");
    // There is no history yet; the browser's backwardAvailable and forwardAvailable signals switch
    // these two buttons from here on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, &CCatforgeHelp::ShowContents);
    connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
    connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    // Following a link inside the browser does not pass through ShowPage, so the title is taken
    // from the browser's own signal. With the window as context object, the connection ends when
    // the window is destroyed.
    connect(browser, &QTextBrowser::sourceChanged, window,
            [window, browser] { window->setWindowTitle(HelpTitle(browser->documentTitle())); });
    // Closing only hides the window, so the next ShowPage finds it again with its size and
    // history.
    connect(close, &QPushButton::clicked, window, &QDialog::close);
    auto* row = new QHBoxLayout;
    row->addWidget(contents);
    row->addWidget(back);
    row->addWidget(forward);
    row->addStretch(1);
    row->addWidget(close);
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(row);
    layout->addWidget(browser, 1);
    m_Window = window;
    m_Browser = browser;
}

bool CCatforgeHelp::ShowPage(const std::string& page) {
    const QString text = QString::fromStdString(page);
    // "defining.htm#size" becomes the file "defining.htm" and the fragment "size". The file check
    // needs the bare name, and the fragment is put back on the URL afterwards.
    const qsizetype hash = text.indexOf('#');
    const QString file = QDir(QString::fromStdString(Folder())).filePath(hash < 0 ? text : text.left(hash));
    if (!QFileInfo(file).isFile()) {
        ShowMessage(StrFormat("Unable to open file\n\"%s\"", file.toUtf8().constData()), MsgIcon::Error);
        return false;
    }
    // Qt blocks input to windows outside an active modal dialog. Owned by that dialog, the help
    // window can still be scrolled and closed.
    QWidget* owner = QApplication::activeModalWidget();
    MakeWindow(owner ? owner : m_MainWindow);
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    if (hash >= 0) url.setFragment(text.mid(hash + 1));
    m_Browser->setSource(url);
    m_Window->show();
    m_Window->raise();
    m_Window->activateWindow();
    return true;
}

void CCatforgeHelp::ShowContents() {
    ShowPage(kContentsPage);
}

void CCatforgeHelp::HelpOnWindowInFront() {
    QWidget* window = QApplication::activeModalWidget();
    // With no active window this stays null and leads to the contents page. So does the help
    // window itself, a plain QDialog without an entry in the table.
    if (!window) window = QApplication::activeWindow();
    ShowPage(PageForWindow(window));
}

bool CCatforgeHelp::eventFilter(QObject* watched, QEvent* event) {
    // The type test comes first because the cast to QKeyEvent is valid only for key events.
    // Returning false lets the event go on to its receiver.
    if (event->type() != QEvent::KeyPress || !IsHelpKey(static_cast<QKeyEvent*>(event))) return false;
    // Only in a modal dialog (the main window's own keys serve it); taken where the key is first
    // delivered, so it never travels on to the parents.
    QWidget* modal = QApplication::activeModalWidget();
    // Qt hands a key press to the native window object before the focused widget; the filter lets
    // that first delivery pass and acts on the one to a widget.
    if (!modal || !watched->isWidgetType()) return false;
    ShowPage(PageForWindow(modal));
    // True ends the delivery, so the dialog does not see the key as well, even when the page could
    // not be opened.
    return true;
}
