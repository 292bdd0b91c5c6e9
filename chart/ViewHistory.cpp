#include "ViewHistory.h"

#include <cstddef>

CViewHistory::~CViewHistory() {
    RemoveAll();
}

void CViewHistory::Push(const ViewHistoryEntry& entry) {
    if (!m_Entries.empty()) {
        const ViewHistoryEntry& last = m_Entries.back();
        if (last.ra == entry.ra && last.dec == entry.dec && last.field == entry.field) return;
    }
    m_Entries.push_back(entry);
    if (m_Entries.size() > static_cast<size_t>(kMaxEntries)) m_Entries.erase(m_Entries.begin());
}

bool CViewHistory::Pop(ViewHistoryEntry& entry) {
    if (m_Entries.empty()) return false;
    entry = m_Entries.back();
    m_Entries.pop_back();
    return true;
}
