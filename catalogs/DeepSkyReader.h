// Low-level access to the combined deep-sky database (see DeepSkyFiles.h for the files).
//
// A CDeepSkyReader lives for one operation (a collection of the chart's field, a search, a name
// lookup): it opens DeepSky.dat and Name.dat, selects the zones that overlap a window of right
// ascension and declination and walks their records in zone order. Record numbers outlive the
// reader and are what the rest of the program keeps. The files themselves are mapped once for the
// run (MapDataFile, StarFileAccess.h), so a reader or a single lookup costs no mapping of its own.
//
// Three small tables (zone starts, popular-name index, outline index) are loaded by the first
// operation that needs them and kept until FreeDeepSkyTables at program exit; a table whose file
// was missing is tried again by the next operation. FreeDeepSkyTables and FreeDeepSkyIndexes also
// forget the common names of PopName.dat that the lookups by name keep (DeepSkyCommonNames);
// FreeDeepSkyTables lets go of the data files' mappings as well (ReleaseMappedDataFiles).
//
// Nothing here shows a message: a missing or damaged file gives false, -1 or nothing. Every count
// and record number taken from a file is checked against the size of the file it points into.
#pragma once

#include "DeepSkyFiles.h"
#include "StarFileAccess.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CDeepSkyReader {
public:
    CDeepSkyReader() = default;
    ~CDeepSkyReader() { Close(); }
    CDeepSkyReader(const CDeepSkyReader&) = delete;
    CDeepSkyReader& operator=(const CDeepSkyReader&) = delete;

    // LoadZoneTable, MapRecords, MapNames, stopping at the first failure.
    bool Open();
    // True at once when already mapped; else locate the file and map it read-only.
    bool MapRecords();
    bool MapNames();
    // Unmaps whatever is mapped (also done by the destructor).
    void Close();
    bool IsOpen() const { return m_Records.IsOpen() && m_Names.IsOpen(); }

    // ---- Walking the zones of a window ----
    // Window in radians; raMin > raMax means the window wraps through 0 h. Replaces the selected
    // zones (ascending) and rewinds. A window with a bound that is not a finite number selects
    // nothing.
    void SelectZones(double raMin, double raMax, double decMin, double decMax);
    void Rewind() {
        m_ZonePos = -1;
        m_InZone = false;
    }
    // The next record of the selected zones in zone order, or null after the last. The record
    // stays valid until the next call; RecordNumber() gives its number.
    const DeepSkyRecord* Next();
    int32_t RecordNumber() const { return m_CurrentNumber; }
    const std::vector<int32_t>& Zones() const { return m_Zones; }
    // Number of whole records in the mapped DeepSky.dat.
    int32_t RecordCount() const { return m_RecordCount; }

    // ---- Names (needs MapNames) ----
    // The text of one Name.dat slot (at most 31 characters); empty for a slot outside the file.
    std::string GetNameSlot(int64_t slot) const;
    // The record's names in order; slots outside Name.dat are left out, a negative count gives
    // none.
    std::vector<std::string> GetNames(const DeepSkyRecord& record) const;
    // The record's first name (its primary designation), or "" when it has none.
    std::string GetFirstName(const DeepSkyRecord& record) const;

    // ---- Single lookups (each opens what it needs; no reader needed) ----
    // Reads record n of DeepSky.dat; false when the file is missing or n lies outside it.
    static bool ReadRecord(int32_t n, DeepSkyRecord& record);
    // The record number of the object with that name (letter case and blanks do not matter), or
    // -1; with a type other than 0, -1 also when the record is of another type.
    static int32_t FindRecord(const std::string& name, int type);
    // The popular name of record n; "" and false when it has none.
    static bool GetPopularName(int32_t n, std::string& name);
    // The byte offset of record n's outline in Shape.dat, or -1.
    static int32_t GetShapeOffset(int32_t n);

private:
    std::vector<int32_t> m_Zones;
    CCatalogFile m_Records;
    CCatalogFile m_Names;
    int32_t m_RecordCount = 0;
    // The walk: record numbers of the current zone [m_ZoneFirst, m_ZoneEnd) and the next one.
    int32_t m_ZoneFirst = 0, m_ZoneEnd = 0, m_Current = 0;
    bool m_InZone = false;
    int32_t m_ZonePos = -1;
    DeepSkyRecord m_Record;
    int32_t m_CurrentNumber = -1;
};

// ---- Global tables ----
bool LoadZoneTable();
bool LoadPopularNameIndex();
bool LoadShapeIndex();
void FreeDeepSkyTables();
// Frees the popular-name and outline indexes only (read again on their next use); the zone table
// stays.
void FreeDeepSkyIndexes();
// The loaded zone table (433 entries), empty before LoadZoneTable succeeded.
std::span<const int32_t> ZoneStartTable();

// Binary search of a detail catalogue's index: the DetailRecord of the entry whose Record is key,
// or -1.
int32_t SearchDetailIndex(int32_t key, const DetailIndexEntry* entries, int64_t count);
// The same over the bytes of a mapped index file (count = size / 8).
int32_t SearchDetailIndex(int32_t key, std::span<const uint8_t> indexBytes);

// True when type is 0 or equals the record's Type.
bool TypeMatches(const DeepSkyRecord& record, int type);

// Reads count bytes at offset of a data file (found with LocateDataFile); false when the file is
// missing or the range does not lie wholly inside it.
bool ReadDeepSkyFileRange(const char* relativePath, uint64_t offset, size_t count,
                          std::vector<uint8_t>& bytes);
// Locates and maps a data file read-only; false when missing or unmappable.
bool MapDeepSkyFile(const char* relativePath, CCatalogFile& file);
