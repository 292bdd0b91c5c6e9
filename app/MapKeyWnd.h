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

class QFont;
class QPaintDevice;

class CCorvexApp;
class CMapView;

class CMapKeyWnd : public QWidget {
    Q_OBJECT
public:
    // Creates and shows the key of the view, at its stored place or at its default size; the
    // application's colour scheme chooses its colour.
    CMapKeyWnd(CMapView& owner, const CCorvexApp& app);
    ~CMapKeyWnd() override;

    // Writes the window's place to the profile (when the key closes, and when its chart goes).
    void SavePlacement() const;
    CMapView& Owner() const { return m_Owner; }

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
    // The place is saved, and the view forgets its key.
    void closeEvent(QCloseEvent* event) override;

private:
    void RestorePlacement();
    MapKeyStarSettings StarSettings() const;

    CMapView& m_Owner;
    const CCorvexApp& m_App;
};
