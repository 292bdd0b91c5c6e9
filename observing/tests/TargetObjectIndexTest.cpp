// The index of a list's objects against the plain walk over every row with IsSameObject, which
// it stands for: the same first row, or none, for bodies, catalogue records and stars, the stars
// close to the 0.1" that makes two places one star, across the bands of declination, at the
// poles, across 0h, and places that are no number.
#include "SphericalMath.h"
#include "TargetNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kArcsec = sphere::kArcsecToRad;

TargetObject Body(int type, const char* name) {
    TargetObject o;
    o.From = TargetObject::Body;
    o.Type = type;
    o.Name = name;
    return o;
}

TargetObject Record(TargetObject::Source from, int record, int offset = -1) {
    TargetObject o;
    o.From = from;
    o.Record = record;
    o.Offset = offset;
    return o;
}

TargetObject Star(double raRad, double decRad) {
    TargetObject o;
    o.From = TargetObject::Star;
    o.RA = raRad;
    o.Dec = decRad;
    return o;
}

// The first row whose object is the same, as a walk over the rows finds it; -1 when none.
ptrdiff_t Walk(const std::vector<TargetObject>& rows, const TargetObject& object) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (IsSameObject(rows[i], object)) return static_cast<ptrdiff_t>(i);
    return -1;
}

// How many of the objects asked the walk finds.
size_t ExpectAsTheWalk(const std::vector<TargetObject>& rows, const std::vector<TargetObject>& asked) {
    CTargetObjectIndex index;
    for (size_t i = 0; i < rows.size(); ++i)
        index.Add(rows[i], i);
    size_t found = 0;
    for (size_t k = 0; k < asked.size(); ++k) {
        const ptrdiff_t row = Walk(rows, asked[k]);
        EXPECT_EQ(index.Find(asked[k]), row) << "asked object " << k;
        found += row >= 0 ? 1 : 0;
    }
    return found;
}

}  // namespace

TEST(TargetObjectIndex, FindsTheFirstRowAsTheWalkOverTheRows) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double band = 0.1 * kArcsec;
    const std::vector<TargetObject> rows = {
        Body(100, "Mars"),
        Body(102, "Mars"),  // an asteroid of that name is another object
        Record(TargetObject::DeepSky, 7),
        Record(TargetObject::QuickCatalog, 7),
        Record(TargetObject::DataCatalog, 2, 640),
        Record(TargetObject::DeepSky, 7),  // a second row of the same record: the first is found
        Star(1.0, 0.5),
        Star(1.0, 0.5 + 0.09 * kArcsec),     // the same star as the one before
        Star(2.0, 30 * band + 0.99 * band),  // just below a band's upper edge
        Star(0.0, -0.3),                     // at 0h
        Star(0.3, kPi / 2),                  // at the pole, where right ascension says nothing
        Star(nan, nan),
        TargetObject(),  // found nowhere
    };
    const std::vector<TargetObject> asked = {
        Body(100, "Mars"),
        Body(102, "Mars"),
        Body(100, "mars"),
        Body(101, "Mars"),
        Record(TargetObject::DeepSky, 7),
        Record(TargetObject::DeepSky, 8),
        Record(TargetObject::QuickCatalog, 7),
        Record(TargetObject::DataCatalog, 2, 640),
        Record(TargetObject::DataCatalog, 2, 641),
        Record(TargetObject::DataCatalog, 3, 640),
        Star(1.0, 0.5 + 0.05 * kArcsec),
        Star(1.0, 0.5 + 0.18 * kArcsec),  // 0.09" from the second star only
        Star(1.0, 0.5 + 0.2 * kArcsec),   // beyond both
        Star(1.0 + 0.08 * kArcsec / std::cos(0.5), 0.5),
        Star(1.0 + 0.12 * kArcsec / std::cos(0.5), 0.5),
        Star(2.0, 31 * band + 0.05 * band),  // the next band up, close
        Star(2.0, 31 * band + 0.95 * band),  // the next band up, 0.096" away
        Star(2.0, 32 * band + 0.5 * band),   // two bands up, beyond
        Star(2 * kPi - 0.05 * kArcsec, -0.3),
        Star(2 * kPi - 0.2 * kArcsec, -0.3),
        Star(4.0, kPi / 2),
        Star(4.0, kPi / 2 - 0.05 * kArcsec),
        Star(nan, nan),
        Star(1.0, nan),
        TargetObject(),
    };
    EXPECT_EQ(ExpectAsTheWalk(rows, asked), 13u);
}

// Many stars close together and many records: every object asked is answered as the walk would.
TEST(TargetObjectIndex, AgreesWithTheWalkOnCrowdedLists) {
    std::mt19937 random(20260301);
    std::uniform_real_distribution<double> ra(0, 2 * kPi), dec(-kPi / 2, kPi / 2);
    std::uniform_real_distribution<double> nudge(-0.15 * kArcsec, 0.15 * kArcsec);
    std::uniform_int_distribution<int> record(0, 300), kind(0, 4);
    std::vector<TargetObject> rows, asked;
    std::vector<TargetObject> places;
    for (int i = 0; i < 60; ++i)
        places.push_back(Star(ra(random), dec(random)));
    places.push_back(Star(0.1, kPi / 2 - 0.05 * kArcsec));
    places.push_back(Star(3.0, -kPi / 2 + 0.05 * kArcsec));
    const auto near = [&](const TargetObject& star) {
        return Star(
            std::fmod(star.RA + 2 * kPi + nudge(random) / std::max(std::cos(star.Dec), 1e-3), 2 * kPi),
            std::clamp(star.Dec + nudge(random), -kPi / 2, kPi / 2));
    };
    const auto any = [&] {
        switch (kind(random)) {
            case 0:
                return Body(100 + record(random) % 3, record(random) % 2 ? "Ceres" : "Vesta");
            case 1:
                return Record(TargetObject::DeepSky, record(random));
            case 2:
                return Record(TargetObject::DataCatalog, record(random) % 4, record(random));
            default:
                return near(places[static_cast<size_t>(record(random)) % places.size()]);
        }
    };
    for (int i = 0; i < 400; ++i)
        rows.push_back(any());
    for (int i = 0; i < 2000; ++i)
        asked.push_back(any());
    const size_t found = ExpectAsTheWalk(rows, asked);
    EXPECT_GT(found, 500u) << "the lists are crowded enough to find objects";
    EXPECT_LT(found, 1900u) << "and to miss some";
}
