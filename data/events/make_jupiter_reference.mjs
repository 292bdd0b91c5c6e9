// Makes info/tests/JupiterEventReference.inc: the phenomena of Jupiter's Galilean satellites for
// a month around the opposition of 2024 December 7, from the npm package astronomy-engine
// (MIT licence): its satellite theory (JupiterMoons, after Lieske's E5 as published in the
// L1.2 theory) and its Jupiter pole (RotationAxis), with the program's geometry:
//   - Earth view: Jupiter seen from the Earth with its light time tau; the satellites at t - tau;
//     the disc X^2 + 1.1478422 Y^2 < 1 in equatorial radii (Y along the projected pole, stretched
//     for the flattening), with the perspective factor Delta / (Delta + Z); in front (Z < 0)
//     a transit, behind an occultation;
//   - Sun view: the same with the direction from the Sun to Jupiter at t - tau; in front a shadow
//     transit, behind an eclipse.
// The states are sampled every 5 minutes and each change is bisected to 1 s. For every
// passage the least value of sqrt(X^2 + 1.1478422 Y^2) is kept: contacts that graze the limb
// (least value above 0.98) and passages that miss it narrowly (below 1.02) are marked, since two
// satellite theories may disagree on whether they happen at all. Run offline:
//
//   (cd /tmp/scratch && npm install astronomy-engine@2.1.19)
//   NODE_PATH=/tmp/scratch/node_modules node make_jupiter_reference.mjs > ../../info/tests/JupiterEventReference.inc
import { createRequire } from 'module';
const require = createRequire(import.meta.url);
const A = require('astronomy-engine');
const fs = require('fs');
const path = require('path');
const VERSION = JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

const JD2000 = 2451545.0;
const KM_PER_AU = A.KM_PER_AU;
const RADIUS_KM = 421700 / 5.9073;   // the theory's unit: Io's mean distance over 5.9073 radii
const C_AU_PER_DAY = 173.1446326846693;
const STRETCH = 1.1478422;
const STEP = 5 / 1440;
const NAMES = ['io', 'europa', 'ganymede', 'callisto'];

function timeTT(jdTT) {
  let t = A.MakeTime(jdTT - JD2000);
  for (let i = 0; i < 5; ++i) t = A.MakeTime(t.ut + (jdTT - JD2000 - t.tt));
  return t;
}
const dot = (a, b) => a.x * b.x + a.y * b.y + a.z * b.z;
const scale = (a, k) => ({ x: a.x * k, y: a.y * k, z: a.z * k });
const sub = (a, b) => ({ x: a.x - b.x, y: a.y - b.y, z: a.z - b.z });
const norm = (a) => scale(a, 1 / Math.sqrt(dot(a, a)));
const cross = (a, b) => ({ x: a.y * b.z - a.z * b.y, y: a.z * b.x - a.x * b.z, z: a.x * b.y - a.y * b.x });

// X, Y, Z (radii) of the four satellites in one view at TT jd; view 0 Earth, 1 Sun.
function geometry(jd) {
  const geo = A.GeoVector(A.Body.Jupiter, timeTT(jd), false);
  const delta = Math.sqrt(dot(geo, geo));
  const tau = delta / C_AU_PER_DAY;
  const then = timeTT(jd - tau);
  const moons = A.JupiterMoons(then);
  const pole = A.RotationAxis(A.Body.Jupiter, then).north;
  const helio = A.HelioVector(A.Body.Jupiter, then);
  const views = [];
  for (const [dir, dist] of [[norm(geo), delta], [norm(helio), Math.sqrt(dot(helio, helio))]]) {
    const n = norm(sub(pole, scale(dir, dot(pole, dir))));
    const e = cross(n, dir);
    const sats = NAMES.map((name) => {
      const m = moons[name];
      const z = dot(m, dir) * KM_PER_AU / RADIUS_KM;
      const w = dist / (dist + dot(m, dir));
      return { X: dot(m, e) * KM_PER_AU / RADIUS_KM * w, Y: dot(m, n) * KM_PER_AU / RADIUS_KM * w, Z: z };
    });
    views.push(sats);
  }
  return views;
}
const rho = (s) => Math.sqrt(s.X * s.X + STRETCH * s.Y * s.Y);
function flags(jd) {
  const [earth, sun] = geometry(jd);
  return NAMES.map((_, i) => {
    let f = 0;
    if (rho(earth[i]) < 1) f |= earth[i].Z < 0 ? 1 : 2;
    if (rho(sun[i]) < 1) f |= sun[i].Z < 0 ? 4 : 8;
    return f;
  });
}
const hidden = (f) => (f & 10) !== 0;
function done(type, f) {
  switch (type) {
    case 0: return (f & 1) !== 0;
    case 1: return (f & 1) === 0;
    case 2: return (f & 4) !== 0;
    case 3: return (f & 4) === 0;
    case 4: case 6: return hidden(f);
    default: return !hidden(f);
  }
}

const jd0 = 2460634.5;  // 2024 November 22, 0 h TT
const days = 30;
const events = [];
const nearMisses = [];
let prev = flags(jd0);
// Least rho per satellite and view over the current passage (a passage: rho below 1.1).
const least = NAMES.map(() => [{ rho: 9, jd: 0 }, { rho: 9, jd: 0 }]);
for (let k = 1; jd0 + (k - 1) * STEP <= jd0 + days; ++k) {
  const t = jd0 + k * STEP;
  const [earth, sun] = geometry(t);
  const cur = flags(t);
  for (let i = 0; i < 4; ++i) {
    [earth[i], sun[i]].forEach((s, v) => {
      const r = rho(s);
      const l = least[i][v];
      if (r < 1.1) {
        if (r < l.rho) { l.rho = r; l.jd = t; }
      } else if (l.rho < 9) {
        if (l.rho >= 1 && l.rho < 1.02) nearMisses.push({ sat: i, view: v, jd: l.jd, rho: l.rho });
        if (l.rho > 0.98 && l.rho < 1) {
          for (const e of events) if (e.sat === i && e.view === v && Math.abs(e.jd - l.jd) < 0.5) e.grazing = 1;
        }
        l.rho = 9;
      }
    });
    const p = prev[i], c = cur[i];
    const changes = [];
    if ((c & 1) && !(p & 1)) changes.push(0);
    if ((p & 1) && !(c & 1)) changes.push(1);
    if ((c & 4) && !(p & 4)) changes.push(2);
    if ((p & 4) && !(c & 4)) changes.push(3);
    if (!hidden(p) && hidden(c)) changes.push(c & 2 ? 4 : 6);
    if (hidden(p) && !hidden(c)) changes.push(p & 2 ? 5 : 7);
    for (const type of changes) {
      let lo = t - STEP, hi = t;
      while (hi - lo > 1 / 86400) {
        const mid = (lo + hi) / 2;
        if (done(type, flags(mid)[i])) hi = mid; else lo = mid;
      }
      const at = (lo + hi) / 2;
      // The radial speed at the contact (radii per day) in the view the event belongs to.
      const view = type === 2 || type === 3 || type === 6 || type === 7 ? 1 : 0;
      const h = 30 / 86400;
      const speed = Math.abs(rho(geometry(at + h)[view][i]) - rho(geometry(at - h)[view][i])) / (2 * h);
      const g = geometry(at)[0][i];
      events.push({ sat: i, type, jd: at, view, X: g.X, Y: g.Y, speed, grazing: 0 });
    }
  }
  prev = cur;
}
const fmt = (v) => Number(v.toPrecision(12)).toString();
const out = [];
out.push(`// Made by data/events/make_jupiter_reference.mjs with astronomy-engine ${VERSION}; do not edit.`);
out.push(`constexpr double kJupiterReferenceStart = ${jd0};  // TT`);
out.push(`constexpr int kJupiterReferenceDays = ${days};`);
out.push('// {satellite, type, Julian date TT, Earth-view X, Y (radii), radial speed at the contact (radii/day), grazing}');
out.push('const JupiterReferenceEvent kJupiterReference[] = {');
for (const e of events) out.push(`    {${e.sat}, ${e.type}, ${fmt(e.jd)}, ${fmt(e.X)}, ${fmt(e.Y)}, ${fmt(e.speed)}, ${e.grazing}},`);
out.push('};');
out.push('// Passages that miss the limb by less than 0.02 radii: {satellite, view (0 Earth, 1 Sun), Julian date TT}');
out.push('const JupiterNearMiss kJupiterNearMisses[] = {');
for (const m of nearMisses) out.push(`    {${m.sat}, ${m.view}, ${fmt(m.jd)}},`);
out.push('    {-1, 0, 0},');
out.push('};');
console.log(out.join('\n'));
