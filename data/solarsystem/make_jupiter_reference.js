#!/usr/bin/env node
// Writes solarsystem/tests/JupiterReference.inc: independent values for Jupiter's physical
// ephemeris and its four Galilean satellites, so that the tests need no outside package.
//
//   (cd /tmp/scratch && npm install astronomia@4.3.0 astronomy-engine@2.1.19)
//   NODE_PATH=/tmp/scratch/node_modules node make_jupiter_reference.js
//
// Physical ephemeris: astronomia's jupiter.physical (Meeus's method on the full VSOP87B, MIT
// licence) at 40 dates of dynamical time drawn at random (fixed seed) from 1960 to 2060: the
// planetocentric declinations of the Sun and the Earth, the central meridians of Systems I and II
// (with the phase correction, which astronomia adds as its dimensionless C taken in radians, that
// is 57.2958 C degrees) and the position angle of the axis, degrees.
//
// Satellites: astronomy-engine's JupiterMoons (the L1.2 theory of Lainey et al., MIT licence),
// which lies within 321, 226, 301 and 722 km of JPL's ephemerides for Io .. Callisto. At 300
// dates each satellite is seen as Meeus's method sees it: from the Earth at t, its place at
// t - tau - (its distance behind Jupiter)/c (tau Jupiter's light time), relative to Jupiter's
// centre, in Jupiter equatorial radii of 71,398 km (the unit of the theory's semi-major axes):
// X along Jupiter's projected equator toward the west, Y along the projected pole (IAU, from
// RotationAxis), Z away from the observer, X and Y scaled by Delta / (Delta + Z) for perspective;
// and the same from the Sun at t - tau.
'use strict';
const fs = require('fs');
const path = require('path');
const { jupiter, planetposition } = require('astronomia');
const vsop87Bearth = require('astronomia/data/vsop87Bearth').default;
const vsop87Bjupiter = require('astronomia/data/vsop87Bjupiter').default;
const Astronomy = require('astronomy-engine');

const output = path.join(__dirname, '..', '..', 'solarsystem', 'tests', 'JupiterReference.inc')
const DEG = 180 / Math.PI
const RJ_AU = 71398 / 149597870.7
const FIRST = 2436934.5 // 1960 January 1
const LAST = 2473459.5  // 2060 January 1

// A fixed-seed generator (mulberry32), so that the table is made again exactly.
function random(seed) {
  return () => {
    seed |= 0; seed = (seed + 0x6D2B79F5) | 0
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed)
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
}

const dot = (a, b) => a.x * b.x + a.y * b.y + a.z * b.z
const cross = (a, b) => ({ x: a.y * b.z - a.z * b.y, y: a.z * b.x - a.x * b.z, z: a.x * b.y - a.y * b.x })
const scale = (a, k) => ({ x: a.x * k, y: a.y * k, z: a.z * k })
const sub = (a, b) => ({ x: a.x - b.x, y: a.y - b.y, z: a.z - b.z })
const unit = a => scale(a, 1 / Math.sqrt(dot(a, a)))
const tt = jde => Astronomy.AstroTime.FromTerrestrialTime(jde - 2451545.0)
const MOONS = ['io', 'europa', 'ganymede', 'callisto']

// The four satellites seen along `look` (from the observer to Jupiter, AU) at `jde`: X, Y, Z.
function view(look, jde, lightTime) {
  const delta = Math.sqrt(dot(look, look))
  const u = unit(look)
  const pole = Astronomy.RotationAxis(Astronomy.Body.Jupiter, tt(jde)).north
  const y = unit(sub(pole, scale(u, dot(pole, u))))
  const x = cross(u, y) // west
  return MOONS.map(name => {
    let s = Astronomy.JupiterMoons(tt(jde)) [name]
    if (lightTime) {
      for (let i = 0; i < 2; i++)
        s = Astronomy.JupiterMoons(tt(jde - dot(s, u) / Astronomy.C_AUDAY))[name]
    }
    const z = dot(s, u)
    const w = delta / (delta + z)
    return [dot(s, x) * w / RJ_AU, dot(s, y) * w / RJ_AU, z / RJ_AU]
  })
}

// The phase correction astronomia adds (its steps 3 to 7 and 14, in degrees).
function phaseCorrection(jde) {
  const e = earth.position(jde)
  const fe = planetposition.toFK5(e.lon, e.lat, jde)
  const R = e.range
  let delta = 4, l = 0, r = 0
  for (let i = 0; i < 2; i++) {
    const p = jup.position(jde - 0.0057755183 * delta)
    const fp = planetposition.toFK5(p.lon, p.lat, jde)
    l = fp.lon
    r = p.range
    const x = r * Math.cos(fp.lat) * Math.cos(l) - R * Math.cos(fe.lon)
    const y = r * Math.cos(fp.lat) * Math.sin(l) - R * Math.sin(fe.lon)
    const z = r * Math.sin(fp.lat) - R * Math.sin(fe.lat)
    delta = Math.sqrt(x * x + y * y + z * z)
  }
  const C = (2 * r * delta + R * R - r * r - delta * delta) / (4 * r * delta)
  return (Math.sin(l - fe.lon) < 0 ? -C : C) * DEG
}

const rng = random(20260502)
const earth = new planetposition.Planet(vsop87Bearth)
const jup = new planetposition.Planet(vsop87Bjupiter)
const physical = []
for (let i = 0; i < 40; i++) {
  const jde = FIRST + rng() * (LAST - FIRST)
  const [DS, DE, w1, w2, P] = jupiter.physical(jde, earth, jup)
  physical.push([jde, DS * DEG, DE * DEG, w1 * DEG, w2 * DEG, P * DEG, phaseCorrection(jde)])
}
physical.sort((a, b) => a[0] - b[0])

const moons = []
for (let i = 0; i < 300; i++) {
  const jde = FIRST + rng() * (LAST - FIRST)
  const geo = Astronomy.GeoVector(Astronomy.Body.Jupiter, tt(jde), false)
  const tau = Math.sqrt(dot(geo, geo)) / Astronomy.C_AUDAY
  const earthView = view(geo, jde - tau, true)
  const helio = Astronomy.HelioVector(Astronomy.Body.Jupiter, tt(jde - tau))
  const sunView = view(helio, jde - tau, false)
  for (let m = 0; m < 4; m++) moons.push([jde, m, ...earthView[m], ...sunView[m]])
}
moons.sort((a, b) => a[0] - b[0] || a[1] - b[1])

const f = v => Number.isInteger(v) ? String(v) : v.toPrecision(12)
const rows = list => list.map(r => '    {' + [r[0].toFixed(8), ...r.slice(1).map(f)].join(', ') + '},').join('\n')
fs.writeFileSync(output, `// Generated by data/solarsystem/make_jupiter_reference.js from astronomia 4.3.0 and
// astronomy-engine 2.1.19: do not edit.

// {Julian date TT, D_S, D_E, System I and System II central meridians, P, the phase correction
// included in the meridians}, degrees (astronomia's jupiter.physical).
constexpr double kJupiterPhysical[][7] = {
${rows(physical)}
};

// {Julian date TT, satellite 0..3, X, Y, Z seen from the Earth, X, Y, Z seen from the Sun},
// Jupiter radii (astronomy-engine's JupiterMoons as Meeus's method sees the satellites).
constexpr double kJupiterSatellites[][8] = {
${rows(moons)}
};
`)
console.log('wrote', output, fs.statSync(output).size, 'bytes')
