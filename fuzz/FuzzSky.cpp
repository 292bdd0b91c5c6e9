#include "FuzzSky.h"

#include "AstroHelpers.h"
#include "ComputerClock.h"
#include "DeviceMetrics.h"

namespace fuzz {

CObserverDoc& Observer() {
    static std::unique_ptr<CObserverDoc> observer = [] {
        SetComputerClock([] { return UtcMomentOf({2024, 3, 20, 22, 15, 0}); });
        auto doc = std::make_unique<CObserverDoc>();
        doc->SetLatitude(51.5);
        doc->SetLongitude(0.12);
        doc->SetTimeDifference(0);
        doc->SetDST(0);
        doc->SetWeather(10, 1013);
        doc->SetTime(0, 15, 22, 20, 3, 2024);
        return doc;
    }();
    return *observer;
}

CMapProjection Chart(double raDeg, double decDeg, double fieldDeg) {
    constexpr double kDeg = 3.141592653589793 / 180.0;
    CObserverDoc& observer = Observer();
    double ra = raDeg * kDeg, dec = decDeg * kDeg;
    PrecessRADec(observer, ra, dec, -1);
    CMapProjection p(CMapProjection::kCentreRADec, ra, dec, fieldDeg);
    p.SetCentreRADec(observer, ra, dec);
    p.UpdateCentre(observer);
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 96;
    dc.widthPixels = 640;
    dc.heightPixels = 480;
    p.FitToRect(dc, 640, 480);
    return p;
}

}  // namespace fuzz
