// Where the name of a target leads: the target list's windows take a name as the search box takes
// it, so that whatever the search box finds can be added to the list and toured to.
#pragma once

#include <string>

class CObjectResolver;

// The ObjectType and apparent place of date (radians) of a target.
//
// A known type is looked up as that type: stars through the star catalogue first, planets, comets
// and asteroids by name, the other kinds in the catalogues. An unknown type (9999, or 0 for any)
// is resolved as the search box resolves a bare name: a planet, an asteroid, a comet, a catalogue
// object (deep sky, data catalogs, quick catalog), a star, the first that knows it; the type
// becomes the one of what was found (9999 when the catalogue that placed it gives none). A
// constellation is no target. False, with type and place unchanged, when nothing knows the name.
//
// Comets and asteroids are found in their catalogues' place lists, which the caller brings up to
// date first. Names are Windows-1252.
bool ResolveTargetName(const CObjectResolver& resolver, const std::string& name, int& type, double& ra,
                       double& dec);

// A name as a new target takes it: found as ResolveTargetName finds it, then written as the source
// that found it writes it ("m 42" becomes "M 42"; "omega Cen", the first words of one common name,
// becomes "omega Cen Cluster"), with the type of what was found. False, with name and type
// unchanged, when nothing knows the name.
bool LookUpNewTarget(const CObjectResolver& resolver, std::string& name, int& type);
