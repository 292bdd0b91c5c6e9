// An observer and charts for the harnesses that collect a field of the sky (stars, deep-sky
// objects, constellations): a fixed place and time, and charts fitted to a small window.
#pragma once

#include "MapProjection.h"
#include "ObserverDoc.h"

#include <memory>

namespace fuzz {

// London, 2024 March 20, 22:15 UT.
CObserverDoc& Observer();
// A chart centred on J2000 (raDeg, decDeg) with a field of fieldDeg (centre to edge), 640 x 480.
CMapProjection Chart(double raDeg, double decDeg, double fieldDeg);

}  // namespace fuzz
