/*
 * Stores texts end to end in one character block and finds them by id through a list of entries
 * that ascends by id. Add appends to block and list, which keeps that order, so FindIndex can
 * search by halves for GetText and Remove. A removal closes the gap and moves the offsets behind
 * it, so offsets change over time while ids stay. Write and ReadBlock handle the fields in the
 * same order, and Read accepts a stored pool only after ReadBlock has checked it.
 * MayBeLaterStateOf and CommonPast compare two pools by walking both lists in step.
 */
#include "StringPool.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

int32_t CStringPool::Add(const char* text) {
    if (!text || !*text) return -1;
    const size_t size = std::strlen(text) + 1;
    const size_t oldLength = m_Block.size();
    // Offsets and the block length are stored as int32, so the block with this text and its NUL
    // must stay within 2147483647 bytes. Subtracting the old length from the limit avoids a sum
    // that could wrap. A counter at its maximum is refused too, as it could not be raised past
    // this id.
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - oldLength ||
        m_NextId == std::numeric_limits<int32_t>::max())
        return -1;
    m_Block.insert(m_Block.end(), text, text + size);
    const int32_t id = m_NextId++;
    // The text starts where the block ended before: with "M31" alone in the pool, the next text
    // gets offset 4.
    m_Entries.push_back({id, static_cast<int32_t>(oldLength)});
    return id;
}

// Removals leave gaps in the ids, so an id is not its index. With ids 0, 2 and 5, a search for 5
// looks at index 1, then at index 2. In an empty pool high starts at -1 and the loop is not
// entered.
int CStringPool::FindIndex(int32_t id) const {
    int low = 0;
    int high = GetCount() - 1;
    while (high >= low) {
        const int middle = (low + high) / 2;
        const int32_t middleId = m_Entries[static_cast<size_t>(middle)].id;
        if (middleId == id) return middle;
        if (id < middleId)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

const char* CStringPool::GetText(int32_t id) const {
    if (id == -1 || m_Block.empty()) return nullptr;
    const int index = FindIndex(id);
    if (index < 0) return nullptr;
    return m_Block.data() + m_Entries[static_cast<size_t>(index)].offset;
}

bool CStringPool::Remove(int32_t id) {
    if (id == -1) return true;
    const int index = FindIndex(id);
    if (index < 0) return false;
    const int32_t offset = m_Entries[static_cast<size_t>(index)].offset;
    // The size counts the NUL and has to be taken before the erase, while the text is still there.
    const size_t size = std::strlen(m_Block.data() + offset) + 1;
    m_Block.erase(m_Block.begin() + offset, m_Block.begin() + offset + static_cast<ptrdiff_t>(size));
    m_Block.shrink_to_fit();
    m_Entries.erase(m_Entries.begin() + index);
    // Offsets are compared rather than places in the list, because ReadBlock also accepts a pool
    // whose texts lie in another order than their ids.
    for (StringPoolEntry& entry : m_Entries)
        if (entry.offset > offset) entry.offset -= static_cast<int32_t>(size);
    return true;
}

// Takes its own copy of the ids so that it can sort them, then walks them along the entries once.
// The offsets are corrected only after the whole block has been closed up.
void CStringPool::RemoveAll(std::vector<int32_t> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // The texts that go, where they lie in the block; the entries that stay keep their order.
    struct Span {
        int32_t offset;
        int32_t size;
    };
    std::vector<Span> gone;
    auto id = ids.begin();
    size_t kept = 0;
    // Entries that stay are written back into the same list; kept never runs ahead of the entry
    // being read, so none is overwritten before its turn.
    for (const StringPoolEntry& entry : m_Entries) {
        while (id != ids.end() && *id < entry.id)
            ++id;
        if (id != ids.end() && *id == entry.id)
            gone.push_back(
                {entry.offset, static_cast<int32_t>(std::strlen(m_Block.data() + entry.offset) + 1)});
        else
            m_Entries[kept++] = entry;
    }
    m_Entries.resize(kept);
    if (gone.empty()) return;
    // The spans were gathered in id order, but the moves below need them in block order.
    std::sort(gone.begin(), gone.end(), [](const Span& a, const Span& b) { return a.offset < b.offset; });
    // The block without them, closed up where it stands; every text after one moves down by the
    // sizes of those before it.
    std::vector<int32_t> removedBefore;  // after each span, the bytes removed up to its end
    removedBefore.reserve(gone.size());
    int32_t removed = 0;
    // Take texts of sizes 2, 3, 2 and 3 at offsets 0, 2, 5 and 7, with those at 0 and 5 to go. The
    // first pass moves bytes 2 to 4 down to 0, the second moves bytes 7 to 9 down to 3, and
    // removedBefore becomes 2, 4.
    for (size_t i = 0; i < gone.size(); ++i) {
        const int32_t from = gone[i].offset + gone[i].size;
        const int32_t to = i + 1 < gone.size() ? gone[i + 1].offset : static_cast<int32_t>(m_Block.size());
        // The source and target may overlap when the stretch that stays is longer than the gap,
        // hence memmove.
        std::memmove(m_Block.data() + gone[i].offset - removed, m_Block.data() + from,
                     static_cast<size_t>(to - from));
        removed += gone[i].size;
        removedBefore.push_back(removed);
    }
    m_Block.resize(m_Block.size() - static_cast<size_t>(removed));
    for (StringPoolEntry& entry : m_Entries) {
        // The search finds the first span beyond the entry, so the one before it tells how far the
        // text moved. In the example above, offset 2 drops by 2 to 0 and offset 7 drops by 4 to 3.
        const auto after =
            std::upper_bound(gone.begin(), gone.end(), entry.offset,
                             [](int32_t offset, const Span& span) { return offset < span.offset; });
        if (after != gone.begin())
            entry.offset -= removedBefore[static_cast<size_t>(after - gone.begin()) - 1];
    }
}

void CStringPool::Clear() {
    m_Entries.clear();
    m_Reserved.clear();
    m_Block.clear();
    m_Block.shrink_to_fit();
    // Ids given out before Clear may be given out again for other texts, so records must not keep
    // them across it.
    m_NextId = 0;
}

bool CStringPool::Write(CBinaryWriter& file) const {
    file.WriteI32(static_cast<int32_t>(m_Entries.size()));
    for (const StringPoolEntry& entry : m_Entries) {
        file.WriteI32(entry.id);
        file.WriteI32(entry.offset);
    }
    file.WriteI32(static_cast<int32_t>(m_Reserved.size()));
    for (int32_t value : m_Reserved)
        file.WriteI32(value);
    file.WriteI32(m_NextId);
    file.WriteI32(static_cast<int32_t>(m_Block.size()));
    if (!m_Block.empty()) file.WriteBytes(m_Block.data(), m_Block.size());
    return true;
}

// ReadBlock fills the members before it checks them, so a refusal or a format error has to clear
// them again. Exceptions of other types pass through to the caller.
bool CStringPool::Read(CBinaryReader& file) {
    Clear();
    try {
        if (ReadBlock(file)) return true;
    } catch (const CFileFormatError&) {
    }
    Clear();
    return false;
}

bool CStringPool::ReadBlock(CBinaryReader& file) {
    const int32_t count = file.ReadI32();
    if (count < 0) return false;
    // The count comes from the file, so it goes through CheckCount, with the 8 bytes each entry
    // takes, before the list is sized by it.
    file.CheckCount(static_cast<uint64_t>(count), 8);
    m_Entries.resize(static_cast<size_t>(count));
    for (StringPoolEntry& entry : m_Entries) {
        entry.id = file.ReadI32();
        entry.offset = file.ReadI32();
    }
    const int32_t reserved = file.ReadI32();
    if (reserved < 0) return false;
    file.CheckCount(static_cast<uint64_t>(reserved), 4);
    m_Reserved.resize(static_cast<size_t>(reserved));
    for (int32_t& value : m_Reserved)
        value = file.ReadI32();
    m_NextId = file.ReadI32();
    const int32_t length = file.ReadI32();
    if (length < 0) return false;
    file.CheckCount(static_cast<uint64_t>(length), 1);
    if (length > 0) {
        m_Block.resize(static_cast<size_t>(length));
        file.ReadBytes(m_Block.data(), m_Block.size());
    }

    // Ids ascend (the lookups are binary searches) and stay below the counter (so no id is
    // handed out twice). Taken in block order, the texts must follow one another without gaps
    // or overlaps, each non-empty and NUL-terminated, or a removal would cut a neighbour apart.
    if (m_NextId < 0) return false;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const int32_t id = m_Entries[i].id;
        if (id < 0 || id >= m_NextId) return false;
        if (i > 0 && id <= m_Entries[i - 1].id) return false;
    }
    if (m_Block.empty()) return m_Entries.empty();
    std::vector<int32_t> offsets;
    offsets.reserve(m_Entries.size());
    for (const StringPoolEntry& entry : m_Entries)
        offsets.push_back(entry.offset);
    // A pool this program wrote holds its texts in the order of their ids already.
    if (!std::is_sorted(offsets.begin(), offsets.end())) std::sort(offsets.begin(), offsets.end());
    // The place where the next text must begin. For a block of 5 bytes holding "A" and "BC", it
    // goes from 0 to 2 and then to 5.
    size_t expected = 0;
    for (int32_t offset : offsets) {
        if (offset < 0 || static_cast<size_t>(offset) != expected) return false;
        const void* nul = std::memchr(m_Block.data() + offset, '\0', m_Block.size() - expected);
        if (!nul) return false;
        const size_t end = static_cast<size_t>(static_cast<const char*>(nul) - m_Block.data());
        if (end == expected) return false;  // empty text
        expected = end + 1;
    }
    // Bytes left over after the last text belong to no entry, and make the block invalid.
    return expected == m_Block.size();
}

bool CStringPool::MayBeLaterStateOf(const CStringPool& earlier) const {
    if (m_NextId < earlier.m_NextId) return false;
    // Both entry lists ascend: one walk along the two.
    auto there = earlier.m_Entries.begin();
    for (const StringPoolEntry& entry : m_Entries) {
        // From here on the ids were handed out after earlier's state, and as they ascend, so were
        // the rest.
        if (entry.id >= earlier.m_NextId) break;
        while (there != earlier.m_Entries.end() && there->id < entry.id)
            ++there;
        // An id earlier gave out and had removed by then cannot hold a text later.
        if (there == earlier.m_Entries.end() || there->id != entry.id) return false;
        if (std::strcmp(m_Block.data() + entry.offset, earlier.m_Block.data() + there->offset) != 0)
            return false;
    }
    return true;
}

// An id held by only one pool is passed over, since the other may have removed its text. If both
// hold the same text under 0 but different ones under 3, the result is 3.
int32_t CStringPool::CommonPast(const CStringPool& other) const {
    auto there = other.m_Entries.begin();
    for (const StringPoolEntry& entry : m_Entries) {
        while (there != other.m_Entries.end() && there->id < entry.id)
            ++there;
        if (there == other.m_Entries.end()) break;
        if (there->id == entry.id &&
            std::strcmp(m_Block.data() + entry.offset, other.m_Block.data() + there->offset) != 0)
            return std::min({entry.id, m_NextId, other.m_NextId});
    }
    return std::min(m_NextId, other.m_NextId);
}
