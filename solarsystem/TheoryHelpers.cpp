/*
 * Reduces a J2000 equatorial vector to ecliptic coordinates of date, working on a copy.
 */
#include "TheoryHelpers.h"

#include "ObserverDoc.h"
#include "Utility.h"

namespace theory {

void EclipticFromRect(CObserverDoc& doc, double jd, const double rect[3], double ecl[3]) {
    double v[3] = {rect[0], rect[1], rect[2]};
    // -1 goes from J2000 to the date; VSOP87Position passes +1 for the way back.
    doc.PrecessXYZ(v, jd, -1);
    const double eps = doc.MeanObliquity(jd);
    const double c = std::cos(eps), s = std::sin(eps);
    const double y = v[1] * c + v[2] * s;
    const double z = v[2] * c - v[1] * s;
    // The rotation about x keeps lengths, so the unrotated v serves here.
    const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    ecl[0] = mod2pi(std::atan2(y, v[0]));
    ecl[1] = std::asin(z / r);
    ecl[2] = r;
}

}  // namespace theory
