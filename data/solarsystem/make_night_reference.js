#!/usr/bin/env node
// Writes observing/tests/NightReference.inc from the astronomy-engine package (Don Cross, MIT
// licence), an implementation independent of the program's: the nights of visibility planning at
// six places from the equator to beyond the polar circles, with midnight sun, polar night and its
// first night, and the Moon rising or setting in the dark.
//
// Per night (day 1 is the local date on which the evening falls, hours from its local midnight):
//   - sunset of day 1 and sunrise of day 2 (the Sun's centre at -0.8333 degree), the end of evening
//     and the start of morning astronomical twilight (-18 degrees), chosen as the planner does;
//   - the moonless dark interval, found by sampling the Sun's and the Moon's topocentric
//     altitudes every 30 s from noon to noon: dark where the Sun's centre is below -18 degrees and
//     the Moon's upper limb below the refracted horizon (centre + semi-diameter below -34');
//     its start and end are the midpoints between the last light and first dark samples; the
//     number of separate dark runs is listed too;
//   - the brightest level of day 1 from the Sun's highest altitude in its morning (midnight to
//     noon) and the darkest from its lowest in its evening (noon to midnight): 0 at or above
//     -0.8333, 1 down to -6, 2 to -12, 3 to -18, 4 below;
//   - the Moon's topocentric altitude without refraction at the 25 whole hours from local noon of
//     day 1 to local noon of day 2 (the test applies the planner's refraction rule to it).
//
// Run with the package installed in a scratch folder outside the repository:
//   (mkdir -p /tmp/ae && cd /tmp/ae && npm install astronomy-engine)
//   NODE_PATH=/tmp/ae/node_modules node make_night_reference.js
'use strict';
const fs = require('fs');
const path = require('path');
const Astronomy = require('astronomy-engine');

const OUT = path.join(__dirname, '..', '..', 'observing', 'tests', 'NightReference.inc');
const VERSION = JSON.parse(
    fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'), 'utf8')).version;
const NO_EVENT = -999;
const MOON_RADIUS_KM = 1737.4;
const KM_PER_AU = 149597870.7;

// name, latitude, longitude (degrees, east positive), zone (minutes ahead of UT).
const SITES = [
    ['Quito', -0.1807, -78.4678, -300],
    ['Sydney', -33.8688, 151.2093, 600],
    ['Paris', 48.8566, 2.3522, 60],
    ['Tromso', 69.6492, 18.9553, 60],
    ['Longyearbyen', 78.2232, 15.6267, 60],
    ['McMurdo', -77.8463, 166.6682, 720],
];
// site, local date of day 1.
const NIGHTS = [
    [0, 2024, 3, 10],   // new Moon: the whole night dark
    [0, 2024, 3, 27],   // the Moon rises in the dark
    [1, 2024, 7, 25],   // the Moon rises in the dark
    [1, 2024, 1, 17],   // the Moon sets in the dark
    [2, 2024, 1, 20],   // the Moon sets after midnight
    [2, 2024, 3, 27],   // the Moon rises late in the evening
    [2, 2024, 6, 21],   // no astronomical darkness
    [3, 2024, 6, 21],   // midnight sun
    [3, 2024, 11, 26],  // the first night of the polar night
    [3, 2024, 12, 21],  // polar night with civil twilight at noon
    [4, 2024, 12, 21],  // polar night with nautical twilight at noon
    [4, 2024, 2, 10],   // twilight returning
    [5, 2024, 6, 21],   // southern polar night
    [5, 2024, 12, 21],  // southern midnight sun
];

function fmt(v) {
    return Number.isInteger(v) ? v.toFixed(1) : v.toPrecision(12);
}

function hoursFrom(midnight, time, lo, hi) {
    if (!time) return NO_EVENT;
    const h = (time.ut - midnight.ut) * 24;
    return h >= lo && h < hi ? h : NO_EVENT;
}

function sunAltitude(observer, time) {
    const e = Astronomy.Equator(Astronomy.Body.Sun, time, observer, true, true);
    return Astronomy.Horizon(time, observer, e.ra, e.dec).altitude;
}

function moonUpperLimb(observer, time) {
    const e = Astronomy.Equator(Astronomy.Body.Moon, time, observer, true, true);
    const sd = Math.asin(MOON_RADIUS_KM / (e.dist * KM_PER_AU)) * 180 / Math.PI;
    return Astronomy.Horizon(time, observer, e.ra, e.dec).altitude + sd;
}

function level(altitude) {
    if (altitude >= -0.8333) return 0;
    if (altitude >= -6) return 1;
    if (altitude >= -12) return 2;
    if (altitude >= -18) return 3;
    return 4;
}

function nightRow([site, y, m, d]) {
    const [, lat, lon, zone] = SITES[site];
    const observer = new Astronomy.Observer(lat, lon, 0);
    const midnight = Astronomy.MakeTime(new Date(Date.UTC(y, m - 1, d) - zone * 60000));
    const next = midnight.AddDays(1);
    const sun = Astronomy.Body.Sun;
    const search = (direction, start, altitude) => Astronomy.SearchAltitude(sun, observer, direction, start, 1, altitude);
    const sunset = hoursFrom(midnight, search(-1, midnight, -0.8333), 0, 24);
    const sunrise2 = hoursFrom(next, search(+1, next, -0.8333), 0, 24);
    const m1 = hoursFrom(midnight, search(+1, midnight, -18), 0, 24);
    const e1 = hoursFrom(midnight, search(-1, midnight, -18), 0, 24);
    const m2 = hoursFrom(next, search(+1, next, -18), 0, 24);
    const e2 = hoursFrom(next, search(-1, next, -18), 0, 24);
    const lastMinute = 23.99965277777778;
    let twilightEnd = NO_EVENT;
    if (e1 >= 0 && e1 < lastMinute && e1 > m1) twilightEnd = e1;
    else if (e2 >= 0 && m2 >= 0 && m2 < lastMinute && e2 < m2) twilightEnd = e2;

    // The dark interval by sampling, noon to noon.
    const step = 30 / 3600;
    let darkStart = NO_EVENT, darkEnd = NO_EVENT, runs = 0, previous = false;
    for (let h = 12; h <= 36 + 1e-9; h += step) {
        const t = midnight.AddDays(h / 24);
        const dark = sunAltitude(observer, t) < -18 && moonUpperLimb(observer, t) < -34 / 60;
        if (dark && !previous) {
            ++runs;
            if (darkStart === NO_EVENT) darkStart = h === 12 ? 12 : h - step / 2;
        }
        if (!dark && previous) darkEnd = h - step / 2;
        previous = dark;
    }
    if (previous) darkEnd = 36;

    // The levels from the Sun's extreme altitudes, every 2 minutes.
    let highest = -90, lowest = 90;
    for (let h = 0; h <= 24 + 1e-9; h += 2 / 60) {
        const a = sunAltitude(observer, midnight.AddDays(h / 24));
        if (h <= 12) highest = Math.max(highest, a);
        if (h >= 12) lowest = Math.min(lowest, a);
    }

    const moon = [];
    for (let i = 0; i <= 24; ++i) {
        const t = midnight.AddDays((12 + i) / 24);
        const e = Astronomy.Equator(Astronomy.Body.Moon, t, observer, true, true);
        moon.push(Astronomy.Horizon(t, observer, e.ra, e.dec).altitude);
    }
    return [site, y, m, d, sunset, twilightEnd, m2, sunrise2, darkStart, darkEnd, runs, level(highest),
            level(lowest), ...moon];
}

const siteRows = SITES.map(([name, lat, lon, zone]) => `    {${fmt(lat)}, ${fmt(lon)}, ${fmt(zone)}},  // ${name}`);
const rows = NIGHTS.map(nightRow);
fs.writeFileSync(OUT, `// Generated by data/solarsystem/make_night_reference.js from astronomy-engine ${VERSION}: do not edit.

// {latitude (deg), longitude (deg, east positive), zone (minutes ahead of UT)}.
constexpr double kNightSites[][3] = {
${siteRows.join('\n')}
};

// {site, year, month, day of day 1 (local), sunset of day 1, end of evening astronomical twilight,
// start of morning astronomical twilight of day 2, sunrise of day 2, start and end of the moonless
// dark interval (night axis 12..36), the number of separate dark runs, the brightest and the
// darkest level, then the Moon's altitude without refraction (degrees) at the hours 12..36}: event hours
// from the local midnight that begins their day, -999 none.
constexpr double kNightReference[][38] = {
${rows.map((r) => '    {' + r.map(fmt).join(', ') + '},').join('\n')}
};
`);
