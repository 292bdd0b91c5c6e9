#include "WorldChildFrame.h"

#include "WorldDoc.h"
#include "WorldView.h"

namespace {
int g_untitledMaps = 0;
}

CWorldChildFrame::CWorldChildFrame(CProgramHost& program) : m_Doc(std::make_unique<CWorldDoc>()) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_View = new CWorldView(program, *m_Doc, this);
    setWidget(m_View);
    setWindowTitle(QString("World Map%1").arg(++g_untitledMaps));
    resize(480, 300);
}

CWorldChildFrame::~CWorldChildFrame() {
    delete m_View;
    m_View = nullptr;
}

CCommandTarget* CWorldChildFrame::ViewTarget() {
    return m_View;
}

CCommandTarget* CWorldChildFrame::DocumentTarget() {
    return m_Doc.get();
}

void CWorldChildFrame::OnInitialUpdate() {
    m_View->OnInitialUpdate();
    m_View->setFocus();
}

bool CWorldChildFrame::PrintDocument(QPrinter& printer) {
    return m_View->PrintMap(printer);
}
