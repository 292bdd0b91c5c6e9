// Queries over the observations: by name, by object, the observed date of an object and the
// search filters.
#include "LogWindows.h"
#include "MessageBox.h"
#include "NameCompare.h"
#include "ObservingLog.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr size_t kNameLength = 31;  // object names are stored cut to 31 characters

// Long names have to be cut the same way as the stored ones before a lookup: a 40-character name
// is searched by its first 31 characters. Names that differ only after that point therefore find
// the same records.
std::string CutName(const std::string& name) {
    return name.substr(0, std::min(name.size(), kNameLength));
}

// The length is bounded by the array, so a name that fills it without a terminator is still read
// correctly. The view points into the record and must not outlive it.
std::string_view NameOf(const ObservationRecord& record) {
    return std::string_view(record.name, strnlen(record.name, sizeof record.name));
}

// Upper and lower case of Windows-1252 letters fold together for the notes search: what the
// object names fold (NameCompare.h), and the letters that Windows-1252 keeps in 0x80-0x9F and
// their capitals (S and Z with caron, OE, Y with diaeresis).
unsigned char FoldTextByte(unsigned char c) {
    switch (c) {
        case 0x8A:
            return 0x9A;
        case 0x8C:
            return 0x9C;
        case 0x8E:
            return 0x9E;
        case 0x9F:
            return 0xFF;
        default:
            return FoldNameByte(c);
    }
}

// An empty part matches every text. Bytes are compared after folding, so the match may start
// anywhere, even inside a word.
bool ContainsNoCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    if (part.size() > text.size()) return false;
    const auto equal = [](char a, char b) {
        return FoldTextByte(static_cast<unsigned char>(a)) == FoldTextByte(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), equal) != text.end();
}

// A null from the pool becomes an empty string, because the callers build string views and
// comparisons from the result.
const char* PoolText(const CObservingLog& log, int32_t id) {
    const char* text = log.GetStringPool().GetText(id);
    return text ? text : "";
}

}  // namespace

// ---- Queries ----

void CObservingLog::QueryByName(const std::string& name, bool clearFirst) {
    // Without clearing, the new matches join the old ones, which is how several names are gathered
    // into one set.
    if (clearFirst) {
        m_QueryResults.clear();
        m_SelectedCount = 0;
    }
    const std::vector<ObservationRecord>& records = m_Data.observations.records;
    // An observation already in the set is not added again: a second entry would show it twice
    // and a multi-select delete would then delete a neighbour as well.
    std::vector<bool> held(records.size(), false);
    for (const LogQueryResult& result : m_QueryResults)
        if (result.index >= 0 && static_cast<size_t>(result.index) < records.size())
            held[static_cast<size_t>(result.index)] = true;
    const auto add = [this, &held](int index) {
        if (held[static_cast<size_t>(index)]) return;
        held[static_cast<size_t>(index)] = true;
        m_QueryResults.push_back({index, true});
    };

    const std::string key = CutName(name);
    // An empty key selects the whole log; ApplySearchCriteria relies on this when no name is
    // given.
    if (key.empty()) {
        for (int i = 0; i < static_cast<int>(records.size()); ++i)
            add(i);
    } else if (const int found = FindObservationByName(key); found >= 0) {
        // The lookup may land anywhere in a run of equal names, so the run is walked both ways
        // from there. This needs equal names to lie next to each other. With a run at 4 to 7 and a
        // hit at 5, the order added is 5, 4, 6, 7.
        add(found);
        for (int i = found - 1; i >= 0 && NamesEqualNoCase(NameOf(records[static_cast<size_t>(i)]), key); --i)
            add(i);
        for (int i = found + 1; i < static_cast<int>(records.size()) &&
                                NamesEqualNoCase(NameOf(records[static_cast<size_t>(i)]), key);
             ++i)
            add(i);
    }
    // Every entry is counted as selected, so deselecting must wait until the last name has been
    // queried.
    m_SelectedCount = static_cast<int>(m_QueryResults.size());
}

// Entries are unmarked, not erased, and m_SelectedCount drops with each one so that it stays equal
// to the number of selected entries.
void CObservingLog::DeselectOtherTypes(int type) {
    const std::vector<ObservationRecord>& records = m_Data.observations.records;
    for (LogQueryResult& result : m_QueryResults) {
        if (!result.selected) continue;
        if (records[static_cast<size_t>(result.index)].type == type) continue;
        result.selected = false;
        --m_SelectedCount;
    }
}

namespace {

void ShowResultsOrNothingFound(CObservingLog& log, const char* nothing) {
    if (log.GetSelectedCount() > 0) {
        if (const auto& window = InstalledObservingLogWindows().resultsWindow) window(log);
        return;
    }
    ShowMessage(nothing, MsgIcon::Information);
}

constexpr const char* kNoRecords = "There are no records for this object\nin the observing log.";

}  // namespace

void CObservingLog::ShowObjectRecords(const std::string& name, int type) {
    // Type 0 is looked up as 9999, and -1 leaves all types selected.
    if (type == 0) type = 9999;
    QueryByName(name, true);
    if (type != -1) DeselectOtherTypes(type);
    ShowResultsOrNothingFound(*this, kNoRecords);
}

void CObservingLog::ShowRecordsForNames(const std::vector<std::string>& names, int type) {
    if (names.empty()) {
        ShowMessage(kNoRecords, MsgIcon::Information);
        return;
    }
    if (type == 0) type = 9999;
    // Only the first name clears the set. A name given twice, or two names leading to the same
    // record, still yields one entry.
    for (size_t i = 0; i < names.size(); ++i)
        QueryByName(names[i], i == 0);
    if (type != -1) DeselectOtherTypes(type);
    ShowResultsOrNothingFound(*this, kNoRecords);
}

// This replaces the current query results and selection. When it returns false, julianDate keeps
// the caller's value.
bool CObservingLog::FindObservedDate(const std::vector<std::string>& names, int type,
                                     const std::string& observer, bool filterByObserver, bool earliest,
                                     double& julianDate) {
    if (names.empty()) return false;
    if (type == 0) type = 9999;
    for (size_t i = 0; i < names.size(); ++i)
        QueryByName(names[i], i == 0);
    if (m_QueryResults.empty()) return false;
    // Unlike in the record displays above, 9999 does not restrict the type here, so type 0 accepts
    // all records of the names.
    if (type != -1 && type != 9999) DeselectOtherTypes(type);
    const std::vector<ObservationRecord>& records = m_Data.observations.records;
    if (filterByObserver) {
        for (LogQueryResult& result : m_QueryResults) {
            if (!result.selected) continue;
            if (NamesEqualNoCase(PoolText(*this, records[static_cast<size_t>(result.index)].observer),
                                 observer))
                continue;
            result.selected = false;
            --m_SelectedCount;
        }
    }
    bool found = false;
    for (const LogQueryResult& result : m_QueryResults) {
        if (!result.selected) continue;
        const double date = records[static_cast<size_t>(result.index)].julianDate;
        // The first selected date always replaces the caller's value, which is never compared. For
        // 2451545.0, 2451550.5 and 2451540.25, earliest gives 2451540.25 and otherwise the result
        // is 2451550.5.
        if (!found || (earliest ? date < julianDate : date > julianDate)) julianDate = date;
        found = true;
    }
    return found;
}

// The criteria combine as a logical AND: the name query selects the starting set and each active
// filter narrows it. The return value is the number still selected; deselected entries stay in
// m_QueryResults.
int CObservingLog::ApplySearchCriteria(double lowerJD, double upperJD) {
    const LogSearchCriteria& c = m_Search;
    QueryByName(c.nameFlag && !c.name.empty() ? CutName(c.name) : std::string(), true);

    const std::vector<ObservationRecord>& records = m_Data.observations.records;
    // Each filter only deselects, and runs only while something is selected.
    const auto filter = [this, &records](auto keep) {
        if (m_SelectedCount <= 0) return;
        for (LogQueryResult& result : m_QueryResults) {
            if (!result.selected || keep(records[static_cast<size_t>(result.index)])) continue;
            result.selected = false;
            --m_SelectedCount;
        }
    };
    if (c.typeFlag && c.type != -1) filter([&c](const ObservationRecord& r) { return r.type == c.type; });
    // Site and instrument come from the editor's current choice, not from the search criteria; -1
    // there skips the filter even with its flag set.
    if (c.siteFlag && m_Editor.site != -1) {
        const int32_t site = m_Editor.site;
        filter([site](const ObservationRecord& r) { return r.site == site; });
    }
    if (c.instrumentFlag && m_Editor.instrument != -1) {
        const int32_t instrument = m_Editor.instrument;
        filter([instrument](const ObservationRecord& r) { return r.instrument == instrument; });
    }
    if (c.dateFlag)
        filter([lowerJD, upperJD](const ObservationRecord& r) {
            // Both bounds are inclusive; a lower bound above the upper one leaves nothing
            // selected.
            return r.julianDate >= lowerJD && r.julianDate <= upperJD;
        });
    // The observer must match as a whole name apart from case, whereas the notes filter below
    // accepts a part of the text.
    if (c.observerFlag && !c.observer.empty())
        filter([this, &c](const ObservationRecord& r) {
            return NamesEqualNoCase(PoolText(*this, r.observer), c.observer);
        });
    // Notes have no flag: any non-empty search text turns this filter on.
    if (!c.notes.empty())
        filter([this, &c](const ObservationRecord& r) {
            return ContainsNoCase(PoolText(*this, r.notes), c.notes);
        });
    return m_SelectedCount;
}
