// The deep-sky files of the data folder through the program's readers: every record in its zone,
// every name finding its object, the flags and Sources bits against the entries they announce,
// the names people type, and the Messier objects against d3-celestial's places.
#include "DataFolderFixture.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyDetails.h"
#include "DeepSkyReader.h"
#include "ObjectTypes.h"
#include "TestAngles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <erfa.h>

#include <cmath>
#include <iostream>
#include <sstream>

namespace {

class DeepSkyDataFolder : public DataFolderTest {
protected:
    void TearDown() override { FreeDeepSkyTables(); }
};

TEST_F(DeepSkyDataFolder, RecordsLieInTheirZonesAndEveryNameFindsItsObject) {
    CDeepSkyReader reader;
    ASSERT_TRUE(reader.Open());
    ASSERT_EQ(reader.RecordCount(), Counts().at("deep-sky objects"));
    const auto zones = ZoneStartTable();
    ASSERT_EQ(zones.size(), static_cast<size_t>(kDeepSkyZoneCount) + 1);
    EXPECT_EQ(zones.back(), reader.RecordCount());
    reader.SelectZones(0, 2 * 3.141592653589793, -3.141592653589793 / 2, 3.141592653589793 / 2);
    int walked = 0, misplaced = 0, unnamed = 0, lost = 0, wrongFlags = 0, wrongSources = 0;
    int64_t names = 0;
    size_t zone = 0;
    while (const DeepSkyRecord* r = reader.Next()) {
        const int32_t n = reader.RecordNumber();
        ++walked;
        while (zone + 1 < zones.size() && n >= zones[zone + 1])
            ++zone;
        if (DeepSkyZoneOf(r->RA, r->Dec) != static_cast<int>(zone)) ++misplaced;
        const DeepSkyRecord record = *r;
        const std::vector<std::string> all = reader.GetNames(record);
        names += static_cast<int64_t>(all.size());
        if (all.empty()) ++unnamed;
        for (const std::string& name : all)
            if (CDeepSkyReader::FindRecord(name, 0) != n) ++lost;
        std::string popular;
        if (((record.Flags & kDeepSkyHasPopularName) != 0) != CDeepSkyReader::GetPopularName(n, popular) ||
            ((record.Flags & kDeepSkyHasOutline) != 0) != (CDeepSkyReader::GetShapeOffset(n) >= 0))
            ++wrongFlags;
        NgcIcRecord ngc;
        LedaRecord leda;
        if (((record.Sources & kSourceNgcIc) != 0) != ReadNgcIcDetails(n, ngc) ||
            ((record.Sources & kSourcePgc) != 0) != ReadLedaDetails(n, leda) ||
            (record.Sources & (kSourceSac | kSourceGlobularClusters | kSourcePlanetaryNebulae)))
            ++wrongSources;
    }
    EXPECT_EQ(walked, reader.RecordCount());
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(unnamed, 0);
    EXPECT_EQ(lost, 0) << "names that find another object or none";
    EXPECT_EQ(wrongFlags, 0);
    EXPECT_EQ(wrongSources, 0);
    EXPECT_EQ(names, Counts().at("deep-sky names"));
}

TEST_F(DeepSkyDataFolder, NamesPeopleTypeFindOneObject) {
    const auto find = [](const std::string& name, int type = 0) {
        return CDeepSkyReader::FindRecord(ResolveDeepSkyName(name), type);
    };
    const int32_t andromeda = find("M 31");
    ASSERT_GE(andromeda, 0);
    for (const char* name :
         {"NGC 224", "Andromeda Galaxy", "andromeda galaxy", "224", "m31", "UGC 454", "PGC 2557"})
        EXPECT_EQ(find(name), andromeda) << name;
    EXPECT_EQ(find("M 31", kObjectGalaxy), andromeda);
    EXPECT_EQ(find("M 31", kObjectGlobularCluster), -1);

    DeepSkyRecord r;
    ASSERT_TRUE(CDeepSkyReader::ReadRecord(andromeda, r));
    EXPECT_EQ(r.Type, kObjectGalaxy);
    EXPECT_NEAR(r.RA / 360000.0, 10.6847, 0.01);
    EXPECT_NEAR(r.Dec / 360000.0, 41.2690, 0.01);
    std::string popular;
    EXPECT_TRUE(CDeepSkyReader::GetPopularName(andromeda, popular));
    EXPECT_EQ(popular, "Andromeda Galaxy");
    // Its detail records hold what the catalogue gives: NGC/IC magnitudes and names, PGC names.
    NgcIcRecord ngc;
    ASSERT_TRUE(ReadNgcIcDetails(andromeda, ngc));
    EXPECT_EQ(ngc.Names[0], "NGC 224");
    EXPECT_EQ(ngc.Class, 1);
    EXPECT_EQ(ngc.VMagnitude, 340);
    LedaRecord leda;
    ASSERT_TRUE(ReadLedaDetails(andromeda, leda));
    std::vector<std::string> ledaNames;
    ASSERT_TRUE(ReadLedaNames(leda, ledaNames));
    EXPECT_NE(std::find(ledaNames.begin(), ledaNames.end(), "PGC 2557"), ledaNames.end());
    // The Orion Nebula has an outline.
    const int32_t orion = find("M 42");
    ASSERT_GE(orion, 0);
    EXPECT_GE(CDeepSkyReader::GetShapeOffset(orion), 0);
}

// Popular names with a Greek letter ("η Car Nebula" in the source) are written with the letter's
// name as the catalogues write it: Windows-1252 has no Greek, and a replaced letter ('?') names
// no star and cannot be typed back. No name of the catalogue holds '?'.
TEST_F(DeepSkyDataFolder, GreekLettersOfNamesAreSpeltOut) {
    const std::vector<uint8_t> bytes = Bytes("DeepSky\\PopName.dat");
    ASSERT_FALSE(bytes.empty());
    std::istringstream file(std::string(bytes.begin(), bytes.end()));
    int lines = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.front() == ';') continue;
        ++lines;
        EXPECT_EQ(line.find('?'), std::string::npos) << line;
    }
    EXPECT_GT(lines, 1000);
    CDeepSkyReader reader;
    ASSERT_TRUE(reader.Open());
    reader.SelectZones(0, 2 * 3.141592653589793, -3.141592653589793 / 2, 3.141592653589793 / 2);
    int questioned = 0;
    while (const DeepSkyRecord* r = reader.Next()) {
        const int32_t n = reader.RecordNumber();
        std::vector<std::string> names = reader.GetNames(*r);
        std::string popular;
        if (CDeepSkyReader::GetPopularName(n, popular)) names.push_back(popular);
        for (const std::string& name : names)
            if (name.find('?') != std::string::npos && ++questioned <= 10) ADD_FAILURE() << name;
    }
    EXPECT_EQ(questioned, 0);
    const auto find = [](const std::string& name) {
        return CDeepSkyReader::FindRecord(ResolveDeepSkyName(name), 0);
    };
    const struct {
        const char* popular;
        const char* designation;
    } cases[] = {{"eta Car Nebula", "NGC 3372"},    {"chi Persei", "NGC 884"},
                 {"omega Cen Cluster", "NGC 5139"}, {"kappa Cru Cluster", "NGC 4755"},
                 {"theta Car Cluster", "IC 2602"},  {"mu Normae Cluster", "NGC 6169"}};
    for (const auto& c : cases) {
        const int32_t object = find(c.designation);
        ASSERT_GE(object, 0) << c.designation;
        EXPECT_EQ(find(c.popular), object) << c.popular;
    }
    std::string popular;
    ASSERT_TRUE(CDeepSkyReader::GetPopularName(find("NGC 5139"), popular));
    EXPECT_EQ(popular, "omega Cen Cluster");
}

// d3-celestial's Messier list (its own compilation, places to about 0.1') against the catalogue's:
// galaxies, globular clusters, planetary nebulae and the Crab Nebula within 1'. Star clusters,
// nebulae and the star cloud have no sharp centre, and compilations put it up to 20' apart (M44
// spans 95'). M79 is d3-celestial's slip: its place lies 4.7' from NGC 1904, where the catalogue
// puts it (5h24m10.6s -24d31'27", Harris 1996).
TEST_F(DeepSkyDataFolder, MessierPlacesMatchD3Celestial) {
    QFile file(QString::fromStdString(ReferencePath("messier.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray features = QJsonDocument::fromJson(file.readAll()).object()["features"].toArray();
    ASSERT_EQ(features.size(), 110);
    int compact = 0, extended = 0;
    double worstCompact = 0, worstExtended = 0;
    for (const auto& f : features) {
        const QJsonObject feature = f.toObject();
        const std::string name = feature["id"].toString().toStdString();  // "M1"
        const std::string type = feature["properties"].toObject()["type"].toString().toStdString();
        const QJsonArray xy = feature["geometry"].toObject()["coordinates"].toArray();
        const int32_t n = CDeepSkyReader::FindRecord(name, 0);
        DeepSkyRecord r;
        if (n < 0 || !CDeepSkyReader::ReadRecord(n, r)) {
            ADD_FAILURE() << name << " not found";
            continue;
        }
        const double separation = eraSeps(xy[0].toDouble() * kDeg, xy[1].toDouble() * kDeg,
                                          r.RA / 360000.0 * kDeg, r.Dec / 360000.0 * kDeg) /
                                  kDeg * 60;
        if (name == "M79") {
            EXPECT_NEAR(r.RA / 360000.0, 81.0442, 0.002);
            EXPECT_NEAR(r.Dec / 360000.0, -24.5242, 0.002);
        } else if (type == "s" || type == "e" || type == "i" || type == "gc" || type == "pn" ||
                   type == "snr") {
            ++compact;
            worstCompact = std::max(worstCompact, separation);
            EXPECT_LT(separation, 1.0) << name << " (" << type << ") differs by " << separation << "'";
        } else {
            ++extended;
            worstExtended = std::max(worstExtended, separation);
            EXPECT_LT(separation, 20.0) << name << " (" << type << ") differs by " << separation << "'";
        }
    }
    EXPECT_EQ(compact, 73);
    std::cout << "Messier objects against d3-celestial: " << compact << " compact objects within "
              << worstCompact << "', " << extended << " clusters and nebulae within " << worstExtended
              << "'\n";
}

}  // namespace
