// Two copies of the program on one profile may each change a list of the user's (finders, frames,
// eyepieces, shortcuts, ...) while the other has it open. When the second saves, its list is merged
// with what the first saved, against the list as the second read it (the base):
//   - an entry that the other copy added stays; one it deleted goes;
//   - an entry that this copy added, changed or deleted is so in the result: this copy's changes
//     on top. A change is a deletion of the old entry and an addition of the new one, so an entry
//     that both copies changed is there in both forms, and nothing either copy wrote is lost.
// Entries are told apart by their whole contents (keyOf: the bytes the file holds of one entry);
// equal entries count as many times as they appear.
//
// The order of a list means something (the add-in menu's order, the prefixes' order of preference,
// the first of two shortcuts of one key is the one that acts). Among the entries that the base and
// both copies hold, the order that one copy changed and the other did not is the order kept; when
// both changed it, or neither did, this copy's. Of the copy whose order is not kept, the entries
// it alone holds (its additions, and the new form of an entry it changed) each go before the next
// entry of its list that both copies hold, or at the end when none follows: in their order there,
// after the kept order's own entries at that place. So an entry changed in place stays in its
// place, and entries that both copies appended come at the end, the kept order's first.
//
// Two entries may clash without being equal (two shortcuts of one key): an entry the other copy
// added that clashes with one this copy holds is dropped, so that the list keeps one, this copy's;
// the caller learns which (ListMergeHooks::dropped), so that the user hears what was not kept.
//
// The merge takes time in proportion to the lists' length (hash tables): a catalogue of 50,000
// records merges in a fraction of the time its save takes, provided its keys are quick to make or
// sameOf, or same, spares most of them (ListMergeHooks); same makes nothing for each record, which
// in a long list is memory that a first save of a run would touch for the first time.
#pragma once

#include "FileLoad.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What a list's merge needs besides its records and their key. Every hook may stay unset.
template <class Record>
struct ListMergeHooks {
    // Entries that clash (the shortcuts of one key with the same modifiers): the other copy's
    // additions that clash with an entry this copy keeps are dropped.
    std::function<std::string(const Record&)> clashOf = {};
    // A key quicker to make than keyOf, for long lists whose key is slow (a formatted line):
    // records with the same sameOf have the same keyOf (the same fields, bit for bit). keyOf is
    // then made only for records that the three lists do not hold alike.
    std::function<std::string(const Record&)> sameOf = {};
    // The same without a key made for every record (a catalogue of 50,000): records alike (same)
    // have the same keyOf, and the same sameHash. In place of sameOf when both are set.
    std::function<size_t(const Record&)> sameHash = {};
    std::function<bool(const Record&, const Record&)> same = {};
    // The list that stood in for the file when this copy read none (the default shortcuts): true
    // when it fills base with it, which is then the merge's base in place of an empty list.
    std::function<bool(std::vector<Record>& base)> standIn = {};
    // A merged list that the list cannot take (more add-ins than the menu's places): false, and the
    // merge is refused (the other copy's list is kept beside the file).
    std::function<bool(const std::vector<Record>& merged)> fits = {};
    // Set to true when a merge took the other copy's list in.
    bool* merged = nullptr;
    // Receives, in the other copy's order, its additions that were dropped for clashing with an
    // entry this copy keeps (emptied first): what the user is to hear was not kept.
    std::vector<Record>* dropped = nullptr;
    // Called with the records as they are and the merged list, just before the records take it:
    // a window that shows the records can tell what changed, and show only that anew.
    std::function<void(const std::vector<Record>& before, const std::vector<Record>& merged)> onMerge = {};
};

namespace listmerge_detail {

// One entry of the merged list: the index of a record of ours, or of theirs.
struct Pick {
    bool ours;
    uint32_t index;
};

// The merge of three lists of keys (0 to keys - 1; equal keys, equal entries), as the header says;
// clash (for theirs and ours, or empty): a clash number per entry, -1 for none, below clashes.
// clashed, when given, receives the indices in theirs of the additions dropped for a clash.
inline std::vector<Pick> MergeOrder(const std::vector<uint32_t>& base, const std::vector<uint32_t>& theirs,
                                    const std::vector<uint32_t>& ours, size_t keys,
                                    const std::vector<int32_t>& theirClash,
                                    const std::vector<int32_t>& ourClash, size_t clashes,
                                    std::vector<uint32_t>* clashed = nullptr) {
    enum Fate : uint8_t { Dropped, Shared, Own };
    std::vector<uint32_t> inBase(keys, 0), inTheirs(keys, 0), inOurs(keys, 0);
    for (uint32_t k : base)
        ++inBase[k];
    for (uint32_t k : theirs)
        ++inTheirs[k];
    for (uint32_t k : ours)
        ++inOurs[k];

    // Ours, in order: as read and still there (shared), as read and deleted there (dropped), or
    // added here (shared when added there too, once).
    std::vector<uint32_t> baseLeft = inBase, thereLeft = inTheirs, shared(keys, 0);
    std::vector<uint8_t> ourFate(ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        const uint32_t k = ours[i];
        if (baseLeft[k] > 0) {
            --baseLeft[k];
            if (thereLeft[k] == 0) {
                ourFate[i] = Dropped;
                continue;
            }
        }
        if (thereLeft[k] > 0) {
            --thereLeft[k];
            ++shared[k];
            ourFate[i] = Shared;
        } else {
            ourFate[i] = Own;
        }
    }
    // The n-th shared entry of a key in ours is the n-th of that key in theirs.
    std::vector<uint32_t> first(keys + 1, 0);
    for (size_t k = 0; k < keys; ++k)
        first[k + 1] = first[k] + shared[k];
    std::vector<uint32_t> sharedAt(first[keys]), filled(first.begin(), first.end() - 1);
    for (size_t i = 0; i < ours.size(); ++i)
        if (ourFate[i] == Shared) sharedAt[filled[ours[i]]++] = static_cast<uint32_t>(i);
    // Theirs: shared, deleted here (what is left of the base), or added there.
    std::vector<uint8_t> theirFate(theirs.size());
    std::vector<uint32_t> theirPartner(theirs.size(), 0), ourPartner(ours.size(), 0), seen(keys, 0);
    for (size_t q = 0; q < theirs.size(); ++q) {
        const uint32_t k = theirs[q];
        const uint32_t n = seen[k]++;
        if (n < shared[k]) {
            theirFate[q] = Shared;
            theirPartner[q] = sharedAt[first[k] + n];
            ourPartner[theirPartner[q]] = static_cast<uint32_t>(q);
        } else {
            theirFate[q] = n - shared[k] < baseLeft[k] ? Dropped : Own;
        }
    }

    // Whose order: the entries of the base that both copies hold, in each list's order.
    const auto held = [&](const std::vector<uint32_t>& list) {
        std::vector<uint32_t> order, count(keys, 0);
        for (uint32_t k : list)
            if (count[k]++ < std::min({inBase[k], inTheirs[k], inOurs[k]})) order.push_back(k);
        return order;
    };
    const std::vector<uint32_t> before = held(base);
    const bool keepTheirs = held(theirs) != before && held(ours) == before;

    // The other copy's additions that clash with an entry this copy keeps go.
    std::vector<uint8_t> ourKey(clashes, 0);
    if (!ourClash.empty())
        for (size_t i = 0; i < ours.size(); ++i)
            if (ourFate[i] != Dropped && ourClash[i] >= 0) ourKey[static_cast<size_t>(ourClash[i])] = 1;
    const auto clashesWithOurs = [&](size_t q) {
        return !theirClash.empty() && theirClash[q] >= 0 && ourKey[static_cast<size_t>(theirClash[q])];
    };
    const auto theirsTaken = [&](size_t q) { return theirFate[q] == Own && !clashesWithOurs(q); };
    if (clashed)
        for (size_t q = 0; q < theirs.size(); ++q)
            if (theirFate[q] == Own && clashesWithOurs(q)) clashed->push_back(static_cast<uint32_t>(q));

    // The kept order's list, with the other list's own entries before the shared entry that
    // follows them there.
    const std::vector<uint8_t>& keptFate = keepTheirs ? theirFate : ourFate;
    const std::vector<uint8_t>& otherFate = keepTheirs ? ourFate : theirFate;
    const std::vector<uint32_t>& partner = keepTheirs ? theirPartner : ourPartner;
    std::vector<uint32_t> runStart(otherFate.size(), 0);
    uint32_t run = 0;
    for (size_t x = 0; x < otherFate.size(); ++x)
        if (otherFate[x] == Shared) {
            runStart[x] = run;
            run = static_cast<uint32_t>(x + 1);
        }
    std::vector<Pick> merged;
    merged.reserve(ours.size() + theirs.size());
    const auto take = [&](bool fromOurs, size_t at) {
        if (fromOurs ? ourFate[at] == Own : theirsTaken(at))
            merged.push_back({fromOurs, static_cast<uint32_t>(at)});
    };
    const auto takeRun = [&](size_t from, size_t to) {
        for (size_t x = from; x < to; ++x)
            take(keepTheirs, x);
    };
    for (size_t s = 0; s < keptFate.size(); ++s) {
        if (keptFate[s] == Dropped) continue;
        if (keptFate[s] == Own) {
            take(!keepTheirs, s);
            continue;
        }
        const uint32_t x = partner[s];
        takeRun(runStart[x], x);
        // A shared entry as this copy holds it.
        merged.push_back({true, keepTheirs ? x : static_cast<uint32_t>(s)});
    }
    takeRun(run, otherFate.size());
    return merged;
}

// Numbers the strings it is given: the same number for equal ones, 0, 1, ... in order of first
// sight. The strings are kept, so the views of the table stay valid.
class CKeyNumbers {
public:
    explicit CKeyNumbers(size_t expected) { m_Numbers.reserve(expected); }
    uint32_t Of(std::string key) {
        const auto found = m_Numbers.find(key);
        if (found != m_Numbers.end()) return found->second;
        const uint32_t number = static_cast<uint32_t>(m_Numbers.size());
        m_Numbers.emplace(m_Keys.emplace_back(std::move(key)), number);
        return number;
    }
    size_t Count() const { return m_Numbers.size(); }

private:
    std::deque<std::string> m_Keys;  // where the views point: a deque never moves what it holds
    std::unordered_map<std::string_view, uint32_t> m_Numbers;
};

}  // namespace listmerge_detail

// The merge of ours (this copy's list) with theirs (the list's file as the other copy left it)
// against base (the list as this copy read it), as the header says.
template <class Record, class KeyOf>
std::vector<Record> MergeListRecords(const std::vector<Record>& base, const std::vector<Record>& theirs,
                                     const std::vector<Record>& ours, KeyOf keyOf,
                                     const ListMergeHooks<Record>& hooks = {}) {
    using namespace listmerge_detail;
    const std::vector<Record>* lists[] = {&base, &theirs, &ours};
    std::vector<uint32_t> keys[3];
    size_t count = 0;
    const size_t all = base.size() + theirs.size() + ours.size();
    const bool bySame = hooks.sameHash && hooks.same;
    if (!hooks.sameOf && !bySame) {
        CKeyNumbers numbers(all);
        for (int l = 0; l < 3; ++l) {
            keys[l].reserve(lists[l]->size());
            for (const Record& r : *lists[l])
                keys[l].push_back(numbers.Of(keyOf(r)));
        }
        count = numbers.Count();
    } else {
        // Records alike (sameOf, or same) share a key. A kind of record that the three lists hold
        // as often each is as read and still there in both copies, and stays as often whatever
        // else has the same keyOf (the merge of a key's entries is that of the rest plus those):
        // it keeps a key of its own, and its keyOf is never made. The other kinds take their
        // keyOf, which several may share.
        std::vector<const Record*> sample;
        std::vector<uint32_t> held;  // per kind: how often base, theirs and ours hold it
        const auto group = [&](auto kindOf) {
            for (int l = 0; l < 3; ++l) {
                keys[l].reserve(lists[l]->size());
                for (const Record& r : *lists[l]) {
                    const uint32_t kind = kindOf(r);
                    if (kind == sample.size()) {
                        sample.push_back(&r);
                        held.insert(held.end(), 3, 0);
                    }
                    ++held[kind * 3 + static_cast<size_t>(l)];
                    keys[l].push_back(kind);
                }
            }
        };
        if (bySame) {
            // The records themselves are the keys: nothing is made for each of them.
            const auto hash = [&hooks](const Record* r) { return hooks.sameHash(*r); };
            const auto equal = [&hooks](const Record* a, const Record* b) { return hooks.same(*a, *b); };
            std::unordered_map<const Record*, uint32_t, decltype(hash), decltype(equal)> kinds(
                std::max({base.size(), theirs.size(), ours.size()}), hash, equal);
            group([&](const Record& r) {
                return kinds.try_emplace(&r, static_cast<uint32_t>(kinds.size())).first->second;
            });
        } else {
            CKeyNumbers kinds(all);
            group([&](const Record& r) { return kinds.Of(hooks.sameOf(r)); });
        }
        CKeyNumbers changed(64);
        std::vector<uint32_t> keyOfKind(sample.size(), UINT32_MAX);
        for (size_t kind = 0; kind < sample.size(); ++kind)
            if (held[kind * 3] != held[kind * 3 + 1] || held[kind * 3] != held[kind * 3 + 2])
                keyOfKind[kind] = changed.Of(keyOf(*sample[kind]));
        count = changed.Count();
        for (uint32_t& key : keyOfKind)
            if (key == UINT32_MAX) key = static_cast<uint32_t>(count++);
        for (std::vector<uint32_t>& list : keys)
            for (uint32_t& k : list)
                k = keyOfKind[k];
    }
    std::vector<int32_t> theirClash, ourClash;
    size_t clashes = 0;
    if (hooks.clashOf) {
        CKeyNumbers clashing(theirs.size() + ours.size());
        for (const Record& r : theirs)
            theirClash.push_back(static_cast<int32_t>(clashing.Of(hooks.clashOf(r))));
        for (const Record& r : ours)
            ourClash.push_back(static_cast<int32_t>(clashing.Of(hooks.clashOf(r))));
        clashes = clashing.Count();
    }
    std::vector<Record> merged;
    std::vector<uint32_t> clashed;
    const std::vector<Pick> picks = MergeOrder(keys[0], keys[1], keys[2], count, theirClash, ourClash,
                                               clashes, hooks.dropped ? &clashed : nullptr);
    merged.reserve(picks.size());
    for (const Pick& p : picks)
        merged.push_back(p.ours ? ours[p.index] : theirs[p.index]);
    if (hooks.dropped) {
        hooks.dropped->clear();
        for (uint32_t q : clashed)
            hooks.dropped->push_back(theirs[q]);
    }
    return merged;
}

// The ListMerge (FileLoad.h) of a list of records, held by reference for one save: parse reads a
// file's bytes into records (bool(const std::vector<uint8_t>&, std::vector<Record>&)), false when
// they are not wholly the list (a file of another kind, of a newer version, damaged, or with
// lines that are no records). The file as it is now is merged only when it is wholly the list:
// else the save keeps it beside. The base is whatever records parse took from it (none from a
// file that was not there, or damaged), or the list that stood in for it (hooks.standIn). The
// records then hold the merged list, unless hooks.fits refuses it.
template <class Record, class Parse, class KeyOf>
ListMerge ListMergeOf(std::vector<Record>& records, Parse parse, KeyOf keyOf,
                      ListMergeHooks<Record> hooks = {}) {
    return [&records, parse, keyOf, hooks = std::move(hooks)](const std::vector<uint8_t>& now,
                                                              const std::vector<uint8_t>& base) {
        std::vector<Record> theirs, read;
        if (!parse(now, theirs)) return false;
        if (!hooks.standIn || !hooks.standIn(read)) {
            read.clear();
            parse(base, read);
        }
        std::vector<Record> merged = MergeListRecords(read, theirs, records, keyOf, hooks);
        if (hooks.fits && !hooks.fits(merged)) {
            // Refused: the other copy's list is kept whole beside the file, nothing of it dropped.
            if (hooks.dropped) hooks.dropped->clear();
            return false;
        }
        if (hooks.onMerge) hooks.onMerge(records, merged);
        records = std::move(merged);
        if (hooks.merged) *hooks.merged = true;
        return true;
    };
}
