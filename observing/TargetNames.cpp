#include "TargetNames.h"

#include "ObjectResolver.h"
#include "ObjectTypes.h"
#include "SphericalMath.h"
#include "Utility.h"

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

// ResolveTargetName, and the name the object was found under: the common name that the first
// words typed stand for, else the name as given.
bool Resolve(const CObjectResolver& resolver, const std::string& name, int& type, double& ra, double& dec,
             std::string& foundUnder) {
    if (name.empty()) return false;
    foundUnder = name;
    if (type != kObjectAll && type != kObjectUnknown) return resolver.GetObjectPosition(name, type, ra, dec);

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
            return true;
        case SearchBoxTarget::Star:
            type = kObjectStar;
            ra = target.RA;
            dec = target.Dec;
            return true;
        case SearchBoxTarget::Constellation:
        case SearchBoxTarget::SeveralObjects:
        case SearchBoxTarget::Nothing:
            return false;
    }
    // Bodies: their places of date as the chart shows them (a planet's topocentric place, a comet's
    // or asteroid's from its place list).
    double a = 0, d = 0;
    if (!resolver.GetObjectPosition(name, found, a, d)) return false;
    type = found;
    ra = a;
    dec = d;
    return true;
}

}  // namespace

bool ResolveTargetName(const CObjectResolver& resolver, const std::string& name, int& type, double& ra,
                       double& dec) {
    std::string foundUnder;
    return Resolve(resolver, name, type, ra, dec, foundUnder);
}

bool LookUpNewTarget(const CObjectResolver& resolver, std::string& name, int& type) {
    int found = type;
    double ra = 0, dec = 0;
    std::string foundUnder;
    if (!Resolve(resolver, name, found, ra, dec, foundUnder)) return false;
    std::string written = resolver.GetNameAsWritten(foundUnder, found);
    // A list file keeps 31 characters of a name: a longer common name would be cut into one that
    // finds nothing, so the object goes under its designation.
    if (written.size() > kListNameChars && foundUnder != name) {
        int designationType = found;
        written = resolver.GetDisplayName(foundUnder, designationType);
    }
    name = written.size() > kListNameChars ? name : written;
    type = found;
    return true;
}

TargetObject FindTargetObject(const CObjectResolver& resolver, const std::string& name, int type) {
    TargetObject object;
    int found = type;
    double ra = 0, dec = 0;
    std::string foundUnder;
    if (!Resolve(resolver, name, found, ra, dec, foundUnder)) return object;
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
