// Target names over the data folder that scripts/prepare-data builds: two names are one target
// exactly when the catalogues give them one object (a Messier number and its NGC number or common
// name, a bright star's proper name and its catalogue numbers), never for neighbours on the sky;
// and names typed into the name boxes (a target list's entry, the observation editor's name) are
// found as the search box finds them, with the data's own common names.
#include "DataFolderResolver.h"
#include "ObjectTypes.h"
#include "ObservationNames.h"
#include "TargetNames.h"

#include <gtest/gtest.h>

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
