/*
 * Computes the Besselian elements of a solar eclipse and solves them for one observer's
 * circumstances and for a point of the shadow axis on the Earth. ComputeElements samples
 * BesselianElementsAt around the epoch and fits cubics; EvaluateElements then fills the shared
 * m_e* fields for a time t, on which StepAt, LocalCircumstances and ShadowAxisPoint build.
 * m_DeltaT, the two k values and the Moon corrections must be in place before the fit, since a
 * successful fit is kept until ReadMapFile clears its flag. The settings also travel through the
 * profile and the map file.
 */
#include "SolarEclipse.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "FitCubic.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "Utility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kArcsecToRad = 4.84813681109536e-6;
constexpr double kHoursToRad = 0.2617993877991494;                  // 15 degrees
constexpr double kSiderealRatio = 1.0027379;                        // sidereal per solar
constexpr double kEarthRotationPerSecond = 0.00007292107787879948;  // rad/s
constexpr double kEarthRadiusAu = 0.00004263523;                    // equatorial radius
constexpr double kSunRadiusAu = 0.0046524007;
constexpr double kLongitudeUnitsToRad = kPi / (180.0 * 360000.0);  // 1/360000 degree

// Iteration bounds. The maximum and contacts stop after 99 steps as the engine always has; the
// others are bounds no real eclipse reaches (the shadow crosses the Earth in about six hours).
constexpr int kMaxHourSteps = 48;
constexpr int kMaxContactSteps = 99;
constexpr int kMaxSamplesEachWay = 96;  // 24 hours of 15-minute samples
constexpr int kMaxAxisSteps = 100;

const char* const kSection = "Eclipse";

// atof in the C locale: leading blanks, the longest number that follows, 0 without one.
double ParseCDouble(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // from_chars does not accept a leading plus sign, so it is skipped by hand.
    if (i < text.size() && text[i] == '+') ++i;
    double v = 0.0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), v);
    return r.ec == std::errc() ? v : 0.0;
}

double ReadKValue(const char* key) {
    const double v = ParseCDouble(GetProfileString(kSection, key, "0.2725076"));
    // from_chars also reads "inf" and "nan", which must not reach the cone formulas.
    return std::isfinite(v) ? v : kEclipseDefaultK;
}

// "%.7lf" in the C locale, whatever the user's locale (vsnprintf would follow LC_NUMERIC).
std::string FormatK(double v) {
    char buffer[64];
    // A value too long for the buffer makes to_chars fail, and the default text is written
    // instead.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 7);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0.2725076");
}

// The sum of squares without the root; callers compare it with 2.9, a distance of about 1.703.
double Hypot2(double a, double b) {
    return a * a + b * b;
}

}  // namespace

// ---- Moon correction and settings ----

void CorrectMoonPlace(double eps, double moonLong, double moonLat, double& ra, double& dec) {
    // With no correction the place stays exactly as given. Otherwise it goes to ecliptic
    // coordinates, is shifted there and comes back, with ra then in (-pi, pi] from atan2.
    if (moonLong == 0.0 && moonLat == 0.0) return;
    const double ce = std::cos(eps), se = std::sin(eps);
    double x = std::cos(dec) * std::cos(ra), y = std::cos(dec) * std::sin(ra), z = std::sin(dec);
    double lambda = std::atan2(y * ce + z * se, x);
    // Rounding can push the sine a hair beyond 1, where asin would return NaN; the clamp prevents
    // that here and in the way back.
    double beta = std::asin(std::clamp(z * ce - y * se, -1.0, 1.0));
    lambda += moonLong * kArcsecToRad;
    beta += moonLat * kArcsecToRad;
    x = std::cos(beta) * std::cos(lambda);
    y = std::cos(beta) * std::sin(lambda);
    z = std::sin(beta);
    ra = std::atan2(y * ce - z * se, x);
    dec = std::asin(std::clamp(y * se + z * ce, -1.0, 1.0));
}

void ReadEclipseMoonCorrection(double& moonLong, double& moonLat) {
    // The profile holds whole thousandths of an arcsecond: 500 is 0.5 and -250 is -0.25.
    moonLong = GetProfileInt(kSection, "MoonLong", 500) / 1000.0;
    moonLat = GetProfileInt(kSection, "MoonLat", -250) / 1000.0;
}

CSolarEclipse::CSolarEclipse() {
    LoadSettings();
}

CSolarEclipse::CSolarEclipse(WorldMap) {
    std::string path;
    bool read = false;
    if (LocateDataFile("data\\default.EclipseLine", path)) read = ReadEclipseLineFile(path, m_Lines);
    // The built-in lines stand in when the data file is not found or cannot be read.
    if (!read) m_Lines = DefaultEclipseLines();
    LoadSettings();
}

void CSolarEclipse::LoadSettings() {
    m_KPenumbra = ReadKValue("KPenumbra");
    m_KUmbra = ReadKValue("KUmbra");
    ReadEclipseMoonCorrection(m_MoonLong, m_MoonLat);
}

void CSolarEclipse::SaveSettings() const {
    WriteProfileString(kSection, "KPenumbra", FormatK(m_KPenumbra));
    WriteProfileString(kSection, "KUmbra", FormatK(m_KUmbra));
    // Rounded rather than cut off, so that a product a shade under 500 is still saved as 500 and
    // survives repeated loading and saving.
    WriteProfileInt(kSection, "MoonLong", NearestInt(m_MoonLong * 1000.0));
    WriteProfileInt(kSection, "MoonLat", NearestInt(m_MoonLat * 1000.0));
}

void CSolarEclipse::ReadMapFile(CBinaryReader& file) {
    // Everything is read into locals first: an exception part way through leaves the object's
    // settings and lines as they were.
    double s[5];
    for (double& v : s) {
        v = file.ReadF64();
        if (!std::isfinite(v)) throw CFileFormatError("eclipse settings are not numbers");
    }
    const int16_t n = file.ReadI16();
    if (n < 0) throw CFileFormatError("negative eclipse line count");
    // Each entry takes two 16-bit values, 4 bytes; the count is checked before it sizes the
    // vector.
    file.CheckCount(static_cast<uint64_t>(n), 4);
    std::vector<EclipseLineEntry> lines(static_cast<size_t>(n));
    for (EclipseLineEntry& e : lines) {
        e.type = file.ReadI16();
        e.parameter = file.ReadI16();
    }
    m_DeltaT = s[0];
    m_KPenumbra = s[1];
    m_KUmbra = s[2];
    m_MoonLong = s[3];
    m_MoonLat = s[4];
    m_Lines = std::move(lines);
    // The old cubics belong to the old settings. With this flag still set, ComputeElements would
    // return at once and keep them.
    m_ElementsFitted = 0;
    m_CurvesTraced = 0;
}

void CSolarEclipse::WriteMapFile(CBinaryWriter& file) const {
    // The order and widths must match ReadMapFile: five doubles, a 16-bit count, then type and
    // parameter of each line.
    file.WriteF64(m_DeltaT);
    file.WriteF64(m_KPenumbra);
    file.WriteF64(m_KUmbra);
    file.WriteF64(m_MoonLong);
    file.WriteF64(m_MoonLat);
    file.WriteI16(static_cast<int16_t>(m_Lines.size()));
    for (const EclipseLineEntry& e : m_Lines) {
        file.WriteI16(e.type);
        file.WriteI16(e.parameter);
    }
}

// ---- Elements ----

BesselianElements CSolarEclipse::BesselianElementsAt(CObserverDoc& doc, const EclipseBodyPlaces& places,
                                                     double jd) {
    BesselianElements e;
    if (!EclipseBodyPlacesFinite(places) || !std::isfinite(jd)) {
        // NaN in each element is the failure signal; ComputeElements tests for it and gives up the
        // fit.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        e.x = e.y = e.mu = e.d = e.l1 = e.l2 = e.f1 = e.f2 = nan;
        return e;
    }
    const double as = places.sunRa, ds = places.sunDec, r = places.sunDistanceAu;
    double am = places.moonRa, dm = places.moonDec;
    const double sinPi = std::sin(places.moonParallax * kArcsecToRad);
    CorrectMoonPlace(doc.MeanObliquity(jd), m_MoonLong, m_MoonLat, am, dm);

    // The axis points from the Moon towards the Sun: G = S - b M with the Moon's distance
    // 1/sin(pi) Earth radii and the Sun's R AU.
    const double b = kEarthRadiusAu / r / sinPi;
    const double g[3] = {std::cos(ds) * std::cos(as) - b * std::cos(dm) * std::cos(am),
                         std::cos(ds) * std::sin(as) - b * std::cos(dm) * std::sin(am),
                         std::sin(ds) - b * std::sin(dm)};
    // The distance from Moon to Sun in units of the Sun's distance, so gn * r is that distance in
    // AU.
    const double gn = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
    const double a = std::atan2(g[1], g[0]);
    e.d = std::asin(g[2] / gn);
    const double sd = std::sin(e.d), cd = std::cos(e.d);
    const double h = am - a;
    e.x = std::cos(dm) * std::sin(h) / sinPi;
    e.y = (std::sin(dm) * cd - std::cos(dm) * sd * std::cos(h)) / sinPi;
    // The Moon's height above the fundamental plane through the Earth's centre, in Earth radii.
    const double z = (std::sin(dm) * sd + std::cos(dm) * cd * std::cos(h)) / sinPi;
    // The penumbral cone touches Sun and Moon on opposite sides, so the radii add; the umbral cone
    // touches them on the same side, so they subtract.
    e.f1 = std::asin((m_KPenumbra * kEarthRadiusAu + kSunRadiusAu) / gn / r);
    e.f2 = std::asin((kSunRadiusAu - m_KUmbra * kEarthRadiusAu) / gn / r);
    e.l1 = std::tan(e.f1) * (z + m_KPenumbra / std::sin(e.f1));
    // Negative when the umbra's tip lies beyond the fundamental plane, which later means total
    // rather than annular. With z = 58, tan f2 = 0.0046 and k = 0.2725 it is about 0.2668 - 0.2725
    // = -0.0057.
    e.l2 = std::tan(e.f2) * (z - m_KUmbra / std::sin(e.f2));
    // Sidereal time at the dynamical-time instant itself: the rotation during DeltaT is taken out
    // later (m_Theta and the hour angles).
    e.mu = mod2pi(doc.GMST(jd) * kHoursToRad - a);
    return e;
}

void CSolarEclipse::ComputeElements(CObserverDoc& doc, const EclipseEphemeris& ephemeris, double jd) {
    if (m_ElementsFitted) return;
    // Stays 0 through each early return below, so LocalCircumstances and ShadowAxisPoint refuse a
    // half-made fit, while m_ElementsFitted stays 0 and allows another attempt.
    m_ElementsValid = 0;
    if (!std::isfinite(jd) || !std::isfinite(m_DeltaT)) return;
    const auto at = [&](double when, BesselianElements& e) {
        EclipseBodyPlaces places;
        if (!ephemeris(when, places)) return false;
        e = BesselianElementsAt(doc, places, when);
        return std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.d) && std::isfinite(e.mu) &&
               std::isfinite(e.l1) && std::isfinite(e.l2) && std::isfinite(e.f1) && std::isfinite(e.f2);
    };

    const double eps = doc.MeanObliquity(jd);
    double dpsi, deps;
    doc.NutationTerms(jd, dpsi, deps);
    const double equation = dpsi * std::cos(eps + deps);  // mean to apparent sidereal time
    m_Theta = m_DeltaT / 3600.0 * kHoursToRad * kSiderealRatio;

    // The hour of least |x| near the given time.
    BesselianElements best;
    if (!at(jd, best)) return;
    double epoch = jd;
    if (std::fabs(best.x) > 1.5) {
        // x grows with time, so a negative x calls for later hours. From x = -2.0 at 0.5 an hour
        // the search passes -1.5, -1.0, -0.5 and 0.0, stops at 0.5 and leaves the epoch 4 hours
        // after jd. A start already within 1.5 is kept unchanged.
        const double step = (best.x < 0 ? 1.0 : -1.0) / 24.0;
        for (int k = 0; k < kMaxHourSteps; ++k) {
            BesselianElements next;
            if (!at(epoch + step, next)) return;
            if (std::fabs(next.x) >= std::fabs(best.x)) break;
            best = next;
            epoch += step;
        }
        if (std::fabs(best.x) > 1.5) return;
    }
    m_T0 = epoch;
    // The cone angles hardly change during an eclipse, so their tangents at the epoch serve for
    // every t.
    m_TanF1 = std::tan(best.f1);
    m_TanF2 = std::tan(best.f2);

    // 15-minute samples while the axis is within sqrt(2.9) Earth radii of the Earth's centre.
    std::vector<BesselianElements> before, after;
    BesselianElements last = best;
    // The distance is tested before the next sample is taken, so the first sample outside the
    // limit is still kept and the fit covers the whole crossing.
    for (int k = 1; k <= kMaxSamplesEachWay && Hypot2(last.x, last.y) < 2.9; ++k) {
        if (!at(m_T0 - k / 96.0, last)) return;
        before.push_back(last);
    }
    for (int k = 1; k <= kMaxSamplesEachWay; ++k) {
        if (!at(m_T0 + k / 96.0, last)) return;
        after.push_back(last);
        // Tested after storing, because last still holds the earliest backward sample when this
        // loop starts; at least one later sample is therefore taken.
        if (Hypot2(last.x, last.y) >= 2.9) break;
    }
    // The backward samples were collected from the epoch outwards and are reversed to put all
    // samples in order of time.
    std::vector<BesselianElements> samples(before.rbegin(), before.rend());
    samples.push_back(best);
    samples.insert(samples.end(), after.begin(), after.end());
    const int count = static_cast<int>(samples.size());
    const int backward = static_cast<int>(before.size());
    m_FirstSampleJD = m_T0 - backward / 96.0;
    m_LastSampleJD = m_T0 + static_cast<double>(after.size()) / 96.0;

    std::vector<double> t(count), v(count);
    // Hours from the epoch: with 11 backward samples index 0 is -2.75 and index 11 is 0.
    for (int k = 0; k < count; ++k)
        t[k] = (k - backward) / 4.0;
    const auto fit = [&](double BesselianElements::*field, double c[4]) {
        for (int k = 0; k < count; ++k)
            v[k] = samples[k].*field;
        return FitCubic(t.data(), v.data(), count, c);
    };
    // Fewer than four samples: the axis never came within sqrt(2.9) Earth radii, so there is no
    // eclipse to fit (and the normal equations would be singular).
    if (!fit(&BesselianElements::x, m_X) || !fit(&BesselianElements::y, m_Y) ||
        !fit(&BesselianElements::d, m_D) || !fit(&BesselianElements::l1, m_L1) ||
        !fit(&BesselianElements::l2, m_L2))
        return;
    // mu of the true equinox, made continuous across 2 pi.
    for (int k = 0; k < count; ++k) {
        // The equation of the equinoxes is taken once, at the given time, and added to each
        // sample. The cubic needs rising values, so 6.25 followed by 0.03 is fitted as 6.25 and
        // 6.313.
        v[k] = samples[k].mu + equation;
        if (k > 0)
            while (v[k] < v[k - 1])
                v[k] += kTwoPi;
    }
    if (!FitCubic(t.data(), v.data(), count, m_Mu)) return;
    m_ElementsValid = 1;
    m_ElementsFitted = 1;
}

// Overwrites the m_e* fields with the elements at t hours from m_T0 and their rates per hour;
// anything read from them must be used before the next call.
void CSolarEclipse::EvaluateElements(double t) {
    m_ex = EvaluateCubic(m_X, t);
    m_ey = EvaluateCubic(m_Y, t);
    m_ed = EvaluateCubic(m_D, t);
    m_emu = EvaluateCubic(m_Mu, t);
    m_el1 = EvaluateCubic(m_L1, t);
    m_el2 = EvaluateCubic(m_L2, t);
    m_exp = CubicDerivative(m_X, t);
    m_eyp = CubicDerivative(m_Y, t);
    m_emup = CubicDerivative(m_Mu, t);
    m_edp = CubicDerivative(m_D, t);
    m_esind = std::sin(m_ed);
    m_ecosd = std::cos(m_ed);
}

// ---- Local circumstances ----

struct CSolarEclipse::Observer {
    double lambda = 0;  // west longitude
    double phi = 0;     // geographic latitude
    double rhoSin = 0, rhoCos = 0;
};

// The shadow axis relative to the observer in the fundamental plane: h is the local hour angle, u
// and v the offset, a and b its hourly rates, n the speed, and l1 and l2 the cone radii at the
// observer's height above the plane. Lengths are in Earth radii.
struct CSolarEclipse::Step {
    double h = 0, u = 0, v = 0, a = 0, b = 0, n2 = 0, n = 0, l1 = 0, l2 = 0;
};

void CSolarEclipse::StepAt(double t, const Observer& o, Step& s) {
    EvaluateElements(t);
    // mu was formed with the dynamical time, so the Earth's turn during DeltaT comes off: 70 s are
    // 0.0051 rad, about 0.29 degrees.
    s.h = m_emu - o.lambda - m_DeltaT * kEarthRotationPerSecond;
    const double ch = std::cos(s.h), sh = std::sin(s.h);
    const double xi = o.rhoCos * sh;
    const double eta = o.rhoSin * m_ecosd - o.rhoCos * ch * m_esind;
    const double zeta = o.rhoSin * m_esind + o.rhoCos * ch * m_ecosd;
    // The rates of xi and eta, from the Earth's rotation and the slow change of the declination d.
    const double xip = m_emup * o.rhoCos * ch;
    const double etap = m_emup * xi * m_esind - zeta * m_edp;
    s.u = m_ex - xi;
    s.v = m_ey - eta;
    s.a = m_exp - xip;
    s.b = m_eyp - etap;
    s.n2 = s.a * s.a + s.b * s.b;
    s.n = std::sqrt(s.n2);
    // The cones change width along the axis, so the radii are taken at the observer's own height
    // zeta instead of in the plane through the Earth's centre.
    s.l1 = m_el1 - zeta * m_TanF1;
    s.l2 = m_el2 - zeta * m_TanF2;
}

bool CSolarEclipse::LocalCircumstances(CObserverDoc& doc, SolarEclipseLocalCircumstances& r) {
    r = SolarEclipseLocalCircumstances();
    // False means no valid elements, or an instant that did not converge, in which case r may
    // already hold some instants. A place without an eclipse gives true with visible 0.
    if (!m_ElementsValid) return false;
    Observer o;
    o.lambda = doc.m_Longitude * kLongitudeUnitsToRad;
    o.phi = doc.LatitudeRad();
    doc.GeocentricPosition(o.rhoSin, o.rhoCos);
    const double sinPhi = std::sin(o.phi), cosPhi = std::cos(o.phi);
    // Combines the hour angle in s with m_esind and m_ecosd of the last evaluation, so both must
    // come from the same StepAt.
    const auto altitude = [&](const Step& s) {
        return std::asin(std::clamp(std::cos(s.h) * m_ecosd * cosPhi + sinPhi * m_esind, -1.0, 1.0));
    };
    // Newton steps from start until |tau| <= 1e-6 h; tau(s) gives the step. False after 99 steps.
    Step s;
    const auto iterate = [&](double& t, auto tau) {
        for (int k = 0; k < kMaxContactSteps; ++k) {
            StepAt(t, o, s);
            // s stays at the time before this last correction, at most 1e-6 h or 0.0036 s away,
            // and store works from it. A NaN step never passes the test and ends in false.
            const double d = tau(s);
            t += d;
            if (std::fabs(d) <= 1e-6) return true;
        }
        return false;
    };
    const auto store = [&](int i, double t) {
        r.time[i] = t;
        r.positionAngle[i] = mod2pi(std::atan2(s.u, s.v));
        r.sunAltitude[i] = altitude(s);
    };

    double tmax = 0;
    if (!iterate(tmax, [](const Step& q) { return -(q.u * q.a + q.v * q.b) / q.n2; })) return false;
    // Copied because the contact searches below overwrite s, while their starting values need the
    // step at maximum.
    const Step m = s;
    const double delta = std::sqrt(m.u * m.u + m.v * m.v);
    // l1 + l2 stands for the Sun's diameter and l1 - l2 for the Moon's. With l1 = 0.54, l2 = -0.01
    // and delta = 0.1 the magnitude is 0.44 / 0.53 = 0.83 and the ratio 0.55 / 0.53 = 1.04.
    r.magnitude = (m.l1 - delta) / (m.l1 + m.l2);
    r.ratio = (m.l1 - m.l2) / (m.l1 + m.l2);
    store(kSolarMaximum, tmax);
    if (!(r.magnitude >= 0)) return true;  // no eclipse here (also when not a number)

    r.visible = 1;
    // Inside the umbral cone at maximum: a negative l2 means the tip is not yet reached, so total,
    // a positive one annular. In the example above delta exceeds 0.01 and the eclipse is partial.
    if (std::fabs(m.l2) > delta) (m.l2 < 0 ? r.total : r.annular) = 1;

    // First and last contact: the observer on the penumbral cone.
    const auto root = [](double sv) { return std::sqrt(1.0 - sv * sv); };
    // Half the time the axis needs to cross the penumbral circle. An offset of 0.3 at l1 = 0.5
    // gives sv = 0.6 and root 0.8, and at n = 0.4 an hour tau1 is 0.8 * 0.5 / 0.4 = 1 h.
    const double tau1 = root((m.a * m.v - m.b * m.u) / (m.n * m.l1)) * m.l1 / m.n;
    double t = tmax - tau1;
    if (!iterate(t, [&](const Step& q) {
            const double sv = (q.a * q.v - q.b * q.u) / (q.n * q.l1);
            // The step to the middle of the chord less the half chord, which leads to the earlier
            // crossing; the search for the last contact adds the half chord instead.
            return -(q.u * q.a + q.v * q.b) / q.n2 - root(sv) * q.l1 / q.n;
        }))
        return false;
    store(kSolarC1, t);
    t = tmax + tau1;
    if (!iterate(t, [&](const Step& q) {
            const double sv = (q.a * q.v - q.b * q.u) / (q.n * q.l1);
            return root(sv) * q.l1 / q.n - (q.u * q.a + q.v * q.b) / q.n2;
        }))
        return false;
    store(kSolarC4, t);
    // Needs the altitudes of all three stored instants. The times and the total or annular mark
    // are kept even when the Sun is down at each of them.
    if (r.sunAltitude[kSolarMaximum] < 0 && r.sunAltitude[kSolarC1] < 0 && r.sunAltitude[kSolarC4] < 0)
        r.visible = 0;

    // Second and third contact: the observer on the umbral (antumbral) cone.
    if (r.total || r.annular) {
        // l2 is negative in a total eclipse; without fabs the half duration would be negative too,
        // and second and third contact would change places.
        const double tau2 = std::fabs(root((m.a * m.v - m.b * m.u) / (m.n * m.l2)) * m.l2 / m.n);
        t = tmax - tau2;
        if (!iterate(t, [&](const Step& q) {
                const double sv = (q.a * q.v - q.b * q.u) / (q.n * q.l2);
                return -(q.u * q.a + q.v * q.b) / q.n2 - std::fabs(root(sv) * q.l2 / q.n);
            }))
            return false;
        store(kSolarC2, t);
        t = tmax + tau2;
        if (!iterate(t, [&](const Step& q) {
                const double sv = (q.a * q.v - q.b * q.u) / (q.n * q.l2);
                return std::fabs(root(sv) * q.l2 / q.n) - (q.u * q.a + q.v * q.b) / q.n2;
            }))
            return false;
        store(kSolarC3, t);
    }
    return true;
}

// ---- The shadow axis on the Earth ----

bool CSolarEclipse::ShadowAxisPoint(double& longitude, double& latitude) {
    if (!m_ElementsValid) return false;
    // The instant x = 0 by the fixed point t = -(c0 + c2 t^2 + c3 t^3) / c1.
    double t = 0;
    bool found = false;
    for (int k = 0; k < kMaxAxisSteps && !found; ++k) {
        // The linear term is solved for t while the small higher terms use the last value. A zero
        // m_X[1] gives no finite result and ends in false.
        const double next = -(m_X[0] + m_X[2] * t * t + m_X[3] * t * t * t) / m_X[1];
        found = std::fabs(next - t) <= 0.00001;
        t = next;
    }
    if (!found || !std::isfinite(t)) return false;
    EvaluateElements(t);
    const double rho1 = std::sqrt(1.0 - 0.006694385 * m_ecosd * m_ecosd);
    // Here the axis passes the Earth without touching it, and asin would have no value.
    if (std::fabs(rho1 * m_ey) > 1.0) return false;
    double phi = std::asin(rho1 * m_ey) + std::asin(rho1 * m_esind);
    double beyondPole = 0;
    if (phi > kPi / 2) {
        // The point lies beyond the pole on the opposite meridian: angles of 70 and 23 degrees add
        // up to 93, which becomes latitude 87 with the longitude turned by 180 degrees.
        phi = kPi - std::asin(rho1 * m_ey) - std::asin(rho1 * m_esind);
        beyondPole = kPi;
    } else if (phi < -kPi / 2) {
        phi = -(phi + kPi);
        beyondPole = kPi;
    }
    // The factor is 1 / sqrt(1 - 0.006694385) and turns the latitude on the auxiliary sphere into
    // the geographic one.
    latitude = std::atan(std::tan(phi) * 1.00336409);
    // At x = 0 the axis point has the Sun on its meridian, so its west longitude is mu less the
    // rotation during DeltaT. The result is folded into (-pi, pi]: 200 degrees west becomes -160.
    longitude = mod2pi(m_emu - m_Theta + beyondPole);
    if (longitude > kPi) longitude -= kTwoPi;
    return true;
}
