/*
 * Gives access to the Tycho-2 star records, mapped from disk, and to the star labels and proper
 * names, read into memory. One process-wide state holds the region index, the mapping and both
 * name tables until they are freed. A lookup goes from star id through the id index file to a
 * record number and then to the mapped bytes, while a pass over the sky walks regions with the
 * iterator, which relies on each region running from bright to faint. Record pointers last only as
 * long as the mapping, and searches by Bayer letter or Flamsteed number see only labels already
 * loaded.
 */
#include "Tycho2Catalog.h"

#include "RegionBoundaries.h"
#include "StarFileAccess.h"

#include <algorithm>
#include <vector>

using namespace starfiles;

namespace {

// Process-wide state: loaded at most once, kept until FreeTycho2Tables.
struct Tycho2State {
    std::vector<Tycho2Region> regions;  // 9538 entries when loaded
    CCatalogFile data;                  // Tycho2.dat
    int recordCount = 0;
    bool mapped = false;
    std::vector<StarLabelEntry> labels;
    bool labelsLoaded = false;
    std::vector<StarNameEntry> names;
    bool namesLoaded = false;
};

Tycho2State& State() {
    static Tycho2State state;
    return state;
}

// One entry more than there are regions, so that the last region too can end where the next entry
// starts.
constexpr int kRegionEntries = kStarRegionCount + 1;

// A star's label: its first entry. A star may have further entries after it, each another of its
// designations (a second constellation's, a form another list gives), which name it in searches
// but are never shown.
const StarLabelEntry* FindLabel(Tycho2Id id) {
    const auto& labels = State().labels;
    // This needs the labels in ascending order of id, which the file must supply, as LoadLabels
    // does not sort. Among equal ids lower_bound lands on the first, the one to be shown.
    const auto at = std::lower_bound(labels.begin(), labels.end(), id,
                                     [](const StarLabelEntry& e, Tycho2Id key) { return e.Id < key; });
    return at != labels.end() && at->Id == id ? &*at : nullptr;
}

const StarNameEntry* FindName(Tycho2Id id) {
    const auto& names = State().names;
    // A binary search over names in ascending order of id, again as the file gives them. The
    // bounds are signed so that hi can reach -1, for an empty table or an id below the first.
    int64_t lo = 0;
    int64_t hi = static_cast<int64_t>(names.size()) - 1;
    while (lo <= hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        const Tycho2Id key = names[static_cast<size_t>(mid)].Id;
        if (id == key) return &names[static_cast<size_t>(mid)];
        if (id < key)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

bool LoadLabels() {
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(kStarLabelFile, bytes)) return false;
    const int64_t count = EntryCount(bytes.size(), kStarLabelEntrySize);
    if (count < 0) return false;
    // Filled aside and moved into the state only when complete, so a failed load leaves the state
    // as it was.
    std::vector<StarLabelEntry> labels(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes.data() + static_cast<size_t>(i) * kStarLabelEntrySize;
        StarLabelEntry& e = labels[static_cast<size_t>(i)];
        e.Id = LoadI64(p);
        e.Constellation = p[8];
        e.Flamsteed = p[9];
        e.BayerLetter = p[10];
        e.BayerSuperscript = p[11];
    }
    State().labels = std::move(labels);
    State().labelsLoaded = true;
    return true;
}

bool LoadNames() {
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(kStarProperNameFile, bytes)) return false;
    const int64_t count = EntryCount(bytes.size(), kStarNameEntrySize);
    if (count < 0) return false;
    std::vector<StarNameEntry> names(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes.data() + static_cast<size_t>(i) * kStarNameEntrySize;
        names[static_cast<size_t>(i)].Id = LoadI64(p);
        names[static_cast<size_t>(i)].Name = LoadFixedText(p + 8, kStarNameFieldSize);
    }
    State().names = std::move(names);
    State().namesLoaded = true;
    return true;
}

}  // namespace

// Fields are read one by one at fixed offsets, not through a struct laid over the bytes:
// RadialVelocity ends at byte 33, so the four bytes of Flags start at 34, where a struct would
// normally have padding.
Tycho2Record DecodeTycho2Record(const uint8_t* p) {
    Tycho2Record r;
    r.Tyc1 = LoadI16(p);
    r.Tyc2 = LoadU16(p + 2);
    r.Magnitude = LoadI16(p + 4);
    r.ColourIndex = LoadI16(p + 6);
    r.RA = LoadI32(p + 8);
    r.Dec = LoadI32(p + 12);
    r.PmRA = LoadF32(p + 16);
    r.PmDec = LoadF32(p + 20);
    r.Parallax = LoadF32(p + 24);
    r.ParallaxError = LoadF32(p + 28);
    r.RadialVelocity = LoadI16(p + 32);
    r.Flags = LoadU32(p + 34);
    return r;
}

// Lets the iterator test a record against the limit without decoding the rest.
int16_t Tycho2RecordMagnitude(const uint8_t* p) {
    return LoadI16(p + 4);
}

Tycho2Id Tycho2RecordId(const uint8_t* p) {
    // Tyc3 has no field of its own; it sits in the flag bits under the mask.
    return MakeTycho2Id(LoadI16(p), LoadU16(p + 2), static_cast<int>(LoadU32(p + 34) & Tycho2FlagTyc3Mask));
}

bool OpenTycho2Catalog() {
    // The name tables are loaded even when the star data failed to open, and their own failure
    // does not show in the result.
    const bool data = OpenTycho2Data();
    LoadStarNameTables();
    return data;
}

bool OpenTycho2Data() {
    if (!LoadTycho2RegionIndex()) return false;
    return MapTycho2Data();
}

bool LoadTycho2RegionIndex() {
    Tycho2State& s = State();
    if (!s.regions.empty()) return true;
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(kTycho2RegionIndexFile, bytes)) return false;
    if (bytes.size() != kTycho2RegionFileSize) return false;
    std::vector<Tycho2Region> regions(kRegionEntries);
    for (int k = 0; k < kRegionEntries; ++k) {
        const uint8_t* p = bytes.data() + static_cast<size_t>(k) * kTycho2RegionEntrySize;
        regions[static_cast<size_t>(k)] = {LoadI32(p), LoadI16(p + 4)};
        // Region k ends where region k + 1 starts: the starts must not go backwards.
        const int32_t previous = k == 0 ? 0 : regions[static_cast<size_t>(k - 1)].FirstRecord;
        // With 0 taken as the value before the first entry, a negative start is refused as well.
        // Equal starts are allowed and mean an empty region.
        if (regions[static_cast<size_t>(k)].FirstRecord < previous) return false;
    }
    // A mapping made before the index was known must hold what the index now claims.
    if (s.mapped && regions.back().FirstRecord > s.recordCount) return false;
    // The index is stored only after the checks above, so a filled vector can serve as the sign
    // that it is loaded.
    s.regions = std::move(regions);
    return true;
}

bool MapTycho2Data() {
    Tycho2State& s = State();
    if (s.mapped) return true;
    if (!MapDataFile(kTycho2DataFile, s.data, true)) return false;
    const int64_t count = EntryCount(s.data.Size(), kTycho2RecordSize);
    // The last index entry is the end of the last region, so it must not exceed the record count.
    // If the index is not loaded yet, LoadTycho2RegionIndex makes this check later. The INT32_MAX
    // bound makes the cast to int below exact.
    const bool fits =
        count >= 0 && count <= INT32_MAX && (s.regions.empty() || s.regions.back().FirstRecord <= count);
    if (!fits) {
        s.data.Close();
        return false;
    }
    s.recordCount = static_cast<int>(count);
    s.mapped = true;
    return true;
}

bool LoadStarNameTables() {
    Tycho2State& s = State();
    // Without labels the names are not tried. True means that both tables are loaded.
    if (!s.labelsLoaded && !LoadLabels()) return false;
    if (!s.namesLoaded) LoadNames();
    return s.namesLoaded;
}

// Pointers from Tycho2RecordBytes and an iterator's position are invalid after this. The region
// index stays, so a later mapping is checked against it.
void UnmapTycho2Data() {
    Tycho2State& s = State();
    s.data.Close();
    s.mapped = false;
    s.recordCount = 0;
}

void FreeStarNameTables() {
    Tycho2State& s = State();
    // clear alone keeps the capacity; shrink_to_fit asks for the memory to be given back.
    s.labels.clear();
    s.labels.shrink_to_fit();
    s.labelsLoaded = false;
    s.names.clear();
    s.names.shrink_to_fit();
    s.namesLoaded = false;
}

void FreeTycho2Tables() {
    UnmapTycho2Data();
    Tycho2State& s = State();
    s.regions.clear();
    s.regions.shrink_to_fit();
    FreeStarNameTables();
    ReleaseMappedDataFiles();
}

bool IsTycho2Mapped() {
    return State().mapped;
}

int Tycho2RecordCount() {
    return State().mapped ? State().recordCount : 0;
}

// The pointer leads into the mapping and is not a copy. An index of -1, as FindTycho2Record gives
// for no star, yields nullptr, so the two can be chained.
const uint8_t* Tycho2RecordBytes(int index) {
    const Tycho2State& s = State();
    if (!s.mapped || index < 0 || index >= s.recordCount) return nullptr;
    return s.data.Data() + static_cast<size_t>(index) * kTycho2RecordSize;
}

bool GetTycho2Record(int index, Tycho2Record& record) {
    const uint8_t* p = Tycho2RecordBytes(index);
    if (!p) return false;
    record = DecodeTycho2Record(p);
    return true;
}

int Tycho2RecordIndex(const uint8_t* record) {
    // The reverse of Tycho2RecordBytes; the pointer must come from the present mapping, or the
    // distance means nothing.
    return static_cast<int>((record - State().data.Data()) / static_cast<std::ptrdiff_t>(kTycho2RecordSize));
}

// A view of the state's own vector, empty before loading and no longer valid once the tables are
// freed.
std::span<const Tycho2Region> Tycho2RegionIndex() {
    return State().regions;
}

// Gives one record per call, no fainter than limit, and nullptr at the end. The position is kept
// in the iterator between calls, so a pass must use the same regions and limit throughout.
const uint8_t* Tycho2RegionIterator::Next(int limit, std::span<const int16_t> regions) {
    const Tycho2State& s = State();
    if (!s.mapped || s.regions.empty()) return nullptr;
    const uint8_t* base = s.data.Data();
    while (!m_inRegion) {
        ++m_cursor;
        if (m_cursor >= static_cast<int>(regions.size())) {
            // Pinned to the end, so that repeated calls after the last region give nullptr again
            // without running the counter up.
            m_cursor = static_cast<int>(regions.size());
            return nullptr;
        }
        const int k = regions[static_cast<size_t>(m_cursor)];
        // Region numbers out of range are skipped. For the last valid k, the k + 1 read below is
        // the extra entry of the index.
        if (k < 0 || k >= kStarRegionCount) continue;
        const Tycho2Region& region = s.regions[static_cast<size_t>(k)];
        // Rejects a region from the index alone, without touching the mapped records.
        if (region.BrightestMagnitude > limit) continue;
        const int32_t first = region.FirstRecord;
        const int32_t end = s.regions[static_cast<size_t>(k) + 1].FirstRecord;
        // A region without records yields nothing; neither does one whose first (brightest)
        // record is fainter than the limit, whatever the index says of it.
        if (first >= end) continue;
        m_current = base + static_cast<size_t>(first) * kTycho2RecordSize;
        if (Tycho2RecordMagnitude(m_current) > limit) continue;
        m_end = base + static_cast<size_t>(end) * kTycho2RecordSize;
        m_inRegion = true;
    }
    const uint8_t* result = m_current;
    m_current += kTycho2RecordSize;
    // Looks ahead to close the region early: with limit 600 and magnitudes 450, 580 and 610, the
    // call that returns 580 already ends it. The end is tested first, so no magnitude is read
    // beyond the region.
    if (m_current >= m_end || Tycho2RecordMagnitude(m_current) > limit) m_inRegion = false;
    return result;
}

int FindTycho2Record(Tycho2Id id) {
    CCatalogFile file;
    // Mapped into a local object for this one search, apart from the shared state, so the lookup
    // works even when the star data is not mapped.
    if (!MapDataFile(kTycho2IdIndexFile, file)) return -1;
    const int64_t count = EntryCount(file.Size(), kTycho2IdEntrySize);
    if (count <= 0) return -1;
    const auto entryAt = [](const uint8_t* p) {
        Tycho2IdEntry e;
        e.Tyc1 = LoadI16(p);
        e.Tyc2 = LoadI16(p + 2);
        e.Tyc3 = LoadI16(p + 4);
        e.RecordIndex = LoadI32(p + 6);
        return e;
    };
    // The entries must be in ascending order of id; the callback decodes just those the search
    // probes.
    const int64_t at = BinarySearch(file.Data(), count, kTycho2IdEntrySize, id,
                                    [&entryAt](const uint8_t* p) { return entryAt(p).Id(); });
    if (at < 0) return -1;
    const int32_t index = entryAt(file.Data() + static_cast<size_t>(at) * kTycho2IdEntrySize).RecordIndex;
    if (index < 0) return -1;
    // The record count is known only while the data is mapped; otherwise GetTycho2Record checks
    // the range when the index is used.
    if (State().mapped && index >= State().recordCount) return -1;
    return index;
}

// The labels are ordered by star, not by designation, so each entry is looked at and the first
// match wins. A star's further entries count too, and the superscript must match exactly.
Tycho2Id FindStarByBayer(int letter, int superscript, int constellation) {
    for (const StarLabelEntry& e : State().labels)
        if (e.Constellation == constellation && e.BayerLetter == letter && e.BayerSuperscript == superscript)
            return e.Id;
    return kNoTycho2Id;
}

// Collects just the entries with a superscript, in table order; the result is empty when there are
// none.
std::vector<StarLabelEntry> FindStarBayerComponents(int letter, int constellation) {
    std::vector<StarLabelEntry> components;
    for (const StarLabelEntry& e : State().labels)
        if (e.Constellation == constellation && e.BayerLetter == letter && e.BayerSuperscript != 0)
            components.push_back(e);
    return components;
}

Tycho2Id FindStarByFlamsteed(int number, int constellation) {
    // A Flamsteed number of 0 marks a label without one; it names no star.
    if (number <= 0) return kNoTycho2Id;
    // The stored number is a single byte, so a number above 255 matches nothing.
    for (const StarLabelEntry& e : State().labels)
        if (e.Constellation == constellation && e.Flamsteed == number) return e.Id;
    return kNoTycho2Id;
}

Tycho2Id FindStarByProperName(const std::string& text) {
    // Every designation a name box or a list file holds is tried as a proper name first: the
    // lengths tell most names apart without a call.
    for (const StarNameEntry& e : State().names)
        if (e.Name.size() == text.size() && EqualsNoCase(e.Name, text)) return e.Id;
    return kNoTycho2Id;
}

std::vector<Tycho2Id> FindStarsByProperName(const std::string& text) {
    // Loads the names on demand, unlike FindStarByProperName, which searches only what is loaded.
    // If loading fails the table stays empty, and so does the result.
    if (!State().namesLoaded) LoadNames();
    std::vector<Tycho2Id> stars;
    for (const StarNameEntry& e : State().names)
        if (e.Name.size() == text.size() && EqualsNoCase(e.Name, text)) stars.push_back(e.Id);
    return stars;
}

std::vector<std::string> StarProperNames() {
    if (!State().namesLoaded) LoadNames();
    std::vector<std::string> names;
    names.reserve(State().names.size());
    for (const StarNameEntry& e : State().names)
        names.push_back(e.Name);
    return names;
}

bool GetStarProperName(Tycho2Id id, std::string& text) {
    const StarNameEntry* e = FindName(id);
    // The text is replaced in either case, so a star without a name leaves it empty and not at its
    // old value.
    text = e ? e->Name : std::string();
    return e != nullptr;
}

bool GetStarLabel(Tycho2Id id, uint8_t& letter, uint8_t& superscript, uint8_t& flamsteed,
                  uint8_t& constellation) {
    const StarLabelEntry* e = FindLabel(id);
    // The outputs are set even when there is no label: letter and constellation become 255,
    // superscript and Flamsteed number 0.
    letter = e ? e->BayerLetter : 255;
    superscript = e ? e->BayerSuperscript : 0;
    flamsteed = e ? e->Flamsteed : 0;
    constellation = e ? e->Constellation : 255;
    return e != nullptr;
}
