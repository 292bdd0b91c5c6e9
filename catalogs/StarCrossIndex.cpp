/*
 * Translates between Tycho-2 stars and their numbers in other catalogues by binary search in
 * sorted index files. Lookups that start from a Tycho-2 record mostly turn its index into an
 * identifier with RecordId and search a file sorted by identifier; the opposite direction searches
 * a second file sorted by the foreign number. The GCVS and WDS files are keyed by record index
 * instead and need no identifier. Entries are read straight from the mapped file, so values are
 * copied out before the local CCatalogFile goes away. An unusable file and an absent entry give
 * the same result: -1, false or kNoTycho2Id.
 */
#include "StarCrossIndex.h"

#include "StarFileAccess.h"

#include <vector>

using namespace starfiles;

namespace {

// Maps the index file and binary-searches it; the entry (inside file's mapping) or null.
template <class Key, class KeyOf>
const uint8_t* SearchIndex(const char* path, CCatalogFile& file, size_t entrySize, const Key& key,
                           KeyOf keyOf) {
    // The caller supplies the file object because the returned pointer leads into its mapping; it
    // must outlive every read of the entry.
    if (!MapDataFile(path, file)) return nullptr;
    const int64_t count = EntryCount(file.Size(), entrySize);
    if (count <= 0) return nullptr;
    const int64_t at = BinarySearch(file.Data(), count, entrySize, key, keyOf);
    // The search yields an entry number, which is scaled to a byte offset here.
    return at < 0 ? nullptr : file.Data() + static_cast<size_t>(at) * entrySize;
}

Tycho2Id IdOfEntry(const uint8_t* p) {
    return LoadI64(p);
}

// The Tycho2Id of a Tycho2.dat record, or -1 when the record does not exist.
Tycho2Id RecordId(int recordIndex) {
    if (recordIndex < 0) return kNoTycho2Id;
    // The catalogue has to be open before record bytes can be fetched, and a lookup may be the
    // first use of it.
    OpenTycho2Catalog();
    const uint8_t* record = Tycho2RecordBytes(recordIndex);
    return record ? Tycho2RecordId(record) : kNoTycho2Id;
}

// t2*.idx with one int32 number after the identifier.
int LookupNumber(const char* path, int recordIndex) {
    const Tycho2Id id = RecordId(recordIndex);
    if (id == kNoTycho2Id) return -1;
    CCatalogFile file;
    const uint8_t* e = SearchIndex(path, file, kCrossIndexEntrySize, id, IdOfEntry);
    // The number follows the 8-byte identifier.
    return e ? LoadI32(e + 8) : -1;
}

// *.idx sorted by an int32 number after the identifier.
Tycho2Id FindByNumber(const char* path, int number) {
    CCatalogFile file;
    // The entry layout is the same as in LookupNumber, but the file is sorted by the number at
    // offset 8, so that is the search key.
    const uint8_t* e = SearchIndex(path, file, kCrossIndexEntrySize, static_cast<int32_t>(number),
                                   [](const uint8_t* p) { return LoadI32(p + 8); });
    return e ? IdOfEntry(e) : kNoTycho2Id;
}

// On failure zone and number are left untouched, so the caller must check the result.
bool LookupZoneNumber(const char* path, int recordIndex, int16_t& zone, int16_t& number) {
    const Tycho2Id id = RecordId(recordIndex);
    if (id == kNoTycho2Id) return false;
    CCatalogFile file;
    const uint8_t* e = SearchIndex(path, file, kCrossIndexEntrySize, id, IdOfEntry);
    if (!e) return false;
    zone = LoadI16(e + 8);
    number = LoadI16(e + 10);
    return true;
}

Tycho2Id FindByZoneNumber(const char* path, int zone, int number) {
    CCatalogFile file;
    // The wanted pair and each entry go through the same CdSortKey, and the file must be sorted by
    // that unsigned key, or the search misses entries.
    const uint8_t* e =
        SearchIndex(path, file, kCrossIndexEntrySize, CdSortKey(zone, number),
                    [](const uint8_t* p) { return CdSortKey(LoadI16(p + 8), LoadI16(p + 10)); });
    return e ? IdOfEntry(e) : kNoTycho2Id;
}

}  // namespace

uint32_t BdSortKey(int zone, int number, char suffix) {
    // Zone in the top 8 bits, number in the middle 16, suffix in the low 8. Zone 5, number 1000,
    // suffix 'a' gives 83886080 + 256000 + 97 = 84142177. A number above 65535 would run into the
    // zone. The arithmetic wraps, so zones -5 and 251 share a key.
    return static_cast<uint32_t>(zone) * (1u << 24) + static_cast<uint32_t>(number) * (1u << 8) +
           static_cast<uint8_t>(suffix);
}

uint32_t CdSortKey(int zone, int number) {
    // A negative zone wraps to the upper half of the unsigned range: zone -23 with number 100
    // gives 4293460068. Zone -24 therefore sorts before -23, and both sort after the zones from 0
    // up.
    return static_cast<uint32_t>(zone) * (1u << 16) + static_cast<uint32_t>(number);
}

int LookupHdNumber(int recordIndex) {
    return LookupNumber(kHdIndexFiles.FromTycho2, recordIndex);
}
int LookupHipNumber(int recordIndex) {
    return LookupNumber(kHipIndexFiles.FromTycho2, recordIndex);
}
int LookupPpmNumber(int recordIndex) {
    return LookupNumber(kPpmIndexFiles.FromTycho2, recordIndex);
}
int LookupSaoNumber(int recordIndex) {
    return LookupNumber(kSaoIndexFiles.FromTycho2, recordIndex);
}
int LookupHrNumber(int recordIndex) {
    return LookupNumber(kHrIndexFiles.FromTycho2, recordIndex);
}

bool LookupBdNumber(int recordIndex, int16_t& zone, int16_t& number, char& suffix) {
    const Tycho2Id id = RecordId(recordIndex);
    if (id == kNoTycho2Id) return false;
    CCatalogFile file;
    const uint8_t* e = SearchIndex(kBdIndexFiles.FromTycho2, file, kCrossIndexEntrySize, id, IdOfEntry);
    if (!e) return false;
    // The zone is a single unsigned byte here, so it comes back as 0 to 255; the suffix sits
    // between it and the number.
    zone = e[8];
    suffix = static_cast<char>(e[9]);
    number = LoadI16(e + 10);
    return true;
}

bool LookupCdNumber(int recordIndex, int16_t& zone, int16_t& number) {
    return LookupZoneNumber(kCdIndexFiles.FromTycho2, recordIndex, zone, number);
}
bool LookupCpdNumber(int recordIndex, int16_t& zone, int16_t& number) {
    return LookupZoneNumber(kCpdIndexFiles.FromTycho2, recordIndex, zone, number);
}

bool LookupGcvsDesignation(int recordIndex, int& constellation, char& component, int16_t& numberCode) {
    // The file is keyed by the record index itself, so the star catalogue need not be opened.
    if (recordIndex < 0) return false;
    CCatalogFile file;
    const uint8_t* e =
        SearchIndex(kTycho2GcvsIndexFile, file, kRecordIndexEntrySize, static_cast<int32_t>(recordIndex),
                    [](const uint8_t* p) { return LoadI32(p); });
    if (!e) return false;
    constellation = e[4];
    component = static_cast<char>(e[5]);
    numberCode = LoadI16(e + 6);
    return true;
}

int LookupWdsRecord(int recordIndex) {
    if (recordIndex < 0) return -1;
    CCatalogFile file;
    // These entries hold the WDS record number first and the Tycho-2 record index at offset 4, by
    // which the file is sorted.
    const uint8_t* e =
        SearchIndex(kTycho2WdsIndexFile, file, kRecordIndexEntrySize, static_cast<int32_t>(recordIndex),
                    [](const uint8_t* p) { return LoadI32(p + 4); });
    if (!e) return -1;
    const int32_t wdsIndex = LoadI32(e);
    // Any negative stored number is reduced to -1, the same answer as for no entry.
    return wdsIndex >= 0 ? wdsIndex : -1;
}

Tycho2Id FindTychoByHd(int number) {
    return FindByNumber(kHdIndexFiles.ToTycho2, number);
}
Tycho2Id FindTychoByHip(int number) {
    return FindByNumber(kHipIndexFiles.ToTycho2, number);
}
Tycho2Id FindTychoByPpm(int number) {
    return FindByNumber(kPpmIndexFiles.ToTycho2, number);
}
Tycho2Id FindTychoBySao(int number) {
    return FindByNumber(kSaoIndexFiles.ToTycho2, number);
}
Tycho2Id FindTychoByHr(int number) {
    return FindByNumber(kHrIndexFiles.ToTycho2, number);
}

Tycho2Id FindTychoByBd(int zone, int number, char suffix) {
    CCatalogFile file;
    // The key takes the suffix last, although it is stored before the number in the entry. The
    // zone byte is read unsigned, which the wrapping in BdSortKey matches to a negative zone
    // argument.
    const uint8_t* e = SearchIndex(
        kBdIndexFiles.ToTycho2, file, kCrossIndexEntrySize, BdSortKey(zone, number, suffix),
        [](const uint8_t* p) { return BdSortKey(p[8], LoadI16(p + 10), static_cast<char>(p[9])); });
    return e ? IdOfEntry(e) : kNoTycho2Id;
}

Tycho2Id FindTychoByCd(int zone, int number) {
    return FindByZoneNumber(kCdIndexFiles.ToTycho2, zone, number);
}
Tycho2Id FindTychoByCpd(int zone, int number) {
    return FindByZoneNumber(kCpdIndexFiles.ToTycho2, zone, number);
}

// Returns a Tycho-2 record index, unlike the other reverse searches, which return an identifier.
int FindTychoByGcvs(int constellation, int numberCode) {
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(kTycho2GcvsIndexFile, bytes)) return -1;
    const int64_t count = EntryCount(bytes.size(), kRecordIndexEntrySize);
    // The file is ordered by record index, not by designation, so it is scanned from the start.
    // The component is not compared: if several stars share a designation, the one with the lowest
    // record index is returned.
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes.data() + static_cast<size_t>(i) * kRecordIndexEntrySize;
        if (p[4] == constellation && LoadI16(p + 6) == numberCode) {
            const int32_t index = LoadI32(p);
            return index >= 0 ? index : -1;
        }
    }
    return -1;
}
