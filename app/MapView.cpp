#include "MapView.h"

#include "ColourTables.h"
#include "CorvexApp.h"
#include "FontConvert.h"
#include "MapDoc.h"

#include <QPainter>
#include <QPrinter>

CMapView::CMapView(CCorvexApp& app, CMapDoc& doc, QWidget* parent) : QWidget(parent), m_App(app), m_Doc(doc) {
    setObjectName("MapView");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMapView::OnInitialUpdate() {
    m_App.GetInitialView(m_InitialMode, m_Initial[0], m_Initial[1], m_Initial[2]);
    if (m_App.MapFileOpen) {
        m_App.CloseMapFile();
        m_App.AddToRecentFileList(m_App.MapFilePath);
    }
}

void CMapView::DrawMap(QPainter& painter, const QRect& rect, int colourMode) const {
    QColor background;
    switch (colourMode) {
        case kColourModeMono:
            background = Qt::white;
            break;
        case kColourModeRed:
            background = Qt::black;
            break;
        default:
            background = ToQColor(m_App.SkyColours[kSkyNight]);
            break;
    }
    painter.fillRect(rect, background);
}

void CMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawMap(painter, rect(), m_App.ColourScheme);
}

bool CMapView::PrintChart(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    DrawMap(painter, QRect(QPoint(0, 0), page.size()), kColourModeMono);
    return painter.end();
}

void CMapView::OnClockTick() {
    ++m_ClockTicks;
}
