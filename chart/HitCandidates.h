// The nearest-object rule of the chart's tooltip and object menu. Every layer's hit test counts
// an object when its pixel lies within a tenth of an inch of the cursor in both directions and
// reports the distance of its nearest one; the chart gathers those candidates in a fixed order
// of kinds and takes the nearest, the earlier candidate winning a tie.
#pragma once

#include <cstdint>
#include <span>

// Kinds of objects under the cursor.
enum HitKind : int16_t {
    kHitStar = 0,
    kHitDeepSky = 1,  // deep-sky objects and the user data catalogs' objects
    kHitPlanet = 2,
    kHitComet = 3,
    kHitAsteroid = 4,
    kHitTargetList = 5,
    kHitQuickCatalog = 6,
};

struct HitCandidate {
    int32_t Distance = 0;  // pixels
    int16_t Kind = kHitStar;
};

// Distances at or beyond this never win.
inline constexpr int32_t kNoHitDistance = 9999999;

// The index of the candidate with the smallest distance, scanning in order with a strict
// smaller-than test from kNoHitDistance (so the earlier of equal candidates wins); -1 when none
// is nearer than kNoHitDistance.
int NearestHitCandidate(std::span<const HitCandidate> candidates);
