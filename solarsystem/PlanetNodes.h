// The heliocentric places of Mercury to Neptune outside the series file's years, interpolated
// between nodes at which VSOP87 is evaluated in full, for searches that sample the planets at
// thousands of instants.
//
// Outside 1900-2100 every place of a planet or of the Earth costs a VSOP87 evaluation (up to
// 5,800 cosines for Saturn), and an apparent place takes several of them (the Earth at the date
// and either side of it for its velocity, the planet at the date and at the retarded instant).
// The places change smoothly over weeks, so each body's series is evaluated at a few Chebyshev
// nodes of fixed spans (aligned on J2000, so that an interpolated place depends on its date
// alone, never on what was asked before) and the places in between are read from the polynomial
// through them. The interpolated places agree with the full series within 3e-10 AU from 2000 BC
// to 4000 AD (solarsystem/tests): the level of the series' own rounding so far from J2000, and a
// direction error of about 1e-9 radian at Venus's nearest.
//
// rect is the output of VSOP87Position: heliocentric x, y, z (AU), mean equator and equinox of
// J2000. Dates are TT Julian dates.
#pragma once

#include <cstdint>

class CObserverDoc;

class CPlanetNodes {
public:
    // The most nodes of any body's span.
    static constexpr int kMaxNodes = 44;

    // For a caller that samples every sampleSpacingDays: a body is served only where its nodes
    // cost fewer series evaluations than the samples themselves (a place and a light-time or
    // velocity instant each, so two a sample): the Earth at spacings below about 3.5 days, the
    // slow planets below about 14. 0: every body is served.
    explicit CPlanetNodes(double sampleSpacingDays = 0);

    // rect of body 1..8 at jd, interpolated: true only where the full series would take the place
    // from VSOP87 (outside the series file's years), the body is served and the span's nodes
    // could be had; otherwise false and rect untouched, for the caller to take the full series.
    bool Rect(CObserverDoc& doc, int body, double jd, double rect[3]);

    // How many places Rect has served.
    uint64_t Served() const { return m_Served; }

    // A body's span (days) and number of nodes; 0 for a body never served.
    static double SpanDays(int body);
    static int NodeCount(int body);
    // Whether body 1..8 is served at this object's sample spacing.
    bool ServesBody(int body) const { return body >= 1 && body <= 8 && m_Serves[body]; }

private:
    struct Span {
        int64_t index = 0;
        bool filled = false;  // the nodes were evaluated (valid says whether they could be had)
        bool valid = false;
        double c[3][kMaxNodes] = {};
    };
    // Spans kept per body: the current one and a few neighbours, for the light-time and velocity
    // instants just across a span's edge.
    static constexpr int kSpansPerBody = 3;
    const Span& SpanAt(CObserverDoc& doc, int body, int64_t index);

    bool m_Serves[9] = {};
    Span m_Spans[9][kSpansPerBody];
    int m_Next[9] = {};
    uint64_t m_Served = 0;
};
