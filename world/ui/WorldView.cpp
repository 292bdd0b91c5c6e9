#include "WorldView.h"

#include "ChartHost.h"
#include "ColourTables.h"
#include "FontConvert.h"
#include "WorldDoc.h"

#include <QPainter>
#include <QPrinter>

CWorldView::CWorldView(CProgramHost& program, CWorldDoc& doc, QWidget* parent)
    : QWidget(parent), m_Program(program), m_Doc(doc) {
    setObjectName("WorldView");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CWorldView::OnInitialUpdate() {
    double unused1 = 0, unused2 = 0;
    m_Program.GetInitialView(m_InitialMode, m_InitialJD, unused1, unused2);
    std::string path;
    if (m_Program.MapFileBeingOpened(path)) {
        m_Program.CloseMapFile();
        m_Program.AddToRecentFileList(path);
    }
}

void CWorldView::DrawMap(QPainter& painter, const QRect& rect, int colourMode) const {
    QColor background = ToQColor(m_Program.ScreenColourTable()[kColourWorldBackground].colour);
    if (colourMode == kColourModeMono) background = Qt::white;
    if (colourMode == kColourModeRed) background = Qt::black;
    painter.fillRect(rect, background);
}

void CWorldView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawMap(painter, rect(), m_Program.ScreenColourMode());
}

bool CWorldView::PrintMap(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    DrawMap(painter, QRect(QPoint(0, 0), page.size()), kColourModeMono);
    return painter.end();
}
