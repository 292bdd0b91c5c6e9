#include "WorldChildFrame.h"

#include "ChartHost.h"
#include "Codec.h"
#include "CommandIds.h"
#include "Launch.h"
#include "MessageBox.h"
#include "PictureFormats.h"
#include "ProgramStrings.h"
#include "StringTable.h"
#include "WorldDoc.h"
#include "WorldView.h"

#include <QDir>
#include <QMdiArea>
#include <QTemporaryDir>

#include <algorithm>

namespace {
int g_untitledMaps = 0;
// The picture library's format number of a bitmap.
constexpr int kBitmapFormat = 0;

std::unique_ptr<CWorldDoc> MakeDocument(CProgramHost& program) {
    int mode = 0;
    double jd = 0, b = 0, c = 0;
    program.GetInitialView(mode, jd, b, c);
    return std::make_unique<CWorldDoc>(mode, jd);
}
}  // namespace

std::function<bool(const std::string& path)> CWorldChildFrame::MailLauncher = [](const std::string& path) {
    return StartProgram("xdg-email", {"--attach", path});
};

CWorldChildFrame::CWorldChildFrame(CProgramHost& program) : m_Program(program), m_Doc(MakeDocument(program)) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_Doc->TitleChanged = [this] { setWindowTitle(FromCp1252(m_Doc->GetTitle())); };
    m_Doc->SetTitle("World Map" + std::to_string(++g_untitledMaps));
    m_View = new CWorldView(program, *m_Doc, this);
    setWidget(m_View);
    resize(640, 420);
    m_DocumentCommands.OnCommand(cmd::MFileSendTo, [this](int) { OnFileSendMail(); });
    m_DocumentCommands.OnUpdate(cmd::MFileSendTo, [this](CCmdUI& ui) { m_Program.UpdateMenuText(ui); });
}

CWorldChildFrame::~CWorldChildFrame() {
    m_Doc->TitleChanged = nullptr;
    delete m_View;
    m_View = nullptr;
}

CCommandTarget* CWorldChildFrame::ViewTarget() {
    return m_View;
}

CCommandTarget* CWorldChildFrame::DocumentTarget() {
    return &m_DocumentCommands;
}

void CWorldChildFrame::OnInitialUpdate() {
    if (!m_View->OnInitialUpdate()) {
        if (QMdiArea* area = mdiArea()) area->removeSubWindow(this);
        hide();
        deleteLater();
        return;
    }
    m_View->setFocus();
    if (InitialUpdateDone) InitialUpdateDone(*this);
}

bool CWorldChildFrame::PrintDocument(QPrinter& printer) {
    return m_View->PrintMap(printer);
}

bool CWorldChildFrame::DocumentModified() const {
    return m_Doc->m_Modified;
}

std::string CWorldChildFrame::UnsavedMarks() const {
    return UnsavedMarksText(
        ChangeOfMarks(m_Doc->m_Modified, m_Doc->m_SavedAnnotationCount, m_Doc->m_Annotations.Count()),
        MarksChange::None);
}

std::string CWorldChildFrame::DocumentTitle() const {
    return m_Doc->GetTitle();
}

std::string CWorldChildFrame::DocumentPath() const {
    return m_Doc->GetPathName();
}

bool CWorldChildFrame::SaveDocument() {
    return m_View->SaveChanges();
}

std::vector<uint8_t> CWorldChildFrame::DocumentFileBytes() const {
    return m_View->MapFileBytes();
}

void CWorldChildFrame::DocumentKept() {
    m_Doc->MarksSaved();
}

void CWorldChildFrame::OnFileSendMail() {
    // The attachment is a bitmap of the window named after the map; the document's modified flag
    // and path name stay as they were, and the map settings file is not written.
    std::string name = Cp1252ToUtf8(m_Doc->GetTitle().empty() ? std::string("World Map") : m_Doc->GetTitle());
    std::replace(name.begin(), name.end(), '/', '_');
    name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
    QTemporaryDir folder(QDir::tempPath() + "/CorvexMail-XXXXXX");
    if (!folder.isValid()) {
        ShowMessage(LoadResString(IDS_MAIL_NOT_STARTED), MsgIcon::Error);
        return;
    }
    const std::string file = folder.filePath(QString::fromStdString(name + ".BMP")).toStdString();
    if (!m_View->SavePicture(kBitmapFormat, file, m_View->width(), m_View->height())) return;
    // The mail program reads the attachment after this returns; when none started, the folder
    // goes at once.
    if (MailLauncher && MailLauncher(file))
        folder.setAutoRemove(false);
    else
        ShowMessage(LoadResString(IDS_MAIL_NOT_STARTED), MsgIcon::Error);
}
