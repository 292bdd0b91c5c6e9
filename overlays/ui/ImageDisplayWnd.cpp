/*
 * Shows one picture at full size in a scrollable top-level window. Open decodes the file, copies
 * the pixels into the window's own image, then places, sizes and shows the window. The scroll bar
 * values are the picture's offset in pixels: resizing renews their ranges, and painting reads
 * them. The object must be created with new, since it deletes itself after a failed load or on
 * closing.
 */
#include "ImageDisplayWnd.h"

#include "Format.h"
#include "MessageBox.h"
#include "PictureFiles.h"
#include "Profile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

CImageDisplayWnd::CImageDisplayWnd() : QAbstractScrollArea(nullptr) {
    setObjectName("ImageDisplayWnd");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    // Qt no longer clears the viewport before painting, so paintEvent has to cover all of it; its
    // fillRect does that.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CImageDisplayWnd::Open(QWidget* owner, const std::string& path, const std::string& caption) {
    PictureImage picture;
    PictureLoadResult result;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = LoadPictureFile(path, picture);
        // Restored before any message box below, so the user does not answer it under a wait
        // cursor.
        QApplication::restoreOverrideCursor();
    }
    if (result != PictureLoadResult::Loaded) {
        if (result == PictureLoadResult::UnknownFormat)
            ShowMessage(
                StrFormat("The format of the picture file\n\"%s\"\nis not supported, so it cannot be loaded.",
                          path.c_str()));
        else
            ShowMessage(StrFormat("Unable to load the picture file\n\"%s\"", path.c_str()));
        // No member may be touched after this, and the caller must drop its pointer when Open
        // returns false.
        delete this;
        return false;
    }
    m_Picture = QImage(picture.Width, picture.Height, QImage::Format_ARGB32);
    // Rows are copied singly because the image has its own scan lines. At a width of 640, row 2
    // starts at pixel 1280 and takes 2560 bytes. The size_t casts keep the products from
    // overflowing int.
    for (int y = 0; y < picture.Height; ++y)
        std::memcpy(m_Picture.scanLine(y), picture.Pixels.data() + size_t(y) * picture.Width,
                    size_t(picture.Width) * 4);

    // Passing the flags again keeps this a separate window instead of a child inside the owner.
    // Changing the parent also hides and moves a widget, so this comes before move() and show().
    if (owner) setParent(owner, windowFlags());
    setWindowTitle(QString::fromStdString(caption));
    const QPoint at(GetProfileInt("ImageDisplay", "PosX", 50), GetProfileInt("ImageDisplay", "PosY", 50));
    move(at);
    // As large as the picture, within the screen's free area right and below the window's place.
    QSize size(m_Picture.width() + 1, m_Picture.height() + 1);
    if (const QScreen* screen = owner ? owner->screen() : QApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        // With a free right edge at 1919 and PosX 50, the width is limited to 1869. The floor of
        // 100 applies to the limit, for a place near or beyond the edge; a smaller picture still
        // gets a smaller window.
        size = size.boundedTo(
            QSize(std::max(100, free.right() - at.x()), std::max(100, free.bottom() - at.y())));
    }
    resize(size);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    show();
    return true;
}

int CImageDisplayWnd::LineStep() const {
    // At 96 dpi this gives 9 pixels; the minimum of 1 keeps the arrow keys working at very low
    // values.
    return std::max(1, logicalDpiY() / 10);
}

void CImageDisplayWnd::UpdateScrollBars() {
    const QSize page = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The range is the part that does not fit: a picture 1000 wide in a viewport of 600 scrolls
    // from 0 to 400. One that fits gets 0 to 0, which hides the bar under the as-needed policy.
    h->setRange(0, std::max(0, m_Picture.width() - page.width()));
    v->setRange(0, std::max(0, m_Picture.height() - page.height()));
    h->setPageStep(std::max(1, page.width()));
    v->setPageStep(std::max(1, page.height()));
    h->setSingleStep(LineStep());
    v->setSingleStep(LineStep());
    viewport()->update();
}

void CImageDisplayWnd::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CImageDisplayWnd::scrollContentsBy(int, int) {
    // The distances are not needed, as paintEvent takes the offset from the bars.
    viewport()->update();
}

void CImageDisplayWnd::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().window());
    painter.drawImage(QPoint(-horizontalScrollBar()->value(), -verticalScrollBar()->value()), m_Picture);
}

void CImageDisplayWnd::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_Up:
            v->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Down:
            v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Left:
            h->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_PageUp:
            (ctrl ? h : v)->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_PageDown:
            (ctrl ? h : v)->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_Home:
            (ctrl ? h : v)->triggerAction(QAbstractSlider::SliderToMinimum);
            break;
        case Qt::Key_End:
            (ctrl ? h : v)->triggerAction(QAbstractSlider::SliderToMaximum);
            break;
        default:
            // Other keys go to the base class, and the return leaves its decision to accept or
            // ignore the event untouched.
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

void CImageDisplayWnd::closeEvent(QCloseEvent* event) {
    // pos() includes the window frame, as move() in Open does, so reopening does not shift the
    // window by the frame's size.
    WriteProfileInt("ImageDisplay", "PosX", pos().x());
    WriteProfileInt("ImageDisplay", "PosY", pos().y());
    QAbstractScrollArea::closeEvent(event);
}
