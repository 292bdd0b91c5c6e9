// Every free text of the observing-log and notes databases, kept in one character block under
// integer ids. Records store only the id; -1 means no text.
//
// The block holds the texts in the order they were added (less removed ones), each followed by
// one NUL, without gaps. Ids are handed out in increasing order from a counter that is saved with
// the pool, so an id is never reused, not even after a save and reload.
//
// Pool block as stored in Log.cdb and Notes.cdb (little-endian, no padding):
//   int32  n                 number of entries
//   n x {int32 id; int32 offset}   ascending ids; offset of the text's first byte in the block
//   int32  m                 number of reserved values
//   m x int32                reserved values, kept as read and written back unchanged
//   int32  next id
//   int32  length            block length in bytes
//   length bytes             the texts with their NULs (absent when length is 0)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;

struct StringPoolEntry {
    int32_t id = -1;
    int32_t offset = 0;
};

class CStringPool {
public:
    CStringPool() = default;
    ~CStringPool() = default;
    CStringPool(const CStringPool&) = delete;
    CStringPool& operator=(const CStringPool&) = delete;
    CStringPool(CStringPool&&) noexcept = default;
    CStringPool& operator=(CStringPool&&) noexcept = default;

    // Stores the text and returns its id; a null or empty text is not stored and gives -1.
    int32_t Add(const char* text);
    int32_t Add(const std::string& text) { return Add(text.c_str()); }
    // The text of the id, or null for -1, an empty pool or an unknown id. The pointer is valid
    // until the pool next changes; copy the text at once.
    const char* GetText(int32_t id) const;
    // Removes the text and compacts the block. True for -1 (nothing to do) and for a removed text;
    // false for an unknown id.
    bool Remove(int32_t id);
    // Removes the texts of all these ids (in any order; -1 and unknown ids are passed over) and
    // compacts the block once: the pool is then as Remove of each one leaves it, without moving the
    // block for each.
    void RemoveAll(std::vector<int32_t> ids);
    // The index of the id in the entry list, or -1.
    int FindIndex(int32_t id) const;
    // Empties the entries, the reserved list and the block; the next id starts again at 0.
    void Clear();

    // Appends the pool block. Always true.
    bool Write(CBinaryWriter& file) const;
    // Reads a pool block after clearing the pool. False, with the pool left empty, when the block
    // is cut short or inconsistent: a negative count or length, ids that are negative, not
    // ascending or not below the next id, or offsets that do not mark the NUL-terminated texts
    // filling the block one after the other.
    bool Read(CBinaryReader& file);

    // Whether this pool may be a later state of earlier (the same pool, saved and changed since):
    // its next id is not below earlier's, and every text it holds under an id earlier had handed
    // out is earlier's text under that id (ids are never reused, and a text under an id never
    // changes). False shows that this pool was made anew: its ids are not earlier's.
    bool MayBeLaterStateOf(const CStringPool& earlier) const;
    // The ids below which this pool and other may share their past: the first id under which the
    // two hold different texts, or the lower of their next ids when there is none. A text under an
    // id below it may be one both pools took from a pool they were both saved from; a text under an
    // id at or above it was written in one of them after they parted (or in a pool made anew).
    int32_t CommonPast(const CStringPool& other) const;

    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    const std::vector<StringPoolEntry>& GetEntries() const { return m_Entries; }
    const std::vector<int32_t>& GetReserved() const { return m_Reserved; }
    int32_t GetNextId() const { return m_NextId; }
    int32_t GetLength() const { return static_cast<int32_t>(m_Block.size()); }
    const std::vector<char>& GetBlock() const { return m_Block; }

private:
    bool ReadBlock(CBinaryReader& file);

    std::vector<StringPoolEntry> m_Entries;  // ascending ids
    std::vector<int32_t> m_Reserved;
    std::vector<char> m_Block;  // exact size: the length of the stored block
    int32_t m_NextId = 0;
};
