#include "OverlayTestSupport.h"

std::unique_ptr<CObserverDoc> TestObserver() {
    auto doc = std::make_unique<CObserverDoc>();
    doc->SetLatitude(50.0);
    doc->SetLongitude(0.0);
    doc->SetTimeDifference(0);
    doc->SetDST(0);
    doc->SetTime(0, 0, 0, 1, 3, 2026);
    return doc;
}

CMapProjection ChartAbout(CObserverDoc& observer, double raDeg, double decDeg, double fieldDeg, int width,
                          int height) {
    CMapProjection p(1, raDeg * kTestDeg, decDeg * kTestDeg, fieldDeg);
    p.m_CentreMode = CMapProjection::kCentreFree;
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 96;
    dc.widthPixels = width;
    dc.heightPixels = height;
    p.FitToRect(dc, width, height);
    // The centre exactly where the test puts it, whatever precession to the date and back gives.
    p.m_RA2000 = raDeg * kTestDeg;
    p.m_Dec2000 = decDeg * kTestDeg;
    return p;
}
