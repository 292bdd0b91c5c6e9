// The quick catalog of a chart document: the entries of the user's quick catalog file that lie in
// the chart's field. Reading the file belongs to the quick-catalog subsystem; until it is built no
// entry is collected.
//
// Profile section "QuickCat": Path (the file, empty for none), LevelLow (0), LevelHigh (9).
#pragma once

#include "VisibleObjectRow.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

// What the quick catalog's information window receives.
struct QuickCatalogObjectInfo {
    std::string Name, Notes, Epoch;
    int16_t Type = 0, Symbol = 0;
    int32_t RA = 0, Dec = 0;
    int32_t MajorSize = 0, MinorSize = 0;
    int16_t Magnitude = 9999, PositionAngle = -1, SurfaceBrightness = 9999, Constellation = -1;
    double Altitude = 0, Azimuth = 0;
    double RA2000 = 0, Dec2000 = 0, RAApparent = 0, DecApparent = 0;
    double Rise = -999, Transit = -999, Set = -999;
    std::string DateTimeText;
    double JulianDate = 0;
};

class CQuickCatalog {
public:
    CQuickCatalog();
    // Writes LevelLow and LevelHigh.
    void SaveSettings() const;
    // When neither end of the range is -1, switches the catalogue on inside its inclusive range.
    void SetLevel(int level);
    // Empties the entries in the field.
    void Invalidate() { Computed = 0; }
    // Collects the entries in the field (nothing while switched off or already collected); true.
    bool Collect(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection);
    // Appends a row per entry in the field while switched on (none are collected yet).
    void ListVisible(std::vector<VisibleObjectRow>& rows) const {}
    // A visible entry's name (false when there is no such entry) and ObjectType (9999 then).
    bool GetEntryName(int entry, std::string& name) const { return false; }
    int GetEntryType(int entry) const { return 9999; }

    // ---- By name: nothing is found until the file is read ----
    bool GetObjectInfoAt(int i, CObserverDoc& observer, CSolarSystem* solarSystem,
                         QuickCatalogObjectInfo& info) {
        return false;
    }
    bool FindObject(const std::string& name, std::string& foundName, int& type) { return false; }
    bool FindObjectPosition(const std::string& name, CObserverDoc& observer, CSolarSystem* solarSystem,
                            double& ra, double& dec, int& index, int noCorrection) {
        return false;
    }
    bool FindObjectPositionAtEpoch(const std::string& name, CObserverDoc& observer, CSolarSystem* solarSystem,
                                   double julianDate, double& ra, double& dec, int& index, int noCorrection) {
        return false;
    }
    bool FindObjectDetails(const std::string& name, CObserverDoc& observer, CSolarSystem* solarSystem,
                           double& ra, double& dec, int16_t& magnitude, int32_t& majorSize,
                           int32_t& minorSize, int16_t& positionAngle, int& index, int noCorrection) {
        return false;
    }

    std::string Path;
    int32_t LevelLow = 0, LevelHigh = 9;
    int32_t Active = 0;
    int32_t Computed = 0;
};
