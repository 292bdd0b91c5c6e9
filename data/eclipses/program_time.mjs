// The program's Delta T (observer/TimeScales.cpp, whose yearly table is read from that source), for
// the scripts of this folder.
import { createRequire } from 'module';
const require = createRequire(import.meta.url);
const fs = require('fs');
const path = require('path');
const here = path.dirname(new URL(import.meta.url).pathname);
const JD2000 = 2451545.0;

const src = fs.readFileSync(path.join(here, '../../observer/TimeScales.cpp'), 'utf8');
const tableText = src.match(/kDeltaTTable\[kDeltaTCount\] = \{([\s\S]*?)\};/)[1].replace(/\/\/.*$/gm, '');
const table = tableText.split(/[\s,]+/).filter((s) => /^-?\d+$/.test(s)).map(Number);
if (table.length !== 389) throw new Error('Delta T table: ' + table.length + ' values');
const first = (k) => (k < 0 || k > table.length - 2 ? 0 : table[k + 1] - table[k]);
const second = (k) => first(k + 1) - first(k);
const third = (k) => second(k + 1) - second(k);
const fourth = (k) => third(k + 1) - third(k);
function deltaTFromTable(year) {
  const whole = Math.floor(year), i = whole - 1620, p = year - whole;
  if (i >= table.length - 1) return table[table.length - 1] / 100;
  let s = table[i] + p * first(i);
  if (i >= 1) s += p * (p - 1) / 4 * (second(i - 1) + second(i));
  if (i >= 2 && i <= table.length - 3)
    s += p * (p - 1) * (p - 0.5) / 6 * third(i - 1) + (p + 1) * p * (p - 1) * (p - 2) / 48 * (fourth(i - 2) + fourth(i - 1));
  return s / 100;
}
export function deltaT(jd) {
  const y = 2000 + (jd - JD2000) / 365.25, t = (jd - JD2000) / 36525, c = 0.6 - 0.6 * t - 2 * t * t;
  if (y > 2008) return 31 * (t + 1.67) * (t + 1.67) - 21 + c;
  if (y < 948) { const e = (y - 948) / 100; return 1830 - 405 * e + 46.5 * e * e + c; }
  if (y < 1620) { const u = (y - 1850) / 100; return 22.5 * u * u + c; }
  return deltaTFromTable(y);
}
export function utOfTT(jdTT) {
  let ut = jdTT;
  for (let i = 0; i < 4; ++i) ut = jdTT - deltaT(ut) / 86400;
  return ut;
}

