#include "HitCandidates.h"

int NearestHitCandidate(std::span<const HitCandidate> candidates) {
    int best = -1;
    int32_t bestDistance = kNoHitDistance;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].Distance < bestDistance) {
            bestDistance = candidates[i].Distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}
