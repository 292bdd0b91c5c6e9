// The picture window: one picture file shown at full size in a window of its own, with scroll
// bars when it is larger than the window. It opens where the last one was closed (profile
// "ImageDisplay" PosX/PosY, default 50, 50), as large as the picture within the screen's free
// area, and deletes itself when it is closed.
//
// The picture is read by the picture library (FreeImage) in the format its file name names and
// shown from its 32-bit pixels. Keys: the arrows scroll by a line (a tenth of an inch), Page Up
// and Page Down by a page (sideways with Ctrl), Home and End to the top and bottom (to the left
// and right ends with Ctrl).
#pragma once

#include <QAbstractScrollArea>
#include <QImage>

#include <string>

class CImageDisplayWnd : public QAbstractScrollArea {
    Q_OBJECT
public:
    CImageDisplayWnd();

    // Loads the picture and shows the window, owned by `owner`. An unsupported format or an
    // unreadable file is reported, the window deletes itself and the result is false.
    bool Open(QWidget* owner, const std::string& path, const std::string& caption);

    const QImage& Picture() const { return m_Picture; }
    // Pixels a line step scrolls.
    int LineStep() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBars();

    QImage m_Picture;
};
