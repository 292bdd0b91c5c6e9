// The world map's geography files (.cbd): the file's header, dictionary and segments through the
// reader, then the geography layer reading them as a map does (a view of the whole globe and a
// small one on the input's first segment).
#include "FuzzSupport.h"

#include "CbdFile.h"
#include "WorldGeography.h"
#include "WorldProjection.h"

#include <cmath>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile("World\\Europe\\cil.cbd", {data, size});
    const std::string path = fuzz::DataRoot() + "/World/Europe/cil.cbd";
    CCbdFile file;
    double lat = 0, lon = 0;
    if (file.Open(path)) {
        std::vector<CbdPoint> points;
        size_t total = 0;
        for (size_t i = 0; i < file.Dictionary().size(); ++i) {
            file.ReadSegment(i, points);
            total += points.size();
            // Each stroke takes at least two bytes of the file.
            FUZZ_CHECK(points.size() <= size / 2 + 1);
        }
        FUZZ_CHECK(total <= file.Dictionary().size() * (size / 2 + 1));
        if (!file.Dictionary().empty()) {
            lat = file.Dictionary()[0].minLat / 3600.0;
            lon = -static_cast<double>(file.Dictionary()[0].minLong) / 3600.0;
        }
    } else {
        FUZZ_CHECK(!file.IsOpen() && file.Dictionary().empty());
    }
    for (const double field : {90.0, 0.5}) {
        CWorldProjection projection;
        projection.m_CentreLat = std::isfinite(lat) ? lat * 0.017453292519943295 : 0.0;
        projection.m_CentreLong = std::isfinite(lon) ? lon * 0.017453292519943295 : 0.0;
        projection.m_HalfField = field;
        DeviceMetrics dc;
        projection.SetupBitmap(dc, 400, 300);
        CWorldGeography geography;
        geography.SetLevel(9);
        geography.ScreenQuality = 10;
        geography.ReadCbdFiles(projection);
        const double limit = projection.PlaneLimit();
        // Lines are drawn only inside the square: a line-to never starts or ends outside it.
        for (size_t i = 1; i < geography.m_Points.size(); ++i) {
            const GeographyPoint& q = geography.m_Points[i];
            if (q.pen != 1) continue;
            FUZZ_CHECK(std::fabs(q.x) <= limit * (1 + 1e-9) && std::fabs(q.y) <= limit * (1 + 1e-9));
        }
    }
    return 0;
}
