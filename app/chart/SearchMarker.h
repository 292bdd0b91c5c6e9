// The search marker of a chart document: the place of the last object found (J2000), marked on
// the chart by a small inverted square until it is cleared. It is projected with every
// computation of the chart's positions and drawn on screens only (never on a printed page).
#pragma once

#include <cstdint>

class CMapProjection;
class CObserverDoc;
class QPainter;

class CSearchMarker {
public:
    // Stores a J2000 position (radians): Set and Enabled on, not yet projected. The caller sets
    // it only while the program's show-search-marker option is on.
    void Set(double ra, double dec);
    // All four flags off (the chart's clean-up).
    void Clear();
    bool HasPosition() const { return IsSet != 0; }
    // The marker's place on the chart plane about the projection's J2000 centre (stereographic):
    // hidden when it lies outside the covering circle or more than about 95 degrees from the centre
    // (cos c below -0.09). Nothing while the marker is not set.
    void Project(CObserverDoc& observer, const CMapProjection& projection);
    // The positions are stale: the next computation projects the marker again.
    void Invalidate() { Projected = 0; }
    // Inverts a square of a fifth of an inch about the marker's pixel, while it is set, enabled
    // and visible. rasterDisplay: the painter draws a screen's picture (the window or a saved
    // picture), not a printed page; nothing is drawn otherwise. In the red colour mode only the
    // red of the picture is inverted, so that the square stays red on a red chart.
    void Draw(QPainter& dc, const CMapProjection& projection, bool rasterDisplay, int colourMode) const;

    double RA = 0, Dec = 0;         // J2000, radians
    double PlaneX = 0, PlaneY = 0;  // on the projection plane
    uint8_t IsSet = 0;              // has a position
    uint8_t Projected = 0;          // PlaneX, PlaneY are for the current field
    uint8_t Enabled = 0;            // shown (toggled by its command)
    uint8_t Visible = 0;            // inside the field
};
