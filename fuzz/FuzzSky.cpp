#include "FuzzSky.h"

#include "AstroHelpers.h"
#include "DeviceMetrics.h"

namespace fuzz {

CObserverDoc& Observer() {
    static std::unique_ptr<CObserverDoc> observer = [] {
        CObserverDoc::SetLocalClock([] {
            LocalClockTime t;
            t.year = 2024;
            t.month = 3;
            t.day = 20;
            t.hour = 22;
            t.minute = 15;
            return t;
        });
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
