// The Display page of the "Stars" sheet (dialog 283): the magnitude limit (edit 139) and the
// bright end of the size scale (140), symbols or bitmaps (radios 750, 751) with the bitmaps' level
// range (141, 142 with arrows 953, 954; levels as the user sees them, 0 never), the radii of the
// brightest and faintest symbol (arrows 383, 384) drawn in preview boxes 144 and 145, and whether
// stars are shown (check box 482).
//
// The radii are kept in 1/10000 inch and shown in pixels of the page's screen: at most half the
// height of the preview box (a larger radius is cut to that when the page opens, and OK stores it
// cut).
#pragma once

#include "StarSettings.h"

#include <QWidget>

class CUpDown;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// A preview box: a filled circle of the radius in pixels about its centre, one pixel for 0.
class CStarRadiusPreview : public QWidget {
    Q_OBJECT
public:
    explicit CStarRadiusPreview(int id, QWidget* parent = nullptr);
    void SetRadius(int radius);
    int Radius() const { return m_Radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_Radius = 0;
};

class CStarPageDisplay : public QWidget {
    Q_OBJECT
public:
    explicit CStarPageDisplay(QWidget* parent = nullptr);

    void Show(const StarSettings& settings);
    // False, with the field refused, when a number is not within its range.
    bool Take(StarSettings& settings);

    int BrightRadius() const { return m_BrightRadius; }  // pixels
    int FaintRadius() const { return m_FaintRadius; }
    CUpDown* BrightSpin() const { return m_BrightSpin; }
    CUpDown* FaintSpin() const { return m_FaintSpin; }
    // Pixels per inch of the page's screen, vertically.
    int Dpi() const;

private:
    QLineEdit* m_MagLimit = nullptr;
    QLineEdit* m_MagBright = nullptr;
    QRadioButton* m_Symbols = nullptr;
    QRadioButton* m_Bitmaps = nullptr;
    QLineEdit* m_BitmapLow = nullptr;
    QLineEdit* m_BitmapHigh = nullptr;
    CUpDown* m_BitmapLowSpin = nullptr;
    CUpDown* m_BitmapHighSpin = nullptr;
    CStarRadiusPreview* m_BrightPreview = nullptr;
    CStarRadiusPreview* m_FaintPreview = nullptr;
    CUpDown* m_BrightSpin = nullptr;
    CUpDown* m_FaintSpin = nullptr;
    QCheckBox* m_Visible = nullptr;
    int m_BrightRadius = 0, m_FaintRadius = 0;
};
