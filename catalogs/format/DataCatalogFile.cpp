#include "DataCatalogFile.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr size_t kMagicSize = 8;
constexpr size_t kSymbolMinBytes = 4;  // a code count of 0

void PutI16(uint8_t* p, int16_t v) {
    std::memcpy(p, &v, 2);
}
void PutI32(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}
void PutF32(uint8_t* p, float v) {
    std::memcpy(p, &v, 4);
}

}  // namespace

void EncodeDataCatalogRecord(const DataCatalogRecord& r, std::span<uint8_t> out) {
    if (out.size() < kDataCatalogRecordHeaderSize) throw std::length_error("record buffer below 68 bytes");
    uint8_t* p = out.data();
    std::memset(p, 0, kDataCatalogNameSize);
    std::memcpy(p, r.Name.data(), std::min(r.Name.size(), kDataCatalogNameSize - 1));
    PutI32(p + 32, r.RA);
    PutI32(p + 36, r.Dec);
    PutF32(p + 40, r.SinRA);
    PutF32(p + 44, r.CosRA);
    PutF32(p + 48, r.SinDec);
    PutF32(p + 52, r.CosDec);
    PutI16(p + 56, r.Magnitude);
    PutI16(p + 58, r.MajorAxis);
    PutI16(p + 60, r.MinorAxis);
    PutI16(p + 62, r.PositionAngle);
    PutI16(p + 64, r.Symbol);
    PutI16(p + 66, r.ObjectType);
}

DataCatalogRecord DecodeDataCatalogRecord(std::span<const uint8_t> record) {
    CBinaryReader in(record.first(std::min(record.size(), kDataCatalogRecordHeaderSize)));
    DataCatalogRecord r;
    r.Name = in.ReadFixedString(kDataCatalogNameSize);
    r.RA = in.ReadI32();
    r.Dec = in.ReadI32();
    r.SinRA = in.ReadF32();
    r.CosRA = in.ReadF32();
    r.SinDec = in.ReadF32();
    r.CosDec = in.ReadF32();
    r.Magnitude = in.ReadI16();
    r.MajorAxis = in.ReadI16();
    r.MinorAxis = in.ReadI16();
    r.PositionAngle = in.ReadI16();
    r.Symbol = in.ReadI16();
    r.ObjectType = in.ReadI16();
    return r;
}

int32_t DataCatalogRecordRA(std::span<const uint8_t> record) {
    int32_t ra;
    std::memcpy(&ra, record.data() + 32, 4);
    return ra;
}

double DataCatalogAngleRad(int32_t value) {
    return value / static_cast<double>(kDataCatalogUnitsPerDegree) * (std::numbers::pi / 180.0);
}

std::vector<uint8_t> EncodeDataCatalogHeader(const DataCatalogHeader& h) {
    CBinaryWriter out;
    out.WriteBytes(kDataCatalogMagic, kMagicSize);
    out.WriteI32(h.Version);
    WriteCatalogText(out, h.Layout.Title);
    WriteCatalogText(out, h.Layout.Notes);
    WriteDefinitionLayout(out, h.Layout);
    out.WriteI32(h.Layout.TypeMode);
    out.WriteI32(static_cast<int32_t>(h.UserSymbolCodes.size()));
    for (const auto& codes : h.UserSymbolCodes) {
        out.WriteI32(static_cast<int32_t>(codes.size()));
        for (int16_t c : codes)
            out.WriteI16(c);
    }
    out.WriteI32(h.FirstRA);
    out.WriteI32(h.LastRA);
    for (int32_t entry : h.HourIndex)
        out.WriteI32(entry);
    out.WriteI32(h.RecordCount);
    out.WriteI32(h.RecordSize);
    return std::move(out.Bytes());
}

DataCatalogReadStatus DecodeDataCatalogPreamble(std::span<const uint8_t> bytes, int32_t& version,
                                                std::string& title, std::string& notes) {
    if (bytes.size() < kMagicSize || std::memcmp(bytes.data(), kDataCatalogMagic, kMagicSize) != 0)
        return DataCatalogReadStatus::WrongMagic;
    try {
        CBinaryReader in(bytes);
        in.Skip(kMagicSize);
        version = in.ReadI32();
        title = ReadCatalogText(in, false);
        notes = ReadCatalogText(in, true);
        return DataCatalogReadStatus::Ok;
    } catch (const CFileFormatError&) {
        return DataCatalogReadStatus::Damaged;
    }
}

DataCatalogReadStatus DecodeDataCatalogHeader(std::span<const uint8_t> bytes, DataCatalogHeader& header,
                                              size_t& firstRecordOffset) {
    if (bytes.size() < kMagicSize || std::memcmp(bytes.data(), kDataCatalogMagic, kMagicSize) != 0)
        return DataCatalogReadStatus::WrongMagic;
    try {
        CBinaryReader in(bytes);
        in.Skip(kMagicSize);
        DataCatalogHeader h;
        h.Version = in.ReadI32();
        h.Layout.Title = ReadCatalogText(in, false);
        h.Layout.Notes = ReadCatalogText(in, true);
        ReadDefinitionLayout(in, h.Layout, false);
        h.Layout.TypeMode = in.ReadI32();
        const int32_t symbols = in.ReadI32();
        if (symbols < 0) return DataCatalogReadStatus::Damaged;
        in.CheckCount(static_cast<uint64_t>(symbols), kSymbolMinBytes);
        h.UserSymbolCodes.resize(static_cast<size_t>(symbols));
        for (auto& codes : h.UserSymbolCodes) {
            const int32_t count = in.ReadI32();
            if (count < 0) return DataCatalogReadStatus::Damaged;
            in.CheckCount(static_cast<uint64_t>(count), 2);
            codes.resize(static_cast<size_t>(count));
            for (int16_t& c : codes)
                c = in.ReadI16();
        }
        h.FirstRA = in.ReadI32();
        h.LastRA = in.ReadI32();
        for (int32_t& entry : h.HourIndex)
            entry = in.ReadI32();
        h.RecordCount = in.ReadI32();
        h.RecordSize = in.ReadI32();

        const int64_t length = h.Layout.RecordLength;
        if (length < 0 || h.RecordSize != length + static_cast<int64_t>(kDataCatalogRecordHeaderSize))
            return DataCatalogReadStatus::Damaged;
        // Columns count from 1; one below names no byte of a record (columns past its end are
        // cut when a field is read).
        for (const FieldDefinition& f : h.Layout.Fields)
            if (f.StartColumn < 1 || f.EndColumn < 1) return DataCatalogReadStatus::Damaged;
        if (h.RecordCount < 0) return DataCatalogReadStatus::Damaged;
        int32_t previous = 0;
        for (int32_t entry : h.HourIndex) {
            if (entry < previous || entry > h.RecordCount) return DataCatalogReadStatus::Damaged;
            previous = entry;
        }
        in.CheckCount(static_cast<uint64_t>(h.RecordCount), static_cast<size_t>(h.RecordSize));
        firstRecordOffset = in.Tell();
        header = std::move(h);
        return DataCatalogReadStatus::Ok;
    } catch (const CFileFormatError&) {
        return DataCatalogReadStatus::Damaged;
    }
}
