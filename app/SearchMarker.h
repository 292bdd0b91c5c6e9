// The search marker of a chart document: the place of the last object found, marked on the chart
// until it is cleared. Projecting and drawing the marker belong to the search subsystem; until it
// is built the marker is kept but not drawn.
#pragma once

class CMapProjection;
class CObserverDoc;
class QPainter;

class CSearchMarker {
public:
    // Stores a J2000 position (radians); the caller sets it only while the program's show-search-
    // marker option is on.
    void Set(double ra, double dec) {
        m_RA = ra;
        m_Dec = dec;
        m_HasPosition = true;
        Shown = true;
        m_Computed = false;
    }
    void Clear() {
        m_HasPosition = false;
        Shown = false;
    }
    bool HasPosition() const { return m_HasPosition; }
    // The marker's place on the chart plane for the current field.
    void Project(CObserverDoc& observer, const CMapProjection& projection) { m_Computed = true; }
    void Invalidate() { m_Computed = false; }
    // Screens only; the marker decides whether it shows.
    void Draw(QPainter& dc, const CMapProjection& projection) const {}

    bool Shown = false;  // toggled by its command

private:
    double m_RA = 0, m_Dec = 0;
    bool m_HasPosition = false;
    bool m_Computed = false;
};
