// Makes world/tests/EclipseSearchReference.inc: the eclipses of 1901-2100 seen from three places
// on different continents, from the npm package astronomy-engine (MIT licence), offline:
//
//   (cd /tmp/scratch && npm install astronomy-engine@2.1.19)
//   NODE_PATH=/tmp/scratch/node_modules node make_search_reference.mjs > ../../world/tests/EclipseSearchReference.inc
//
// Solar: astronomy-engine's local eclipse search (every eclipse it finds, with the Sun's
// unrefracted altitude at first contact, maximum and last contact, and the magnitude at maximum
// from the topocentric Sun and Moon). Lunar: astronomy-engine's lunar eclipse search for the
// eclipses, the contacts under the program's shadow rule (the Moon's parallax x 0.99834, both
// radii x 1.02) solved on astronomy-engine's Sun and Moon, and the Moon's refracted topocentric
// altitude at each. astronomy-engine runs with the program's Delta T (program_time.mjs), so the
// local circumstances see the Earth turned as the program turns it; times are Julian dates in
// dynamical time (TT).
import { createRequire } from 'module';
const require = createRequire(import.meta.url);
const A = require('astronomy-engine');
import { deltaT } from './program_time.mjs';

const JD2000 = 2451545.0;
const KM_PER_AU = A.KM_PER_AU;
const ARCSEC = 180 * 3600 / Math.PI;
const RE = 6378.14;
const places = [['London', 51.5074, -0.1278], ['Sydney', -33.8688, 151.2093], ['Buenos Aires', -34.6037, -58.3816]];
const start = new Date(Date.UTC(1901, 0, 1)), end = new Date(Date.UTC(2101, 0, 1));
// One Delta T on both sides: the program's.
A.SetDeltaTFunction((ut) => deltaT(ut + JD2000));
const fmt = (v) => Number(v.toPrecision(12)).toString();

function timeTT(jdTT) {
  let t = A.MakeTime(jdTT - JD2000);
  for (let i = 0; i < 3; ++i) t = A.MakeTime(t.ut + (jdTT - JD2000 - t.tt));
  return t;
}
function separation(a, b) {
  const ra1 = a.ra * Math.PI / 12, d1 = a.dec * Math.PI / 180, ra2 = b.ra * Math.PI / 12, d2 = b.dec * Math.PI / 180;
  const c = Math.sin(d1) * Math.sin(d2) + Math.cos(d1) * Math.cos(d2) * Math.cos(ra1 - ra2);
  return Math.acos(Math.min(1, Math.max(-1, c)));
}

const rows = [];
for (let p = 0; p < places.length; ++p) {
  const [name, lat, lon] = places[p];
  const obs = new A.Observer(lat, lon, 0);
  const sunAlt = (t) => {
    const e = A.Equator(A.Body.Sun, t, obs, true, true);
    return A.Horizon(t, obs, e.ra, e.dec).altitude;
  };
  let e = A.SearchLocalSolarEclipse(start, obs);
  while (e.peak.time.date < end) {
    const t = e.peak.time;
    const sun = A.Equator(A.Body.Sun, t, obs, true, true), moon = A.Equator(A.Body.Moon, t, obs, true, true);
    const sd = Math.asin(695700 / (sun.dist * KM_PER_AU)), md = Math.asin(1737.4 / (moon.dist * KM_PER_AU));
    const magnitude = (sd + md - separation(sun, moon)) / (2 * sd);
    const kind = { partial: 'P', annular: 'A', total: 'T' }[e.kind];
    rows.push(`    {${p}, 1, '${kind}', ${fmt(t.tt + JD2000)}, ${fmt(magnitude)}, ` +
      `{${[sunAlt(e.partial_begin.time), sunAlt(t), sunAlt(e.partial_end.time)].map(fmt).join(', ')}}},`);
    e = A.NextLocalSolarEclipse(t, obs);
  }
}

// The program's shadow rule on astronomy-engine's Sun and Moon.
function shadowAt(jdTT) {
  const t = timeTT(jdTT);
  const rot = A.Rotation_EQJ_EQD(t);
  const sun = A.EquatorFromVector(A.RotateVector(rot, A.GeoVector(A.Body.Sun, t, true)));
  const moon = A.EquatorFromVector(A.RotateVector(rot, A.GeoMoon(t)));
  const sunKm = sun.dist * KM_PER_AU, moonKm = moon.dist * KM_PER_AU;
  const sunPar = Math.asin(RE / sunKm) * ARCSEC, sunSD = Math.asin(696000 / sunKm) * ARCSEC;
  const moonPar = Math.asin(RE / moonKm) * ARCSEC, moonSD = 1737.9 / moonKm * ARCSEC;
  const sra = sun.ra * Math.PI / 12, sdec = sun.dec * Math.PI / 180, mra = moon.ra * Math.PI / 12, mdec = moon.dec * Math.PI / 180;
  const a0 = sra + Math.PI, d0 = -sdec;
  const x = Math.sin(mra - a0) * Math.cos(mdec) * ARCSEC;
  const y = (Math.cos(d0) * Math.sin(mdec) - Math.cos(mra - a0) * Math.sin(d0) * Math.cos(mdec)) * ARCSEC;
  const par = 0.99834 * moonPar;
  const rp = 1.02 * (par + sunPar + sunSD), ru = 1.02 * (par + sunPar - sunSD);
  return { m: Math.hypot(x, y), s: moonSD, radii: [rp + moonSD, ru + moonSD, ru - moonSD], rp, ru };
}
function bisect(f, a, b) {
  let fa = f(a);
  for (let i = 0; i < 40; ++i) {
    const c = (a + b) / 2, fc = f(c);
    if ((fc < 0) === (fa < 0)) { a = c; fa = fc; } else b = c;
  }
  return (a + b) / 2;
}

let l = A.SearchLunarEclipse(start);
while (l.peak.date < end) {
  let a = l.peak.tt + JD2000 - 2 / 24, b = l.peak.tt + JD2000 + 2 / 24;
  const gr = (Math.sqrt(5) - 1) / 2;
  for (let i = 0; i < 45; ++i) {
    const c = b - gr * (b - a), d = a + gr * (b - a);
    if (shadowAt(c).m < shadowAt(d).m) b = d; else a = c;
  }
  const tg = (a + b) / 2, g = shadowAt(tg);
  const type = g.m < g.radii[2] ? 3 : g.m < g.radii[1] ? 2 : g.m < g.radii[0] ? 1 : 0;
  if (type > 0) {
    // Greatest, P1, P4, U1, U4, U2, U3 (0 = none).
    const times = [tg];
    for (let r = 0; r < 3; ++r) {
      if (g.m >= g.radii[r]) { times.push(0, 0); continue; }
      const f = (jd) => { const s = shadowAt(jd); return s.m - s.radii[r]; };
      times.push(bisect(f, tg - 5 / 24, tg), bisect(f, tg, tg + 5 / 24));
    }
    const umbral = (g.ru + g.s - g.m) / (2 * g.s), penumbral = (g.rp + g.s - g.m) / (2 * g.s);
    const letter = type === 3 ? 'T' : type === 2 ? 'P' : 'N';
    for (let p = 0; p < places.length; ++p) {
      const [, lat, lon] = places[p];
      const obs = new A.Observer(lat, lon, 0);
      const alts = times.map((jd) => {
        if (!jd) return -99;
        const t = timeTT(jd);
        const e = A.Equator(A.Body.Moon, t, obs, true, true);
        return A.Horizon(t, obs, e.ra, e.dec, 'normal').altitude;
      });
      rows.push(`    {${p}, 0, '${letter}', ${fmt(tg)}, ${fmt(type === 1 ? penumbral : umbral)}, ` +
        `{${alts.map(fmt).join(', ')}}},`);
    }
  }
  l = A.NextLunarEclipse(l.peak);
}

console.log('// Generated by data/eclipses/make_search_reference.mjs from astronomy-engine: do not edit.');
console.log('// Places: ' + places.map(([n, la, lo]) => `${n} (${la}, ${lo})`).join(', ') + '.');
console.log('// {place, solar, type letter, greatest eclipse (JD TT), magnitude,');
console.log('//  solar: the Sun\'s unrefracted altitude at C1, maximum, C4 (degrees);');
console.log('//  lunar: the Moon\'s refracted altitude at greatest, P1, P4, U1, U4, U2, U3 (-99 = none)}');
console.log('constexpr RefSearchPlace kRefSearchPlaces[] = {' + places.map(([n, la, lo]) => `{"${n}", ${la}, ${lo}}`).join(', ') + '};');
console.log('constexpr RefSearchEclipse kRefSearchEclipses[] = {');
for (const r of rows) console.log(r);
console.log('};');
