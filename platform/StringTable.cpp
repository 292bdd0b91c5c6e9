#include "StringTable.h"

#include <algorithm>

namespace {
std::span<const StringResource> g_table;

const StringResource* Find(int id) {
    auto it = std::lower_bound(g_table.begin(), g_table.end(), id,
                               [](const StringResource& r, int key) { return r.id < key; });
    if (it == g_table.end() || it->id != id) return nullptr;
    return &*it;
}
}  // namespace

void SetStringTable(std::span<const StringResource> table) {
    g_table = table;
}

std::string LoadResString(int id) {
    const StringResource* r = Find(id);
    return r ? std::string(r->text) : std::string();
}

bool HasResString(int id) {
    return Find(id) != nullptr;
}
