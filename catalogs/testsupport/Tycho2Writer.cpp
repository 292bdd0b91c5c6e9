/*
 * Turns Tycho-2 stars, the region boundaries and the star cross-indexes into byte buffers and
 * saves each one with SaveDataFile. CTycho2Writer collects records; Build checks them, sorts them
 * into file order and maps each identifier to its position. The methods that produce its three
 * files read that order, so Build has to succeed before their output means anything, and Save sees
 * to this when it has not been done. The cross-index functions hold no state: they take their
 * entries by value, sort that copy by the key of the file and write fixed-width fields.
 */
#include "Tycho2Writer.h"

#include "DataFileWriter.h"

#include <algorithm>
#include <limits>

namespace {

// Indexed by the value of StarNumberCatalog, so the rows must stay in the order of its
// enumerators. Column 0 is the file sorted by identifier, column 1 the one sorted by number.
const char* const kNumberFiles[][2] = {
    {kHdIndexFiles.FromTycho2, kHdIndexFiles.ToTycho2},
    {kHipIndexFiles.FromTycho2, kHipIndexFiles.ToTycho2},
    {kPpmIndexFiles.FromTycho2, kPpmIndexFiles.ToTycho2},
    {kSaoIndexFiles.FromTycho2, kSaoIndexFiles.ToTycho2},
    {kHrIndexFiles.FromTycho2, kHrIndexFiles.ToTycho2},
};

// Rows follow DurchmusterungCatalog in the same way; reordering only one of the two would send a
// catalogue's entries to another catalogue's files.
const char* const kDurchmusterungFiles[][2] = {
    {kBdIndexFiles.FromTycho2, kBdIndexFiles.ToTycho2},
    {kCdIndexFiles.FromTycho2, kCdIndexFiles.ToTycho2},
    {kCpdIndexFiles.FromTycho2, kCpdIndexFiles.ToTycho2},
};

}  // namespace

// The order and widths of these calls are the record layout: 38 bytes, with no padding between
// fields.
void EncodeTycho2Record(const Tycho2Record& r, CBinaryWriter& out) {
    out.WriteI16(r.Tyc1);
    out.WriteU16(r.Tyc2);
    out.WriteI16(r.Magnitude);
    out.WriteI16(r.ColourIndex);
    out.WriteI32(r.RA);
    out.WriteI32(r.Dec);
    out.WriteF32(r.PmRA);
    out.WriteF32(r.PmDec);
    out.WriteF32(r.Parallax);
    out.WriteF32(r.ParallaxError);
    out.WriteI16(r.RadialVelocity);
    out.WriteU32(r.Flags);
}

bool WriteRegionBoundaries(const std::string& dataRoot, std::span<const RegionBoundary> boundaries,
                           std::string* error) {
    // The entries carry no region number, so only their position tells which region they describe;
    // a table of another length is refused before anything is written.
    if (boundaries.size() != kStarRegionCount)
        return WriterFailure(error, "the region table needs 9537 entries");
    CBinaryWriter out;
    for (const RegionBoundary& b : boundaries) {
        out.WriteI32(b.RAMin);
        out.WriteI32(b.RAMax);
        out.WriteI32(b.DecMin);
        out.WriteI32(b.DecMax);
    }
    return SaveDataFile(dataRoot, "data\\rgnbound.dat", out.Bytes(), error);
}

// Checks, sorts and then indexes, since the positions in m_indexOf hold only for the final order.
// A range error leaves the records as they were added, but a repeated identifier is found after
// the sort, when they have already been reordered.
bool CTycho2Writer::Build(std::string* error) {
    for (const Tycho2Record& r : m_records) {
        if (r.Tyc1 < 1 || r.Tyc1 > kStarRegionCount) return WriterFailure(error, "a TYC1 outside 1..9537");
        // The record file stores TYC2 unsigned, but IdIndexBytes writes it as a signed 16-bit
        // field, so 32767 is the largest value that fits both.
        if (r.Tyc2 > std::numeric_limits<int16_t>::max()) return WriterFailure(error, "a TYC2 above 32767");
    }
    // A smaller magnitude is brighter, so each region starts with its brightest star, which
    // RegionIndexBytes relies on. Region and magnitude pairs (2, 500), (1, 900), (1, 300) become
    // (1, 300), (1, 900), (2, 500); equal pairs keep the order they were added in.
    std::stable_sort(m_records.begin(), m_records.end(), [](const Tycho2Record& a, const Tycho2Record& b) {
        return a.Tyc1 != b.Tyc1 ? a.Tyc1 < b.Tyc1 : a.Magnitude < b.Magnitude;
    });
    // emplace leaves an existing key alone and reports false, which is how a repeated identifier
    // is noticed. Clearing first lets Build run again.
    m_indexOf.clear();
    for (size_t i = 0; i < m_records.size(); ++i)
        if (!m_indexOf.emplace(m_records[i].Id(), static_cast<int>(i)).second)
            return WriterFailure(error, "a Tycho-2 identifier appears twice");
    m_built = true;
    return true;
}

int CTycho2Writer::RecordIndexOf(Tycho2Id id) const {
    const auto it = m_indexOf.find(id);
    return it == m_indexOf.end() ? -1 : it->second;
}

std::vector<uint8_t> CTycho2Writer::DataBytes() const {
    CBinaryWriter out;
    for (const Tycho2Record& r : m_records)
        EncodeTycho2Record(r, out);
    return out.Bytes();
}

// One forward walk over the sorted records: i stops at the first record of the region or, for an
// empty region, where its records would have been. With stars in regions 1, 1 and 3 the starts are
// 0, 2, 2 and then 3 for the later regions, so a region's records run from its own start up to the
// next one.
std::vector<uint8_t> CTycho2Writer::RegionIndexBytes() const {
    CBinaryWriter out;
    size_t i = 0;
    for (int region = 1; region <= kStarRegionCount; ++region) {
        while (i < m_records.size() && m_records[i].Tyc1 < region)
            ++i;
        out.WriteI32(static_cast<int32_t>(i));
        // An empty region gets a brightest magnitude fainter than any limit.
        const bool empty = i == m_records.size() || m_records[i].Tyc1 != region;
        out.WriteI16(empty ? int16_t{9999} : m_records[i].Magnitude);
    }
    // The closing entry gives the last region an end as well, so its size follows from two
    // neighbouring starts like that of the others.
    out.WriteI32(static_cast<int32_t>(m_records.size()));
    out.WriteI16(9999);
    return out.Bytes();
}

// Sorted by identifier, while the last field leads back to the star's place in the region and
// magnitude order. Build has ruled out repeated identifiers, so the position never decides the
// order.
std::vector<uint8_t> CTycho2Writer::IdIndexBytes() const {
    std::vector<std::pair<Tycho2Id, int>> ids;
    ids.reserve(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i)
        ids.emplace_back(m_records[i].Id(), static_cast<int>(i));
    std::sort(ids.begin(), ids.end());
    CBinaryWriter out;
    for (const auto& [id, index] : ids) {
        const Tycho2Record& r = m_records[static_cast<size_t>(index)];
        out.WriteI16(r.Tyc1);
        out.WriteI16(static_cast<int16_t>(r.Tyc2));
        out.WriteI16(static_cast<int16_t>(r.Tyc3()));
        out.WriteI32(index);
    }
    return out.Bytes();
}

// The chain stops at the first failed save; files saved before it stay on disk.
bool CTycho2Writer::Save(const std::string& dataRoot, std::string* error) {
    if (!m_built && !Build(error)) return false;
    return SaveDataFile(dataRoot, kTycho2DataFile, DataBytes(), error) &&
           SaveDataFile(dataRoot, kTycho2RegionIndexFile, RegionIndexBytes(), error) &&
           SaveDataFile(dataRoot, kTycho2IdIndexFile, IdIndexBytes(), error);
}

bool WriteStarLabels(const std::string& dataRoot, std::vector<StarLabelEntry> labels, std::string* error) {
    // Stable, so several labels of one star keep the order in which they were given.
    std::stable_sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
    CBinaryWriter out;
    for (const StarLabelEntry& e : labels) {
        out.WriteI64(e.Id);
        out.WriteU8(e.Constellation);
        out.WriteU8(e.Flamsteed);
        out.WriteU8(e.BayerLetter);
        out.WriteU8(e.BayerSuperscript);
    }
    return SaveDataFile(dataRoot, kStarLabelFile, out.Bytes(), error);
}

bool WriteStarNames(const std::string& dataRoot, std::vector<StarNameEntry> names, std::string* error) {
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
    CBinaryWriter out;
    for (const StarNameEntry& e : names) {
        out.WriteI64(e.Id);
        out.WriteFixedString(e.Name, kStarNameFieldSize);
    }
    return SaveDataFile(dataRoot, kStarProperNameFile, out.Bytes(), error);
}

bool WriteStarNumberIndex(const std::string& dataRoot, StarNumberCatalog catalog,
                          std::vector<StarNumberEntry> entries, std::string* error) {
    const auto& files = kNumberFiles[static_cast<int>(catalog)];
    // Captures entries by reference, so each call writes them in the order the latest sort has
    // left.
    const auto write = [&](const char* path) {
        CBinaryWriter out;
        for (const StarNumberEntry& e : entries) {
            out.WriteI64(e.Id);
            out.WriteI32(e.Number);
        }
        return SaveDataFile(dataRoot, path, out.Bytes(), error);
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.Id < b.Id; });
    if (!write(files[0])) return false;
    // Starts from identifier order and is stable, so stars sharing a number come out by
    // identifier.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.Number < b.Number; });
    return write(files[1]);
}

bool WriteDurchmusterungIndex(const std::string& dataRoot, DurchmusterungCatalog catalog,
                              std::vector<DurchmusterungEntry> entries, std::string* error) {
    const bool bd = catalog == DurchmusterungCatalog::Bd;
    for (const DurchmusterungEntry& e : entries) {
        // A BD zone is stored in one unsigned byte, the others in a signed 16-bit field. The check
        // has to precede the narrowing casts below: a BD zone of 256 would otherwise be stored as
        // 0.
        if (e.Zone < 0 || e.Zone > (bd ? 255 : 32767))
            return WriterFailure(error, "a zone outside its field");
        if (e.Number < INT16_MIN || e.Number > INT16_MAX)
            return WriterFailure(error, "a number outside 16 bits");
    }
    const auto& files = kDurchmusterungFiles[static_cast<int>(catalog)];
    // Only the BD key includes the suffix; CD and CPD entries that differ in nothing else compare
    // equal and stay in identifier order.
    const auto key = [bd](const DurchmusterungEntry& e) {
        return bd ? BdSortKey(e.Zone, e.Number, e.Suffix) : CdSortKey(e.Zone, e.Number);
    };
    const auto write = [&](const char* path) {
        CBinaryWriter out;
        for (const DurchmusterungEntry& e : entries) {
            out.WriteI64(e.Id);
            // Zone and suffix bytes take the same two bytes as the wide zone, so an entry is 12
            // bytes in either layout.
            if (bd) {
                out.WriteU8(static_cast<uint8_t>(e.Zone));
                out.WriteU8(static_cast<uint8_t>(e.Suffix));
            } else {
                out.WriteI16(static_cast<int16_t>(e.Zone));
            }
            out.WriteI16(static_cast<int16_t>(e.Number));
        }
        return SaveDataFile(dataRoot, path, out.Bytes(), error);
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.Id < b.Id; });
    if (!write(files[0])) return false;
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return write(files[1]);
}

bool WriteGcvsIndex(const std::string& dataRoot, std::vector<GcvsIndexEntry> entries, std::string* error) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.TychoRecord < b.TychoRecord; });
    CBinaryWriter out;
    for (const GcvsIndexEntry& e : entries) {
        out.WriteI32(e.TychoRecord);
        out.WriteU8(e.Constellation);
        out.WriteU8(static_cast<uint8_t>(e.Component));
        out.WriteI16(e.NumberCode);
    }
    return SaveDataFile(dataRoot, kTycho2GcvsIndexFile, out.Bytes(), error);
}

bool WriteWdsIndex(const std::string& dataRoot, std::vector<WdsIndexEntry> entries, std::string* error) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.TychoRecord < b.TychoRecord; });
    CBinaryWriter out;
    for (const WdsIndexEntry& e : entries) {
        // The WDS record is written first, although the file is sorted by the field after it.
        out.WriteI32(e.WdsRecord);
        out.WriteI32(e.TychoRecord);
    }
    return SaveDataFile(dataRoot, kTycho2WdsIndexFile, out.Bytes(), error);
}
