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
//     file's record, field by field where the other copy edited it too (below), and a record that
//     the other copy deleted comes back, as the edit shows it is wanted;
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
// Two copies that both edited one record since the base: the record is merged field by field, each
// field this copy changed taking this copy's value and every other the other copy's; where both
// changed one field, this copy's value stands and the user hears what the other copy's was (an
// observation's notes and the comments keep both texts, this copy's first).
//
// A file made again (deleted, or moved away, and written anew by a copy from what it held), and a
// file that no watch followed (the kernel refused one, or its folder is on a network file system),
// which may have been made again as far as anyone can tell, is no sure later state of the base:
// the copy that made it may never have seen the records this copy added, and deleted none of them,
// and the ids it gave out may be the ones this copy gave its own records. The base is then only
// what that file holds under the same ids as surely the same records (KeepSurelySame): an
// observation of the same time; equipment, a site or a type-list name that such records use in
// both, or that is the same in every field. So an edit of any field of such a record folds into
// it, and this copy's other records are added as records of its own, under new ids where theirs
// took the ids: nothing both hold is added twice, and nothing this copy read is lost.
#include "ObservingLog.h"

#include "Format.h"
#include "NameCompare.h"
#include "ObserverDoc.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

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

// stored: every other field as the file stores it (the refs among them); an observation's name
// apart.
template <>
struct RecordFields<TypeListEntry> {
    static constexpr std::array texts{&TypeListEntry::name};
    static constexpr std::array<RefField<TypeListEntry>, 0> refs{};
    static constexpr std::tuple stored{&TypeListEntry::id};
    static constexpr std::array<const char*, 1> storedNames{""};
    static constexpr std::array textNames{"name"};
    static constexpr std::array bothKept{false};
};

template <>
struct RecordFields<EyepieceRecord> {
    static constexpr std::array texts{&EyepieceRecord::name, &EyepieceRecord::comments};
    static constexpr std::array refs{
        RefField<EyepieceRecord>{&EyepieceRecord::manufacturer, LogRecordTable::Manufacturers},
        RefField<EyepieceRecord>{&EyepieceRecord::eyepieceType, LogRecordTable::EyepieceTypes},
    };
    static constexpr std::tuple stored{
        &EyepieceRecord::id,          &EyepieceRecord::manufacturer,  &EyepieceRecord::eyepieceType,
        &EyepieceRecord::focalLength, &EyepieceRecord::apparentField, &EyepieceRecord::barrel};
    static constexpr std::array storedNames{
        "", "manufacturer", "eyepiece type", "focal length", "apparent field", "barrel diameter"};
    static constexpr std::array textNames{"name", "comments"};
    static constexpr std::array bothKept{false, true};
};

template <>
struct RecordFields<BarlowRecord> {
    static constexpr std::array texts{&BarlowRecord::name, &BarlowRecord::comments};
    static constexpr std::array refs{
        RefField<BarlowRecord>{&BarlowRecord::manufacturer, LogRecordTable::Manufacturers}};
    static constexpr std::tuple stored{&BarlowRecord::id, &BarlowRecord::manufacturer, &BarlowRecord::power};
    static constexpr std::array storedNames{"", "manufacturer", "power"};
    static constexpr std::array textNames{"name", "comments"};
    static constexpr std::array bothKept{false, true};
};

template <>
struct RecordFields<InstrumentRecord> {
    static constexpr std::array texts{&InstrumentRecord::name, &InstrumentRecord::comments};
    static constexpr std::array refs{
        RefField<InstrumentRecord>{&InstrumentRecord::manufacturer, LogRecordTable::Manufacturers},
        RefField<InstrumentRecord>{&InstrumentRecord::instrumentType, LogRecordTable::InstrumentTypes},
        RefField<InstrumentRecord>{&InstrumentRecord::mountType, LogRecordTable::MountTypes},
    };
    static constexpr std::tuple stored{
        &InstrumentRecord::id,        &InstrumentRecord::manufacturer, &InstrumentRecord::instrumentType,
        &InstrumentRecord::mountType, &InstrumentRecord::aperture,     &InstrumentRecord::focalRatio};
    static constexpr std::array storedNames{"",           "manufacturer", "instrument type",
                                            "mount type", "aperture",     "focal ratio"};
    static constexpr std::array textNames{"name", "comments"};
    static constexpr std::array bothKept{false, true};
};

template <>
struct RecordFields<SiteRecord> {
    static constexpr std::array texts{&SiteRecord::name, &SiteRecord::comments};
    static constexpr std::array<RefField<SiteRecord>, 0> refs{};
    static constexpr std::tuple stored{&SiteRecord::id, &SiteRecord::latitude, &SiteRecord::longitude,
                                       &SiteRecord::height};
    static constexpr std::array storedNames{"", "latitude", "longitude", "height"};
    static constexpr std::array textNames{"name", "comments"};
    static constexpr std::array bothKept{false, true};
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
    static constexpr std::tuple stored{
        &ObservationRecord::id,         &ObservationRecord::type,       &ObservationRecord::magnitude,
        &ObservationRecord::ra,         &ObservationRecord::dec,        &ObservationRecord::altitude,
        &ObservationRecord::azimuth,    &ObservationRecord::julianDate, &ObservationRecord::duration,
        &ObservationRecord::site,       &ObservationRecord::seeing,     &ObservationRecord::instrument,
        &ObservationRecord::eyepiece,   &ObservationRecord::barlow,     &ObservationRecord::magnification,
        &ObservationRecord::fieldOfView};
    static constexpr std::array storedNames{"",
                                            "object type",
                                            "magnitude",
                                            "right ascension",
                                            "declination",
                                            "altitude",
                                            "azimuth",
                                            "date and time",
                                            "duration",
                                            "site",
                                            "seeing",
                                            "instrument",
                                            "eyepiece",
                                            "Barlow lens",
                                            "magnification",
                                            "field of view"};
    static constexpr std::array textNames{"observer", "weather", "observing aids", "notes", "image file"};
    // The notes hold what the observer wrote at length: both copies' are kept. The others are
    // short fields of one line, where this copy's stands and the other's is said.
    static constexpr std::array bothKept{false, false, false, true, false};
};

// The type of a field.
template <class Member>
struct FieldOf;
template <class Record, class Field>
struct FieldOf<Field Record::*> {
    using type = Field;
};

// The bytes the file gives a record: its stored fields, its texts' ids and an observation's name.
template <class Record>
constexpr size_t StoredSize() {
    const size_t name = std::is_same_v<Record, ObservationRecord> ? sizeof(ObservationRecord::name) : 0;
    return std::apply(
               [](auto... members) { return (sizeof(typename FieldOf<decltype(members)>::type) + ...); },
               RecordFields<Record>::stored) +
           RecordFields<Record>::texts.size() * sizeof(int32_t) + name;
}
// Every field the file stores is compared: none is left out of the lists above.
static_assert(StoredSize<TypeListEntry>() == kTypeListEntrySize);
static_assert(StoredSize<EyepieceRecord>() == kEyepieceRecordSize);
static_assert(StoredSize<BarlowRecord>() == kBarlowRecordSize);
static_assert(StoredSize<InstrumentRecord>() == kInstrumentRecordSize);
static_assert(StoredSize<SiteRecord>() == kSiteRecordSize);
static_assert(StoredSize<ObservationRecord>() == kObservationRecordSize);
// Every field and text has a name for the user, and every text says whether both copies' stay.
template <class Record>
constexpr bool NamedFields() {
    return RecordFields<Record>::storedNames.size() ==
               std::tuple_size_v<decltype(RecordFields<Record>::stored)> &&
           RecordFields<Record>::textNames.size() == RecordFields<Record>::texts.size() &&
           RecordFields<Record>::bothKept.size() == RecordFields<Record>::texts.size();
}
static_assert(NamedFields<TypeListEntry>() && NamedFields<EyepieceRecord>() && NamedFields<BarlowRecord>() &&
              NamedFields<InstrumentRecord>() && NamedFields<SiteRecord>() &&
              NamedFields<ObservationRecord>());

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

// Whether the ids of a table, up to the highest, fit a table of their own: they do unless most of
// the records ever added were deleted since.
bool DenseIds(int32_t lowest, int32_t highest, size_t count) {
    return lowest >= 0 && highest >= 0 &&
           static_cast<uint64_t>(highest) < 4 * static_cast<uint64_t>(count) + 1024;
}

// The ids of a table's records: the highest (-1 when there is none), and whether every id up to it
// can have a place of its own in a table (DenseIds; never with a negative id).
struct IdSpan {
    int32_t highest = -1;
    bool dense = false;
};

template <class Record>
IdSpan SpanOfIds(const std::vector<Record>& records) {
    int32_t lowest = 0;
    int32_t highest = -1;
    for (const Record& record : records) {
        lowest = std::min(lowest, record.id);
        highest = std::max(highest, record.id);
    }
    return {highest, DenseIds(lowest, highest, records.size())};
}

// Something of each record of a table by the record's id (the last record's, should an id be
// there twice), found at once: in a table of every id up to the highest, or in a map when the ids
// are too sparse. An id no record has gives Value().
template <class Value>
class IdIndex {
public:
    IdIndex() = default;
    template <class Record, class Of>
    IdIndex(const std::vector<Record>& records, const Of& of) {
        const IdSpan span = SpanOfIds(records);
        m_Dense = span.dense;
        if (m_Dense) {
            m_Table.assign(static_cast<size_t>(span.highest) + 1, Value());
            for (const Record& record : records)
                m_Table[static_cast<size_t>(record.id)] = of(record);
        } else {
            for (const Record& record : records)
                m_Map[record.id] = of(record);
        }
    }

    Value Find(int32_t id) const {
        if (!m_Dense) {
            const auto it = m_Map.find(id);
            return it == m_Map.end() ? Value() : it->second;
        }
        return id >= 0 && static_cast<size_t>(id) < m_Table.size() ? Value(m_Table[static_cast<size_t>(id)])
                                                                   : Value();
    }
    bool count(int32_t id) const { return Find(id) != Value(); }
    // visit(id, value) for every record, in ascending id order.
    template <class Visit>
    void ForEach(const Visit& visit) const {
        if (!m_Dense) {
            for (const auto& [id, value] : m_Map)
                visit(id, value);
            return;
        }
        for (size_t id = 0; id < m_Table.size(); ++id)
            if (m_Table[id] != Value()) visit(static_cast<int32_t>(id), Value(m_Table[id]));
    }

private:
    bool m_Dense = false;
    std::vector<Value> m_Table;
    std::map<int32_t, Value> m_Map;
};

// The records of a table by id.
template <class Record>
class ById : public IdIndex<const Record*> {
public:
    explicit ById(const std::vector<Record>& records)
        : IdIndex<const Record*>(records, [](const Record& record) { return &record; }) {}
};

// The ids a table holds, whatever its records.
class IdsHeld : public IdIndex<bool> {
public:
    IdsHeld() = default;
    template <class Record>
    explicit IdsHeld(const std::vector<Record>& records)
        : IdIndex<bool>(records, [](const Record&) { return true; }) {}
};

// The texts of a pool that does not change while they are looked up, by id, at once: in a table
// of every id when the ids are dense enough, else as the pool finds them.
class TextsOf {
public:
    explicit TextsOf(const CStringPool& pool) : m_Pool(pool) {
        const std::vector<StringPoolEntry>& entries = pool.GetEntries();
        // The pool's ids ascend; a pool without a block holds no text.
        const int32_t highest = entries.empty() ? -1 : entries.back().id;
        m_Indexed = pool.GetLength() == 0 ||
                    DenseIds(entries.empty() ? 0 : entries.front().id, highest, entries.size());
        if (!m_Indexed || pool.GetLength() == 0) return;
        m_Table.assign(static_cast<size_t>(highest) + 1, nullptr);
        for (const StringPoolEntry& entry : entries)
            m_Table[static_cast<size_t>(entry.id)] = pool.GetBlock().data() + entry.offset;
    }
    const char* Get(int32_t id) const {
        if (!m_Indexed) return m_Pool.GetText(id);
        return id >= 0 && static_cast<size_t>(id) < m_Table.size() ? m_Table[static_cast<size_t>(id)]
                                                                   : nullptr;
    }

private:
    const CStringPool& m_Pool;
    bool m_Indexed = false;
    std::vector<const char*> m_Table;
};

// The texts of a pool that may change between two looks.
struct PoolTexts {
    const CStringPool& pool;
    const char* Get(int32_t id) const { return pool.GetText(id); }
};

// Two fields that the file stores in the same bytes.
template <class Field>
bool SameBytes(const Field& a, const Field& b) {
    if constexpr (std::is_floating_point_v<Field>)
        return std::memcmp(&a, &b, sizeof a) == 0;
    else
        return a == b;
}

// The name of an observation as the file stores it: 31 characters at most, zeros after it.
std::string_view StoredName(const ObservationRecord& record) {
    return std::string_view(record.name, strnlen(record.name, sizeof record.name - 1));
}

// The same record in two logs: equal texts and, texts aside, equal bytes as stored.
template <class Record, class TextsA, class TextsB>
bool SameRecord(const Record& a, const TextsA& textsA, const Record& b, const TextsB& textsB) {
    const bool sameFields =
        std::apply([&](auto... members) { return (SameBytes(a.*members, b.*members) && ...); },
                   RecordFields<Record>::stored);
    if (!sameFields) return false;
    if constexpr (std::is_same_v<Record, ObservationRecord>)
        if (StoredName(a) != StoredName(b)) return false;
    for (const auto member : RecordFields<Record>::texts) {
        if (a.*member == -1 && b.*member == -1) continue;
        const char* x = textsA.Get(a.*member);
        const char* y = textsB.Get(b.*member);
        if (std::strcmp(x ? x : "", y ? y : "") != 0) return false;
    }
    return true;
}

// A record of this copy as the merged log holds it: its texts in the merged pool, its refs to
// records added here following them to their new ids.
template <class Record>
Record Adopt(const Record& ours, const TextsOf& ourTexts, CStringPool& pool, const MergedIds& ids) {
    Record record = ours;
    for (const auto member : RecordFields<Record>::texts) {
        const char* text = ourTexts.Get(ours.*member);
        record.*member = pool.Add(text ? text : "");
    }
    for (const auto& [member, table] : RecordFields<Record>::refs)
        record.*member = ids.Follow(table, ours.*member);
    return record;
}

// A record of the other copy's that is what Adopt would make of ours, id aside.
template <class Record>
bool SameAsAdopted(const Record& theirs, const CStringPool& pool, const Record& ours, const TextsOf& ourTexts,
                   const MergedIds& ids) {
    Record adopted = ours;
    adopted.id = theirs.id;
    for (const auto& [member, table] : RecordFields<Record>::refs)
        adopted.*member = ids.Follow(table, ours.*member);
    return SameRecord(theirs, PoolTexts{pool}, adopted, ourTexts);
}

// The texts of a record that leaves the merged log, for the pool to remove once the merge is done
// (CStringPool::RemoveAll: the same as removing each at once, as no text of the merge is read
// after its record left).
template <class Record>
void DropTexts(const Record& record, std::vector<int32_t>& dropped) {
    for (const auto member : RecordFields<Record>::texts)
        if (record.*member != -1) dropped.push_back(record.*member);
}

std::string_view NameOf(const ObservationRecord& record) {
    return std::string_view(record.name, strnlen(record.name, sizeof record.name));
}

// What a record is to the user, in a message: an observation by its object and time as entered,
// anything else by what it is and its name.
constexpr std::array<const char*, kLogTableCount> kRecordKinds{
    "the manufacturer", "the instrument type", "the mount type", "the eyepiece type", "the eyepiece",
    "the Barlow lens",  "the instrument",      "the site",       "the observation"};

template <class Record, class Texts>
std::string Describe(LogRecordTable table, const Record& record, const Texts& texts) {
    if constexpr (std::is_same_v<Record, ObservationRecord>) {
        static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
        CObserverDoc::CalendarDate(record.julianDate, second, minute, hour, day, month, year);
        const char* monthName = month >= 1 && month <= 12 ? kMonths[static_cast<size_t>(month - 1)] : "?";
        return StrFormat("%s, observed %02d %s %d %02d:%02d", std::string(NameOf(record)).c_str(), day,
                         monthName, year, hour, minute);
    } else {
        const char* name = texts.Get(record.name);
        return StrFormat("%s \"%s\"", kRecordKinds[static_cast<size_t>(table)], name ? name : "");
    }
}

// A field of ours as the merged log holds it: a ref follows the record it names to its new id.
template <class Record, class Field>
Field TakenValue(Field Record::*member, const Record& ours, const MergedIds& ids) {
    if constexpr (std::is_same_v<Field, int32_t>)
        for (const auto& [ref, table] : RecordFields<Record>::refs)
            if (ref == member) return ids.Follow(table, ours.*member);
    return ours.*member;
}

// A record that this copy and the other both changed since the base, field by field: each field
// this copy changed takes this copy's value, every other keeps the other copy's. Where both
// changed a field to different values, this copy's stands (a text that keeps both keeps the other
// copy's after it), and said receives what became of the other copy's, for the user. The texts of
// theirs that the record no longer uses go to dropped.
template <class Record>
Record CombineFields(const Record& theirs, const Record& base, const Record& ours, const TextsOf& baseTexts,
                     const TextsOf& ourTexts, CStringPool& pool, const MergedIds& ids,
                     std::vector<int32_t>& dropped, std::vector<std::string>& said) {
    Record record = theirs;
    size_t field = 0;
    std::apply(
        [&](auto... members) {
            const auto one = [&](auto member) {
                const size_t at = field++;
                if (at == 0 || SameBytes(ours.*member, base.*member)) return;  // the id, or unchanged here
                const auto value = TakenValue(member, ours, ids);
                if (!SameBytes(theirs.*member, base.*member) && !SameBytes(theirs.*member, value))
                    said.push_back(std::string(RecordFields<Record>::storedNames[at]) +
                                   ": the other copy's change was replaced");
                record.*member = value;
            };
            (one(members), ...);
        },
        RecordFields<Record>::stored);
    if constexpr (std::is_same_v<Record, ObservationRecord>) {
        if (StoredName(ours) != StoredName(base)) {
            if (StoredName(theirs) != StoredName(base) && StoredName(theirs) != StoredName(ours))
                said.push_back("object name: the other copy's \"" + std::string(StoredName(theirs)) +
                               "\" was replaced");
            std::memcpy(record.name, ours.name, sizeof record.name);
        }
    }
    for (size_t i = 0; i < RecordFields<Record>::texts.size(); ++i) {
        const auto member = RecordFields<Record>::texts[i];
        const auto textOf = [](const char* text) { return std::string(text ? text : ""); };
        const std::string mine = textOf(ourTexts.Get(ours.*member));
        const std::string before = textOf(baseTexts.Get(base.*member));
        if (mine == before) continue;
        const std::string other = textOf(pool.GetText(theirs.*member));
        std::string text = mine;
        if (other != before && other != mine && !other.empty()) {
            const char* name = RecordFields<Record>::textNames[i];
            if (RecordFields<Record>::bothKept[i] && !mine.empty()) {
                text = BothTexts(mine, other);
                said.push_back(std::string(name) + ": both texts are kept in it");
            } else if (RecordFields<Record>::bothKept[i]) {
                text = other;
                said.push_back(std::string(name) + ": the other copy's text is kept in it");
            } else {
                said.push_back(std::string(name) + ": the other copy's \"" + other + "\" was replaced");
            }
        }
        if (theirs.*member != -1) dropped.push_back(theirs.*member);
        record.*member = pool.Add(text);
    }
    return record;
}

// A table of the merged log as the merge changes it, with where each of its records stands.
template <class Record>
class MergedTable {
public:
    MergedTable(std::vector<Record>& records, std::vector<int32_t>& dropped)
        : m_Records(records), m_Dropped(dropped) {}

    // The record with the id, or null.
    Record* Find(int32_t id) {
        if (!m_Places) m_Places.emplace(m_Records);
        const Record* found = m_Places->Find(id);
        return found ? &m_Records[static_cast<size_t>(found - m_Records.data())] : nullptr;
    }

    // Where a record goes: by ascending id, or for observations by name after the records of the
    // same name (the place a new observation takes).
    size_t PlaceOf(const Record& record) {
        if constexpr (std::is_same_v<Record, ObservationRecord>) {
            // In name order, as every log this program wrote is, the place is found by halves.
            if (!m_InNameOrder)
                m_InNameOrder = std::is_sorted(m_Records.begin(), m_Records.end(), NameBefore);
            if (*m_InNameOrder)
                return static_cast<size_t>(
                    std::upper_bound(m_Records.begin(), m_Records.end(), record, NameBefore) -
                    m_Records.begin());
            for (size_t i = 0; i < m_Records.size(); ++i)
                if (CompareNamesNoCase(NameOf(m_Records[i]), NameOf(record)) > 0) return i;
            return m_Records.size();
        } else {
            return static_cast<size_t>(
                std::lower_bound(m_Records.begin(), m_Records.end(), record,
                                 [](const Record& a, const Record& b) { return a.id < b.id; }) -
                m_Records.begin());
        }
    }

    void Insert(const Record& record) {
        m_Records.insert(m_Records.begin() + static_cast<std::ptrdiff_t>(PlaceOf(record)), record);
        m_Places.reset();
    }

    void Erase(Record* record) {
        m_Records.erase(m_Records.begin() + (record - m_Records.data()));
        m_Places.reset();
    }

    // Puts a record in place of found, the record with its id, whose texts it took over or dropped.
    void Replace(Record* found, const Record& record) {
        if constexpr (std::is_same_v<Record, ObservationRecord>) {
            // A new name may belong elsewhere in the name order.
            if (!NamesEqualNoCase(NameOf(*found), NameOf(record))) {
                Erase(found);
                Insert(record);
                return;
            }
        }
        *found = record;
    }

    // Puts an edited record in place of the one with its id, or back among the records when the
    // other copy deleted it.
    void PutBack(const Record& record) {
        Record* found = Find(record.id);
        if (found) {
            DropTexts(*found, m_Dropped);
            if constexpr (std::is_same_v<Record, ObservationRecord>) {
                // A new name may belong elsewhere in the name order.
                if (!NamesEqualNoCase(NameOf(*found), NameOf(record))) {
                    Erase(found);
                    Insert(record);
                    return;
                }
            }
            *found = record;
            return;
        }
        Insert(record);
    }

    // Adds records of this copy, in the order given, each where Insert would put it.
    void InsertAll(std::vector<Record> added) {
        if (added.empty()) return;
        if constexpr (std::is_same_v<Record, ObservationRecord>) {
            if (!m_InNameOrder)
                m_InNameOrder = std::is_sorted(m_Records.begin(), m_Records.end(), NameBefore);
            if (*m_InNameOrder) {
                // One after another, each goes after the records of its name, those added before it
                // too: in a stable name order, each after the records of the table up to its name.
                std::stable_sort(added.begin(), added.end(), NameBefore);
                std::vector<size_t> places;
                places.reserve(added.size());
                for (const Record& record : added)
                    places.push_back(static_cast<size_t>(
                        std::upper_bound(m_Records.begin(), m_Records.end(), record, NameBefore) -
                        m_Records.begin()));
                // From the end back: the records after each place move up by the added before them.
                size_t end = m_Records.size();
                m_Records.resize(m_Records.size() + added.size());
                for (size_t j = added.size(); j-- > 0;) {
                    const auto from = m_Records.begin() + static_cast<std::ptrdiff_t>(places[j]);
                    std::move_backward(from, m_Records.begin() + static_cast<std::ptrdiff_t>(end),
                                       m_Records.begin() + static_cast<std::ptrdiff_t>(end + j + 1));
                    m_Records[places[j] + j] = added[j];
                    end = places[j];
                }
                m_Places.reset();
                return;
            }
        }
        for (const Record& record : added)
            Insert(record);
    }

private:
    static bool NameBefore(const ObservationRecord& a, const ObservationRecord& b) {
        return CompareNamesNoCase(NameOf(a), NameOf(b)) < 0;
    }

    std::vector<Record>& m_Records;
    std::vector<int32_t>& m_Dropped;       // the texts of the records replaced
    std::optional<ById<Record>> m_Places;  // made again after a change of places
    std::optional<bool> m_InNameOrder;
};

// One table as the three logs hold it: the base, this copy's log (ours) and the file as the
// other copy left it (theirs), with their pools (the texts of base and ours looked up at once).
template <class Record>
struct TableAt {
    LogRecordTable table;
    const LogTable<Record>& base;
    const TextsOf& baseTexts;
    const LogTable<Record>& ours;
    const TextsOf& ourTexts;
    const LogTable<Record>& theirs;
    const CStringPool& theirPool;
};
// Written out for compilers that deduce an aggregate's template arguments only from a guide.
template <class Record>
TableAt(LogRecordTable, const LogTable<Record>&, const TextsOf&, const LogTable<Record>&, const TextsOf&,
        const LogTable<Record>&, const CStringPool&) -> TableAt<Record>;

// The ids of every table that the base, ours and theirs hold.
struct Holders {
    PerTable<IdsHeld> base, ours, theirs;
};

// Records of the base that one copy deleted and the merge keeps all the same, table by table:
// those that ours keeps (the merge puts them back when the other copy deleted them) and those
// that theirs keeps (a delete here leaves them in the file).
struct Kept {
    PerTable<IdSet> byUs, byThem;
};

// The records of the base that this copy edited: ours holds them otherwise.
template <class Record>
IdSet EditedHere(const TableAt<Record>& t) {
    const ById<Record> baseById(t.base.records);
    const ById<Record> oursById(t.ours.records);
    IdSet edited;
    // In the order of the ids, about the order in which the pools took the records' texts.
    oursById.ForEach([&](int32_t id, const Record* record) {
        if (const Record* was = baseById.Find(id); was && !SameRecord(*was, t.baseTexts, *record, t.ourTexts))
            edited.insert(id);
    });
    return edited;
}

// Works out, for one table, what the tables after it left to keep (their records' refs are in
// kept already), and adds what this table's records keep in the tables before it: the targets of
// refs made since the base, and all the refs of a record that is kept against a delete.
template <class Record>
void FindKept(const TableAt<Record>& t, const IdSet& editedHere, const Holders& holders, Kept& kept) {
    const ById<Record> baseById(t.base.records);
    const ById<Record> oursById(t.ours.records);
    const ById<Record> theirsById(t.theirs.records);
    const auto editedThere = [&](int32_t id) {
        const Record* was = baseById.Find(id);
        const Record* is = theirsById.Find(id);
        return was && is && !SameRecord(*is, PoolTexts{t.theirPool}, *was, t.baseTexts);
    };
    // The targets of the record's refs that its copy holds and that the base held (records either
    // copy added are never deleted by the other); all refs, or only those made since the base.
    const auto keepTargets = [&](const Record& record, const PerTable<IdsHeld>& held, PerTable<IdSet>& keep,
                                 bool onlyNew) {
        const Record* was = baseById.Find(record.id);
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
        if (editedHere.count(record.id)) continue;
        keepTargets(record, holders.theirs, kept.byThem, true);
    }

    IdSet& byUs = kept.byUs[At(t.table)];
    IdSet& byThem = kept.byThem[At(t.table)];
    baseById.ForEach([&](int32_t id, const Record*) {
        const Record* mine = oursById.Find(id);
        const Record* theirs = theirsById.Find(id);
        if (!mine && theirs && (byThem.count(id) || editedThere(id))) {
            byThem.insert(id);
            keepTargets(*theirs, holders.theirs, kept.byThem, false);
        } else if (mine && !theirs && (byUs.count(id) || editedHere.count(id))) {
            byUs.insert(id);
            keepTargets(*mine, holders.ours, kept.byUs, false);
        }
    });
}

// A table's next id stays below this bound (as the reader demands).
constexpr int32_t kIdBound = std::numeric_limits<int32_t>::max();

template <class Record>
void MergeTable(const TableAt<Record>& t, const IdSet& editedHere, LogTable<Record>& theirs,
                CStringPool& pool, std::vector<int32_t>& dropped, const Kept& kept, MergedIds& ids,
                std::vector<std::string>& bothChanged) {
    const ById<Record> baseById(t.base.records);
    const IdsHeld oursHeld(t.ours.records);
    const IdSet& keptByUs = kept.byUs[At(t.table)];
    const IdSet& keptByThem = kept.byThem[At(t.table)];

    // The records the other copy added since this copy read the file: each may stand for one
    // record added here (observations are always added).
    std::set<int32_t> addedThere;
    if constexpr (!std::is_same_v<Record, ObservationRecord>)
        for (const Record& record : theirs.records)
            if (!baseById.count(record.id)) addedThere.insert(record.id);

    // Deleted here, unless the other copy edited the record since or its records use it.
    IdSet deleted;
    baseById.ForEach([&](int32_t id, const Record*) {
        if (!oursHeld.count(id) && !keptByThem.count(id)) deleted.insert(id);
    });
    if (!deleted.empty()) {
        for (const Record& record : theirs.records)
            if (deleted.count(record.id)) DropTexts(record, dropped);
        std::erase_if(theirs.records,
                      [&deleted](const Record& record) { return deleted.count(record.id) > 0; });
    }
    MergedTable<Record> merged(theirs.records, dropped);
    // Edited here, or deleted by the other copy while records here came to use it. A record the
    // other copy edited too is merged field by field.
    for (const Record& record : t.ours.records) {
        const Record* was = baseById.Find(record.id);
        if (!was) continue;
        const bool edited = editedHere.count(record.id) > 0;
        Record* there = merged.Find(record.id);
        const bool neededHere = keptByUs.count(record.id) && !there;
        if (!edited && !neededHere) continue;
        if (edited && there && !SameRecord(*there, PoolTexts{pool}, *was, t.baseTexts)) {
            std::vector<std::string> said;
            const Record combined =
                CombineFields(*there, *was, record, t.baseTexts, t.ourTexts, pool, ids, dropped, said);
            if (!said.empty()) {
                std::string line = Describe(t.table, combined, PoolTexts{pool}) + ": ";
                for (size_t i = 0; i < said.size(); ++i)
                    line += (i ? "; " : "") + said[i];
                bothChanged.push_back(std::move(line));
            }
            merged.Replace(there, combined);
            continue;
        }
        const Record adopted = Adopt(record, t.ourTexts, pool, ids);
        merged.PutBack(adopted);
        if (adopted.id >= theirs.nextId) theirs.nextId = adopted.id + 1;
    }
    // Added here, in the order this copy holds them.
    IdMap& ownIds = ids.maps[At(t.table)];
    std::vector<Record> added;
    for (const Record& record : t.ours.records) {
        if (baseById.count(record.id)) continue;
        if constexpr (!std::is_same_v<Record, ObservationRecord>) {
            const auto twin =
                std::find_if(theirs.records.begin(), theirs.records.end(), [&](const Record& r) {
                    return addedThere.count(r.id) && SameAsAdopted(r, pool, record, t.ourTexts, ids);
                });
            if (twin != theirs.records.end()) {
                ownIds[record.id] = twin->id;
                addedThere.erase(twin->id);
                continue;
            }
        }
        if (theirs.nextId < 0 || theirs.nextId >= kIdBound - 1) break;  // no id left to give
        Record adopted = Adopt(record, t.ourTexts, pool, ids);
        adopted.id = theirs.nextId++;
        ownIds[record.id] = adopted.id;
        if constexpr (std::is_same_v<Record, ObservationRecord>)
            added.push_back(adopted);
        else
            merged.Insert(adopted);
    }
    merged.InsertAll(std::move(added));
}

// Of the records deleted here that the merged log holds again (back), those that records of the
// other copy refer to: a record of the merged log whose ref this copy's log does not hold, as the
// record is not here (the other copy added it, or kept it against a delete here) or refers
// elsewhere here.
template <class Record>
void FindUsesThere(const LogTable<Record>& merged, const TableAt<Record>& t, const MergedIds& ids,
                   const Holders& holders, const PerTable<IdSet>& back, PerTable<IdSet>& inUse) {
    const ById<Record> oursById(t.ours.records);
    std::map<int32_t, int32_t> addedHereAs;  // id in the merged log -> id here
    for (const auto& [here, there] : ids.maps[At(t.table)])
        addedHereAs[there] = here;
    for (const Record& record : merged.records) {
        const Record* mine = nullptr;
        if (const auto added = addedHereAs.find(record.id); added != addedHereAs.end())
            mine = oursById.Find(added->second);
        else if (holders.base[At(t.table)].count(record.id))
            mine = oursById.Find(record.id);
        for (const auto& [member, target] : RecordFields<Record>::refs) {
            const int32_t id = record.*member;
            if (!back[At(target)].count(id)) continue;
            if (!mine || ids.Follow(target, mine->*member) != id) inUse[At(target)].insert(id);
        }
    }
}

// Whether base's record and the file's under the same id are surely one record, whatever either
// copy changed in it: an observation of the same time (as entered, to the stored bit: two
// observations of one log made apart do not share it under one id); any other record that such a
// record uses in both (anchored: an observation's site, an eyepiece's maker), or the same in every
// field and text. A name or a measure alone tells nothing: a log made again gives its own records
// the ids of this copy's, and its "Nagler 25" may stand where this copy's "Plossl 25" stood.
template <class Record>
bool SurelySame(const Record& theirs, const CStringPool& theirPool, const Record& base,
                const TextsOf& baseTexts, const IdSet& anchored) {
    if constexpr (std::is_same_v<Record, ObservationRecord>)
        return SameBytes(theirs.julianDate, base.julianDate);
    else
        return anchored.count(base.id) > 0 || SameRecord(theirs, PoolTexts{theirPool}, base, baseTexts);
}

}  // namespace

void CObservingLog::KeepSurelySame(Content& base, const Content& theirs,
                                   std::vector<std::string>& keptAbsent) {
    const Content& ours = m_Data;
    const TextsOf baseTexts(base.pool);
    const TextsOf ourTexts(ours.pool);
    // From the observations back to the type lists: a table's records are known to be the same
    // before the records they use are looked at.
    PerTable<IdSet> anchored;
    PerTable<IdSet> same;
    FromTheLastTableBack<Content>([&](auto member, LogRecordTable table) {
        const ById theirsById((theirs.*member).records);
        for (const auto& record : (base.*member).records) {
            const auto* there = theirsById.Find(record.id);
            if (!there || !SurelySame(*there, theirs.pool, record, baseTexts, anchored[At(table)])) continue;
            same[At(table)].insert(record.id);
            using Record = std::decay_t<decltype(record)>;
            for (const auto& [ref, target] : RecordFields<Record>::refs)
                if (record.*ref != -1 && record.*ref == there->*ref) anchored[At(target)].insert(record.*ref);
        }
    });
    InFileOrder<Content>([&](auto member, LogRecordTable table) {
        const ById theirsById((theirs.*member).records);
        const ById oursById((ours.*member).records);
        std::erase_if((base.*member).records, [&](const auto& record) {
            if (same[At(table)].count(record.id)) return false;
            // Another record under its id: the other copy's, which stays; not the record this copy
            // deleted.
            if (theirsById.Find(record.id)) m_DeletedHere[At(table)].erase(record.id);
            // Kept as this copy holds it: said, as it may have been deleted on purpose elsewhere. A
            // record changed here would stay all the same.
            const auto* mine = oursById.Find(record.id);
            if (mine && SameRecord(*mine, ourTexts, record, baseTexts))
                keptAbsent.push_back(Describe(table, record, baseTexts));
            return true;
        });
    });
}

bool CObservingLog::MayBeLaterState(const Content& base, const Content& theirs) {
    const std::array<int32_t, kLogTableCount> before = NextIdsOf(base);
    const std::array<int32_t, kLogTableCount> now = NextIdsOf(theirs);
    for (size_t table = 0; table < before.size(); ++table)
        if (now[table] < before[table]) return false;
    return theirs.pool.MayBeLaterStateOf(base.pool);
}

void CObservingLog::MergeInto(Content& theirs, const Content& base, std::vector<std::string>& bothChanged) {
    const Content& ours = m_Data;
    const TextsOf baseTexts(base.pool);
    const TextsOf ourTexts(ours.pool);
    // The three views of a table. Theirs is the file as the other copy left it only until the
    // merge changes it: what is kept is worked out before that, and the merge reads only base and
    // ours of the views.
    const auto at = [&](auto Content::*member, LogRecordTable table) {
        return TableAt{table, base.*member, baseTexts, ours.*member, ourTexts, theirs.*member, theirs.pool};
    };

    Holders holders;
    PerTable<IdSet> editedHere;
    InFileOrder<Content>([&](auto member, LogRecordTable table) {
        holders.base[At(table)] = IdsHeld((base.*member).records);
        holders.ours[At(table)] = IdsHeld((ours.*member).records);
        holders.theirs[At(table)] = IdsHeld((theirs.*member).records);
        editedHere[At(table)] = EditedHere(at(member, table));
    });
    // What to keep in each table is known once every table that refers to it was looked at.
    Kept kept;
    FromTheLastTableBack<Content>([&](auto member, LogRecordTable table) {
        FindKept(at(member, table), editedHere[At(table)], holders, kept);
    });

    MergedIds ids;
    std::vector<int32_t> dropped;
    InFileOrder<Content>([&](auto member, LogRecordTable table) {
        MergeTable(at(member, table), editedHere[At(table)], theirs.*member, theirs.pool, dropped, kept, ids,
                   bothChanged);
    });
    theirs.pool.RemoveAll(std::move(dropped));

    // Records deleted here that the merged log holds again, and why. Only ids the file had given
    // out count: a record added here and deleted before a save took it there was never the file's,
    // and the other copy may have given its id to a new record of its own.
    PerTable<IdSet> back;
    bool anyBack = false;
    InFileOrder<Content>([&](auto member, LogRecordTable table) {
        if (m_DeletedHere[At(table)].empty()) return;
        for (const auto& record : (theirs.*member).records)
            if (record.id < (base.*member).nextId && m_DeletedHere[At(table)].count(record.id)) {
                back[At(table)].insert(record.id);
                anyBack = true;
            }
    });
    PerTable<IdSet> inUse;
    if (anyBack)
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
    m_QueryResults.clear();
    m_SelectedCount = 0;
    if (held.empty()) return;
    const std::vector<ObservationRecord>& records = m_Data.observations.records;
    const ById<ObservationRecord> indexOfId(records);
    for (const auto& [id, selected] : held) {
        const ObservationRecord* found = indexOfId.Find(id);
        if (!found) continue;
        m_QueryResults.push_back({static_cast<int32_t>(found - records.data()), selected});
        if (selected) ++m_SelectedCount;
    }
}
