/*
 * Converts target records to and from a version number followed by fixed-size records. The file
 * functions move whole files and leave the layout to DecodeTargetCache and EncodeTargetCache,
 * whose field orders must match step for step.
 */
#include "TargetCache.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

#include <cmath>
#include <cstring>

bool DecodeTargetCache(const std::vector<uint8_t>& bytes, std::vector<TargetCacheRecord>& records) {
    records.clear();
    if (bytes.size() < 4) return false;
    CBinaryReader file(bytes.data(), bytes.size());
    if (file.ReadU32() > 1) return false;
    while (file.Remaining() >= kTargetCacheRecordSize) {
        TargetCacheRecord r;
        const std::string name = file.ReadRawString(32);
        // Without a NUL in the field, find gives npos and the limit of 31 applies.
        r.Name = name.substr(0, std::min<size_t>(name.find('\0'), 31));
        r.RA = file.ReadF64();
        r.Dec = file.ReadF64();
        r.Type = file.ReadI16();
        r.Magnitude = file.ReadI16();
        r.Size1 = file.ReadI32();
        r.Size2 = file.ReadI32();
        r.PositionAngle = file.ReadI16();
        r.Observed = file.ReadU8() ? 1 : 0;
        // The reserved byte must be consumed, or the next record would start one byte early.
        file.ReadU8();
        // The test comes after the whole record is read, so skipping one leaves the reader at the
        // start of the next.
        if (std::isfinite(r.RA) && std::isfinite(r.Dec)) records.push_back(std::move(r));
    }
    return true;
}

std::vector<uint8_t> EncodeTargetCache(const std::vector<TargetCacheRecord>& records) {
    CBinaryWriter file;
    file.WriteI32(1);
    for (const TargetCacheRecord& r : records) {
        // The zeroed buffer and the limit of 31 bytes guarantee a closing NUL.
        char name[32] = {};
        std::memcpy(name, r.Name.data(), std::min<size_t>(r.Name.size(), 31));
        file.WriteBytes(name, sizeof name);
        file.WriteF64(r.RA);
        file.WriteF64(r.Dec);
        file.WriteI16(r.Type);
        file.WriteI16(r.Magnitude);
        file.WriteI32(r.Size1);
        file.WriteI32(r.Size2);
        file.WriteI16(r.PositionAngle);
        file.WriteU8(r.Observed ? 1 : 0);
        file.WriteU8(0);
    }
    return file.Bytes();
}

bool ReadTargetCache(const std::string& path, std::vector<TargetCacheRecord>& records) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        // Cleared here because DecodeTargetCache, which otherwise does it, is not reached.
        records.clear();
        return false;
    }
    return DecodeTargetCache(bytes, records);
}

bool WriteTargetCache(const std::string& path, const std::vector<TargetCacheRecord>& records) {
    return SaveFileAtomically(path, EncodeTargetCache(records));
}
