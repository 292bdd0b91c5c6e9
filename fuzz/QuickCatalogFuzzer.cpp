// Quick catalog files (.qct) as the chart and the quick catalog dialog read them: the whole file
// refused or read, what was read written again and read the same; then the chart's part on the
// file: collection for a field, the finds by name and the information record.
#include "FuzzSupport.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "QuickCatalog.h"
#include "QuickCatalogFields.h"
#include "QuickCatalogFile.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<QuickCatalogEntry> entries = {QuickCatalogEntry{}};
    const QuickCatalogStatus status = DecodeQuickCatalog({data, size}, entries);
    if (status != QuickCatalogStatus::Ok) {
        // Refused whole: the list as it was.
        FUZZ_CHECK(entries.size() == 1 && entries[0] == QuickCatalogEntry{});
        return 0;
    }
    FUZZ_CHECK(entries.size() <= size / 38);
    std::vector<QuickCatalogEntry> again;
    FUZZ_CHECK(DecodeQuickCatalog(EncodeQuickCatalog(entries), again) == QuickCatalogStatus::Ok);
    FUZZ_CHECK(again == entries);
    for (size_t i = 0; i < entries.size() && i < 8; ++i)
        EntryFromFields(FieldsFromEntry(entries[i]), entries[i].Show);

    static CObserverDoc observer;
    CQuickCatalog catalog;
    catalog.Path = fuzz::WriteScratchFile("catalog.qct", {data, size});
    catalog.Active = 1;
    for (const double field : {1.0, 60.0}) {
        CMapProjection projection(1, 1.0, 0.3, field);
        projection.m_RA2000 = 1.0;
        projection.m_Dec2000 = 0.3;
        projection.m_CoverRadius = field * 3.14159265358979 / 180.0 * 1.7;
        catalog.Invalidate();
        catalog.Collect(observer, nullptr, projection);
        FUZZ_CHECK(catalog.Entries.empty());
        FUZZ_CHECK(catalog.Visible.size() <= entries.size());
    }
    if (!entries.empty()) {
        std::string found;
        int type = 0, index = -1;
        FUZZ_CHECK(catalog.FindObject(entries[0].Name, found, type));
        double ra = 0, dec = 0;
        catalog.FindObjectPosition(entries[0].Name, observer, nullptr, ra, dec, index, 0);
        QuickCatalogObjectInfo info;
        FUZZ_CHECK(catalog.GetObjectInfoAt(0, observer, nullptr, info));
    }
    return 0;
}
