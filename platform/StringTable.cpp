#include "StringTable.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<std::span<const StringResource>>& Tables() {
    static std::vector<std::span<const StringResource>> tables;
    return tables;
}

const StringResource* Find(int id) {
    for (const auto& table : Tables()) {
        auto it = std::lower_bound(table.begin(), table.end(), id,
                                   [](const StringResource& r, int key) { return r.id < key; });
        if (it != table.end() && it->id == id) return &*it;
    }
    return nullptr;
}
}  // namespace

void AddStringTable(std::span<const StringResource> table) {
    for (const auto& t : Tables())
        if (t.data() == table.data()) return;
    Tables().push_back(table);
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
