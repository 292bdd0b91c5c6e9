// Report item files (.rep): reading a file, naming its items in both vocabularies and writing the
// items back.
#include "FuzzSupport.h"
#include "ReportItems.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("set.rep", {data, size});
    std::vector<int16_t> items;
    FUZZ_CHECK(ReadReportItemFile(path, items));
    FUZZ_CHECK(items.size() == size / 2);
    for (int16_t item : items) {
        // Numbers outside a vocabulary name nothing; inside they have their titles.
        for (ReportKind kind : {ReportKind::Observations, ReportKind::Targets}) {
            const ReportItemName* names = FindReportItem(kind, item);
            FUZZ_CHECK((names != nullptr) == (item >= 0 && item < ReportItemCount(kind)));
        }
    }
    const std::vector<uint8_t> bytes = EncodeReportItems(items);
    FUZZ_CHECK(bytes.size() == size - size % 2);
    FUZZ_CHECK(DecodeReportItems(bytes) == items);
    return 0;
}
