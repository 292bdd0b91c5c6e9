// Little-endian reading of binary files, field by field.
//
// Every read is checked against the bytes that remain: a short read throws CFileFormatError and
// leaves the reader where it was. Counts read from a file are checked with CheckCount before any
// allocation, so a corrupt count can neither read past the end nor allocate without bound.
// The error stays inside the reader function that uses this class: it catches and returns its own
// failure flag, as the rest of the program expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class CFileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CBinaryReader {
public:
    CBinaryReader() = default;
    explicit CBinaryReader(std::span<const uint8_t> data) : m_data(data) {}
    CBinaryReader(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data), size) {}

    size_t Size() const { return m_data.size(); }
    size_t Tell() const { return m_pos; }
    size_t Remaining() const { return m_data.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_data.size(); }
    void Seek(size_t pos);
    void Skip(size_t count);

    // The numbers are read in place (a file of records reads millions of them).
    uint8_t ReadU8() { return ReadNumber<uint8_t>(); }
    int8_t ReadI8() { return static_cast<int8_t>(ReadU8()); }
    uint16_t ReadU16() { return ReadNumber<uint16_t>(); }
    int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
    uint32_t ReadU32() { return ReadNumber<uint32_t>(); }
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    uint64_t ReadU64() { return ReadNumber<uint64_t>(); }
    int64_t ReadI64() { return static_cast<int64_t>(ReadU64()); }
    float ReadF32() { return ReadNumber<float>(); }
    double ReadF64() { return ReadNumber<double>(); }

    // Raw bytes.
    void ReadBytes(void* out, size_t count);
    std::vector<uint8_t> ReadBytes(size_t count);
    // A view of the next count bytes without copying; valid as long as the underlying data.
    std::span<const uint8_t> ReadSpan(size_t count);
    // Bytes exactly as they stand (no terminator processing).
    std::string ReadRawString(size_t count);
    // A fixed char[N] field: N bytes are consumed; the text ends at the first NUL or at N.
    std::string ReadFixedString(size_t fieldSize);
    // A string stored as a count (1, 2 or 4 bytes wide) followed by that many bytes.
    std::string ReadCountedString(int countWidth);
    // A string with a variable-width count: one byte below 0xFF, else 0xFF and a 16-bit count
    // below 0xFFFF, else 0xFFFF and a 32-bit count.
    std::string ReadVarCountedString();

    // Throws unless count records of recordSize bytes fit in what remains.
    void CheckCount(uint64_t count, size_t recordSize) const;
    // Throws unless count bytes remain.
    void Require(size_t count) const {
        if (count > Remaining()) ThrowShort(count);
    }

private:
    [[noreturn]] void ThrowShort(size_t count) const;

    template <class Number>
    Number ReadNumber() {
        Require(sizeof(Number));
        Number v;
        std::memcpy(&v, m_data.data() + m_pos, sizeof(Number));
        m_pos += sizeof(Number);
        return v;
    }

    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
};

// Reads a whole file into bytes; false (with a reason) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error = nullptr);
