/*
 * Finds deep-sky records by sky window, number or name, and loads the small tables this rests on.
 * For a walk, Open loads the zone table and maps records and names, SelectZones turns a window
 * into zone numbers, and repeated calls to Next turn each zone into a run of record numbers,
 * decoded one at a time. The zone table and the two indexes are shared by all readers through
 * Tables(); the walk position belongs to one reader. Lookups by key halve an index, so they depend
 * on its entries being sorted.
 */
#include "DeepSkyReader.h"

#include "DeepSkyCatalog.h"
#include "DeepSkyFieldIo.h"
#include "TextHelpers.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRadToArcsec = 206264.80624709636;
// A zone is 10 degrees of declination by one hour of right ascension: 18 bands of 24 zones make
// 432, numbered from the north pole southwards.
constexpr int64_t kArcsecPerBand = 36000;  // 10 degrees
constexpr int64_t kArcsecPerHour = 54000;  // 15 degrees
constexpr int64_t kArcsecFullCircle = 1296000;

// The three global tables: loaded on first use, kept until FreeDeepSkyTables.
struct DeepSkyTables {
    std::vector<int32_t> zoneStart;  // empty until loaded
    // The two indexes need a flag because a file without entries loads well and still leaves the
    // vector empty. A loaded zone table has a fixed size, so being empty is enough to mark it as
    // not loaded.
    bool popularLoaded = false;
    std::vector<PopularNameEntry> popular;
    bool shapeLoaded = false;
    std::vector<ShapeIndexEntry> shapes;
};

DeepSkyTables& Tables() {
    static DeepSkyTables tables;
    return tables;
}

bool ReadWholeDataFile(const char* relativePath, std::vector<uint8_t>& bytes) {
    return starfiles::ReadDataFile(relativePath, bytes);
}

// Radians to whole arcseconds, truncated toward zero (the window is at most a few turns wide, so
// the clamp only keeps a nonsense value from overflowing).
int64_t ToArcsec(double radians) {
    // Casting a double outside the int64_t range is undefined, hence the clamp. It lets a NaN
    // through, which is why SelectZones turns away non-finite bounds before calling here.
    const double arcsec = std::clamp(radians * kRadToArcsec, -1.0e12, 1.0e12);
    return static_cast<int64_t>(arcsec);
}

// A zero-terminated text in a slot of size bytes, cut to size - 1 characters as a char[size]
// buffer would hold it.
std::string SlotText(const uint8_t* p, size_t size) {
    // The size test comes first, so a slot filled to its end without a zero still stops the loop
    // and the slot's last byte is never read.
    size_t n = 0;
    while (n + 1 < size && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

template <class Entry, class Fields>
std::vector<Entry> DecodeTable(const std::vector<uint8_t>& bytes, size_t entrySize, Fields fields) {
    // The division rounds down, so a partial entry at the end of the file is dropped and the span
    // below stays inside bytes.
    const size_t count = bytes.size() / entrySize;
    std::vector<Entry> table(count);
    for (size_t i = 0; i < count; ++i)
        DecodeRecord(std::span<const uint8_t>(bytes.data() + i * entrySize, entrySize), table[i], fields);
    return table;
}

// Binary search of a table sorted by Record (signed), lo = 0, hi = count - 1.
template <class Entry>
const Entry* FindByRecord(const std::vector<Entry>& table, int32_t record) {
    // Signed 64-bit bounds let hi fall to -1, so an empty table skips the loop and gives null. The
    // pointer returned points into the table and dies with its contents.
    int64_t lo = 0;
    int64_t hi = static_cast<int64_t>(table.size()) - 1;
    while (lo <= hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        const int32_t key = table[static_cast<size_t>(mid)].Record;
        if (record == key) return &table[static_cast<size_t>(mid)];
        if (record < key)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

int32_t LoadI32(const uint8_t* p) {
    // Each byte is widened to uint32_t before its shift, because a byte of 128 or more shifted by
    // 24 as an int would reach the sign bit. Building the value bytewise also fixes little-endian
    // order and asks no alignment of p.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

}  // namespace

// ---- Files ----

bool MapDeepSkyFile(const char* relativePath, CCatalogFile& file) {
    return starfiles::MapDataFile(relativePath, file);
}

bool ReadDeepSkyFileRange(const char* relativePath, uint64_t offset, size_t count,
                          std::vector<uint8_t>& bytes) {
    return starfiles::ReadDataFileRange(relativePath, offset, count, bytes);
}

// ---- Global tables ----

bool LoadZoneTable() {
    DeepSkyTables& tables = Tables();
    if (!tables.zoneStart.empty()) return true;
    std::vector<uint8_t> bytes;
    // Exactly 433 int32: a file of another size is not the zone table of this database.
    if (!ReadWholeDataFile(kDeepSkyZoneFile, bytes) || bytes.size() != kZoneTableSize) return false;
    // Filled and checked aside, then moved into the shared table only when good, so a failed load
    // leaves that table empty and the next call tries again. The one extra entry ends the last
    // zone: zone z always holds the records from entry z up to, not including, entry z + 1.
    std::vector<int32_t> table(kDeepSkyZoneCount + 1);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = LoadI32(bytes.data() + 4 * i);
    // The zones are consecutive runs of records: starts must not go backwards or below 0.
    if (table[0] < 0) return false;
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i] < table[i - 1]) return false;
    tables.zoneStart = std::move(table);
    return true;
}

bool LoadPopularNameIndex() {
    DeepSkyTables& tables = Tables();
    if (tables.popularLoaded) return true;
    std::vector<uint8_t> bytes;
    if (!ReadWholeDataFile(kDeepSkyPopularIndexFile, bytes)) return false;
    // Trailing bytes that make no whole entry are ignored, and the order of the file is kept.
    // FindByRecord needs that order to ascend by Record; it is not checked here.
    tables.popular =
        DecodeTable<PopularNameEntry>(bytes, kPopularNameEntrySize, PopularNameEntryFields<CFieldReaderIo>);
    for (PopularNameEntry& entry : tables.popular)
        if (entry.Name.size() >= kPopularNameSize) entry.Name.resize(kPopularNameSize - 1);
    tables.popularLoaded = true;
    return true;
}

bool LoadShapeIndex() {
    DeepSkyTables& tables = Tables();
    if (tables.shapeLoaded) return true;
    std::vector<uint8_t> bytes;
    if (!ReadWholeDataFile(kDeepSkyShapeIndexFile, bytes)) return false;
    tables.shapes =
        DecodeTable<ShapeIndexEntry>(bytes, kShapeIndexEntrySize, ShapeIndexEntryFields<CFieldReaderIo>);
    tables.shapeLoaded = true;
    return true;
}

void FreeDeepSkyTables() {
    // Replacing the whole struct also resets the loaded flags, so a later lookup reads the files
    // again. Spans from ZoneStartTable and entries found earlier must not be used after this.
    Tables() = DeepSkyTables();
    ForgetDeepSkyCommonNames();
    starfiles::ReleaseMappedDataFiles();
}

void FreeDeepSkyIndexes() {
    DeepSkyTables& tables = Tables();
    // The zone table is moved out and back instead of copied, so its buffer stays in place and a
    // reader in the middle of a walk is not disturbed.
    std::vector<int32_t> zoneStart = std::move(tables.zoneStart);
    tables = DeepSkyTables();
    tables.zoneStart = std::move(zoneStart);
    ForgetDeepSkyCommonNames();
}

std::span<const int32_t> ZoneStartTable() {
    return Tables().zoneStart;
}

// ---- Reader ----

bool CDeepSkyReader::Open() {
    // A failure at a later step leaves the earlier ones done; calling Open again repeats only what
    // is still lacking.
    return LoadZoneTable() && MapRecords() && MapNames();
}

bool CDeepSkyReader::MapRecords() {
    if (m_Records.IsOpen()) return true;
    if (!MapDeepSkyFile(kDeepSkyRecordFile, m_Records)) return false;
    // Only whole records count. The cap at INT32_MAX keeps each number within the int32_t used for
    // record numbers.
    const size_t count = m_Records.Size() / kDeepSkyRecordSize;
    m_RecordCount = static_cast<int32_t>(std::min<size_t>(count, INT32_MAX));
    return true;
}

bool CDeepSkyReader::MapNames() {
    if (m_Names.IsOpen()) return true;
    return MapDeepSkyFile(kDeepSkyNameFile, m_Names);
}

void CDeepSkyReader::Close() {
    m_Records.Close();
    m_Names.Close();
    m_RecordCount = 0;
    // Ends the current run, so its bounds are not applied to a file mapped later. The selected
    // zones and m_ZonePos survive; after reopening, call Rewind or SelectZones to start from the
    // first zone.
    m_InZone = false;
}

void CDeepSkyReader::SelectZones(double raMin, double raMax, double decMin, double decMax) {
    m_Zones.clear();
    // Clearing and rewinding come before the check of the bounds, so a refused window leaves an
    // empty selection and not the previous one.
    Rewind();
    if (!std::isfinite(raMin) || !std::isfinite(raMax) || !std::isfinite(decMin) || !std::isfinite(decMax))
        return;
    const int64_t raLow = ToArcsec(raMin);
    const int64_t raHigh = ToArcsec(raMax);
    const int64_t decLow = ToArcsec(decMin);
    const int64_t decHigh = ToArcsec(decMax);
    // Bounds are not reduced to one turn, so a window across 0 h has to arrive as raMin > raMax.
    const bool wrap = raLow > raHigh;

    // The bands from the one holding decMax down to the one holding decMin. Division truncates
    // toward zero, so a bound on an exact negative multiple of ten degrees starts and ends one
    // band further south than the band it touches; DeepSkyZoneOf files such objects there.
    int64_t first = 24 * (8 - decHigh / kArcsecPerBand) + (decHigh < 0 ? 24 : 0);
    // For declinations +35 to +45 the quotients are 3 and 4, so z runs from 96 to 143: bands 4 and
    // 5, which cover +50 down to +30. A decMax of +90 can give -24 and a decMin of -90 can give
    // 456, hence the limits 0 and kDeepSkyZoneCount.
    if (first < 0) first = 0;
    int64_t end = 24 * (9 - decLow / kArcsecPerBand) + (decLow < 0 ? 24 : 0);
    if (end > kDeepSkyZoneCount) end = kDeepSkyZoneCount;

    for (int64_t z = first; z < end; ++z) {
        const int64_t band = z / 24;
        const int64_t hour = z % 24;
        const int64_t bandTop = (90 - 10 * band) * 3600;
        const int64_t bandBottom = (80 - 10 * band) * 3600;
        const int64_t hourLow = hour * kArcsecPerHour;
        const int64_t hourHigh = hourLow + kArcsecPerHour;
        bool raOverlap;
        // A wrapped window is two pieces, raLow to the full circle and 0 to raHigh. From 350 to 10
        // degrees (1260000 to 36000 arcseconds), hour 23 meets the first piece as its upper edge
        // is 1296000, hour 0 meets the second, and hours 1 to 22 meet neither.
        if (wrap)
            raOverlap =
                (hourHigh >= raLow && hourLow <= kArcsecFullCircle) || (hourHigh >= 0 && hourLow <= raHigh);
        else
            raOverlap = hourHigh >= raLow && hourLow <= raHigh;
        // The comparisons include the edges, so a window that just touches a zone border takes the
        // zones on both sides. Next does not test positions: records outside the window but inside
        // its zones are returned too.
        const bool decOverlap = bandTop >= decLow && bandBottom <= decHigh;
        if (raOverlap && decOverlap) m_Zones.push_back(static_cast<int32_t>(z));
    }
}

const DeepSkyRecord* CDeepSkyReader::Next() {
    const std::span<const int32_t> zoneStart = ZoneStartTable();
    if (zoneStart.empty() || !m_Records.IsOpen()) return nullptr;
    for (;;) {
        if (!m_InZone) {
            // Parking m_ZonePos at the list size makes further calls return null until Rewind or
            // SelectZones.
            if (m_ZonePos + 1 >= static_cast<int32_t>(m_Zones.size())) {
                m_ZonePos = static_cast<int32_t>(m_Zones.size());
                return nullptr;
            }
            ++m_ZonePos;
            const int32_t zone = m_Zones[static_cast<size_t>(m_ZonePos)];
            // A zone table that promises more records than DeepSky.dat holds is cut to the file.
            m_ZoneFirst = std::min(zoneStart[static_cast<size_t>(zone)], m_RecordCount);
            // With 100 records in the file, a zone listed as 95 to 120 yields 95 to 99, and one
            // starting at 110 becomes 100 to 100 and is skipped as empty. LoadZoneTable has
            // already refused negative starts, so the byte offset below cannot be negative.
            m_ZoneEnd = std::min(zoneStart[static_cast<size_t>(zone) + 1], m_RecordCount);
            if (m_ZoneFirst >= m_ZoneEnd) continue;  // an empty zone yields nothing
            m_Current = m_ZoneFirst;
            m_InZone = true;
        }
        const int32_t number = m_Current++;
        // The zone is closed as its last record is taken: for a run of 10 to 12, the call that
        // returns 11 moves m_Current to 12, and the next call looks for another zone.
        if (m_Current >= m_ZoneEnd) m_InZone = false;
        const uint8_t* p = m_Records.Data() + static_cast<size_t>(number) * kDeepSkyRecordSize;
        // The same member is reused for each record, so it is reset to keep values of the previous
        // record from showing through.
        m_Record = DeepSkyRecord();
        DecodeRecord(std::span<const uint8_t>(p, kDeepSkyRecordSize), m_Record,
                     DeepSkyRecordFields<CFieldReaderIo>);
        m_CurrentNumber = number;
        return &m_Record;
    }
}

std::string CDeepSkyReader::GetNameSlot(int64_t slot) const {
    if (!m_Names.IsOpen() || slot < 0) return std::string();
    // Only whole slots are counted; a cut-off slot at the end of the file reads as outside it.
    const uint64_t slots = m_Names.Size() / kNameSlotSize;
    if (static_cast<uint64_t>(slot) >= slots) return std::string();
    return SlotText(m_Names.Data() + static_cast<size_t>(slot) * kNameSlotSize, kNameSlotSize);
}

std::vector<std::string> CDeepSkyReader::GetNames(const DeepSkyRecord& record) const {
    std::vector<std::string> names;
    if (!m_Names.IsOpen() || record.NameCount <= 0 || record.FirstName < 0) return names;
    const int64_t slots = static_cast<int64_t>(m_Names.Size() / kNameSlotSize);
    // The sum is made in 64 bits because both terms come from the file and could overflow an
    // int32_t. With FirstName 10, NameCount 3 and 12 slots in the file, slots 10 and 11 are
    // returned.
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(record.FirstName) + record.NameCount, slots);
    for (int64_t slot = record.FirstName; slot < last; ++slot)
        names.push_back(GetNameSlot(slot));
    return names;
}

std::string CDeepSkyReader::GetFirstName(const DeepSkyRecord& record) const {
    if (record.NameCount <= 0) return std::string();
    return GetNameSlot(record.FirstName);
}

bool CDeepSkyReader::ReadRecord(int32_t n, DeepSkyRecord& record) {
    if (n < 0) return false;
    std::vector<uint8_t> bytes;
    // Reads just this record's bytes, so it works without an open reader. The offset is computed
    // in 64 bits, and a number past the end fails in the range read.
    if (!ReadDeepSkyFileRange(kDeepSkyRecordFile, static_cast<uint64_t>(n) * kDeepSkyRecordSize,
                              kDeepSkyRecordSize, bytes))
        return false;
    return DecodeRecord(bytes, record, DeepSkyRecordFields<CFieldReaderIo>);
}

int32_t CDeepSkyReader::FindRecord(const std::string& name, int type) {
    std::string key = name;
    // The index is compared byte by byte, so the name must first be brought to the form its keys
    // have.
    MakeSearchKey(key);

    int32_t found = -1;
    {
        CCatalogFile index;
        if (!MapDeepSkyFile(kDeepSkyNameIndexFile, index)) return -1;
        // An empty or short index is an index of no entries: hi starts at -1.
        const int64_t count = static_cast<int64_t>(index.Size() / kNameIndexEntrySize);
        int64_t lo = 0;
        int64_t hi = count - 1;
        while (lo <= hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            const uint8_t* entry = index.Data() + static_cast<size_t>(mid) * kNameIndexEntrySize;
            // Byte order: std::string compares as unsigned char.
            const int order = key.compare(SlotText(entry, kNameKeySize));
            // Among equal keys the first one met wins, and the type test further down applies to
            // that entry alone. The record number follows the kNameKeySize bytes of key text.
            if (order == 0) {
                found = LoadI32(entry + kNameKeySize);
                break;
            }
            if (order < 0)
                hi = mid - 1;
            else
                lo = mid + 1;
        }
    }
    if (found < 0) return -1;
    // The record must exist, and be of the asked type when one is given.
    DeepSkyRecord record;
    if (!ReadRecord(found, record)) return -1;
    if (type != 0 && !TypeMatches(record, type)) return -1;
    return found;
}

bool CDeepSkyReader::GetPopularName(int32_t n, std::string& name) {
    name.clear();
    if (!LoadPopularNameIndex()) return false;
    const PopularNameEntry* entry = FindByRecord(Tables().popular, n);
    if (!entry) return false;
    name = entry->Name;
    return true;
}

int32_t CDeepSkyReader::GetShapeOffset(int32_t n) {
    // Gives -1 alike for an index that cannot be loaded, an empty one and a record without an
    // entry.
    if (!LoadShapeIndex() || Tables().shapes.empty()) return -1;
    const ShapeIndexEntry* entry = FindByRecord(Tables().shapes, n);
    return entry ? entry->Offset : -1;
}

// ---- Small helpers ----

int32_t SearchDetailIndex(int32_t key, const DetailIndexEntry* entries, int64_t count) {
    // Needs entries ascending by Record. With Records 5, 9 and 20 and key 20, mid is 1, then lo
    // becomes 2 and the third entry matches. A count of 0 skips the loop.
    int64_t lo = 0;
    int64_t hi = count - 1;
    while (lo <= hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        const DetailIndexEntry& entry = entries[mid];
        if (key == entry.Record) return entry.DetailRecord;
        if (key < entry.Record)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

int32_t SearchDetailIndex(int32_t key, std::span<const uint8_t> indexBytes) {
    int64_t lo = 0;
    int64_t hi = static_cast<int64_t>(indexBytes.size() / kDetailIndexEntrySize) - 1;
    while (lo <= hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        // Entries are decoded in place, Record in bytes 0 to 3 and DetailRecord in bytes 4 to 7,
        // so the mapped bytes need no copy and no alignment.
        const uint8_t* entry = indexBytes.data() + static_cast<size_t>(mid) * kDetailIndexEntrySize;
        const int32_t record = LoadI32(entry);
        if (key == record) return LoadI32(entry + 4);
        if (key < record)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

bool TypeMatches(const DeepSkyRecord& record, int type) {
    return type == 0 || type == record.Type;
}
