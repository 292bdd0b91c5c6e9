/*
 * Turns the chart files and the city list into plane points for one view of the map. ReadCbdFiles
 * sets the centre, the square's half-side and the pen state that AddPoint relies on, then passes
 * it the segments near the view, thinned to the chosen quality. AddPoint projects each point and
 * cuts the lines at the square's edge. ReadCities picks cities by the detail that SetLevel chose.
 * Compute runs both readings once and keeps the result until m_Computed is cleared.
 */
#include "WorldGeography.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CityList.h"
#include "Format.h"
#include "Geometry.h"
#include "Profile.h"
#include "Utility.h"
#include "WorldProjection.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kArcsecToRad = kPi / (180.0 * 3600.0);
constexpr double kArcsecPerRadian = 206264.80624709636;
constexpr const char* kSection = "Geography";
// A box that reaches from east of the 180th meridian to west of it: its longitudes are -minLong
// < 0 and maxLong > 90 degrees.
constexpr int32_t kQuarterCircleArcsec = 324000;
constexpr int64_t kFullCircleArcsec = 1296000;
}  // namespace

// Takes an int so that a large profile value is limited before it is narrowed: 70000 gives
// kMaxQuality, whereas a cast made first would turn it into 4464.
int16_t CWorldGeography::ClampQuality(int value) {
    return static_cast<int16_t>(std::clamp(value, kMinQuality, kMaxQuality));
}

CWorldGeography::CWorldGeography() {
    ScreenQuality = ClampQuality(GetProfileInt(kSection, "ScreenQuality", 150));
    PrintQuality = ClampQuality(GetProfileInt(kSection, "PrintQuality", 500));
}

void CWorldGeography::SaveSettings() const {
    WriteProfileInt(kSection, "ScreenQuality", ScreenQuality);
    WriteProfileInt(kSection, "PrintQuality", PrintQuality);
}

void CWorldGeography::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(ScreenQuality);
    file.WriteI16(PrintQuality);
}

void CWorldGeography::ReadMapFile(CBinaryReader& file) {
    // Both values are read before either is stored, so a block that ends between them changes
    // neither.
    const int16_t screen = file.ReadI16();
    const int16_t print = file.ReadI16();
    // A quality of 0 would divide by zero; the dialog's range holds.
    ScreenQuality = ClampQuality(screen);
    PrintQuality = ClampQuality(print);
    m_Computed = false;
}

void CWorldGeography::SetLevel(int level) {
    m_CoastRank2 = level > 2 ? 1 : 0;
    m_CoastRank3 = level > 4 ? 1 : 0;
    m_Detail = 0;
    // Runs downwards so that the first threshold reached is the one with the highest number. Below
    // all of those tested the detail stays 0. The new choice shows once Compute runs again.
    for (int d = 5; d >= 1; --d)
        if (level >= m_DetailThresholds[d - 1]) {
            m_Detail = d;
            break;
        }
}

void CWorldGeography::Compute(const CWorldProjection& projection) {
    if (m_Computed) return;
    ReadCbdFiles(projection);
    ReadCities(projection);
    m_Computed = true;
}

void CWorldGeography::Append(uint16_t pen, int kind, double x, double y) {
    m_Points.push_back({pen, static_cast<int16_t>(kind), x, y});
}

// Stereographic projection about the centre: a place at angular distance c falls 2 tan(c/2) from
// the origin. Longitudes are west positive, so x grows to the west, and the sign of y makes it
// grow to the south. With the centre at latitude 0, a place on the equator 90 degrees west has
// cosc = 0 and k = 2, and lands at (2, 0).
void CWorldGeography::AddPoint(double lat, double lon, int kind, bool segmentStart) {
    GeographyPoint p;
    p.kind = static_cast<int16_t>(kind);
    p.pen = segmentStart ? 0 : 1;
    const double dl = lon - m_Lon0;
    const double sinLat = std::sin(lat), cosLat = std::cos(lat), cosDl = std::cos(dl);
    const double cosc = m_SinLat0 * sinLat + m_CosLat0 * cosLat * cosDl;
    if (1.0 + cosc > 1e-12) {
        const double k = 2.0 / (1.0 + cosc);
        p.x = k * cosLat * std::sin(dl);
        p.y = k * (m_SinLat0 * cosLat * cosDl - m_CosLat0 * sinLat);
    } else {
        p.x = p.y = HUGE_VAL;  // the antipode: outside every square
    }
    const bool inside = std::fabs(p.x) <= m_Limit && std::fabs(p.y) <= m_Limit;
    const ClipBox box{-m_Limit, -m_Limit, m_Limit, m_Limit};

    // The first point of a reading is stored wherever it lies. After it, a point outside the
    // square adds at most the place where its line leaves the square.
    if (m_FirstPoint) {
        Append(0, kind, p.x, p.y);
        m_FirstPoint = false;
    } else if (inside) {
        uint16_t pen = p.pen;
        // With m_Limit = 2, a line from (3, 0) to (1, 0) gives (2, 0) with pen 0 and then (1, 0)
        // with pen 1.
        if (!m_LastInside && p.pen == 1) {
            // Coming into the square: the line starts on its edge.
            double x1 = m_LastPoint.x, y1 = m_LastPoint.y, x2 = p.x, y2 = p.y;
            if (ClipLine(x1, y1, x2, y2, box))
                Append(0, kind, x1, y1);
            else
                pen = 0;  // no way in from the point before: start afresh here
        }
        Append(pen, kind, p.x, p.y);
    } else if (m_LastInside && p.pen == 1) {
        // Leaving the square: the line ends on its edge.
        double x1 = m_LastPoint.x, y1 = m_LastPoint.y, x2 = p.x, y2 = p.y;
        if (ClipLine(x1, y1, x2, y2, box)) Append(1, kind, x2, y2);
    }
    m_LastInside = inside;
    // The point is remembered as projected, not as cut at the edge, so the next clip works on the
    // true line.
    m_LastPoint = p;
}

void CWorldGeography::ReadCbdFiles(const CWorldProjection& projection) {
    m_Points.clear();
    m_FirstPoint = true;
    m_LastInside = false;
    const double r = projection.m_ViewRadius;
    m_Lon0 = projection.m_CentreLong;
    m_SinLat0 = std::sin(projection.m_CentreLat);
    m_CosLat0 = std::cos(projection.m_CentreLat);
    m_CosRadius = std::cos(r);
    // Equal to 2 tan(r/2), the plane distance of a place r from the centre, so the view radius
    // just touches the sides of the square. For r = 90 degrees it is 2.
    m_Limit = 2.0 * std::sin(r) / (1.0 + std::cos(r));

    const int quality = projection.m_IsPrinter ? PrintQuality : ScreenQuality;
    // Shortest step between kept points, in whole arcseconds; a higher quality gives a finer line.
    // A radius of 1 radian at quality 150 gives 206264.8 / 150, cut to 1375. At a step of 0 only
    // repeated points are dropped.
    const auto q = static_cast<int64_t>(r * kArcsecPerRadian / std::max(quality, kMinQuality));
    const double q2 = static_cast<double>(q) * static_cast<double>(q);

    // Whether a place (arcseconds, east positive) lies within the view radius of the centre:
    // d <= r, compared as cos d >= cos r.
    auto near = [this](double eastArcsec, double latArcsec) {
        // The files count longitude positive to the east, the map to the west, hence the minus
        // sign.
        const double lon = -eastArcsec * kArcsecToRad, lat = latArcsec * kArcsecToRad;
        const double cosd = m_SinLat0 * std::sin(lat) + m_CosLat0 * std::cos(lat) * std::cos(lon - m_Lon0);
        return cosd >= m_CosRadius;
    };

    // A segment whose whole box lies farther in latitude than the view radius has no point near
    // the centre: it is passed over without the box test's trigonometry.
    double lonC = 0, latC = 0;
    projection.NormalisedCentre(lonC, latC);
    const double latHighArcsec = (latC + r) / kArcsecToRad, latLowArcsec = (latC - r) / kArcsecToRad;

    std::vector<CbdPoint> points;
    for (const char* region : kRegions) {
        for (int kind = 0; kind < 3; ++kind) {
            std::string path;
            if (!LocateDataFile(StrFormat("World\\%s\\%s", region, kKinds[kind]).c_str(), path)) continue;
            const std::shared_ptr<const CCbdFile> opened = CCbdFile::Shared(path);
            if (!opened) continue;
            const CCbdFile& file = *opened;
            const std::vector<CbdSegmentEntry>& dictionary = file.Dictionary();
            for (size_t i = 0; i < dictionary.size(); ++i) {
                const CbdSegmentEntry& e = dictionary[i];
                // Rank 1 passes for every kind. Ranks 2 and 3 depend on the level for kind 0
                // alone, and other ranks are passed over.
                const bool allowed = e.rank == 1 || (e.rank == 2 && (kind != 0 || m_CoastRank2)) ||
                                     (e.rank == 3 && (kind != 0 || m_CoastRank3));
                if (!allowed || e.minLat > latHighArcsec || e.maxLat < latLowArcsec) continue;
                int64_t longSum = static_cast<int64_t>(e.maxLong) + e.minLong;
                // Without the added circle the middle of such a box would fall on the wrong side
                // of the Earth: -170 and 170 degrees average to 0, but with 360 added to their sum
                // they give 180.
                if (e.maxLong > kQuarterCircleArcsec && e.minLong < 0) longSum += kFullCircleArcsec;
                const bool visible = near(e.maxLong, e.maxLat) || near(e.maxLong, e.minLat) ||
                                     near(e.minLong, e.minLat) || near(e.minLong, e.maxLat) ||
                                     near(static_cast<double>(longSum) / 2.0,
                                          (static_cast<double>(e.maxLat) + e.minLat) / 2.0);
                if (!visible) continue;
                file.ReadSegment(i, points);
                if (points.empty()) continue;
                auto add = [&](const CbdPoint& p, bool start) {
                    AddPoint(p.y * kArcsecToRad, -static_cast<double>(p.x) * kArcsecToRad, kind, start);
                };
                add(points[0], true);
                // Distance is measured from the last point kept, not from the one before, so many
                // short steps add up until one is kept. With a step of 1375, points 800, 1300 and
                // 1500 from the start leave only the third. The last point is added at any
                // distance, so the line reaches its true end.
                CbdPoint kept = points[0];
                for (size_t s = 1; s < points.size(); ++s) {
                    const CbdPoint& p = points[s];
                    const double dx = static_cast<double>(kept.x) - p.x,
                                 dy = static_cast<double>(kept.y) - p.y;
                    if (s + 1 == points.size() || dx * dx + dy * dy > q2) {
                        add(p, false);
                        kept = p;
                    }
                }
            }
        }
    }
}

void CWorldGeography::ReadCities(const CWorldProjection& projection) {
    m_Cities.clear();
    std::string path;
    if (!LocateDataFile("World\\Cities.txt", path)) return;
    const WorldPlaneContext context = projection.PlaneContext();
    constexpr double kDeg = kPi / 180.0;
    // Cities farther in latitude than the square's corner cannot be in it.
    double lonC = 0, latC = 0;
    projection.NormalisedCentre(lonC, latC);
    // Inverts 2 tan(c/2) for the corner, which lies limit times the root of 2 from the centre: a
    // limit of 0.2 gives about 16.1 degrees.
    const double reach = 2.0 * std::atan(context.limit * std::sqrt(2.0) / 2.0) / kDeg;
    const double latHigh = latC / kDeg + reach, latLow = latC / kDeg - reach;
    for (const CityRecord& c : LoadCityFile(path)) {
        // The cheap tests come first, to spare most distant cities the projection; Inside then
        // decides exactly.
        if (c.cityClass > m_Detail || c.latitude > latHigh || c.latitude < latLow) continue;
        double x = 0, y = 0;
        // City longitudes go in with their sign unchanged, unlike those of the chart files.
        context.Project(c.longitude * kDeg, c.latitude * kDeg, x, y);
        if (!context.Inside(x, y)) continue;
        m_Cities.push_back({x, y, static_cast<int16_t>(c.cityClass), static_cast<int16_t>(c.fourth), c.name});
    }
}
