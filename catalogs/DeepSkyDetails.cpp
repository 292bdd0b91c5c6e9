#include "DeepSkyDetails.h"

#include "DeepSkyFieldIo.h"
#include "DeepSkyReader.h"

#include <algorithm>

namespace {

// Steps of every detail read: map the index, find the object's catalogue record number, read that
// record from the record file, close both.
template <class Record, class Fields>
bool ReadDetailRecord(const char* indexFile, const char* recordFile, size_t recordSize, int32_t record,
                      Record& out, Fields fields) {
    int32_t k;
    {
        CCatalogFile index;
        if (!MapDeepSkyFile(indexFile, index)) return false;
        k = SearchDetailIndex(record, index.Bytes());
    }
    if (k < 0) return false;
    std::vector<uint8_t> bytes;
    if (!ReadDeepSkyFileRange(recordFile, static_cast<uint64_t>(k) * recordSize, recordSize, bytes))
        return false;
    Record decoded;
    if (!DecodeRecord(bytes, decoded, fields)) return false;
    out = std::move(decoded);
    return true;
}

template <class Count>
Count ClampCount(Count count, int slots) {
    return static_cast<Count>(std::clamp<int>(count, 0, slots));
}

}  // namespace

bool ReadNgcIcDetails(int32_t record, NgcIcRecord& out) {
    if (!ReadDetailRecord(kNgcIcIndexFile, kNgcIcRecordFile, kNgcIcRecordSize, record, out,
                          NgcIcRecordFields<CFieldReaderIo>))
        return false;
    out.NameCount = ClampCount(out.NameCount, kNgcIcNameSlots);
    return true;
}

bool ReadSacDetails(int32_t record, SacRecord& out) {
    if (!ReadDetailRecord(kSacIndexFile, kSacRecordFile, kSacRecordSize, record, out,
                          SacRecordFields<CFieldReaderIo>))
        return false;
    out.NameCount = ClampCount(out.NameCount, kSacNameSlots);
    return true;
}

bool ReadLedaDetails(int32_t record, LedaRecord& out) {
    if (!ReadDetailRecord(kLedaIndexFile, kLedaRecordFile, kLedaRecordSize, record, out,
                          LedaRecordFields<CFieldReaderIo>))
        return false;
    out.NameCount = ClampCount(out.NameCount, kLedaNameSlots);
    return true;
}

bool ReadHarrisDetails(int32_t record, HarrisRecord& out) {
    return ReadDetailRecord(kHarrisIndexFile, kHarrisRecordFile, kHarrisRecordSize, record, out,
                            HarrisRecordFields<CFieldReaderIo>);
}

bool ReadPnDetails(int32_t record, PnRecord& out) {
    if (!ReadDetailRecord(kPnIndexFile, kPnRecordFile, kPnRecordSize, record, out,
                          PnRecordFields<CFieldReaderIo>))
        return false;
    out.NameCount = ClampCount(out.NameCount, kPnNameSlots);
    out.DistanceCount = ClampCount(out.DistanceCount, kPnDistanceSlots);
    return true;
}

bool ReadLedaNames(const LedaRecord& leda, std::vector<std::string>& names) {
    CCatalogFile file;
    if (!MapDeepSkyFile(kLedaNameFile, file)) return false;
    std::vector<std::string> read;
    const int count = std::clamp<int>(leda.NameCount, 0, kLedaNameSlots);
    const int64_t slots = static_cast<int64_t>(file.Size() / kLedaNameSlotSize);
    for (int i = 0; i < count; ++i) {
        const int64_t slot = static_cast<int64_t>(leda.FirstName) + i;
        if (slot < 0 || slot >= slots) break;
        const char* p =
            reinterpret_cast<const char*>(file.Data()) + static_cast<size_t>(slot) * kLedaNameSlotSize;
        // A char[20] slot: the text ends at its NUL, and at 19 characters at the latest.
        size_t n = 0;
        while (n + 1 < kLedaNameSlotSize && p[n] != 0)
            ++n;
        read.emplace_back(p, n);
    }
    names = std::move(read);
    return true;
}
