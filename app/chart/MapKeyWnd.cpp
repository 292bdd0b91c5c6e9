#include "MapKeyWnd.h"

#include "ChartHost.h"
#include "ColourTables.h"
#include "DeviceMetricsQt.h"
#include "Format.h"
#include "MapKeyDraw.h"
#include "Profile.h"
#include "StarLayer.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include <cstdio>

namespace {
constexpr const char* kSection = "MapKey";
constexpr const char* kPlacementKey = "WindowPos";
// How much of a stored place must lie on a screen for the key to go back there.
constexpr int kLeastVisible = 16;

bool OnSomeScreen(const QRect& place) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(place);
        if (seen.width() >= kLeastVisible && seen.height() >= kLeastVisible) return true;
    }
    return false;
}
}  // namespace

CMapKeyWnd::CMapKeyWnd(QWidget& owner, const CStarLayer& stars, const CProgramHost& program)
    : QWidget(&owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_Owner(owner),
      m_Stars(stars),
      m_Program(program) {
    setObjectName("MapKeyWnd");
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Map Key"));
    // A click on the key gives it the keys, so that Esc closes it wherever it floats.
    setFocusPolicy(Qt::ClickFocus);
    RestorePlacement();
}

CMapKeyWnd::~CMapKeyWnd() = default;

void CMapKeyWnd::RestorePlacement() {
    const std::string placement = GetProfileString(kSection, kPlacementKey);
    int v[9] = {};
    if (!placement.empty() &&
        std::sscanf(placement.c_str(), "%d %d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                    &v[6], &v[7], &v[8]) == 9 &&
        v[3] > v[1] && v[4] > v[2] && OnSomeScreen(QRect(QPoint(v[1], v[2]), QPoint(v[3] - 1, v[4] - 1)))) {
        setGeometry(v[1], v[2], v[3] - v[1], v[4] - v[2]);
        if (v[0] == 3)
            showMaximized();
        else if (v[0] == 2 || v[0] == 6 || v[0] == 7)
            showMinimized();
        else
            showNormal();
        return;
    }
    // No usable place: big enough for every row, over the middle of the main window.
    resize(FittingSize(font(), *this, StarSettings()));
    QRect place(QPoint(), size());
    place.moveCenter(m_Owner.window()->geometry().center());
    move(place.topLeft());
    show();
}

void CMapKeyWnd::SavePlacement() const {
    const int show = isMinimized() ? 2 : isMaximized() ? 3 : 1;
    const QRect r = (isMinimized() || isMaximized()) ? normalGeometry() : geometry();
    WriteProfileString(kSection, kPlacementKey,
                       StrFormat("%d %d %d %d %d %d %d %d %d", show, r.left(), r.top(), r.left() + r.width(),
                                 r.top() + r.height(), -1, -1, -1, -1));
}

void CMapKeyWnd::TakeKeyboard() {
    // A window that is not mapped yet is activated as soon as it is.
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void CMapKeyWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QColor colour =
        m_Program.ScreenColourMode() == kColourModeRed ? QColor(255, 0, 0) : QColor(255, 255, 255);
    const DeviceMetrics dc = MetricsFromPaintDevice(*this);
    DrawMapKey(painter, dc, Frame(*this, height()), StarSettings(), font(), colour);
}

MapKeyStarSettings CMapKeyWnd::StarSettings() const {
    const CStarLayer& s = m_Stars;
    return {s.MagLimit, s.StarMagBright, s.StarRadBright, s.StarRadFaint};
}

MapKeyFrame CMapKeyWnd::Frame(const QPaintDevice& device, int height) {
    // A twentieth of an inch of margin on the left, at the top and at the bottom.
    const int dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    return {dpiX / 20, dpiY / 20, height - dpiY / 20};
}

MapKeyLayout CMapKeyWnd::Layout(const QFont& font, const QPaintDevice& device, int height,
                                const MapKeyStarSettings& stars) {
    // The metrics the paint uses: the font on this device.
    const QFontMetrics fm(font, &device);
    MapKeyInput in;
    in.dpiX = device.logicalDpiX();
    in.dpiY = device.logicalDpiY();
    in.frame = Frame(device, height);
    in.textHeight = fm.height();
    in.lineHeight = fm.height() + std::max(0, fm.leading());
    in.stars = stars;
    for (int i = 0; i < kKeySymbolCount; ++i)
        in.labelWidths[i] = fm.horizontalAdvance(MapKeySymbolLabel(i));
    return LayoutMapKey(in);
}

QSize CMapKeyWnd::FittingSize(const QFont& font, const QPaintDevice& device,
                              const MapKeyStarSettings& stars) {
    const int dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    const QFontMetrics fm(font, &device);
    const int lineHeight = fm.height() + std::max(0, fm.leading());
    // The symbol columns do not wrap: the headings, the longest column and the margins above and
    // below. The star rows wrap into further columns at whatever height that gives.
    const int longestColumn = *std::max_element(std::begin(kMapKeyColumnRows), std::end(kMapKeyColumnRows));
    const int height = std::max(dpiY * 3 / 2, dpiY / 20 + (1 + longestColumn) * lineHeight + dpiY / 20);
    // The last symbol column's end holds its longest label and the right margin.
    const MapKeyLayout layout = Layout(font, device, height, stars);
    const int width = std::max(dpiX * 9 / 2, layout.symbolEnd);
    return {width, height};
}

void CMapKeyWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void CMapKeyWnd::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CMapKeyWnd::closeEvent(QCloseEvent* event) {
    SavePlacement();
    if (Closed) Closed();
    event->accept();
    if (isActiveWindow()) {
        m_Owner.window()->activateWindow();
        m_Owner.setFocus(Qt::ActiveWindowFocusReason);
    }
}
