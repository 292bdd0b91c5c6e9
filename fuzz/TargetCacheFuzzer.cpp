// Target-list position caches (.tgc): decoding, and what was decoded written and read again.
#include "FuzzSupport.h"
#include "TargetCache.h"

#include <cmath>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<TargetCacheRecord> records;
    if (!DecodeTargetCache(bytes, records)) {
        FUZZ_CHECK(records.empty());
        return 0;
    }
    FUZZ_CHECK(records.size() <= (size - 4) / kTargetCacheRecordSize);
    for (const TargetCacheRecord& r : records)
        FUZZ_CHECK(r.Name.size() <= 31 && std::isfinite(r.RA) && std::isfinite(r.Dec));
    std::vector<TargetCacheRecord> back;
    FUZZ_CHECK(DecodeTargetCache(EncodeTargetCache(records), back));
    FUZZ_CHECK(back.size() == records.size());
    for (size_t i = 0; i < back.size(); ++i)
        FUZZ_CHECK(back[i].Name == records[i].Name && back[i].Type == records[i].Type);
    return 0;
}
