// The program's Delta T (observer/TimeScales.cpp over the yearly table observer/DeltaTTable.h, read
// from that header), for the scripts of this folder. data/deltat/deltat.py is the same in Python.
import { createRequire } from 'module';
const require = createRequire(import.meta.url);
const fs = require('fs');
const path = require('path');
const here = path.dirname(new URL(import.meta.url).pathname);
const JD2000 = 2451545.0;
// Years over which each end of the table joins its long-term formula (before 1620, after the end).
const EARLY_JOIN_YEARS = 20;
const LATE_JOIN_YEARS = 100;

const src = fs.readFileSync(path.join(here, '../../observer/DeltaTTable.h'), 'utf8');
const firstYear = Number(src.match(/kDeltaTFirstYear = (-?\d+);/)[1]);
const count = Number(src.match(/kDeltaTCount = (\d+);/)[1]);
const tableText = src.match(/kDeltaTTable\[kDeltaTCount\] = \{([\s\S]*?)\};/)[1].replace(/\/\/.*$/gm, '');
const table = tableText.split(/[\s,]+/).filter((s) => /^-?\d+$/.test(s)).map(Number);
if (table.length !== count) throw new Error('Delta T table: ' + table.length + ' values, ' + count + ' declared');
const lastYear = firstYear + count - 1;
const first = (k) => (k < 0 || k > table.length - 2 ? 0 : table[k + 1] - table[k]);
const second = (k) => first(k + 1) - first(k);
const third = (k) => second(k + 1) - second(k);
const fourth = (k) => third(k + 1) - third(k);
// Bessel's interpolation between entries i and i + 1: [value, rate per year], 0.01 s.
function bessel(i, p) {
  let value = table[i] + p * first(i), rate = first(i);
  if (i >= 1) {
    const s2 = second(i - 1) + second(i);
    value += p * (p - 1) / 4 * s2;
    rate += (2 * p - 1) / 4 * s2;
  }
  if (i >= 2 && i <= table.length - 3) {
    const s3 = third(i - 1), s4 = fourth(i - 2) + fourth(i - 1);
    value += p * (p - 1) * (p - 0.5) / 6 * s3 + (p + 1) * p * (p - 1) * (p - 2) / 48 * s4;
    rate += (3 * p * p - 3 * p + 0.5) / 6 * s3 + (4 * p * p * p - 6 * p * p - 2 * p + 2) / 48 * s4;
  }
  return [value, rate];
}
function deltaTFromTable(year) {
  const whole = Math.floor(year), i = whole - firstYear;
  if (i >= table.length - 1) return table[table.length - 1] / 100;
  return bessel(i, year - whole)[0] / 100;
}
const correction = (t) => [0.6 - 0.6 * t - 2 * t * t, (-0.6 - 4 * t) / 100];
function lateParabola(y) {
  const t = (y - 2000) / 100, [c, dc] = correction(t);
  return [31 * (t + 1.67) * (t + 1.67) - 21 + c, 62 * (t + 1.67) / 100 + dc];
}
function medievalParabola(y) {
  const t = (y - 2000) / 100, u = (y - 1850) / 100, [c, dc] = correction(t);
  return [22.5 * u * u + c, 45 * u / 100 + dc];
}
const tableEnd = (i, p, year) => { const [v, r] = bessel(i, p); return { year, seconds: v / 100, rate: r / 100 }; };
const start = tableEnd(0, 0, firstYear), end = tableEnd(table.length - 2, 1, lastYear);
// Cubic Hermite join from the table's end to the formula, span years away.
function joined(y, e, span, formula) {
  const [endValue, endRate] = formula(e.year), s = (y - e.year) / span;
  const h00 = (1 + 2 * s) * (1 - s) * (1 - s), h10 = s * (1 - s) * (1 - s);
  return formula(y)[0] + (e.seconds - endValue) * h00 + span * (e.rate - endRate) * h10;
}
export function deltaT(jd) {
  const y = 2000 + (jd - JD2000) / 365.25;
  if (y < 948) {
    const t = (jd - JD2000) / 36525, e = (y - 948) / 100;
    return 1830 - 405 * e + 46.5 * e * e + correction(t)[0];
  }
  if (y < firstYear - EARLY_JOIN_YEARS) return medievalParabola(y)[0];
  if (y < firstYear) return joined(y, start, -EARLY_JOIN_YEARS, medievalParabola);
  if (y <= lastYear) return deltaTFromTable(y);
  if (y < lastYear + LATE_JOIN_YEARS) return joined(y, end, LATE_JOIN_YEARS, lateParabola);
  return lateParabola(y)[0];
}
export function utOfTT(jdTT) {
  let ut = jdTT;
  for (let i = 0; i < 4; ++i) ut = jdTT - deltaT(ut) / 86400;
  return ut;
}
