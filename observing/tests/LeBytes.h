// An independent little-endian byte builder for the file fixtures of these tests. It shares no
// code with the writers under test: every value is split into bytes here, field by field, from
// the record layouts documented beside the readers.
#pragma once

#include <bit>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct LeBytes {
    std::vector<uint8_t> data;

    LeBytes& u8(uint8_t v) {
        data.push_back(v);
        return *this;
    }
    LeBytes& i16(int v) {
        const auto u = static_cast<uint16_t>(v);
        data.push_back(static_cast<uint8_t>(u & 0xFF));
        data.push_back(static_cast<uint8_t>(u >> 8));
        return *this;
    }
    LeBytes& i32(int64_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k)
            data.push_back(static_cast<uint8_t>((u >> (8 * k)) & 0xFF));
        return *this;
    }
    LeBytes& f32(float v) { return i32(std::bit_cast<uint32_t>(v)); }
    LeBytes& f64(double v) {
        const auto u = std::bit_cast<uint64_t>(v);
        for (int k = 0; k < 8; ++k)
            data.push_back(static_cast<uint8_t>((u >> (8 * k)) & 0xFF));
        return *this;
    }
    // The bytes of s, without terminator.
    LeBytes& raw(const std::string& s) {
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // A char[n] field: s, then zeros up to n bytes.
    LeBytes& fixed(const std::string& s, size_t n) {
        raw(s);
        data.insert(data.end(), n - s.size(), 0);
        return *this;
    }
    LeBytes& append(const LeBytes& other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
};

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
