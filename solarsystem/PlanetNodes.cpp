#include "PlanetNodes.h"

#include <cmath>

#include "PlanetaryTheories.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kJ2000 = 2451545.0;

// Span (days) and nodes of each body, 1 Mercury .. 8 Neptune: the fewest nodes per day that
// keep the polynomial at the level of the full series' own rounding (a few 1e-11 AU near J2000,
// some 1e-10 AU four thousand years away). The Earth's span has to follow its monthly wobble
// about the Earth-Moon barycentre, Mercury's its eccentric orbit; the Sun's reflex to the inner
// planets, in every heliocentric place, limits the others.
struct SpanShape {
    double days;
    int nodes;
};
constexpr SpanShape kShapes[9] = {
    {0, 0}, {64, 40}, {256, 44}, {64, 36}, {256, 40}, {256, 36}, {256, 36}, {256, 40}, {128, 40},
};

}  // namespace

CPlanetNodes::CPlanetNodes(double sampleSpacingDays) {
    // Evaluations of a body that one sample takes without the nodes.
    constexpr double kEvaluationsPerSample = 2.0;
    for (int body = 1; body <= 8; ++body)
        m_Serves[body] = !(sampleSpacingDays > 0) ||
                         kShapes[body].nodes / kShapes[body].days * sampleSpacingDays < kEvaluationsPerSample;
}

double CPlanetNodes::SpanDays(int body) {
    return body >= 1 && body <= 8 ? kShapes[body].days : 0.0;
}

int CPlanetNodes::NodeCount(int body) {
    return body >= 1 && body <= 8 ? kShapes[body].nodes : 0;
}

const CPlanetNodes::Span& CPlanetNodes::SpanAt(CObserverDoc& doc, int body, int64_t index) {
    for (const Span& s : m_Spans[body])
        if (s.filled && s.index == index) return s;
    Span& span = m_Spans[body][m_Next[body]];
    m_Next[body] = (m_Next[body] + 1) % kSpansPerBody;
    span.index = index;
    span.filled = true;
    span.valid = false;
    const SpanShape shape = kShapes[body];
    const int n = shape.nodes;
    const double half = shape.days / 2;
    const double middle = kJ2000 + (static_cast<double>(index) + 0.5) * shape.days;
    // The values at the Chebyshev nodes x_k = cos(pi (k + 1/2) / n), then the coefficients of
    // the polynomial through them (the first halved on evaluation).
    double values[3][kMaxNodes];
    for (int k = 0; k < n; ++k) {
        double ecl[3], rect[3];
        if (!VSOP87Position(doc, body, middle + half * std::cos(kPi * (k + 0.5) / n), ecl, rect)) return span;
        for (int i = 0; i < 3; ++i) {
            if (!std::isfinite(rect[i])) return span;
            values[i][k] = rect[i];
        }
    }
    for (int j = 0; j < n; ++j) {
        double sum[3] = {0, 0, 0};
        for (int k = 0; k < n; ++k) {
            const double w = std::cos(kPi * j * (k + 0.5) / n);
            for (int i = 0; i < 3; ++i)
                sum[i] += values[i][k] * w;
        }
        for (int i = 0; i < 3; ++i)
            span.c[i][j] = 2.0 * sum[i] / n;
    }
    span.valid = true;
    return span;
}

bool CPlanetNodes::Rect(CObserverDoc& doc, int body, double jd, double rect[3]) {
    // Inside the series file's years the full series is not VSOP87: left to it.
    if (!ServesBody(body) || !std::isfinite(jd) || (jd >= kEphem96First && jd < kEphem96End)) return false;
    const SpanShape shape = kShapes[body];
    const double spans = std::floor((jd - kJ2000) / shape.days);
    // Far beyond any date of the program (a million years) the span index is not computed.
    if (!(std::fabs(spans) < 1e6)) return false;
    const int64_t index = static_cast<int64_t>(spans);
    const Span& span = SpanAt(doc, body, index);
    if (!span.valid) return false;
    const double middle = kJ2000 + (static_cast<double>(index) + 0.5) * shape.days;
    const double x = (jd - middle) / (shape.days / 2);
    // Clenshaw's recurrence.
    for (int i = 0; i < 3; ++i) {
        double b1 = 0, b2 = 0;
        for (int j = shape.nodes - 1; j >= 1; --j) {
            const double b = 2.0 * x * b1 - b2 + span.c[i][j];
            b2 = b1;
            b1 = b;
        }
        rect[i] = x * b1 - b2 + 0.5 * span.c[i][0];
    }
    ++m_Served;
    return true;
}
