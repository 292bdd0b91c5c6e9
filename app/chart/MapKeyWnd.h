// The map key window: a small tool window titled "Map Key" that explains the symbols of one chart
// (the star sizes of its current star settings and the object symbols), drawn white on black, or
// red on black in the red night scheme, with the default GUI font. Each chart view owns at most
// one (command 33137); the view tells it to redraw after every paint of the chart.
//
// Its place and size are kept in the profile, section "MapKey", key "WindowPos": nine numbers
// "show left top right bottom minX minY maxX maxY" (1 normal, 2 minimized, 3 maximized; the
// rectangle of the window in its normal state; the minimized and maximized positions are -1). All
// charts share it. A key without a stored place, or with one that is off every screen, takes the
// size that shows all its rows at its screen's metrics (at least 4.5 x 1.5 inches) and opens over
// the main window.
#pragma once

#include "MapKeyLayout.h"

#include <QWidget>

#include <functional>

class QFont;
class QPaintDevice;

class CProgramHost;
class CStarLayer;

class CMapKeyWnd : public QWidget {
    Q_OBJECT
public:
    // Creates and shows the key of a chart window (its owner) with that chart's star layer, at
    // its stored place or at its default size; the program's colour scheme chooses its colour.
    CMapKeyWnd(QWidget& owner, const CStarLayer& stars, const CProgramHost& program);
    ~CMapKeyWnd() override;

    // Writes the window's place to the profile (when the key closes, and when its chart goes).
    void SavePlacement() const;
    // Makes the key the active window with the keyboard focus, as when it was clicked: Esc then
    // closes it, and the keys go back to its chart.
    void TakeKeyboard();
    // The star layer whose sizes the key shows.
    const CStarLayer& Stars() const { return m_Stars; }
    // Told when the key closes (its chart forgets it then).
    std::function<void()> Closed;

    // The key's frame on a window of the given height, at the device's metrics.
    static MapKeyFrame Frame(const QPaintDevice& device, int height);
    // Its layout on a window of that height, for the font and the star settings.
    static MapKeyLayout Layout(const QFont& font, const QPaintDevice& device, int height,
                               const MapKeyStarSettings& stars);
    // The smallest window that holds every row of the key with its margins, and at least 4.5 by
    // 1.5 inches, for the font at the device's metrics.
    static QSize FittingSize(const QFont& font, const QPaintDevice& device, const MapKeyStarSettings& stars);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Esc closes the key, as it closes the program's other small windows.
    void keyPressEvent(QKeyEvent* event) override;
    // The place is saved, and the chart is told; a key that had the keyboard hands it back to
    // its chart.
    void closeEvent(QCloseEvent* event) override;

private:
    void RestorePlacement();
    MapKeyStarSettings StarSettings() const;

    QWidget& m_Owner;
    const CStarLayer& m_Stars;
    const CProgramHost& m_Program;
};
