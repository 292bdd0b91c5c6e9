// Reading a record through its field list (DeepSkyFiles.h, DeepSkyDetails.h): every field is
// loaded little-endian from a checked CBinaryReader, so a record cut short throws
// CFileFormatError instead of reading past the bytes.
#pragma once

#include "BinaryReader.h"

#include <cstdint>
#include <span>
#include <string>

class CFieldReaderIo {
public:
    explicit CFieldReaderIo(CBinaryReader& reader) : m_reader(reader) {}

    void I8(int8_t& v) { v = m_reader.ReadI8(); }
    void U8(uint8_t& v) { v = m_reader.ReadU8(); }
    void I16(int16_t& v) { v = m_reader.ReadI16(); }
    void U16(uint16_t& v) { v = m_reader.ReadU16(); }
    void I32(int32_t& v) { v = m_reader.ReadI32(); }
    void U32(uint32_t& v) { v = m_reader.ReadU32(); }
    void F32(float& v) { v = m_reader.ReadF32(); }
    void Char(char& v) { v = static_cast<char>(m_reader.ReadU8()); }
    // A zero-terminated string in n bytes (ends at the first NUL or after n bytes).
    void Text(std::string& s, size_t n) { s = m_reader.ReadFixedString(n); }
    // n bytes exactly as they stand.
    void Fixed(std::string& s, size_t n) { s = m_reader.ReadRawString(n); }
    void Skip(size_t n) { m_reader.Skip(n); }

private:
    CBinaryReader& m_reader;
};

// Loads one record from bytes with its field list; false when the bytes are too few.
template <class Record, class Fields>
bool DecodeRecord(std::span<const uint8_t> bytes, Record& record, Fields fields) {
    try {
        CBinaryReader reader(bytes);
        CFieldReaderIo io(reader);
        fields(io, record);
        return true;
    } catch (const CFileFormatError&) {
        return false;
    }
}
