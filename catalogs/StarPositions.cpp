// Where a star is: the position services of the star catalogue (apparent places of Tycho-2 and
// GSC stars) and the place of a star named by any designation.
#include "AstroHelpers.h"
#include "GcvsCatalog.h"
#include "GscCatalog.h"
#include "ObserverDoc.h"
#include "SphericalMath.h"
#include "StarCatalog.h"
#include "WdsCatalog.h"

#include <functional>
#include <vector>

using namespace sphere;

namespace {
// The Julian date from which proper motion is counted, in years of 365.25 days: JD 2455197.5 lies
// 3652.5 days later, which gives 10 years.
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerYear = 365.25;
constexpr double kMasToRad = kDegToRad / 3600000.0;

// The mean J2000 place of a star named by a GCVS, WDS or GSC designation (steps 2 to 4 of the
// lookup; a catalogue designation of a Tycho-2 star is the caller's first step).
bool FindOtherStarPlace(const std::string& text, double& ra, double& dec) {
    int constellation = 0, code = 0;
    GcvsRecord record;
    // The order decides: the first catalogue that both accepts the text and holds the star wins. A
    // text that parses but is not found falls through to the next catalogue, and ra and dec stay
    // untouched when none has it.
    if (CStarCatalog::ParseBayerVariable(text, constellation, code) &&
        ReadGcvsRecord(constellation, code, record)) {
        // The GCVS place counts 360000 to the degree, or hundredths of an arcsecond: 36000000 is
        // 100 degrees.
        ra = record.RA() / 360000.0 * kDegToRad;
        dec = record.Dec() / 360000.0 * kDegToRad;
        return true;
    }
    const int wds = CStarCatalog::ParseWdsDesignation(text);
    std::vector<WdsRecord> systems;
    // One designation can yield several records; the first gives the place. Asking for at least
    // one keeps front() off an empty list.
    if (wds >= 0 && ReadWdsRecords(wds, systems) >= 1) {
        // RA in tenths of a minute of time (40 to the degree), Dec in arcminutes.
        ra = systems.front().RA / 40.0 * kDegToRad;
        dec = systems.front().Dec / 60.0 * kDegToRad;
        return true;
    }
    int region = 0, number = 0;
    GscStarRef star;
    // The catalogue is opened only once the text has parsed as a GSC designation, so other texts
    // do not open it.
    if (CStarCatalog::ParseGscDesignation(text, region, number) && OpenGscCatalog() &&
        FindGscStar(region, number, star)) {
        // GSC places count 100000 to the degree: 12345678 is 123.45678 degrees.
        ra = star.RA * 1e-5 * kDegToRad;
        dec = star.Dec * 1e-5 * kDegToRad;
        return true;
    }
    return false;
}

bool FindStarPlace(const std::string& text, bool catalogueOnly, double& ra, double& dec,
                   const std::function<bool(Tycho2Id)>& tychoPlace,
                   const std::function<void(double&, double&)>& toApparent) {
    // A text that parses as a Tycho-2 star is settled by tychoPlace alone; if that fails, the
    // other catalogues are not tried.
    const Tycho2Id id = CStarCatalog::ParseStarDesignation(text);
    if (id > 0) return tychoPlace(id);
    // Worked out in locals, so the caller's ra and dec change only when a place was found.
    double r = 0, d = 0;
    if (!FindOtherStarPlace(text, r, d)) return false;
    if (!catalogueOnly) toApparent(r, d);
    ra = r;
    dec = d;
    return true;
}
}  // namespace

void CStarCatalog::GscToApparent(CObserverDoc& observer, CSolarSystem* solarSystem, int32_t ra, int32_t dec,
                                 double& raOut, double& decOut) {
    // The mean place goes into the outputs first because MeanToApparent converts them in place. No
    // proper motion is applied on this path.
    raOut = ra * 1e-5 * kDegToRad;
    decOut = dec * 1e-5 * kDegToRad;
    MeanToApparent(observer, solarSystem, raOut, decOut);
}

void CStarCatalog::Tycho2ToApparent(CObserverDoc& observer, CSolarSystem* solarSystem,
                                    const Tycho2Record& record, bool catalogueOnly, double& ra, double& dec) {
    // Proper motion is applied even with catalogueOnly, which here skips only the step to the
    // apparent place. The order matters, since MeanToApparent works on the star's already moved
    // place.
    Tycho2PlaceAt(record, (observer.JulianDateTDT() - kJ2000) / kDaysPerYear, ra, dec);
    if (!catalogueOnly) MeanToApparent(observer, solarSystem, ra, dec);
}

void CStarCatalog::Tycho2ToApparentAt(CObserverDoc& observer, CSolarSystem* solarSystem,
                                      const Tycho2Record& record, double jd, double& ra, double& dec) {
    // The given jd replaces the observer's date in both steps, so that motion and apparent place
    // belong to the same moment.
    Tycho2PlaceAt(record, (jd - kJ2000) / kDaysPerYear, ra, dec);
    MeanToApparentAt(observer, solarSystem, jd, ra, dec);
}

bool CStarCatalog::GetTycho2Position(Tycho2Id id, CObserverDoc& observer, CSolarSystem* solarSystem,
                                     double& ra, double& dec, bool catalogueOnly) {
    // The result needs no test: without mapped data GetTycho2Record refuses any index, including
    // the -1 of a star that was not found.
    OpenTycho2Catalog();
    Tycho2Record record;
    if (!GetTycho2Record(FindTycho2Record(id), record)) return false;
    if (catalogueOnly) {
        // The stored place as it stands, without proper motion; this is why Tycho2ToApparent is
        // not called with catalogueOnly set.
        ra = record.RA * kMasToRad;
        dec = record.Dec * kMasToRad;
    } else {
        Tycho2ToApparent(observer, solarSystem, record, false, ra, dec);
    }
    return true;
}

bool CStarCatalog::GetTycho2PositionAt(Tycho2Id id, CObserverDoc& observer, CSolarSystem* solarSystem,
                                       double jd, double& ra, double& dec, bool catalogueOnly) {
    OpenTycho2Catalog();
    Tycho2Record record;
    if (!GetTycho2Record(FindTycho2Record(id), record)) return false;
    if (catalogueOnly) {
        ra = record.RA * kMasToRad;
        dec = record.Dec * kMasToRad;
    } else {
        Tycho2ToApparentAt(observer, solarSystem, record, jd, ra, dec);
    }
    return true;
}

bool CStarCatalog::FindStarPosition(const std::string& text, CObserverDoc& observer,
                                    CSolarSystem* solarSystem, double& ra, double& dec, bool catalogueOnly) {
    // The first callback writes straight into the caller's ra and dec, so it needs only the id;
    // the second converts the local place of a star from another catalogue.
    return FindStarPlace(
        text, catalogueOnly, ra, dec,
        [&](Tycho2Id id) { return GetTycho2Position(id, observer, solarSystem, ra, dec, catalogueOnly); },
        [&](double& r, double& d) { MeanToApparent(observer, solarSystem, r, d); });
}

bool CStarCatalog::FindStarPositionAtEpoch(const std::string& text, CObserverDoc& observer,
                                           CSolarSystem* solarSystem, double jd, double& ra, double& dec,
                                           bool catalogueOnly) {
    // The same lookup as FindStarPosition, with jd handed to both callbacks. They run before this
    // call returns, so capturing by reference holds.
    return FindStarPlace(
        text, catalogueOnly, ra, dec,
        [&](Tycho2Id id) {
            return GetTycho2PositionAt(id, observer, solarSystem, jd, ra, dec, catalogueOnly);
        },
        [&](double& r, double& d) { MeanToApparentAt(observer, solarSystem, jd, r, d); });
}
