// Log.cdb, the observing log: the reader; then what a loaded log must allow. Every table takes
// one more record without repeating an id, and the log is saved and read back unchanged.
#include "FuzzSupport.h"
#include "ObservingLog.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Ids are never negative and never repeat within a table.
template <class Get>
void CheckUniqueIds(int count, Get idAt) {
    std::set<int32_t> ids;
    for (int i = 0; i < count; ++i) {
        const int32_t id = idAt(i);
        FUZZ_CHECK(id >= 0);
        FUZZ_CHECK(ids.insert(id).second);
    }
}

void CheckIds(const CObservingLog& log) {
    for (int code = 0; code < 4; ++code)
        CheckUniqueIds(log.GetTypeCount(code), [&](int i) {
            int32_t id = -1, name = -1;
            log.GetTypeEntryAt(code, i, id, name);
            return id;
        });
    CheckUniqueIds(log.GetEyepieceCount(), [&](int i) {
        EyepieceRecord r;
        log.GetEyepieceAt(i, r);
        return r.id;
    });
    CheckUniqueIds(log.GetBarlowCount(), [&](int i) {
        BarlowRecord r;
        log.GetBarlowAt(i, r);
        return r.id;
    });
    CheckUniqueIds(log.GetInstrumentCount(), [&](int i) {
        InstrumentRecord r;
        log.GetInstrumentAt(i, r);
        return r.id;
    });
    CheckUniqueIds(log.GetSiteCount(), [&](int i) {
        SiteRecord r;
        log.GetSiteAt(i, r);
        return r.id;
    });
    CheckUniqueIds(log.GetObservationCount(), [&](int i) {
        ObservationRecord r;
        log.GetObservationAt(i, r);
        return r.id;
    });
}

// Saves the log to a second file, reads it back and compares.
void CheckRoundTrip(const CObservingLog& log) {
    const std::vector<uint8_t> bytes = log.SaveToBytes();
    CObservingLog again;
    again.SetPath(fuzz::WriteScratchFile("Log-again.cdb", bytes));
    FUZZ_CHECK(again.Load());
    FUZZ_CHECK(again.SaveToBytes() == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CObservingLog log;
    log.SetPath(fuzz::WriteScratchFile("Log.cdb", {data, size}));
    if (!log.Load()) {
        FUZZ_CHECK(!log.IsLoaded());
        return 0;
    }
    CheckIds(log);
    CheckRoundTrip(log);

    for (int code = 0; code < 4; ++code) {
        log.AddTypeEntry(code, "Added");
        log.AddTypeEntry(code, "Added again");
    }
    log.AddEyepiece("E", 0, 0, 10, 60, 1.25f, "c");
    log.AddBarlow("B", 0, 2, "");
    log.AddInstrument("I", 0, 0, 0, 100, 8, "");
    log.AddSite("S", 51.5, 0.1, 10, "");
    ObservationRecord record;
    record.SetName("M 31");
    log.AddObservation(record);
    CheckIds(log);
    CheckRoundTrip(log);
    return 0;
}
