// Two copies of the program on one log: when the other copy wrote the file after this copy read
// it, this copy's changes are applied to what the file holds now, so that the work of both is
// kept.
//
// This copy's changes are what differs between the log in memory (ours) and the file as this copy
// last read or wrote it (base), record by record under each table's ids:
//   - a record of the base that ours lacks was deleted here: it goes from the file's log too, when
//     the file still holds it as this copy read it. A record that the other copy edited since
//     stays as that copy left it: an edit shows the record is wanted, and deleting it would throw
//     away work this copy never saw. (Whichever copy saves first, the edit wins over the delete.)
//   - a record whose fields or texts differ from the base was edited here: ours replaces the
//     file's record (an edit of the same record by the other copy gives way to the later save),
//     and a record that the other copy deleted comes back, as the edit shows it is wanted;
//   - a record that the base lacks was added here: it is added to the file's log under the next
//     id of its table there, as the other copy may have given the same id to a record of its
//     own; the refs to it (an observation's site, an eyepiece's maker) follow it. Equipment, a
//     site or a type-list name that the other copy added just the same (both took the chart's
//     place as a site for their first observation) is taken as that one rather than added twice.
//     Only a record of this copy and one the other copy added (in the file, not in the base) are
//     taken as one, and each record the other copy added stands for at most one of this copy's:
//     records added in the same copy are never folded together (two identical eyepieces of a
//     pair stay two). Observations are always added.
// The tables are merged in file order, which puts every table before those that refer to it.
#include "ObservingLog.h"

#include "BinaryWriter.h"
#include "NameCompare.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>

namespace {

// The ids that the records added in this copy took in the merged log, table by table.
struct MergedIds {
    using Map = std::map<int32_t, int32_t>;  // id in this copy -> id in the merged log
    Map manufacturers, instrumentTypes, mountTypes, eyepieceTypes;
    Map eyepieces, barlows, instruments, sites, observations;

    static int32_t Follow(const Map& map, int32_t id) {
        const auto it = map.find(id);
        return it == map.end() ? id : it->second;
    }
};

using IdMap = MergedIds::Map;

// The text fields and the refs (with the table each points into) of every record type.
template <class Record>
struct RecordFields;

template <>
struct RecordFields<TypeListEntry> {
    static constexpr std::array texts{&TypeListEntry::name};
    static constexpr std::array<std::pair<int32_t TypeListEntry::*, IdMap MergedIds::*>, 0> refs{};
};

template <>
struct RecordFields<EyepieceRecord> {
    static constexpr std::array texts{&EyepieceRecord::name, &EyepieceRecord::comments};
    static constexpr std::array refs{
        std::pair{&EyepieceRecord::manufacturer, &MergedIds::manufacturers},
        std::pair{&EyepieceRecord::eyepieceType, &MergedIds::eyepieceTypes},
    };
};

template <>
struct RecordFields<BarlowRecord> {
    static constexpr std::array texts{&BarlowRecord::name, &BarlowRecord::comments};
    static constexpr std::array refs{std::pair{&BarlowRecord::manufacturer, &MergedIds::manufacturers}};
};

template <>
struct RecordFields<InstrumentRecord> {
    static constexpr std::array texts{&InstrumentRecord::name, &InstrumentRecord::comments};
    static constexpr std::array refs{
        std::pair{&InstrumentRecord::manufacturer, &MergedIds::manufacturers},
        std::pair{&InstrumentRecord::instrumentType, &MergedIds::instrumentTypes},
        std::pair{&InstrumentRecord::mountType, &MergedIds::mountTypes},
    };
};

template <>
struct RecordFields<SiteRecord> {
    static constexpr std::array texts{&SiteRecord::name, &SiteRecord::comments};
    static constexpr std::array<std::pair<int32_t SiteRecord::*, IdMap MergedIds::*>, 0> refs{};
};

template <>
struct RecordFields<ObservationRecord> {
    static constexpr std::array texts{&ObservationRecord::observer, &ObservationRecord::weather,
                                      &ObservationRecord::aids, &ObservationRecord::notes,
                                      &ObservationRecord::image};
    static constexpr std::array refs{
        std::pair{&ObservationRecord::site, &MergedIds::sites},
        std::pair{&ObservationRecord::instrument, &MergedIds::instruments},
        std::pair{&ObservationRecord::eyepiece, &MergedIds::eyepieces},
        std::pair{&ObservationRecord::barlow, &MergedIds::barlows},
    };
};

std::string TextOf(const CStringPool& pool, int32_t id) {
    const char* text = pool.GetText(id);
    return text ? std::string(text) : std::string();
}

// The same record in two logs: equal texts and, texts aside, equal bytes as stored.
template <class Record>
bool SameRecord(const Record& a, const CStringPool& poolA, const Record& b, const CStringPool& poolB) {
    Record x = a;
    Record y = b;
    for (const auto member : RecordFields<Record>::texts) {
        if (TextOf(poolA, a.*member) != TextOf(poolB, b.*member)) return false;
        x.*member = -1;
        y.*member = -1;
    }
    CBinaryWriter bytesX, bytesY;
    WriteRecord(bytesX, x);
    WriteRecord(bytesY, y);
    return bytesX.Bytes() == bytesY.Bytes();
}

// A record of this copy as the merged log holds it: its texts in the merged pool, its refs to
// records added here following them to their new ids.
template <class Record>
Record Adopt(const Record& ours, const CStringPool& ourPool, CStringPool& pool, const MergedIds& ids) {
    Record record = ours;
    for (const auto member : RecordFields<Record>::texts)
        record.*member = pool.Add(TextOf(ourPool, ours.*member));
    for (const auto& [member, table] : RecordFields<Record>::refs)
        record.*member = MergedIds::Follow(ids.*table, ours.*member);
    return record;
}

// A record of the other copy's that is what Adopt would make of ours, id aside.
template <class Record>
bool SameAsAdopted(const Record& theirs, const CStringPool& pool, const Record& ours,
                   const CStringPool& ourPool, const MergedIds& ids) {
    Record adopted = ours;
    adopted.id = theirs.id;
    for (const auto& [member, table] : RecordFields<Record>::refs)
        adopted.*member = MergedIds::Follow(ids.*table, ours.*member);
    return SameRecord(theirs, pool, adopted, ourPool);
}

template <class Record>
void RemoveTexts(const Record& record, CStringPool& pool) {
    for (const auto member : RecordFields<Record>::texts)
        pool.Remove(record.*member);
}

std::string_view NameOf(const ObservationRecord& record) {
    return std::string_view(record.name, strnlen(record.name, sizeof record.name));
}

// Where a record goes in its table: by ascending id, or for observations by name after the
// records of the same name (the place a new observation takes).
size_t PlaceOf(const std::vector<ObservationRecord>& records, const ObservationRecord& record) {
    for (size_t i = 0; i < records.size(); ++i)
        if (CompareNamesNoCase(NameOf(records[i]), NameOf(record)) > 0) return i;
    return records.size();
}

template <class Record>
size_t PlaceOf(const std::vector<Record>& records, const Record& record) {
    return static_cast<size_t>(
        std::lower_bound(records.begin(), records.end(), record,
                         [](const Record& a, const Record& b) { return a.id < b.id; }) -
        records.begin());
}

// Puts an edited record in place of the one with its id, or back among the records when the
// other copy deleted it.
template <class Record>
void PutBack(std::vector<Record>& records, const Record& record, CStringPool& pool) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&record](const Record& r) { return r.id == record.id; });
    if (found != records.end()) {
        RemoveTexts(*found, pool);
        if constexpr (std::is_same_v<Record, ObservationRecord>) {
            // A new name may belong elsewhere in the name order.
            if (!NamesEqualNoCase(NameOf(*found), NameOf(record))) {
                records.erase(found);
                records.insert(records.begin() + static_cast<std::ptrdiff_t>(PlaceOf(records, record)),
                               record);
                return;
            }
        }
        *found = record;
        return;
    }
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(PlaceOf(records, record)), record);
}

// A table's next id stays below this bound (as the reader demands).
constexpr int32_t kIdBound = std::numeric_limits<int32_t>::max();

template <class Record>
void MergeTable(const LogTable<Record>& base, const CStringPool& basePool, const LogTable<Record>& ours,
                const CStringPool& ourPool, LogTable<Record>& theirs, CStringPool& pool, MergedIds& ids,
                IdMap MergedIds::*ownIds) {
    std::map<int32_t, const Record*> baseById;
    for (const Record& record : base.records)
        baseById[record.id] = &record;
    std::map<int32_t, const Record*> oursById;
    for (const Record& record : ours.records)
        oursById[record.id] = &record;

    // The records the other copy added since this copy read the file: each may stand for one
    // record added here.
    std::set<int32_t> addedThere;
    for (const Record& record : theirs.records)
        if (!baseById.count(record.id)) addedThere.insert(record.id);

    // Deleted here, unless the other copy edited the record since.
    for (const auto& [id, record] : baseById) {
        if (oursById.count(id)) continue;
        const auto found = std::find_if(theirs.records.begin(), theirs.records.end(),
                                        [id = id](const Record& r) { return r.id == id; });
        if (found == theirs.records.end() || !SameRecord(*found, pool, *record, basePool)) continue;
        RemoveTexts(*found, pool);
        theirs.records.erase(found);
    }
    // Edited here.
    for (const Record& record : ours.records) {
        const auto inBase = baseById.find(record.id);
        if (inBase == baseById.end() || SameRecord(*inBase->second, basePool, record, ourPool)) continue;
        const Record adopted = Adopt(record, ourPool, pool, ids);
        PutBack(theirs.records, adopted, pool);
        if (adopted.id >= theirs.nextId) theirs.nextId = adopted.id + 1;
    }
    // Added here, in the order this copy holds them.
    for (const Record& record : ours.records) {
        if (baseById.count(record.id)) continue;
        if constexpr (!std::is_same_v<Record, ObservationRecord>) {
            const auto twin =
                std::find_if(theirs.records.begin(), theirs.records.end(), [&](const Record& r) {
                    return addedThere.count(r.id) && SameAsAdopted(r, pool, record, ourPool, ids);
                });
            if (twin != theirs.records.end()) {
                (ids.*ownIds)[record.id] = twin->id;
                addedThere.erase(twin->id);
                continue;
            }
        }
        if (theirs.nextId < 0 || theirs.nextId >= kIdBound - 1) break;  // no id left to give
        Record adopted = Adopt(record, ourPool, pool, ids);
        adopted.id = theirs.nextId++;
        (ids.*ownIds)[record.id] = adopted.id;
        theirs.records.insert(
            theirs.records.begin() + static_cast<std::ptrdiff_t>(PlaceOf(theirs.records, adopted)), adopted);
    }
}

}  // namespace

void CObservingLog::MergeInto(Content& theirs, const Content& base) {
    MergedIds ids;
    // Each table with the ids its added records took, in file order.
    const auto merge = [&](auto Content::*table, IdMap MergedIds::*own) {
        MergeTable(base.*table, base.pool, m_Data.*table, m_Data.pool, theirs.*table, theirs.pool, ids, own);
    };
    merge(&Content::manufacturers, &MergedIds::manufacturers);
    merge(&Content::instrumentTypes, &MergedIds::instrumentTypes);
    merge(&Content::mountTypes, &MergedIds::mountTypes);
    merge(&Content::eyepieceTypes, &MergedIds::eyepieceTypes);
    merge(&Content::eyepieces, &MergedIds::eyepieces);
    merge(&Content::barlows, &MergedIds::barlows);
    merge(&Content::instruments, &MergedIds::instruments);
    merge(&Content::sites, &MergedIds::sites);
    merge(&Content::observations, &MergedIds::observations);

    // The equipment the editor offers next, where it was added here.
    m_Editor.site = MergedIds::Follow(ids.sites, m_Editor.site);
    m_Editor.instrument = MergedIds::Follow(ids.instruments, m_Editor.instrument);
    m_Editor.eyepiece = MergedIds::Follow(ids.eyepieces, m_Editor.eyepiece);
    m_Editor.barlow = MergedIds::Follow(ids.barlows, m_Editor.barlow);

    // The query result set holds observation indices: it follows the records by their ids, and
    // loses those that are gone.
    std::vector<std::pair<int32_t, bool>> held;
    for (const LogQueryResult& result : m_QueryResults) {
        ObservationRecord record;
        if (GetObservationAt(result.index, record))
            held.emplace_back(MergedIds::Follow(ids.observations, record.id), result.selected);
    }
    m_Data = std::move(theirs);
    std::map<int32_t, int32_t> indexOfId;
    for (size_t i = 0; i < m_Data.observations.records.size(); ++i)
        indexOfId[m_Data.observations.records[i].id] = static_cast<int32_t>(i);
    m_QueryResults.clear();
    m_SelectedCount = 0;
    for (const auto& [id, selected] : held) {
        const auto found = indexOfId.find(id);
        if (found == indexOfId.end()) continue;
        m_QueryResults.push_back({found->second, selected});
        if (selected) ++m_SelectedCount;
    }
}
