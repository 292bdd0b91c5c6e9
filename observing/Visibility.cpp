/*
 * Works out what one observing night offers: when it is dark, where the Moon stands, and when and
 * how high each target is. ComputeNightData comes first and fills the NightData that most other
 * functions read: the midnight in UT and TT, the sidereal time, the events of the two days that
 * share the night, and the display texts. BuildElements then resolves targets into elements, whose
 * best and current places are computed from that data. Two hour scales are in use: events start as
 * hours 0 to 24 of their own day, and NormaliseNightAxis moves them to a night axis from noon at
 * 12 through midnight at 24 to noon at 36. The darkness table needs no NightData and works on the
 * plain day events.
 */
#include "Visibility.h"

#include "AsteroidCatalog.h"
#include "CometCatalog.h"
#include "Constellation.h"
#include "HorizonProfile.h"
#include "ObjectTypes.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "Utility.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// The last moment of a day that the dark interval may reach.
constexpr double kDayCap = 23.998958333333334;
// The last moment of a day whose displayed minute is still of that day.
constexpr double kLastMinute = 23.99965277777778;
// 34 arcminutes: refraction at the horizon.
constexpr double kHorizonRefraction = 0.009890780871051864;
constexpr double kHalfMinute = 0.000347222;

// The Moon's interval above the horizon in a day from its rise and set. A set before the rise
// means it set in the morning and rose again in the evening; `evening` chooses which of the two
// intervals the caller needs. A Moon that neither rises nor sets is either absent or up all day.
void MoonInterval(double rise, double set, bool alwaysUp, bool evening, double& from, double& to) {
    // The interval is capped just short of 24, and callers compare its end with kDayCap to see
    // whether the Moon stays up until the day ends.
    if (alwaysUp) {
        from = 0;
        to = kDayCap;
    } else if (rise < 0) {
        // With no rise the Moon was already up at midnight. If there is no set either, the end is
        // negative, the interval is empty and the callers' tests find no Moon in the way.
        from = 0;
        to = set;
    } else if (set < 0) {
        from = rise;
        to = kDayCap;
    } else if (rise < set) {
        from = rise;
        to = set;
    } else if (evening) {
        // For a rise at 20 and a set at 9, the evening caller gets 20 to the end of the day and
        // the morning caller gets 0 to 9.
        from = rise;
        to = kDayCap;
    } else {
        from = 0;
        to = set;
    }
}

bool IsCometOrAsteroid(int type) {
    return type == kObjectComet || type == kObjectAsteroid;
}

bool IsStarType(int type) {
    return type == kObjectStar || type == kObjectDoubleStar || type == kObjectVariableStar;
}

// The topocentric place of date of a solar-system element at jdTT.
bool SolarSystemPlace(const PlanningSources& sources, const VisibilityElement& element, double jdTT,
                      double& ra, double& dec) {
    BodyEphemeris rec;
    bool ok = false;
    if (element.type == kObjectPlanet)
        ok = sources.solar->ComputeBody(*sources.observer, element.catalogueIndex, jdTT, 0, rec);
    else if (element.type == kObjectComet && sources.comets)
        ok = sources.comets->ComputeEphemeris(*sources.observer, sources.solar, element.catalogueIndex, jdTT,
                                              0, rec);
    else if (element.type == kObjectAsteroid && sources.asteroids)
        ok = sources.asteroids->ComputeEphemeris(*sources.observer, sources.solar, element.catalogueIndex,
                                                 jdTT, 0, rec);
    // The outputs are written only on success. AltAzAtNightTime and ComputeCurrentPlace ignore the
    // result and rely on this to fall back on the place they already hold.
    if (!ok || !std::isfinite(rec.topoRa) || !std::isfinite(rec.topoDec)) return false;
    ra = rec.topoRa;
    dec = rec.topoDec;
    return true;
}

}  // namespace

// Gathers the twilight, Moon and Sun times of the one day that jdUT falls in. A negative time
// means the event does not happen that day.
DayEvents ComputeDayEvents(double jdUT, CObserverDoc& observer, CSolarSystem& solar) {
    DayEvents day;
    solar.TwilightTimes(jdUT, observer, day.morning, day.evening);
    solar.RiseTransitSet(jdUT, observer, kBodyMoon, day.moonRise, day.moonSet, day.moonTransit);
    solar.RiseTransitSet(jdUT, observer, kBodySun, day.sunRise, day.sunSet, day.sunTransit);
    if (day.moonRise < 0 && day.moonSet < 0) {
        // No crossing of the horizon all day: where the Moon stands at one instant tells which.
        BodyEphemeris moon;
        // DeltaT is in seconds, and dividing by 86400 turns it into the days that carry UT to TT.
        if (solar.ComputeBody(observer, kBodyMoon, jdUT + observer.DeltaT(jdUT) / 86400.0, 0, moon))
            day.moonAlwaysUp = moon.altitude > 0;
    }
    return day;
}

// Joins the evening of day1 with the morning of day2, both in hours of their own day, so it must
// see the events before NormaliseNightAxis shifts them. With twilight ending at 19.5 and a Moon up
// from 14 to 22, the evening part starts at 22. If twilight begins at 5 on day2 and the Moon rises
// only at 15, the morning part is 0 to 5.
DarkInterval ComputeDarkInterval(const DayEvents& day1, const DayEvents& day2) {
    DarkInterval dark;
    // Evening: from the end of astronomical twilight, or from moonset when the Moon is up then,
    // until the Moon rises or the day ends.
    double start = day1.evening[2];
    // An evening twilight that ends before the same day's morning twilight begins, say at 0.5
    // against 2.5, closes the previous night. It is not this evening's start; for day2 the morning
    // part below picks it up.
    if (start > 0 && (day1.morning[2] <= 0 || day1.morning[2] <= start)) {
        double from = 0, to = 0;
        MoonInterval(day1.moonRise, day1.moonSet, day1.moonAlwaysUp, true, from, to);
        // A Moon that stays up until the day ends moves the start to kDayCap, which then fails the
        // test against the limit and leaves no evening part.
        if (from <= start && start < to) start = to;
        double limit = kDayCap;
        if (from < kDayCap && to >= kDayCap) limit = from;
        if (start < limit) {
            dark.evening = true;
            dark.eveningStart = start;
            dark.eveningLimit = limit;
        }
    }
    // Morning: from midnight (or from the end of twilight when that fell after midnight), or from
    // moonset, until the start of astronomical twilight or moonrise.
    double end = day2.morning[2];
    if (end > 0) {
        // When day2's evening twilight ends shortly after midnight, darkness starts there and not
        // at 0.
        double from0 = (day2.evening[2] > 0 && day2.evening[2] < end) ? day2.evening[2] : 0;
        double from = 0, to = 0;
        MoonInterval(day2.moonRise, day2.moonSet, day2.moonAlwaysUp, false, from, to);
        if (from <= from0 && from0 < to) from0 = to;
        // A Moon that rises before twilight and is still up when it begins cuts the interval at
        // moonrise. If it was up from midnight on, the end becomes 0 and no morning part is left.
        if (from < end && to >= end) end = from;
        if (from0 < end) {
            dark.morning = true;
            dark.morningStart = from0;
            dark.morningEnd = end;
        }
    }
    return dark;
}

// With both parts the text runs from the evening start to the morning end, and the inner limits
// are not printed. With neither part it is empty.
std::string DarkIntervalText(const DarkInterval& dark) {
    if (dark.evening && dark.morning)
        return FormatHour(dark.eveningStart) + " - " + FormatHour(dark.morningEnd);
    if (dark.evening) return FormatHour(dark.eveningStart) + " - " + FormatHour(dark.eveningLimit);
    if (dark.morning) return FormatHour(dark.morningStart) + " - " + FormatHour(dark.morningEnd);
    return {};
}

// Near midsummer twilight can end after midnight and so appear among day2's events. Day1's time
// counts if it is later than that day's morning twilight; otherwise day2's counts if it is earlier
// than its own, as 0.4 is against 2.6.
double EveningTwilightEnd(const DayEvents& day1, const DayEvents& day2) {
    double e1 = day1.evening[2];
    if (e1 >= 0 && e1 < kLastMinute && e1 > day1.morning[2]) return e1;
    double e2 = day2.evening[2];
    double m2 = day2.morning[2];
    if (e2 >= 0 && m2 >= 0 && m2 < kLastMinute && e2 < m2) return e2;
    return kNoTime;
}

std::string FormatHour(double hours, bool wrap24) {
    // The negated test sends NaN the same way as a negative, missing time.
    if (!(hours >= 0)) return "--:--";
    double t = hours + kHalfMinute;
    // Wrapping is for times past midnight on a longer scale: 24.3 gives 00:18 with it and 24:18
    // without.
    if (wrap24 && t >= 24) t -= 24;
    int h = static_cast<int>(t);
    int m = static_cast<int>((t - h) * 60.0);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", h, m);
    return text;
}

// Floor makes halves go upward on both sides of zero: -2.5 gives -2 and -2.7 gives -3, where a
// plain cast would cut both to -2.
int NearestDegree(double degrees) {
    return static_cast<int>(std::floor(degrees + 0.5));
}

// The format must take exactly one int, and its output is cut at 31 characters. The degree sign is
// appended as UTF-8 bytes.
std::string FormatDegrees(const char* format, int degrees) {
    char text[32];
    std::snprintf(text, sizeof text, format, degrees);
    return std::string(text) + "\xC2\xB0";
}

// Levels run from 0 with the Sun up, through twilight 1 to 3, to 4 for full darkness. An event
// that occurs proves the Sun crossed that threshold, so the first one found, tried from the bright
// end, gives the brightest level. The darkest level is found the same way from the dark end. A day
// with sunset and the first two evening twilights but not the third gets 0 and 3.
void ComputeNightLevels(const DayEvents& day1, bool sunUpAtMidnight, TwilightLevel& brightest,
                        TwilightLevel& darkest) {
    if (day1.sunRise > -100)
        brightest = 0;
    else if (day1.morning[0] > -100)
        brightest = 1;
    else if (day1.morning[1] > -100)
        brightest = 2;
    else if (day1.morning[2] > -100)
        brightest = 3;
    else
        brightest = sunUpAtMidnight ? 0 : 4;

    // With no crossing at all the level is constant, and only the Sun's place at midnight can tell
    // day from darkness.
    if (day1.evening[2] > -100)
        darkest = 4;
    else if (day1.evening[1] > -100)
        darkest = 3;
    else if (day1.evening[0] > -100)
        darkest = 2;
    else if (day1.sunSet > -100)
        darkest = 1;
    else
        darkest = sunUpAtMidnight ? 0 : 4;
}

// Shifts the events in place onto the night axis, so a sunrise at 6.2 becomes 30.2. It must run
// once only, as a second run would add another 24 to the sunrise, and only after everything that
// needs plain hours of the day.
void NormaliseNightAxis(NightData& night) {
    DayEvents& d1 = night.day1;
    DayEvents& d2 = night.day2;
    bool noSunset = !(d1.sunSet >= 0);
    bool noSunrise = !(d2.sunRise >= 0);
    if (d2.sunRise >= 0) d2.sunRise += 24;
    for (int k = 0; k < 3; ++k) {
        // An evening event earlier than sunset on the clock fell after midnight: with sunset at
        // 21.8, an event at 0.5 becomes 24.5.
        if (d1.evening[k] >= 0 && d1.evening[k] < d1.sunSet) d1.evening[k] += 24;
        // Sunset is the yardstick for morning events as well; one later than sunset already lies
        // in the evening and stays. Without a sunset there is nothing to compare with, so they
        // move only when the sunrise is missing too.
        if (d2.morning[k] >= 0 && d1.sunSet >= 0 && d2.morning[k] < d1.sunSet)
            d2.morning[k] += 24;
        else if (noSunset && noSunrise && d2.morning[k] >= 0)
            d2.morning[k] += 24;
    }
}

// Takes hours from local midnight, negative in the evening, and a place in radians; gives degrees.
// The night's sidereal time and latitude terms must be set beforehand.
void AltAzAtHour(const NightData& night, CObserverDoc& observer, double hourOffset, double ra, double dec,
                 double& altitude, double& azimuth) {
    // The hour angle is the sidereal time at midnight, advanced at the sidereal rate, minus the
    // right ascension. Six clock hours turn the sky by 6.0164 sidereal hours, or 90.25 degrees.
    double h = mod2pi(kPi / 12.0 * 1.002738 * hourOffset + night.last - ra);
    double cosDec = std::cos(dec);
    double sinDec = std::sin(dec);
    double cosH = std::cos(h);
    double alt = std::asin(cosDec * night.cosLat * cosH + sinDec * night.sinLat);
    // Refraction is tried only above -0.1 radian, about -5.7 degrees, and kept only if it lifts
    // the object to the horizon or higher. Objects that stay below keep their geometric altitude.
    if (alt > -0.1) {
        double refracted = alt + observer.Refraction(alt);
        if (refracted >= 0) alt = refracted;
    }
    altitude = alt / kDegree;
    // Azimuth counts from north through east. West of the meridian the sine of the hour angle is
    // positive, the first argument negative, and mod360 brings the result into 180 to 360.
    azimuth = mod360(std::atan2(-cosDec * std::sin(h), sinDec * night.cosLat - cosDec * cosH * night.sinLat) /
                     kDegree);
}

int CompassPointName(double azimuth, std::string& text) {
    static const char* const kNames[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    static const double kUpper[7] = {22.5, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5};
    int index = 7;
    // North straddles zero and is tested apart from the rest. Upper bounds belong to their sector,
    // so 22.5 is N, 67.5 is NE and 337.5 is NW.
    if (azimuth > 337.5 || azimuth <= 22.5) {
        index = 0;
    } else {
        for (int i = 1; i < 7; ++i) {
            if (azimuth <= kUpper[i]) {
                index = i;
                break;
            }
        }
    }
    text = kNames[index];
    return index;
}

VisibilityState ComputeVisibilityState(double latitude, double dec) {
    if (latitude >= 0) {
        double d = dec + kHorizonRefraction;
        if (latitude - kPi / 2 > d) return kNeverRises;
        if (kPi / 2 - latitude < d) return kNeverSets;
        return kRisesAndSets;
    }
    // In the south the pole has the other sign, so refraction is subtracted and both comparisons
    // are mirrored.
    double d = dec - kHorizonRefraction;
    if (latitude + kPi / 2 < d) return kNeverRises;
    if (-kPi / 2 - latitude > d) return kNeverSets;
    return kRisesAndSets;
}

// The order of steps matters: the midnight and sidereal values feed the altitudes, the day events
// feed the texts, dark interval and levels, and the shift to the night axis comes last.
NightData ComputeNightData(CObserverDoc& observer, CSolarSystem& solar, double chartJD) {
    NightData night;
    night.chartJD = chartJD;
    double td = observer.TimeDifference();
    // The time difference is in days and is UT minus local time, so it is subtracted here and
    // added back for the midnight. Julian days begin at noon, hence the whole part of the local
    // value is the last local noon and half a day more is midnight.
    double local = chartJD - td;
    int second = 0, minute = 0, hour = 0;
    CObserverDoc::CalendarDate(local, second, minute, hour, night.markDay, night.markMonth, night.markYear);
    // The local midnight after the local noon at or before the chart time.
    night.midnightUT = std::floor(local) + 0.5 + td;
    night.midnightTT = night.midnightUT + observer.DeltaT(night.midnightUT) / 86400.0;
    night.last = observer.LAST(night.midnightTT) * kPi / 12.0;
    night.latitude = observer.LatitudeRad();
    night.sinLat = std::sin(night.latitude);
    night.cosLat = std::cos(night.latitude);

    // Samples the Moon hourly from 12 hours before midnight to 12 after. Index 12 is midnight
    // itself, where the illuminated fraction is taken.
    for (int i = 0; i <= 24; ++i) {
        BodyEphemeris moon;
        solar.ComputeBody(observer, kBodyMoon, night.midnightTT + (i - 12) / 24.0, 0, moon);
        double azimuth = 0;
        AltAzAtHour(night, observer, i - 12, moon.topoRa, moon.topoDec, night.moonAltitude[i], azimuth);
        if (i == 12) night.moonFraction = moon.fraction;
    }

    // This lies 0.01 day, about 14 minutes, after the midnight that starts day1, and one day more
    // lies as far into day2. The margin keeps rounding from landing in the neighbouring day.
    double jd1 = night.midnightUT - 0.99;
    night.day1 = ComputeDayEvents(jd1, observer, solar);
    night.day2 = ComputeDayEvents(jd1 + 1, observer, solar);

    night.sunsetText = FormatHour(night.day1.sunSet, true);
    night.twilightEndText = FormatHour(EveningTwilightEnd(night.day1, night.day2), true);
    night.dark = ComputeDarkInterval(night.day1, night.day2);
    night.darkText = DarkIntervalText(night.dark);
    night.twilightStartText = FormatHour(night.day2.morning[2], true);
    night.sunriseText = FormatHour(night.day2.sunRise, true);

    // Only a Sun that neither rises nor sets leaves the levels undecided, so only then is its
    // altitude at midnight worked out.
    if (night.day1.sunRise < -100 && night.day1.sunSet < -100) {
        double ra = 0, dec = 0, altitude = 0, azimuth = 0;
        if (solar.SunApparentRADec(observer, night.midnightTT, ra, dec, 0, 0)) {
            AltAzAtHour(night, observer, 0, ra, dec, altitude, azimuth);
            night.sunUpAtMidnight = altitude >= 0;
        }
    }
    ComputeNightLevels(night.day1, night.sunUpAtMidnight, night.brightest, night.darkest);
    NormaliseNightAxis(night);
    return night;
}

// Without a profile the horizon is flat at 0. The azimuth is cut to a whole degree, so 123.9 reads
// the value at 123, and a non-finite one is turned away because casting it to int is undefined.
int HorizonAltitudeAt(const CHorizonProfile* horizon, double azimuth) {
    if (!horizon || !std::isfinite(azimuth)) return 0;
    return horizon->GetAltitudeAt(static_cast<int>(azimuth));
}

// A target that cannot be placed is left out, so the result may be shorter than the input and its
// indexes need not match those of the targets.
std::vector<VisibilityElement> BuildElements(const NightData& night, const PlanningSources& sources,
                                             const std::vector<TargetInput>& targets) {
    std::vector<VisibilityElement> elements;
    CObserverDoc& observer = *sources.observer;
    CSolarSystem& solar = *sources.solar;
    double jd0 = night.midnightUT - 1;
    double chartTT = night.chartJD + observer.DeltaT(night.chartJD) / 86400.0;
    // Hours from midnight to the chart's moment, from -12 up to but not including 12, given how
    // the midnight was chosen.
    double dh = (night.chartJD - night.midnightUT) * 24.0;

    for (const TargetInput& target : targets) {
        VisibilityElement e;
        // The element keeps 31 characters of the name, while the lookups below use the full one.
        e.name = target.name.substr(0, 31);
        e.type = target.type;
        e.typeText = ObjectTypeName(target.type);
        e.observed = target.observed;
        if (e.observed) {
            e.observedYear = target.year;
            e.observedMonth = target.month;
            e.observedDay = target.day;
        }

        bool found = false;
        bool fixedPlace = false;
        if (IsStarType(e.type)) {
            // The star finder is asked first and the general finder second; either may be unset,
            // which counts as not found.
            found = sources.findStar && sources.findStar(target.name, e.ra, e.dec);
            if (!found) found = sources.findObject && sources.findObject(target.name, e.type, e.ra, e.dec);
            fixedPlace = true;
        } else if (e.type == kObjectPlanet) {
            e.catalogueIndex = CSolarSystem::FindPlanetByName(target.name.c_str());
            e.solarSystem = true;
            found = e.catalogueIndex >= 0 && SolarSystemPlace(sources, e, chartTT, e.ra, e.dec);
        } else if (IsCometOrAsteroid(e.type)) {
            e.solarSystem = true;
            if (e.type == kObjectComet && sources.comets)
                e.catalogueIndex = sources.comets->FindByName(target.name);
            else if (e.type == kObjectAsteroid && sources.asteroids)
                e.catalogueIndex = sources.asteroids->FindByName(target.name);
            // A comet or asteroid can only be found if its catalogue pointer is set, which is what
            // lets the event code below dereference it unchecked.
            found = e.catalogueIndex >= 0 && SolarSystemPlace(sources, e, chartTT, e.ra, e.dec);
        } else {
            found = sources.findObject && sources.findObject(target.name, e.type, e.ra, e.dec);
            fixedPlace = true;
        }
        if (!found || !std::isfinite(e.ra) || !std::isfinite(e.dec)) continue;

        // Rise, set and transit of day 1, and the next day's for events in the morning.
        double nextRise = kNoTime, nextSet = kNoTime;
        bool riseInMorning = false, setInMorning = false;
        // Events from 0 to 12 of day1 happened before the night's first noon, so the following
        // rise or set is asked for instead. A rise at 4.5 is replaced and one at 18 is kept.
        auto inMorning = [](double t) { return t >= 0 && t <= 12; };
        // Objects with a fixed place get their events from coordinates alone. Moving ones go by
        // index to their own source, which can follow their motion through the day.
        if (fixedPlace) {
            observer.RiseSetTransit(jd0, e.ra, e.dec, e.rise, e.set, e.transit1);
            observer.NextTransit(jd0, e.ra, e.dec, e.transit2);
            riseInMorning = inMorning(e.rise);
            setInMorning = inMorning(e.set);
            if (riseInMorning) observer.NextRise(jd0, e.ra, e.dec, nextRise);
            if (setInMorning) observer.NextSet(jd0, e.ra, e.dec, nextSet);
        } else if (e.type == kObjectPlanet) {
            solar.RiseTransitSet(jd0, observer, e.catalogueIndex, e.rise, e.set, e.transit1);
            solar.TransitTime(jd0, observer, e.catalogueIndex, e.transit2);
            riseInMorning = inMorning(e.rise);
            setInMorning = inMorning(e.set);
            if (riseInMorning) solar.RiseTime(jd0, observer, e.catalogueIndex, nextRise);
            if (setInMorning) solar.SetTime(jd0, observer, e.catalogueIndex, nextSet);
        } else if (e.type == kObjectComet) {
            CCometCatalog& comets = *sources.comets;
            comets.RiseTransitSet(jd0, observer, &solar, e.catalogueIndex, e.rise, e.set, e.transit1);
            comets.TransitTime(jd0, observer, &solar, e.catalogueIndex, e.transit2);
            riseInMorning = inMorning(e.rise);
            setInMorning = inMorning(e.set);
            if (riseInMorning) comets.RiseTime(jd0, observer, &solar, e.catalogueIndex, nextRise);
            if (setInMorning) comets.SetTime(jd0, observer, &solar, e.catalogueIndex, nextSet);
        } else {
            CAsteroidCatalog& asteroids = *sources.asteroids;
            asteroids.RiseTransitSet(jd0, observer, &solar, e.catalogueIndex, e.rise, e.set, e.transit1);
            asteroids.TransitTime(jd0, observer, &solar, e.catalogueIndex, e.transit2);
            riseInMorning = inMorning(e.rise);
            setInMorning = inMorning(e.set);
            if (riseInMorning) asteroids.RiseTime(jd0, observer, &solar, e.catalogueIndex, nextRise);
            if (setInMorning) asteroids.SetTime(jd0, observer, &solar, e.catalogueIndex, nextSet);
        }
        if (riseInMorning) e.rise = nextRise;
        if (setInMorning) e.set = nextSet;
        // The same rule for transits: one before noon belongs to the past night, so the second
        // transit stands for this one.
        e.nightTransit = (e.transit1 >= 0 && e.transit1 < 12) ? e.transit2 : e.transit1;

        e.constellation = ConstellationFromPosition(e.ra / kDegree, e.dec / kDegree, night.chartJD);
        // The state rests on the declination at the chart's time, also for bodies that move.
        e.state = ComputeVisibilityState(night.latitude, e.dec);
        // The place at the chart's time, so that logging from either page sends it.
        ComputeCurrentPlace(night, sources, dh, e);
        elements.push_back(std::move(e));
    }
    return elements;
}

// Gives the window in hours of the night axis, so the night's events must already be normalised.
// Each end is either a clock time set by the user or a standard event.
void ComputeObservingWindow(const NightData& night, const WindowOptions& options, double& start,
                            double& end) {
    const DayEvents& d1 = night.day1;
    const DayEvents& d2 = night.day2;
    if (options.startOption == 1) {
        start = options.startHour + options.startMin / 60.0;
    } else {
        start = 12;
        int level = options.standardStart;
        // When the wanted twilight does not occur, the next brighter one is tried, then sunset,
        // and with none of them the window opens at noon. At level 3 in a night without evening[2]
        // the start is evening[1].
        if (level >= 3 && d1.evening[2] >= 0)
            start = d1.evening[2];
        else if (level >= 2 && d1.evening[1] >= 0)
            start = d1.evening[1];
        else if (level >= 1 && d1.evening[0] > 0)
            start = d1.evening[0];
        else if (d1.sunSet >= 0)
            start = d1.sunSet;
    }
    if (options.endOption == 1) {
        end = options.endHour + options.endMin / 60.0;
    } else {
        end = 36;
        int level = options.standardEnd;
        if (level >= 3 && d2.morning[2] >= 0)
            end = d2.morning[2];
        else if (level >= 2 && d2.morning[1] >= 0)
            end = d2.morning[1];
        else if (level >= 1 && d2.morning[0] > 0)
            end = d2.morning[0];
        else if (d2.sunRise >= 0)
            end = d2.sunRise;
    }
    // Clock times before noon belong to the morning after: 22:00 to 03:00 becomes 22 to 27. An end
    // still not after the start moves on a day, so 22:00 to 20:00 becomes 22 to 44.
    if (start < 12) start += 24;
    if (end < 12) end += 24;
    if (end <= start) end += 24;
}

void AltAzAtNightTime(const NightData& night, const PlanningSources& sources,
                      const VisibilityElement& element, double t, double& altitude, double& azimuth) {
    double ra = element.ra, dec = element.dec;
    // Midnight is 24 on this axis, so t = 21 is 0.125 day before it. Solar-system bodies are
    // placed anew for each time, and the element's stored place serves if that fails.
    if (element.solarSystem) SolarSystemPlace(sources, element, (t - 24) / 24.0 + night.midnightTT, ra, dec);
    AltAzAtHour(night, *sources.observer, t - 24, ra, dec, altitude, azimuth);
}

double ChooseBestTime(const VisibilityElement& element, double start, double end,
                      const std::function<double(double t)>& altAt) {
    double t1 = element.transit1;
    double t2 = element.transit2;
    // An object stands highest at its transit, so one inside the window wins, the first before the
    // second. Without one the altitude has no peak in between and the better edge is taken; equal
    // altitudes give the end.
    if (start <= t1 && t1 <= end) return t1;
    if (start <= t2 && t2 <= end) return t2;
    if (element.state == kRisesAndSets) return altAt(start) > altAt(end) ? start : end;
    // Circumpolar or never rising: the window edge nearest a transit; the first of equals wins.
    const double distances[4] = {std::fabs(t1 - start), std::fabs(t1 - end), std::fabs(t2 - start),
                                 std::fabs(t2 - end)};
    double nearest = 1e30;
    int which = 0;
    // The odd entries are distances to the end of the window and the even ones to its start. For a
    // window of 20 to 28 and transits at 18 and 42 they are 2, 10, 22 and 14, so the start is
    // chosen.
    for (int i = 0; i < 4; ++i) {
        if (distances[i] < nearest) {
            nearest = distances[i];
            which = i;
        }
    }
    return (which == 0 || which == 2) ? start : end;
}

void ComputeBestPlace(const NightData& night, const PlanningSources& sources, double start, double end,
                      VisibilityElement& element) {
    auto altAt = [&](double t) {
        double altitude = 0, azimuth = 0;
        AltAzAtNightTime(night, sources, element, t, altitude, azimuth);
        return altitude;
    };
    // The time has to be settled first, as the altitude, the azimuth and the horizon in that
    // direction all follow from it. The height above the horizon is negative when the profile
    // hides the object.
    element.bestTime = ChooseBestTime(element, start, end, altAt);
    AltAzAtNightTime(night, sources, element, element.bestTime, element.bestAltitude, element.bestAzimuth);
    element.bestHorizonAltitude =
        element.bestAltitude - HorizonAltitudeAt(sources.horizon, element.bestAzimuth);
}

void ComputeCurrentPlace(const NightData& night, const PlanningSources& sources, double dh,
                         VisibilityElement& element) {
    // For a moving body this overwrites the element's stored place, so later readers of ra and dec
    // get the one for this moment.
    if (element.solarSystem)
        SolarSystemPlace(sources, element, night.midnightTT + dh / 24.0, element.ra, element.dec);
    AltAzAtHour(night, *sources.observer, dh, element.ra, element.dec, element.currentAltitude,
                element.currentAzimuth);
    element.currentHorizonAltitude =
        element.currentAltitude - HorizonAltitudeAt(sources.horizon, element.currentAzimuth);
}

// Entry i is the altitude at hour 12 + i of the night axis, the same moments as the Moon's samples
// in the night data.
std::array<double, 25> ComputeTargetCurve(const NightData& night, const PlanningSources& sources,
                                          const VisibilityElement& element) {
    std::array<double, 25> curve{};
    for (int i = 0; i <= 24; ++i) {
        double azimuth = 0;
        AltAzAtNightTime(night, sources, element, 12 + i, curve[i], azimuth);
    }
    return curve;
}

void MomentToClock(const NightData& night, double jd, int& hour, int& minute, int& second) {
    // Half a second is added so that cutting to whole seconds rounds to the nearest. A moment
    // 0.125 day before midnight gives about -3 hours and then 21:00:00. Only one day is added, so
    // the moment must lie less than a day before midnight.
    double t = (jd - night.midnightUT + 0.5 / 86400.0) * 24.0;
    if (t < 0) t += 24;
    hour = static_cast<int>(t);
    double fraction = t - hour;
    minute = static_cast<int>(fraction * 60.0);
    second = static_cast<int>((fraction - minute / 60.0) * 3600.0);
}

double ClockToMoment(const NightData& night, int hour, int minute, int second) {
    double t = second / 3600.0 + minute / 60.0 + hour;
    // Hours from noon on belong to the evening before midnight: 21:00 becomes -3 hours, while
    // 03:30 stays 3.5 hours after.
    if (t >= 12) t -= 24;
    return night.midnightUT + t / 24.0;
}

// Makes one row per calendar day, both end dates included, for the night that begins on that day.
// A reversed range gives no rows.
std::vector<DarknessRow> ComputeDarknessRows(CObserverDoc& observer, CSolarSystem& solar, int startYear,
                                             int startMonth, int startDay, int endYear, int endMonth,
                                             int endDay) {
    std::vector<DarknessRow> rows;
    double j0 = CObserverDoc::JulianDate(startYear, startMonth, startDay);
    // The extra tenth of a day keeps the last date inside the loop, whose test is strictly less
    // than.
    double j1 = CObserverDoc::JulianDate(endYear, endMonth, endDay) + 0.1;
    if (!(j1 > j0)) return rows;
    double td = observer.TimeDifference();
    rows.reserve(static_cast<size_t>(j1 - j0) + 1);
    // Each day's events are asked at its local noon, safely inside the day.
    DayEvents day1 = ComputeDayEvents(j0 + td + 0.5, observer, solar);
    for (double l = j0; l < j1; l += 1) {
        double d = l + td;
        DayEvents day2 = ComputeDayEvents(d + 1.5, observer, solar);
        DarknessRow row;
        int second = 0, minute = 0, hour = 0;
        // A quarter of a day past midnight keeps the date and weekday clear of the day boundary,
        // where rounding could tip them over.
        CObserverDoc::CalendarDate(l + 0.25, second, minute, hour, row.day, row.month, row.year);
        row.weekday = CObserverDoc::DayOfWeek(l + 0.25);
        row.sunset = FormatHour(day1.sunSet, true);
        row.twilightEnd = FormatHour(EveningTwilightEnd(day1, day2), true);
        DarkInterval dark = ComputeDarkInterval(day1, day2);
        row.dark = DarkIntervalText(dark);
        // Hours of the evening part count from this day's midnight and those of the morning part
        // from the next one. A start at 21 is d + 0.875; with no darkness the field keeps its
        // initial value.
        if (dark.evening)
            row.darkStartJD = d + dark.eveningStart / 24.0;
        else if (dark.morning)
            row.darkStartJD = d + 1 + dark.morningStart / 24.0;
        row.twilightStart = FormatHour(day2.morning[2], true);
        row.sunrise = FormatHour(day2.sunRise, true);
        rows.push_back(std::move(row));
        // The next day's events become this day's for the following row, so each day is computed
        // once.
        day1 = day2;
    }
    return rows;
}

// Returns 1 for a reversed range, 2 for one of three years or more (1095.75 days), otherwise 0.
// Equal dates pass and give a single night.
int CheckDarknessRange(int startYear, int startMonth, int startDay, int endYear, int endMonth, int endDay) {
    double j0 = CObserverDoc::JulianDate(startYear, startMonth, startDay);
    double j1 = CObserverDoc::JulianDate(endYear, endMonth, endDay);
    if (j1 < j0) return 1;
    if (j1 - j0 >= 3 * 365.25) return 2;
    return 0;
}

int DarknessDateProblem(int day, int month, int year, bool bc, int& daysInMonth) {
    // Astronomical years have a year 0, so 1 BC is 0 and 5 BC is -4. The length of February
    // depends on this number.
    int astronomical = bc ? 1 - year : year;
    daysInMonth = CObserverDoc::DaysInMonth(astronomical, month);
    // The day count is already set when this fails, so the caller has the month's length even for
    // a bad day.
    if (day < 1 || day > daysInMonth) return 1;
    if (bc && year > 4713) return 2;
    return 0;
}

void DarknessDefaultDate(double localJD, int& year, int& month, int& day) {
    int second = 0, minute = 0, hour = 0;
    CObserverDoc::CalendarDate(localJD, second, minute, hour, day, month, year);
    // Before 06:00 the night still belongs to the previous date: 02:30 on the 8th gives the 7th.
    if (hour < 6) CObserverDoc::CalendarDate(localJD - 1, second, minute, hour, day, month, year);
}

// Splits the night axis from 12 to 36 into adjoining bands, going from the brightest level down to
// the darkest and back up. It needs normalised events. With sunset at 20, evening twilights at
// 20.6, 21.3 and 22.1 and morning ones at 27.9, 28.7 and 29.4 before a sunrise at 30, level 4
// spans 22.1 to 27.9 in the middle of nine bands.
std::vector<NightBand> NightChartBands(const NightData& night) {
    std::vector<NightBand> bands;
    const DayEvents& d1 = night.day1;
    const DayEvents& d2 = night.day2;
    const TwilightLevel a = night.brightest;
    const TwilightLevel b = night.darkest;
    if (b <= 0) {
        bands.push_back({12, 36, 0});
        return bands;
    }
    // Gives the event that ends a level as the sky darkens: sunset for 0, then the evening
    // twilights in turn.
    auto eveningBoundary = [&](int level) {
        return level == 0 ? d1.sunSet : level <= 3 ? d1.evening[level - 1] : 36.0;
    };
    // Gives the event that ends a level as the sky brightens: morning[2] for level 4, down to
    // sunrise for level 1.
    auto morningBoundary = [&](int level) {
        return level == 1 ? d2.sunRise : level <= 4 ? d2.morning[level - 2] : 36.0;
    };
    // A boundary that is missing or earlier than the band's start runs the band to the right edge
    // and ends the sequence.
    double start = 12;
    // Each band starts where the last one ended, which leaves no gaps or overlaps. False means the
    // right edge is reached and the caller must stop adding bands.
    auto runTo = [&](double boundary, int level) {
        if (boundary < -1 || boundary < start) {
            bands.push_back({start, 36, level});
            return false;
        }
        bands.push_back({start, boundary, level});
        start = boundary;
        return true;
    };
    for (int level = a; level < b; ++level) {
        if (!runTo(eveningBoundary(level), level)) return bands;
    }
    if (!runTo(morningBoundary(b), b)) return bands;
    for (int level = b - 1; level >= a; --level) {
        // No later event ends daylight on this axis, so level 0 fills the rest up to 36.
        if (level == 0 || level == 4) {
            bands.push_back({start, 36, level});
            return bands;
        }
        if (!runTo(level == 1 ? d2.sunRise : d2.morning[level - 2], level)) return bands;
    }
    return bands;
}
