// Independent passes for the pass search test: satellite.js propagates the element sets (SGP4/SDP4
// with its own sidereal time, WGS-84 geodesy and look angles); the refraction formula of the
// program's look angles, R = 1.02 / tan(h + 10.3 / (h + 5.11)) arcminutes, turns the geometric
// elevation into the apparent one (above a geometric -1 degree); rise, culmination and set are found by root finding to 0.01 s.
// The Earth's shadow (penumbra and umbra entries, cone geometry) uses astronomy-engine's Sun,
// rotated to the equator and equinox of date. Each pass also gets its highest position on the
// search's grid of position steps from the start.
//
// Reads the job (JSON) on standard input, writes the passes (JSON) on standard output.
"use strict";
const sat = require("satellite.js");
const Astronomy = require("astronomy-engine");

const DEG = Math.PI / 180;
const SECOND = 1 / 86400;
const EARTH_RADIUS = 6378.135;
const SUN_RADIUS = 696000;
const AU = 149597870.7;

function apparent(h) {
    const d = h / DEG;
    if (!(d > -1)) return h;  // no refraction far below the horizon (the formula has a pole there)
    return h + (1.02 / Math.tan((d + 10.3 / (d + 5.11)) * DEG) / 60) * DEG;
}

function makeSatellite(tle) {
    const rec = sat.twoline2satrec(tle[1], tle[2]);
    const epoch = rec.jdsatepoch + (rec.jdsatepochF || 0);
    return {
        rec,
        eci(jd) {
            const pv = sat.sgp4(rec, (jd - epoch) * 1440);
            return pv && pv.position ? pv.position : null;
        },
    };
}

function elevation(s, site, jd) {
    const p = s.eci(jd);
    if (!p) return -Math.PI;
    const look = sat.ecfToLookAngles(site, sat.eciToEcf(p, sat.gstime(jd)));
    return apparent(look.elevation);
}

// 0 sunlit, 1 penumbral, 2 umbral, by the angular radii of the Earth and the Sun seen from the
// satellite and their separation.
function shadow(s, jd) {
    const p = s.eci(jd);
    if (!p) return 0;
    const time = Astronomy.MakeTime(new Date((jd - 2440587.5) * 86400000));
    const j2000 = Astronomy.GeoVector(Astronomy.Body.Sun, time, true);
    const v = Astronomy.RotateVector(Astronomy.Rotation_EQJ_EQD(time), j2000);
    const sun = [v.x * AU, v.y * AU, v.z * AU];
    const r = [p.x, p.y, p.z];
    const rho = [sun[0] - r[0], sun[1] - r[1], sun[2] - r[2]];
    const norm = (a) => Math.hypot(a[0], a[1], a[2]);
    const pm = norm(r), rm = norm(rho);
    const de = Math.asin(EARTH_RADIUS / pm);
    const ds = Math.asin(SUN_RADIUS / rm);
    const cosd = -(r[0] * rho[0] + r[1] * rho[1] + r[2] * rho[2]) / (pm * rm);
    const delta = Math.acos(Math.max(-1, Math.min(1, cosd)));
    if (de > ds && de - ds > delta) return 2;
    if (Math.abs(de - ds) < delta && de + ds > delta) return 1;
    return 0;
}

// The time in (a, b) where pred changes from pred(a) to pred(b), to 0.01 s.
function bisect(pred, a, b) {
    const pa = pred(a);
    while ((b - a) > 0.01 * SECOND) {
        const m = 0.5 * (a + b);
        if (pred(m) === pa) a = m;
        else b = m;
    }
    return 0.5 * (a + b);
}

function culmination(f, a, b) {
    // Golden-section search for the maximum of f on [a, b].
    const g = (Math.sqrt(5) - 1) / 2;
    let c = b - g * (b - a), d = a + g * (b - a);
    let fc = f(c), fd = f(d);
    while (b - a > 0.01 * SECOND) {
        if (fc > fd) { b = d; d = c; fd = fc; c = b - g * (b - a); fc = f(c); }
        else { a = c; c = d; fc = fd; d = a + g * (b - a); fd = f(d); }
    }
    const t = 0.5 * (a + b);
    return [t, f(t)];
}

function passes(s, site, start, end, scan, step, withShadow) {
    const list = [];
    const above = (t) => elevation(s, site, t) >= 0;
    let t = start, prev = above(t), rise = prev ? null : undefined;
    let best = prev ? t : null, bestEl = prev ? elevation(s, site, t) : -9;
    const finish = (riseTime, setTime, bestTime) => {
        const lo = Math.max(bestTime - scan, riseTime === null ? start : riseTime);
        const hi = Math.min(bestTime + scan, setTime === null ? end : setTime);
        const [ct, ce] = culmination((x) => elevation(s, site, x), lo, hi);
        const entry = { rise: riseTime, set: setTime, culmination: ct, altitude: ce / DEG, shadow: [] };
        // The highest position on the search's grid of `step` seconds from the start.
        const a = riseTime === null ? start : riseTime, b = setTime === null ? end : setTime;
        let k = Math.ceil((a - start) / (step * SECOND) - 1e-9), peak = [a, -90];
        for (let x = start + k * step * SECOND; x <= b; x = start + ++k * step * SECOND) {
            const e = elevation(s, site, x) / DEG;
            if (e > peak[1]) peak = [x, e];
        }
        entry.gridPeak = peak;
        // Shadow entries and exits while the satellite is up, on a one-second scan.
        if (withShadow) {
            let st = shadow(s, a);
            for (let x = a + SECOND; x <= b; x += SECOND) {
                const next = shadow(s, x);
                if (next !== st) {
                    const at = bisect((y) => (shadow(s, y) >= Math.max(st, next) ? 1 : 0), x - SECOND, x);
                    entry.shadow.push({ time: at, from: st, to: next });
                    st = next;
                }
            }
        }
        list.push(entry);
    };
    while (t < end) {
        const next = Math.min(end, t + scan);
        const up = above(next);
        if (up) {
            const e = elevation(s, site, next);
            if (e > bestEl) { bestEl = e; best = next; }
        }
        if (up && !prev) {
            rise = bisect(above, t, next);
            best = next; bestEl = elevation(s, site, next);
        } else if (!up && prev) {
            finish(rise, bisect(above, t, next), best);
            rise = undefined; best = null; bestEl = -9;
        }
        prev = up;
        t = next;
    }
    if (prev) finish(rise, null, best);
    return list;
}

let input = "";
process.stdin.on("data", (d) => (input += d));
process.stdin.on("end", () => {
    const job = JSON.parse(input);
    const out = [];
    // TEME positions at the probe times, for the comparison with python3-sgp4.
    for (const s of job.satellites) {
        const satellite = makeSatellite(s.tle);
        out.push({ probe: s.tle[0], positions: job.probes.map((jd) => {
            const p = satellite.eci(jd);
            return p ? [p.x, p.y, p.z] : null;
        }) });
    }
    for (const site of job.sites) {
        const where = { latitude: site.latitude * DEG, longitude: site.longitude * DEG, height: site.height / 1000 };
        for (const s of job.satellites) {
            const satellite = makeSatellite(s.tle);
            out.push({ site: site.name, satellite: s.tle[0],
                       passes: passes(satellite, where, job.start, job.end, s.scan * SECOND, job.step, s.shadow) });
        }
    }
    process.stdout.write(JSON.stringify(out));
});
