// What the drawing code needs to know about the device it paints on: resolution and, for a
// printer, the printable page within the paper. Filled from a QPaintDevice or QPrinter in
// platform_ui (DeviceMetricsQt.h); a plain value so that computation below the UI can use it.
#pragma once

struct DeviceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Whether a pixel lies inside: the right and bottom edges are outside.
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct DeviceMetrics {
    int dpiX = 96;         // pixels per logical inch, horizontally
    int dpiY = 96;         // and vertically
    int widthPixels = 0;   // drawable width (the page for a printer)
    int heightPixels = 0;  // drawable height
    // For a printer: the printable page and the whole paper, in device pixels, with the paper's
    // top left at 0,0; for a screen both are the drawable area.
    DeviceRect page;
    DeviceRect paper;
    bool isPrinter = false;

    // Converts a length in points to device pixels vertically (fonts are sized this way).
    int PointsToPixelsY(double points) const { return static_cast<int>(points * dpiY / 72.0 + 0.5); }
};
