// Target names over the data folder that scripts/prepare-data builds: two names are one target
// exactly when the catalogues give them one object (a Messier number and its NGC number or common
// name, a bright star's proper name and its catalogue numbers), never for neighbours on the sky;
// and names typed into the name boxes (a target list's entry, the observation editor's name) are
// found as the search box finds them, with the data's own common names.
#include "DataFolderResolver.h"
#include "ObjectTypes.h"
#include "ObservationNames.h"
#include "TargetNames.h"

#include "StarFileAccess.h"
#include "TextHelpers.h"
#include "Tycho2Catalog.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using TargetNamesDataFolder = ResolverDataFolderTest;

TEST_F(TargetNamesDataFolder, TwoNamesAreOneTargetWhenTheyAreOneObject) {
    FolderResolver sources(*observer);
    sources.solar.ComputeAll(*observer);
    const CObjectResolver& resolver = sources.resolver;
    struct Case {
        const char* listed;
        int listedType;
        const char* imported;  // of unknown type
        bool same;
    } const cases[] = {
        {"Sombrero Galaxy", 1, "M 104", true},
        {"Sombrero Galaxy", 1, "NGC 4594", true},
        {"M 65", 1, "M65", true},
        {"M 65", 1, "NGC 3623", true},
        {"M 42", 6, "Orion Nebula", true},
        {"Betelgeuse", 8, "HIP 27989", true},
        {"Betelgeuse", 8, "alpha Ori", true},
        {"Betelgeuse", 8, "58 Ori", true},
        {"Mars", 100, "MARS", true},
        // Neighbours: the Leo Triplet, the Orion Nebula's northern part, Mizar and Alcor.
        {"M 65", 1, "M 66", false},
        {"M 42", 6, "M 43", false},
        {"Mizar", 8, "Alcor", false},
        {"Mars", 100, "Jupiter", false},
        // Names nothing knows are no object, not even the same text.
        {"My Own Object", kObjectUnknown, "My Own Object", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.listed) + " / " + c.imported);
        const TargetObject listed = FindTargetObject(resolver, c.listed, c.listedType);
        const TargetObject imported = FindTargetObject(resolver, c.imported, kObjectUnknown);
        if (c.listedType != kObjectUnknown) {
            EXPECT_NE(listed.From, TargetObject::Nothing);
            EXPECT_NE(imported.From, TargetObject::Nothing);
        }
        EXPECT_EQ(IsSameObject(listed, imported), c.same);
        EXPECT_EQ(IsSameObject(imported, listed), c.same);
    }
}

}  // namespace

namespace {

// A name typed into any of the program's name boxes is found as the search box finds it: the
// first words of a common name with a constellation's genitive ("Omega Centauri" for "omega Cen
// Cluster"), under a type chosen too when the object is of that type; words that begin the common
// names of several objects give the search box's choices; a constellation is no object.
TEST_F(TargetNamesDataFolder, ATypedNameIsFoundAsTheSearchBoxFindsIt) {
    FolderResolver sources(*observer);
    sources.solar.ComputeAll(*observer);
    const CObjectResolver& resolver = sources.resolver;
    int tarantulaType = kObjectAll;
    ASSERT_TRUE(resolver.IdentifyObjectName("NGC 2070", tarantulaType));
    struct Case {
        const char* typed;
        int type;  // chosen in the box
        TypedNameMatch::Outcome what;
        const char* name;  // Found: as filed
        int foundType;
    } const cases[] = {
        {"Omega Centauri", kObjectUnknown, TypedNameMatch::Found, "omega Cen Cluster", 4},
        {"omega Centauri", kObjectAll, TypedNameMatch::Found, "omega Cen Cluster", 4},
        {"omega centauri", 4, TypedNameMatch::Found, "omega Cen Cluster", 4},
        {"omega Centauri", 1, TypedNameMatch::Nothing, "", 0},  // not a galaxy
        {"30 Dor", kObjectUnknown, TypedNameMatch::Several, "", 0},
        // A type chosen leaves one of the two: the cluster.
        {"30 Dor", tarantulaType, TypedNameMatch::Found, "30 Dor Cluster", tarantulaType},
        {"Cen", kObjectUnknown, TypedNameMatch::Nothing, "", 0},  // Centaurus
        {"m 42", kObjectUnknown, TypedNameMatch::Found, "M 42", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.type));
        const TypedNameMatch match = LookUpTypedName(resolver, c.typed, c.type);
        EXPECT_EQ(match.What, c.what);
        if (c.what == TypedNameMatch::Found) {
            EXPECT_EQ(match.Name, c.name);
            EXPECT_EQ(match.Type, c.foundType);
        }
        if (c.what != TypedNameMatch::Several) continue;
        // The choices are the search box's, each found once picked.
        const SearchBoxTarget searchBox = resolver.ResolveSearchText(c.typed);
        ASSERT_EQ(searchBox.What, SearchBoxTarget::SeveralObjects);
        ASSERT_EQ(match.Choices.size(), searchBox.Choices.size());
        for (size_t i = 0; i < match.Choices.size(); ++i) {
            EXPECT_EQ(match.Choices[i].Name, searchBox.Choices[i].Name);
            EXPECT_EQ(match.Choices[i].Designation, searchBox.Choices[i].Designation);
            const TypedNameMatch picked = LookUpTypedName(resolver, match.Choices[i].Name, c.type);
            EXPECT_EQ(picked.What, TypedNameMatch::Found) << match.Choices[i].Name;
            EXPECT_EQ(picked.Name, match.Choices[i].Name);
        }
    }
}

// The observation editor's name goes through the same lookup: the object's type, name as filed,
// place of date (the search box's) and magnitude; the choices where the search box offers them.
TEST_F(TargetNamesDataFolder, TheObservationEditorsNameIsFoundAsTheSearchBoxFindsIt) {
    FolderResolver sources(*observer);
    sources.solar.ComputeAll(*observer);
    const CObjectResolver& resolver = sources.resolver;
    // The same place, computed the same way: only the float rounding of two calls may differ.
    constexpr double kSamePlaceRad = 1e-12;
    for (const char* typed : {"Omega Centauri", "omega Centauri"}) {
        SCOPED_TRACE(typed);
        ObservedObject found;
        ASSERT_TRUE(LookUpObservedObject(resolver, *observer, typed, 0, found));
        EXPECT_EQ(found.name, "omega Cen Cluster");
        EXPECT_EQ(found.type, 4);
        ASSERT_TRUE(found.placed);
        const SearchBoxTarget searchBox = resolver.ResolveSearchText(typed);
        EXPECT_NEAR(found.ra, searchBox.RA, kSamePlaceRad);
        EXPECT_NEAR(found.dec, searchBox.Dec, kSamePlaceRad);
        EXPECT_NE(found.magnitude, 9999);
    }
    ObservedObject several;
    several.type = -7;
    EXPECT_FALSE(LookUpObservedObject(resolver, *observer, "30 Dor", 0, several));
    EXPECT_EQ(several.type, -7);  // nothing found yet
    ASSERT_EQ(several.choices.size(), 2u);
    EXPECT_EQ(several.choices[0].Name, "30 Dor Cluster");
    EXPECT_EQ(several.choices[1].Name, "30 Dor B");
}

}  // namespace

namespace {

// One place, as two sources of one star give it (the star file's and the variable-star file's
// places of R Lep differ by a fraction of an arcsecond): within 1".
constexpr double kOnePlaceRad = 4.85e-6;

// The place of date the search box finds for a name that it finds on its own.
void ExpectSamePlace(const CObjectResolver& resolver, const SearchBoxTarget& target, const char* alone) {
    const SearchBoxTarget other = resolver.ResolveSearchText(alone);
    ASSERT_NE(other.What, SearchBoxTarget::Nothing) << alone;
    EXPECT_NEAR(target.RA, other.RA, kOnePlaceRad) << alone;
    EXPECT_NEAR(target.Dec, other.Dec, kOnePlaceRad) << alone;
}

// Names as people write them, which the folder's files write otherwise: the search box, a target
// list's entry and the observation editor find the same object, and each files it under a name
// that finds it again. A name that two objects carry whole offers both, as the start of several
// names does; the one picked is filed under its designation, which finds it alone.
TEST_F(TargetNamesDataFolder, NamesWrittenOtherwiseAndNamesTwoObjectsShare) {
    FolderResolver sources(*observer);
    sources.solar.ComputeAll(*observer);
    const CObjectResolver& resolver = sources.resolver;
    struct Found {
        const char* typed;
        SearchBoxTarget::Kind what;
        const char* filed;  // by the name boxes
        int type;           // 0: as the name alone gives it
        const char* alone;  // a name of the same object that the search box finds as written
    } const found[] = {
        {"Garnet Star", SearchBoxTarget::Star, "The Garnet Star", 8, "mu Cep"},
        {"garnet star", SearchBoxTarget::Star, "The Garnet Star", 8, "The Garnet Star"},
        {"Hind's Crimson Star", SearchBoxTarget::Star, "Hind's Crimson St", 8, "R Lep"},
        {"Caldwell 14", SearchBoxTarget::CatalogObject, "C 14", 3, "NGC 869"},
        {"caldwell14", SearchBoxTarget::CatalogObject, "C 14", 3, "C 14"},
        {"Messier 82", SearchBoxTarget::CatalogObject, "M 82", 1, "NGC 3034"},
        // Other catalogues named in full: their objects' types as their short names give them.
        {"Collinder 399", SearchBoxTarget::CatalogObject, "Cr 399", 0, "Cr 399"},
        {"Melotte 111", SearchBoxTarget::CatalogObject, "Mel 111", 0, "Mel 111"},
        {"Sharpless 2-155", SearchBoxTarget::CatalogObject, "Sh 2-155", 0, "Sh 2-155"},
        {"The Ring Nebula", SearchBoxTarget::CatalogObject, "Ring Nebula", 5, "M 57"},
        // A name as written comes before one with an article: M 31, then M 81.
        {"Great Spiral", SearchBoxTarget::CatalogObject, "Great Spiral", 1, "M 31"},
        {"The Great Spiral", SearchBoxTarget::CatalogObject, "The Great Spiral", 1, "M 81"},
    };
    for (const Found& c : found) {
        SCOPED_TRACE(c.typed);
        const SearchBoxTarget target = resolver.ResolveSearchText(c.typed);
        EXPECT_EQ(target.What, c.what);
        ExpectSamePlace(resolver, target, c.alone);
        const TypedNameMatch match = LookUpTypedName(resolver, c.typed, kObjectUnknown);
        EXPECT_EQ(match.What, TypedNameMatch::Found);
        EXPECT_EQ(match.Name, c.filed);
        EXPECT_EQ(match.Type, c.type != 0 ? c.type : LookUpTypedName(resolver, c.alone, kObjectUnknown).Type);
        // The name filed finds the object again, in the editor with its place and magnitude.
        ObservedObject logged;
        EXPECT_TRUE(LookUpObservedObject(resolver, *observer, c.typed, 0, logged));
        EXPECT_EQ(logged.name, c.filed);
        if (match.What != TypedNameMatch::Found || !logged.placed) continue;
        EXPECT_NEAR(logged.ra, resolver.ResolveSearchText(c.filed).RA, kOnePlaceRad);
        EXPECT_NE(logged.magnitude, 9999);
        int type = match.Type;
        double ra = 0, dec = 0;
        EXPECT_TRUE(ResolveTargetName(resolver, match.Name, type, ra, dec));
        EXPECT_TRUE(IsSameObject(FindTargetObject(resolver, match.Name, match.Type),
                                 FindTargetObject(resolver, c.alone, kObjectUnknown)));
    }

    struct Shared {
        const char* typed;
        std::vector<std::string> offered;  // "name (designation)"
    } const shared[] = {
        {"Cigar Galaxy", {"Cigar Galaxy (NGC 4945)", "Cigar Galaxy (NGC 3034)"}},
        {"Double Cluster", {"Double Cluster (NGC 869)", "Double Cluster (NGC 884)"}},
        {"Butterfly Cluster", {"Butterfly Cluster (NGC 2447)", "Butterfly Cluster (NGC 6405)"}},
        {"the double cluster", {"Double Cluster (NGC 869)", "Double Cluster (NGC 884)"}},
        {"Whirlpool", {"Whirlpool Nebula (NGC 5194)", "Whirlpool Galaxy (NGC 5195)"}},
    };
    for (const Shared& c : shared) {
        SCOPED_TRACE(c.typed);
        const SearchBoxTarget target = resolver.ResolveSearchText(c.typed);
        EXPECT_EQ(target.What, SearchBoxTarget::SeveralObjects);
        std::vector<std::string> offered;
        for (const CommonNameMatch& choice : target.Choices)
            offered.push_back(choice.Name + " (" + choice.Designation + ")");
        EXPECT_EQ(offered, c.offered);
        const TypedNameMatch match = LookUpTypedName(resolver, c.typed, kObjectUnknown);
        EXPECT_EQ(match.What, TypedNameMatch::Several);
        EXPECT_EQ(match.Choices.size(), c.offered.size());
        ObservedObject logged;
        EXPECT_FALSE(LookUpObservedObject(resolver, *observer, c.typed, 0, logged));
        EXPECT_EQ(logged.choices.size(), c.offered.size());
        if (target.Choices.size() != c.offered.size() || match.Choices.size() != c.offered.size()) continue;
        // A type that all of them are leaves the choice; the one picked is found.
        const int bothType = LookUpTypedName(resolver, target.Choices[0].Designation, 0).Type;
        EXPECT_EQ(LookUpTypedName(resolver, c.typed, bothType).What, TypedNameMatch::Several);
        for (const CommonNameMatch& choice : match.Choices) {
            SCOPED_TRACE(choice.Designation);
            TypedNameMatch picked = LookUpTypedName(resolver, choice.Name, kObjectUnknown);
            if (picked.What != TypedNameMatch::Found)
                picked = LookUpTypedName(resolver, choice.Designation, kObjectUnknown);
            ASSERT_EQ(picked.What, TypedNameMatch::Found);
            EXPECT_TRUE(IsSameObject(FindTargetObject(resolver, picked.Name, picked.Type),
                                     FindTargetObject(resolver, choice.Designation, kObjectUnknown)));
        }
    }
}

// A row filed under a name that several objects carry (a list saved before the name boxes offered
// the choice, or a line of an imported file, which offers none) is drawn and toured at the object
// the catalogue finds first under it; that is the row's object, so that the same object added
// under its designation is known as listed, and the other object of the name is not. Of unknown
// type the name is the same object.
TEST_F(TargetNamesDataFolder, ANameSeveralObjectsCarryIsTheObjectItsRowIsDrawnAt) {
    FolderResolver sources(*observer);
    sources.solar.ComputeAll(*observer);
    const CObjectResolver& resolver = sources.resolver;
    struct Case {
        const char* filed;
        int type;
        const char* drawnAt;  // the object the catalogue finds first under the name
        const char* other;    // another object of the same name
    } const cases[] = {
        {"Cigar Galaxy", 1, "NGC 4945", "M 82"},           {"Double Cluster", 3, "NGC 869", "NGC 884"},
        {"Butterfly Cluster", 3, "NGC 2447", "M 6"},       {"Whirlpool Galaxy", 1, "NGC 5195", "M 51"},
        {"Markab", kObjectStar, "alpha Peg", "HIP 37229"}, {"Menkar", kObjectStar, "lambda Cet", "alpha Cet"},
    };
    for (const Case& c : cases) {
        const int types[] = {c.type, kObjectUnknown};
        for (const int type : types) {
            SCOPED_TRACE(std::string(c.filed) + " " + std::to_string(type));
            const TargetObject row = FindTargetObject(resolver, c.filed, type);
            EXPECT_TRUE(IsSameObject(row, FindTargetObject(resolver, c.drawnAt, kObjectUnknown)));
            EXPECT_FALSE(IsSameObject(row, FindTargetObject(resolver, c.other, kObjectUnknown)));
            // Where the chart and the tour place the row: at that object.
            int placedType = type, aloneType = kObjectUnknown;
            double ra = 0, dec = 0, aloneRA = 0, aloneDec = 0;
            ASSERT_TRUE(ResolveTargetName(resolver, c.filed, placedType, ra, dec));
            ASSERT_TRUE(ResolveTargetName(resolver, c.drawnAt, aloneType, aloneRA, aloneDec));
            EXPECT_EQ(placedType, c.type);
            EXPECT_NEAR(ra, aloneRA, kOnePlaceRad);
            EXPECT_NEAR(dec, aloneDec, kOnePlaceRad);
        }
        // Typed into a name box, the name is still the choice of its objects.
        EXPECT_EQ(LookUpTypedName(resolver, c.filed, c.type).What, TypedNameMatch::Several) << c.filed;
    }
}

}  // namespace

namespace {

// The proper names that two or more stars of the folder's star file carry, each star by the
// designation the program names it by elsewhere (its Bayer or Flamsteed name, else a catalogue
// number where the proper name is its display name), in the order of the star file.
struct SharedStarName {
    const char* name;
    std::vector<std::string> stars;
};
const SharedStarName kSharedStarNames[] = {
    {"Muscida", {"pi1 Ursae Majoris", "omicron Ursae Majoris"}},
    {"Castula", {"nu Cephei", "upsilon2 Cassiopeiae"}},
    {"Marfak", {"theta Cassiopeiae", "mu Cassiopeiae"}},
    {"Kuma", {"nu2 Draconis", "nu1 Draconis"}},
    {"Fawaris", {"kappa Cygni", "delta Cygni"}},
    {"Nembus", {"51 Andromedae", "48 Persei"}},
    {"Ruchba", {"omega1 Cygni", "omega2 Cygni"}},
    {"Atik", {"omicron Persei", "zeta Persei"}},
    {"Propus", {"iota Geminorum", "1 Geminorum", "eta Geminorum"}},
    {"Markab", {"alpha Pegasi", "HIP 37229"}},
    {"Tarazed", {"gamma Aquilae", "eta Aquilae"}},
    {"Menkar", {"lambda Ceti", "alpha Ceti"}},
    {"Ukdah", {"iota Hydrae", "tau1 Hydrae"}},
    {"Grafias", {"xi Scorpii", "zeta2 Scorpii"}},
    {"Al Sharasif", {"kappa Hydrae", "beta Crateris"}},
    {"Zubenelgenubi", {"alpha1 Librae", "alpha2 Librae"}},
    {"Angetenar", {"tau2 Eridani", "tau4 Eridani"}},
    {"Terebellum", {"omega Sagittarii", "62 Sagittarii", "59 Sagittarii", "60 Sagittarii"}},
    {"Beemim", {"upsilon1 Eridani", "upsilon4 Eridani", "upsilon3 Eridani"}},
    {"Markeb", {"HIP 45448", "kappa Velorum"}},
    {"Alnair", {"zeta Centauri", "alpha Gruis"}},
};

// A proper name that several stars carry ("Markab": alpha Peg and HIP 37229 in Puppis) is offered
// as a choice of every one of them in the search box and in every name box, as a common name that
// several deep-sky objects carry is; the star picked is filed under its designation, which finds
// it and no other. The table holds every such name of the star file. A name filed before still
// finds the star the name alone finds; a name that one star carries finds it, as it always did.
TEST_F(TargetNamesDataFolder, AProperNameSeveralStarsCarryOffersEachStar) {
    FolderResolver sources(*observer);
    sources.solar.ComputeAll(*observer);
    const CObjectResolver& resolver = sources.resolver;

    // The table is the star file's: every name that more than one of its stars carries.
    std::map<std::string, int> carriers;
    for (const std::string& name : StarProperNames())
        ++carriers[SearchKeyOf(name)];
    std::set<std::string> shared;
    for (const auto& [key, count] : carriers)
        if (count > 1) shared.insert(key);
    std::set<std::string> listed;
    for (const SharedStarName& c : kSharedStarNames)
        listed.insert(SearchKeyOf(c.name));
    EXPECT_EQ(shared, listed);

    for (const SharedStarName& c : kSharedStarNames) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> offered;
        for (const std::string& star : c.stars)
            offered.push_back(std::string(c.name) + " (" + star + ")");
        const auto offeredBy = [](const std::vector<CommonNameMatch>& choices) {
            std::vector<std::string> texts;
            for (const CommonNameMatch& choice : choices)
                texts.push_back(choice.Name + " (" + choice.Designation + ")");
            return texts;
        };
        // The search box, in the letters its box turns the text into.
        const SearchBoxTarget target = resolver.ResolveSearchText(starfiles::ToUpperAscii(c.name));
        EXPECT_EQ(target.What, SearchBoxTarget::SeveralObjects);
        EXPECT_EQ(offeredBy(target.Choices), offered);
        // The name boxes, of unknown type and with the type Star chosen; the observation editor.
        for (const int type : {kObjectUnknown, kObjectStar}) {
            const TypedNameMatch match = LookUpTypedName(resolver, c.name, type);
            EXPECT_EQ(match.What, TypedNameMatch::Several) << type;
            EXPECT_EQ(offeredBy(match.Choices), offered) << type;
        }
        ObservedObject logged;
        EXPECT_FALSE(LookUpObservedObject(resolver, *observer, c.name, 0, logged));
        EXPECT_EQ(offeredBy(logged.choices), offered);

        // Each star picked: filed as a star under its designation, which the search box takes for
        // that star alone; the stars are told apart, and the first is the one the name alone found.
        std::vector<TargetObject> stars;
        for (const std::string& designation : c.stars) {
            SCOPED_TRACE(designation);
            const TypedNameMatch picked = LookUpTypedName(resolver, designation, kObjectUnknown);
            ASSERT_EQ(picked.What, TypedNameMatch::Found);
            EXPECT_EQ(picked.Name, designation);
            EXPECT_EQ(picked.Type, kObjectStar);
            EXPECT_EQ(resolver.ResolveSearchText(designation).What, SearchBoxTarget::Star);
            ObservedObject star;
            ASSERT_TRUE(LookUpObservedObject(resolver, *observer, designation, 0, star));
            EXPECT_EQ(star.name, designation);
            EXPECT_TRUE(star.placed);
            EXPECT_NE(star.magnitude, 9999);
            stars.push_back(FindTargetObject(resolver, designation, kObjectStar));
            ASSERT_EQ(stars.back().From, TargetObject::Star);
            for (size_t other = 0; other + 1 < stars.size(); ++other)
                EXPECT_FALSE(IsSameObject(stars[other], stars.back())) << c.stars[other];
        }
        int type = kObjectStar;
        double ra = 0, dec = 0, firstRA = 0, firstDec = 0;
        ASSERT_TRUE(ResolveTargetName(resolver, c.name, type, ra, dec));
        ASSERT_TRUE(resolver.FindStarPosition(c.stars.front(), firstRA, firstDec, false));
        EXPECT_EQ(ra, firstRA);
        EXPECT_EQ(dec, firstDec);
        type = kObjectUnknown;
        ASSERT_TRUE(ResolveTargetName(resolver, c.name, type, ra, dec));
        EXPECT_EQ(type, kObjectStar);
        EXPECT_EQ(ra, firstRA);
    }

    // Names one star carries, as before.
    for (const char* name : {"Vega", "Betelgeuse", "Scheat"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(resolver.ResolveSearchText(name).What, SearchBoxTarget::Star);
        const TypedNameMatch match = LookUpTypedName(resolver, name, kObjectUnknown);
        EXPECT_EQ(match.What, TypedNameMatch::Found);
        EXPECT_EQ(match.Name, name);
        EXPECT_EQ(match.Type, kObjectStar);
        EXPECT_EQ(LookUpTypedName(resolver, name, kObjectStar).What, TypedNameMatch::Found);
    }
}

}  // namespace
