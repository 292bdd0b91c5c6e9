// Where a name the user typed leads: every box of the program where an object's name is typed
// (a target list's entry, the observation editor's name) takes it as the search box takes it, so
// that whatever the search box finds can be added to the list, logged and toured to.
#pragma once

#include "DeepSkyCatalog.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CObjectResolver;

// The ObjectType and apparent place of date (radians) of a target.
//
// A known type is looked up as that type: stars through the star catalogue first, planets, comets
// and asteroids by name, the other kinds in the catalogues. An unknown type (9999, or 0 for any)
// is resolved as the search box resolves a bare name: a planet, an asteroid, a comet, a catalogue
// object (deep sky, data catalogs, quick catalog), a star, the first that knows it; the type
// becomes the one of what was found (9999 when the catalogue that placed it gives none). A
// constellation is no target. False, with type and place unchanged, when nothing knows the name
// or when its words begin the common names of several objects.
//
// The first words of a common name stand for it ("omega Centauri" for "omega Cen Cluster"), with
// a known type too when the object is of that type; so do the other ways the search box reads a
// whole name ("Garnet Star", "Caldwell 14"). A name filed before that several objects carry
// ("Cigar Galaxy", the stars' "Markab") is the object the catalogue finds first under it, as when
// it was filed.
//
// Comets and asteroids are found in their catalogues' place lists, which the caller brings up to
// date first. Names are Windows-1252.
bool ResolveTargetName(const CObjectResolver& resolver, const std::string& name, int& type, double& ra,
                       double& dec);

// What a name typed into a name box stands for.
struct TypedNameMatch {
    enum Outcome { Nothing, Found, Several };
    Outcome What = Nothing;
    // Found: the name as the source that found it writes it ("m 42" becomes "M 42"; "omega Cen",
    // the first words of one common name, becomes "omega Cen Cluster"), and the type of what was
    // found. A target list or the log keeps 31 characters of a name: a longer name is replaced by
    // the object's designation where that is shorter.
    std::string Name;
    int Type = 0;
    // Several: the words begin the common names of several objects, or are the whole common name
    // of several (one name per object in the order of the common-name file) or the proper name of
    // several stars (one per star), as the search box offers them. Looking up the name the user
    // picks finds it; a name that several carry is found by the designation beside it.
    std::vector<CommonNameMatch> Choices;
};

// A name typed into a name box, found as ResolveTargetName finds it, but a name that several
// objects carry is Several; type as ResolveTargetName takes it.
TypedNameMatch LookUpTypedName(const CObjectResolver& resolver, const std::string& name, int type);

// Which object a target is, so that two names of one object ("M 104" and "Sombrero Galaxy", "M65"
// and "M 65", "Betelgeuse" and "HIP 27989") are known as one target whatever text they were
// filed under.
struct TargetObject {
    enum Source { Nothing, Body, DeepSky, DataCatalog, QuickCatalog, Star };
    Source From = Nothing;
    int Type = 0;            // bodies: 100 planet, 101 comet, 102 asteroid
    std::string Name;        // bodies: the name as their source writes it
    int32_t Record = -1;     // deep-sky record, data catalog index or quick-catalog entry
    int32_t Offset = -1;     // data catalog: the record's offset in the catalog's file
    double RA = 0, Dec = 0;  // stars: the catalogue place (J2000), radians
};

// The object a target's name and type stand for, the one ResolveTargetName places the target at:
// a body by its name as written, a catalogue object by its record, a star by its catalogue place.
// A name that several objects carry, filed before or imported, is the object the catalogue finds
// first under it, where the chart draws the target and the tour goes; a name box offers the
// choice and files the one picked under its designation. Nothing when nothing knows the name
// under that type, or when its words begin the common names of several objects.
TargetObject FindTargetObject(const CObjectResolver& resolver, const std::string& name, int type);

// Both objects found, and one: the same body, the same record of the same catalogue, or stars
// whose catalogue places agree within 0.1" (two records of one star carry one place; the closest
// pairs the star catalogues hold apart are arcseconds wide).
bool IsSameObject(const TargetObject& a, const TargetObject& b);

// The objects of a list's rows, asked whether an object is among them (IsSameObject) without a
// comparison with every row: an import of many names into a long list. Bodies and catalogue
// records are found by their identity; stars by their place, among the stars of the same and the
// neighbouring bands of declination, each 0.1" high (two places within 0.1" lie at most one band
// apart, whatever their right ascension, at the poles too).
class CTargetObjectIndex {
public:
    // The object of a row; rows are added in list order. An object found nowhere (Nothing) is the
    // same as no other, and is not kept.
    void Add(const TargetObject& object, size_t row);
    // The first row added whose object is the same object as this one; -1 when none.
    ptrdiff_t Find(const TargetObject& object) const;

private:
    std::unordered_map<std::string, size_t> m_Exact;  // bodies and records: the first row
    std::unordered_map<int64_t, std::vector<std::pair<size_t, TargetObject>>> m_StarBands;
};
