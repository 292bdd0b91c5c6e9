// The detail sections of a deep-sky object's page, read from a data folder written by the
// deep-sky writers: a catalogue that the database says lists the object but whose files the data
// folder lacks gets its heading and a line saying so; with its files it shows its data as before;
// an object no such catalogue lists gets no such line.
#include "DeepSkyCatalog.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyInfoPage.h"
#include "DeepSkyReader.h"
#include "DeepSkyWriters.h"
#include "HtmlPage.h"
#include "InfoPageParts.h"
#include "ObserverDoc.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Contains(const std::string& page, const std::string& text) {
    return page.find(text) != std::string::npos;
}

TEST(DeepSkyPageCatalogues, ACatalogueNotInTheDataFolderSaysSo) {
    for (const bool withDetails : {false, true}) {
        SCOPED_TRACE(withDetails ? "SAC, globular-cluster and PN files written"
                                 : "NGC/IC and PGC files only");
        const std::string root = MakeScratchFolder("deepsky-page-catalogues");
        StoreDataRoot(root.c_str());
        FreeDeepSkyTables();

        // M 15 is a globular cluster with a planetary nebula inside it: every catalogue but the
        // PGC lists it. NGC 7089 is listed by the NGC/IC catalogue alone.
        CDeepSkyDatabaseWriter writer;
        DeepSkyObjectSource m15 = MakeDeepSkyObject(322.4930, 12.1670, {"NGC 7078", "M 15"}, 4, 620);
        m15.Sources = kSourceNgcIc | kSourceSac | kSourceGlobularClusters | kSourcePlanetaryNebulae;
        const int m15Index = writer.Add(m15);
        DeepSkyObjectSource m2 = MakeDeepSkyObject(323.3625, -0.8233, {"NGC 7089", "M 2"}, 4, 650);
        m2.Sources = kSourceNgcIc;
        const int m2Index = writer.Add(m2);
        std::string error;
        ASSERT_TRUE(writer.Write(root, &error)) << error;
        FreeDeepSkyTables();
        const int32_t m15Record = writer.RecordNumber(m15Index);
        const int32_t m2Record = writer.RecordNumber(m2Index);

        NgcIcRecord ngc;
        ngc.NameCount = 1;
        ngc.Names[0] = "NGC 7078";
        ASSERT_TRUE(WriteNgcIcCatalog(root, {{m15Record, ngc}, {m2Record, ngc}}));
        ASSERT_TRUE(WriteLedaCatalog(root, {LedaCatalogEntry{m2Record + 1000, LedaRecord{}, {"PGC 1"}}}));
        if (withDetails) {
            SacRecord sac;
            sac.Notes = "Bright core";
            HarrisRecord harris;
            harris.Id = "NGC 7078";
            PnRecord pn;
            pn.Discoverer = "Pease";
            ASSERT_TRUE(WriteSacCatalog(root, {{m15Record, sac}}));
            ASSERT_TRUE(WriteHarrisCatalog(root, {{m15Record, harris}}));
            ASSERT_TRUE(WritePnCatalog(root, {{m15Record, pn}}));
        }

        CObserverDoc doc;
        doc.SetLatitude(51.5);
        doc.SetLongitude(0.0);
        doc.SetTimeDifference(0);
        doc.SetDST(0);
        doc.SetTime(0, 0, 22, 15, 10, 2024);
        CDeepSkyCatalog catalog;
        auto pageOf = [&](int32_t record, const char* name) {
            DeepSkyObjectInfo info;
            EXPECT_TRUE(catalog.GetObjectInfo(record, doc, nullptr, info));
            CHtmlPage page("/s/normal.css");
            InfoPageInputs in;
            in.Name = name;
            WriteDeepSkyInfoPage(page, info, in);
            return page.Html();
        };

        const std::string m15Page = pageOf(m15Record, "M 15");
        const std::string missing =
            "<p>This catalogue lists the object, but it is not in the data folder.</p>\n";
        EXPECT_TRUE(Contains(m15Page, "<h2>Revised NGC/IC catalogue data</h2>\n<i>"));
        for (const char* heading :
             {"Saguaro Astronomy Club deep-sky database, version 7.2", "Globular cluster catalogue data",
              "Strasbourg-ESO catalogue of galactic planetary nebulae"}) {
            const std::string h2 = std::string("<h2>") + heading + "</h2>\n";
            EXPECT_TRUE(Contains(m15Page, h2 + (withDetails ? "<i>" : missing))) << heading;
        }
        EXPECT_TRUE(Contains(m15Page, "Bright core") == withDetails);
        EXPECT_FALSE(Contains(m15Page, "PGC 1999")) << "the PGC does not list M 15";

        const std::string m2Page = pageOf(m2Record, "M 2");
        EXPECT_TRUE(Contains(m2Page, "<h2>Revised NGC/IC catalogue data</h2>\n<i>"));
        EXPECT_FALSE(Contains(m2Page, "not in the data folder"));
        FreeDeepSkyTables();
    }
}

}  // namespace
