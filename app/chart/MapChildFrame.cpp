#include "MapChildFrame.h"

#include "ChartProgram.h"
#include "Codec.h"
#include "Format.h"
#include "MapDoc.h"
#include "MapView.h"

#include <QMdiArea>
#include <QMetaObject>

#include <algorithm>

namespace {
int g_untitledCharts = 0;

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

bool CMapChildFrame::DocumentModified() const {
    return m_Doc->IsModified() != 0;
}

std::string CMapChildFrame::UnsavedMarks() const {
    // Neither, when only the flag says the chart holds what its file lacks: the words then name
    // what a chart may hold.
    return UnsavedMarksText(
        ChangeOfMarks(m_Doc->AnnotationsModified(), m_Doc->SavedAnnotationCount(),
                      m_Doc->m_Annotations.Count()),
        ChangeOfMarks(m_Doc->TracksModified(), m_Doc->SavedTrackCount(), m_Doc->m_Tracks.Count()));
}

std::string CMapChildFrame::DocumentTitle() const {
    return m_Doc->GetTitle();
}

std::string CMapChildFrame::DocumentPath() const {
    return m_Doc->GetPathName();
}

bool CMapChildFrame::SaveDocument() {
    return m_View->OnFileSave();
}

std::vector<uint8_t> CMapChildFrame::DocumentFileBytes() const {
    return m_View->MapFileBytes();
}

void CMapChildFrame::DocumentKept() {
    m_Doc->SetModifiedFlag(0);
}
