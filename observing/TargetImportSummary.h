// The message that ends the import of a text file of names into the target list: how many names
// were added, how many of them no catalogue knows, and which lines were left out because their
// object is on the list already, each with the entry that holds it, so that a line taken as
// another object than the one meant ("Leo Triplet" found as one of its galaxies) can be seen.
#pragma once

#include <string>
#include <vector>

// A line of the file that was not added. Texts are Windows-1252.
struct TargetImportDuplicate {
    std::string Line;      // the name as the file gives it, blanks removed and cut to 31 characters
    std::string ListedAs;  // the list's entry for its object (or the name Add refused)
};

// At most this many lines not added are named; the rest are counted.
inline constexpr size_t kNamedImportDuplicates = 10;

// The summary as the user reads it (UTF-8).
std::string TargetImportSummary(int added, int unknown, const std::vector<TargetImportDuplicate>& duplicates);
