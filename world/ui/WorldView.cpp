#include "WorldView.h"

#include "ColourTables.h"
#include "CorvexApp.h"
#include "FontConvert.h"
#include "WorldDoc.h"

#include <QPainter>
#include <QPrinter>

CWorldView::CWorldView(CCorvexApp& app, CWorldDoc& doc, QWidget* parent)
    : QWidget(parent), m_App(app), m_Doc(doc) {
    setObjectName("WorldView");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CWorldView::OnInitialUpdate() {
    double unused1 = 0, unused2 = 0;
    m_App.GetInitialView(m_InitialMode, m_InitialJD, unused1, unused2);
    if (m_App.MapFileOpen) {
        m_App.CloseMapFile();
        m_App.AddToRecentFileList(m_App.MapFilePath);
    }
}

void CWorldView::DrawMap(QPainter& painter, const QRect& rect, int colourMode) const {
    QColor background = ToQColor(m_App.ScreenColours[kColourWorldBackground].colour);
    if (colourMode == kColourModeMono) background = Qt::white;
    if (colourMode == kColourModeRed) background = Qt::black;
    painter.fillRect(rect, background);
}

void CWorldView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawMap(painter, rect(), m_App.ColourScheme);
}

bool CWorldView::PrintMap(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    DrawMap(painter, QRect(QPoint(0, 0), page.size()), kColourModeMono);
    return painter.end();
}
