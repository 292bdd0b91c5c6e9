#include "MapKeyWnd.h"

#include "ColourTables.h"
#include "CorvexApp.h"
#include "DeviceMetricsQt.h"
#include "Format.h"
#include "MapKeyDraw.h"
#include "MapView.h"
#include "Profile.h"

#include <QCloseEvent>
#include <QPainter>

#include <cstdio>

namespace {
constexpr const char* kSection = "MapKey";
constexpr const char* kPlacementKey = "WindowPos";
}  // namespace

CMapKeyWnd::CMapKeyWnd(CMapView& owner, const CCorvexApp& app)
    : QWidget(&owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_Owner(owner),
      m_App(app) {
    setObjectName("MapKeyWnd");
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Map Key"));
    RestorePlacement();
}

CMapKeyWnd::~CMapKeyWnd() = default;

void CMapKeyWnd::RestorePlacement() {
    const std::string placement = GetProfileString(kSection, kPlacementKey);
    int v[9] = {};
    if (!placement.empty() &&
        std::sscanf(placement.c_str(), "%d %d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                    &v[6], &v[7], &v[8]) == 9 &&
        v[3] > v[1] && v[4] > v[2]) {
        setGeometry(v[1], v[2], v[3] - v[1], v[4] - v[2]);
        if (v[0] == 3)
            showMaximized();
        else if (v[0] == 2 || v[0] == 6 || v[0] == 7)
            showMinimized();
        else
            showNormal();
        return;
    }
    // No stored place: 4.5 by 1.5 inches of this screen, where the system puts a new window.
    resize(logicalDpiX() * 9 / 2, logicalDpiY() * 3 / 2);
    show();
}

void CMapKeyWnd::SavePlacement() const {
    const int show = isMinimized() ? 2 : isMaximized() ? 3 : 1;
    const QRect r = (isMinimized() || isMaximized()) ? normalGeometry() : geometry();
    WriteProfileString(kSection, kPlacementKey,
                       StrFormat("%d %d %d %d %d %d %d %d %d", show, r.left(), r.top(), r.left() + r.width(),
                                 r.top() + r.height(), -1, -1, -1, -1));
}

void CMapKeyWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const CCorvexApp* app = TheApp();
    const QColor colour =
        app && app->ColourScheme == kColourModeRed ? QColor(255, 0, 0) : QColor(255, 255, 255);
    const DeviceMetrics dc = MetricsFromPaintDevice(*this);
    // A twentieth of an inch of margin on the left, at the top and at the bottom.
    MapKeyFrame frame;
    frame.left = dc.dpiX / 20;
    frame.headingY = dc.dpiY / 20;
    frame.bottomLimit = height() - dc.dpiY / 20;
    const CStarLayer& s = m_Owner.m_StarLayer;
    const MapKeyStarSettings stars{s.MagLimit, s.StarMagBright, s.StarRadBright, s.StarRadFaint};
    DrawMapKey(painter, dc, frame, stars, font(), colour);
}

void CMapKeyWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void CMapKeyWnd::closeEvent(QCloseEvent* event) {
    SavePlacement();
    m_Owner.MapKeyClosed();
    event->accept();
}
