// Makes data/root/Data/solar1..5.dat and lunar1..5.dat: the solar and lunar eclipses of 2000 BC
// to 3000 AD, found with the npm package astronomy-engine (MIT licence), offline:
//
//   (cd /tmp/scratch && npm install astronomy-engine@2.1.19)
//   NODE_PATH=/tmp/scratch/node_modules node make_lists.mjs ../root/Data
//
// Each entry is 8 bytes, little-endian: int16 year (astronomical), uint8 month, day, hour, minute
// of greatest eclipse in UT, char type letter, uint8 0. Files by the entry's year: 1 up to -1000,
// 2 up to 0, 3 up to 1000, 4 up to 2000, 5 up to 3000. The dates are the program's calendar (Julian
// up to 1582 October 4, Gregorian after); the time is greatest eclipse in dynamical time turned
// into UT with the program's own Delta T (program_time.mjs, which reads the program's yearly table),
// cut to the minute.
//
// Solar letters from the Sun and Moon of astronomy-engine at greatest eclipse (the shadow axis
// nearest the Earth's centre; the Earth an ellipsoid, the Moon 1737.4 km and the Sun 696000 km):
// P unless the umbral or antumbral cone reaches the Earth, then T or A by which cone it is where it
// meets the surface; H when the central line begins or ends with the other kind than at greatest
// eclipse. Lunar letters by the program's own shadow (the Moon's parallax x 0.99834, both radii
// x 1.02, the Moon's semi-diameter 1737.9 km over its distance): N, P or T at the least distance of
// the Moon from the shadow's centre; eclipses that astronomy-engine's search finds but that miss
// this penumbra are left out.
import { createRequire } from 'module';
const require = createRequire(import.meta.url);
const A = require('astronomy-engine');
const fs = require('fs');
const path = require('path');
const here = path.dirname(new URL(import.meta.url).pathname);
const outDir = process.argv[2] || path.join(here, '../root/Data');

const JD2000 = 2451545.0;
const KM_PER_AU = A.KM_PER_AU;
const ARCSEC = 180 * 3600 / Math.PI;

import { deltaT, utOfTT } from './program_time.mjs';

// ---- The program's calendar (Meeus, Astronomical Algorithms, ch. 7) ----
function calendar(jd) {
  const x = jd + 0.5, z = Math.floor(x), f = x - z;
  let a = z;
  if (z > 2299160) { const al = Math.floor((z - 1867216.25) / 36524.25); a = z + 1 + al - Math.floor(al / 4); }
  const b = a + 1524, c = Math.floor((b - 122.1) / 365.25), d = Math.floor(365.25 * c), e = Math.floor((b - d) / 30.6001);
  const day = b - d - Math.floor(30.6001 * e) + f;
  const month = e < 14 ? e - 1 : e - 13, year = month > 2 ? c - 4716 : c - 4715;
  return { year, month, day };
}
function entryOf(jdUT) {
  const cal = calendar(jdUT);
  const minutes = Math.floor((cal.day - Math.floor(cal.day)) * 1440 + 1e-7);
  return { y: cal.year, mo: cal.month, d: Math.floor(cal.day), h: Math.floor(minutes / 60), mi: minutes % 60 };
}

// AstroTime at a dynamical-time Julian date.
function timeTT(jdTT) {
  let t = A.MakeTime(jdTT - JD2000);
  for (let i = 0; i < 3; ++i) t = A.MakeTime(t.ut + (jdTT - JD2000 - t.tt));
  return t;
}

// ---- Solar: the shadow cones against the Earth, km, the Earth's polar axis scaled to a sphere ----
const RE = 6378.14, POLAR = 6356.755, RM = 1737.4, RS = 696000;
function axisAt(t) {
  const rot = A.Rotation_EQJ_EQD(t);
  const s = A.RotateVector(rot, A.GeoVector(A.Body.Sun, t, true));
  const m = A.RotateVector(rot, A.GeoMoon(t));
  const k = KM_PER_AU, q = RE / POLAR;
  const S = [s.x * k, s.y * k, s.z * k * q], M = [m.x * k, m.y * k, m.z * k * q];
  const d = [M[0] - S[0], M[1] - S[1], M[2] - S[2]], dist = Math.hypot(...d);
  const u = d.map((v) => v / dist);
  const s0 = -(M[0] * u[0] + M[1] * u[1] + M[2] * u[2]);
  const D = Math.hypot(M[0] + s0 * u[0], M[1] + s0 * u[1], M[2] + s0 * u[2]);
  const L = dist * RM / (RS - RM);  // the umbral cone's length beyond the Moon
  return { D, s0, umbra: (s) => RM * (1 - s / L) };  // > 0 umbra (total), < 0 antumbra
}
// The cone's radius where the axis meets the surface (the axis meeting it), else at the foot.
function surfaceCone(a) {
  const s = a.D < RE ? a.s0 - Math.sqrt(RE * RE - a.D * a.D) : a.s0;
  return a.umbra(s);
}
function solarLetter(peak) {
  const a = axisAt(peak);
  const r = surfaceCone(a);
  if (a.D >= RE + Math.abs(r)) return 'P';
  const kind = r > 0 ? 'T' : 'A';
  if (a.D >= RE) return kind;
  // The ends of the central line: where the axis leaves the Earth on either side.
  for (const dir of [-1, 1]) {
    let inside = 0, outside = dir * 5 / 24;
    if (axisAt(peak.AddDays(outside)).D < RE) continue;
    for (let i = 0; i < 30; ++i) {
      const mid = (inside + outside) / 2;
      if (axisAt(peak.AddDays(mid)).D < RE) inside = mid; else outside = mid;
    }
    const end = surfaceCone(axisAt(peak.AddDays(inside)));
    if ((end > 0 ? 'T' : 'A') !== kind) return 'H';
  }
  return kind;
}

// ---- Lunar: the program's shadow rule ----
function shadowAt(jdTT) {
  const t = timeTT(jdTT);
  const rot = A.Rotation_EQJ_EQD(t);
  const sun = A.EquatorFromVector(A.RotateVector(rot, A.GeoVector(A.Body.Sun, t, true)));
  const moon = A.EquatorFromVector(A.RotateVector(rot, A.GeoMoon(t)));
  const sunKm = sun.dist * KM_PER_AU, moonKm = moon.dist * KM_PER_AU;
  const sunPar = Math.asin(RE / sunKm) * ARCSEC, sunSD = Math.asin(RS / sunKm) * ARCSEC;
  const moonPar = Math.asin(RE / moonKm) * ARCSEC, moonSD = 1737.9 / moonKm * ARCSEC;
  const sra = sun.ra * Math.PI / 12, sdec = sun.dec * Math.PI / 180, mra = moon.ra * Math.PI / 12, mdec = moon.dec * Math.PI / 180;
  const a0 = sra + Math.PI, d0 = -sdec;
  const x = Math.sin(mra - a0) * Math.cos(mdec) * ARCSEC;
  const y = (Math.cos(d0) * Math.sin(mdec) - Math.cos(mra - a0) * Math.sin(d0) * Math.cos(mdec)) * ARCSEC;
  const par = 0.99834 * moonPar;
  return { m: Math.hypot(x, y), s: moonSD, rp: 1.02 * (par + sunPar + sunSD), ru: 1.02 * (par + sunPar - sunSD) };
}
function lunarGreatest(jdTT) {
  let a = jdTT - 2 / 24, b = jdTT + 2 / 24;
  const gr = (Math.sqrt(5) - 1) / 2;
  for (let i = 0; i < 45; ++i) {
    const c = b - gr * (b - a), d = a + gr * (b - a);
    if (shadowAt(c).m < shadowAt(d).m) b = d; else a = c;
  }
  const t = (a + b) / 2, g = shadowAt(t);
  const letter = g.m < g.ru - g.s ? 'T' : g.m < g.ru + g.s ? 'P' : g.m < g.rp + g.s ? 'N' : '';
  return { jdTT: t, letter };
}

// ---- The scans ----
const FIRST_YEAR = -1999, LAST_YEAR = 3000;
const startDate = new Date(Date.UTC(2000, 0, 1));
startDate.setUTCFullYear(FIRST_YEAR - 1, 10, 1);
const endJD = 2816788;  // beyond 3000 December 31 (Gregorian)

function collect(kind) {
  const entries = [];
  let e = kind === 'solar' ? A.SearchGlobalSolarEclipse(startDate) : A.SearchLunarEclipse(startDate);
  while (e.peak.tt + JD2000 < endJD) {
    let jdTT, letter;
    if (kind === 'solar') {
      jdTT = e.peak.tt + JD2000;
      letter = solarLetter(e.peak);
    } else {
      const g = lunarGreatest(e.peak.tt + JD2000);
      jdTT = g.jdTT;
      letter = g.letter;
    }
    const entry = entryOf(utOfTT(jdTT));
    if (letter && entry.y >= FIRST_YEAR && entry.y <= LAST_YEAR) entries.push({ ...entry, letter });
    e = kind === 'solar' ? A.NextGlobalSolarEclipse(e.peak) : A.NextLunarEclipse(e.peak);
  }
  return entries;
}

function fileOf(year) {
  return year < -999 ? 1 : year <= 0 ? 2 : year <= 1000 ? 3 : year <= 2000 ? 4 : 5;
}

for (const kind of ['solar', 'lunar']) {
  const entries = collect(kind);
  const counts = {};
  for (let n = 1; n <= 5; ++n) {
    const mine = entries.filter((x) => fileOf(x.y) === n);
    const buf = Buffer.alloc(mine.length * 8);
    mine.forEach((x, i) => {
      buf.writeInt16LE(x.y, i * 8);
      buf.writeUInt8(x.mo, i * 8 + 2);
      buf.writeUInt8(x.d, i * 8 + 3);
      buf.writeUInt8(x.h, i * 8 + 4);
      buf.writeUInt8(x.mi, i * 8 + 5);
      buf.write(x.letter, i * 8 + 6, 'latin1');
      buf.writeUInt8(0, i * 8 + 7);
    });
    fs.writeFileSync(path.join(outDir, `${kind}${n}.dat`), buf);
  }
  for (const x of entries) counts[x.letter] = (counts[x.letter] || 0) + 1;
  console.log(kind, entries.length, JSON.stringify(counts));
}
