#include "CoordGrid.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "MapProjection.h"
#include "Profile.h"
#include "SphericalMath.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace sphere;

// ---- Spacing ----

GridSpacing LatitudeSpacing(double r) {
    if (r <= 4) return {1, 1};
    if (r <= 10) return {2, 1};
    if (r <= 20) return {5, 2};
    if (r <= 40) return {10, 2};
    if (r <= 60) return {15, 5};
    return {30, 5};
}

GridSpacing LongitudeSpacing(double s) {
    if (!(s <= 100)) return {30, 5};  // also a span that is not a number
    if (s <= 7) return {1, 1};
    if (s <= 15) return {2, 1};
    if (s <= 30) return {5, 2};
    if (s <= 50) return {10, 2};
    return {15, 5};
}

GridSpacing RightAscensionSpacing(double coverRadius, double decOfDate, bool poleInField) {
    // A field of 90 degrees or more always holds a pole, whatever sin R says.
    const double q = std::sin(coverRadius) / std::cos(decOfDate);
    if (poleInField || coverRadius >= kHalfPi || !(q <= 1)) return {120, 2};
    const double h = 2.0 * std::asin(q) * 12.0 / kPi;  // hours of right ascension across the field
    if (h <= 0.5) return {5, 1};
    if (h <= 1.5) return {10, 1};
    if (h <= 3) return {20, 2};
    if (h <= 4) return {30, 2};
    if (h <= 7.5) return {60, 2};
    return {120, 2};
}

GridSpacing ManualSpacing(int interval) {
    interval = std::max(interval, 1);
    return {interval, std::max(interval / 5, 1)};
}

double LongitudeSpanDeg(double coverRadius, double latitude) {
    const double widened = 1.05 * coverRadius;
    // Beyond 90 degrees sin(1.05 R) falls again although the field only grows: a pole is inside.
    if (widened >= kHalfPi) return 360.0;
    const double q = std::sin(widened) / std::cos(latitude);
    if (!(std::fabs(q) < 1)) return 360.0;
    return 2.0 * std::asin(q) / kDegToRad;
}

namespace {

struct WholeDegreeTable {
    std::array<double, 361> sine{}, cosine{};
    WholeDegreeTable() {
        for (int k = 0; k <= 360; ++k) {
            sine[static_cast<size_t>(k)] = std::sin(k * kDegToRad);
            cosine[static_cast<size_t>(k)] = std::cos(k * kDegToRad);
        }
    }
};

const WholeDegreeTable& Table() {
    static const WholeDegreeTable table;
    return table;
}

size_t TableIndex(int degrees) {
    if (degrees >= 0 && degrees <= 360) return static_cast<size_t>(degrees);
    return static_cast<size_t>(((degrees % 360) + 360) % 360);
}

// Multiples of the step toward zero, as the walks start from them.
int TruncatedMultiple(double value, int step) {
    return step * static_cast<int>(std::trunc(value / step));
}

}  // namespace

double SinDeg(int degrees) {
    return Table().sine[TableIndex(degrees)];
}

double CosDeg(int degrees) {
    return Table().cosine[TableIndex(degrees)];
}

void SinCosDegrees(double degrees, double& s, double& c) {
    if (degrees == std::floor(degrees) && std::fabs(degrees) < 1e6) {
        const int k = static_cast<int>(degrees);
        s = SinDeg(k);
        c = CosDeg(k);
    } else {
        s = std::sin(degrees * kDegToRad);
        c = std::cos(degrees * kDegToRad);
    }
}

// ---- Settings and the map settings file ----

CCoordGrid::CCoordGrid(const Settings& settings)
    : m_Settings(settings), m_Interval1High(settings.high1), m_Interval2High(settings.high2) {
    LabelVisible = static_cast<int16_t>(GetProfileInt(settings.section, "LabelVisible", 1) != 0 ? 1 : 0);
    Method = static_cast<int16_t>(GetProfileInt(settings.section, "Method", 0) == 1 ? 1 : 0);
    Interval1 = static_cast<int16_t>(
        std::clamp(GetProfileInt(settings.section, settings.key1, settings.default1), 1, settings.high1));
    Interval2 = static_cast<int16_t>(
        std::clamp(GetProfileInt(settings.section, settings.key2, settings.default2), 1, settings.high2));
}

void CCoordGrid::SaveSettings() const {
    WriteProfileInt(m_Settings.section, "LabelVisible", LabelVisible);
    WriteProfileInt(m_Settings.section, "Method", Method);
    WriteProfileInt(m_Settings.section, m_Settings.key1, Interval1);
    WriteProfileInt(m_Settings.section, m_Settings.key2, Interval2);
}

int CCoordGrid::Interval1Clamped() const {
    return std::clamp<int>(Interval1, 1, m_Interval1High);
}

int CCoordGrid::Interval2Clamped() const {
    return std::clamp<int>(Interval2, 1, m_Interval2High);
}

void CCoordGrid::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(LabelVisible);
    file.WriteI16(Method);
    file.WriteI16(Interval1);
    file.WriteI16(Interval2);
}

void CCoordGrid::ReadMapFile(CBinaryReader& file, int version) {
    if (version < m_Settings.firstVersion) return;
    file.Require(version < 6 ? 12 : 8);
    LabelVisible = file.ReadI16();
    Method = file.ReadI16();
    Interval1 = file.ReadI16();
    if (version < 6) file.Skip(2);
    Interval2 = file.ReadI16();
    if (version < 6) file.Skip(2);
    // An interval outside the dialog's range (0 would never end a walk) is brought into it.
    Interval1 = static_cast<int16_t>(Interval1Clamped());
    Interval2 = static_cast<int16_t>(Interval2Clamped());
}

// ---- Lines and labels ----

void CCoordGrid::Begin(const CMapProjection& projection) {
    // The arrays keep no storage from the last chart; they grow in large steps.
    for (std::vector<GridPlanePoint>* array : {&Lines, &SecondLines, &Labels, &SecondLabels}) {
        std::vector<GridPlanePoint>().swap(*array);
    }
    Lines.reserve(256);
    SecondLines.reserve(128);
    Labels.reserve(32);
    SecondLabels.reserve(32);
    m_Plane.emplace(projection);
    m_Window = m_Plane->Window();
}

void CCoordGrid::AddLabel(std::vector<GridPlanePoint>& out, int kind, int value, const double v[3]) {
    const SkyPlanePoint p = m_Plane->ProjectVector(v);
    if (!(std::fabs(p.X) <= m_Window.xMax && std::fabs(p.Y) <= m_Window.yMax)) return;
    out.push_back({GridLabelCode(kind, value), p.X, p.Y});
}

bool CCoordGrid::AddLatitudeCircle(std::vector<GridPlanePoint>& out, const ClipBox& clip, double latitudeDeg,
                                   int sample) {
    const double sinLat = std::sin(latitudeDeg * kDegToRad), cosLat = std::cos(latitudeDeg * kDegToRad);
    // Longitudes 0, sample, 2 sample, ... up to and including a whole turn, in degrees.
    const int count = 360 / sample + 1;
    const int unitsPerDegree = m_LonUnitsPerDegree;
    return AddLine(out, clip, count, [&](int i, double v[3]) {
        PointVector(static_cast<double>(i * sample * unitsPerDegree), sinLat, cosLat, v);
    });
}

void CCoordGrid::AddLongitudeLabels(std::vector<GridPlanePoint>& out, double latitudeDeg, const Walk& walk) {
    const double sinLat = std::sin(latitudeDeg * kDegToRad), cosLat = std::cos(latitudeDeg * kDegToRad);
    const int turn = 360 * walk.lonUnitsPerDegree;
    for (int m = 0; m < turn; m += walk.lon.step) {
        double v[3];
        PointVector(m, sinLat, cosLat, v);
        AddLabel(out, walk.circleLabelKind, m, v);
    }
}

bool CCoordGrid::AddLongitudeLine(double longitude, int sample) {
    // Latitudes from -90 + s to 90 - s: the poles themselves are left out.
    int count = 0;
    for (int latitude = -90 + sample; latitude <= 90 - sample; latitude += sample)
        ++count;
    return AddLine(Lines, m_Window, count, [&](int i, double v[3]) {
        double sinLat = 0, cosLat = 1;
        SinCosDegrees(-90 + sample + i * sample, sinLat, cosLat);
        PointVector(longitude, sinLat, cosLat, v);
    });
}

void CCoordGrid::AddLatitudeLabels(double longitude, const Walk& walk) {
    for (int latitude = -90 + walk.lat.step; latitude <= 90 - walk.lat.step; latitude += walk.lat.step) {
        const double drawn = DrawnLatitude(latitude) * kDegToRad;
        double v[3];
        PointVector(longitude, std::sin(drawn), std::cos(drawn), v);
        AddLabel(Labels, walk.meridianLabelKind, latitude, v);
    }
}

void CCoordGrid::AddLatitudeCircles(const Walk& walk) {
    const int step = walk.lat.step;
    const int first = TruncatedMultiple(walk.centreLat, step);
    // The reference circle never stops a walk; nor does the first circle going up.
    auto circle = [&](int latitude, bool mayStop) {
        if (latitude == 0) {
            AddLatitudeCircle(SecondLines, walk.referenceClip, walk.referenceLatitude, walk.lat.sample);
            AddLongitudeLabels(SecondLabels, walk.referenceLatitude, walk);
            return true;
        }
        const double drawn = DrawnLatitude(latitude);
        if (!AddLatitudeCircle(Lines, m_Window, drawn, walk.lat.sample)) return !mayStop;
        AddLongitudeLabels(Labels, drawn, walk);
        return true;
    };
    for (int latitude = first; latitude < 90; latitude += step)
        if (!circle(latitude, latitude != first)) break;
    for (int latitude = first - step; latitude > -90; latitude -= step)
        if (!circle(latitude, true)) break;
}

void CCoordGrid::AddLongitudeLines(const Walk& walk) {
    const int step = walk.lon.step;
    const int turn = 360 * walk.lonUnitsPerDegree;
    const int first = TruncatedMultiple(walk.centreLon, step);
    // Along a meridian the points are no farther apart than the latitude lines.
    const int sample = std::min(walk.lon.sample, walk.lat.step);
    auto meridian = [&](int longitude, bool mayStop) {
        if (!AddLongitudeLine(longitude, sample)) return !mayStop;
        AddLatitudeLabels(longitude, walk);
        return true;
    };
    int longitude = first;
    for (; longitude < first + turn; longitude += step)
        if (!meridian(longitude, longitude != first)) break;
    // West from the first line as far as the east walk has not already gone round.
    const int end = longitude - turn;
    for (longitude = first - step; longitude > end; longitude -= step)
        if (!meridian(longitude, true)) break;
}

void CCoordGrid::RunWalks(const Walk& walk) {
    m_LatSpacing = walk.lat;
    m_LonSpacing = walk.lon;
    m_LonUnitsPerDegree = walk.lonUnitsPerDegree;
    AddLatitudeCircles(walk);
    AddLongitudeLines(walk);
}
