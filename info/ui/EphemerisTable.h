// The ephemeris table of a chart view: for a body of the solar system, a comet or an asteroid, it
// asks for the table's options and shows the table. The tables are built by the ephemeris work;
// until then a request shows nothing.
#pragma once

class CAsteroidCatalog;
class CCometCatalog;
class CObserverDoc;
class CSolarSystem;

class CEphemerisTable {
public:
    enum Kind : int { kBody = 0, kAsteroid = 1, kComet = 2 };

    // index: a BodyIndex, or the object's index in the comet or asteroid catalogue's selected list.
    void Generate(int kind, int index, CObserverDoc& observer, CSolarSystem& solarSystem,
                  CCometCatalog& comets, CAsteroidCatalog& asteroids) {}
    void SaveSettings() const {}
};
