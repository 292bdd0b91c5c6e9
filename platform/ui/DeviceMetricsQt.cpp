/*
 * Fills a DeviceMetrics from a paint device or a printer; the right and bottom of its rectangles
 * lie one past the last pixel.
 */
#include "DeviceMetricsQt.h"

#include <QPaintDevice>
#include <QPrinter>

DeviceMetrics MetricsFromPaintDevice(const QPaintDevice& device) {
    DeviceMetrics m;
    m.dpiX = device.logicalDpiX();
    m.dpiY = device.logicalDpiY();
    m.widthPixels = device.width();
    m.heightPixels = device.height();
    m.page = {0, 0, m.widthPixels, m.heightPixels};
    m.paper = m.page;
    return m;
}

DeviceMetrics MetricsFromPrinter(const QPrinter& printer) {
    DeviceMetrics m;
    const int res = printer.resolution();
    m.dpiX = res;
    m.dpiY = res;
    const QRect page = printer.pageLayout().paintRectPixels(res);
    const QRect paper = printer.pageLayout().fullRectPixels(res);
    // QRect::right() is left + width - 1, hence the 1 added: a page 800 wide at left 100 has
    // right() 899 and is stored as 100 to 900.
    m.page = {page.left(), page.top(), page.right() + 1, page.bottom() + 1};
    m.paper = {paper.left(), paper.top(), paper.right() + 1, paper.bottom() + 1};
    m.widthPixels = page.width();
    m.heightPixels = page.height();
    m.isPrinter = true;
    return m;
}
