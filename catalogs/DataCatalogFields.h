// Single fields of a data catalog record (the layout of format/DataCatalogFile.h), read straight
// from the record's bytes: the chart's scans look at a few fields of many records and decode the
// whole binary part only for the records they keep. Little-endian, as the files are.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace data_catalog_fields {

inline int16_t I16(std::span<const uint8_t> r, size_t at) {
    int16_t v;
    std::memcpy(&v, r.data() + at, 2);
    return v;
}
inline int32_t I32(std::span<const uint8_t> r, size_t at) {
    int32_t v;
    std::memcpy(&v, r.data() + at, 4);
    return v;
}
inline float F32(std::span<const uint8_t> r, size_t at) {
    uint32_t v;
    std::memcpy(&v, r.data() + at, 4);
    return std::bit_cast<float>(v);
}

// Offsets in the 68-byte binary part.
inline constexpr size_t kName = 0, kRA = 32, kDec = 36, kSinRA = 40, kCosRA = 44, kSinDec = 48, kCosDec = 52,
                        kMagnitude = 56, kMajor = 58, kMinor = 60, kPositionAngle = 62, kSymbol = 64,
                        kType = 66;

}  // namespace data_catalog_fields
