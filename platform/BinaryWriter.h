// Little-endian writing of binary files, field by field, into a byte buffer that is then saved
// whole with SaveFileAtomically, so a failed save never leaves a half-written file behind.
#pragma once

#include "AtomicSave.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CBinaryWriter {
public:
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t>& Bytes() { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

    void WriteU8(uint8_t v) { m_bytes.push_back(v); }
    void WriteI8(int8_t v) { WriteU8(static_cast<uint8_t>(v)); }
    void WriteU16(uint16_t v) { WriteBytes(&v, 2); }
    void WriteI16(int16_t v) { WriteBytes(&v, 2); }
    void WriteU32(uint32_t v) { WriteBytes(&v, 4); }
    void WriteI32(int32_t v) { WriteBytes(&v, 4); }
    void WriteU64(uint64_t v) { WriteBytes(&v, 8); }
    void WriteI64(int64_t v) { WriteBytes(&v, 8); }
    void WriteF32(float v) { WriteBytes(&v, 4); }
    void WriteF64(double v) { WriteBytes(&v, 8); }
    void WriteBytes(const void* data, size_t count);
    void WriteZeros(size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
    // The bytes of s without terminator.
    void WriteRawString(std::string_view s) { WriteBytes(s.data(), s.size()); }
    // A fixed char[N] field: cut to N-1 bytes so it stays terminated, padded with zeros.
    void WriteFixedString(std::string_view s, size_t fieldSize);
    // A count 1, 2 or 4 bytes wide, then the bytes; the text is cut to what the count can hold.
    void WriteCountedString(std::string_view s, int countWidth);
    // The variable-width count of CBinaryReader::ReadVarCountedString, then the bytes.
    void WriteVarCountedString(std::string_view s);
    // Overwrites 4 bytes at an earlier offset (for counts known only after the records).
    void PatchU32(size_t offset, uint32_t v);

private:
    std::vector<uint8_t> m_bytes;
};

// SaveFileAtomically, which writes the buffer whole, is in AtomicSave.h.
