#include "MapChildFrame.h"

#include "CorvexApp.h"
#include "MainFrame.h"
#include "MapDoc.h"
#include "MapView.h"

#include <QMetaObject>

namespace {
int g_untitledCharts = 0;
}

CMapChildFrame::CMapChildFrame(CCorvexApp& app, CMainFrame& frame)
    : m_App(app), m_Frame(frame), m_Doc(std::make_unique<CMapDoc>()) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_View = new CMapView(app, *m_Doc, this);
    setWidget(m_View);
    setWindowTitle(QString("Map%1").arg(++g_untitledCharts));
    resize(480, 360);
    connect(&frame, &CMainFrame::clockTick, m_View, &CMapView::OnClockTick);
}

CMapChildFrame::~CMapChildFrame() {
    // The view is a child widget and goes with the window; the document outlives it until here.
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
    m_View->OnInitialUpdate();
    if (m_App.MaximizeMap) showMaximized();
    m_View->setFocus();
    if (m_App.PrintOnOpen) {
        // The command line asked for this chart on paper: print it, then close the program.
        PrintDocument(m_App.Printer());
        QMetaObject::invokeMethod(
            &m_Frame, [frame = &m_Frame] { frame->close(); }, Qt::QueuedConnection);
    }
}

bool CMapChildFrame::PrintDocument(QPrinter& printer) {
    return m_View->PrintChart(printer);
}
