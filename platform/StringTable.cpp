#include "StringTable.h"

#include <algorithm>
#include <vector>

namespace {
// An added table as given, and the entries it is searched by: the table itself when its ids
// ascend, else a copy of it put in order (a text is never lost to a table kept out of order).
struct AddedTable {
    const StringResource* given = nullptr;
    std::span<const StringResource> sorted;
    std::vector<StringResource> copy;
};

std::vector<AddedTable>& Tables() {
    static std::vector<AddedTable> tables;
    return tables;
}

const StringResource* Find(int id) {
    for (const auto& table : Tables()) {
        auto it = std::lower_bound(table.sorted.begin(), table.sorted.end(), id,
                                   [](const StringResource& r, int key) { return r.id < key; });
        if (it != table.sorted.end() && it->id == id) return &*it;
    }
    return nullptr;
}
}  // namespace

void AddStringTable(std::span<const StringResource> table) {
    for (const auto& t : Tables())
        if (t.given == table.data()) return;
    const auto byId = [](const StringResource& a, const StringResource& b) { return a.id < b.id; };
    AddedTable added;
    added.given = table.data();
    if (std::is_sorted(table.begin(), table.end(), byId)) {
        added.sorted = table;
    } else {
        added.copy.assign(table.begin(), table.end());
        std::stable_sort(added.copy.begin(), added.copy.end(), byId);
    }
    Tables().push_back(std::move(added));
    // A moved vector keeps its buffer, so the span into the copy stays good as the list grows.
    AddedTable& placed = Tables().back();
    if (!placed.copy.empty()) placed.sorted = placed.copy;
}

void ClearStringTables() {
    Tables().clear();
}

std::string LoadResString(int id) {
    const StringResource* r = Find(id);
    return r ? std::string(r->text) : std::string();
}

bool HasResString(int id) {
    return Find(id) != nullptr;
}
