#include "StarChartFixture.h"

#include "AstroHelpers.h"
#include "ChartCoreStrings.h"
#include "ClockHolder.h"
#include "DeviceMetrics.h"
#include "RegionBoundaries.h"
#include "StringTable.h"
#include "Tycho2Writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {
constexpr int kBands = 51;
constexpr int kSectors = 187;
}  // namespace

int SyntheticRegionOf(double raDeg, double decDeg) {
    static const std::vector<RegionBoundary> table = SyntheticRegionBoundaries();
    const int64_t ra = static_cast<int64_t>(std::llround(raDeg * kRegionUnitsPerDegree));
    const int64_t dec = static_cast<int64_t>(std::llround(decDeg * kRegionUnitsPerDegree));
    const int band0 = static_cast<int>((decDeg + 90.0) / 180.0 * kBands);
    const int sector0 = static_cast<int>(raDeg / 360.0 * kSectors);
    for (int b = std::max(0, band0 - 1); b <= std::min(kBands - 1, band0 + 1); ++b)
        for (int s = std::max(0, sector0 - 1); s <= std::min(kSectors - 1, sector0 + 1); ++s) {
            const RegionBoundary& r = table[static_cast<size_t>(b * kSectors + s)];
            if (ra >= r.RAMin && ra <= r.RAMax && dec >= r.DecMin && dec <= r.DecMax) return b * kSectors + s;
        }
    return -1;
}

WrittenSky WriteSky(const std::string& root, const std::vector<SkyStar>& stars) {
    WrittenSky out;
    std::string error;
    EXPECT_TRUE(WriteRegionBoundaries(root, SyntheticRegionBoundaries(), &error)) << error;
    EXPECT_TRUE(LoadGscRegionTable());
    CTycho2Writer writer;
    std::map<int, int> counts;
    for (const SkyStar& s : stars) {
        const double ra = std::fmod(std::fmod(s.raDeg, 360.0) + 360.0, 360.0);
        const int region = SyntheticRegionOf(ra, s.decDeg);
        EXPECT_GE(region, 0) << ra << " " << s.decDeg;
        Tycho2Record r;
        r.Tyc1 = static_cast<int16_t>(region + 1);
        r.Tyc2 = static_cast<uint16_t>(++counts[region]);
        r.Magnitude = static_cast<int16_t>(s.magnitude);
        r.ColourIndex = s.colourIndex;
        r.RA = static_cast<int32_t>(std::llround(ra * 3600000.0));
        r.Dec = static_cast<int32_t>(std::llround(s.decDeg * 3600000.0));
        r.PmRA = s.pmRA;
        r.PmDec = s.pmDec;
        r.Parallax = s.parallax;
        r.RadialVelocity = s.radialVelocity;
        r.Flags = static_cast<uint32_t>(s.tyc3 & 7) | s.flags;
        writer.Add(r);
        out.ids.push_back(r.Id());
    }
    EXPECT_TRUE(writer.Save(root, &error)) << error;
    out.records = writer.Records();
    return out;
}

std::unique_ptr<CObserverDoc> ObserverAt(int year, int month, int day, int hour) {
    HoldComputerClock({year, month, day, hour, 0, 0});
    auto doc = std::make_unique<CObserverDoc>();
    doc->SetLatitude(50.0);
    doc->SetLongitude(0.0);
    doc->SetTimeDifference(0);
    doc->SetDST(0);
    doc->SetWeather(10, 1013);
    doc->SetTime(0, 0, hour, day, month, year);
    return doc;
}

CMapProjection ChartAt(CObserverDoc& observer, double raDeg, double decDeg, double fieldDeg, int width,
                       int height) {
    constexpr double kDeg = 3.141592653589793 / 180.0;
    double ra = raDeg * kDeg, dec = decDeg * kDeg;
    PrecessRADec(observer, ra, dec, -1);
    CMapProjection p(1, ra, dec, fieldDeg);
    p.SetCentreRADec(observer, ra, dec);
    p.m_CentreMode = CMapProjection::kCentreRADec;
    p.UpdateCentre(observer);
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 96;
    dc.widthPixels = width;
    dc.heightPixels = height;
    p.FitToRect(dc, width, height);
    return p;
}

void StarChartTest::SetUp() {
    StarDataTest::SetUp();
    ClearStringTables();
    AddStringTable(ChartCoreStringTable());
}

void StarChartTest::TearDown() {
    ClearStringTables();
    StarDataTest::TearDown();
}
