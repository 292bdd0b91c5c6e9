// Makes world/tests/EclipseReference.inc: reference values for the eclipse engines from the npm
// package astronomy-engine (MIT licence), an independent implementation of the Sun, the Moon and
// eclipse geometry. Run offline from a scratch folder that has the package:
//
//   (cd /tmp/scratch && npm install astronomy-engine@2.1.19)
//   NODE_PATH=/tmp/scratch/node_modules node make_reference.mjs > ../../world/tests/EclipseReference.inc
//
// What it writes, per eclipse:
// - the list entry the program would hold (greatest eclipse in UT, cut to the minute) and
//   astronomy-engine's Delta T there;
// - the Sun and Moon that astronomy-engine's eclipse searches use (the Sun corrected for light
//   time and aberration, the Moon geometric), as geocentric places of date every 15 minutes
//   around the list time, so the engines can be run on the same bodies;
// - solar eclipses: astronomy-engine's local circumstances at a few places (contacts, maximum),
//   with the Sun's unrefracted altitude, the magnitude at maximum and the Moon's position angle
//   from the topocentric Sun and Moon;
// - lunar eclipses: astronomy-engine's own search (kind, peak, semi-durations; its shadow is the
//   Earth's mean radius plus 88 km of atmosphere), and the same eclipse under the program's
//   shadow rule (parallax x 0.99834, radii x 1.02) solved here by bisection on these bodies.
import { createRequire } from 'module';
const require = createRequire(import.meta.url);
const A = require('astronomy-engine');
const fs = require('fs');
const path = require('path');
const VERSION = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

const JD2000 = 2451545.0;
const KM_PER_AU = A.KM_PER_AU;
const EARTH_EQ_KM = 6378.14;
const SUN_RADIUS_KM = 696000.0;   // Sun's semi-diameter 959.63" at 1 AU
const MOON_SD_KM = 1737.9;        // Moon's semi-diameter 358473400/distance arcseconds (Meeus ch. 47)
const ARCSEC = 180 * 3600 / Math.PI;

const jdOf = (t) => t.ut + JD2000;
const fmt = (v) => (Number.isFinite(v) ? Number(v.toPrecision(15)).toString() : 'kNaN');

// Geocentric places of date of the Sun (light time and aberration) and the Moon (geometric).
function places(jdTT) {
  // AstroTime from TT: find ut with tt = given by iterating Delta T.
  let t = A.MakeTime(jdTT - JD2000);
  t = A.MakeTime(t.ut - (t.tt - t.ut));
  for (let i = 0; i < 3; ++i) t = A.MakeTime(t.ut + (jdTT - JD2000 - t.tt));
  const rot = A.Rotation_EQJ_EQD(t);
  const sun = A.EquatorFromVector(A.RotateVector(rot, A.GeoVector(A.Body.Sun, t, true)));
  const moon = A.EquatorFromVector(A.RotateVector(rot, A.GeoMoon(t)));
  const sunKm = sun.dist * KM_PER_AU, moonKm = moon.dist * KM_PER_AU;
  return {
    sunRa: sun.ra * Math.PI / 12, sunDec: sun.dec * Math.PI / 180, sunDist: sun.dist,
    sunPar: Math.asin(EARTH_EQ_KM / sunKm) * ARCSEC, sunSD: Math.asin(SUN_RADIUS_KM / sunKm) * ARCSEC,
    moonRa: moon.ra * Math.PI / 12, moonDec: moon.dec * Math.PI / 180,
    moonPar: Math.asin(EARTH_EQ_KM / moonKm) * ARCSEC, moonSD: MOON_SD_KM / moonKm * ARCSEC,
  };
}

function listEntry(peak) {
  const d = peak.date;
  const minute = Math.floor(d.getTime() / 60000) * 60000;
  const m = new Date(minute);
  const t = A.MakeTime(m);
  return { y: m.getUTCFullYear(), mo: m.getUTCMonth() + 1, d: m.getUTCDate(), h: m.getUTCHours(),
           mi: m.getUTCMinutes(), jdUT: jdOf(t), deltaT: (t.tt - t.ut) * 86400 };
}

const placeRows = [];
function addPlaces(jd0TT, halfSteps) {
  const first = placeRows.length;
  for (let i = -halfSteps; i <= halfSteps; ++i) {
    const p = places(jd0TT + i / 96);
    placeRows.push([p.sunRa, p.sunDec, p.sunDist, p.sunPar, p.sunSD, p.moonRa, p.moonDec, p.moonPar, p.moonSD]);
  }
  return first;
}

function separation(a, b) {  // equatorial coordinates (hours, degrees) -> radians
  const ra1 = a.ra * Math.PI / 12, d1 = a.dec * Math.PI / 180, ra2 = b.ra * Math.PI / 12, d2 = b.dec * Math.PI / 180;
  const c = Math.sin(d1) * Math.sin(d2) + Math.cos(d1) * Math.cos(d2) * Math.cos(ra1 - ra2);
  return Math.acos(Math.min(1, Math.max(-1, c)));
}

// The Moon's centre seen from the Sun's centre, from north through east, degrees.
function positionAngle(sun, moon) {
  const as = sun.ra * Math.PI / 12, ds = sun.dec * Math.PI / 180, am = moon.ra * Math.PI / 12, dm = moon.dec * Math.PI / 180;
  const p = Math.atan2(Math.sin(am - as) * Math.cos(dm), Math.cos(ds) * Math.sin(dm) - Math.sin(ds) * Math.cos(dm) * Math.cos(am - as));
  return ((p * 180 / Math.PI) % 360 + 360) % 360;
}

function topocentric(t, obs) {
  const sun = A.Equator(A.Body.Sun, t, obs, true, true);
  const moon = A.Equator(A.Body.Moon, t, obs, true, true);
  const hor = A.Horizon(t, obs, sun.ra, sun.dec);
  return { sun, moon, alt: hor.altitude };
}

// ---- Solar eclipses ----
const solar = [
  ['1919 May 29 (total)', '1919-05-20', [['Principe', 1.6130, 7.4050], ['Sobral', -3.6891, -40.3497]]],
  ['1993 May 21 (partial)', '1993-05-15', [['Oslo', 59.9139, 10.7522]]],
  ['1999 Aug 11 (total)', '1999-08-05', [['Munich', 48.1351, 11.5820], ['Paris', 48.8566, 2.3522], ['Bucharest', 44.4268, 26.1025]]],
  ['2009 Jul 22 (total)', '2009-07-15', [['Shanghai', 31.2304, 121.4737], ['Tokyo', 35.6762, 139.6503]]],
  ['2012 May 20 (annular)', '2012-05-15', [['Tokyo', 35.6762, 139.6503], ['Albuquerque', 35.0844, -106.6504]]],
  ['2017 Aug 21 (total)', '2017-08-15', [['Madras OR', 44.6335, -121.1295], ['Nashville', 36.1627, -86.7816],
     ['Charleston', 32.7765, -79.9311], ['New York', 40.7128, -74.0060], ['London', 51.5074, -0.1278]]],
  ['2021 Jun 10 (annular)', '2021-06-05', [['Qaanaaq', 77.4670, -69.2285], ['London', 51.5074, -0.1278]]],
  ['2023 Apr 20 (hybrid)', '2023-04-15', [['Exmouth', -21.9323, 114.1276], ['Perth', -31.9505, 115.8605]]],
  ['2023 Oct 14 (annular)', '2023-10-10', [['Albuquerque', 35.0844, -106.6504], ['Mexico City', 19.4326, -99.1332]]],
  ['2024 Apr 08 (total)', '2024-04-01', [['Mazatlan', 23.2494, -106.4111], ['Dallas', 32.7767, -96.7970],
     ['Indianapolis', 39.7684, -86.1581], ['Los Angeles', 34.0522, -118.2437]]],
];

const out = [];
out.push('// Generated by data/eclipses/make_reference.mjs from astronomy-engine ' + VERSION + ': do not edit.');
out.push('');
const solarRows = [], localRows = [];
for (const [name, start, sites] of solar) {
  const g = A.SearchGlobalSolarEclipse(new Date(start + 'T00:00:00Z'));
  const e = listEntry(g.peak);
  const jd0TT = e.jdUT + e.deltaT / 86400;
  const first = addPlaces(jd0TT, 28);
  const kindLetter = { partial: 'P', annular: 'A', total: 'T' }[g.kind];
  solarRows.push(`    {"${name}", ${e.y}, ${e.mo}, ${e.d}, ${e.h}, ${e.mi}, '${kindLetter}', ${fmt(e.deltaT)}, ${fmt(jd0TT)}, ${first}, ${fmt(jdOf(g.peak))}},`);
  for (const [site, lat, lon] of sites) {
    const obs = new A.Observer(lat, lon, 0);
    const l = A.SearchLocalSolarEclipse(g.peak.AddDays(-1), obs);
    if (Math.abs(l.peak.time.ut - g.peak.ut) > 0.5) throw new Error(`${site}: no eclipse near ${name}`);
    const events = [l.peak, l.partial_begin, l.total_begin, l.total_end, l.partial_end];
    const times = [], alts = [], pas = [];
    for (const ev of events) {
      if (!ev) { times.push(0); alts.push(0); pas.push(0); continue; }
      const tc = topocentric(ev.time, obs);
      times.push(jdOf(ev.time)); alts.push(tc.alt); pas.push(positionAngle(tc.sun, tc.moon));
    }
    const tp = topocentric(l.peak.time, obs);
    const sunSD = Math.asin(695700.0 / (tp.sun.dist * KM_PER_AU)), moonSD = Math.asin(1737.4 / (tp.moon.dist * KM_PER_AU));
    const magnitude = (sunSD + moonSD - separation(tp.sun, tp.moon)) / (2 * sunSD);
    const kind = { partial: 'P', annular: 'A', total: 'T' }[l.kind];
    localRows.push(`    {${solarRows.length - 1}, "${site}", ${lat}, ${lon}, '${kind}', ${fmt(magnitude)},\n` +
      `     {${times.map(fmt).join(', ')}},\n     {${alts.map(fmt).join(', ')}},\n     {${pas.map(fmt).join(', ')}}},`);
  }
}

// ---- Lunar eclipses ----
const lunarStarts = ['1973-06-10', '1997-09-10', '2000-01-15', '2018-07-20', '2019-01-15', '2020-01-05',
                     '2021-05-20', '2021-11-15', '2022-11-01', '2023-05-01', '2024-09-12', '2025-03-10'];

// The program's shadow rule on the places above: the Moon's offset from the shadow centre and the
// three contact radii, arcseconds.
function shadowAt(jdTT) {
  const p = places(jdTT);
  const a0 = p.sunRa + Math.PI, d0 = -p.sunDec;
  const x = Math.sin(p.moonRa - a0) * Math.cos(p.moonDec) * ARCSEC;
  const y = (Math.cos(d0) * Math.sin(p.moonDec) - Math.cos(p.moonRa - a0) * Math.sin(d0) * Math.cos(p.moonDec)) * ARCSEC;
  const par = 0.99834 * p.moonPar;
  const rp = 1.02 * (par + p.sunPar + p.sunSD), ru = 1.02 * (par + p.sunPar - p.sunSD);
  return { m: Math.hypot(x, y), radii: [rp + p.moonSD, ru + p.moonSD, ru - p.moonSD], s: p.moonSD, rp, ru };
}

function bisect(f, a, b) {
  let fa = f(a);
  for (let i = 0; i < 60; ++i) {
    const c = (a + b) / 2, fc = f(c);
    if ((fc < 0) === (fa < 0)) { a = c; fa = fc; } else b = c;
  }
  return (a + b) / 2;
}

const lunarRows = [];
for (const start of lunarStarts) {
  const l = A.SearchLunarEclipse(new Date(start + 'T00:00:00Z'));
  const e = listEntry(l.peak);
  const jd0TT = e.jdUT + e.deltaT / 86400;
  const first = addPlaces(jd0TT, 16);
  // Greatest eclipse: golden-section search for the least m within +-2 hours.
  let a = jd0TT - 2 / 24, b = jd0TT + 2 / 24;
  const gr = (Math.sqrt(5) - 1) / 2;
  for (let i = 0; i < 80; ++i) {
    const c = b - gr * (b - a), d = a + gr * (b - a);
    if (shadowAt(c).m < shadowAt(d).m) b = d; else a = c;
  }
  const tg = (a + b) / 2, g = shadowAt(tg);
  const umbral = (g.ru + g.s - g.m) / (2 * g.s), penumbral = (g.rp + g.s - g.m) / (2 * g.s);
  const toUT = (jd) => jd - e.deltaT / 86400;
  // Contacts: m = R on either side of greatest eclipse (0 when the circle is never reached).
  const contacts = [];
  for (let r = 0; r < 3; ++r) {
    if (shadowAt(tg).m >= shadowAt(tg).radii[r]) { contacts.push(0, 0); continue; }
    const f = (jd) => shadowAt(jd).m - shadowAt(jd).radii[r];
    contacts.push(toUT(bisect(f, tg - 5 / 24, tg)), toUT(bisect(f, tg, tg + 5 / 24)));
  }
  const type = contacts[4] ? 3 : contacts[2] ? 2 : contacts[0] ? 1 : 0;
  const kind = { penumbral: 'N', partial: 'P', total: 'T' }[l.kind];
  lunarRows.push(`    {"${start}", ${e.y}, ${e.mo}, ${e.d}, ${e.h}, ${e.mi}, ${fmt(e.deltaT)}, ${fmt(jd0TT)}, ${first},\n` +
    `     '${kind}', ${fmt(jdOf(l.peak))}, ${fmt(l.sd_penum)}, ${fmt(l.sd_partial)}, ${fmt(l.sd_total)},\n` +
    `     ${type}, ${fmt(umbral)}, ${fmt(penumbral)}, {${[toUT(tg), ...contacts].map(fmt).join(', ')}}},`);
}

out.push('// Geocentric places of date every 15 minutes (rows first .. first + 56 around a solar list time,');
out.push('// first .. first + 32 around a lunar one): Sun ra, dec (rad), distance (AU), parallax and');
out.push('// semi-diameter (arcsec); Moon ra, dec (rad), parallax and semi-diameter (arcsec).');
out.push('constexpr double kRefPlaces[][9] = {');
for (const r of placeRows) out.push('    {' + r.map(fmt).join(', ') + '},');
out.push('};');
out.push('');
out.push('// {name, list entry y, m, d, h, min (UT), type, Delta T (s), list time TT, first place row,');
out.push('//  astronomy-engine global peak (JD UT)}');
out.push('constexpr RefSolarEclipse kRefSolarEclipses[] = {');
out.push(...solarRows);
out.push('};');
out.push('');
out.push('// {eclipse, place, latitude, longitude (east positive, degrees; height 0), kind at the place,');
out.push('//  magnitude at maximum, JD UT of maximum, C1, C2, C3, C4 (0 = none), the Sun\'s unrefracted');
out.push('//  altitude (degrees) and the Moon\'s position angle from the Sun (degrees) at the same instants}');
out.push('constexpr RefLocalCircumstances kRefLocalCircumstances[] = {');
out.push(...localRows);
out.push('};');
out.push('');
out.push('// {search start, list entry y, m, d, h, min (UT), Delta T (s), list time TT, first place row,');
out.push('//  astronomy-engine: kind, peak JD UT, semi-durations penumbral, partial, total (minutes);');
out.push('//  the program\'s shadow rule: type, umbral and penumbral magnitude, JD UT of greatest eclipse,');
out.push('//  P1, P4, U1, U4, U2, U3 (0 = none)}');
out.push('constexpr RefLunarEclipse kRefLunarEclipses[] = {');
out.push(...lunarRows);
out.push('};');
console.log(out.join('\n'));
