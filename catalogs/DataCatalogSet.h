// The user data catalogs of a chart document: one entry per catalogue of the program's catalog
// list (usercat.dat), switched on by its level range or by the catalogue levels dialog. It collects
// the objects of the switched-on catalogues that lie in the chart's field, finds objects by name,
// fills the information window's record and runs the user catalogues' half of the advanced search.
//
// The records stay in their files. Every operation maps the catalogue for its own length through
// CDataCatalogReader and reads only what it needs: a collection reads the hours of right ascension
// that the field touches, through the hour index of the file's header; a find or a search reads
// the records in file order from record 0.
//
// Positions are J2000 in the files and in the found list; a narrow field (covering radius below 5
// degrees) places the objects at their apparent place expressed on J2000 axes, a wide one uses the
// sines and cosines the records carry.
#pragma once

#include "CatalogLevelRow.h"
#include "CatalogSearch.h"
#include "DataCatalogEntry.h"
#include "ExternalFileList.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

// One object of the field.
struct DataCatalogObject {
    int16_t Catalog = 0;            // index into Entries
    double RA = 0, Dec = 0;         // J2000 mean place from the record, radians
    double PlaneX = 0, PlaneY = 0;  // on the chart's projection plane
    int32_t RecordOffset = 0;       // file offset of the record
    std::array<char, 32> Name{};    // the record's name, NUL-terminated (may be empty)
    int16_t Magnitude = 9999;       // x 100, 9999 none
    int16_t MajorSize = 0;          // arcseconds, 0 unknown
    int16_t MinorSize = 0;
    int16_t PositionAngle = -1;  // degrees, -1 none
    int16_t Type = 0;            // ObjectType
    int16_t Symbol = 0;          // symbol code; negative: the catalogue's user symbol -code-1
};

// What the information window of a user-catalogue object receives.
struct DataCatalogObjectInfo {
    const DataCatalogEntry* Catalog = nullptr;  // the object's catalogue (lives with the chart)
    std::vector<uint8_t> Record;                // the whole record: binary part and source text
    std::string Name;                           // Windows-1252
    int16_t Magnitude = 9999;                   // x 100
    int16_t SurfaceBrightness = 9999;           // x 100 magnitudes per square arcminute
    int16_t MajorSize = 0, MinorSize = 0;       // arcseconds
    int16_t PositionAngle = -1;
    int16_t Constellation = -1;  // 0..87
    double Altitude = 0, Azimuth = 0;
    double RA2000 = 0, Dec2000 = 0;
    double RAApparent = 0, DecApparent = 0;
    double Rise = -999, Transit = -999, Set = -999;  // local hours, -999 no event
    std::string DateTimeText;                        // the observer's local date and time
    double JulianDate = 0;                           // the observer's (UT)
};

// The surface brightness (x 100, magnitudes per square arcminute) of a galaxy of magnitude x 100
// and diameters in arcseconds (minor 0: round); 9999 for other types, without a magnitude or
// without a major size.
int16_t CatalogSurfaceBrightness(int type, int magnitude, int majorSize, int minorSize);

class CDataCatalogSet {
public:
    CDataCatalogSet() = default;
    // One entry per catalogue of the list, in list order, its header read from the file.
    explicit CDataCatalogSet(const std::vector<CatalogListEntry>& list);

    // ---- Levels ----
    // View level 0..9: every entry whose range holds no -1 is switched on inside its range.
    void SetLevel(int level);
    // The catalogue levels dialog: one row per entry; after it, the entries' rows are taken back.
    void GetLevelList(std::vector<CatalogLevelRow>& rows) const;

    // ---- The objects of the field ----
    // The time, place or field changed: the found list is emptied and every catalogue is read
    // again at the next collection.
    void Invalidate();
    // Reads every switched-on catalogue not yet collected for this field; true when one was read
    // now. nameFilter: the deep-sky name filter (records whose name does not begin with it, without
    // regard to case, are left out; empty: all).
    bool CollectInField(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection,
                        const std::string& nameFilter);
    // One catalogue; true when its file was read now.
    bool CollectCatalog(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection,
                        int index, const std::string& nameFilter);

    // Found object n: its name ("(Unnamed object)" for one without) and ObjectType; false and 9999
    // when there is no such object.
    bool GetFoundObjectName(int n, std::string& name) const;
    int GetFoundObjectType(int n) const;
    // The whole record of found object n; false when it cannot be read.
    bool ReadFoundRecord(int n, std::vector<uint8_t>& record) const;

    // ---- By name ----
    // The first record, catalogue by catalogue in list order and record by record, whose name
    // (prefix and field text, blanks and case ignored) is the wanted one. type in: the ObjectType
    // wanted (0 any), which passes over catalogues without type rules of another type; out: the
    // record's own type. foundName: the name as built.
    bool FindObject(const std::string& name, int& type, std::string& foundName) const;
    // The same, passing over records of another type than a requested one in catalogues with type
    // rules: the apparent place of the observer's date (the J2000 place with noCorrection), the
    // catalogue and the record's file offset.
    bool FindObjectPosition(const std::string& name, int type, CObserverDoc& observer,
                            CSolarSystem* solarSystem, double& ra, double& dec, int& catalog, int32_t& offset,
                            int noCorrection) const;
    // The apparent place at the TT Julian date.
    bool FindObjectPositionAtEpoch(const std::string& name, int type, CObserverDoc& observer,
                                   CSolarSystem* solarSystem, double julianDate, double& ra, double& dec,
                                   int& catalog, int32_t& offset, int noCorrection) const;
    bool FindObjectDetails(const std::string& name, int type, CObserverDoc& observer,
                           CSolarSystem* solarSystem, double& ra, double& dec, int16_t& magnitude,
                           int32_t& majorSize, int32_t& minorSize, int16_t& positionAngle, int& catalog,
                           int32_t& offset, int noCorrection) const;

    // ---- Details ----
    // The information window's record of found object n; false when its record cannot be read.
    bool GetObjectInfo(int n, CObserverDoc& observer, CSolarSystem* solarSystem,
                       DataCatalogObjectInfo& info) const;
    // The same for a catalogue and record offset (search results).
    bool GetObjectInfoAt(int catalog, int32_t offset, CObserverDoc& observer, CSolarSystem* solarSystem,
                         DataCatalogObjectInfo& info) const;
    // The apparent place of date of found object n and its name (a telescope's slew).
    bool GetSlewTarget(int n, CObserverDoc& observer, CSolarSystem* solarSystem, double& ra, double& dec,
                       std::string& name) const;

    // ---- Advanced search ----
    // Every catalogue whose search switch is on, record by record from record 0.
    void Search(const DeepSkySearchCriteria& criteria, std::vector<SearchResultEntry>& results,
                CObserverDoc& observer) const;
    void SearchCatalog(int index, const DeepSkySearchCriteria& criteria,
                       std::vector<SearchResultEntry>& results, CObserverDoc& observer) const;
    // The search dialog's catalogue page: one row per entry; the flags taken back in entry order
    // and their rows removed from the front.
    void GetSearchSelection(std::vector<CatalogSearchSelection>& rows) const;
    void SetSearchSelection(std::vector<CatalogSearchSelection>& rows);

    // Whether the record's name (as finds build it) begins with the filter, without regard to case.
    // An empty filter matches every record; a catalogue without name fields, or a record whose
    // name fields are all blank, matches no other filter.
    static bool MatchesNamePrefix(const DataCatalogEntry& entry, std::span<const uint8_t> record,
                                  const std::string& filter);

    // Fills every member of an entry after Name, Path and the levels from the file named by its
    // Path, and sets Loaded. A file that cannot be opened, or whose header is damaged (it ends
    // early, a count is negative or exceeds the file, the record size or the hour index do not
    // fit the records, or the records lie beyond 32-bit file offsets), leaves the entry with Loaded 0, no
    // fields and no records. Nothing is reported: the file passed ReadDataCatalogHeader when it entered the
    // catalog list.
    static void LoadCatalogHeader(DataCatalogEntry& entry);

    // ---- State ----
    std::vector<DataCatalogEntry> Entries;
    std::vector<DataCatalogObject> Found;
    // The field of the last collection: J2000 centre (radians), covering radius and its cosine,
    // the centre's sine and cosine, the RA/Dec window, and the hours of right ascension it touches.
    double CentreRA = 0, CentreDec = 0;
    double Radius = 0, CosRadius = 1;
    double SinCentreRA = 0, CosCentreRA = 1, SinCentreDec = 0, CosCentreDec = 1;
    double RAMin = 0, RAMax = 0, DecMin = 0, DecMax = 0;
    uint8_t WideField = 0;
    std::array<uint8_t, 24> HourZones{};
    int32_t RAWraps = 0;

private:
    // Record by record through every catalogue that can hold the name, in list order; `accept`
    // decides on a record whose name matches (its type test) and ends the search when it agrees.
    template <class Accept>
    bool FindRecord(const std::string& name, int type, bool filterRecordTypes, Accept&& accept) const;
    bool FillObjectInfo(int catalog, int32_t offset, const std::string* name, CObserverDoc& observer,
                        CSolarSystem* solarSystem, DataCatalogObjectInfo& info) const;
};
