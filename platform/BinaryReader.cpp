/*
 * Walks a byte span with one position, m_pos: a read first asks Require whether enough bytes
 * remain, then copies or views them, then moves on. The string readers build on ReadRawString and
 * the number reads, and CheckCount guards counts that come from the data. Failures surface as
 * CFileFormatError carrying the offset, which ReadWholeFile, a plain loader returning false, does
 * not use.
 */
#include "BinaryReader.h"

#include "FileLoad.h"

#include <bit>
#include <cstring>

// Numbers are copied byte for byte into the host's own types, so a big-endian host would read them
// reversed.
static_assert(std::endian::native == std::endian::little, "the binary readers assume a little-endian host");

void CBinaryReader::ThrowShort(size_t count) const {
    throw CFileFormatError("unexpected end of file: " + std::to_string(count) + " bytes needed at offset " +
                           std::to_string(m_pos) + ", " + std::to_string(Remaining()) + " remain");
}

void CBinaryReader::CheckCount(uint64_t count, size_t recordSize) const {
    // Dividing avoids the overflow that count * recordSize could have: with 10 bytes left and
    // records of 4, 10 / 4 = 2, so a count of 3 is refused. A recordSize of 0 lets any count pass.
    if (recordSize != 0 && count > Remaining() / recordSize)
        throw CFileFormatError("count " + std::to_string(count) + " at offset " + std::to_string(m_pos) +
                               " exceeds the data that remain");
}

void CBinaryReader::Seek(size_t pos) {
    // The end itself is a valid position; anything beyond it would make the subtraction in
    // Remaining wrap around.
    if (pos > m_data.size()) throw CFileFormatError("offset " + std::to_string(pos) + " beyond end of file");
    m_pos = pos;
}

void CBinaryReader::Skip(size_t count) {
    Require(count);
    m_pos += count;
}

void CBinaryReader::ReadBytes(void* out, size_t count) {
    Require(count);
    // memcpy must not be given null pointers even for zero bytes, and an empty reader has no data
    // pointer.
    if (count) std::memcpy(out, m_data.data() + m_pos, count);
    m_pos += count;
}

std::vector<uint8_t> CBinaryReader::ReadBytes(size_t count) {
    Require(count);
    std::vector<uint8_t> out(m_data.begin() + static_cast<ptrdiff_t>(m_pos),
                             m_data.begin() + static_cast<ptrdiff_t>(m_pos + count));
    m_pos += count;
    return out;
}

std::span<const uint8_t> CBinaryReader::ReadSpan(size_t count) {
    Require(count);
    auto out = m_data.subspan(m_pos, count);
    m_pos += count;
    return out;
}

std::string CBinaryReader::ReadRawString(size_t count) {
    Require(count);
    std::string s(reinterpret_cast<const char*>(m_data.data() + m_pos), count);
    m_pos += count;
    return s;
}

std::string CBinaryReader::ReadFixedString(size_t fieldSize) {
    // The whole field is consumed before the text is cut, so the next field starts in the right
    // place whatever follows the NUL.
    std::string s = ReadRawString(fieldSize);
    const size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

std::string CBinaryReader::ReadCountedString(int countWidth) {
    const size_t start = m_pos;
    uint64_t count = 0;
    switch (countWidth) {
        case 1:
            count = ReadU8();
            break;
        case 2:
            count = ReadU16();
            break;
        case 4:
            count = ReadU32();
            break;
        default:
            // A wrong width is the caller's mistake, not bad data, so this is no CFileFormatError;
            // nothing has been read yet.
            throw std::invalid_argument("count width must be 1, 2 or 4");
    }
    if (count > Remaining()) {
        m_pos = start;
        CheckCount(count, 1);
    }
    return ReadRawString(static_cast<size_t>(count));
}

std::string CBinaryReader::ReadVarCountedString() {
    const size_t start = m_pos;
    try {
        uint64_t count = ReadU8();
        if (count == 0xFF) {
            count = ReadU16();
            if (count == 0xFFFF) count = ReadU32();
        }
        CheckCount(count, 1);
        return ReadRawString(static_cast<size_t>(count));
    } catch (...) {
        // Up to seven count bytes may be consumed by now, so the position goes back to the first
        // of them before the error travels on.
        m_pos = start;
        throw;
    }
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
    const FileLoad load = ReadUserFile(path, bytes);
    if (load.Read()) return true;
    if (error) *error = "cannot read " + path + ": " + load.Reason();
    return false;
}
