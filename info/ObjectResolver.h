// The object-name resolver: turns an object's name and ObjectType (or a bare name the user typed)
// into its position, its type, the name it is shown under, all its names, or its summary, by
// asking the chart document's parts in fixed orders:
//   catalogue objects   the deep-sky database, then the user data catalogs, then the quick catalog;
//   stars               the star finder (StarInfo.h);
//   bodies              the solar system's planet names (100), the selected comets (101) and
//                       asteroids (102) by name in their place lists.
// Every operation that takes a type first turns 9999 into 0; types 8, 103 and 104 are star types,
// 0 and the deep-sky kinds 1..12 go to the catalogues (0: any type).
//
// The resolver holds references to the document's parts and nothing else: the chart document
// makes one when it needs one. Names are Windows-1252; positions radians, apparent of date unless
// a J2000 flag asks for the catalogue place.
#pragma once

#include "DeepSkyCatalog.h"
#include "ObjectSummary.h"

#include <cstdint>
#include <string>
#include <vector>

class CAsteroidCatalog;
class CCometCatalog;
class CDataCatalogSet;
class CDeepSkyCatalog;
class CObserverDoc;
class CQuickCatalog;
class CSolarSystem;

// Where a catalogue object was found.
struct CatalogObjectHit {
    enum Source { None, DeepSky, DataCatalog, QuickCatalog };
    Source From = None;
    double RA = 0, Dec = 0;  // radians
    int32_t Record = -1;     // deep-sky database record number
    int Catalog = -1;        // data catalog index
    int32_t Offset = -1;     // record offset in the data catalog's file
    int Index = -1;          // quick-catalog entry index
};

// What a text in the search box names, in the order the box tries its sources. SeveralObjects: the
// text is the start of the common names of several objects, or the whole name of several, which
// the user chooses from.
struct SearchBoxTarget {
    enum Kind { Nothing, Planet, Constellation, Asteroid, Comet, CatalogObject, Star, SeveralObjects };
    Kind What = Nothing;
    int Index = -1;          // body, constellation, asteroid or comet place index
    double RA = 0, Dec = 0;  // catalogue objects and stars: apparent place of date
    // A catalogue object or star found under a name other than the text (the common name whose
    // first words were typed, "The Garnet Star" for "Garnet Star", "C 14" for "Caldwell 14"): that
    // name, which finds it; else empty.
    std::string Name;
    // SeveralObjects: one common name per object, in the order of the common-name file; or one
    // proper name per star, each with the designation that finds that star.
    std::vector<CommonNameMatch> Choices;
};

bool IsStarType(int type);

// The constellation (0..87) whose IAU abbreviation or full name equals the text without regard to
// letter case (genitives are not names of this search); -1.
int FindConstellationByName(const std::string& text);

class CObjectResolver {
public:
    CObjectResolver(CObserverDoc& observer, CSolarSystem& solarSystem, CDeepSkyCatalog& deepSky,
                    CDataCatalogSet& dataCatalogs, CQuickCatalog& quickCatalog, CAsteroidCatalog& asteroids,
                    CCometCatalog& comets);

    // ---- Catalogue objects: deep sky, data catalogs, quick catalog; first hit wins ----
    CatalogObjectHit FindCatalogObject(const std::string& name, int type, bool j2000) const;
    bool FindObjectPosition(const std::string& name, int type, double& ra, double& dec, bool j2000) const;
    // The apparent place at the TT Julian date jd.
    bool FindObjectPositionAtEpoch(const std::string& name, int type, double jd, double& ra, double& dec,
                                   bool j2000) const;
    bool FindObjectData(const std::string& name, int type, double& ra, double& dec, int16_t& magnitude,
                        int32_t& majorSize, int32_t& minorSize, int16_t& positionAngle, bool j2000) const;

    // ---- Stars ----
    bool FindStarPosition(const std::string& name, double& ra, double& dec, bool j2000) const;
    bool FindStarPositionAtEpoch(const std::string& name, double jd, double& ra, double& dec,
                                 bool j2000) const;

    // ---- Any object ----
    // Position by type: stars through the star finder (then the catalogues), bodies, comets and
    // asteroids by name, the rest through the catalogues.
    bool GetObjectPosition(const std::string& name, int type, double& ra, double& dec) const;
    // The type of a bare name: planet, deep sky, star (8), data catalogs, quick catalog, asteroid
    // (102), comet (101). On entry the type filters the catalogue lookups (0 any); false and the
    // type unchanged when nothing knows the name.
    bool IdentifyObjectName(const std::string& name, int& type) const;
    // The name an object is shown under; the type may change to the record's.
    std::string GetDisplayName(const std::string& name, int& type) const;
    // All names of an object; the name itself alone when nothing more is known.
    std::vector<std::string> GetAlternativeNames(const std::string& name, int& type) const;

    // ---- Summaries (by the summary's Name and Type); false and the record untouched ----
    bool GetStarSummary(ObjectSummary& summary) const;
    bool GetObjectSummary(ObjectSummary& summary) const;
    // Body index, or an index of the comet or asteroid place list; false for one out of range.
    bool GetPlanetSummary(int body, ObjectSummary& summary) const;
    bool GetAsteroidSummary(int index, ObjectSummary& summary) const;
    bool GetCometSummary(int index, ObjectSummary& summary) const;

    // The name as the source that knows it writes it ("m 42" -> "M 42", "mars" -> "Mars"), looked
    // up as GetObjectPosition looks it up; the name itself when no source has a spelling of it.
    std::string GetNameAsWritten(const std::string& name, int type) const;

    // ---- The search box ----
    // The stars that carry a proper name when more than one does ("Markab": alpha Pegasi and
    // HIP 37229, k Puppis), one choice each in the order of the star file (the first is the star the name
    // alone finds): the name as the star file writes it, and the designation under which the
    // program names the star elsewhere and which finds it alone (its display name, else the first
    // of its designations that does). Empty when one star or none carries the name.
    std::vector<CommonNameMatch> StarsCalled(const std::string& name) const;

    // Planet, constellation, asteroid, comet, catalogue object (type 0), star: the first source
    // that knows the text; but a common name that several objects carry whole, or a proper name
    // that several stars carry, is offered as a choice of them. When no source knows the text,
    // the name written as people write it: a common name or a star's proper name without its
    // leading "The", a catalogue named in full ("Caldwell 14"), a star's proper name longer than
    // the star file's name field; then the common names that begin with its words (whole words):
    // one object is found, several are offered. An empty text names nothing.
    SearchBoxTarget ResolveSearchText(const std::string& text) const;

private:
    CObserverDoc& m_Observer;
    CSolarSystem& m_SolarSystem;
    CDeepSkyCatalog& m_DeepSky;
    CDataCatalogSet& m_DataCatalogs;
    CQuickCatalog& m_QuickCatalog;
    CAsteroidCatalog& m_Asteroids;
    CCometCatalog& m_Comets;
};
