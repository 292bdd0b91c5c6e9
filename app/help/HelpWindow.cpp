/*
 * Shows the pages of the help folder in a window with its own history of page names. New pages,
 * Back and Forward all pass through Load, which checks the name, generates the keyboard page when
 * needed, navigates and records which file is on display. A clicked link comes to OnLink, which
 * uses that record to turn the link's path back into a page name and sends it through ShowPage.
 * The history and position change only after Load has succeeded, so they keep matching the page on
 * view.
 */
#include "HelpWindow.h"

#include "Format.h"
#include "HelpTopics.h"
#include "HtmlBrowserWnd.h"
#include "MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr const char* kStyleSheetName = "help.css";

// The pages link help.css, the plain sheet shipped beside them for reading them in any browser;
// in the program they take the program's own sheet for the colour scheme in force (the user's
// copy, which may be edited), so that the red scheme keeps the help red on black too.
class CHelpBrowser : public CHtmlBrowserWnd {
public:
    using CHtmlBrowserWnd::CHtmlBrowserWnd;

    QVariant loadResource(int type, const QUrl& name) override {
        // Only the file name is compared, so a page in a subfolder that links the sheet by a
        // longer path gets the program's sheet too.
        if (type == QTextDocument::StyleSheetResource &&
            name.fileName().compare(kStyleSheetName, Qt::CaseInsensitive) == 0) {
            const int mode = PageColourMode();
            QFile sheet(QString::fromStdString(StyleSheetPath(mode)));
            // The sheet on disk wins; if it can't be opened, the built-in one for the same mode is
            // used, so the page is still styled.
            if (sheet.open(QIODevice::ReadOnly)) return QString::fromUtf8(sheet.readAll());
            return QString::fromUtf8(DefaultStyleSheet(mode));
        }
        return CHtmlBrowserWnd::loadResource(type, name);
    }
};

bool IsWebScheme(const QString& scheme) {
    const QString s = scheme.toLower();
    return s == "http" || s == "https" || s == "ftp" || s == "mailto";
}

// A page name as the help folder names it ("catforge/fields.htm#size"): its file part, cleaned
// of "." and "..", and its anchor. False when it leads out of the folder.
bool SplitPage(const std::string& page, QString& file, QString& anchor) {
    const QString text = QString::fromStdString(page);
    const qsizetype hash = text.indexOf('#');
    // Cleaning comes before the checks so that a hidden way out shows at the front:
    // "a/../../x.htm" becomes "../x.htm" and is refused, while "catforge/../chart.htm" becomes
    // "chart.htm" and passes. A bare "#zoom" has an empty file part and is refused.
    file = QDir::cleanPath(hash < 0 ? text : text.left(hash));
    anchor = hash < 0 ? QString() : text.mid(hash + 1);
    return !file.isEmpty() && file != "." && !QDir::isAbsolutePath(file) && file != ".." &&
           !file.startsWith("../");
}

}  // namespace

CHelpWindow::CHelpWindow(std::string folder, QWidget* parent) : QDialog(parent), m_Folder(std::move(folder)) {
    setObjectName("HelpWindow");
    setWindowTitle(tr("Corvex Help"));
    setModal(false);
    setSizeGripEnabled(true);
    resize(760, 600);

    m_Browser = new CHelpBrowser(this);
    // The rectangle is only a starting size; the layout set below takes over the browser's
    // geometry.
    m_Browser->CreateBrowser(QRect(0, 0, 100, 100), this);
    // The callback's result tells the viewer whether the link has been dealt with: true stops it
    // there, false leaves it to the viewer.
    m_Browser->SetLinkCallback([this](const std::string& url) { return OnLink(url); });

    auto make = [this](const QString& text, const char* name) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed while
        // reading would then set one off.
        button->setAutoDefault(false);
        return button;
    };
    m_Contents = make(tr("&Contents"), "Contents");
    m_Back = make(tr("&Back"), "Back");
    m_Forward = make(tr("&Forward"), "Forward");
    m_Print = make(tr("&Print..."), "Print");
    QPushButton* close = make(tr("Close"), "Close");
    connect(m_Contents, &QPushButton::clicked, this, &CHelpWindow::ShowContents);
    connect(m_Back, &QPushButton::clicked, this, &CHelpWindow::GoBack);
    connect(m_Forward, &QPushButton::clicked, this, &CHelpWindow::GoForward);
    connect(m_Print, &QPushButton::clicked, this, &CHelpWindow::Print);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_Contents);
    buttons->addWidget(m_Back);
    buttons->addWidget(m_Forward);
    buttons->addStretch(1);
    buttons->addWidget(m_Print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_Browser, 1);
    UpdateButtons();
}

CHelpWindow::~CHelpWindow() = default;

bool CHelpWindow::ShowPage(const std::string& page) {
    if (!Load(page)) return false;
    // Opening a page after going back drops the pages ahead: with A, B, C and the position on B
    // (1), showing D cuts the list to A, B and appends D at position 2. The test for empty matters
    // because resizing an empty history would create a blank entry.
    if (!m_History.empty()) m_History.resize(m_Position + 1);
    m_History.push_back(page);
    m_Position = m_History.size() - 1;
    UpdateButtons();
    return true;
}

std::string CHelpWindow::CurrentPage() const {
    return m_History.empty() ? std::string() : m_History[m_Position];
}

void CHelpWindow::GoBack() {
    if (m_Position == 0 || m_History.empty()) return;
    // The position moves only when the page loads; otherwise the window stays where it was and
    // Back can be tried again.
    if (Load(m_History[m_Position - 1])) --m_Position;
    UpdateButtons();
}

void CHelpWindow::GoForward() {
    // Adding on the left covers an empty history as well: 0 + 1 >= 0 returns at once.
    if (m_Position + 1 >= m_History.size()) return;
    if (Load(m_History[m_Position + 1])) ++m_Position;
    UpdateButtons();
}

void CHelpWindow::ShowContents() {
    ShowPage(kHelpIndexPage);
}

void CHelpWindow::Print() {
    m_Browser->ExecCommand(HTMLCMD_PRINT, HTMLCMDF_SUPPORTED | HTMLCMDF_ENABLED, HTMLEXEC_DEFAULT);
}

// On false the recorded file, folder and window title are untouched, since they are set only after
// the browser has navigated. Callers rely on this to leave the history alone.
bool CHelpWindow::Load(const std::string& page) {
    QString file, anchor;
    if (!SplitPage(page, file, anchor)) return false;
    const QString stored = QDir(QString::fromStdString(m_Folder)).filePath(file);
    QString shown = stored;
    // The anchor is already split off, so "keyboard.htm#x" is generated too. Without a
    // KeyboardPage function the stored page is shown as it is. Generating on each load means that
    // Back to this page also shows the current shortcuts.
    if (file == kHelpKeyboardPage && KeyboardPage) {
        QFile source(stored);
        if (!source.open(QIODevice::ReadOnly)) {
            ShowMessage(StrFormat("Unable to open file\n\"%s\"", stored.toUtf8().constData()),
                        MsgIcon::Error);
            return false;
        }
        if (!m_Generated.Write(KeyboardPage(source.readAll().toStdString()))) {
            ShowMessage(StrFormat("Unable to create file\n\"%s\"", PageFolder().c_str()), MsgIcon::Error);
            return false;
        }
        shown = QString::fromStdString(m_Generated.Path());
    } else if (!QFileInfo(stored).isFile()) {
        ShowMessage(StrFormat("Unable to open file\n\"%s\"", stored.toUtf8().constData()), MsgIcon::Error);
        return false;
    }
    const std::string target = (anchor.isEmpty() ? shown : shown + "#" + anchor).toStdString();
    if (!m_Browser->Navigate(target)) return false;
    // OnLink needs both: the real path of the file shown, which for the keyboard page is the
    // generated copy, and the folder the page belongs to within the help. "catforge/fields.htm"
    // gives "catforge"; a page at the top gives an empty string.
    m_ShownFile = QFileInfo(shown).absoluteFilePath().toStdString();
    m_ShownFolder = QFileInfo(file).path() == "." ? std::string() : QFileInfo(file).path().toStdString();
    const QString title = m_Browser->document()->metaInformation(QTextDocument::DocumentTitle);
    setWindowTitle(title.isEmpty() ? tr("Corvex Help") : tr("%1 - Corvex Help").arg(title));
    return true;
}

bool CHelpWindow::OnLink(const std::string& url) {
    const QString text = QString::fromStdString(url);
    // A plain path has no scheme, so QUrl(text) would not count as a local file and the link would
    // be swallowed below.
    const QUrl link = text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text);
    if (IsWebScheme(link.scheme())) return false;  // the viewer hands it to the desktop's browser
    if (!link.isLocalFile()) return true;          // nothing else leaves the help
    const QString path = QFileInfo(link.toLocalFile()).absoluteFilePath();
    const QString shown = QString::fromStdString(m_ShownFile);
    // Jumps within the page add nothing to the history. A link to the same page without an anchor
    // goes on and loads it again.
    if (path == shown && link.hasFragment()) return false;  // the viewer scrolls to the anchor
    // A relative link is resolved against the file shown; the page it names lies as far from the
    // page shown in the help folder (the keyboard page is written elsewhere but belongs there).
    const QString relative = QDir(QFileInfo(shown).absolutePath()).relativeFilePath(path);
    // From a page in "catforge", a link to the chart page gives "../chart.htm" and so
    // "catforge/../chart.htm"; SplitPage reduces it to "chart.htm" on loading, though the history
    // keeps the longer form.
    QString page = m_ShownFolder.empty() ? relative : QString::fromStdString(m_ShownFolder) + "/" + relative;
    if (link.hasFragment()) page += "#" + link.fragment();
    // The result is not passed on: even when the page can't be shown the link counts as handled,
    // so the viewer does not try to open it itself.
    ShowPage(page.toStdString());
    return true;
}

void CHelpWindow::UpdateButtons() {
    m_Back->setEnabled(!m_History.empty() && m_Position > 0);
    m_Forward->setEnabled(m_Position + 1 < m_History.size());
}
