/*
 * Checks that metrics read from a Qt image and from a PDF printer agree with the size, resolution
 * and margins set on the device.
 */
#include "DeviceMetricsQt.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

TEST(DeviceMetrics, FromAnImage) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    const DeviceMetrics m = MetricsFromPaintDevice(image);
    EXPECT_EQ(m.widthPixels, 400);
    EXPECT_EQ(m.heightPixels, 300);
    EXPECT_EQ(m.dpiX, 96);
    EXPECT_EQ(m.dpiY, 96);
    EXPECT_FALSE(m.isPrinter);
    // A point is 1/72 inch, so 12 points at 96 dpi give 12 * 96 / 72 = 16 pixels.
    EXPECT_EQ(m.PointsToPixelsY(12), 16);
}

TEST(DeviceMetrics, FromAPdfPrinter) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    const DeviceMetrics m = MetricsFromPrinter(printer);
    EXPECT_TRUE(m.isPrinter);
    EXPECT_EQ(m.dpiY, 300);
    // A4 is 210 mm wide: 2480 pixels at 300 dpi; 10 mm margins are 118 pixels.
    EXPECT_NEAR(m.paper.Width(), 2480, 2);
    EXPECT_NEAR(m.page.left, 118, 2);
    // Both side margins come off the paper width: 2480 - 236 = 2244 pixels, with slack for
    // rounding at each edge.
    EXPECT_NEAR(m.page.Width(), 2480 - 2 * 118, 3);
}
