#include "SatellitePasses.h"

#include "SatelliteConstants.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinute = 1.0 / 1440.0;
constexpr double kDarkSunElevation = kPassDarkSunElevation;
// The largest rate of the Sun's elevation (the Earth turns 0.2507 degrees a minute), with a
// margin, and the largest lift (rad) of the refraction the elevation may include.
constexpr double kSunRatePerMinute = 0.3 * SatDegToRad;
constexpr double kSunRefractionMargin = 1.0 * SatDegToRad;
// Entries of the table of instants: 2^16, more than the positions of ten days every 15 s.
constexpr int kInstantTableBits = 16;
// Entries of the table of the Sun at whole minutes: 2^15, more than the minutes of 20 days.
constexpr int kMinuteTableBits = 15;
// A sphere inside the Earth (km), a margin (rad) and the Earth's turn (rad per minute, with the
// observer carried along) for the minutes a satellite surely stays below the horizon.
constexpr double kInnerEarthKm = 6350.0;
constexpr double kAngleMargin = 3.0 * SatDegToRad;
constexpr double kEarthTurnPerMinute = 0.0044;
// sin(-1.5 degrees): a satellite below this geometric elevation is below the horizon whatever the
// refraction.
constexpr double kClearlyBelow = -0.026176948307873153;
// For near-Earth orbits clear of the air: how far (rad) the plane of the orbit (the plane of the
// propagated position and velocity) can tilt back and forth through SGP4's short-period terms in
// node and inclination (each below 1.5 k2 / p^2 = 8e-4 rad while p is above the Earth's radius),
// with a wide margin, and how fast (rad per minute) the observer's direction can move across a
// plane fixed in space (the Earth's turn, 0.004375), to which the node's own rate is added with a
// margin.
constexpr double kPlaneWobble = 0.01;
constexpr double kObserverTurnPerMinute = 0.0044;
constexpr double kPlaneBoundPerigeeKm = SatEarthRadiusKm + 100.0;

}  // namespace

std::vector<size_t> PassHeaders(const SatellitePassList& list) {
    std::vector<size_t> headers;
    size_t i = 0;
    while (i < list.size()) {
        const int32_t count = list[i].countOrState;
        if (count >= 0 || static_cast<size_t>(-static_cast<int64_t>(count)) > list.size() - i - 1) break;
        headers.push_back(i);
        i += 1 + static_cast<size_t>(-static_cast<int64_t>(count));
    }
    return headers;
}

// ---- The SGP4/SDP4 model ----

CSgp4PassModel::CSgp4PassModel(const std::vector<SatelliteElements>& satellites,
                               const GeodeticPoint& observer)
    : m_Satellites(satellites), m_Observer(observer) {}

void CSgp4PassModel::Select(int satellite) {
    const SatelliteElements& e = m_Satellites[static_cast<size_t>(satellite)];
    m_Propagator.SetElements(e);
    m_LastValid = m_LastAbove = false;
    m_VisibleAngle = m_AngleRate = 0;
    m_PlaneBound = false;
    // The deep-space model reuses its lunar-solar terms over half an hour, so the minutes left out
    // are still followed (Skipped) to keep its last digits; only for near-circular deep-space
    // orbits (geostationary and the like), whose rates the margins below bound comfortably.
    const bool deepSpace = e.period >= SatDeepSpacePeriodMin;
    if (!m_Skipping || !e.usable || !(e.period > 0) || !(e.eccentricity < (deepSpace ? 0.1 : 0.9))) return;
    // Semi-major axis from the period, apogee and the angular rate at perigee, with margins for
    // the perturbations, the Earth's flattening, the observer's height and refraction.
    const double n = SatTwoPi / e.period;  // rad/min
    const double a = std::pow(SatXke / n, 2.0 / 3.0) * SatEarthRadiusKm;
    const double apogee = a * (1.0 + e.eccentricity) * 1.05;
    const double perigeeRate = n * (1.0 + e.eccentricity) * (1.0 + e.eccentricity) /
                               std::pow(1.0 - e.eccentricity * e.eccentricity, 1.5);
    m_VisibleAngle = std::acos(std::min(1.0, kInnerEarthKm / apogee)) + kAngleMargin;
    m_AngleRate = 1.25 * perigeeRate + kEarthTurnPerMinute;
    m_PlaneBound = !deepSpace && e.eccentricity < 0.1 && a * (1.0 - e.eccentricity) > kPlaneBoundPerigeeKm;
}

PassSample CSgp4PassModel::At(double jd) {
    PassSample sample;
    EciVector velocity;
    m_LastValid = m_Propagator.PropagateAtJD(jd, m_Position, velocity);
    m_LastJD = jd;
    if (!m_LastValid) {
        m_LastAbove = false;
        return sample;
    }
    CSgp4Propagator::ToKilometres(m_Position, velocity);
    // Most of the time a satellite is well below the horizon: the sine of its geometric elevation
    // settles that before the look angles are worked out. Below -1 degree no refraction lifts it,
    // so the answer is the one the look angles would give. (Not inside a pass, where the satellite
    // was up a moment ago.)
    if (m_LastAbove) return Look(jd, velocity);
    EciVector site, siteVelocity;
    if (m_Skipping)
        m_Propagator.ObserverPosition(m_Observer, Instant(jd).meridian, site, siteVelocity);
    else
        m_Propagator.ObserverPosition(m_Observer, jd, site, siteVelocity);
    const double rx = m_Position.x - site.x, ry = m_Position.y - site.y, rz = m_Position.z - site.z;
    const double range = std::sqrt(rx * rx + ry * ry + rz * rz);
    const double zenith =
        m_Propagator.ZenithX() * rx + m_Propagator.ZenithY() * ry + m_Propagator.ZenithZ() * rz;
    if (zenith < kClearlyBelow * range) {
        sample.valid = true;
        sample.elevation = -1.0;
        m_LastValid = true;
        m_LastAbove = false;
        if (m_AngleRate > 0) {
            // The angle between the satellite's and the observer's directions shrinks at most at
            // m_AngleRate: until it can reach m_VisibleAngle the satellite stays below.
            const double cosAngle = (m_Position.x * site.x + m_Position.y * site.y + m_Position.z * site.z) /
                                    (m_Position.mag * site.mag);
            const double angle = std::acos(std::clamp(cosAngle, -1.0, 1.0));
            if (angle > m_VisibleAngle)
                sample.belowMinutes =
                    std::max(0, static_cast<int>((angle - m_VisibleAngle) / m_AngleRate) - 1);
            // The satellite stays in its orbit's plane: while the observer is farther from that
            // plane than the visible angle, the satellite cannot come up, whatever its place along
            // the orbit, and the observer nears the plane only as fast as the Earth turns.
            if (m_PlaneBound && m_Position.mag > kPlaneBoundPerigeeKm) {
                const double nx = m_Position.y * velocity.z - m_Position.z * velocity.y;
                const double ny = m_Position.z * velocity.x - m_Position.x * velocity.z;
                const double nz = m_Position.x * velocity.y - m_Position.y * velocity.x;
                const double nm = std::sqrt(nx * nx + ny * ny + nz * nz);
                const double sinOff = std::fabs(nx * site.x + ny * site.y + nz * site.z) / (nm * site.mag);
                const double off = std::asin(std::min(1.0, sinOff)) - m_VisibleAngle - kPlaneWobble;
                const double rate =
                    kObserverTurnPerMinute + 1.25 * std::fabs(m_Propagator.NodeRateAtJD(jd)) + 1e-4;
                if (off > 0.0 && nm > 0.0 && rate < 0.01)
                    sample.belowMinutes = std::max(sample.belowMinutes, static_cast<int>(off / rate) - 1);
            }
        }
        return sample;
    }
    return Look(jd, velocity);
}

PassSample CSgp4PassModel::Look(double jd, const EciVector& velocity) {
    PassSample sample;
    const LookAngleSet look =
        m_Skipping ? m_Propagator.LookAngles(m_Position, velocity, m_Observer, Instant(jd).meridian)
                   : m_Propagator.LookAngles(m_Position, velocity, m_Observer, jd);
    m_Propagator.TopocentricRADec(sample.ra, sample.dec);
    sample.valid = std::isfinite(look.elevation) && std::isfinite(look.azimuth);
    m_LastValid = sample.valid;
    sample.elevation = look.elevation;
    sample.azimuth = look.azimuth;
    sample.range = look.range;
    sample.rangeRate = look.rangeRate;
    m_LastAbove = sample.valid && sample.elevation >= 0.0;
    return sample;
}

void CSgp4PassModel::Skipped(double jd) {
    m_Propagator.FollowAtJD(jd);
}

void CSgp4PassModel::SetPositionStep(double days) {
    if (days > 0.0 && std::isfinite(days)) m_StepsPerDay = 1.0 / days;
}

int CSgp4PassModel::LastEclipse() {
    if (!m_LastValid) return SatSunlit;
    if (!m_Skipping) return m_Propagator.EclipseState(m_Position, m_LastJD);
    // Most positions are far from the Earth's shadow, and most of the others well inside it or its
    // penumbra: the Sun of the nearest minutes settles them.
    const EciVector sun = SunNear(m_LastJD);
    if (SurelySunlit(m_Position, sun)) return SatSunlit;
    const int state = SureEclipseState(m_Position, sun);
    if (state >= 0) return state;
    return m_Propagator.EclipseStateInSun(m_Position, SunAt(m_LastJD));
}

const EciVector& CSgp4PassModel::SunAtMinute(int64_t minute) {
    if (m_MinuteSuns.empty()) m_MinuteSuns.resize(size_t{1} << kMinuteTableBits);
    MinuteSun& entry = m_MinuteSuns[static_cast<uint64_t>(minute) & ((uint64_t{1} << kMinuteTableBits) - 1)];
    if (entry.minute != minute) {
        entry.minute = minute;
        entry.sun = SunPosition(static_cast<double>(minute) * kMinute);
    }
    return entry.sun;
}

EciVector CSgp4PassModel::SunNear(double jd) {
    // Over a minute the Sun's place bends from a straight line by some 3 m in 1 AU (2e-11 rad).
    const double minutes = jd * 1440.0;
    const double first = std::floor(minutes);
    // Dates far outside any satellite's: the Sun of the instant (and no interpolation).
    if (!(std::fabs(first) < 1e15)) return SunPosition(jd);
    const int64_t m = static_cast<int64_t>(first);
    // A pass asks for the same minute several times in a row.
    if (m != m_NearMinute) {
        m_NearA = SunAtMinute(m);
        m_NearB = SunAtMinute(m + 1);
        m_NearMinute = m;
    }
    const EciVector& a = m_NearA;
    const EciVector& b = m_NearB;
    const double f = minutes - first;
    EciVector sun;
    sun.x = a.x + f * (b.x - a.x);
    sun.y = a.y + f * (b.y - a.y);
    sun.z = a.z + f * (b.z - a.z);
    return sun;
}

CSgp4PassModel::InstantEntry& CSgp4PassModel::Instant(double jd) {
    if (m_Instants.empty()) m_Instants.resize(size_t{1} << kInstantTableBits);
    const double steps = std::floor(jd * m_StepsPerDay + 0.5);
    const uint64_t slot = std::isfinite(steps) ? static_cast<uint64_t>(std::fabs(steps)) : 0;
    InstantEntry& entry = m_Instants[slot & ((uint64_t{1} << kInstantTableBits) - 1)];
    if (!(entry.jd == jd)) {
        entry.jd = jd;
        entry.sunKnown = false;
        entry.meridian = CSgp4Propagator::MeridianAt(m_Observer, jd);
    }
    return entry;
}

const EciVector& CSgp4PassModel::SunAt(double jd) {
    InstantEntry& entry = Instant(jd);
    if (!entry.sunKnown) {
        entry.sun = SunPosition(jd);
        entry.sunKnown = true;
    }
    return entry.sun;
}

double CSgp4PassModel::SunElevation(double jd) {
    return m_SunPropagator.SunElevation(m_Observer, jd);
}

bool CSgp4PassModel::Dark(double jd) {
    if (m_Skipping && jd >= m_SunFrom && jd <= m_SunUntil) return m_SunDark;
    const double elevation = SunElevation(jd);
    const bool dark = !(elevation > kDarkSunElevation);
    if (!m_Skipping || !std::isfinite(elevation)) return dark;
    // The refraction lifts only elevations above -1 degree, so a geometric elevation is at most
    // kSunRefractionMargin below the value; from there the Sun needs at least this many minutes
    // to cross -6 degrees either way.
    const double minutes =
        std::floor((std::fabs(elevation - kDarkSunElevation) - kSunRefractionMargin) / kSunRatePerMinute) -
        1.0;
    m_SunDark = dark;
    if (minutes >= 1.0) {
        m_SunFrom = jd - minutes * kMinute;
        m_SunUntil = jd + minutes * kMinute;
    } else {
        m_SunFrom = 1.0;
        m_SunUntil = 0.0;
    }
    return dark;
}

// ---- Age ----

int ElementAgeDays(double jd, const SatelliteElements& satellite) {
    return static_cast<int>(std::lround(std::fabs(jd - satellite.epochJD)));
}

namespace {

// True to go on: no warning is due, or the user said Yes.
bool AgeAccepted(const ElementAgeCheck& age, double largestAge) {
    if (!age.warn || !(largestAge > age.maxAgeDays)) return true;
    return age.ask && age.ask(static_cast<int>(std::lround(largestAge)));
}

}  // namespace

// ---- The search ----

CSatellitePassSearch::CSatellitePassSearch(CPassModel& model,
                                           const std::vector<SatelliteElements>& satellites,
                                           const PassSearchSettings& settings)
    : m_Model(model), m_Satellites(satellites), m_Settings(settings) {
    m_Step = std::max(1, settings.positionInterval) / 86400.0;
    m_Model.SetPositionStep(m_Step);
}

bool CSatellitePassSearch::Record(double t, SatellitePassRecord& record) {
    ++m_ModelCalls;
    const PassSample s = m_Model.At(t);
    m_BelowMinutes = 0;
    if (s.valid && s.elevation < 0.0) m_BelowMinutes = s.belowMinutes;
    if (!s.valid || s.elevation < 0.0) return false;
    const int eclipse = m_Model.LastEclipse();
    if (m_Settings.visibleOnly && eclipse != SatSunlit) return false;
    record.time = t;
    record.altitude = s.elevation;
    record.azimuth = s.azimuth;
    record.ra = s.ra;
    record.dec = s.dec;
    record.range = s.range;
    record.rangeRate = s.rangeRate;
    record.countOrState = eclipse;
    record.selected = 0;
    return true;
}

int64_t CSatellitePassSearch::SkipBelow(double base, int64_t k, double last) {
    if (m_TellSkipped) {
        // A search that asks for the Sun (visible passes of one satellite) skips the daylight
        // minutes: the plain walk propagates only the dark ones.
        const bool darkOnly = m_Settings.visibleOnly && m_DarkOnly;  // as SearchSelected's walk
        for (int64_t i = k + 1; i <= k + m_BelowMinutes; ++i) {
            const double t = base + static_cast<double>(i) * kMinute;
            if (!(t <= last)) break;
            if (!darkOnly || m_Model.Dark(t)) m_Model.Skipped(t);
        }
    }
    return k + m_BelowMinutes;
}

bool CSatellitePassSearch::FindPass(int satellite, double t0, const SatellitePassRecord& first, double lower,
                                    double upper, SatellitePassList& pass, double& stop) {
    std::vector<SatellitePassRecord> before;
    pass.clear();
    pass.push_back(first);  // the header's place; the first position follows
    pass.push_back(first);
    const auto full = [&] { return m_Positions + before.size() + pass.size() - 1 > kMaxPassPositions; };
    SatellitePassRecord record;
    record.satellite = satellite;
    // Times as whole steps from t0, so that long walks do not drift.
    double t = t0;
    for (int64_t m = 1; t >= lower; ++m) {
        t = t0 - static_cast<double>(m) * m_Step;
        if (!Record(t, record)) break;
        before.push_back(record);
        if (full()) return false;
    }
    t = t0;
    for (int64_t m = 1; t <= upper; ++m) {
        t = t0 + static_cast<double>(m) * m_Step;
        if (!Record(t, record)) break;
        pass.push_back(record);
        if (full()) return false;
    }
    stop = t;
    pass.insert(pass.begin() + 1, before.rbegin(), before.rend());
    const size_t n = pass.size() - 1;
    SatellitePassRecord& header = pass.front();
    header = pass.back();
    header.time = pass[1].time;
    header.satellite = satellite;
    header.countOrState = -static_cast<int32_t>(n);
    header.selected = 0;
    for (size_t i = 1; i < pass.size(); ++i)
        pass[i].satellite = satellite;
    return true;
}

bool CSatellitePassSearch::Keep(const SatellitePassList& pass) const {
    if (!m_Settings.minAltitudeFlag) return true;
    double culmination = -SatPi;
    for (size_t i = 1; i < pass.size(); ++i)
        culmination = std::max(culmination, pass[i].altitude);
    return culmination >= m_Settings.minAltitudeDeg * SatDegToRad;
}

PassSearchStatus CSatellitePassSearch::SearchSelected(int satellite, double start, int days,
                                                      const ElementAgeCheck& age, SatellitePassList& list) {
    list.clear();
    m_Positions = 0;
    m_ModelCalls = 0;
    if (satellite < 0 || static_cast<size_t>(satellite) >= m_Satellites.size()) return PassSearchStatus::Done;
    const SatelliteElements& sat = m_Satellites[static_cast<size_t>(satellite)];
    if (sat.usable && !AgeAccepted(age, std::fabs(start - sat.epochJD))) return PassSearchStatus::Abandoned;
    if (!sat.usable) return PassSearchStatus::Done;
    m_Model.Select(satellite);
    m_TellSkipped = m_Model.HearsSkippedMinutes();
    m_DarkOnly = true;
    const double end = start + days;
    SatellitePassList pass;
    SatellitePassRecord first;
    first.satellite = satellite;
    // Minutes counted from a base (the start, then where a pass's walk stopped), so that the
    // minutes do not drift over a long search.
    double base = start;
    for (int64_t k = 0;; ++k) {
        const double t = base + static_cast<double>(k) * kMinute;
        if (!(t <= end)) break;
        // The cheapest test first: the Sun needs no propagation.
        if (m_Settings.visibleOnly && !m_Model.Dark(t)) continue;
        if (!Record(t, first)) {
            k = SkipBelow(base, k, end);
            continue;
        }
        double stop = t;
        if (!FindPass(satellite, t, first, start, end, pass, stop)) return PassSearchStatus::TooLong;
        if (Keep(pass)) {
            list.insert(list.end(), pass.begin(), pass.end());
            m_Positions += pass.size() - 1;
        }
        base = stop;
        k = 0;
    }
    return PassSearchStatus::Done;
}

PassSearchStatus CSatellitePassSearch::SearchAll(double start, double windowStart, double windowEnd,
                                                 const ElementAgeCheck& age, SatellitePassList& list) {
    list.clear();
    m_Positions = 0;
    m_ModelCalls = 0;
    double largestAge = 0;
    for (const SatelliteElements& sat : m_Satellites)
        if (sat.usable) largestAge = std::max(largestAge, std::fabs(start - sat.epochJD));
    if (!AgeAccepted(age, largestAge)) return PassSearchStatus::Abandoned;
    // The passes of each satellite in turn, then merged by start time: a stable sort keeps the
    // satellites' order among equal starts, as inserting each pass before the first one that
    // starts strictly later would, without moving the list at every insertion.
    struct Found {
        double start;
        size_t offset, size;
    };
    std::vector<Found> found;
    SatellitePassList collected;
    SatellitePassList pass;
    SatellitePassRecord first;
    PassSearchStatus status = PassSearchStatus::Done;
    for (size_t i = 0; i < m_Satellites.size() && status == PassSearchStatus::Done; ++i) {
        if (!m_Satellites[i].usable) continue;
        const int satellite = static_cast<int>(i);
        m_Model.Select(satellite);
        m_TellSkipped = m_Model.HearsSkippedMinutes();
        m_DarkOnly = false;
        first.satellite = satellite;
        double base = windowStart;
        for (int64_t k = 0;; ++k) {
            const double t = base + static_cast<double>(k) * kMinute;
            if (!(t <= windowEnd)) break;
            if (!Record(t, first)) {
                k = SkipBelow(base, k, windowEnd);
                continue;
            }
            double stop = t;
            if (!FindPass(satellite, t, first, start, start + 1.0, pass, stop)) {
                status = PassSearchStatus::TooLong;
                break;
            }
            if (Keep(pass)) {
                found.push_back({pass.front().time, collected.size(), pass.size()});
                collected.insert(collected.end(), pass.begin(), pass.end());
                m_Positions += pass.size() - 1;
            }
            base = stop;
            k = 0;
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.start < b.start; });
    list.reserve(collected.size());
    for (const Found& f : found)
        list.insert(list.end(), collected.begin() + static_cast<std::ptrdiff_t>(f.offset),
                    collected.begin() + static_cast<std::ptrdiff_t>(f.offset + f.size));
    return status;
}

bool DarkWindow(double start, double eveningHours, double morningHours, double sunElevationAtMidnight,
                double& windowStart, double& windowEnd) {
    const bool evening = eveningHours > -999.0;
    const bool morning = morningHours > -999.0;
    if ((!evening || !morning) && sunElevationAtMidnight > kDarkSunElevation) return false;
    // Evening: cut to the whole minute; morning: rounded up to the next whole minute.
    windowStart = evening ? start - 0.5 + std::floor(eveningHours * 60.0) / 1440.0 : start;
    windowEnd = morning ? start + 0.5 + std::floor(morningHours * 60.0 + 1.0) / 1440.0 : start + 1.0;
    return true;
}
