// The clipboard side of the chart's windows.
#pragma once

class QWidget;

// Puts a picture of the window's client area, as it shows now, on the clipboard.
void CopyWindowToClipboard(QWidget& window);
