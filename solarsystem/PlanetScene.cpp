#include "PlanetScene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "DeviceMetrics.h"
#include "Format.h"
#include "JupiterMoons.h"
#include "MapProjection.h"
#include "SolarMath.h"
#include "SolarSystem.h"
#include "StringTable.h"
#include "Utility.h"

using namespace solar;

namespace {

// Sine and cosine of the whole degrees 0..360, as the outlines take them.
struct DegreeTables {
    std::array<double, 361> sine{}, cosine{};
    DegreeTables() {
        for (int i = 0; i <= 360; ++i) {
            sine[static_cast<size_t>(i)] = std::sin(i * kDegToRad);
            cosine[static_cast<size_t>(i)] = std::cos(i * kDegToRad);
        }
    }
};
const DegreeTables& Degrees() {
    static const DegreeTables tables;
    return tables;
}

int Trunc(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -1e9, 1e9));
}

constexpr double kRadToDegForSize = 57.29577951308232;
constexpr double kKmPerAu = 1.496e8;
// Satellite radii, km.
constexpr double kGalileanRadius[4] = {1815, 1569, 2631, 2400};
constexpr double kSaturnSatelliteRadius[8] = {196, 250, 530, 560, 765, 2575, 150, 730};
constexpr double kUranusSatelliteRadius[5] = {579, 586, 790, 762, 240};
constexpr const char* kRoman[8] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"};
constexpr const char* kJupiterAbbrev[4] = {"IO", "EUR", "GAN", "CAL"};
constexpr const char* kSaturnAbbrev[8] = {"MIM", "ENC", "TET", "DIO", "RHE", "TIT", "HYP", "IAP"};
constexpr const char* kUranusAbbrev[5] = {"ARI", "UMB", "TIT", "OBE", "MIR"};
// Jupiter's belts: latitude fractions of the equatorial radius, from the equator outward.
constexpr double kBeltEdges[8] = {0.1, 0.31, 0.39, 0.47, 0.55, 0.6, 0.69, 1.0};
// Saturn's rings: the outer and inner edges of ring A and ring B in units of the outer edge.
constexpr double kRingAInner = 0.8932, kRingBOuter = 0.8596, kRingBInner = 0.6726;
// A ring of more one-pixel ellipses than this is drawn with no more (a chart zoomed beyond reason).
constexpr int kMostRingPasses = 4096;

// The device and chart quantities every outline uses.
struct Frame {
    double k = 1;  // pixels per degree
    int u = 1;     // size unit: (LOGPIXELSY + 48) / 96
    int gap = 1;   // label gap
    int smallest = 1;
    int fh = 1, fv = 1;
    double aspect = 1;  // ASPECTY / ASPECTX
    double rho = 0;     // the chart's rotation
    int dpiX = 96, dpiY = 96;
};

class CBuilder {
public:
    CBuilder(PlanetScene& scene, const Frame& f) : m_Scene(scene), m_F(f) {}

    // The outline point at table angle phi about (X, Y) with direction theta and semi-axes a, b.
    PlanetPoint Outline(int X, int Y, double theta, double a, double b, int phi) const {
        const DegreeTables& t = Degrees();
        const double cp = t.cosine[static_cast<size_t>(phi)], sp = t.sine[static_cast<size_t>(phi)];
        const double st = std::sin(theta), ct = std::cos(theta);
        const double dx = (st * a * cp - ct * b * sp) * m_F.aspect;
        const double dy = st * b * sp + ct * a * cp;
        return {X + m_F.fh * Trunc(dx), Y + m_F.fv * Trunc(dy)};
    }
    std::vector<PlanetPoint> Arc(int X, int Y, double theta, double a, double b, int from, int to,
                                 int step) const {
        std::vector<PlanetPoint> points;
        for (int phi = from; phi <= to; phi += step)
            points.push_back(Outline(X, Y, theta, a, b, phi));
        return points;
    }
    // The 36 points of a whole outline, 0..350 degrees.
    std::vector<PlanetPoint> Disc(int X, int Y, double theta, double a, double b) const {
        return Arc(X, Y, theta, a, b, 0, 350, 10);
    }
    // A point given in units of the radius along Jupiter's axes (x toward the west limb, y toward
    // Jupiter's north), turned by alpha.
    PlanetPoint OnDisc(int X, int Y, double R, double u, double v, double s, double c) const {
        return {Trunc(X + m_F.fh * R * (u * c - v * s)), Trunc(Y + m_F.fv * R * (-u * s - v * c))};
    }

    void Add(PlanetShape::Kind kind, PlanetPen pen, bool filled, std::vector<PlanetPoint> points, int body) {
        PlanetShape shape;
        shape.kind = kind;
        shape.pen = pen;
        shape.filled = filled;
        shape.points = std::move(points);
        shape.body = body;
        m_Scene.push_back(std::move(shape));
    }
    void Ellipse(PlanetPen pen, bool filled, int left, int top, int right, int bottom, int body) {
        Add(PlanetShape::Ellipse, pen, filled, {{left, top}, {right, bottom}}, body);
    }
    void Circle(PlanetPen pen, int x, int y, int r, int body) {
        Ellipse(pen, true, x - r, y - r, x + r, y + r, body);
    }
    void Pixel(PlanetPen pen, int x, int y, int body) { Add(PlanetShape::Pixel, pen, false, {{x, y}}, body); }
    void Text(PlanetText role, int x, int y, std::string text, int body) {
        if (text.empty()) return;
        PlanetShape shape;
        shape.kind = PlanetShape::Text;
        shape.points = {{x, y}};
        shape.textRole = role;
        shape.text = std::move(text);
        shape.body = body;
        m_Scene.push_back(std::move(shape));
    }

    const Frame& F() const { return m_F; }

private:
    PlanetScene& m_Scene;
    const Frame& m_F;
};

std::string PlanetLabel(int body, int abbrev) {
    if (abbrev != 0 && abbrev != 1) return {};
    std::string name = LoadResString(kBodyNameStringBase + body);
    if (abbrev == 1 && name.size() > 2) name.resize(2);
    return name;
}

std::string SatelliteLabel(int labels, int index, const char* const* abbreviations) {
    if (labels == 0) return kRoman[index];
    if (labels == 1) return abbreviations[index];
    return {};
}

// The radius of a satellite of radius km at distance D (AU) from the Earth, never below m.
int SatelliteRadius(const Frame& f, double km, double D) {
    return std::max(f.smallest, Trunc(km / (D * kKmPerAu) * f.k * kRadToDegForSize));
}

// A phased disc (Mercury, Venus, Mars): the bright half and the terminator, then the dark limb.
void PhasedDisc(CBuilder& b, int body, int X, int Y, double Req, double theta, double fraction,
                bool darkLimb) {
    std::vector<PlanetPoint> points = b.Arc(X, Y, theta, Req, Req, 0, 180, 10);
    const std::vector<PlanetPoint> terminator =
        b.Arc(X, Y, theta, Req, (2 * fraction - 1) * Req, 190, 350, 10);
    points.insert(points.end(), terminator.begin(), terminator.end());
    b.Add(PlanetShape::Polygon, PlanetPen::Disc, true, std::move(points), body);
    if (darkLimb)
        b.Add(PlanetShape::Polyline, PlanetPen::DiscDotted, false, b.Arc(X, Y, theta, Req, Req, 180, 360, 10),
              body);
}

void Mars(CBuilder& b, CObserverDoc& doc, CSolarSystem& ss, const PlanetDrawSettings& s, int X, int Y,
          double Req, double north) {
    ss.MarsPhysical(doc);
    const Frame& f = b.F();
    const BodyEphemeris& mars = ss.GetBody(kBodyMars);
    const double theta = ss.BrightLimbAngle(kBodyMars) - north + f.rho - kPi / 2;
    PhasedDisc(b, kBodyMars, X, Y, Req, theta, mars.fraction, s.MoonDarkLimb != 0);
    if (!s.DrawFeatures) return;
    const double psi = ss.m_Mars.P - north + f.rho;
    const double sp = std::sin(psi), cp = std::cos(psi);
    for (double sign : {1.0, -1.0}) {
        const PlanetPoint from{X - f.fh * Trunc(sign * 1.1 * Req * sp),
                               Y - f.fv * Trunc(sign * 1.1 * Req * cp)};
        const PlanetPoint to{X - f.fh * Trunc(sign * 1.4 * Req * sp),
                             Y - f.fv * Trunc(sign * 1.4 * Req * cp)};
        b.Add(PlanetShape::Polyline, PlanetPen::Features, false, {from, to}, kBodyMars);
    }
    b.Add(PlanetShape::Polyline, PlanetPen::Features, false,
          b.Arc(X, Y, psi + kPi / 2, Req, Req * std::sin(ss.m_Mars.De), 0, 180, 10), kBodyMars);
}

void Jupiter(CBuilder& b, CObserverDoc& doc, CSolarSystem& ss, const PlanetDrawSettings& s, int X, int Y,
             double Req, double Rpol, double north) {
    ss.JupiterPhysical(doc);
    const Frame& f = b.F();
    const JupiterPhysicalData& j = ss.m_Jupiter;
    const double theta = j.P - north + f.rho - kPi / 2;
    std::vector<PlanetPoint> disc = b.Disc(X, Y, theta, Req, Rpol);
    b.Add(PlanetShape::Polygon, PlanetPen::Disc, true, disc, kBodyJupiter);
    b.Add(PlanetShape::ClipToDisc, PlanetPen::None, false, std::move(disc), kBodyJupiter);
    const double alpha = j.P - north + f.rho;
    const double sa = std::sin(alpha), ca = std::cos(alpha);
    if (s.DrawFeatures) {
        b.Add(PlanetShape::Polyline, PlanetPen::Features, false,
              b.Arc(X, Y, alpha + kPi / 2, Req, Req * std::sin(j.De), 0, 180, 10), kBodyJupiter);
        if (Req > f.dpiY / 10) {
            auto band = [&](double f1, double f2, PlanetPen pen) {
                const double offsets[4][2] = {{-ca - f1 * sa, sa - f1 * ca},
                                              {ca - f1 * sa, -sa - f1 * ca},
                                              {ca - f2 * sa, -sa - f2 * ca},
                                              {-ca - f2 * sa, sa - f2 * ca}};
                std::vector<PlanetPoint> corners;
                for (const auto& o : offsets)
                    corners.push_back({Trunc(X + f.fh * Req * o[0]), Trunc(Y + f.fv * Req * o[1])});
                b.Add(PlanetShape::Polygon, pen, true, std::move(corners), kBodyJupiter);
            };
            band(0.1, -0.1, PlanetPen::BeltB);
            for (int i = 0; i < 7; ++i)
                band(-kBeltEdges[i], -kBeltEdges[i + 1], i % 2 == 0 ? PlanetPen::BeltA : PlanetPen::BeltB);
            for (int i = 0; i < 7; ++i)
                band(kBeltEdges[i], kBeltEdges[i + 1], i % 2 == 0 ? PlanetPen::BeltA : PlanetPen::BeltB);
        }
        if (j.redSpotVisible) {
            const double u = (j.x1 + j.x2) / 2, v = (j.y1 + j.y2) / 2;
            const PlanetPoint c = b.OnDisc(X, Y, Req, u, v, sa, ca);
            const double a = Req * (j.x2 - j.x1) / 2, bb = Req * (j.y1 - j.y2) / 2;
            if (a >= 1)
                b.Add(PlanetShape::Polygon, PlanetPen::RedSpot, true, b.Disc(c.x, c.y, theta, a, bb),
                      kBodyJupiter);
        }
    }
    const double D = ss.GetBody(kBodyJupiter).distance;
    for (int m = 0; m < 4; ++m) {
        if (!(j.flags[m] & kJupiterShadowTransit)) continue;
        const PlanetPoint c = b.OnDisc(X, Y, Req, j.Xs[m], j.Ys[m], sa, ca);
        b.Circle(PlanetPen::Shadow, c.x, c.y, SatelliteRadius(f, kGalileanRadius[m], D), -1);
    }
    b.Add(PlanetShape::RestoreClip, PlanetPen::None, false, {}, kBodyJupiter);
    for (int m = 0; m < 4; ++m) {
        if (j.flags[m] & (kJupiterOccultation | kJupiterEclipse)) continue;
        if (!std::isfinite(j.X[m]) || !std::isfinite(j.Y[m])) continue;
        const PlanetPoint c = b.OnDisc(X, Y, Req, j.X[m], j.Y[m], sa, ca);
        const int r = SatelliteRadius(f, kGalileanRadius[m], D);
        b.Circle(PlanetPen::Satellite, c.x, c.y, r, -1);
        b.Text(PlanetText::SatelliteLabel, c.x, c.y + r + f.gap,
               SatelliteLabel(s.LabelSatellites, m, kJupiterAbbrev), -1);
    }
}

// One pass over the rings: ring A, then ring B, as concentric half ellipses one pixel apart.
void RingPass(CBuilder& b, int X, int Y, double theta, double a, double bOuter, int from) {
    if (!(a > 0)) return;
    const double shrink = bOuter / a;  // (b - 0.8932 b) / (a - 0.8932 a)
    auto ring = [&](double outer, double inner) {
        double ap = outer * a, bp = outer * bOuter;
        for (int pass = 0; ap > inner * a && pass < kMostRingPasses; ++pass) {
            b.Add(PlanetShape::Polyline, PlanetPen::Rings, false,
                  b.Arc(X, Y, theta, ap, bp, from, from + 180, 10), kBodySaturn);
            ap -= 1;
            bp -= shrink;
        }
        b.Add(PlanetShape::Polyline, PlanetPen::Rings, false,
              b.Arc(X, Y, theta, inner * a, inner * bOuter, from, from + 180, 10), kBodySaturn);
    };
    ring(1.0, kRingAInner);
    ring(kRingBOuter, kRingBInner);
}

void Saturn(CBuilder& b, CSolarSystem& ss, int X, int Y, double Req, double Rpol, double north) {
    const Frame& f = b.F();
    const SaturnRingData& ring = ss.m_SaturnRing;
    const double theta = ring.P - north + f.rho - kPi / 2;
    const double a = ring.semiMajor / 3600 * f.k, bb = ring.semiMinor / 3600 * f.k;
    const int first = ring.B >= 0 ? 0 : 180;
    RingPass(b, X, Y, theta, a, bb, first);
    b.Add(PlanetShape::Polygon, PlanetPen::Disc, true, b.Disc(X, Y, theta, Req, Rpol), kBodySaturn);
    RingPass(b, X, Y, theta, a, bb, 180 - first);
}

void Body(CBuilder& b, int body, const PlanetLayerState& state, const PlanetDrawSettings& s,
          CObserverDoc& doc, CSolarSystem& ss, const SymbolRadiusRule& symbolRadius) {
    const PlanetBodyEntry& e = state.bodies[body];
    const int X = e.screenX, Y = e.screenY;
    const Frame& f = b.F();
    if (!s.DrawOutlines) {
        int rx = 0, ry = 0;
        if (symbolRadius) symbolRadius(e.magnitude, rx, ry);
        if (rx > 0)
            b.Ellipse(PlanetPen::Symbol, true, X - rx, Y - ry, X + rx, Y + ry, body);
        else
            b.Pixel(PlanetPen::Symbol, X, Y, body);
        b.Text(PlanetText::PlanetLabel, X + rx / 2, Y + ry / 2, PlanetLabel(body, s.PlanetAbbrev), body);
        return;
    }
    const BodyEphemeris& rec = ss.GetBody(body);
    const double Req = rec.equatorialSD / 3600 * f.k;
    const double Rpol = rec.polarSD != 0 ? rec.polarSD / 3600 * f.k : Req;
    const double north = ss.m_Placements[body].northAngle;
    if (!(Req >= 1)) {
        b.Pixel(PlanetPen::Disc, X, Y, body);
    } else {
        switch (body) {
            case kBodyMercury:
            case kBodyVenus:
                PhasedDisc(b, body, X, Y, Req, ss.BrightLimbAngle(body) - north + f.rho - kPi / 2,
                           rec.fraction, s.MoonDarkLimb != 0);
                break;
            case kBodyMars:
                Mars(b, doc, ss, s, X, Y, Req, north);
                break;
            case kBodyJupiter:
                Jupiter(b, doc, ss, s, X, Y, Req, Rpol, north);
                break;
            case kBodySaturn:
                Saturn(b, ss, X, Y, Req, Rpol, north);
                break;
            default:
                b.Ellipse(PlanetPen::Disc, true, X - Trunc(Req), Y - Trunc(Rpol), X + Trunc(Req),
                          Y + Trunc(Rpol), body);
                break;
        }
    }
    if (s.LabelOutline)
        b.Text(PlanetText::PlanetLabel, X, Y + Trunc(Req) + f.dpiY / 20, PlanetLabel(body, s.PlanetAbbrev),
               body);
}

}  // namespace

int CollectPlanetBodies(PlanetLayerState& state, const CSolarSystem& ss, const CMapProjection& projection) {
    for (int body = 0; body < kBodyCount; ++body) {
        const BodyChartPlacement& place = ss.m_Placements[body];
        PlanetBodyEntry& e = state.bodies[body];
        e.visible = place.onChart ? 1 : 0;
        if (!e.visible) continue;
        e.magnitude = ss.GetBody(body).magnitude;
        e.planeX = place.planeX;
        e.planeY = place.planeY;
    }
    state.moonNorthAngle = ss.m_Placements[kBodyMoon].northAngle;
    state.moonBrightLimb = ss.m_MoonBrightLimb;
    state.moonFraction = ss.GetBody(kBodyMoon).fraction;
    state.moonSD = ss.GetBody(kBodyMoon).equatorialSD;
    state.sunSD = ss.GetBody(kBodySun).equatorialSD;
    ProjectPlanetBodies(state, ss, projection);
    return 1;
}

void ProjectPlanetBodies(PlanetLayerState& state, const CSolarSystem& ss, const CMapProjection& projection) {
    for (PlanetBodyEntry& e : state.bodies)
        if (e.visible) projection.PlaneToScreen(e.planeX, e.planeY, e.screenX, e.screenY);
    for (int i = 0; i < 8; ++i)
        if (ss.m_SaturnMoons[i].visible)
            projection.PlaneToScreen(ss.m_SaturnMoons[i].planeX, ss.m_SaturnMoons[i].planeY, state.saturnX[i],
                                     state.saturnY[i]);
    for (int i = 0; i < 5; ++i)
        if (ss.m_UranusMoons[i].visible)
            projection.PlaneToScreen(ss.m_UranusMoons[i].planeX, ss.m_UranusMoons[i].planeY, state.uranusX[i],
                                     state.uranusY[i]);
}

int HitTestPlanetBodies(const PlanetLayerState& state, const DeviceMetrics& dc, int x, int y, int& distance) {
    const long reachX = dc.dpiX / 10, reachY = dc.dpiY / 10;
    int best = -1;
    int bestDistance = 0;
    for (int body = 0; body < kBodyCount; ++body) {
        const PlanetBodyEntry& e = state.bodies[body];
        if (!e.visible) continue;
        const long dx = static_cast<long>(e.screenX) - x, dy = static_cast<long>(e.screenY) - y;
        if (std::labs(dx) > reachX || std::labs(dy) > reachY) continue;
        const int d = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        if (best < 0 || d < bestDistance) {
            best = body;
            bestDistance = d;
        }
    }
    if (best >= 0) distance = bestDistance;
    return best;
}

std::string PlanetToolTipText(const CSolarSystem& ss, int body) {
    if (body < 0 || body >= kBodyCount) return {};
    const BodyEphemeris& rec = ss.GetBody(body);
    std::string text = LoadResString(kBodyNameStringBase + body);
    if (body == kBodyMoon) {
        text += StrFormat("\nPhase: %.1lf%%\nD: %1d km", rec.fraction * 100, NearestInt(rec.distance));
    } else if (body == kBodySun) {
        text += StrFormat("\nD: %.4lf AU", rec.r);
    } else {
        text += StrFormat("\nMag: %.1lf", rec.magnitude / 100.0);
        if (body == kBodyMercury || body == kBodyVenus || body == kBodyMars)
            text += StrFormat("\nPhase: %.1lf%%", rec.fraction * 100);
        text += StrFormat("\nD: %.4lf AU\nR: %.4lf AU", rec.distance, rec.r);
    }
    return text;
}

void BuildPlanetScene(PlanetScene& scene, const PlanetLayerState& state, const PlanetDrawSettings& s,
                      CObserverDoc& doc, CSolarSystem& ss, const CMapProjection& projection,
                      const DeviceMetrics& dc, const SymbolRadiusRule& symbolRadius, int16_t starMagLimit) {
    scene.clear();
    Frame f;
    f.k = projection.m_Field > 0 ? projection.GetReferenceSize() / (2 * projection.m_Field) : 0;
    f.dpiX = dc.dpiX > 0 ? dc.dpiX : 96;
    f.dpiY = dc.dpiY > 0 ? dc.dpiY : 96;
    f.u = (f.dpiY + 48) / 96;
    f.gap = std::max(1, f.dpiY / 30);
    f.smallest = std::max(1, f.dpiY / 40);
    f.fh = projection.m_FlipH >= 0 ? 1 : -1;
    f.fv = projection.m_FlipV >= 0 ? 1 : -1;
    f.aspect = static_cast<double>(f.dpiX) / f.dpiY;
    f.rho = projection.m_Rotation;
    CBuilder b(scene, f);

    for (int body : {kBodyMercury, kBodyVenus, kBodyMars, kBodyJupiter, kBodySaturn, kBodyUranus,
                     kBodyNeptune, kBodyPluto})
        if (state.bodies[body].visible) Body(b, body, state, s, doc, ss, symbolRadius);

    if (s.DrawOutlines) {
        auto satellites = [&](int planet, const SatelliteRecord* moons, int count, const int32_t* xs,
                              const int32_t* ys, const double* radius, const char* const* abbreviations) {
            const double D = ss.GetBody(planet).distance;
            for (int i = 0; i < count; ++i) {
                if (!moons[i].visible) continue;
                if (s.SatStarMagLimit && moons[i].magnitude > starMagLimit) continue;
                const int r = SatelliteRadius(f, radius[i], D);
                b.Circle(PlanetPen::Satellite, xs[i], ys[i], r, -1);
                b.Text(PlanetText::SatelliteLabel, xs[i], ys[i] + r + f.gap,
                       SatelliteLabel(s.LabelSatellites, i, abbreviations), -1);
            }
        };
        satellites(kBodySaturn, ss.m_SaturnMoons, 8, state.saturnX, state.saturnY, kSaturnSatelliteRadius,
                   kSaturnAbbrev);
        satellites(kBodyUranus, ss.m_UranusMoons, 5, state.uranusX, state.uranusY, kUranusSatelliteRadius,
                   kUranusAbbrev);
    }

    if (state.bodies[kBodySun].visible) {
        const PlanetBodyEntry& e = state.bodies[kBodySun];
        const int R = std::max(8 * f.u, Trunc(state.sunSD / 3600 * f.k));
        const int Rx = Trunc(R * f.aspect);
        b.Ellipse(PlanetPen::Sun, false, e.screenX - Rx, e.screenY - R, e.screenX + Rx, e.screenY + R,
                  kBodySun);
    }

    if (state.bodies[kBodyMoon].visible) {
        const PlanetBodyEntry& e = state.bodies[kBodyMoon];
        const int X = e.screenX, Y = e.screenY;
        const double theta = state.moonBrightLimb - state.moonNorthAngle + f.rho - kPi / 2;
        const int R = std::max(8 * f.u, Trunc(state.moonSD / 3600 * f.k));
        const int step = R < f.dpiX / 2 ? 10 : (R < f.dpiX ? 5 : 1);
        if (s.MoonDarkLimb)
            b.Add(PlanetShape::Polyline, PlanetPen::MoonDark, false, b.Arc(X, Y, theta, R, R, 180, 360, step),
                  kBodyMoon);
        b.Add(PlanetShape::Polyline, PlanetPen::MoonBright, false, b.Arc(X, Y, theta, R, R, 0, 180, step),
              kBodyMoon);
        const double fr = state.moonFraction;
        if (fr < 0.5)
            b.Add(PlanetShape::Polyline, PlanetPen::MoonBright, false,
                  b.Arc(X, Y, theta, R, (1 - 2 * fr) * R, 0, 180, step), kBodyMoon);
        else
            b.Add(PlanetShape::Polyline, PlanetPen::MoonBright, false,
                  b.Arc(X, Y, theta, R, (2 * fr - 1) * R, 180, 360, step), kBodyMoon);
    }
}
