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
    // The night scheme's palette gives links its red, as every text of that scheme (a palette
    // whose link colour is red alone): blue on black would neither read nor keep the eyes dark.
    QColor shown = colour;
    const QPalette program = QApplication::palette();
    const QColor link = program.color(QPalette::Link);
    if (link.red() > 0 && link.green() == 0 && link.blue() == 0)
        shown = colour == kVisited ? program.color(QPalette::LinkVisited) : link;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, shown);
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
