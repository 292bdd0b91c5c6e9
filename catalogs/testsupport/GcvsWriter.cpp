/*
 * Builds GCVS records in their byte layout and writes them with two lookup tables. Records are
 * first sorted by sky zone, which fixes their final indexes; the zone bounds and the name index
 * are then derived from that order. All three files must therefore come from the same call.
 */
#include "GcvsWriter.h"

#include "BinaryWriter.h"
#include "DataFileWriter.h"

#include <algorithm>
#include <numeric>

// The binary fields before the text take 16 bytes and the flags take the last one, hence the blank
// run of kGcvsRecordSize - 17.
GcvsRecord MakeGcvsRecord(int constellation, char component, int16_t numberCode, uint32_t ra, int32_t dec,
                          uint16_t galacticLongitude, int16_t galacticLatitude, uint8_t flags) {
    CBinaryWriter out;
    out.WriteU8(static_cast<uint8_t>(constellation));
    out.WriteU8(static_cast<uint8_t>(component));
    out.WriteI16(numberCode);
    out.WriteU32(ra);
    out.WriteI32(dec);
    out.WriteU16(galacticLongitude);
    out.WriteI16(galacticLatitude);
    WritePaddedField(out, "", kGcvsRecordSize - 17, ' ');
    out.WriteU8(flags);
    return GcvsRecord::FromBytes(out.Bytes().data());
}

void SetGcvsText(GcvsRecord& record, size_t offset, size_t width, std::string_view text) {
    for (size_t i = 0; i < width && offset + i < kGcvsRecordSize; ++i)
        record.Bytes[offset + i] = static_cast<uint8_t>(i < text.size() ? text[i] : ' ');
}

bool WriteGcvsFiles(const std::string& dataRoot, const std::vector<GcvsRecord>& records,
                    std::vector<int>* indexOf, std::string* error) {
    // The limit also covers the closing zone bound, which equals the record count: 65535 still
    // fits.
    if (records.size() > 0xFFFF) return WriterFailure(error, "more GCVS records than 16-bit indexes hold");
    std::vector<int> zone(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        zone[i] = GcvsZoneOf(records[i].RA() / 360000.0, records[i].Dec() / 360000.0);
    std::vector<size_t> order(records.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return zone[a] < zone[b]; });

    CBinaryWriter data;
    // position is the inverse of order, from input index to file index. Zones 2, 0, 2 give order
    // 1, 0, 2 and position 1, 0, 2: the first input record ends up second.
    std::vector<int> position(records.size());
    for (size_t n = 0; n < order.size(); ++n) {
        data.WriteBytes(records[order[n]].Bytes.data(), kGcvsRecordSize);
        position[order[n]] = static_cast<int>(n);
    }
    CBinaryWriter bounds;
    size_t n = 0;
    // Bound j counts the records in zones below j, so zone z spans bound z up to, not including,
    // bound z + 1. Records in zones 0, 0, 2 give 0, 2, 2, 3, where the equal pair marks the empty
    // zone 1.
    for (int j = 0; j <= kGcvsZoneCount; ++j) {
        while (n < order.size() && zone[order[n]] < j)
            ++n;
        bounds.WriteU16(static_cast<uint16_t>(n));
    }
    std::vector<std::pair<int32_t, uint16_t>> names;
    for (size_t i = 0; i < records.size(); ++i)
        names.emplace_back(records[i].Constellation() * 10000 + records[i].NumberCode(),
                           static_cast<uint16_t>(position[i]));
    // Records with the same constellation and number keep their input order under the shared key.
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    CBinaryWriter nameIndex;
    for (const auto& [key, index] : names) {
        nameIndex.WriteI32(key);
        nameIndex.WriteU16(index);
    }
    if (indexOf) *indexOf = position;
    return SaveDataFile(dataRoot, kGcvsRecordFile, data.Bytes(), error) &&
           SaveDataFile(dataRoot, kGcvsZoneFile, bounds.Bytes(), error) &&
           SaveDataFile(dataRoot, kGcvsNameIndexFile, nameIndex.Bytes(), error);
}

bool WriteGcvsClassInfo(const std::string& dataRoot, std::string_view text, std::string* error) {
    return SaveDataFile(dataRoot, kGcvsClassFile, std::vector<uint8_t>(text.begin(), text.end()), error);
}
