/*
 * Finds sky events by walking a span of time in equal steps and refining each hit to a precise
 * moment. Search picks a finder by EventType; the finder gives StepThrough a function that samples
 * one quantity and a test that looks at three consecutive samples. When the test sees a crossing
 * or a turning point it estimates the moment from those samples, refines it on full positions and
 * passes an AstroEvent to Add, which fills Events. The probe state shared by StepThrough, Detected
 * and Add lets a cheap interpolated triple be tested first without keeping its event. Search reads
 * StartJD and DurationDays, so UpdateDerived must run after the start or duration fields change.
 */
#include "EventSearch.h"

#include "AsteroidCatalog.h"
#include "CometCatalog.h"
#include "Format.h"
#include "ObserverDoc.h"
#include "PlanetNodes.h"
#include "SolarSystem.h"
#include "StringTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

// Angles in the calculations below are radians, as the standard trigonometric functions take and
// return them.
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * kPi;
constexpr double kOneArcsecond = 4.84813681109536e-6;
// Stands for "no value at this instant". The samplers turn it into ok = false, and the refinements
// give up on it because it is not finite.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kZeroIterations = 50;
// Bounds RefineExtreme at 41 passes, the first at the caller's spacing and up to 40 more after
// halving it.
constexpr int kGridHalvings = 40;
// The refinement on the full positions: secant steps until one moves the moment by at most
// kRefineTolerance (0.09 s), at most kRefineIterations of them; the secant's first two points
// kSecantSpacing apart. From an interpolated moment a few seconds to minutes off, three to five
// steps reach the tolerance.
constexpr int kRefineIterations = 20;
constexpr double kRefineTolerance = 1e-6;  // days
constexpr double kSecantSpacing = 1e-3;    // days
// An extreme is the zero of its quantity's rate, taken by the five-point central difference over
// +-2 kRateSpacing: its error, of order kRateSpacing^4 times the fifth derivative, moves the zero by
// a millisecond at most (a lunar perigee), while the differences stay far above the series'
// rounding.
constexpr double kRateSpacing = 0.05;  // days
// The step through opposition in the Moon's elongation: more than two thirds of a half turn.
constexpr double kFullMoonJump = 2.1048670779051615;

// Into (-pi, pi].
double Wrap(double a) {
    // At most one turn is added or taken away, which is enough for the difference of two angles
    // that lie within the same turn. For example 179° less -178° is 357°, which becomes -3°. An
    // input several turns out would stay out of range.
    if (a <= -kPi) a += kTwoPi;
    if (a > kPi) a -= kTwoPi;
    return a;
}

// Into [-pi, pi).
double WrapHalfOpen(double a) {
    // Here a half turn becomes -pi where Wrap gives +pi. FindMoonPhases uses it on target less
    // elongation, so that the jump lies half a turn away from the zero being sought.
    if (a >= kPi) a -= kTwoPi;
    if (a < -kPi) a += kTwoPi;
    return a;
}

// Into [-pi, pi].
double WrapClosed(double a) {
    // Both ends stay as they are, so +pi and -pi remain distinct values of the same direction. The
    // callers need the sign near zero, far from either end.
    if (a > kPi) a -= kTwoPi;
    if (a < -kPi) a += kTwoPi;
    return a;
}

// Apparent RA and Dec of date to ecliptic longitude and latitude on the mean obliquity of the
// same date (Meeus 13.1, 13.2).
void ToEcliptic(CObserverDoc& observer, double jd, double& ra, double& dec) {
    // The arguments are overwritten in place, ra with longitude and dec with latitude. Both inputs
    // are copied first because the latitude formula still needs the right ascension after ra has
    // been replaced.
    const double e = observer.MeanObliquity(jd);
    const double a = ra, d = dec;
    ra = std::atan2(std::sin(a) * std::cos(e) + std::tan(d) * std::sin(e), std::cos(a));
    // Rounding can push the sine slightly past 1 near the ecliptic poles, where asin would return
    // NaN; the clamp keeps it in range.
    dec =
        std::asin(std::clamp(std::sin(d) * std::cos(e) - std::cos(d) * std::sin(e) * std::sin(a), -1.0, 1.0));
}

}  // namespace

// The row number is the event type, so the rows must stay in step with kFinders in Search. The
// number after each title agrees with the object slots its finder reads: 2 for slots 0 and 1, 1
// for slot 0, 0 for finders that name the Sun or Moon themselves. One blank row follows the last
// type.
const EventTypeEntry EventTypeTable[kEventTypeCount + 1] = {
    {"Conjunction in ecliptic longitude", 2, true, true, false, true, true},
    {"Conjunction in right ascension", 2, true, true, false, true, true},
    {"Minimum angular separation", 2, true, false, false, true, true},
    {"Closest to the Earth", 1, false, true, false, true, true},
    {"Opposition in ecliptic longitude (180\u00b0 apart)", 2, false, true, false, false, true},
    {"Opposition in right ascension (12h apart)", 2, false, true, false, false, true},
    {"Maximum angular separation", 2, true, false, false, false, false},
    {"Equinoxes and solstices", 0, false, false, true, false, false},
    {"Farthest from the Earth", 1, false, true, false, true, true},
    {"Quadrature in ecliptic longitude (90\u00b0 apart)", 2, false, true, false, false, false},
    {"Quadrature in right ascension (6h apart)", 2, false, true, false, false, false},
    {"Moon phases", 0, false, false, true, false, false},
    {"Stationary in ecliptic longitude", 1, false, false, false, true, true},
    {"Stationary in right ascension", 1, false, false, false, true, true},
    {"Declination extremes", 1, false, true, false, true, true},
    {"Perihelion and aphelion", 1, false, true, true, false, true},
    {"", 0, false, false, false, false, false},
};

// ---- Refinements ----

bool InterpolateZero(double y1, double y2, double y3, double& n) {
    // The values belong to n = -1, 0 and 1, and n receives the place of the zero on the parabola
    // through them, in steps from the middle one. For -3, -1, 3 the differences are a = 2, b = 4,
    // c = 2, and n goes 0, 0.3333, 0.3030, 0.3028. On false, n may hold an abandoned iterate and
    // must not be used.
    n = 0;
    if (!std::isfinite(y1) || !std::isfinite(y2) || !std::isfinite(y3)) return false;
    const double a = y2 - y1, b = y3 - y2, c = b - a;
    for (int i = 0; i < kZeroIterations; ++i) {
        // Newton's method on twice the parabola, 2*y2 + n*(a + b + c*n), whose slope is this
        // denominator. A zero slope has no next step and ends the attempt.
        const double denominator = a + b + 2 * c * n;
        if (denominator == 0 || !std::isfinite(denominator)) return false;
        const double dn = -(2 * y2 + n * (a + b + c * n)) / denominator;
        if (!std::isfinite(dn)) return false;
        n += dn;
        // The range is checked after convergence, so an intermediate n may stray outside. A root
        // beyond the three samples is refused because the parabola says nothing reliable there.
        if (std::fabs(dn) <= 1e-5) return n >= -1 && n <= 1;
    }
    return false;
}

// Puts n at the vertex of the parabola through three equally spaced values, in steps from the
// middle one. For 4, 1, 2 the differences are -3 and 1, so n = 2 / 8 = 0.25. Values on a straight
// line have no vertex and give false, as does NaN. It does not tell a minimum from a maximum; the
// caller has already done so.
bool InterpolateExtremum(double y1, double y2, double y3, double& n) {
    n = 0;
    const double a = y2 - y1, b = y3 - y2;
    const double denominator = 2 * (b - a);
    if (denominator == 0 || !std::isfinite(denominator)) return false;
    n = -(a + b) / denominator;
    return std::isfinite(n) && n >= -1 && n <= 1;
}

// Searches a grid of 21 points, h apart around centre, then moves to the best point and halves h
// until the best value settles. The finders pass h as a tenth of a step, so the first grid spans
// the sample triple from end to end and the next spans half of that. T and value are meaningful
// when the result is true.
bool RefineExtreme(const std::function<double(double)>& f, double centre, double h, bool minimum,
                   bool separation, double& T, double& value) {
    // The previous best starts where no real first result can match it, so at least two grids are
    // compared before the search may end.
    double previous = separation ? (minimum ? 9999.0 : -9999.0) : 0.0;
    const double start = separation ? (minimum ? 9999.0 : -9999.0) : (minimum ? 99999999.0 : 0.0);
    double y[21];
    for (int pass = 0; pass <= kGridHalvings; ++pass) {
        double best = start;
        int bestIndex = -1;
        for (int i = 0; i <= 20; ++i) {
            y[i] = f(centre + (i - 10) * h);
            if (!std::isfinite(y[i])) return false;
            // The strict comparison keeps the earliest of equal values. A value that is no better
            // than the starting one is not taken; if that holds for the whole grid, bestIndex
            // stays -1 and the search fails.
            if (minimum ? y[i] < best : y[i] > best) {
                best = y[i];
                bestIndex = i;
            }
        }
        if (bestIndex < 0) return false;
        // A separation settles in absolute terms, to an arcsecond, and a distance in relative
        // terms, to a millionth of itself. A relative test would become ever stricter as a
        // separation nears zero.
        const bool done = separation ? std::fabs(best - previous) < kOneArcsecond
                                     : std::fabs(best - previous) < 1e-6 * std::fabs(best);
        if (done) {
            // With a neighbour on both sides, the vertex of the parabola through the three points
            // gives a moment finer than the grid. At either end of the grid there is no such
            // triple, so the grid point itself is the answer.
            if (bestIndex >= 1 && bestIndex <= 19) {
                const double a = y[bestIndex] - y[bestIndex - 1], b = y[bestIndex + 1] - y[bestIndex];
                if (b - a == 0 || !std::isfinite(b - a)) return false;
                T = centre + h * ((bestIndex - 10) - (a + b) / (2 * (b - a)));
                value = f(T);
                if (!std::isfinite(value)) return false;
            } else {
                T = centre + (bestIndex - 10) * h;
                value = best;
            }
            return true;
        }
        // The centre moves by the old spacing before h is halved; in the other order it would land
        // halfway to the best point.
        centre += (bestIndex - 10) * h;
        previous = best;
        h /= 2;
    }
    return false;
}

// Takes the angle between two directions from the spherical law of cosines, in radians from 0 to
// pi. Both places must be in the same coordinate system. For coincident directions rounding can
// make the cosine a little more than 1, so it is clamped before acos.
double EventSeparation(double ra1, double dec1, double ra2, double dec2) {
    const double c = std::cos(ra1 - ra2) * std::cos(dec1) * std::cos(dec2) + std::sin(dec1) * std::sin(dec2);
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// Follows the secant through the last two points until a step is within the tolerance. With f(x) =
// x - 5 and an estimate of 4.9, the second point is 4.901, the secant gives 5, and the following
// step of zero length confirms it. T equals the estimate whenever the result is false.
bool RefineZero(const std::function<double(double)>& f, double estimate, double reach, double& T) {
    T = estimate;
    if (!std::isfinite(estimate) || !(reach > 0)) return false;
    double t0 = estimate, f0 = f(t0);
    if (!std::isfinite(f0)) return false;
    if (f0 == 0) return true;
    double t1 = estimate + kSecantSpacing, f1 = f(t1);
    for (int i = 0; i < kRefineIterations; ++i) {
        // Equal values give a horizontal secant, which would divide by zero. A NaN from an instant
        // without a position also stops here.
        if (!std::isfinite(f1) || f1 == f0) return false;
        const double t2 = t1 - f1 * (t1 - t0) / (f1 - f0);
        // Distance is measured from the first estimate, not from the last point, so a series of
        // small steps cannot wander off to a neighbouring event.
        if (!std::isfinite(t2) || std::fabs(t2 - estimate) > reach) return false;
        if (std::fabs(t2 - t1) <= kRefineTolerance) {
            T = t2;
            return true;
        }
        t0 = t1;
        f0 = f1;
        t1 = t2;
        f1 = f(t1);
    }
    return false;
}

// The weights 8 and -1 over 12h cancel the leading error of the plain difference: for a steady
// rate r, near is 2hr and far is 4hr, and (16hr - 4hr) / 12h gives r back. Four evaluations are
// made per call, up to 0.1 day either side of t. A NaN among them passes into the result, where
// RefineZero rejects it.
double RateOf(const std::function<double(double)>& q, double t, bool angle) {
    const double h = kRateSpacing;
    // For an angle the differences are wrapped rather than the samples, so a coordinate passing
    // from pi to -pi between two samples shows its small real motion and not a full turn.
    double near = q(t + h) - q(t - h), far = q(t + 2 * h) - q(t - 2 * h);
    if (angle) {
        near = Wrap(near);
        far = Wrap(far);
    }
    return (8 * near - far) / (12 * h);
}

// ---- The search ----

struct CEventSearch::Sample {
    // False where the quantity is not finite at this instant. The tests skip a triple that holds
    // such a sample, so a gap in the positions hides events around it without stopping the scan.
    bool ok = false;
    double v = 0;
    double t = 0;               // the instant sampled (TT)
    bool interpolated = false;  // taken on interpolated planets
};

CEventSearch::CEventSearch() {
    UpdateDerived();
}

// Search works from these two derived values, not from the date and duration fields. The cast
// drops the fraction of a day: one year alone gives 365 days from 365.25, and four years give
// 1461.
void CEventSearch::UpdateDerived() {
    StartJD = CObserverDoc::JulianDate(StartYear, StartMonth, StartDay);
    DurationDays = static_cast<int>(DurationYears * 365.25 + DurationExtraDays);
}

// Fills rec for one object at jd and returns whether a usable place was found. With equatorial
// false, rec.ra and rec.dec hold ecliptic longitude and latitude, while the other fields are the
// same either way.
bool CEventSearch::ComputePosition(EventSources& src, double jd, int kind, int index, const std::string& name,
                                   BodyEphemeris& rec, bool equatorial) {
    rec = BodyEphemeris{};
    bool found = false;
    CObserverDoc& observer = *src.observer;
    switch (kind) {
        case kSearchPlanet:
            found = src.solarSystem && index >= 0 && index < kBodyCount &&
                    src.solarSystem->ComputeBody(observer, index, jd, 0, rec);
            break;
        case kSearchComet:
            if (src.comets && index >= 0 && index < static_cast<int>(src.comets->Places().size())) {
                // The index chosen by the user counts the catalogue's places; the orbit functions
                // take the element index stored there. The orbit is loaded before its ephemeris is
                // asked for, and asteroids follow the same order.
                const int element = src.comets->Places()[index].elementIndex;
                src.comets->LoadOrbit(element);
                found = src.comets->ComputeEphemeris(observer, src.solarSystem, element, jd, 0, rec);
            }
            break;
        case kSearchAsteroid:
            if (src.asteroids && index >= 0 && index < static_cast<int>(src.asteroids->Places().size())) {
                const int element = src.asteroids->Places()[index].elementIndex;
                src.asteroids->LoadOrbit(element);
                found = src.asteroids->ComputeEphemeris(observer, src.solarSystem, element, jd, 0, rec);
            }
            break;
        case kSearchStar:
        case kSearchDeepSky: {
            double ra = 0, dec = 0;
            if (kind == kSearchStar) {
                // The star lookup has the first say, and the general object lookup is tried when
                // it is missing or does not know the name. Deep sky objects go straight to the
                // general one.
                found = (src.starAtEpoch && src.starAtEpoch(name, jd, ra, dec)) ||
                        (src.objectAtEpoch && src.objectAtEpoch(name, 8, jd, ra, dec));
            } else {
                found = src.objectAtEpoch && src.objectAtEpoch(name, 0, jd, ra, dec);
            }
            rec.ra = ra;
            rec.dec = dec;
            // The lookups supply a direction alone, so these fields are zero and carry no
            // measurement for stars and deep sky objects.
            rec.distance = rec.r = rec.elongation = 0;
            break;
        }
        default:
            break;
    }
    if (found) found = std::isfinite(rec.ra) && std::isfinite(rec.dec);
    if (!found) {
        // The value lies far outside any angle in radians, so a failed place is recognisable even
        // if the return value is overlooked.
        rec.ra = rec.dec = -9999;
        return false;
    }
    if (!equatorial) ToEcliptic(observer, jd, rec.ra, rec.dec);
    return true;
}

// Gives the two coordinates alone, for the samplers and refinements that need no distance.
// Planets, the Sun and the Moon use routines that return just a place. Other kinds, and a planet
// index out of range, go through ComputePosition, which also handles the failure. The frame and
// the -9999 marking are the same in both functions.
bool CEventSearch::ComputePlace(EventSources& src, double jd, int kind, int index, const std::string& name,
                                double& ra, double& dec, bool equatorial) {
    if (kind != kSearchPlanet || !src.solarSystem || index < 0 || index >= kBodyCount) {
        BodyEphemeris rec;
        const bool found = ComputePosition(src, jd, kind, index, name, rec, equatorial);
        ra = rec.ra;
        dec = rec.dec;
        return found;
    }
    CObserverDoc& observer = *src.observer;
    bool found = false;
    if (index == kBodyMoon) {
        found = CSolarSystem::MoonPlace(jd, observer, ra, dec);
    } else if (index == kBodySun) {
        found = src.solarSystem->SunApparentRADec(observer, jd, ra, dec, 0, 0);
    } else {
        found = src.solarSystem->ApparentRADec(observer, index, jd, ra, dec, 0, 0);
    }
    if (!found || !std::isfinite(ra) || !std::isfinite(dec)) {
        ra = dec = -9999;
        return false;
    }
    if (!equatorial) ToEcliptic(observer, jd, ra, dec);
    return true;
}

// The name comes from the resource strings for planets, from the catalogue for comets and
// asteroids, and from the stored text for the rest. A slot other than 0 or 1, or an index outside
// its catalogue, gives an empty name.
std::string CEventSearch::ObjectName(const EventSources& src, int slot) const {
    if (slot < 0 || slot > 1) return std::string();
    const int index = ObjectIndex[slot];
    switch (ObjectKind[slot]) {
        case kSearchPlanet:
            return LoadResString(kBodyNameStringBase + index);
        case kSearchComet:
            if (src.comets && index >= 0 && index < static_cast<int>(src.comets->Places().size()))
                return src.comets->Places()[index].name;
            return std::string();
        case kSearchAsteroid:
            if (src.asteroids && index >= 0 && index < static_cast<int>(src.asteroids->Places().size())) {
                const AsteroidPlace& place = src.asteroids->Places()[index];
                // A numbered asteroid gets its number in front, as in "(1) Ceres"; one whose
                // number is zero or less shows its name alone.
                return place.number > 0 ? StrFormat("(%1d) %s", place.number, place.name)
                                        : std::string(place.name);
            }
            return std::string();
        default:
            return ObjectNames[slot];
    }
}

bool CEventSearch::Position(EventSources& src, int slot, double jd, BodyEphemeris& rec,
                            bool equatorial) const {
    return ComputePosition(src, jd, ObjectKind[slot], ObjectIndex[slot], ObjectNames[slot], rec, equatorial);
}

bool CEventSearch::Place(EventSources& src, int slot, double jd, double& ra, double& dec,
                         bool equatorial) const {
    return ComputePlace(src, jd, ObjectKind[slot], ObjectIndex[slot], ObjectNames[slot], ra, dec, equatorial);
}

// A test calls this once the shape of an event is recognised and before the costly refinement.
// During a probe it records the hit and returns true, which ends the test there; outside a probe
// it returns false and the test goes on. It must come after the shape conditions, since calling it
// sooner would mark every step as a hit.
bool CEventSearch::Detected() {
    if (m_Probe != Probe::Looking) return false;
    m_Probe = Probe::Detected;
    return true;
}

void CEventSearch::Add(AstroEvent event) {
    // A test on interpolated samples that went on to an event: the step is tested again on the
    // full series, whose event is the one kept.
    if (m_Probe != Probe::Off) {
        m_Probe = Probe::Detected;
        return;
    }
    Events.push_back(std::move(event));
    if (m_Progress) m_Progress->SetCount(static_cast<int>(Events.size()));
}

// Slides a window of three samples over the span and calls test for each position, with h[0], h[1]
// and h[2] at t - 2s, t - s and t. This is why the finders turn an interpolated n into the moment
// t - s + n * s: with t = 100, s = 1 and n = 0.25 it is 99.25.
void CEventSearch::StepThrough(EventSources& src, const std::function<void(double, Sample&)>& sample,
                               const std::function<void(const Sample*, double)>& test) {
    const double s = StepLength();
    // A step that is not positive would keep the loop from reaching its end, so nothing is scanned
    // then, nor without a finite start date.
    if (!(s > 0) || !std::isfinite(StartJD)) return;
    // Outside the series file's years every sample would evaluate VSOP87 several times over (the
    // Earth at the date and either side of it, each planet at the date and at the retarded
    // instant): the scan takes the planets between nodes of the full series instead, each body
    // whose nodes cost fewer evaluations than the samples at this step. A step whose samples were
    // interpolated is tested on them only to see whether it shows an event; one that does is
    // tested again on samples of the full series at the same instants, so that the events found,
    // their moments and all that is computed for them are those of the full series. (Only a
    // sample within the interpolation's error, some 1e-9 radian, of a test's threshold could be
    // judged otherwise.)
    std::unique_ptr<CPlanetNodes> nodes;
    if (src.solarSystem && InterpolatedScan) nodes = std::make_unique<CPlanetNodes>(s);
    auto scan = [&](double t, Sample& out) {
        // Comparing the counter before and after the sample shows whether the nodes supplied any
        // planet for it; a sample that did not use them counts as exact.
        const uint64_t served = nodes ? nodes->Served() : 0;
        // The nodes are attached just while the sample is taken. Refinement inside a test
        // therefore runs on the full series, and the solar system is not left pointing at nodes
        // that are destroyed when this function returns.
        if (nodes) src.solarSystem->UsePlanetNodes(nodes.get());
        sample(t, out);
        if (nodes) src.solarSystem->UsePlanetNodes(nullptr);
        out.t = t;
        out.interpolated = nodes && nodes->Served() != served;
    };
    auto run = [&](const Sample* h, double t) {
        // With three exact samples a probe would only repeat the work, so the test runs once and
        // its event is kept.
        if (!h[0].interpolated && !h[1].interpolated && !h[2].interpolated) {
            test(h, t);
            return;
        }
        // The state must be back at Off before the second test, or Add would drop the exact event
        // too.
        m_Probe = Probe::Looking;
        test(h, t);
        const bool detected = m_Probe == Probe::Detected;
        m_Probe = Probe::Off;
        if (!detected) return;
        Sample exact[3];
        for (int i = 0; i < 3; ++i) {
            // Calling sample directly bypasses the nodes, so these three values come from the full
            // series at the instants already scanned.
            sample(h[i].t, exact[i]);
            exact[i].t = h[i].t;
        }
        test(exact, t);
    };
    Sample h[3];
    // Two samples ahead of the start fill the window, so the first test at StartJD already has a
    // complete triple.
    scan(StartJD - 2 * s, h[0]);
    scan(StartJD - s, h[1]);
    const double end = StartJD + DurationDays;
    // Serves the progress display alone. The lower bound of 1 avoids a division by zero when the
    // span is shorter than a step.
    const long long steps = std::max<long long>(1, static_cast<long long>(DurationDays / s));
    // Reports about twenty times over a long scan instead of at every sample. With 365 steps this
    // is 18, and the first report shows 100 * 18 / 365 = 4.
    const long long every = std::max<long long>(1, steps / 20);
    for (long long k = 0;; ++k) {
        // Multiplying from the start keeps rounding from building up, as it would if s were added
        // over and over.
        const double t = StartJD + k * s;
        if (t > end) break;
        scan(t, h[2]);
        run(h, t);
        h[0] = h[1];
        h[1] = h[2];
        const long long done = k + 1;
        // There can be one sample more than there are steps: a span of 10 steps has 11, whose last
        // report would be 110 without the cap at 100.
        if (m_Progress && done % every == 0)
            m_Progress->SetPosition(static_cast<int>(std::min<long long>(100, 100 * done / steps)));
        // Asked after the step has been tested, so what was found so far stays in Events and
        // Stopped marks the list as incomplete.
        if (m_Progress && m_Progress->StopRequested()) {
            Stopped = true;
            break;
        }
    }
}

// Clears the previous results, runs the finder of EventType and returns whether it added an event.
// False can therefore mean an empty span, a stopped scan without hits or a type out of range;
// HasSearched is set in each case. A null progress runs silently.
bool CEventSearch::Search(EventSources& src, CEventProgress* progress) {
    Events.clear();
    Stopped = false;
    HasSearched = true;
    m_Progress = progress;
    if (m_Progress) {
        m_Progress->SetPosition(0);
        m_Progress->SetCount(0);
    }
    // Each type's finder, in the order of EventTypeTable.
    using Finder = bool (*)(CEventSearch&, EventSources&);
    // The lambdas capture nothing, so they convert to plain function pointers and the table can be
    // a constant. The array size comes from kEventTypeCount: a new type without an entry here
    // would leave a null pointer at the end.
    static constexpr Finder kFinders[kEventTypeCount] = {
        [](CEventSearch& s, EventSources& e) { return s.FindConjunctions(e, false); },
        [](CEventSearch& s, EventSources& e) { return s.FindConjunctions(e, true); },
        [](CEventSearch& s, EventSources& e) { return s.FindMinSeparations(e); },
        [](CEventSearch& s, EventSources& e) { return s.FindPerigees(e); },
        [](CEventSearch& s, EventSources& e) { return s.FindOppositions(e, false); },
        [](CEventSearch& s, EventSources& e) { return s.FindOppositions(e, true); },
        [](CEventSearch& s, EventSources& e) { return s.FindMaxSeparations(e); },
        [](CEventSearch& s, EventSources& e) { return s.FindEquinoxesSolstices(e); },
        [](CEventSearch& s, EventSources& e) { return s.FindApogees(e); },
        [](CEventSearch& s, EventSources& e) { return s.FindQuadratures(e, false); },
        [](CEventSearch& s, EventSources& e) { return s.FindQuadratures(e, true); },
        [](CEventSearch& s, EventSources& e) { return s.FindMoonPhases(e); },
        [](CEventSearch& s, EventSources& e) { return s.FindStationaryPoints(e, false); },
        [](CEventSearch& s, EventSources& e) { return s.FindStationaryPoints(e, true); },
        [](CEventSearch& s, EventSources& e) { return s.FindDeclinationExtremes(e); },
        [](CEventSearch& s, EventSources& e) { return s.FindPerihelionAphelion(e); },
    };
    // The range is tested before the table is indexed.
    const bool found = EventType >= 0 && EventType < kEventTypeCount && kFinders[EventType](*this, src);
    // The progress object belongs to the caller and is dropped here so that no pointer to it
    // outlives the call.
    m_Progress = nullptr;
    return found;
}

namespace {

// The moment refined on the full positions from the estimate of the interpolation: the zero of f
// within one step of it; the estimate itself where the refinement fails.
double Refined(const std::function<double(double)>& f, double estimate, double step) {
    double T = estimate;
    return RefineZero(f, estimate, step, T) ? T : estimate;
}

// An extreme's moment refined on the full positions: the zero of the quantity's rate (an angle's
// differences wrapped) near T; value becomes the quantity there. Both stay as they were where the
// refinement fails.
void RefineExtremeMoment(const std::function<double(double)>& quantity, bool angle, double step, double& T,
                         double& value) {
    double refined = T;
    // Near an extreme the quantity itself hardly changes, so comparing its values fixes the moment
    // poorly. Its rate passes through zero with a definite slope, which the secant can follow.
    if (!RefineZero([&](double x) { return RateOf(quantity, x, angle); }, T, step, refined)) return;
    const double v = quantity(refined);
    if (!std::isfinite(v)) return;
    T = refined;
    value = v;
}

// Fields of the first object at T: its place of date, distance and elongation.
void FillFirst(const BodyEphemeris& first, AstroEvent& event) {
    // The record must have been computed with equatorial true; otherwise an ecliptic latitude
    // would be stored as the declination.
    event.distance = first.distance;
    event.elongation = first.elongation;
    event.declination = first.dec;
}

}  // namespace

namespace {

// The difference of two objects' coordinates (radians, into (-pi, pi]); NaN without a place.
double CoordinateDifference(const std::function<bool(int, double, double&, double&)>& place, double t) {
    // The result is positive when the first object has the larger coordinate, going the short way
    // round. The finders read conjunction from its passage through zero, opposition from its jump
    // between pi and -pi, and quadrature from its passage through plus or minus pi/2.
    double ra1, dec1, ra2, dec2;
    if (!place(0, t, ra1, dec1) || !place(1, t, ra2, dec2)) return kNaN;
    return Wrap(ra1 - ra2);
}

}  // namespace

// The returned function holds this object and src by reference, so it must not outlive either. It
// reads the chosen objects at each call, and they must stay unchanged during a scan.
std::function<double(double)> CEventSearch::SlotDifference(EventSources& src, bool equatorial) const {
    return [this, &src, equatorial](double t) {
        return CoordinateDifference([&](int slot, double jd, double& ra,
                                        double& dec) { return Place(src, slot, jd, ra, dec, equatorial); },
                                    t);
    };
}

bool CEventSearch::FindConjunctions(EventSources& src, bool equatorial) {
    // Events may be added to by any finder, so success is judged by growth from this count. The
    // other finders do the same.
    const size_t before = Events.size();
    const std::function<double(double)> differenceAt = SlotDifference(src, equatorial);
    auto difference = [&](double t, Sample& out) {
        out.v = differenceAt(t);
        out.ok = std::isfinite(out.v);
    };
    StepThrough(src, difference, [&](const Sample* h, double t) {
        if (!h[0].ok || !h[1].ok || !h[2].ok) return;
        // The sign changes both at conjunction and where the difference wraps at a half turn, and
        // the size of the change tells them apart: 2° to -1° is a change of 3°, while 179° to
        // -179° is 358°.
        if (!(h[1].v * h[2].v < 0) || !(std::fabs(h[2].v - h[1].v) < kPi / 2)) return;
        if (Detected()) return;
        double n = 0;
        if (!InterpolateZero(h[0].v, h[1].v, h[2].v, n)) return;
        const double T = Refined(differenceAt, t - StepLength() + n * StepLength(), StepLength());
        BodyEphemeris a, b;
        // Right ascension and declination are taken here even for a conjunction in longitude,
        // because the declination field and the separation are computed from them.
        if (!Position(src, 0, T, a, true) || !Position(src, 1, T, b, true)) return;
        AstroEvent event;
        event.JD = T;
        FillFirst(a, event);
        // Decided by the first object's distance at T alone: nearer than 1 AU is inferior,
        // anything else superior.
        event.description = a.distance < 1 ? "Inferior" : "Superior";
        event.separation = EventSeparation(a.ra, a.dec, b.ra, b.dec);
        Add(std::move(event));
    });
    return Events.size() > before;
}

bool CEventSearch::FindOppositions(EventSources& src, bool equatorial) {
    const size_t before = Events.size();
    const std::function<double(double)> differenceAt = SlotDifference(src, equatorial);
    auto difference = [&](double t, Sample& out) {
        out.v = differenceAt(t);
        out.ok = std::isfinite(out.v);
    };
    // Half a turn from D: continuous through the opposition, where D jumps from pi to -pi.
    auto fromOpposite = [](double d) { return d > 0 ? kPi - d : -kPi - d; };
    StepThrough(src, difference, [&](const Sample* h, double t) {
        if (!h[0].ok || !h[1].ok || !h[2].ok) return;
        // The reverse of the conjunction test: a change of sign with a large change of value is
        // the wrap at a half turn.
        if (!(h[1].v * h[2].v < 0) || !(std::fabs(h[2].v - h[1].v) > kPi / 2)) return;
        if (Detected()) return;
        // A difference of 179° becomes 1° and one of -179° becomes -1°, so the jump turns into a
        // plain crossing of zero that a parabola can follow.
        double e[3];
        for (int i = 0; i < 3; ++i)
            e[i] = fromOpposite(h[i].v);
        double n = 0;
        if (!InterpolateZero(e[0], e[1], e[2], n)) return;
        const double T = Refined([&](double x) { return fromOpposite(differenceAt(x)); },
                                 t - StepLength() + n * StepLength(), StepLength());
        BodyEphemeris a;
        if (!Position(src, 0, T, a, true)) return;
        AstroEvent event;
        event.JD = T;
        event.distance = a.distance;
        event.declination = a.dec;
        event.elongation = 0;
        Add(std::move(event));
    });
    return Events.size() > before;
}

bool CEventSearch::FindQuadratures(EventSources& src, bool equatorial) {
    const size_t before = Events.size();
    const std::function<double(double)> differenceAt = SlotDifference(src, equatorial);
    auto difference = [&](double t, Sample& out) {
        out.v = differenceAt(t);
        out.ok = std::isfinite(out.v);
    };
    StepThrough(src, difference, [&](const Sample* h, double t) {
        if (!h[0].ok || !h[1].ok || !h[2].ok) return;
        const double d1 = h[1].v, d2 = h[2].v;
        double target = 0;
        const char* word = nullptr;
        // A value exactly on the level counts as not below it. A crossing with a sample right on
        // the level is therefore seen in one of the two neighbouring steps and not in both.
        auto across = [](double x, double y, double level) { return (x < level) != (y < level); };
        // Asking for the same sign on both sides excludes the wrap at a half turn, which would
        // otherwise look like a crossing: 179° to -179° has passed -90° in number but not in the
        // sky.
        if (d1 < 0 && d2 < 0 && across(d1, d2, -kPi / 2)) {
            target = -kPi / 2;
            word = "Last quarter";
        }
        if (d1 >= 0 && d2 >= 0 && across(d1, d2, kPi / 2)) {
            target = kPi / 2;
            word = "First quarter";
        }
        if (!word || Detected()) return;
        double n = 0;
        // Taking the target away makes the sought level the zero, as InterpolateZero and
        // RefineZero need.
        if (!InterpolateZero(h[0].v - target, d1 - target, d2 - target, n)) return;
        const double T = Refined([&](double x) { return differenceAt(x) - target; },
                                 t - StepLength() + n * StepLength(), StepLength());
        BodyEphemeris a;
        // Either frame will do here because just the distance is used, and the conversion to
        // ecliptic coordinates leaves it alone.
        if (!Position(src, 0, T, a, equatorial)) return;
        AstroEvent event;
        event.JD = T;
        event.distance = a.distance;
        event.description = word;
        Add(std::move(event));
    });
    return Events.size() > before;
}

// Uses the Moon's ecliptic longitude less the Sun's, whatever objects are chosen in the slots.
// Each phase is one level of that difference: 0, pi/2, pi or -pi/2.
bool CEventSearch::FindMoonPhases(EventSources& src) {
    const size_t before = Events.size();
    auto differenceAt = [&](double t) {
        return CoordinateDifference(
            [&](int slot, double jd, double& lon, double& lat) {
                return ComputePlace(src, jd, kSearchPlanet, slot == 0 ? kBodyMoon : kBodySun, "", lon, lat,
                                    false);
            },
            t);
    };
    auto difference = [&](double t, Sample& out) {
        out.v = differenceAt(t);
        out.ok = std::isfinite(out.v);
    };
    StepThrough(src, difference, [&](const Sample* h, double t) {
        if (!h[0].ok || !h[1].ok || !h[2].ok) return;
        const double d1 = h[1].v, d2 = h[2].v;
        auto across = [](double x, double y, double level) { return (x < level) != (y < level); };
        double target = 0;
        const char* word = nullptr;
        // A small change through zero is new moon; the large change tested further down is the
        // wrap at full moon. Changes between the two limits match neither.
        if (d1 * d2 < 0 && std::fabs(d2 - d1) < kPi / 3) {
            target = 0;
            word = "New moon";
        }
        if (d1 >= 0 && d2 >= 0 && across(d1, d2, kPi / 2)) {
            target = kPi / 2;
            word = "First quarter";
        }
        if (d1 * d2 < 0 && std::fabs(d2 - d1) > kFullMoonJump) {
            target = kPi;
            word = "Full moon";
        }
        if (d1 < 0 && d2 < 0 && across(d1, d2, -kPi / 2)) {
            target = -kPi / 2;
            word = "Last quarter";
        }
        if (!word || Detected()) return;
        // Measures each sample from the target so that all four phases become a crossing of zero.
        // At full moon, 178° gives 2°, and -178° gives 358°, which wraps to -2°. Without the wrap
        // the interpolation would see a jump of a full turn.
        double e[3];
        for (int i = 0; i < 3; ++i)
            e[i] = WrapHalfOpen(target - h[i].v);
        double n = 0;
        if (!InterpolateZero(e[0], e[1], e[2], n)) return;
        AstroEvent event;
        event.JD = Refined([&](double x) { return WrapHalfOpen(target - differenceAt(x)); },
                           t - StepLength() + n * StepLength(), StepLength());
        event.description = word;
        Add(std::move(event));
    });
    return Events.size() > before;
}

bool CEventSearch::FindEquinoxesSolstices(EventSources& src) {
    const size_t before = Events.size();
    auto rightAscensionAt = [&](double t) {
        double ra, dec;
        if (!ComputePlace(src, t, kSearchPlanet, kBodySun, "", ra, dec, true)) return kNaN;
        // Brings the right ascension into [0, 2pi), whichever range it arrives in: -10° becomes
        // 350°. The inner fmod can leave a negative value, which the added turn lifts before the
        // outer one.
        return std::fmod(std::fmod(ra, kTwoPi) + kTwoPi, kTwoPi);
    };
    auto rightAscension = [&](double t, Sample& out) {
        out.v = rightAscensionAt(t);
        out.ok = std::isfinite(out.v);
    };
    StepThrough(src, rightAscension, [&](const Sample* h, double t) {
        if (!h[0].ok || !h[1].ok || !h[2].ok) return;
        const double r1 = h[1].v, r2 = h[2].v;
        double target = 0;
        const char* word = nullptr;
        // The Sun's right ascension grows through the year, so its fall from the upper half of the
        // circle to the lower is the passage through zero. The other three events are rising
        // passages of a fixed level, with a sample exactly on the level counted as having reached
        // it.
        if (r1 > kPi && r2 <= kPi) {
            target = 0;
            word = "Vernal equinox";
        }
        if (r1 < kPi / 2 && kPi / 2 <= r2) {
            target = kPi / 2;
            word = "Summer solstice";
        }
        if (r1 < kPi && kPi <= r2) {
            target = kPi;
            word = "Autumnal equinox";
        }
        if (r1 < 1.5 * kPi && 1.5 * kPi <= r2) {
            target = 1.5 * kPi;
            word = "Winter solstice";
        }
        if (!word || Detected()) return;
        // Relative to the target, 359° and 1° around the vernal equinox become -1° and 1°, so the
        // same interpolation serves all four events.
        double e[3];
        for (int i = 0; i < 3; ++i)
            e[i] = WrapClosed(h[i].v - target);
        double n = 0;
        if (!InterpolateZero(e[0], e[1], e[2], n)) return;
        AstroEvent event;
        event.JD = Refined([&](double x) { return WrapClosed(rightAscensionAt(x) - target); },
                           t - StepLength() + n * StepLength(), StepLength());
        event.description = word;
        Add(std::move(event));
    });
    return Events.size() > before;
}

// Looks for a middle sample below both neighbours, or above both when minimum is false. An equal
// neighbour does not count, so a constant separation yields no events.
bool CEventSearch::FindSeparationExtremes(EventSources& src, bool minimum) {
    const size_t before = Events.size();
    auto separationAt = [&](double t) {
        double ra1, dec1, ra2, dec2;
        if (!Place(src, 0, t, ra1, dec1, true) || !Place(src, 1, t, ra2, dec2, true)) return kNaN;
        return EventSeparation(ra1, dec1, ra2, dec2);
    };
    StepThrough(
        src,
        [&](double t, Sample& out) {
            out.v = separationAt(t);
            out.ok = std::isfinite(out.v);
        },
        [&](const Sample* h, double t) {
            if (!h[0].ok || !h[1].ok || !h[2].ok) return;
            const bool extreme =
                minimum ? (h[1].v < h[0].v && h[1].v < h[2].v) : (h[1].v > h[0].v && h[1].v > h[2].v);
            if (!extreme || Detected()) return;
            const double s = StepLength();
            double T = 0, value = 0;
            // The grid search comes first because a separation can have a sharp turn near a close
            // approach, which one parabola over whole steps would fit badly. RefineExtremeMoment
            // then sharpens T and value, and leaves the grid's answer in place if it cannot.
            if (!RefineExtreme(separationAt, t - s, s / 10, minimum, true, T, value)) return;
            RefineExtremeMoment(separationAt, false, s, T, value);
            BodyEphemeris a, b;
            if (!Position(src, 0, T, a, true) || !Position(src, 1, T, b, true)) return;
            AstroEvent event;
            event.JD = T;
            event.separation = value;
            FillFirst(a, event);
            // A minimum is named by the first object's distance. A maximum is named by the side on
            // which the first object stands: a larger right ascension is east, with the difference
            // wrapped so that 1° against 359° gives 2° and counts as east.
            if (minimum)
                event.description = a.distance < 1 ? "Inferior" : "Superior";
            else
                event.description = WrapClosed(a.ra - b.ra) > 0 ? "East" : "West";
            Add(std::move(event));
        });
    return Events.size() > before;
}

bool CEventSearch::FindMinSeparations(EventSources& src) {
    return FindSeparationExtremes(src, true);
}

bool CEventSearch::FindMaxSeparations(EventSources& src) {
    return FindSeparationExtremes(src, false);
}

// Works like the separation search on the first object's distance. It samples with Position rather
// than Place because Place returns no distance.
bool CEventSearch::FindDistanceExtremes(EventSources& src, bool minimum) {
    const size_t before = Events.size();
    auto distanceAt = [&](double t) {
        BodyEphemeris a;
        if (!Position(src, 0, t, a, true)) return kNaN;
        return a.distance;
    };
    StepThrough(
        src,
        [&](double t, Sample& out) {
            out.v = distanceAt(t);
            out.ok = std::isfinite(out.v);
        },
        [&](const Sample* h, double t) {
            if (!h[0].ok || !h[1].ok || !h[2].ok) return;
            const bool extreme =
                minimum ? (h[1].v < h[0].v && h[1].v < h[2].v) : (h[1].v > h[0].v && h[1].v > h[2].v);
            if (!extreme || Detected()) return;
            const double s = StepLength();
            double T = 0, value = 0;
            // The false argument before T selects the relative limit for settling, which suits
            // distances of very different size.
            if (!RefineExtreme(distanceAt, t - s, s / 10, minimum, false, T, value)) return;
            RefineExtremeMoment(distanceAt, false, s, T, value);
            BodyEphemeris a;
            if (!Position(src, 0, T, a, true)) return;
            AstroEvent event;
            event.JD = T;
            // The refined extreme itself is stored; the position computed at T supplies the
            // remaining fields.
            event.distance = value;
            event.elongation = a.elongation;
            event.declination = a.dec;
            Add(std::move(event));
        });
    return Events.size() > before;
}

bool CEventSearch::FindPerigees(EventSources& src) {
    return FindDistanceExtremes(src, true);
}

bool CEventSearch::FindApogees(EventSources& src) {
    return FindDistanceExtremes(src, false);
}

// Finds where the first object's longitude or right ascension turns back, which is where its
// motion per step changes sign.
bool CEventSearch::FindStationaryPoints(EventSources& src, bool equatorial) {
    const size_t before = Events.size();
    auto coordinateAt = [&](double t) {
        double ra, dec;
        return Place(src, 0, t, ra, dec, equatorial) ? ra : kNaN;
    };
    StepThrough(
        src,
        [&](double t, Sample& out) {
            out.v = coordinateAt(t);
            out.ok = std::isfinite(out.v);
        },
        [&](const Sample* h, double t) {
            if (!h[0].ok || !h[1].ok || !h[2].ok) return;
            // The two motions are wrapped so that passing the end of the angle range does not look
            // like a leap backwards.
            const double q1 = Wrap(h[1].v - h[0].v), q2 = Wrap(h[2].v - h[1].v);
            // The limit on the change rejects pairs whose wrapped motion is too large to be a
            // turning point. Detected stands last because the earlier conditions must fail first
            // for an ordinary step not to be marked as a hit.
            if (!(q1 * q2 < 0) || !(std::fabs(q2 - q1) < kPi / 2) || Detected()) return;
            const double denominator = 2 * (q2 - q1);
            if (denominator == 0 || !std::isfinite(denominator)) return;
            // The same vertex formula as in InterpolateExtremum, written out because that function
            // takes raw values and could not wrap their differences. Motions of 0.3° and -0.1°
            // give n = -0.2 / -0.8 = 0.25.
            const double n = -(q1 + q2) / denominator;
            if (!std::isfinite(n) || n < -1 || n > 1) return;
            // RefineExtremeMoment needs somewhere to put the coordinate it finds; the event keeps
            // just the moment.
            double T = t - StepLength() + n * StepLength(), value = 0;
            RefineExtremeMoment(coordinateAt, true, StepLength(), T, value);
            BodyEphemeris a;
            if (!Position(src, 0, T, a, true)) return;
            AstroEvent event;
            event.JD = T;
            FillFirst(a, event);
            Add(std::move(event));
        });
    return Events.size() > before;
}

// Reports northern and southern extremes alike. Declination does not wrap, so the samples can be
// compared and interpolated as they are.
bool CEventSearch::FindDeclinationExtremes(EventSources& src) {
    const size_t before = Events.size();
    auto declinationAt = [&](double t) {
        double ra, dec;
        return Place(src, 0, t, ra, dec, true) ? dec : kNaN;
    };
    StepThrough(
        src,
        [&](double t, Sample& out) {
            out.v = declinationAt(t);
            out.ok = std::isfinite(out.v);
        },
        [&](const Sample* h, double t) {
            if (!h[0].ok || !h[1].ok || !h[2].ok) return;
            const bool extreme = (h[1].v < h[0].v && h[1].v < h[2].v) || (h[1].v > h[0].v && h[1].v > h[2].v);
            if (!extreme || Detected()) return;
            double n = 0;
            // A single parabola is enough for a first moment here, since RefineExtremeMoment
            // improves it on the declination's rate.
            if (!InterpolateExtremum(h[0].v, h[1].v, h[2].v, n)) return;
            double T = t - StepLength() + n * StepLength(), value = 0;
            RefineExtremeMoment(declinationAt, false, StepLength(), T, value);
            BodyEphemeris a;
            if (!Position(src, 0, T, a, true)) return;
            AstroEvent event;
            event.JD = T;
            FillFirst(a, event);
            Add(std::move(event));
        });
    return Events.size() > before;
}

// Follows the r field of the position instead of its distance field, and catches minima and maxima
// in the same scan.
bool CEventSearch::FindPerihelionAphelion(EventSources& src) {
    const size_t before = Events.size();
    auto radiusAt = [&](double t) {
        BodyEphemeris a;
        return Position(src, 0, t, a, true) ? a.r : kNaN;
    };
    StepThrough(
        src,
        [&](double t, Sample& out) {
            out.v = radiusAt(t);
            out.ok = std::isfinite(out.v);
        },
        [&](const Sample* h, double t) {
            if (!h[0].ok || !h[1].ok || !h[2].ok) return;
            const bool minimum = h[1].v < h[0].v && h[1].v < h[2].v;
            const bool maximum = h[1].v > h[0].v && h[1].v > h[2].v;
            // The kind of extreme is settled from the samples at this point, because neither
            // InterpolateExtremum nor the refinement reports which one it found.
            if ((!minimum && !maximum) || Detected()) return;
            double n = 0;
            if (!InterpolateExtremum(h[0].v, h[1].v, h[2].v, n)) return;
            double T = t - StepLength() + n * StepLength(), value = 0;
            RefineExtremeMoment(radiusAt, false, StepLength(), T, value);
            BodyEphemeris a;
            if (!Position(src, 0, T, a, true)) return;
            AstroEvent event;
            event.JD = T;
            // For this type the event's distance is a.r, the quantity whose extreme was sought,
            // and not a.distance as in the other finders.
            event.distance = a.r;
            event.elongation = a.elongation;
            event.declination = a.dec;
            event.description = minimum ? "Perihelion" : "Aphelion";
            Add(std::move(event));
        });
    return Events.size() > before;
}
