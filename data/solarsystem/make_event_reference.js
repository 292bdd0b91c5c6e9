#!/usr/bin/env node
// Writes solarsystem/tests/RiseSetReference.inc and solarsystem/tests/MoonPhaseReference.inc from
// the astronomy-engine package (Don Cross, MIT licence; VSOP87 and a truncated ELP series, with
// its own Delta T), an implementation independent of the program's.
//
// Rise and set: the moment the centre of the Sun or a planet passes the horizon altitude the
// program uses (Sun -0.8333 degree, planets -0.5667 degree, both counting refraction and, for the
// Sun, its semi-diameter), found by SearchAltitude on the body's topocentric place; the Moon by
// SearchRiseSet (its upper limb with 34' of refraction, which is what the program's horizon
// altitude 0.7275 x parallax - 34' stands for). Transit: SearchHourAngle with hour angle 0.
// Twilight: SearchAltitude of the Sun's centre at -6, -12, -18 degrees, rising (morning) and
// setting (evening). Each event is the first in the local day [midnight, midnight + 1 day) of the
// site's standard time, in hours from that midnight; -999 when there is none. The next-day events
// (the first in the following local day) are listed as hours from the same midnight (24 to 48).
//
// Moon phases: every quarter from 1950 to 2050 (SearchMoonQuarter, refined on apparent longitudes),
// with its quarter number and its time in TT.
//
// Run with the package installed in a scratch folder outside the repository:
//   (mkdir -p /tmp/ae && cd /tmp/ae && npm install astronomy-engine)
//   NODE_PATH=/tmp/ae/node_modules node make_event_reference.js
'use strict';
const fs = require('fs');
const path = require('path');
const Astronomy = require('astronomy-engine');

const TESTS = path.join(__dirname, '..', '..', 'solarsystem', 'tests');
// The package's version, from its package.json beside its main file.
const VERSION = JSON.parse(
    fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'), 'utf8')).version;
const NO_EVENT = -999;

// name, latitude, longitude (degrees, east positive; exact in 1/360000 degree), minutes of the
// zone's standard time ahead of UT.
const SITES = [
    ['Paris', 48.8566, 2.3522, 60],
    ['Sydney', -33.8688, 151.2093, 600],
    ['Denver', 39.7392, -104.9903, -420],
    ['Quito', -0.1807, -78.4678, -300],
    ['Tromso', 69.6492, 18.9553, 60],
    ['Fairbanks', 64.8378, -147.7164, -540],
    ['Longyearbyen', 78.2232, 15.6267, 60],
    ['McMurdo', -77.8463, 166.6682, 720],
];
// Local dates (year, month, day): the seasons' turns, the edges of midnight sun and polar night
// in the north, and a few others.
const DATES = [
    [2024, 3, 20], [2024, 6, 21], [2024, 9, 22], [2024, 12, 21],
    [2025, 2, 3], [2025, 5, 20], [2025, 7, 24], [2025, 11, 27],
    [2026, 1, 15], [2026, 8, 9], [1997, 4, 1], [2043, 10, 30],
];
// Program body index -> astronomy-engine body.
const BODIES = [
    [0, Astronomy.Body.Moon], [1, Astronomy.Body.Mercury], [2, Astronomy.Body.Venus], [3, Astronomy.Body.Sun],
    [4, Astronomy.Body.Mars], [5, Astronomy.Body.Jupiter], [6, Astronomy.Body.Saturn],
    [7, Astronomy.Body.Uranus], [8, Astronomy.Body.Neptune], [9, Astronomy.Body.Pluto],
];

function hoursFrom(midnight, time, lo, hi) {
    if (!time) return NO_EVENT;
    const h = (time.ut - midnight.ut) * 24;
    return h >= lo && h < hi ? h : NO_EVENT;
}

// How fast the body's centre climbs or sinks at the event (degrees per minute, topocentric, no
// refraction): a slow, grazing crossing moves by minutes for a hundredth of a degree, and the
// test scales its tolerance by it. 0 for no event.
function altitudeRate(body, observer, midnight, hours) {
    if (hours === NO_EVENT) return 0;
    const t = midnight.AddDays(hours / 24);
    const altitude = (dt) => {
        const time = t.AddDays(dt / 86400);
        const e = Astronomy.Equator(body, time, observer, true, true);
        return Astronomy.Horizon(time, observer, e.ra, e.dec).altitude;
    };
    return Math.abs(altitude(30) - altitude(-30));
}

function riseOrSet(body, index, observer, direction, start) {
    if (index === 0) return Astronomy.SearchRiseSet(body, observer, direction, start, 1);
    const h0 = index === 3 ? -0.8333 : -0.5667;
    return Astronomy.SearchAltitude(body, observer, direction, start, 1, h0);
}

function transitIn(body, observer, start) {
    const event = Astronomy.SearchHourAngle(body, observer, 0, start, +1);
    return event.time.ut - start.ut < 1 ? event.time : null;
}

function fmt(v) {
    return Number.isInteger(v) ? v.toFixed(1) : v.toPrecision(12);
}

function riseSetTable() {
    const rows = [];
    SITES.forEach(([, lat, lon, zone], site) => {
        const observer = new Astronomy.Observer(lat, lon, 0);
        for (const [y, m, d] of DATES) {
            const midnight = Astronomy.MakeTime(new Date(Date.UTC(y, m - 1, d) - zone * 60000));
            const next = midnight.AddDays(1);
            for (const [index, body] of BODIES) {
                const ev = [
                    hoursFrom(midnight, riseOrSet(body, index, observer, +1, midnight), 0, 24),
                    hoursFrom(midnight, riseOrSet(body, index, observer, -1, midnight), 0, 24),
                    hoursFrom(midnight, transitIn(body, observer, midnight), 0, 24),
                    hoursFrom(midnight, riseOrSet(body, index, observer, +1, next), 24, 48),
                    hoursFrom(midnight, riseOrSet(body, index, observer, -1, next), 24, 48),
                    hoursFrom(midnight, transitIn(body, observer, next), 24, 48),
                ];
                const rates = ev.map((h, i) => (i % 3 === 2 ? 0 : altitudeRate(body, observer, midnight, h)));
                rows.push([site, y, m, d, index, ...ev, ...rates]);
            }
            const twilight = [];
            for (const direction of [+1, -1]) {
                for (const depth of [-6, -12, -18]) {
                    const t = Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, direction, midnight, 1, depth);
                    twilight.push(hoursFrom(midnight, t, 0, 24));
                }
            }
            const rates = twilight.map((h) => altitudeRate(Astronomy.Body.Sun, observer, midnight, h));
            rows.push([site, y, m, d, 10, ...twilight, ...rates]);
        }
    });
    const siteRows = SITES.map(([name, lat, lon, zone]) => `    {${fmt(lat)}, ${fmt(lon)}, ${fmt(zone)}},  // ${name}`);
    return `// Generated by data/solarsystem/make_event_reference.js from astronomy-engine ${VERSION}: do not edit.

// {latitude (deg), longitude (deg, east positive), zone (minutes ahead of UT)}.
constexpr double kEventSites[][3] = {
${siteRows.join('\n')}
};

// {site, year, month, day (local), body, rise, set, transit, next rise, next set, next transit,
// then the body's altitude rate at each of the six events (degrees per minute, 0 for transits and
// no event)}: hours from local midnight (next-day events 24 to 48), -999 none. Body 10 holds the
// twilights: morning at -6, -12, -18 degrees, then evening at -6, -12, -18, and their rates.
constexpr double kEventReference[][17] = {
${rows.map((r) => '    {' + r.map(fmt).join(', ') + '},').join('\n')}
};
`;
}

// The excess of the Moon's apparent geocentric longitude over the Sun's, less the quarter's angle,
// in (-180, 180]. astronomy-engine's own MoonPhase leaves out aberration (its quarters come about
// 40 s later than the apparent ones, the Sun's 20.5" at the Moon's 0.5" per second); the phases
// are defined on apparent longitudes, so they are found here with aberration applied.
function apparentElongation(time, quarter) {
    const moon = Astronomy.Ecliptic(Astronomy.GeoVector(Astronomy.Body.Moon, time, true)).elon;
    const sun = Astronomy.Ecliptic(Astronomy.GeoVector(Astronomy.Body.Sun, time, true)).elon;
    let d = (moon - sun - 90 * quarter) % 360;
    if (d <= -180) d += 360;
    if (d > 180) d -= 360;
    return d;
}

function moonPhaseTable() {
    const rows = [];
    let q = Astronomy.SearchMoonQuarter(new Date(Date.UTC(1950, 0, 1)));
    const end = Astronomy.MakeTime(new Date(Date.UTC(2050, 0, 1)));
    while (q.time.ut < end.ut) {
        const t = Astronomy.Search((time) => apparentElongation(time, q.quarter), q.time.AddDays(-0.1),
                                   q.time.AddDays(0.1), {dt_tolerance_seconds: 0.01});
        rows.push(`    {${q.quarter}, ${(t.tt + 2451545.0).toFixed(7)}},`);
        q = Astronomy.NextMoonQuarter(q);
    }
    return `// Generated by data/solarsystem/make_event_reference.js from astronomy-engine ${VERSION}: do not edit.

// {quarter (0 new moon, 1 first quarter, 2 full moon, 3 last quarter), Julian date TT}: every
// principal phase from 1950 to 2050, the instants at which the Moon's apparent geocentric
// longitude exceeds the Sun's by 0, 90, 180 and 270 degrees.
constexpr double kMoonQuarterReference[][2] = {
${rows.join('\n')}
};
`;
}

function write(name, text) {
    const file = path.join(TESTS, name);
    fs.writeFileSync(file, text);
    console.log('wrote', path.relative(path.join(__dirname, '..', '..'), file), text.length, 'bytes');
}

write('RiseSetReference.inc', riseSetTable());
write('MoonPhaseReference.inc', moonPhaseTable());
