// The ground below the horizon as a region of the chart's stereographic plane, for painting it as
// a filled path (on a window, a picture, a printer or a PDF alike).
//
// The ground is a spherical cap: the directions more than 90 degrees + t from the zenith, t being
// the true altitude of the apparent horizon (-InverseRefraction(0)). The stereographic projection
// takes circles on the sphere to circles or straight lines, so on the plane the cap becomes a disk,
// the outside of a disk (when the chart centre's antipode is under the ground) or a half-plane
// (when the horizon passes through that antipode). Only the part within `reach` of the plane's
// origin is wanted: a circle that holds the whole chart.
#pragma once

#include <vector>

class CMapProjection;
class CObserverDoc;
class CSkyPlane;

struct PlaneXY {
    double x = 0;
    double y = 0;
};

// A region of the plane: nothing, everything within reach, or closed rings to be filled with the
// odd-even rule.
struct PlaneRegion {
    enum Kind { kNone, kAll, kRings };
    Kind kind = kNone;
    std::vector<std::vector<PlaneXY>> rings;
};

// The cap {v : v . axis >= cosRadius} (axis a J2000 unit vector) on the plane, within reach of the
// origin; arcs of the cap's edge are made of chords that stay within `tolerance` of it (plane units).
PlaneRegion CapOnPlane(const CSkyPlane& plane, const double axis[3], double cosRadius, double reach,
                       double tolerance);

// The ground for the observer's place and time on the chart: the cap around the nadir.
PlaneRegion GroundOnPlane(CObserverDoc& observer, const CMapProjection& projection, double reach,
                          double tolerance);
