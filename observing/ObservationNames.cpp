/*
 * Turns a typed name into an object with its place in the sky, and keeps a list of the name
 * lookups that charts offer. LookUpObservedObject identifies the name first, then takes position
 * and magnitude from a summary, or the position alone when there is none. A CObservationNameSource
 * lists its lookup for one observer while it exists, and FindObservationNameLookup finds it by the
 * observer's address.
 */
#include "ObservationNames.h"

#include "AstroHelpers.h"
#include "ObjectResolver.h"
#include "ObjectSummary.h"
#include "SolarSystem.h"
#include "TargetNames.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Neither pointer is owned: observer is the search key, and source tells the destructor which
// entry to erase.
struct OfferedLookup {
    const CObserverDoc* observer;
    const CObservationNameSource* source;
    ObjectNameLookup lookup;
};

std::vector<OfferedLookup>& Offered() {
    static std::vector<OfferedLookup> offered;
    return offered;
}

// The summary of an identified object: by its kind, as the chart's own summaries are made.
bool Summarise(const CObjectResolver& resolver, const std::string& name, int type, ObjectSummary& summary) {
    summary.Name = name;
    summary.Type = static_cast<int16_t>(type);
    if (IsStarType(type)) return resolver.GetStarSummary(summary);
    if (type == 100) {
        const int body = CSolarSystem::BodyIndexFromName(name.c_str());
        return body >= 0 && resolver.GetPlanetSummary(body, summary);
    }
    if (type == 101 || type == 102) {
        // These summaries need an index, which the search by name supplies. A hit of the other
        // kind is refused, so an asteroid cannot stand in for a comet.
        const SearchBoxTarget target = resolver.ResolveSearchText(name);
        if (type == 101 && target.What == SearchBoxTarget::Comet)
            return resolver.GetCometSummary(target.Index, summary);
        if (type == 102 && target.What == SearchBoxTarget::Asteroid)
            return resolver.GetAsteroidSummary(target.Index, summary);
        return false;
    }
    return resolver.GetObjectSummary(summary);
}

}  // namespace

bool LookUpObservedObject(const CObjectResolver& resolver, CObserverDoc& observer, const std::string& name,
                          int type, ObservedObject& found) {
    TypedNameMatch match = LookUpTypedName(resolver, name, type < 0 ? 0 : type);
    if (match.What == TypedNameMatch::Several) {
        // Only the choices are replaced; the other fields of found stay as they were.
        found.choices = std::move(match.Choices);
        return false;
    }
    if (match.What != TypedNameMatch::Found) return false;
    // Filled apart and moved over at the end, so found never holds a half-made object.
    ObservedObject object;
    object.name = match.Name;
    object.type = match.Type;
    ObjectSummary summary;
    if (Summarise(resolver, match.Name, match.Type, summary)) {
        object.placed = true;
        object.ra = summary.RA;
        object.dec = summary.Dec;
        object.magnitude = summary.Magnitude;
    } else {
        object.placed = resolver.GetObjectPosition(match.Name, match.Type, object.ra, object.dec);
    }
    // Altitude and azimuth need a position, so an unplaced object keeps its initial values.
    if (object.placed) RADecToAltAz(observer, object.ra, object.dec, object.altitude, object.azimuth);
    found = std::move(object);
    return true;
}

CObservationNameSource::CObservationNameSource(const CObserverDoc& observer, ObjectNameLookup lookup)
    : m_Observer(&observer) {
    Offered().push_back({m_Observer, this, std::move(lookup)});
}

CObservationNameSource::~CObservationNameSource() {
    std::vector<OfferedLookup>& offered = Offered();
    offered.erase(std::remove_if(offered.begin(), offered.end(),
                                 [this](const OfferedLookup& o) { return o.source == this; }),
                  offered.end());
}

ObjectNameLookup FindObservationNameLookup(const CObserverDoc& observer) {
    const std::vector<OfferedLookup>& offered = Offered();
    // Searched from the newest entry back: with two sources for one observer the later one
    // answers, and the earlier one again once that is destroyed.
    for (auto it = offered.rbegin(); it != offered.rend(); ++it)
        if (it->observer == &observer) return it->lookup;
    return ObjectNameLookup();
}
