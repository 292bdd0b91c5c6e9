// Target names over the data folder that scripts/prepare-data builds: two names are one target
// exactly when the catalogues give them one object (a Messier number and its NGC number or common
// name, a bright star's proper name and its catalogue numbers), never for neighbours on the sky.
#include "DataFolderResolver.h"
#include "ObjectTypes.h"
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
