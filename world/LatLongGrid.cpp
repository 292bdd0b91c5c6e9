/*
 * Builds the lines and labels of a latitude and longitude grid on a stereographic map plane, and
 * carries its settings to and from the profile and map files. Compute picks the intervals, caches
 * the centre's sines and cosines, and walks parallels and meridians outwards from the centre.
 * Trace turns a line's whole-degree points into pen moves and draws clipped to a square of
 * half-side m_Limit, and AddLabel places labels with the same projection. A line with no sampled
 * point in the square ends the walk in its direction.
 */
#include "LatLongGrid.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Format.h"
#include "Geometry.h"
#include "Profile.h"
#include "WorldProjection.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr const char* kSection = "LatLongGrid";
// Samples beyond this on the far side of the Earth break a line.
constexpr double kFarSide = -0.09;

// Sine and cosine of the whole degrees 0..360.
struct DegreeTable {
    std::array<double, 361> sine{}, cosine{};
    DegreeTable() {
        for (int d = 0; d <= 360; ++d) {
            sine[d] = std::sin(d * kDeg);
            cosine[d] = std::cos(d * kDeg);
        }
    }
};
const DegreeTable& Table() {
    static const DegreeTable table;
    return table;
}
int TableIndex(int degrees) {
    // The remainder keeps the sign: -30 becomes 330, whose sine and cosine are those of -30.
    // Latitudes can therefore share the table with longitudes.
    const int d = degrees % 360;
    return d < 0 ? d + 360 : d;
}

int16_t ClampInterval(int value, int most) {
    return static_cast<int16_t>(std::clamp(value, 1, most));
}
}  // namespace

std::string LatLongLabelText(int kind, int value) {
    if (kind == kLongitudeLabel)
        return value <= 180 ? StrFormat("%1d\u00b0W", value) : StrFormat("%1d\u00b0E", 360 - value);
    return StrFormat("%1d\u00b0", value);
}

CLatLongGrid::CLatLongGrid() {
    LabelVisible = GetProfileInt(kSection, "LabelVisible", 1) == 1;
    // Kept as read; ChooseIntervals treats any value but 1 as the automatic choice.
    Method = static_cast<int16_t>(GetProfileInt(kSection, "Method", 0));
    LongInterval = ClampInterval(GetProfileInt(kSection, "LongInterval", 10), kMaxLongInterval);
    LatInterval = ClampInterval(GetProfileInt(kSection, "LatInterval", 10), kMaxLatInterval);
}

void CLatLongGrid::SaveSettings() const {
    WriteProfileInt(kSection, "LabelVisible", LabelVisible ? 1 : 0);
    WriteProfileInt(kSection, "Method", Method);
    WriteProfileInt(kSection, "LongInterval", LongInterval);
    WriteProfileInt(kSection, "LatInterval", LatInterval);
}

void CLatLongGrid::WriteMapFile(CBinaryWriter& file) const {
    // ReadMapFile expects these four 16-bit values in this order.
    file.WriteI16(LabelVisible ? 1 : 0);
    file.WriteI16(Method);
    file.WriteI16(LongInterval);
    file.WriteI16(LatInterval);
}

void CLatLongGrid::ReadMapFile(CBinaryReader& file) {
    const int16_t labels = file.ReadI16();
    const int16_t method = file.ReadI16();
    const int16_t longInterval = file.ReadI16();
    const int16_t latInterval = file.ReadI16();
    LabelVisible = labels == 1;
    Method = method;
    // An interval of 0 would never end the grid's loops.
    LongInterval = ClampInterval(longInterval, kMaxLongInterval);
    LatInterval = ClampInterval(latInterval, kMaxLatInterval);
    // Makes the next Compute rebuild the lines with the new intervals.
    m_Computed = false;
}

CLatLongGrid::Intervals CLatLongGrid::ChooseIntervals(const CWorldProjection& projection) const {
    Intervals i;
    if (Method == 1) {
        i.longInterval = ClampInterval(LongInterval, kMaxLongInterval);
        // The sampling step is a fifth of the interval, 10 giving 2. An interval of 3 would give
        // 0, and Compute divides by the step, hence the floor of 1.
        i.longStep = std::max(1, i.longInterval / 5);
        i.latInterval = ClampInterval(LatInterval, kMaxLatInterval);
        i.latStep = std::max(1, i.latInterval / 5);
        return i;
    }
    struct Row {
        double upTo;
        int interval, step;
    };
    static constexpr Row kLat[] = {{4, 1, 1}, {10, 2, 1}, {20, 5, 2}, {40, 10, 2}, {60, 15, 5}};
    static constexpr Row kLong[] = {{7, 1, 1}, {15, 2, 1}, {30, 5, 2}, {50, 10, 2}, {100, 15, 5}};
    // The first row that holds the radius wins: 12 degrees falls in the row up to 20, giving
    // parallels every 5 degrees sampled every 2. Beyond the last row the 30 and 5 set below stand.
    const double radiusDeg = projection.m_ViewRadius / kDeg;
    i.latInterval = 30, i.latStep = 5;
    for (const Row& row : kLat)
        if (radiusDeg <= row.upTo) {
            i.latInterval = row.interval, i.latStep = row.step;
            break;
        }
    double lon0 = 0, lat0 = 0;
    projection.NormalisedCentre(lon0, lat0);
    // Sine of half the longitude span of a circle of the view's radius. At latitude 60 with radius
    // 20 degrees it is 0.342 / 0.5 = 0.684, a span of about 86 degrees, so meridians come every
    // 15.
    const double s = std::sin(projection.m_ViewRadius) / std::cos(lat0);
    i.longInterval = 30, i.longStep = 5;
    // A view that reaches a pole takes in all longitudes and the formula no longer applies; the
    // wide 30 degree interval stays.
    if (!projection.ReachesPole() && std::isfinite(s) && s >= 0 && s <= 1) {
        const double span = 2.0 * std::asin(s) / kDeg;
        for (const Row& row : kLong)
            if (span <= row.upTo) {
                i.longInterval = row.interval, i.longStep = row.step;
                break;
            }
    }
    return i;
}

template <class Sample>
bool CLatLongGrid::Trace(int count, Sample&& sample) {
    const DegreeTable& t = Table();
    const ClipBox box{-m_Limit, -m_Limit, m_Limit, m_Limit};
    // broken means that the next point on the near side starts a new stroke instead of joining the
    // last one.
    bool visible = false, broken = true, lastInside = false;
    double lastX = 0, lastY = 0;
    for (int n = 0; n < count; ++n) {
        int lonDeg = 0, latDeg = 0;
        sample(n, lonDeg, latDeg);
        const int li = TableIndex(lonDeg), pi = TableIndex(latDeg);
        const double sinLat = t.sine[pi], cosLat = t.cosine[pi];
        // cos and sin of (lon - lon0) from the tables and the centre's cached values.
        const double cosDl = t.cosine[li] * m_CosLon0 + t.sine[li] * m_SinLon0;
        const double sinDl = t.sine[li] * m_CosLon0 - t.cosine[li] * m_SinLon0;
        const double cosc = m_SinLat0 * sinLat + m_CosLat0 * cosLat * cosDl;
        // The limit lies about 95 degrees from the centre. It also keeps 1 + cosc at 0.91 or more,
        // so the scale k stays below 2.2.
        if (cosc < kFarSide) {
            broken = true;
            continue;
        }
        const double k = 2.0 / (1.0 + cosc);
        const double x = k * cosLat * sinDl;
        // y grows southwards: a point north of the centre on its meridian gets a negative y.
        const double y = k * (m_SinLat0 * cosLat * cosDl - m_CosLat0 * sinLat);
        const bool inside = std::fabs(x) <= m_Limit && std::fabs(y) <= m_Limit;
        if (inside) visible = true;
        if (broken) {
            // This move may lie outside the square, which does no harm because a move draws
            // nothing.
            m_Lines.push_back({kPenMove, x, y});
        } else if (inside && lastInside) {
            // The square is convex, so a segment between two inside points needs no clipping.
            m_Lines.push_back({kPenDraw, x, y});
        } else if (inside) {
            // The line enters the square: the pen goes to the border crossing first. With m_Limit
            // 1, from (1.2, 0) to (0.8, 0) it moves to (1, 0) and draws to (0.8, 0).
            double x1 = lastX, y1 = lastY, x2 = x, y2 = y;
            if (ClipLine(x1, y1, x2, y2, box)) {
                m_Lines.push_back({kPenMove, x1, y1});
                m_Lines.push_back({kPenDraw, x, y});
            } else {
                m_Lines.push_back({kPenMove, x, y});
            }
        } else if (lastInside) {
            double x1 = lastX, y1 = lastY, x2 = x, y2 = y;
            // The line leaves the square. The pen already rests on the last point, so a single
            // draw to the border is enough.
            if (ClipLine(x1, y1, x2, y2, box)) m_Lines.push_back({kPenDraw, x2, y2});
        }
        broken = false;
        lastInside = inside;
        // Outside points are remembered too, since the next entry is clipped from them.
        lastX = x;
        lastY = y;
    }
    return visible;
}

// Relies on the limit and the centre's values that Compute has cached. A label on the far side or
// outside the square is dropped.
void CLatLongGrid::AddLabel(int kind, int value, int lonDeg, int latDeg) {
    const DegreeTable& t = Table();
    const int li = TableIndex(lonDeg), pi = TableIndex(latDeg);
    const double sinLat = t.sine[pi], cosLat = t.cosine[pi];
    const double cosDl = t.cosine[li] * m_CosLon0 + t.sine[li] * m_SinLon0;
    const double sinDl = t.sine[li] * m_CosLon0 - t.cosine[li] * m_SinLon0;
    const double cosc = m_SinLat0 * sinLat + m_CosLat0 * cosLat * cosDl;
    if (cosc < kFarSide) return;
    const double k = 2.0 / (1.0 + cosc);
    const double x = k * cosLat * sinDl;
    const double y = k * (m_SinLat0 * cosLat * cosDl - m_CosLat0 * sinLat);
    if (std::fabs(x) > m_Limit || std::fabs(y) > m_Limit) return;
    m_Labels.push_back({GridLabelCode(kind, value), x, y});
}

void CLatLongGrid::Compute(const CWorldProjection& projection) {
    // The result is kept until m_Computed is cleared; a changed projection alone does not cause a
    // rebuild.
    if (m_Computed) return;
    m_Lines.clear();
    m_Labels.clear();
    const Intervals iv = ChooseIntervals(projection);
    const int E = iv.latInterval, e = iv.latStep, G = iv.longInterval, f = iv.longStep;
    // These members must be set before the first Trace or AddLabel, which read them instead of
    // taking the projection.
    m_Limit = projection.PlaneLimit();
    m_Lon0 = projection.m_CentreLong;
    m_SinLon0 = std::sin(m_Lon0);
    m_CosLon0 = std::cos(m_Lon0);
    m_SinLat0 = std::sin(projection.m_CentreLat);
    m_CosLat0 = std::cos(projection.m_CentreLat);
    double lon0 = 0, lat0 = 0;
    projection.NormalisedCentre(lon0, lat0);

    // Parallels: from the centre's outwards, north then south.
    auto parallel = [&](int lat) {
        // For e = 7 this gives 53 samples; the last would fall at 364 and is held to 360, which
        // shares its table entry with 0.
        const int samples = (360 + e - 1) / e + 1;  // 0, e, 2e ... and 360, closing the circle
        const bool visible = Trace(samples, [&](int n, int& lon, int& la) {
            lon = std::min(n * e, 360);
            la = lat;
        });
        // An unseen parallel gets no labels, and the false result stops the walk. On a seen one
        // the longitude labels stand where the meridians cross it.
        if (!visible) return false;
        for (int lon = 0; lon < 360; lon += G)
            AddLabel(kLongitudeLabel, lon, lon, lat);
        return true;
    };
    // Truncation is towards zero: with E = 10, latitude 52 starts at 50 and -52 at -50.
    const int latStart = E * static_cast<int>(std::trunc(lat0 / kDeg / E));
    for (int lat = latStart; lat < 90; lat += E)
        if (!parallel(lat)) break;
    // Starts one interval lower, so the first parallel is not traced twice.
    for (int lat = latStart - E; lat >= -89; lat -= E)
        if (!parallel(lat)) break;

    // Meridians: the step along them is f, but not more than the latitude interval.
    const int step = std::min(f, E);
    auto meridian = [&](int lon) {
        // The poles are left out, where all meridians would run together. Step 2 gives 89 samples
        // from -88 to 88.
        const int samples = (180 - 2 * step) / step + 1;  // step - 90 .. 90 - step
        const bool visible = Trace(samples, [&](int n, int& lo, int& la) {
            lo = lon;
            la = step - 90 + n * step;
        });
        if (!visible) return false;
        for (int lat = E - 90; lat <= 90 - E; lat += E)
            AddLabel(kLatitudeLabel, lat, lon, lat);
        return true;
    };
    const int lonStart = G * static_cast<int>(std::trunc(lon0 / kDeg / G));
    // Marks where the increasing walk ended, so that the decreasing one does not repeat its
    // meridians. With G = 10 and a start at 70, a stop at 120 lets the second walk go from 60 down
    // to -230, the same meridian as 130. If the first walk completes the turn, stopped is 430 and
    // the second has nothing to do.
    int stopped = lonStart + 360;
    for (int lon = lonStart; lon < lonStart + 360; lon += G)
        if (!meridian(lon)) {
            stopped = lon;
            break;
        }
    for (int lon = lonStart - G; lon > stopped - 360; lon -= G)
        if (!meridian(lon)) break;
    m_Computed = true;
}
