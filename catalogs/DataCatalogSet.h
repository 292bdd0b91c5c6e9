// The user data catalogs of a chart document: one entry per catalogue of the program's catalog
// list, switched on by its level range. Collecting the objects of the field belongs to the data
// catalog subsystem; until it is built nothing is collected.
#pragma once

#include "CatalogSearch.h"
#include "DataCatalogEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

// What a user-catalogue object's information window receives.
struct DataCatalogObjectInfo {
    std::vector<uint8_t> Record;
    std::string Name;
    int16_t Magnitude = 9999;
    int16_t SurfaceBrightness = 9999;
    int16_t MajorSize = 0, MinorSize = 0;
    int16_t PositionAngle = -1;
    int16_t Constellation = -1;
    double Altitude = 0, Azimuth = 0;
    double RA2000 = 0, Dec2000 = 0;
    double RAApparent = 0, DecApparent = 0;
    double Rise = -999, Transit = -999, Set = -999;
    std::string DateTimeText;
    double JulianDate = 0;
};

class CDataCatalogSet {
public:
    // View level 0..9: every entry whose range holds no -1 is switched on inside its range.
    void SetLevel(int level) {
        for (DataCatalogEntry& e : Entries)
            if (e.LevelLow != -1 && e.LevelHigh != -1)
                e.Active = (level >= e.LevelLow && level <= e.LevelHigh);
    }
    // The time, place or field changed: the objects are collected again.
    void Invalidate() {
        for (DataCatalogEntry& e : Entries)
            e.Computed = 0;
    }
    // Collects the objects of the switched-on catalogues in the field; true when one was read now.
    bool CollectInField(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection,
                        const std::string& nameFilter) {
        return false;
    }

    // Found object n: its name ("(Unnamed object)" for one without) and ObjectType; false and 9999
    // when there is no such object.
    bool GetFoundObjectName(int n, std::string& name) const { return false; }
    int GetFoundObjectType(int n) const { return 9999; }

    // ---- By name, details and the advanced search: nothing is found until the catalogues are
    // read ----
    bool FindObject(const std::string& name, int& type, std::string& foundName) const { return false; }
    bool FindObjectPosition(const std::string& name, int type, CObserverDoc& observer,
                            CSolarSystem* solarSystem, double& ra, double& dec, int& catalog, int32_t& offset,
                            int noCorrection) const {
        return false;
    }
    bool FindObjectPositionAtEpoch(const std::string& name, int type, CObserverDoc& observer,
                                   CSolarSystem* solarSystem, double julianDate, double& ra, double& dec,
                                   int& catalog, int32_t& offset, int noCorrection) const {
        return false;
    }
    bool FindObjectDetails(const std::string& name, int type, CObserverDoc& observer,
                           CSolarSystem* solarSystem, double& ra, double& dec, int16_t& magnitude,
                           int32_t& majorSize, int32_t& minorSize, int16_t& positionAngle, int& catalog,
                           int32_t& offset, int noCorrection) const {
        return false;
    }
    bool GetObjectInfoAt(int catalog, int32_t offset, CObserverDoc& observer, CSolarSystem* solarSystem,
                         DataCatalogObjectInfo& info) const {
        return false;
    }
    void Search(const DeepSkySearchCriteria& criteria, std::vector<SearchResultEntry>& results,
                CObserverDoc& observer) const {}
    void GetSearchSelection(std::vector<CatalogSearchSelection>& rows) const {}
    void SetSearchSelection(std::vector<CatalogSearchSelection>& rows) {}

    std::vector<DataCatalogEntry> Entries;

    // Fills every member of an entry after Name, Path and the levels from the file named by its
    // Path, and sets Loaded. A file that cannot be opened, or whose header is damaged (it ends
    // early, a count is negative or exceeds the file, the record size or the hour index do not
    // fit the records, or the records lie beyond 32-bit file offsets), leaves the entry with Loaded 0, no
    // fields and no records. Nothing is reported: the file passed ReadDataCatalogHeader when it entered the
    // catalog list.
    static void LoadCatalogHeader(DataCatalogEntry& entry);
};
