// The star finder and the object-name resolver on the data folder that scripts/prepare-data builds:
// the names people type find the stars and objects they mean, with their designations.
#include "AsteroidCatalog.h"
#include "ChartCoreStrings.h"
#include "ClockHolder.h"
#include "CometCatalog.h"
#include "Constellation.h"
#include "DataCatalogSet.h"
#include "DataFolderCatalogs.h"
#include "DataFolderResolver.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyInfoPage.h"
#include "DeepSkyReader.h"
#include "Format.h"
#include "GoldenPage.h"
#include "HtmlPage.h"
#include "ObjectResolver.h"
#include "ObserverDoc.h"
#include "QuickCatalog.h"
#include "RegionBoundaries.h"
#include "SolarSystem.h"
#include "StarInfo.h"
#include "StarInfoPage.h"
#include "StringTable.h"
#include "Tycho2Catalog.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

class SearchDataFolder : public ResolverDataFolderTest {
protected:
    // The star's information page as the program writes it.
    static std::string StarPage(const StarInfo& info) {
        CHtmlPage page("/s/normal.css");
        InfoPageInputs in;
        in.Name = StarInfoDisplayName(info);
        std::vector<std::string> names;
        int16_t magnitude = 0;
        WriteStarInfoPage(page, info, in, names, magnitude);
        return page.Finish();
    }

    // The deep-sky object's information page as the program writes it.
    static std::string DeepSkyPage(const DeepSkyObjectInfo& info) {
        CHtmlPage page("/s/normal.css");
        InfoPageInputs in;
        in.Name = info.Name;
        WriteDeepSkyInfoPage(page, info, in);
        return page.Finish();
    }

    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(SearchDataFolder, StarsByTheNamesPeopleType) {
    struct Case {
        const char* typed;
        const char* display;
        std::vector<std::string> among;  // some of its designations
    } const cases[] = {
        {"Betelgeuse",
         "alpha Orionis",
         {"Betelgeuse", "alpha Orionis", "58 Orionis", "HIP 27989", "HD 39801"}},
        {"alp Ori", "alpha Orionis", {"Betelgeuse", "HR 2061"}},
        {"Vega", "alpha Lyrae", {"Vega", "3 Lyrae", "HIP 91262", "HD 172167", "HR 7001"}},
        {"HD 172167", "alpha Lyrae", {"Vega"}},
        {"58 ori", "alpha Orionis", {"58 Orionis"}},
        {"Polaris", "alpha Ursae Minoris", {"Polaris", "1 Ursae Minoris", "HIP 11767"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        StarInfo info;
        ASSERT_TRUE(FindStarInfo(c.typed, info, *observer, nullptr));
        EXPECT_EQ(info.Kind, kStarKindTycho);
        EXPECT_EQ(StarInfoDisplayName(info), c.display);
        const std::vector<std::string> names = StarInfoDesignations(info);
        for (const std::string& name : c.among)
            EXPECT_TRUE(Has(names, name)) << name;
        // No name twice (a star keyed by its HIP number names itself by it once).
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        for (const std::string& name : names)
            EXPECT_LE(name.size(), kStarNameLength);
    }
    StarInfo variable;
    ASSERT_TRUE(FindStarInfo("RR Lyr", variable, *observer, nullptr));
    EXPECT_EQ(variable.GcvsFound, 1);
    EXPECT_EQ(StarInfoDisplayName(variable), "RR Lyrae");
}

// The information page of stars of the data folder, whose Tycho-2 records are keyed by the
// folder itself (TYC3 0: no package holds Tycho-2 numbers) and whose bright-star records leave
// blank what the sources do not give (the B1900 place).
TEST_F(SearchDataFolder, StarPagesShowNoKeyOfTheFolderAndNoBlankRows) {
    for (const char* typed : {"HIP 95947", "Betelgeuse", "alpha1 Cen", "Vega"}) {
        SCOPED_TRACE(typed);
        StarInfo info;
        ASSERT_TRUE(FindStarInfo(typed, info, *observer, nullptr));
        ASSERT_TRUE(info.HasTycho);
        ASSERT_EQ(info.Tycho2Entry.Tyc3(), 0) << "a key of the data folder";
        ASSERT_FALSE(info.Bsc5Record.empty());
        const std::string html = StarPage(info);
        const size_t tycho = html.find("<a name=\"tycho\">");
        ASSERT_NE(tycho, std::string::npos);
        const std::string tychoSection = html.substr(tycho, html.find("#top", tycho) - tycho);
        // The key names no star and the finder refuses it: the section goes on without it.
        EXPECT_EQ(tychoSection.find("TYC "), std::string::npos);
        EXPECT_EQ(tychoSection.find("Tycho-2 number"), std::string::npos);
        EXPECT_NE(tychoSection.find(">Magnitude: <"), std::string::npos);
        EXPECT_NE(tychoSection.find(">RA: <"), std::string::npos);
        EXPECT_EQ(html.find("TYC "), std::string::npos) << "nor anywhere else on the page";
        // Rows whose fields are all blank are left out; the rows the record fills stay.
        const size_t bsc = html.find("<a name=\"bsc\">");
        ASSERT_NE(bsc, std::string::npos);
        const std::string bscSection = html.substr(bsc, html.find("#top", bsc) - bsc);
        EXPECT_EQ(bscSection.find("B1900"), std::string::npos);
        EXPECT_NE(bscSection.find(">RA (J2000.0): <"), std::string::npos);
        EXPECT_NE(bscSection.find(">Galactic longitude: <"), std::string::npos);
        // Every place and motion row holds a number, not its units alone.
        const size_t from = bscSection.find("Identification and position");
        const size_t to = bscSection.find("Magnitudes and spectrum");
        for (size_t at = bscSection.find("InfoValue\">", from); at < to;
             at = bscSection.find("InfoValue\">", at + 1)) {
            const std::string value = bscSection.substr(at + 11, bscSection.find("</td>", at) - at - 11);
            EXPECT_NE(value.find_first_of("0123456789"), std::string::npos) << value;
        }
    }
}

TEST_F(SearchDataFolder, TheResolverOverTheDataFolder) {
    FreeDeepSkyTables();
    FolderResolver sources(*observer);
    const CObjectResolver& r = sources.resolver;
    int type = 0;
    EXPECT_EQ(r.GetDisplayName("M 42", type), "NGC 1976");
    EXPECT_EQ(type, 6);
    type = 0;
    const std::vector<std::string> names = r.GetAlternativeNames("Orion Nebula", type);
    EXPECT_TRUE(Has(names, "M 42"));
    EXPECT_EQ(r.ResolveSearchText("M 31").What, SearchBoxTarget::CatalogObject);
    EXPECT_EQ(r.ResolveSearchText("VEGA").What, SearchBoxTarget::Star);
    EXPECT_EQ(r.ResolveSearchText("cas").What, SearchBoxTarget::Constellation);
    ObjectSummary vega;
    vega.Name = "Vega";
    vega.Type = 8;
    ASSERT_TRUE(r.GetStarSummary(vega));
    // Hipparcos V of Vega: 0.03.
    EXPECT_EQ(vega.Magnitude, 3);
    FreeDeepSkyTables();
}

// Deep-sky objects by the names people write: the start of one common name of the folder, in
// whole words and with a constellation's genitive for its abbreviation, goes to that object; the
// start of several offers them; an exact name of another source comes first.
TEST_F(SearchDataFolder, CommonNamesAsPeopleWriteThem) {
    FreeDeepSkyTables();
    FolderResolver sources(*observer);
    const CObjectResolver& r = sources.resolver;
    double ra = 0, dec = 0;
    ASSERT_TRUE(r.FindObjectPosition("NGC 5139", 0, ra, dec, false));
    for (const char* typed : {"omega Cen", "omega Centauri", "OMEGA CEN CLUSTER"}) {
        SCOPED_TRACE(typed);
        const SearchBoxTarget t = r.ResolveSearchText(typed);
        EXPECT_EQ(t.What, SearchBoxTarget::CatalogObject);
        EXPECT_EQ(t.RA, ra);
        EXPECT_EQ(t.Dec, dec);
    }
    const SearchBoxTarget several = r.ResolveSearchText("Copeland's");
    EXPECT_EQ(several.What, SearchBoxTarget::SeveralObjects);
    EXPECT_GE(several.Choices.size(), 3u);
    EXPECT_EQ(r.ResolveSearchText("omega Ce").What, SearchBoxTarget::Nothing);
    // "Orion" begins "Orion Nebula" and more, but is a constellation's full name (the program reads
    // them at start-up): the constellation.
    std::ifstream file(std::string(CORVEX_DATA_FOLDER) + "/Data/constnam.dat");
    for (std::string line; std::getline(file, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        ConstellationNames.push_back(line);
    }
    ASSERT_EQ(ConstellationNames.size(), 88u);
    EXPECT_EQ(r.ResolveSearchText("Orion").What, SearchBoxTarget::Constellation);
    ConstellationNames.clear();
    FreeDeepSkyTables();
}

// The catalogues the folder lacks are those its README lists as not written, found from its
// files (and the deep-sky search's sources from its database's records): every kind of designation the
// find-star dialog offers finds its example star, and every kind it greys finds nothing.
TEST_F(SearchDataFolder, TheDesignationsOfferedAreTheOnesThatWork) {
    EXPECT_FALSE(GscInDataFolder());
    EXPECT_EQ(DeepSkySourcesInDataFolder(), static_cast<uint32_t>(kSourceNgcIc | kSourcePgc));
    FreeDeepSkyTables();
    EXPECT_EQ(DeepSkySourcesInDatabase(), static_cast<uint32_t>(kSourceNgcIc | kSourcePgc));
    FreeDeepSkyTables();
    std::vector<std::string> greyed;
    for (const StarDesignationKind& kind : StarDesignationKinds()) {
        SCOPED_TRACE(kind.Example);
        StarInfo info;
        EXPECT_EQ(FindStarInfo(kind.Example, info, *observer, nullptr), kind.InDataFolder);
        if (!kind.InDataFolder) greyed.push_back(kind.Kind);
    }
    EXPECT_EQ(greyed, (std::vector<std::string>{"TYC number", "PPM number", "BD number", "CD number",
                                                "CPD number", "GSC number"}));
}

// The folder's Hipparcos records carry V, B-V, parallax, motion, spectral type and HD, and the none
// markers elsewhere (no Hp photometry, no source codes): the pages leave out the sections that
// would stand empty, and beside a V they do not say that the V has no data. Nor do they call a star
// constant (Betelgeuse is not): the sources make no statement on variability.
TEST_F(SearchDataFolder, StarPagesHaveNoEmptySectionAndNoDataOnlyForWhatIsMissing) {
    for (const char* typed : {"Albireo", "Betelgeuse", "Vega", "Polaris"}) {
        SCOPED_TRACE(typed);
        StarInfo info;
        ASSERT_TRUE(FindStarInfo(typed, info, *observer, nullptr));
        ASSERT_TRUE(info.HasHipparcos);
        const std::string html = StarPage(info);
        EXPECT_EQ(infotest::EmptySections(html), std::vector<std::string>{});
        const size_t hip = html.find("<a name=\"hip\">");
        ASSERT_NE(hip, std::string::npos);
        const std::string section = html.substr(hip, html.find("#top", hip) - hip);
        ASSERT_NE(section.find(">V magnitude: </td><td class=\"InfoValue\">" +
                               StrFormat("%.2lf", info.Hipparcos.VMagnitude / 100.0) + " </td>"),
                  std::string::npos);
        EXPECT_EQ(section.find("No data"), std::string::npos);
        EXPECT_EQ(section.find("Variability type"), std::string::npos);
        EXPECT_EQ(section.find("Main-mission variability"), std::string::npos);
    }
    // Albireo's V, from the folder's sources (d3-celestial).
    StarInfo albireo;
    ASSERT_TRUE(FindStarInfo("Albireo", albireo, *observer, nullptr));
    EXPECT_EQ(albireo.Hipparcos.VMagnitude, 305);
}

// A deep-sky page lists every common name of its object, whichever of them it was reached by.
TEST_F(SearchDataFolder, DeepSkyPagesListEveryCommonName) {
    FreeDeepSkyTables();
    const struct Case {
        const char* typed;
        const char* designation;
        std::vector<std::string> commonNames;  // PopName.dat's for the object (data/sky names.dat)
    } cases[] = {
        {"chi Persei", "NGC 884", {"Double Cluster", "chi Persei", "Sword Handle"}},
        {"Great Spiral",
         "NGC 224",
         {"Andromeda Galaxy", "Andromeda Nebula", "Great Nebula in Andromeda", "Great Spiral"}},
        {"M 42", "NGC 1976", {"Great Orion Nebula", "Orion A", "Orion Nebula"}},
        {"h Persei", "NGC 869", {"Double Cluster", "h Persei", "Sword Handle"}},
    };
    CDeepSkyCatalog catalog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        double ra = 0, dec = 0;
        int32_t record = -1;
        ASSERT_TRUE(catalog.FindObjectPosition(c.typed, 0, *observer, nullptr, ra, dec, record, 1));
        DeepSkyObjectInfo info;
        ASSERT_TRUE(catalog.GetObjectInfo(record, *observer, nullptr, info));
        ASSERT_EQ(info.Name, c.designation);
        const std::string html = DeepSkyPage(info);
        const size_t from = html.find("<h2>Names and designations</h2>\n<ul>\n");
        ASSERT_NE(from, std::string::npos);
        const std::string list = html.substr(from, html.find("</ul>", from) - from);
        std::vector<std::string> listed;
        for (size_t at = list.find("<li>"); at != std::string::npos; at = list.find("<li>", at + 1))
            listed.push_back(list.substr(at + 4, list.find("</li>", at) - at - 4));
        for (const std::string& name : c.commonNames)
            EXPECT_EQ(std::count(listed.begin(), listed.end(), name), 1) << name;
        EXPECT_EQ(std::count(listed.begin(), listed.end(), c.designation), 1);
        // The common name the chart shows comes first, the catalogue names after every common name.
        ASSERT_GT(listed.size(), c.commonNames.size());
        EXPECT_EQ(listed.front(), info.PopularName);
        EXPECT_EQ(listed[c.commonNames.size()], c.designation);
    }
    FreeDeepSkyTables();
}

// Most of the folder's PGC galaxies carry no velocities, many no size: a table of a deep-sky page
// whose rows the record leaves all out goes with its heading. Every 97th object of the database.
TEST_F(SearchDataFolder, DeepSkyPagesHaveNoEmptySection) {
    FreeDeepSkyTables();
    CDeepSkyCatalog catalog;
    int pages = 0, pgcPages = 0;
    for (int32_t record = 0;; record += 97) {
        DeepSkyObjectInfo info;
        if (!catalog.GetObjectInfo(record, *observer, nullptr, info)) break;
        const std::string html = DeepSkyPage(info);
        ++pages;
        pgcPages += info.HasLeda;
        EXPECT_EQ(infotest::EmptySections(html), std::vector<std::string>{}) << info.Name;
        if (HasFailure()) return;  // one page is enough to show the fault
    }
    EXPECT_GT(pages, 900);
    EXPECT_GT(pgcPages, 500);
    FreeDeepSkyTables();
}

}  // namespace
