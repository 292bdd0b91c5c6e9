// The object menu's track commands: the path of the planet, the Sun, a comet or an asteroid under
// the menu, computed over the span the track dialog sets and handed to the track layer.
//
// The first position is at the start time of the present local day; when that lies after the
// chart's present time, the day before. Positions are apparent places referred to J2000 (with
// the altitude and azimuth of each instant kept for the chart's clock when the track follows the
// horizon); comets and asteroids come with their magnitudes, bodies with 0.
#pragma once

#include <string>

class CAsteroidCatalog;
class CAsteroidLayer;
class CChartHost;
class CCometCatalog;
class CCometLayer;
class CTrackLayer;
class CTrackList;

struct TrackCommandParts {
    CTrackLayer& layer;
    CTrackList& tracks;
    CCometLayer& cometLayer;
    CCometCatalog& comets;
    CAsteroidLayer& asteroidLayer;
    CAsteroidCatalog& asteroids;
    // What the chart's object menu found under it: a body (BodyIndex), a comet's and an
    // asteroid's index in its layer; -1 none.
    const int& planetHit;
    const int& cometHit;
    const int& asteroidHit;
};

void RegisterTrackCommands(CChartHost& chart, const TrackCommandParts& parts);

// The track dialog, then the positions of the object (kind kTrackBody a body by index,
// kTrackComet and kTrackAsteroid by element index) from the day's start time at the layer's
// interval; the chart is computed again with the new track.
void ComputeTrack(CChartHost& chart, const TrackCommandParts& parts, int kind, int object,
                  const std::string& name);
