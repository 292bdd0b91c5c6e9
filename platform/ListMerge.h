// Two copies of the program on one profile may each change a list of the user's (finders, frames,
// eyepieces, shortcuts, ...) while the other has it open. When the second saves, its list is merged
// with what the first saved, against the list as the second read it (the base):
//   - an entry that the other copy added stays; one it deleted goes;
//   - an entry that this copy added, changed or deleted is so in the result: this copy's changes
//     on top. A change is a deletion of the old entry and an addition of the new one, so an entry
//     that both copies changed is there in both forms, and nothing either copy wrote is lost.
// Entries are told apart by their whole contents (keyOf: the bytes the file holds of one entry);
// equal entries count as many times as they appear. The result keeps this copy's order, with the
// other copy's additions after it in the order that copy has them.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

template <class Record, class KeyOf>
std::vector<Record> MergeListRecords(const std::vector<Record>& base, const std::vector<Record>& theirs,
                                     const std::vector<Record>& ours, KeyOf keyOf) {
    std::unordered_map<std::string, int> inBase;
    std::unordered_map<std::string, int> inTheirs;
    for (const Record& r : base)
        ++inBase[keyOf(r)];
    for (const Record& r : theirs)
        ++inTheirs[keyOf(r)];
    std::vector<Record> merged;
    merged.reserve(ours.size() + theirs.size());
    for (const Record& r : ours) {
        const std::string key = keyOf(r);
        int& base = inBase[key];
        int& there = inTheirs[key];
        if (base > 0) {
            // As read: the other copy still has it, or deleted it.
            --base;
            if (there == 0) continue;
        }
        // As read and still there, or added here (and perhaps there too: once).
        if (there > 0) --there;
        merged.push_back(r);
    }
    // What is left of theirs was added there, or deleted here (what is left of the base).
    for (const Record& r : theirs) {
        const std::string key = keyOf(r);
        int& there = inTheirs[key];
        if (there == 0) continue;
        --there;
        int& deletedHere = inBase[key];
        if (deletedHere > 0) {
            --deletedHere;
            continue;
        }
        merged.push_back(r);
    }
    return merged;
}
