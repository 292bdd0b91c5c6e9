#include "TargetNames.h"

#include "ObjectResolver.h"
#include "ObjectTypes.h"
#include "SphericalMath.h"
#include "Utility.h"

#include <cmath>

namespace {

constexpr size_t kListNameChars = 31;

// The type under which a catalogue object the search box found is filed. The search box says only
// that a catalogue placed the name; the catalogues' own name lookups give its type. None of them
// can name a body here: the search box tries bodies before catalogue objects.
int CatalogObjectType(const CObjectResolver& resolver, const std::string& name) {
    int type = kObjectAll;
    if (!resolver.IdentifyObjectName(name, type) || type == kObjectAll) return kObjectUnknown;
    return type;
}

enum class Resolution { Nothing, Found, Several };

// A name that several objects carry whole ("Double Cluster", the stars' "Markab") in a name box is
// theirs to choose from; a name already filed (a target list's entry going to the chart, to the
// tour, or to the list's check for an object listed twice) stays the object the catalogue's own
// lookup finds, as it was when it was filed.
enum class SharedNames { Offered, CataloguesFirst };

// Whether several objects of a type carry the name the type's lookup found: stars (of a star type)
// a proper name, catalogue objects a common name. A planet, comet or asteroid found by its name
// is that body, which no common name of the catalogues stands for.
bool CarriedBySeveral(const CObjectResolver& resolver, const std::string& name, int type) {
    if (IsStarType(type)) return !resolver.StarsCalled(name).empty();
    if (type == kObjectPlanet || type == kObjectComet || type == kObjectAsteroid) return false;
    return FindCommonNamesCalled(name).size() > 1;
}

// With a type chosen: the name as the search box reads it, looked up as that type. Found under the
// name the search box found it under, or the name itself; several when the search box offers
// several and more than one of them is of the type.
Resolution LookUpAsType(const CObjectResolver& resolver, const std::string& name, SearchBoxTarget target,
                        int type, double& ra, double& dec, std::string& foundUnder,
                        std::vector<CommonNameMatch>& choices) {
    if (target.What != SearchBoxTarget::SeveralObjects) {
        const bool foundElsewhere =
            !target.Name.empty() && (target.What == SearchBoxTarget::CatalogObject ||
                                     (target.What == SearchBoxTarget::Star && IsStarType(type)));
        std::string under = foundElsewhere ? std::move(target.Name) : name;
        if (!resolver.GetObjectPosition(under, type, ra, dec)) return Resolution::Nothing;
        foundUnder = std::move(under);
        return Resolution::Found;
    }
    // Each choice by its designation, as the type looks it up: a star's through the star
    // catalogue, a catalogue object's in the catalogues.
    double onlyRA = 0, onlyDec = 0;
    for (CommonNameMatch& choice : target.Choices) {
        double a = 0, d = 0;
        if (!resolver.GetObjectPosition(choice.Designation, type, a, d)) continue;
        if (choices.empty()) {
            onlyRA = a;
            onlyDec = d;
        }
        choices.push_back(std::move(choice));
    }
    if (choices.size() != 1) return choices.empty() ? Resolution::Nothing : Resolution::Several;
    foundUnder = std::move(choices.front().Name);
    // The one object of the type carries a name that another object carries too, which the
    // catalogue finds first: it goes under its designation, which finds it alone.
    double a = 0, d = 0;
    if (!resolver.GetObjectPosition(foundUnder, type, a, d) || a != onlyRA || d != onlyDec)
        foundUnder = std::move(choices.front().Designation);
    choices.clear();
    ra = onlyRA;
    dec = onlyDec;
    return Resolution::Found;
}

// ResolveTargetName, and the name the object was found under: the common name that the first
// words typed stand for, the name the sources write that another spelling stands for, else the
// name as given. Several: the common names the words begin, or that several objects carry, one
// per object.
Resolution Resolve(const CObjectResolver& resolver, const std::string& name, int& type, double& ra,
                   double& dec, std::string& foundUnder, std::vector<CommonNameMatch>& choices,
                   SharedNames shared) {
    if (name.empty()) return Resolution::Nothing;
    foundUnder = name;
    if (type != kObjectAll && type != kObjectUnknown) {
        // The catalogue finds the first of the objects that carry a common name: in a name box a
        // name that several carry is theirs to choose from.
        if (resolver.GetObjectPosition(name, type, ra, dec) &&
            (shared == SharedNames::CataloguesFirst || !CarriedBySeveral(resolver, name, type)))
            return Resolution::Found;
        return LookUpAsType(resolver, name, resolver.ResolveSearchText(name), type, ra, dec, foundUnder,
                            choices);
    }

    SearchBoxTarget target = resolver.ResolveSearchText(name);
    int found = kObjectUnknown;
    switch (target.What) {
        case SearchBoxTarget::Planet:
            found = kObjectPlanet;
            break;
        case SearchBoxTarget::Comet:
            found = kObjectComet;
            break;
        case SearchBoxTarget::Asteroid:
            found = kObjectAsteroid;
            break;
        case SearchBoxTarget::CatalogObject:
            if (!target.Name.empty()) foundUnder = std::move(target.Name);
            type = CatalogObjectType(resolver, foundUnder);
            ra = target.RA;
            dec = target.Dec;
            return Resolution::Found;
        case SearchBoxTarget::Star:
            if (!target.Name.empty()) foundUnder = std::move(target.Name);
            type = kObjectStar;
            ra = target.RA;
            dec = target.Dec;
            return Resolution::Found;
        case SearchBoxTarget::SeveralObjects:
            if (shared == SharedNames::CataloguesFirst) {
                if (resolver.FindObjectPosition(name, 0, ra, dec, false)) {
                    type = CatalogObjectType(resolver, name);
                    return Resolution::Found;
                }
                if (resolver.FindStarPosition(name, ra, dec, false)) {
                    type = kObjectStar;
                    return Resolution::Found;
                }
            }
            choices = std::move(target.Choices);
            return Resolution::Several;
        case SearchBoxTarget::Constellation:
        case SearchBoxTarget::Nothing:
            return Resolution::Nothing;
    }
    // Bodies: their places of date as the chart shows them (a planet's topocentric place, a comet's
    // or asteroid's from its place list).
    double a = 0, d = 0;
    if (!resolver.GetObjectPosition(name, found, a, d)) return Resolution::Nothing;
    type = found;
    ra = a;
    dec = d;
    return Resolution::Found;
}

}  // namespace

bool ResolveTargetName(const CObjectResolver& resolver, const std::string& name, int& type, double& ra,
                       double& dec) {
    int found = type;
    double a = 0, d = 0;
    std::string foundUnder;
    std::vector<CommonNameMatch> choices;
    if (Resolve(resolver, name, found, a, d, foundUnder, choices, SharedNames::CataloguesFirst) !=
        Resolution::Found)
        return false;
    type = found;
    ra = a;
    dec = d;
    return true;
}

TypedNameMatch LookUpTypedName(const CObjectResolver& resolver, const std::string& name, int type) {
    TypedNameMatch match;
    int found = type;
    double ra = 0, dec = 0;
    std::string foundUnder;
    switch (Resolve(resolver, name, found, ra, dec, foundUnder, match.Choices, SharedNames::Offered)) {
        case Resolution::Nothing:
            match.Choices.clear();
            return match;
        case Resolution::Several:
            match.What = TypedNameMatch::Several;
            return match;
        case Resolution::Found:
            break;
    }
    std::string written = resolver.GetNameAsWritten(foundUnder, found);
    // A list file and the log keep 31 characters of a name: a longer common name would be cut
    // into one that finds nothing, so the object goes under its designation.
    if (written.size() > kListNameChars) {
        int designationType = found;
        std::string designation = resolver.GetDisplayName(foundUnder, designationType);
        if (designation.size() < written.size()) written = std::move(designation);
    }
    match.What = TypedNameMatch::Found;
    match.Name = written.size() > kListNameChars ? name : written;
    match.Type = found;
    return match;
}

TargetObject FindTargetObject(const CObjectResolver& resolver, const std::string& name, int type) {
    TargetObject object;
    int found = type;
    double ra = 0, dec = 0;
    std::string foundUnder;
    std::vector<CommonNameMatch> choices;
    // The object the row is drawn and toured at: a name that several objects carry is the one the
    // catalogue finds first, which a list saved before or an imported line files under that name.
    if (Resolve(resolver, name, found, ra, dec, foundUnder, choices, SharedNames::CataloguesFirst) !=
        Resolution::Found)
        return object;
    if (found == kObjectPlanet || found == kObjectComet || found == kObjectAsteroid) {
        object.From = TargetObject::Body;
        object.Type = found;
        object.Name = resolver.GetNameAsWritten(foundUnder, found);
        return object;
    }
    // The places of date move with the clock; the catalogue place is the star's own.
    if (IsStarType(found) && resolver.FindStarPosition(foundUnder, object.RA, object.Dec, true)) {
        object.From = TargetObject::Star;
        return object;
    }
    const CatalogObjectHit hit = resolver.FindCatalogObject(foundUnder, found, true);
    switch (hit.From) {
        case CatalogObjectHit::DeepSky:
            object.From = TargetObject::DeepSky;
            object.Record = hit.Record;
            break;
        case CatalogObjectHit::DataCatalog:
            object.From = TargetObject::DataCatalog;
            object.Record = hit.Catalog;
            object.Offset = hit.Offset;
            break;
        case CatalogObjectHit::QuickCatalog:
            object.From = TargetObject::QuickCatalog;
            object.Record = hit.Index;
            break;
        case CatalogObjectHit::None:
            break;
    }
    return object;
}

bool IsSameObject(const TargetObject& a, const TargetObject& b) {
    if (a.From == TargetObject::Nothing || a.From != b.From) return false;
    switch (a.From) {
        case TargetObject::Body:
            return a.Type == b.Type && a.Name == b.Name;
        case TargetObject::Star:
            return AngularDistance(a.RA, a.Dec, b.RA, b.Dec) <= 0.1 * sphere::kArcsecToRad;
        default:
            return a.Record == b.Record && a.Offset == b.Offset;
    }
}

namespace {

constexpr double kSameStarRad = 0.1 * sphere::kArcsecToRad;

// The identity of a body or a catalogue record, as IsSameObject compares them.
std::string ExactKey(const TargetObject& o) {
    std::string key = std::to_string(static_cast<int>(o.From));
    key += '\t';
    if (o.From == TargetObject::Body) {
        key += std::to_string(o.Type);
        key += '\t';
        key += o.Name;
    } else {
        key += std::to_string(o.Record);
        key += '\t';
        key += std::to_string(o.Offset);
    }
    return key;
}

int64_t StarBand(double decRad) {
    return static_cast<int64_t>(std::floor(decRad / kSameStarRad));
}

}  // namespace

void CTargetObjectIndex::Add(const TargetObject& object, size_t row) {
    switch (object.From) {
        case TargetObject::Nothing:
            return;
        case TargetObject::Star:
            // A place that is no number is no star's (IsSameObject finds it the same as none).
            if (std::isfinite(object.Dec)) m_StarBands[StarBand(object.Dec)].emplace_back(row, object);
            return;
        default:
            m_Exact.emplace(ExactKey(object), row);  // the first row stays
            return;
    }
}

ptrdiff_t CTargetObjectIndex::Find(const TargetObject& object) const {
    switch (object.From) {
        case TargetObject::Nothing:
            return -1;
        case TargetObject::Star: {
            ptrdiff_t first = -1;
            if (!std::isfinite(object.Dec)) return first;
            const int64_t band = StarBand(object.Dec);
            for (int64_t b = band - 1; b <= band + 1; ++b) {
                const auto stars = m_StarBands.find(b);
                if (stars == m_StarBands.end()) continue;
                for (const auto& [row, star] : stars->second)
                    if ((first < 0 || static_cast<ptrdiff_t>(row) < first) && IsSameObject(star, object))
                        first = static_cast<ptrdiff_t>(row);
            }
            return first;
        }
        default: {
            const auto found = m_Exact.find(ExactKey(object));
            return found == m_Exact.end() ? -1 : static_cast<ptrdiff_t>(found->second);
        }
    }
}
