// Makes info/tests/EventReference.inc: reference events for the event search from the npm package
// astronomy-engine (MIT licence), an independent implementation of the Sun, the Moon, the planets
// and their events. Run offline from a scratch folder that has the package:
//
//   (cd /tmp/scratch && npm install astronomy-engine@2.1.19)
//   NODE_PATH=/tmp/scratch/node_modules node make_reference.mjs > ../../info/tests/EventReference.inc
//
// Each case names a search as the program sets it up (event type, bodies, start date at 0 h TT,
// length, step) and the events astronomy-engine finds inside that period, as Julian dates in TT
// with the value the event carries where the tests compare one (separation in arcseconds, the
// Moon's distance in km). Where astronomy-engine has a search of its own it is used
// (SearchMoonQuarter, Seasons, SearchMaxElongation, SearchLunarApsis, SearchPlanetApsis);
// elsewhere its general root finder runs on the program's definitions: apparent geocentric
// places of date (GeoVector with aberration, rotated to the true equator of date), ecliptic
// longitudes from them on the mean obliquity of date (Meeus 22.2), right ascensions, separations
// and distances.
import { createRequire } from 'module';
const require = createRequire(import.meta.url);
const A = require('astronomy-engine');
const fs = require('fs');
const path = require('path');
const VERSION = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

const JD2000 = 2451545.0;
const ARCSEC = 180 * 3600 / Math.PI;
const B = A.Body;

// An AstroTime at a TT Julian date (MakeTime takes UT: iterate on Delta T).
function timeTT(jdTT) {
  let t = A.MakeTime(jdTT - JD2000);
  for (let i = 0; i < 5; ++i) t = A.MakeTime(t.ut + (jdTT - JD2000 - t.tt));
  return t;
}
const jdTT = (t) => t.tt + JD2000;

function meanObliquity(t) {
  const T = t.tt / 36525;
  return (84381.448 - 46.8150 * T - 0.00059 * T * T + 0.001813 * T * T * T) / 3600 * Math.PI / 180;
}

// Apparent geocentric vector of date (true equator and equinox), AU.
function vectorOfDate(body, t) {
  const v = A.GeoVector(body, t, true);
  return A.RotateVector(A.Rotation_EQJ_EQD(t), v);
}
function raDec(body, t) {
  const v = vectorOfDate(body, t);
  const r = Math.hypot(v.x, v.y, v.z);
  return { ra: Math.atan2(v.y, v.x), dec: Math.asin(v.z / r), dist: r };
}
function longitude(body, t) {
  const { ra, dec } = raDec(body, t);
  const e = meanObliquity(t);
  return Math.atan2(Math.sin(ra) * Math.cos(e) + Math.tan(dec) * Math.sin(e), Math.cos(ra));
}
const wrap = (a) => { while (a <= -Math.PI) a += 2 * Math.PI; while (a > Math.PI) a -= 2 * Math.PI; return a; };
function separation(b1, b2, t) {
  const u = vectorOfDate(b1, t), v = vectorOfDate(b2, t);
  const c = (u.x * v.x + u.y * v.y + u.z * v.z) / (Math.hypot(u.x, u.y, u.z) * Math.hypot(v.x, v.y, v.z));
  return Math.acos(Math.max(-1, Math.min(1, c)));
}

// Zeros of f (a sign change with a small jump) between jd0 and jd1 by steps of dt, refined by
// astronomy-engine's Search.
function zeros(f, jd0, jd1, dt, maxJump = 1.0) {
  const out = [];
  let a = jd0, fa = f(timeTT(a));
  for (let b = jd0 + dt; b <= jd1 + 1e-9; b += dt) {
    const fb = f(timeTT(b));
    if (fa * fb < 0 && Math.abs(fb - fa) < maxJump) {
      // Search refuses tolerances much below a second on some brackets; a second is far inside
      // the tests' tolerances. Bisection is the fallback.
      const r = A.Search(f, timeTT(a), timeTT(b), { dt_tolerance_seconds: 1 });
      if (r) {
        out.push(jdTT(r));
      } else {
        let lo = a, hi = b, flo = fa;
        while (hi - lo > 1e-6) {
          const mid = (lo + hi) / 2, fm = f(timeTT(mid));
          if (flo * fm <= 0) hi = mid; else { lo = mid; flo = fm; }
        }
        out.push((lo + hi) / 2);
      }
    }
    a = b; fa = fb;
  }
  return out;
}
// Extremes of g found as zeros of its numerical derivative.
function extremes(g, jd0, jd1, dt, h) {
  return zeros((t) => g(timeTT(jdTT(t) + h)) - g(timeTT(jdTT(t) - h)), jd0, jd1, dt);
}

const cases = [];
function add(name, type, b1, b2, y, m, d, years, days, stepDays, stepHours, events, values = []) {
  const jd0 = jdOfDate(y, m, d);
  const jd1 = jd0 + Math.trunc(years * 365.25 + days);
  const inside = events.map((e, i) => [e, values[i]]).filter(([e]) => e > jd0 + 1 && e < jd1 - 1);
  cases.push({ name, type, b1, b2, y, m, d, years, days, stepDays, stepHours, inside });
}
function jdOfDate(y, m, d) {
  // Gregorian calendar date at 0 h as a Julian date (Meeus 7.1).
  if (m <= 2) { y -= 1; m += 12; }
  const a = Math.floor(y / 100), b = 2 - a + Math.floor(a / 4);
  return Math.floor(365.25 * (y + 4716)) + Math.floor(30.6001 * (m + 1)) + d + b - 1524.5;
}
const span = (y, m, d, years, days) => { const jd0 = jdOfDate(y, m, d); return [jd0, jd0 + Math.trunc(years * 365.25 + days)]; };
const bodyIndex = { Moon: 0, Mercury: 1, Venus: 2, Sun: 3, Mars: 4, Jupiter: 5, Saturn: 6 };

// Moon phases 2000-2030 at a 1-day step, and 2000-2001 at a 3-hour step: the Moon's apparent
// longitude less the Sun's at 0, 90, 180 and 270 degrees. (SearchMoonQuarter takes both
// longitudes without aberration, which puts every phase some 40 s later than the apparent
// longitudes do; the quarters it finds serve as brackets.)
{
  const [jd0, jd1] = span(2000, 1, 1, 31, 0);
  const ev = [];
  let q = A.SearchMoonQuarter(timeTT(jd0 - 2));
  while (jdTT(q.time) < jd1 + 2) {
    const target = q.quarter * Math.PI / 2;
    const f = (t) => wrap(longitude(B.Moon, t) - longitude(B.Sun, t) - target);
    const found = zeros(f, jdTT(q.time) - 0.25, jdTT(q.time) + 0.25, 0.5);
    if (found.length !== 1) throw new Error('no phase near ' + jdTT(q.time));
    ev.push(found[0]);
    q = A.NextMoonQuarter(q);
  }
  add('Moon phases 2000-2030, 1-day step', 11, 0, 0, 2000, 1, 1, 31, 0, 1, 0, ev);
  add('Moon phases 2000-2001, 3-hour step', 11, 0, 0, 2000, 1, 1, 2, 0, 0, 3, ev.filter((e) => e < jdOfDate(2002, 1, 1)));
}
// Equinoxes and solstices 1950-2050.
{
  const ev = [];
  for (let y = 1950; y <= 2050; ++y) {
    const s = A.Seasons(y);
    ev.push(jdTT(s.mar_equinox), jdTT(s.jun_solstice), jdTT(s.sep_equinox), jdTT(s.dec_solstice));
  }
  add('Equinoxes and solstices 1950-2050, 1-day step', 7, 0, 0, 1950, 1, 1, 101, 0, 1, 0, ev);
}
// Conjunctions in longitude and in right ascension.
function conjunctions(name, type, b1, b2, y, m, d, years, days, stepDays, stepHours) {
  const [jd0, jd1] = span(y, m, d, years, days);
  const f = type === 0 ? (t) => wrap(longitude(B[b1], t) - longitude(B[b2], t))
                       : (t) => wrap(raDec(B[b1], t).ra - raDec(B[b2], t).ra);
  const ev = zeros(f, jd0 - 1, jd1 + 1, 0.5);
  add(name, type, bodyIndex[b1], bodyIndex[b2], y, m, d, years, days, stepDays, stepHours, ev,
      ev.map((e) => separation(B[b1], B[b2], timeTT(e)) * ARCSEC));
}
conjunctions('Venus-Sun in longitude 2019-2022 (inferior and superior)', 0, 'Venus', 'Sun', 2019, 1, 1, 3, 0, 1, 0);
conjunctions('Venus-Sun in RA 2019-2022', 1, 'Venus', 'Sun', 2019, 1, 1, 3, 0, 1, 0);
conjunctions('Jupiter-Saturn in longitude 2020', 0, 'Jupiter', 'Saturn', 2020, 6, 1, 1, 0, 1, 0);
conjunctions('Jupiter-Saturn in RA 2020', 1, 'Jupiter', 'Saturn', 2020, 6, 1, 1, 0, 1, 0);
conjunctions('Mars-Jupiter in longitude 2018-2024', 0, 'Mars', 'Jupiter', 2018, 1, 1, 6, 0, 1, 0);
conjunctions('Venus-Sun in longitude 2020, 3-hour step', 0, 'Venus', 'Sun', 2020, 1, 1, 1, 0, 0, 3);
// Oppositions in longitude (the planet 180 degrees from the Sun).
function oppositions(name, b1, y, years) {
  const [jd0, jd1] = span(y, 1, 1, years, 0);
  const ev = zeros((t) => wrap(longitude(B[b1], t) - longitude(B.Sun, t) - Math.PI), jd0 - 1, jd1 + 1, 0.5);
  add(name, 4, bodyIndex[b1], 3, y, 1, 1, years, 0, 1, 0, ev);
}
oppositions('Mars oppositions 2000-2030', 'Mars', 2000, 30);
oppositions('Jupiter oppositions 2000-2030', 'Jupiter', 2000, 30);
oppositions('Saturn oppositions 2000-2030', 'Saturn', 2000, 30);
// Greatest elongations of Mercury and Venus (astronomy-engine's search).
function elongations(name, b1, y, years) {
  const [jd0, jd1] = span(y, 1, 1, years, 0);
  const ev = [];
  let t = timeTT(jd0 - 1);
  for (;;) {
    const e = A.SearchMaxElongation(B[b1], t);
    if (jdTT(e.time) > jd1 + 1) break;
    ev.push(jdTT(e.time));
    t = timeTT(jdTT(e.time) + 10);
  }
  add(name, 6, bodyIndex[b1], 3, y, 1, 1, years, 0, 1, 0, ev);
}
elongations('Mercury greatest elongations 2020-2023', 'Mercury', 2020, 3);
elongations('Venus greatest elongations 2015-2025', 'Venus', 2015, 10);
// Lunar perigees and apogees with the Moon's distance.
{
  const [jd0, jd1] = span(2020, 1, 1, 3, 0);
  const per = [], perKm = [], apo = [], apoKm = [];
  let a = A.SearchLunarApsis(timeTT(jd0 - 1));
  while (jdTT(a.time) < jd1 + 1) {
    (a.kind === 0 ? per : apo).push(jdTT(a.time));
    (a.kind === 0 ? perKm : apoKm).push(a.dist_km);
    a = A.NextLunarApsis(a);
  }
  add('Lunar perigees 2020-2022', 3, 0, 0, 2020, 1, 1, 3, 0, 1, 0, per, perKm);
  add('Lunar apogees 2020-2022', 8, 0, 0, 2020, 1, 1, 3, 0, 1, 0, apo, apoKm);
}
// Perihelion and aphelion of Mars (heliocentric distance).
{
  const [jd0, jd1] = span(2018, 1, 1, 8, 0);
  const ev = [];
  let a = A.SearchPlanetApsis(B.Mars, timeTT(jd0 - 1));
  while (jdTT(a.time) < jd1 + 1) { ev.push(jdTT(a.time)); a = A.NextPlanetApsis(B.Mars, a); }
  add('Mars perihelia and aphelia 2018-2025', 15, 4, 0, 2018, 1, 1, 8, 0, 1, 0, ev);
}
// Stations of Mars in longitude and the Moon's declination extremes.
{
  const [jd0, jd1] = span(2018, 1, 1, 8, 0);
  const ev = extremes((t) => longitude(B.Mars, t), jd0 - 1, jd1 + 1, 1, 0.5);
  add('Mars stationary in longitude 2018-2025', 12, 4, 0, 2018, 1, 1, 8, 0, 1, 0, ev);
}
{
  const [jd0, jd1] = span(2020, 1, 1, 2, 0);
  const ev = extremes((t) => raDec(B.Moon, t).dec, jd0 - 1, jd1 + 1, 0.25, 1 / 24);
  add("Moon's declination extremes 2020-2021", 14, 0, 0, 2020, 1, 1, 2, 0, 1, 0, ev);
}
// The least separation of Jupiter and Saturn in 2020 (about 6 arcminutes on December 21).
{
  const [jd0, jd1] = span(2020, 6, 1, 1, 0);
  const sep = (t) => separation(B.Jupiter, B.Saturn, t);
  const ev = extremes(sep, jd0 - 1, jd1 + 1, 1, 0.5).filter((e) => sep(timeTT(e - 1)) > sep(timeTT(e)));
  add('Jupiter-Saturn least separation 2020', 2, 5, 6, 2020, 6, 1, 1, 0, 1, 0, ev,
      ev.map((e) => separation(B.Jupiter, B.Saturn, timeTT(e)) * ARCSEC));
}

const fmt = (v) => Number(v.toPrecision(15)).toString();
const lines = [];
lines.push(`// Made by data/events/make_reference.mjs with astronomy-engine ${VERSION}; do not edit.`);
lines.push('// {name, type, first body, second body, start year, month, day, years, days, step days, step hours,');
lines.push('//  {{Julian date TT, value (separation arcseconds, distance km, or 0)}, ...}}');
for (const c of cases) {
  lines.push(`{"${c.name}", ${c.type}, ${c.b1}, ${c.b2}, ${c.y}, ${c.m}, ${c.d}, ${c.years}, ${c.days}, ${c.stepDays}, ${c.stepHours},`);
  lines.push('  {' + c.inside.map(([e, v]) => `{${fmt(e)}, ${v === undefined ? 0 : fmt(v)}}`).join(',\n   ') + '}},');
}
console.log(lines.join('\n'));
