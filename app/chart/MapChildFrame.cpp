#include "MapChildFrame.h"

#include "AtomicSave.h"
#include "ChartProgram.h"
#include "Codec.h"
#include "Format.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MessageBox.h"
#include "Profile.h"
#include "ProgramSession.h"
#include "SaveFileDialog.h"
#include "TempFile.h"
#include "UnattendedMessages.h"
#include "Utility.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMetaObject>

#include <algorithm>
#include <cerrno>

namespace {
int g_untitledCharts = 0;

// The name of a kept chart's file from its title: what a file name cannot hold (a slash, a
// control character, a leading dot that would hide it) becomes '_', and a long title is cut so
// that the name with " (999).cvp" stays within a file name's 255 bytes.
QString KeptChartName(const std::string& title) {
    constexpr qsizetype kMaxNameChars = 60;
    QString name = FromCp1252(title).trimmed().left(kMaxNameChars);
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) c = u'_';
    if (name.startsWith(u'.')) name[0] = u'_';
    return name.isEmpty() ? QStringLiteral("Map") : name;
}
}  // namespace

CMapChildFrame::CMapChildFrame(CChartProgram& app) : m_App(app), m_Doc(std::make_unique<CMapDoc>()) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_Doc->TitleChanged = [this] { setWindowTitle(FromCp1252(m_Doc->GetTitle())); };
    m_Doc->OnNewDocument();
    m_Doc->SetTitle("Map" + std::to_string(++g_untitledCharts));
    m_View = new CMapView(app, *m_Doc, this);
    m_Doc->RenderPicture = [view = m_View](const std::string& path) {
        return view->RenderToBitmap(kPictureFormatBitmap, path, view->width(), view->height());
    };
    setWidget(m_View);
    resize(480, 360);
}

CMapChildFrame::~CMapChildFrame() {
    // The view is a child widget and goes with the window; the document outlives it until here.
    m_Doc->RenderPicture = nullptr;
    m_Doc->TitleChanged = nullptr;
    delete m_View;
    m_View = nullptr;
}

CCommandTarget* CMapChildFrame::ViewTarget() {
    return m_View;
}

CCommandTarget* CMapChildFrame::DocumentTarget() {
    return m_Doc.get();
}

void CMapChildFrame::OnInitialUpdate() {
    if (!m_View->ReadInitialState()) {
        // The map settings file could not be read: the window is not kept.
        if (QMdiArea* area = mdiArea()) area->removeSubWindow(this);
        hide();
        deleteLater();
        return;
    }
    // The window takes its size before its first chart is computed: a chart computed for the
    // window's first size would be computed again at the first paint of the maximised window.
    if (m_App.MaximizeMap) showMaximized();
    m_View->ComputeInitialChart();
    m_View->setFocus();
    if (m_App.PrintOnOpen) {
        // The command line asked for this chart on paper: print it, then close the program.
        PrintDocument(m_App.Printer());
        if (QWidget* frame = m_App.MainWindow())
            QMetaObject::invokeMethod(
                frame, [frame] { frame->close(); }, Qt::QueuedConnection);
    }
}

void CMapChildFrame::OnSearchEnter() {
    m_View->OnSearchToolbarEnter();
}

bool CMapChildFrame::PrintDocument(QPrinter& printer) {
    return m_View->PrintChart(printer);
}

// ---- Closing with unsaved marks ----

bool CMapChildFrame::SaveModified() {
    if (!m_Doc->IsModified()) return true;
    if (MessagesUnattended()) {
        KeepInNewFile();
        return true;
    }
    // The chart asked about is the one in front.
    if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
    const std::string name =
        m_Doc->GetPathName().empty() ? Cp1252ToUtf8(m_Doc->GetTitle()) : m_Doc->GetPathName();
    const MsgAnswer answer = ShowMessage(StrFormat("Save changes to %s?", name.c_str()), MsgIcon::Warning,
                                         MsgButtons::YesNoCancel);
    bool keep = answer == MsgAnswer::Yes ? m_View->OnFileSave() : answer == MsgAnswer::No;
    // The end came while the question, or the Save As dialog after it, was open: the marks are
    // kept as if the end had come a moment before.
    if (MessagesUnattended() && m_Doc->IsModified()) {
        KeepInNewFile();
        keep = true;
    }
    return keep;
}

std::vector<std::string> CMapChildFrame::KeptChartFolders() const {
    std::vector<std::string> folders;
    auto add = [&folders](const QString& folder) {
        if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) return;
        const std::string path = QDir::cleanPath(folder).toStdString();
        if (std::find(folders.begin(), folders.end(), path) == folders.end()) folders.push_back(path);
    };
    if (!m_Doc->GetPathName().empty())
        add(QFileInfo(QString::fromStdString(m_Doc->GetPathName())).absolutePath());
    const QString saved = QString::fromStdString(GetProfileString("Paths", "MainFile"));
    if (QFileInfo(saved).isDir()) add(saved);
    add(UserDocumentsFolder());
    add(QString::fromStdString(GetUserDataFolder()));
    add(QString::fromStdString(TempFolder()));
    return folders;
}

std::string CMapChildFrame::KeepInNewFile() {
    const std::vector<uint8_t> bytes = m_View->MapFileBytes();
    const QString name = KeptChartName(m_Doc->GetTitle());
    const std::string title = Cp1252ToUtf8(m_Doc->GetTitle());
    constexpr int kNamesPerFolder = 1000;
    for (const std::string& folder : KeptChartFolders()) {
        for (int n = 0; n < kNamesPerFolder; ++n) {
            const QString file =
                n == 0 ? name + QStringLiteral(".cvp") : QStringLiteral("%1 (%2).cvp").arg(name).arg(n);
            const std::string path = QDir(QString::fromStdString(folder)).filePath(file).toStdString();
            FileSaveError error;
            if (SaveNewFile(path, bytes.data(), bytes.size(), 0666, &error)) {
                // Kept once: a second attempt at closing does not make a second file.
                m_Doc->SetModifiedFlag(0);
                CProgramSession::RememberKeptChart(path);
                ShowMessage(
                    StrFormat("The chart \"%s\" held marks that had not been saved.\nIt was saved to\n\"%s\"",
                              title.c_str(), path.c_str()),
                    MsgIcon::Warning);
                return path;
            }
            // A name that is taken tries the next; any other failure the next folder.
            if (error.step != FileSaveError::Step::Create || error.code != EEXIST) break;
        }
    }
    ShowMessage(
        StrFormat("The chart \"%s\" held marks that had not been saved,\nand no folder could take its "
                  "file. Its marks are lost.",
                  title.c_str()),
        MsgIcon::Error);
    return std::string();
}
