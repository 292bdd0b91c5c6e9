#include "StaticLink.h"

#include "HtmlBrowserWnd.h"

#include <QApplication>
#include <QMouseEvent>

CStaticLink::CStaticLink(const std::string& link, QWidget* parent) : QLabel(parent), m_Link(link) {
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    SetColour(kUnvisited);
    Open = [](const std::string& target) { return OpenWithShell(target); };
}

void CStaticLink::SetColour(const QColor& colour) {
    m_Colour = colour;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
    update();
}

void CStaticLink::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    if (m_Link.empty()) m_Link = text().toStdString();
    if (m_Link.empty()) return;
    if (!Open || Open(m_Link) <= 32) {
        QApplication::beep();
        return;
    }
    SetColour(kVisited);
}
