// The constellation part of the chart document: the figure lines, the boundary segments and the
// name anchors that lie in the chart's field, on the projection plane. Each list is computed at
// most once per recomputation of the document, which resets them first. Reading the constellation
// data files belongs to the constellation subsystem; until it is built the lists stay empty.
#pragma once

class CMapProjection;
class CObserverDoc;
class CSolarSystem;
class CStarCatalog;

class CConstellations {
public:
    // Empties the three lists and clears their computed flags.
    void Reset() { m_FiguresComputed = m_NamesComputed = m_BoundariesComputed = 0; }
    // Each computes its list once after Reset; 1.
    int ComputeFigures(CObserverDoc& observer, CStarCatalog& stars, const CMapProjection& projection,
                       CSolarSystem* solarSystem, int timeValid) {
        m_FiguresComputed = 1;
        return 1;
    }
    int ComputeNames(CObserverDoc& observer, const CMapProjection& projection) {
        m_NamesComputed = 1;
        return 1;
    }
    int ComputeBoundaries(CObserverDoc& observer, const CMapProjection& projection) {
        m_BoundariesComputed = 1;
        return 1;
    }

private:
    int m_FiguresComputed = 0, m_NamesComputed = 0, m_BoundariesComputed = 0;
};
