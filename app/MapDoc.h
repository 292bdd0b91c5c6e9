// A sky chart's document: the observer and the document part of every catalogue and layer, owned
// by value. This is the shell the chart is built on; it holds the observer so far.
#pragma once

#include "CommandTarget.h"
#include "ObserverDoc.h"

class CMapDoc : public CCommandTarget {
public:
    CMapDoc() = default;

    CObserverDoc m_Observer;
};
