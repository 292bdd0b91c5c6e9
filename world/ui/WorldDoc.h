// A world map's document: the observer the map is drawn for. The geography, eclipse paths and the
// map's own settings belong to the world-map subsystem.
#pragma once

#include "CommandTarget.h"
#include "ObserverDoc.h"

class CWorldDoc : public CCommandTarget {
public:
    CWorldDoc() = default;

    CObserverDoc m_Observer;
};
