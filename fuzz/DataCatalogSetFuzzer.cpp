// Data catalog files (.cvd) in the chart's catalog set: the objects of a narrow and of a wide
// field through the hour index, the layer's display list, hits and drawing items, the finds by
// name, the information record and the search, whatever the records hold.
#include "DataCatalogLayer.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeviceMetrics.h"
#include "FuzzSupport.h"
#include "MapProjection.h"
#include "ObserverDoc.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CObserverDoc observer;
    static CDeepSkyCatalog deepSky;
    const std::string path = fuzz::WriteScratchFile("set.cvd", {data, size});
    CDataCatalogSet set({{"Fuzzed", "", path, -1, -1}});
    if (!set.Entries[0].Loaded) return 0;
    set.Entries[0].Active = 1;
    set.Entries[0].IncludeInSearch = 1;
    DeviceMetrics dc;
    dc.widthPixels = 800;
    dc.heightPixels = 600;
    CDataCatalogLayer layer;
    for (const double field : {1.0, 45.0}) {
        CMapProjection projection(1, 1.0, 0.3, field);
        projection.m_RA2000 = 1.0;
        projection.m_Dec2000 = 0.3;
        projection.FitToRect(dc, 800, 600);
        set.Invalidate();
        set.CollectInField(observer, nullptr, projection, "");
        FUZZ_CHECK(set.Found.size() <= static_cast<size_t>(set.Entries[0].RecordCount));
        layer.Collect(set, deepSky, 0, 1200, 60, projection);
        std::vector<CatalogTooltipHit> hits;
        layer.HitTest(set, dc, 400, 300, 1200, hits);
        for (const CatalogTooltipHit& hit : hits)
            FUZZ_CHECK(layer.GetObjectIndex(hit.Id - kDataCatalogHitBase) >= 0);
        size_t items = 0;
        layer.DrawItems(set, projection, dc, ColourTable{}, 0, [&items](const CatalogDrawItem&) { ++items; });
        FUZZ_CHECK(items <= layer.Entries.size());
        for (size_t n = 0; n < set.Found.size() && n < 4; ++n) {
            DataCatalogObjectInfo info;
            set.GetObjectInfo(static_cast<int>(n), observer, nullptr, info);
        }
    }
    set.Invalidate();
    int type = 0;
    std::string found;
    set.FindObject("SEED 1", type, found);
    DeepSkySearchCriteria criteria;
    criteria.MagnitudeMode = 1;
    criteria.MagBrighterThan = 1000;
    criteria.PositionMode = 5;
    criteria.Radius = 300;
    criteria.NameFilterOn = 1;
    criteria.NameList = "s;;x,";
    std::vector<SearchResultEntry> results;
    set.Search(criteria, results, observer);
    FUZZ_CHECK(results.size() <= static_cast<size_t>(set.Entries[0].RecordCount));
    return 0;
}
