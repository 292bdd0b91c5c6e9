// The target-list catalogue of a chart document: the targets of the current target list that lie
// in the chart's field, placed on the chart's projection plane.
//
// Resolving names through the star and deep-sky catalogues is slow, so the J2000 places are kept
// in a position cache beside the list file (TargetCache.h), built on first need from the list and
// read back at every later compute; a change of the list deletes it. Planets, comets and asteroids
// move and are not cached (they are not shown); names no catalogue knows are left out. A target of
// unknown type is looked up as the search box looks up a bare name: a catalogue object of any
// type, then a star.
//
// Profile section "TargetList": CatLevelLow (-1), CatLevelHigh (-1); levels are stored 0-9, -1 not
// set.
#pragma once

#include "TargetCache.h"
#include "VisibleObjectRow.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;
class CTargetList;
struct PlaneDistanceEntry;

// What the catalogue asks of the chart document: mean J2000 places (radians) by name.
class CTargetLookup {
public:
    virtual ~CTargetLookup() = default;
    // A star by any of its designations.
    virtual bool FindStarPosition(const std::string& name, double& ra, double& dec) = 0;
    // A deep-sky, data-catalog or quick-catalog object of that ObjectType (0 any), with its
    // magnitude (x 100, 9999 none), diameters (arcseconds) and position angle (degrees, -1 none).
    virtual bool FindObjectData(const std::string& name, int type, double& ra, double& dec,
                                int16_t& magnitude, int32_t& size1, int32_t& size2,
                                int16_t& positionAngle) = 0;
};

// One target in the field.
struct TargetCatalogEntry {
    std::string Name;
    double X = 0, Y = 0;     // projection plane
    double RA = 0, Dec = 0;  // J2000, radians, as cached
    int16_t Type = 0;
    int16_t SymbolGroup = 0;
    int16_t Magnitude = 9999;
    int32_t Size1 = 0, Size2 = 0;
    int16_t PositionAngle = -1;
    bool Observed = false;
};

// Below this covering radius the places are corrected for aberration and nutation (5 degrees).
inline constexpr double kTargetCorrectionRadius = 0.0872664625997164739;

class CTargetListCatalog {
public:
    CTargetListCatalog();
    void SaveSettings() const;

    // Switched on inside the level range; a range holding -1 leaves the switch.
    void SetLevel(int level);
    // Empties the targets in the field.
    void Invalidate();
    // Collects the targets of the list in the projection's field (see the file comment); nothing
    // when not active, already computed or the list has no path.
    void Compute(CTargetList& list, CTargetLookup& lookup, CObserverDoc& observer, CSolarSystem* solarSystem,
                 const CMapProjection& projection);

    // Loads the list's cache, rebuilding it from the list when it is missing or invalid. False
    // only when the list has no path.
    static bool LoadCache(CTargetList& list, CTargetLookup& lookup, std::vector<TargetCacheRecord>& records);

    // Places targets directly, as computed (drawing tests and benchmarks).
    void SetEntries(std::vector<TargetCatalogEntry> entries) { m_Entries = std::move(entries); }
    int Count() const { return static_cast<int>(m_Entries.size()); }
    const std::vector<TargetCatalogEntry>& Entries() const { return m_Entries; }
    // A target's name (false when there is no such entry) and ObjectType (9999 then).
    bool GetEntryName(int entry, std::string& name) const;
    int GetEntryType(int entry) const;
    // Where the telescope goes: the target's apparent place of date (radians); false when out of
    // range.
    bool GetSlewTarget(int entry, CObserverDoc& observer, CSolarSystem* solarSystem, double& ra,
                       double& dec) const;
    // One entry per target: its plane position and squared distance from (x, y).
    void GetDistances(double x, double y, std::vector<PlaneDistanceEntry>& list) const;
    // One row per target for the chart's list of visible objects.
    void ListVisible(std::vector<VisibleObjectRow>& rows) const;

    int LevelLow = -1, LevelHigh = -1;
    bool Active = false;
    bool Computed = false;

private:
    std::vector<TargetCatalogEntry> m_Entries;
};

// The display name of a target's type in tooltips and lists (double and variable stars are stars).
const char* TargetTypeText(int type);
