/*
 * Appends fields to the end of one growing buffer, nearly all through WriteBytes, which copies
 * values in the host's byte order. The string writers put a count or padding around the text, and
 * PatchU32 alone goes back to change bytes already there.
 */
#include "BinaryWriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

void CBinaryWriter::WriteBytes(const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + count);
}

void CBinaryWriter::WriteFixedString(std::string_view s, size_t fieldSize) {
    if (fieldSize == 0) return;
    // One byte is kept for the terminator: in a field of 4, "ABCDE" becomes "ABC" and one zero,
    // "AB" gets two zeros.
    const size_t n = std::min(s.size(), fieldSize - 1);
    WriteBytes(s.data(), n);
    WriteZeros(fieldSize - n);
}

void CBinaryWriter::WriteCountedString(std::string_view s, int countWidth) {
    size_t n = s.size();
    switch (countWidth) {
        case 1:
            // The count written is the cut one, so it matches the bytes that follow: 300 bytes are
            // stored as 255.
            n = std::min<size_t>(n, 0xFF);
            WriteU8(static_cast<uint8_t>(n));
            break;
        case 2:
            n = std::min<size_t>(n, 0xFFFF);
            WriteU16(static_cast<uint16_t>(n));
            break;
        case 4:
            n = std::min<size_t>(n, 0xFFFFFFFFu);
            WriteU32(static_cast<uint32_t>(n));
            break;
        default:
            throw std::invalid_argument("count width must be 1, 2 or 4");
    }
    WriteBytes(s.data(), n);
}

void CBinaryWriter::WriteVarCountedString(std::string_view s) {
    const size_t n = s.size();
    // 0xFF itself marks a wider count, so a length of 254 takes one byte but 255 is written as FF
    // FF 00.
    if (n < 0xFF) {
        WriteU8(static_cast<uint8_t>(n));
    } else if (n < 0xFFFF) {
        WriteU8(0xFF);
        WriteU16(static_cast<uint16_t>(n));
    } else {
        WriteU8(0xFF);
        WriteU16(0xFFFF);
        WriteU32(static_cast<uint32_t>(n));
    }
    WriteBytes(s.data(), n);
}

void CBinaryWriter::PatchU32(size_t offset, uint32_t v) {
    if (offset + 4 > m_bytes.size()) throw std::out_of_range("patch beyond the written bytes");
    std::memcpy(m_bytes.data() + offset, &v, 4);
}
