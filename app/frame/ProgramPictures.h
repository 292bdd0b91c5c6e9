// The program's pictures, drawn by the program itself: the picture of the splash screen and the
// about box, and the small picture of the tip of the day.
#pragma once

#include <QImage>
#include <QWidget>

// The splash and about picture: the stars of Corvus, the Crow, in a night sky, with the
// program's name.
QImage SplashPicture();
// The tip of the day's picture: a lit bulb, 32 x 32 pixels.
QImage TipPicture();

// The splash and about picture, as the two windows ask for it; false when it cannot be made.
// (Pictures are drawn in true colour: no palette goes with them.)
bool LoadBitmapWithPalette(QImage& bitmap);

// A picture control: paints its picture at the centre of its area.
class CPictureControl : public QWidget {
public:
    explicit CPictureControl(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return m_Picture; }
    QSize sizeHint() const override { return m_Picture.isNull() ? QSize(32, 32) : m_Picture.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_Picture;
};
