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
// A record that one copy deleted outlives its deletion, as an edited one does, when records of
// the other copy came to refer to it since the base: an observation logged at a site, an eyepiece
// of a maker. Otherwise that record would point at nothing. A record kept so, or kept by an edit,
// keeps in turn the records it refers to (the observation's instrument keeps its maker). Refs
// that were in the base already do not keep anything: the copy that deleted saw them, and a
// delete in one copy leaves such refs pointing at nothing, as it always has.
// The tables are merged in file order, which puts every table before those that refer to it;
// what is kept is worked out first, from the last table back.
//
// A file that no watch followed (the kernel refused one) may have been made again or not: it is
// taken for a later state of the base, merged as above, unless it shows that it is not one (a
// table's next id below the base's: then it is taken as made again, below). A record it holds
// under an id of the base that is another object's (another site, another eyepiece) is not the
// base's record: this copy's is added as its own, as to a file made again (KeepRecordsOfSameIds).
//
// A file made again (deleted, or moved away, and written anew by a copy from what it held) is no
// later state of the base: the copy that made it never saw the records this copy added, and
// deleted none of them, and the ids it gave out may be the ones this copy gave its own records.
// The base is then only what that file holds as the base held it (KeepCommonPast): this copy's
// other records are added as records of its own, under new ids where theirs took the ids, and
// nothing both hold as it was is added twice.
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
#include <tuple>
#include <type_traits>
#include <utility>

namespace {

using IdMap = std::map<int32_t, int32_t>;
using IdSet = std::set<int32_t>;
// One value for each table of the log, indexed by LogRecordTable.
template <class T>
using PerTable = std::array<T, kLogTableCount>;

constexpr size_t At(LogRecordTable table) {
    return static_cast<size_t>(table);
}

// The ids that the records added in this copy took in the merged log, table by table.
struct MergedIds {
    PerTable<IdMap> maps;  // id in this copy -> id in the merged log

    int32_t Follow(LogRecordTable table, int32_t id) const {
        const IdMap& map = maps[At(table)];
        const auto it = map.find(id);
        return it == map.end() ? id : it->second;
    }
};

// The text fields and the refs (with the table each points into) of every record type.
template <class Record>
using RefField = std::pair<int32_t Record::*, LogRecordTable>;

template <class Record>
struct RecordFields;

template <>
struct RecordFields<TypeListEntry> {
    static constexpr std::array texts{&TypeListEntry::name};
    static constexpr std::array<RefField<TypeListEntry>, 0> refs{};
};

template <>
struct RecordFields<EyepieceRecord> {
    static constexpr std::array texts{&EyepieceRecord::name, &EyepieceRecord::comments};
    static constexpr std::array refs{
        RefField<EyepieceRecord>{&EyepieceRecord::manufacturer, LogRecordTable::Manufacturers},
        RefField<EyepieceRecord>{&EyepieceRecord::eyepieceType, LogRecordTable::EyepieceTypes},
    };
};

template <>
struct RecordFields<BarlowRecord> {
    static constexpr std::array texts{&BarlowRecord::name, &BarlowRecord::comments};
    static constexpr std::array refs{
        RefField<BarlowRecord>{&BarlowRecord::manufacturer, LogRecordTable::Manufacturers}};
};

template <>
struct RecordFields<InstrumentRecord> {
    static constexpr std::array texts{&InstrumentRecord::name, &InstrumentRecord::comments};
    static constexpr std::array refs{
        RefField<InstrumentRecord>{&InstrumentRecord::manufacturer, LogRecordTable::Manufacturers},
        RefField<InstrumentRecord>{&InstrumentRecord::instrumentType, LogRecordTable::InstrumentTypes},
        RefField<InstrumentRecord>{&InstrumentRecord::mountType, LogRecordTable::MountTypes},
    };
};

template <>
struct RecordFields<SiteRecord> {
    static constexpr std::array texts{&SiteRecord::name, &SiteRecord::comments};
    static constexpr std::array<RefField<SiteRecord>, 0> refs{};
};

template <>
struct RecordFields<ObservationRecord> {
    static constexpr std::array texts{&ObservationRecord::observer, &ObservationRecord::weather,
                                      &ObservationRecord::aids, &ObservationRecord::notes,
                                      &ObservationRecord::image};
    static constexpr std::array refs{
        RefField<ObservationRecord>{&ObservationRecord::site, LogRecordTable::Sites},
        RefField<ObservationRecord>{&ObservationRecord::instrument, LogRecordTable::Instruments},
        RefField<ObservationRecord>{&ObservationRecord::eyepiece, LogRecordTable::Eyepieces},
        RefField<ObservationRecord>{&ObservationRecord::barlow, LogRecordTable::Barlows},
    };
};

// The nine tables of a log's contents in file order, the place of each its LogRecordTable.
template <class Content>
constexpr auto TablesOf() {
    return std::make_tuple(&Content::manufacturers, &Content::instrumentTypes, &Content::mountTypes,
                           &Content::eyepieceTypes, &Content::eyepieces, &Content::barlows,
                           &Content::instruments, &Content::sites, &Content::observations);
}

// Calls visit(member, table) for every table, in file order or from the last table back.
template <class Content, class Visit, size_t... I>
void VisitTables(const Visit& visit, bool backwards, std::index_sequence<I...>) {
    constexpr auto tables = TablesOf<Content>();
    constexpr size_t last = sizeof...(I) - 1;
    if (backwards)
        (visit(std::get<last - I>(tables), static_cast<LogRecordTable>(last - I)), ...);
    else
        (visit(std::get<I>(tables), static_cast<LogRecordTable>(I)), ...);
}

template <class Content, class Visit>
void InFileOrder(const Visit& visit) {
    VisitTables<Content>(visit, false, std::make_index_sequence<kLogTableCount>());
}

template <class Content, class Visit>
void FromTheLastTableBack(const Visit& visit) {
    VisitTables<Content>(visit, true, std::make_index_sequence<kLogTableCount>());
}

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
        record.*member = ids.Follow(table, ours.*member);
    return record;
}

// A record of the other copy's that is what Adopt would make of ours, id aside.
template <class Record>
bool SameAsAdopted(const Record& theirs, const CStringPool& pool, const Record& ours,
                   const CStringPool& ourPool, const MergedIds& ids) {
    Record adopted = ours;
    adopted.id = theirs.id;
    for (const auto& [member, table] : RecordFields<Record>::refs)
        adopted.*member = ids.Follow(table, ours.*member);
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

template <class Record>
std::map<int32_t, const Record*> ById(const LogTable<Record>& table) {
    std::map<int32_t, const Record*> byId;
    for (const Record& record : table.records)
        byId[record.id] = &record;
    return byId;
}

template <class Record>
const Record* Lookup(const std::map<int32_t, const Record*>& byId, int32_t id) {
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

// One table as the three logs hold it: the base, this copy's log (ours) and the file as the
// other copy left it (theirs), with their pools.
template <class Record>
struct TableAt {
    LogRecordTable table;
    const LogTable<Record>& base;
    const CStringPool& basePool;
    const LogTable<Record>& ours;
    const CStringPool& ourPool;
    const LogTable<Record>& theirs;
    const CStringPool& theirPool;
};
// Written out for compilers that deduce an aggregate's template arguments only from a guide.
template <class Record>
TableAt(LogRecordTable, const LogTable<Record>&, const CStringPool&, const LogTable<Record>&,
        const CStringPool&, const LogTable<Record>&, const CStringPool&) -> TableAt<Record>;

// The ids of every table that the base, ours and theirs hold.
struct Holders {
    PerTable<IdSet> base, ours, theirs;
};

// Records of the base that one copy deleted and the merge keeps all the same, table by table:
// those that ours keeps (the merge puts them back when the other copy deleted them) and those
// that theirs keeps (a delete here leaves them in the file).
struct Kept {
    PerTable<IdSet> byUs, byThem;
};

// Works out, for one table, what the tables after it left to keep (their records' refs are in
// kept already), and adds what this table's records keep in the tables before it: the targets of
// refs made since the base, and all the refs of a record that is kept against a delete.
template <class Record>
void FindKept(const TableAt<Record>& t, const Holders& holders, Kept& kept) {
    const auto baseById = ById(t.base);
    const auto oursById = ById(t.ours);
    const auto theirsById = ById(t.theirs);
    const auto editedBy = [&](const auto& byId, const CStringPool& pool, int32_t id) {
        const Record* was = Lookup(baseById, id);
        const Record* is = Lookup(byId, id);
        return was && is && !SameRecord(*is, pool, *was, t.basePool);
    };
    // The targets of the record's refs that its copy holds and that the base held (records either
    // copy added are never deleted by the other); all refs, or only those made since the base.
    const auto keepTargets = [&](const Record& record, const PerTable<IdSet>& held, PerTable<IdSet>& keep,
                                 bool onlyNew) {
        const Record* was = Lookup(baseById, record.id);
        for (const auto& [member, target] : RecordFields<Record>::refs) {
            const int32_t id = record.*member;
            if (onlyNew && was && was->*member == id) continue;
            if (holders.base[At(target)].count(id) && held[At(target)].count(id)) keep[At(target)].insert(id);
        }
    };

    for (const Record& record : t.ours.records)
        keepTargets(record, holders.ours, kept.byUs, true);
    for (const Record& record : t.theirs.records) {
        // A record edited here replaces theirs, refs and all.
        if (editedBy(oursById, t.ourPool, record.id)) continue;
        keepTargets(record, holders.theirs, kept.byThem, true);
    }

    IdSet& byUs = kept.byUs[At(t.table)];
    IdSet& byThem = kept.byThem[At(t.table)];
    for (const auto& [id, was] : baseById) {
        const Record* mine = Lookup(oursById, id);
        const Record* theirs = Lookup(theirsById, id);
        if (!mine && theirs && (byThem.count(id) || editedBy(theirsById, t.theirPool, id))) {
            byThem.insert(id);
            keepTargets(*theirs, holders.theirs, kept.byThem, false);
        } else if (mine && !theirs && (byUs.count(id) || editedBy(oursById, t.ourPool, id))) {
            byUs.insert(id);
            keepTargets(*mine, holders.ours, kept.byUs, false);
        }
    }
}

// A table's next id stays below this bound (as the reader demands).
constexpr int32_t kIdBound = std::numeric_limits<int32_t>::max();

template <class Record>
void MergeTable(const TableAt<Record>& t, LogTable<Record>& theirs, CStringPool& pool, const Kept& kept,
                MergedIds& ids) {
    const auto baseById = ById(t.base);
    const auto oursById = ById(t.ours);
    const IdSet& keptByUs = kept.byUs[At(t.table)];
    const IdSet& keptByThem = kept.byThem[At(t.table)];

    // The records the other copy added since this copy read the file: each may stand for one
    // record added here.
    std::set<int32_t> addedThere;
    for (const Record& record : theirs.records)
        if (!baseById.count(record.id)) addedThere.insert(record.id);

    // Deleted here, unless the other copy edited the record since or its records use it.
    for (const auto& [id, record] : baseById) {
        if (oursById.count(id) || keptByThem.count(id)) continue;
        const auto found = std::find_if(theirs.records.begin(), theirs.records.end(),
                                        [id = id](const Record& r) { return r.id == id; });
        if (found == theirs.records.end()) continue;
        RemoveTexts(*found, pool);
        theirs.records.erase(found);
    }
    // Edited here, or deleted by the other copy while records here came to use it.
    for (const Record& record : t.ours.records) {
        const Record* was = Lookup(baseById, record.id);
        if (!was) continue;
        const bool edited = !SameRecord(*was, t.basePool, record, t.ourPool);
        const bool neededHere = keptByUs.count(record.id) &&
                                std::none_of(theirs.records.begin(), theirs.records.end(),
                                             [id = record.id](const Record& r) { return r.id == id; });
        if (!edited && !neededHere) continue;
        const Record adopted = Adopt(record, t.ourPool, pool, ids);
        PutBack(theirs.records, adopted, pool);
        if (adopted.id >= theirs.nextId) theirs.nextId = adopted.id + 1;
    }
    // Added here, in the order this copy holds them.
    IdMap& ownIds = ids.maps[At(t.table)];
    for (const Record& record : t.ours.records) {
        if (baseById.count(record.id)) continue;
        if constexpr (!std::is_same_v<Record, ObservationRecord>) {
            const auto twin =
                std::find_if(theirs.records.begin(), theirs.records.end(), [&](const Record& r) {
                    return addedThere.count(r.id) && SameAsAdopted(r, pool, record, t.ourPool, ids);
                });
            if (twin != theirs.records.end()) {
                ownIds[record.id] = twin->id;
                addedThere.erase(twin->id);
                continue;
            }
        }
        if (theirs.nextId < 0 || theirs.nextId >= kIdBound - 1) break;  // no id left to give
        Record adopted = Adopt(record, t.ourPool, pool, ids);
        adopted.id = theirs.nextId++;
        ownIds[record.id] = adopted.id;
        theirs.records.insert(
            theirs.records.begin() + static_cast<std::ptrdiff_t>(PlaceOf(theirs.records, adopted)), adopted);
    }
}

// Of the records deleted here that the merged log holds again (back), those that records of the
// other copy refer to: a record of the merged log whose ref this copy's log does not hold, as the
// record is not here (the other copy added it, or kept it against a delete here) or refers
// elsewhere here.
template <class Record>
void FindUsesThere(const LogTable<Record>& merged, const TableAt<Record>& t, const MergedIds& ids,
                   const Holders& holders, const PerTable<IdSet>& back, PerTable<IdSet>& inUse) {
    const auto oursById = ById(t.ours);
    std::map<int32_t, int32_t> addedHereAs;  // id in the merged log -> id here
    for (const auto& [here, there] : ids.maps[At(t.table)])
        addedHereAs[there] = here;
    for (const Record& record : merged.records) {
        const Record* mine = nullptr;
        if (const auto added = addedHereAs.find(record.id); added != addedHereAs.end())
            mine = Lookup(oursById, added->second);
        else if (holders.base[At(t.table)].count(record.id))
            mine = Lookup(oursById, record.id);
        for (const auto& [member, target] : RecordFields<Record>::refs) {
            const int32_t id = record.*member;
            if (!back[At(target)].count(id)) continue;
            if (!mine || ids.Follow(target, mine->*member) != id) inUse[At(target)].insert(id);
        }
    }
}

std::string_view TextView(const CStringPool& pool, int32_t id) {
    const char* text = pool.GetText(id);
    return text ? std::string_view(text) : std::string_view();
}

template <class Record>
bool SameName(const Record& a, const CStringPool& poolA, const Record& b, const CStringPool& poolB) {
    return NamesEqualNoCase(TextView(poolA, a.name), TextView(poolB, b.name));
}

// A measure that was given: 0 stands for none.
template <class Number>
bool SameMeasure(Number a, Number b) {
    return a != 0 && a == b;
}

// Whether two records under one id in two logs are one record, whatever either copy changed in it,
// as far as the records tell: an observation of the same object; equipment or a site of the same
// name or the same measure (a rename keeps the measure, a new measure the name); a type-list entry,
// which is nothing but its name, of the same name. Names are compared without regard to case.
bool SameThing(const TypeListEntry& a, const CStringPool& poolA, const TypeListEntry& b,
               const CStringPool& poolB) {
    return SameName(a, poolA, b, poolB);
}

bool SameThing(const EyepieceRecord& a, const CStringPool& poolA, const EyepieceRecord& b,
               const CStringPool& poolB) {
    return SameName(a, poolA, b, poolB) || SameMeasure(a.focalLength, b.focalLength);
}

bool SameThing(const BarlowRecord& a, const CStringPool& poolA, const BarlowRecord& b,
               const CStringPool& poolB) {
    return SameName(a, poolA, b, poolB) || SameMeasure(a.power, b.power);
}

bool SameThing(const InstrumentRecord& a, const CStringPool& poolA, const InstrumentRecord& b,
               const CStringPool& poolB) {
    return SameName(a, poolA, b, poolB) ||
           (SameMeasure(a.aperture, b.aperture) && SameMeasure(a.focalRatio, b.focalRatio));
}

bool SameThing(const SiteRecord& a, const CStringPool& poolA, const SiteRecord& b, const CStringPool& poolB) {
    return SameName(a, poolA, b, poolB) ||
           ((a.latitude != 0 || a.longitude != 0) && a.latitude == b.latitude && a.longitude == b.longitude);
}

bool SameThing(const ObservationRecord& a, const CStringPool&, const ObservationRecord& b,
               const CStringPool&) {
    return NamesEqualNoCase(NameOf(a), NameOf(b));
}

// The records of base that theirs holds under the same id, the same in every field and text.
template <class Record>
void KeepCommonRecords(LogTable<Record>& base, const CStringPool& basePool, const LogTable<Record>& theirs,
                       const CStringPool& theirPool) {
    const auto theirsById = ById(theirs);
    std::erase_if(base.records, [&](const Record& record) {
        const Record* there = Lookup(theirsById, record.id);
        return !there || !SameRecord(*there, theirPool, record, basePool);
    });
}

}  // namespace

void CObservingLog::KeepCommonPast(Content& base, const Content& theirs) {
    // The next ids stay: ids the file gave out to this copy's records are still told apart from
    // ids given out since (Deleted, TakeRecordsBack). The pool keeps texts no record uses now,
    // which nothing reads.
    InFileOrder<Content>([&](auto member, LogRecordTable) {
        KeepCommonRecords(base.*member, base.pool, theirs.*member, theirs.pool);
    });
}

bool CObservingLog::MayBeLaterState(const Content& base, const Content& theirs) {
    const std::array<int32_t, kLogTableCount> before = NextIdsOf(base);
    const std::array<int32_t, kLogTableCount> now = NextIdsOf(theirs);
    for (size_t table = 0; table < before.size(); ++table)
        if (now[table] < before[table]) return false;
    return true;
}

void CObservingLog::KeepRecordsOfSameIds(Content& base, const Content& theirs) {
    InFileOrder<Content>([&](auto member, LogRecordTable table) {
        const auto theirsById = ById(theirs.*member);
        std::erase_if((base.*member).records, [&](const auto& record) {
            const auto* there = Lookup(theirsById, record.id);
            if (!there || SameThing(*there, theirs.pool, record, base.pool)) return false;
            // Not the record this copy deleted: the other copy's, which stays.
            m_DeletedHere[At(table)].erase(record.id);
            return true;
        });
    });
}

void CObservingLog::MergeInto(Content& theirs, const Content& base) {
    const Content& ours = m_Data;
    // The three views of a table. Theirs is the file as the other copy left it only until the
    // merge changes it: what is kept is worked out before that, and the merge reads only base and
    // ours of the views.
    const auto at = [&](auto Content::*member, LogRecordTable table) {
        return TableAt{table, base.*member, base.pool, ours.*member, ours.pool, theirs.*member, theirs.pool};
    };

    Holders holders;
    InFileOrder<Content>([&](auto member, LogRecordTable table) {
        for (const auto& record : (base.*member).records)
            holders.base[At(table)].insert(record.id);
        for (const auto& record : (ours.*member).records)
            holders.ours[At(table)].insert(record.id);
        for (const auto& record : (theirs.*member).records)
            holders.theirs[At(table)].insert(record.id);
    });
    // What to keep in each table is known once every table that refers to it was looked at.
    Kept kept;
    FromTheLastTableBack<Content>(
        [&](auto member, LogRecordTable table) { FindKept(at(member, table), holders, kept); });

    MergedIds ids;
    InFileOrder<Content>([&](auto member, LogRecordTable table) {
        MergeTable(at(member, table), theirs.*member, theirs.pool, kept, ids);
    });

    // Records deleted here that the merged log holds again, and why. Only ids the file had given
    // out count: a record added here and deleted before a save took it there was never the file's,
    // and the other copy may have given its id to a new record of its own.
    PerTable<IdSet> back;
    InFileOrder<Content>([&](auto member, LogRecordTable table) {
        for (const auto& record : (theirs.*member).records)
            if (record.id < (base.*member).nextId && m_DeletedHere[At(table)].count(record.id))
                back[At(table)].insert(record.id);
    });
    PerTable<IdSet> inUse;
    InFileOrder<Content>([&](auto member, LogRecordTable table) {
        FindUsesThere(theirs.*member, at(member, table), ids, holders, back, inUse);
    });
    for (size_t table = 0; table < back.size(); ++table) {
        for (const int32_t id : back[table]) {
            m_RecordsBack.push_back({static_cast<LogRecordTable>(table), id, inUse[table].count(id) > 0});
            m_DeletedHere[table].erase(id);
        }
    }

    // The equipment the editor offers next, where it was added here.
    m_Editor.site = ids.Follow(LogRecordTable::Sites, m_Editor.site);
    m_Editor.instrument = ids.Follow(LogRecordTable::Instruments, m_Editor.instrument);
    m_Editor.eyepiece = ids.Follow(LogRecordTable::Eyepieces, m_Editor.eyepiece);
    m_Editor.barlow = ids.Follow(LogRecordTable::Barlows, m_Editor.barlow);

    // The query result set holds observation indices: it follows the records by their ids, and
    // loses those that are gone.
    std::vector<std::pair<int32_t, bool>> held;
    for (const LogQueryResult& result : m_QueryResults) {
        ObservationRecord record;
        if (GetObservationAt(result.index, record))
            held.emplace_back(ids.Follow(LogRecordTable::Observations, record.id), result.selected);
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
