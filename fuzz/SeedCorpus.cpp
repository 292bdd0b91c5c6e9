// Writes the seed corpus of every harness from the project's own writers and test fixtures:
//   fuzz_seeds <folder>   (scripts/fuzz seeds writes fuzz/corpus)
// Each harness gets a few small, valid inputs of its format, in the layout the harness reads
// (several files as the parts of one input; tables of a fixed size cut to their distinct
// entries, which the harness fills out again).
#include "FuzzSky.h"
#include "FuzzSupport.h"

#include "AddInManager.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CatalogDefinition.h"
#include "CatforgeDoc.h"
#include "CbdTestWriter.h"
#include "ChartFixture.h"
#include "ComputerClock.h"
#include "ConstellationWriters.h"
#include "DataCatalogCompiler.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyWriters.h"
#include "EclipseLineList.h"
#include "EclipseSearch.h"
#include "EphemerisTable.h"
#include "ExternalFileList.h"
#include "GcvsWriter.h"
#include "GscPacker.h"
#include "InstrumentFiles.h"
#include "ObjectNotes.h"
#include "ObjectTypes.h"
#include "ObserverDoc.h"
#include "ObservingLog.h"
#include "PictureFixtures.h"
#include "QuickCatalogFile.h"
#include "RegionBoundaries.h"
#include "SearchHistory.h"
#include "ShortcutTable.h"
#include "StarDetailWriters.h"
#include "StarFileAccess.h"
#include "TargetList.h"
#include "Tycho2Writer.h"
#include "Utility.h"
#include "WorldDoc.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

std::string g_out;
std::string g_source;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", what.c_str());
    std::exit(1);
}

void Check(bool ok, const std::string& what) {
    if (!ok) Fail(what);
}

void Seed(const std::string& harness, const std::string& name, const Bytes& bytes) {
    const fs::path folder = fs::path(g_out) / harness;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(out), "cannot write " + (folder / name).string());
}

Bytes FromText(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A fresh, empty data root for one family of writers.
std::string FreshRoot(const std::string& name) {
    const std::string root = fuzz::ScratchFolder() + "/seed-" + name;
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
}

// A file that a writer put under root by the program's relative name; empty when there is none.
Bytes ReadDataFile(const std::string& root, std::string relativePath) {
    for (char& c : relativePath)
        if (c == '\\') c = '/';
    Bytes bytes;
    ReadWholeFile(root + "/" + relativePath, bytes);
    return bytes;
}

// A fixed-size table cut after its last distinct entry (the harness repeats that one).
Bytes TrimTable(Bytes bytes, size_t entrySize) {
    while (bytes.size() >= 2 * entrySize &&
           std::equal(bytes.end() - static_cast<ptrdiff_t>(entrySize), bytes.end(),
                      bytes.end() - static_cast<ptrdiff_t>(2 * entrySize)))
        bytes.resize(bytes.size() - entrySize);
    return bytes;
}

Bytes Family(uint8_t family, const std::vector<Bytes>& parts) {
    Bytes out = {family};
    const Bytes joined = fuzz::JoinParts(parts);
    out.insert(out.end(), joined.begin(), joined.end());
    return out;
}

// The regions of the star harness's fixed table (FuzzSky.h), through the program's reader.
std::vector<RegionBoundary> SeedRegions() {
    const starfiles::MemoryDataFiles files = {
        {starfiles::MemoryDataFileKey("data\\rgnbound.dat"), fuzz::sky_tables::RegionBoundaryFile()}};
    starfiles::SetMemoryDataFiles(&files);
    Check(LoadGscRegionTable(), "the harness's fixed region table does not load");
    const std::vector<RegionBoundary> regions(GscRegionTable().begin(), GscRegionTable().end());
    FreeGscRegionTable();
    starfiles::SetMemoryDataFiles(nullptr);
    return regions;
}

// A table the harness keeps loaded must be the one the seed was written for.
void CheckFixedTable(const Bytes& written, const Bytes& fixed, const std::string& what) {
    Check(written == fixed, what + " of the seed differs from the harness's fixed table (FuzzSky.h)");
}

// The first byte of an input that brings its own region or zone tables.
constexpr uint8_t kOwnTables = 0x40;

Tycho2Record TychoStar(int tyc1, int tyc2, double raDeg, double decDeg, int magnitude, uint32_t flags) {
    Tycho2Record r;
    r.Tyc1 = static_cast<int16_t>(tyc1);
    r.Tyc2 = static_cast<uint16_t>(tyc2);
    r.Magnitude = static_cast<int16_t>(magnitude);
    r.RA = static_cast<int32_t>(raDeg * 3600000.0);
    r.Dec = static_cast<int32_t>(decDeg * 3600000.0);
    r.PmRA = 1.5f;
    r.PmDec = -2.0f;
    r.Parallax = 4.0f;
    r.Flags = 1u | flags;
    return r;
}

// ---- the formats ----

void MapSettings() {
    for (int version : {1, 3, 4, 5, 6, 7, 10, 11})
        Seed("cvp", "version-" + std::to_string(version), ChartFixture::Bytes(version));
}

void ObservingLog() {
    CObservingLog empty;
    Seed("log", "empty", empty.SaveToBytes());
    CObservingLog log;
    log.AddTypeEntry(kManufacturers, "Tele Vue");
    log.AddTypeEntry(kMountTypes, "Alt-azimuth");
    log.AddTypeEntry(kInstrumentTypes, "Refractor");
    log.AddTypeEntry(kEyepieceTypes, "Nagler");
    log.AddEyepiece("Nagler 13", 0, 0, 13, 82, 1.25f, "wide");
    log.AddBarlow("Powermate", 0, 2.5f, "");
    log.AddInstrument("TV-85", 0, 0, 0, 85, 7, "travel");
    log.AddSite("Back garden", 51.5, 0.25, 20, "");
    ObservationRecord m31;
    m31.SetName("M 31");
    m31.ra = 2540;
    m31.dec = 148000;
    log.AddObservation(m31);
    ObservationRecord ngc;
    ngc.SetName("NGC 7000");
    log.AddObservation(ngc);
    log.DeleteEyepiece(0);
    Seed("log", "full", log.SaveToBytes());
}

void ObjectNotes() {
    // An empty database as the program creates it, then one with notes.
    Bytes empty = FromText("CorvexNotesDB");
    CBinaryWriter w;
    w.WriteI32(1);
    w.WriteI32(0);
    for (int i = 0; i < 4; ++i)
        w.WriteI32(0);
    empty.insert(empty.end(), w.Bytes().begin(), w.Bytes().end());
    Seed("notes", "empty", empty);
    CObjectNotes notes;
    const std::string path = fuzz::WriteScratchFile("Notes.cdb", empty);
    notes.SetPath(path);
    Check(notes.Load(), "the empty notes database does not load");
    notes.AddNote("NGC 224", 1, "Andromeda, with M 32 and M 110");
    notes.AddNote("Mizar", 9999, "A double star");
    notes.AddNote("M 42", 6, "Trapezium");
    notes.DeleteNote("Mizar", 9999);
    Seed("notes", "three", notes.SaveToBytes());
}

void TargetLists() {
    std::string text = "Autumn galaxies\r\n";
    TargetListEntry a;
    a.name = "M 31";
    a.type = 1;
    TargetListEntry b;
    b.name = "NGC 7000 North America Nebula";
    b.type = 6;
    b.observed = true;
    b.year = 2024;
    b.month = 9;
    b.day = 14;
    text += CTargetList::FormatLine(a) + "\r\n" + CTargetList::FormatLine(b) + "\r\n";
    Seed("targetlist", "two", FromText(text));
    Seed("targetlist", "title-only", FromText("\r\n"));
}

void TwoLineElements() {
    Seed("tle", "report-sets",
         FromText("TEST SAT SGP 001\n"
                  "1 88888U          80275.98708465  .00073094  13844-3  66816-4 0    8\n"
                  "2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518  105\n"
                  "TEST SAT SDP 001\n"
                  "1 11801U          80230.29629788  .01431103  00000-0  14311-1       8\n"
                  "2 11801  46.7916 230.4354 7318036  47.4722  10.4117  2.28537848     6\n"));
    Seed("tle", "iss-crlf",
         FromText("ISS (ZARYA)\r\n"
                  "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\r\n"
                  "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\r\n"));
    // A geostationary set (a resonant deep-space orbit).
    Seed("tle", "geostationary",
         FromText("GEO\n"
                  "1 26038U 00004A   24079.50000000 -.00000283  00000-0  00000+0 0  9999\n"
                  "2 26038   0.0500  90.0000 0001000 270.0000  50.0000  1.00270000 88888\n"));
}

CatalogDefinition SeedDefinition() {
    // Name in 1-10, RA h m s in 12-13, 15-16, 18-21, Dec sign d m s in 23, 24-25, 27-28, 30-31,
    // magnitude in 33-36, size in 38-41, type in 43: 44 bytes with the line feed.
    CatalogDefinition d;
    d.Title = "Seed catalogue";
    d.Notes = "Made for fuzzing";
    d.RecordLength = 44;
    d.Fields = {{"Name", "", 1, 10},  {"RAh", "h", 12, 13},  {"RAm", "m", 15, 16},  {"RAs", "s", 18, 21},
                {"Sign", "", 23, 23}, {"DecD", "d", 24, 25}, {"DecM", "'", 27, 28}, {"DecS", "\"", 30, 31},
                {"Mag", "", 33, 36},  {"Size", "'", 38, 41}, {"Type", "", 43, 43}};
    d.RAFormat = 0;
    d.RAFields = {1, 2, 3};
    d.DecFormat = 0;
    d.DecFields = {4, 5, 6, 7};
    d.Epoch = "B1950.0";
    d.LabelCount = 1;
    d.LabelFields = {0, -1, -1};
    d.LabelPrefixes = {"S ", "", ""};
    d.MagnitudeCount = 1;
    d.MagnitudeFields = {8, -1, -1};
    d.SizeMode = 1;
    d.SizeUnit = 1;
    d.MajorAxisField = 9;
    d.TypeMode = 1;
    d.TypeRules = {{10, 3, 1, "G"}, {10, 4, 3, "C"}};
    d.UserSymbols = {{"Cross", "-16,0,MA,32,0,DR"}};
    return d;
}

std::string SeedCatalogText() {
    return "Alpha      05 35 17.3 -05 23 28  4.0 65.0 C\n"
           "Beta       00 42 44.3 +41 16 09  3.4 190. G\n"
           "Gamma      23 59 59.9 +89 59 59 12.5  1.2 G\n";
}

void CatalogDefinitions() {
    Seed("cdd", "seed", EncodeCatalogDefinition(SeedDefinition()));
    Seed("cdd", "defaults", EncodeCatalogDefinition(CatalogDefinition()));
    Seed("compile", "seed",
         fuzz::JoinParts({EncodeCatalogDefinition(SeedDefinition()), FromText(SeedCatalogText())}));
    CatalogDefinition degrees = SeedDefinition();
    degrees.RAFormat = 3;
    degrees.RAFields = {3, -1, -1};
    degrees.DecFormat = 2;
    degrees.DecFields = {-1, 5, -1, -1};
    degrees.Epoch = "J2000.0";
    Seed("compile", "degrees",
         fuzz::JoinParts({EncodeCatalogDefinition(degrees), FromText(SeedCatalogText())}));
}

void DataCatalogs() {
    CCatforgeDoc doc;
    doc.m_Definition = SeedDefinition();
    doc.m_Definition.DataFilePath = fuzz::WriteScratchFile("seed.txt", FromText(SeedCatalogText()));
    CDataCatalogCompiler compiler;
    Check(compiler.CompileRecords(doc), "the seed catalogue does not compile");
    const std::string path = fuzz::ScratchFolder() + "/seed.cvd";
    Check(doc.WriteDataCatalogFile(path), "the seed data catalog cannot be written");
    Bytes bytes;
    Check(ReadWholeFile(path, bytes), "the seed data catalog cannot be read");
    Seed("cvd", "seed", bytes);
    Seed("catalogset", "seed", bytes);
}

void QuickCatalogs() {
    QuickCatalogEntry galaxy;
    galaxy.Name = "M 31";
    galaxy.Notes = "Andromeda";
    galaxy.Type = 1;
    galaxy.Symbol = 3;
    galaxy.RA = 3844800;  // 0h42m44s
    galaxy.Dec = 14856800;
    galaxy.MajorSize = 11400;
    galaxy.MinorSize = 3720;
    galaxy.Magnitude = 340;
    galaxy.PositionAngle = 35;
    QuickCatalogEntry star;
    star.Show = 0;
    star.Name = "Star";
    star.Epoch = "B1950.0";
    star.Type = 8;
    star.Symbol = 9;
    star.RA = 20000000;
    star.Dec = -1800000;
    star.Magnitude = 9999;
    Seed("qct", "two", EncodeQuickCatalog({galaxy, star}));
    Seed("qct", "empty", EncodeQuickCatalog({}));
}

void DeepSky() {
    const std::string root = FreshRoot("deepsky");
    CDeepSkyDatabaseWriter writer;
    DeepSkyObjectSource m31 =
        MakeDeepSkyObject(10.6847, 41.2689, {"M 31", "NGC 224", "UGC 454"}, kObjectGalaxy, 340);
    m31.MajorSize = 11400;
    m31.MinorSize = 3720;
    m31.PositionAngle = 35;
    m31.PopularName = "Andromeda Galaxy";
    m31.Outline = {MakeShapePoint(kShapeMove, 10.0, 40.5), MakeShapePoint(1, 11.5, 42.0),
                   MakeShapePoint(1, 10.0, 42.0)};
    writer.Add(m31);
    writer.Add(MakeDeepSkyObject(10.6742, 40.8652, {"M 32", "NGC 221"}, kObjectGalaxy, 810));
    writer.Add(MakeDeepSkyObject(83.8221, -5.3911, {"M 42", "NGC 1976"}, kObjectBrightNebula, 400));
    writer.Add(MakeDeepSkyObject(250.4235, 36.4613, {"M 13", "NGC 6205"}, kObjectGlobularCluster, 580));
    writer.Add(MakeDeepSkyObject(283.3962, 33.0292, {"M 57", "NGC 6720"}, kObjectPlanetaryNebula, 880));
    writer.AddPopularNameLine("; popular names");
    writer.AddPopularNameLine("Great Nebula|M 42");
    std::string error;
    Check(writer.Write(root, &error), "deep-sky database: " + error);
    NgcIcRecord ngc;
    ngc.RA = m31.RA;
    ngc.Dec = m31.Dec;
    ngc.MajorSize = 11400;
    Check(WriteNgcIcCatalog(root, {{writer.RecordNumber(0), ngc}}, &error), error);
    SacRecord sac;
    sac.NameCount = 1;
    sac.Names[0] = "M 42";
    Check(WriteSacCatalog(root, {{writer.RecordNumber(2), sac}}, &error), error);
    LedaCatalogEntry leda;
    leda.Record = writer.RecordNumber(1);
    leda.Names = {"PGC 2555", "UGC 452"};
    Check(WriteLedaCatalog(root, {leda}, &error), error);
    HarrisRecord harris;
    harris.Id = "NGC 6205";
    Check(WriteHarrisCatalog(root, {{writer.RecordNumber(3), harris}}, &error), error);
    PnRecord pn;
    Check(WritePnCatalog(root, {{writer.RecordNumber(4), pn}}, &error), error);

    const char* const files[] = {
        kDeepSkyRecordFile,
        kDeepSkyZoneFile,
        kDeepSkyNameFile,
        kDeepSkyNameIndexFile,
        kDeepSkyPopularIndexFile,
        kDeepSkyPopularNameFile,
        kDeepSkyShapeIndexFile,
        kDeepSkyShapeFile,
        "DeepSky\\NGCIC\\ngcic.idx",
        "DeepSky\\NGCIC\\ngcic.dat",
        "DeepSky\\SAC\\sac.idx",
        "DeepSky\\SAC\\sac.dat",
        "DeepSky\\LEDA\\leda.idx",
        "DeepSky\\LEDA\\leda.dat",
        "DeepSky\\LEDA\\ledaname.dat",
        "DeepSky\\Harris\\Harris.idx",
        "DeepSky\\Harris\\Harris.dat",
        "DeepSky\\PN\\pn.idx",
        "DeepSky\\PN\\pn.dat",
    };
    std::vector<Bytes> parts;
    for (const char* file : files)
        parts.push_back(ReadDataFile(root, file));
    CheckFixedTable(parts[1], fuzz::sky_tables::DeepSkyZoneFile(), "the deep-sky zone table");
    parts[1] = TrimTable(parts[1], 4);
    Seed("deepsky", "five-objects", Family(0, parts));
    Seed("deepsky", "five-objects-own-zones", Family(kOwnTables, parts));
}

// The Tycho-2 catalogue of the star seeds: a few stars of region 1 (around Orion's belt) and of
// region 2, with labels, names and cross-index flags.
CTycho2Writer SeedTycho2() {
    CTycho2Writer writer;
    writer.Add(TychoStar(1, 1, 83.0017, -0.2991, 223, Tycho2FlagLabel | Tycho2FlagProperName | Tycho2FlagHd));
    writer.Add(TychoStar(1, 2, 84.0533, -1.2019, 169, Tycho2FlagLabel | Tycho2FlagProperName));
    writer.Add(TychoStar(1, 3, 85.1897, -1.9426, 177, Tycho2FlagLabel | Tycho2FlagGcvs));
    writer.Add(TychoStar(1, 4, 83.8, -5.4, 1050, Tycho2FlagWds | Tycho2FlagBinaryOrbit));
    writer.Add(
        TychoStar(2, 1, 279.2347, 38.7837, 3, Tycho2FlagLabel | Tycho2FlagProperName | Tycho2FlagHipparcos));
    writer.Add(TychoStar(2, 2, 10.0, -80.0, 1250, 0));
    std::string error;
    Check(writer.Build(&error), "Tycho-2: " + error);
    return writer;
}

void Stars() {
    const std::vector<RegionBoundary> regions = SeedRegions();
    std::string error;

    {  // 0 Tycho-2
        const std::string root = FreshRoot("tycho2");
        CTycho2Writer writer = SeedTycho2();
        Check(writer.Save(root, &error), error);
        Check(WriteStarLabels(root,
                              {{writer.Records()[0].Id(), 57, 0, 5, 0},
                               {writer.Records()[1].Id(), 57, 46, 4, 0},
                               {MakeTycho2Id(2, 1, 1), 48, 3, 0, 0}},
                              &error),
              error);
        Check(WriteStarNames(root, {{MakeTycho2Id(1, 1, 1), "Mintaka"}, {MakeTycho2Id(2, 1, 1), "Vega"}},
                             &error),
              error);
        Check(WriteRegionBoundaries(root, regions, &error), error);
        CheckFixedTable(ReadDataFile(root, "star\\Tycho2\\t2region.idx"),
                        fuzz::sky_tables::Tycho2RegionFile(), "the Tycho-2 region index");
        CheckFixedTable(ReadDataFile(root, "data\\rgnbound.dat"), fuzz::sky_tables::RegionBoundaryFile(),
                        "the region table");
        const std::vector<Bytes> parts = {
            ReadDataFile(root, "star\\Tycho2\\Tycho2.dat"),
            TrimTable(ReadDataFile(root, "star\\Tycho2\\t2region.idx"), kTycho2RegionEntrySize),
            ReadDataFile(root, "star\\Tycho2\\T2Id.idx"),
            ReadDataFile(root, "star\\Tycho2\\StarLabl.dat"),
            ReadDataFile(root, "star\\Tycho2\\StarProp.dat"),
            TrimTable(ReadDataFile(root, "data\\rgnbound.dat"), kRegionBoundarySize)};
        Seed("stars", "tycho2", Family(0, parts));
        Seed("stars", "tycho2-own-regions", Family(kOwnTables | 0, parts));
    }
    {  // 1 Guide Star Catalog: stars of region 1 with further plates, escapes and a gap
        const std::string root = FreshRoot("gsc");
        GscPackedStar one;
        one.Number = 1;
        GscMeasurement first;
        first.RA = 8380000;
        first.Dec = -540000;
        first.Magnitude = 1234;
        first.PositionError = 2;
        first.MagnitudeError = 30;
        first.PlateCode = 1296;
        GscMeasurement second = first;
        second.RA += 300;
        second.Magnitude += 12;
        second.PositionError = 40;
        second.PlateCode = 7;
        one.Measurements = {first, second};
        GscPackedStar five;
        five.Number = 5;
        GscMeasurement far = first;
        far.RA = 8100000;
        far.Dec = -700000;
        far.Magnitude = 1490;
        far.Class = 3;
        far.Band = 7;
        five.Measurements = {far};
        Check(WriteGscFiles(root, regions, {{0, {one, five}}}, &error), "GSC: " + error);
        Check(WriteRegionBoundaries(root, regions, &error), error);
        CheckFixedTable(ReadDataFile(root, "star\\gsc\\rgnstart.dat"), fuzz::sky_tables::GscRegionStartFile(),
                        "the GSC region offsets");
        const std::vector<Bytes> parts = {
            TrimTable(ReadDataFile(root, "data\\rgnbound.dat"), kRegionBoundarySize),
            TrimTable(ReadDataFile(root, "star\\gsc\\rgnstart.dat"), 4),
            ReadDataFile(root, "star\\gsc\\gsc.dat")};
        Seed("stars", "gsc", Family(1, parts));
        Seed("stars", "gsc-own-regions", Family(kOwnTables | 1, parts));
        // A boundary table with a box whose RA runs backwards: refused, the catalogue stays shut.
        std::vector<Bytes> refused = parts;
        Bytes inverted(refused[0].begin(), refused[0].begin() + kRegionBoundarySize);
        for (const int degrees : {50, 40, 0, 10})
            fuzz::sky_tables::AppendLE(inverted, static_cast<uint32_t>(degrees * kRegionUnitsPerDegree), 4);
        refused[0] = inverted;
        Seed("stars", "gsc-own-regions-refused", Family(kOwnTables | 1, refused));
    }
    {  // 2 GCVS
        const std::string root = FreshRoot("gcvs");
        GcvsRecord algol = MakeGcvsRecord(61, ' ', 2, 3 * 3600 * 100 + 8 * 6000, 40 * 360000);
        SetGcvsText(algol, 39, 10, "EA/SD");
        GcvsRecord mira = MakeGcvsRecord(20, ' ', 15, 2 * 3600 * 100, -3 * 360000);
        SetGcvsText(mira, 39, 10, "M");
        Check(WriteGcvsFiles(root, {algol, mira}, nullptr, &error), "GCVS: " + error);
        Check(WriteGcvsClassInfo(
                  root, "EA\tAlgol-type eclipsing systems.\r\nM\tMira Ceti-type variables.\r\n", &error),
              error);
        Seed("stars", "gcvs",
             Family(2, {ReadDataFile(root, "star\\gcvs\\gcvsbnd.dat"),
                        ReadDataFile(root, "star\\gcvs\\gcvs.dat"),
                        ReadDataFile(root, "star\\gcvs\\gcvsname.dat"),
                        ReadDataFile(root, "star\\gcvs\\clasinfo.dat")}));
    }
    {  // 3 WDS
        const std::string root = FreshRoot("wds");
        WdsRecord ab;
        ab.RA = 5 * 600 + 352;
        ab.Dec = -5 * 60 - 23;
        ab.Discoverer = "STF";
        ab.Number = 748;
        ab.Components = "AB";
        ab.Flags = WdsFlagNote | WdsFlagSynonyms;
        WdsRecord ac = ab;
        ac.Components = "AC";
        WdsRecord other = ab;
        other.Discoverer = "BU";
        other.Number = 1;
        other.Components = "";
        Check(WriteWdsFiles(root, {ab, ac, other}, {{"STF", "Struve, F.G.W."}, {"BU", "Burnham, S.W."}},
                            {"Trapezium", "A note"}, {WdsSynonymLine("STF", 748, "Theta 1 Ori")}, &error),
              "WDS: " + error);
        Seed(
            "stars", "wds",
            Family(3, {ReadDataFile(root, "star\\wds\\wds.dat"), ReadDataFile(root, "star\\wds\\name.idx"),
                       ReadDataFile(root, "star\\wds\\discover.dat"),
                       ReadDataFile(root, "star\\wds\\Notes.idx"), ReadDataFile(root, "star\\wds\\Notes.dat"),
                       ReadDataFile(root, "star\\wds\\notessn.dat")}));
    }
    {  // 4 Hipparcos and the Bright Star Catalogue
        const std::string root = FreshRoot("hip");
        HipparcosRecord vega;
        vega.Hip = 3;
        vega.VMagnitude = 3;
        HipparcosRecord other;
        other.Hip = 1;
        Check(WriteHipparcosFiles(root, {other, vega}, &error), "Hipparcos: " + error);
        Check(WriteBsc5Files(root, {{1, "   1          BD+44 4550"}, {3, "   3 33    PscBD-06 6357"}},
                             {"   3 1C A3 remark", "   3 2  second line"}, &error),
              "BSC5: " + error);
        Seed("stars", "hipparcos-bsc5",
             Family(4, {ReadDataFile(root, "star\\Hiparcos\\Hip.dat"),
                        ReadDataFile(root, "star\\Hiparcos\\HipId.idx"),
                        ReadDataFile(root, "star\\bsc5\\bsc5.dat"),
                        ReadDataFile(root, "star\\bsc5\\remarks.dat")}));
    }
    {  // 5 binary orbits
        const std::string root = FreshRoot("orbits");
        BinaryOrbitRecord a;
        a.Designation = "STF 748AB";
        a.Period = "1.5";
        a.SemiMajorAxis = "0.12";
        BinaryOrbitRecord b = a;
        b.Period = "1.6";
        Check(WriteBinaryOrbitFiles(root, {a, b}, {"First orbit", "Second"}, {{MakeTycho2Id(1, 4, 1), 0}},
                                    &error),
              "binary orbits: " + error);
        Seed("stars", "binary-orbits",
             Family(5, {ReadDataFile(root, "star\\BinOrbit\\BinOrbit.dat"),
                        ReadDataFile(root, "star\\BinOrbit\\Notes.idx"),
                        ReadDataFile(root, "star\\BinOrbit\\Notes.dat"),
                        ReadDataFile(root, "star\\BinOrbit\\T2Id.idx")}));
    }
    {  // 6 cross-indexes
        const std::string root = FreshRoot("cross");
        const Tycho2Id a = MakeTycho2Id(1, 1, 1), b = MakeTycho2Id(2, 1, 1);
        Check(WriteStarNumberIndex(root, StarNumberCatalog::Hd, {{a, 36486}, {b, 172167}}, &error), error);
        Check(WriteStarNumberIndex(root, StarNumberCatalog::Hip, {{a, 25930}, {b, 91262}}, &error), error);
        Check(WriteStarNumberIndex(root, StarNumberCatalog::Ppm, {{a, 177484}}, &error), error);
        Check(WriteStarNumberIndex(root, StarNumberCatalog::Sao, {{a, 132220}, {b, 67174}}, &error), error);
        Check(WriteStarNumberIndex(root, StarNumberCatalog::Hr, {{a, 1852}, {b, 7001}}, &error), error);
        Check(WriteDurchmusterungIndex(root, DurchmusterungCatalog::Bd,
                                       {{a, 128, 1, 'a'}, {b, 38, 3238, ' '}}, &error),
              error);
        Check(WriteDurchmusterungIndex(root, DurchmusterungCatalog::Cd, {{a, 128 + 30, 2}}, &error), error);
        Check(WriteDurchmusterungIndex(root, DurchmusterungCatalog::Cpd, {{a, 128 + 40, 3}}, &error), error);
        Check(WriteGcvsIndex(root, {{0, 26, 'a', 15}, {2, 61, ' ', 2}}, &error), error);
        Check(WriteWdsIndex(root, {{0, 3}, {1, 4}}, &error), error);
        std::vector<Bytes> parts;
        for (const char* name : {"t2hd", "hd", "t2hip", "hip", "t2ppm", "ppm", "t2sao", "sao", "t2bsc", "bsc",
                                 "t2bd", "bd", "t2cd", "cd", "t2cpd", "cpd", "gcvs", "wds"})
            parts.push_back(ReadDataFile(root, std::string("star\\Tycho2\\") + name + ".idx"));
        Seed("stars", "cross-indexes", Family(6, parts));
    }
}

void Constellations() {
    const std::string root = FreshRoot("constellations");
    CTycho2Writer writer = SeedTycho2();
    std::string error;
    Check(writer.Save(root, &error), error);
    std::vector<FigureStarRef> stars;
    for (int i = 1; i <= 3; ++i) {
        const Tycho2Id id = MakeTycho2Id(1, i, 1);
        stars.push_back({id, writer.RecordIndexOf(id)});
    }
    const std::vector<ConstellationFigureLine> lines = {{kFigureMove, stars[0].Id},
                                                        {kFigureSolid, stars[1].Id},
                                                        {kFigureDotted, stars[2].Id},
                                                        {7, stars[0].Id}};
    constexpr double kDeg = 3.141592653589793 / 180.0;
    const std::vector<BoundaryVertexSpec> boundary = {{80 * kDeg, -10 * kDeg, 0, 59, 78},
                                                      {90 * kDeg, -10 * kDeg, 1, 59, 78},
                                                      {90 * kDeg, 10 * kDeg, 1, 59, 78},
                                                      {0, 88 * kDeg, 0, 83, 84},
                                                      {180 * kDeg, 88 * kDeg, 1, 83, 84}};
    const std::vector<NameAnchorSpec> names = {
        {59, 5 * 60 * 15 + 300, -60}, {83, 0, 88 * 60}, {59, 85 * 60, 5 * 60}};
    Seed("constellations", "orion",
         Family(0, {ConstellationFigureBytes(stars, lines), ConstellationBoundaryBytes(boundary),
                    ConstellationNameBytes(names), writer.DataBytes(),
                    TrimTable(writer.RegionIndexBytes(), kTycho2RegionEntrySize)}));
}

// The planetary theory files of the data folder, cut to a first span (Ephem96.dat) and a few
// terms per series (VSOP87), so that a seed stays small.
void Ephemeris() {
    Bytes series, index, terms;
    Check(ReadWholeFile(g_source + "/data/root/Data/Ephem96.dat", series), "Data/Ephem96.dat");
    Check(ReadWholeFile(g_source + "/data/root/Data/VSOP87.idx", index), "Data/VSOP87.idx");
    Check(ReadWholeFile(g_source + "/data/root/Data/VSOP87.dat", terms), "Data/VSOP87.dat");
    auto i16 = [](const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); };
    auto put16 = [](uint8_t* p, int v) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    };
    Bytes cut;
    size_t pos = 0;
    for (int body = 0; body < 9; ++body) {
        const size_t start = pos;
        const int spans = i16(&series[pos + 16]);
        pos += 18;
        size_t perCoordinate = 4;
        for (int k = 0; k < 3; ++k) {
            const int n = i16(&series[pos]);
            pos += 2 + static_cast<size_t>(n) * 8;
            perCoordinate += 2 * static_cast<size_t>(n);
        }
        const size_t spanBytes = 3 * perCoordinate * 8;
        const size_t headerEnd = pos;
        cut.insert(cut.end(), series.begin() + static_cast<ptrdiff_t>(start),
                   series.begin() + static_cast<ptrdiff_t>(headerEnd + spanBytes));
        put16(&cut[cut.size() - (headerEnd - start) - spanBytes + 16], 1);  // one span
        pos = headerEnd + static_cast<size_t>(spans) * spanBytes;
    }
    Check(pos == series.size(), "the layout of Data/Ephem96.dat");
    // VSOP87: at most two terms per series, packed one planet after another.
    constexpr size_t kTermSize = 24;
    Bytes smallIndex = index, smallTerms;
    for (int p = 0; p < 8; ++p) {
        uint8_t* record = smallIndex.data() + 72 * p;
        const int first = i16(record);
        put16(record, static_cast<int>(smallTerms.size() / kTermSize));
        int offset = 0;
        for (int s = 0; s < 18; ++s) {
            const int n = i16(record + 4 * s + 2);
            const int kept = n < 2 ? n : 2;
            const auto from = terms.begin() + static_cast<ptrdiff_t>((first + offset) * kTermSize);
            smallTerms.insert(smallTerms.end(), from, from + static_cast<ptrdiff_t>(kept * kTermSize));
            put16(record + 4 * s + 2, kept);
            offset += n;
        }
    }
    Seed("ephemeris", "first-spans", fuzz::JoinParts({cut, smallIndex, smallTerms}));
}

void Keyboard() {
    CShortcutTable table;
    table.SetDefaults();
    const std::string path = fuzz::ScratchFolder() + "/keyboard.dat";
    Check(table.SaveTo(path), "keyboard.dat");
    Bytes bytes;
    ReadWholeFile(path, bytes);
    Seed("keyboard", "defaults", bytes);
}

void AddIns() {
    CAddInManager manager;
    manager.SetEntries(
        {{"Web search", "https://example.org/?q=%RA%+%DEC%"}, {"Notes", "gedit \"%OBJECT%.txt\""}});
    const std::string path = fuzz::ScratchFolder() + "/AddIns.dat";
    Check(manager.Save(path), "AddIns.dat");
    Bytes bytes;
    ReadWholeFile(path, bytes);
    Seed("addins", "two", bytes);
}

void FileLists() {
    const std::string path = fuzz::ScratchFolder() + "/usercat.dat";
    Check(WriteFileList(path, {{"/home/user/catalogs/doubles.cvd", 2, 6}, {"/data/overlay.ovl", -1, -1}}),
          "usercat.dat");
    Bytes bytes;
    ReadWholeFile(path, bytes);
    Seed("filelist", "two", bytes);
}

void EclipseLines() {
    CBinaryWriter w;
    WriteEclipseLines(w, DefaultEclipseLines());
    Seed("eclipselines", "defaults", w.Bytes());
    // Header only, and a foreign magic.
    Seed("eclipselines", "header-only", Bytes(w.Bytes().begin(), w.Bytes().begin() + 6));
}

void EclipseSearches() {
    EclipseSearchResult solar;
    solar.entry = {2024, 4, 8, 18, 17, 'T', 0};
    solar.solar = solar.total = 1;
    solar.greatest = 2460409.25;
    solar.magnitude = 1.01;
    EclipseSearchResult lunar = solar;
    lunar.entry = {2022, 11, 8, 10, 58, 'N', 0};
    lunar.solar = lunar.total = 0;
    Seed("eclipsesearch", "two", EncodeEclipseSearchResults(2001, 2030, {solar, lunar}));
    Seed("eclipsesearch", "none", EncodeEclipseSearchResults(-5, 5, {}));
    Bytes list(16);
    EncodeEclipseListEntry(solar.entry, list.data());
    EncodeEclipseListEntry(lunar.entry, list.data() + 8);
    Seed("eclipsesearch", "list", list);
}

void WorldMaps() {
    // A world-map file: header, view block (title, print settings, heading), the document with a
    // text and a line, the projection and the two display blocks.
    CBinaryWriter w;
    w.WriteRawString("Corvex");
    w.WriteU8(0);
    w.WriteU16(11);
    w.WriteI16(3);
    w.WriteFixedString("Total solar eclipse of 2024 Apr 08", 80);
    for (int16_t v : {1, 1, 500, 500, 500, 500})
        w.WriteI16(v);
    const std::string heading = "Total solar eclipse of 2024 Apr 08";
    w.WriteI16(static_cast<int16_t>(heading.size()));
    w.WriteRawString(heading);
    CWorldDoc doc('T', 2460409.262);
    LogFont font;
    font.faceName = "DejaVu Sans";
    doc.m_Annotations.AddText(720, 360, 0, 0, "Corner", font, 3, 120, 1440, 720, true, true, 6, 0, 0, 0xFFFF,
                              0);
    doc.m_Annotations.AddLine(0, 0, 1.7, 0.5, 0, 0, 1.6, 0.4, 8, 2, 0xFF, 0);
    doc.WriteMapFile(w);
    for (double v : {1.7, 0.45, 45.0})
        w.WriteF64(v);
    for (int16_t v : {1, 1, 0, 5})
        w.WriteI16(v);
    Seed("worldmap", "eclipse", w.Bytes());

    // Geography: a closed ring of short strokes and a line of long ones, of two ranks.
    cbdtest::Segment ring;
    ring.originLong = 7200;
    ring.originLat = 180000;
    for (const auto& [dx, dy] : {std::pair{60, 0}, {0, 120}, {-60, 0}, {0, -120}})
        ring.strokes.push_back({dx, dy});
    cbdtest::Segment line;
    line.rank = 2;
    line.originLong = -3600;
    line.originLat = 176400;
    line.strokes = {{900, -300}, {-30000, 20000}, {5, 5, true}};
    Seed("cbd", "two-segments", cbdtest::MakeCbd({ring, line}));
    // The small coastline file is read as records and built from a coastline file.
    Seed("worldsmall", "coastline", cbdtest::MakeCbd({ring, line}));
    Seed("worldsmall", "records-and-a-half",
         Bytes{0x10, 0x0e, 0,    0,    0x20, 0xbf, 0x02, 0, 0, 0, 0x48, 0x0e,
               0,    0,    0x20, 0xbf, 0x02, 0,    1,    0, 9, 9, 9});

    Seed("cities", "classes",
         FromText("; cities\r\n 51.508    0.126 0 0 London\r\n 35.690 -139.692 0 0 Tokyo\r\n"
                  " 48.857   -2.351 1 0 Paris, \xc9le-de-France\r\n-33.869 -151.209 3 0 Sydney\n"
                  "10.0 20.0 x 0 Not a city\r\n"));
}

void Locations() {
    Bytes shipped;
    Check(ReadWholeFile(g_source + "/data/root/Data/Location.dat", shipped), "Location.dat");
    // The first twenty places.
    size_t end = 0;
    for (int lines = 0; lines < 20 && end < shipped.size(); ++end)
        if (shipped[end] == '\n') ++lines;
    Seed("location", "shipped-start", Bytes(shipped.begin(), shipped.begin() + static_cast<ptrdiff_t>(end)));
    Seed("location", "odd-lines",
         FromText("51.5\t0.12\t0\tLondon\r\n-33.9 -151.2 -10 Sydney\n1e3 2 3 Far\nshort\n"));
}

void PageLinks() {
    Seed("pagelink", "line", FromText("file:///tmp/Pages/CVPLine12"));
    Seed("pagelink", "header", FromText("file:///tmp/Pages\\header3"));
    Seed("pagelink", "picture", FromText("file:///tmp/Pages/ShowPic"));
    Seed("pagelink", "web", FromText("https://example.org/index.html"));
}

// FITS plates and extracts written by cfitsio, GIF pictures by giflib and by hand, the instrument
// lists by their writers.
void Pictures() {
    const std::string scratch = fuzz::ScratchFolder() + "/seed-pictures";
    fs::create_directories(scratch);
    auto fits = [&scratch](const std::string& harness, const std::string& name, const FitsFixture& fixture) {
        const std::string path = scratch + "/" + name;
        Check(WriteFits(path, fixture).empty(), "cfitsio: " + name);
        Seed(harness, name, ReadBytes(path));
    };
    fits("fits", "extract", PlateExtract(150.0, 20.0, 12, 9, 5, 4));
    FitsFixture tables = PlateExtract(10.0, -30.0, 6, 4, 2, 2);
    for (int n = 0; n < 10; ++n) {
        std::string card = "CONTRAS" + std::to_string(n) + "= ";
        for (int k = 0; k < 10; ++k)
            card += std::to_string(2000 + 10 * (n * 10 + k)) + " ";
        tables.records.push_back(card);
    }
    for (int i = 1; i <= 4; ++i) {
        tables.cards.push_back({"CORN" + std::to_string(i) + "RA", 10.0 + 0.01 * i});
        tables.cards.push_back({"CORN" + std::to_string(i) + "DEC", -30.0 - 0.01 * i});
    }
    fits("fits", "tables-corners", tables);
    fits("dssplate", "plate", PlateExtract(83.0, -5.0, 64, 48, 30, 20));

    auto gif = [&scratch](const std::string& name, const GifFixture& g) {
        const std::string path = scratch + "/" + name;
        Check(WriteGif(path, g), "giflib: " + name);
        Seed("gif", name, ReadBytes(path));
    };
    std::vector<uint8_t> grey;
    for (int i = 0; i < 16; ++i)
        grey.insert(grey.end(), {uint8_t(16 * i), uint8_t(16 * i), uint8_t(16 * i)});
    std::vector<uint8_t> pixels(24 * 10);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t((i * 5 + i / 24) % 16);
    gif("sixteen-greys", GifFixture{24, 10, pixels, grey});
    GifFixture interlaced{24, 10, pixels, grey};
    interlaced.interlaced = true;
    interlaced.extensionBlock = true;
    gif("interlaced-extension", interlaced);
    GifFixture local{24, 10, pixels, {}, grey};
    gif("local-table", local);
    GifFixture animated{24, 10, pixels, grey};
    animated.gif89a = true;
    animated.secondFrame = std::vector<uint8_t>(pixels.rbegin(), pixels.rend());
    gif("gif89a-two-frames", animated);
    Seed("gif", "hand-made-repeat", HandMadeGif(4, 2, 2, 2, {4, 1, 6, 2, 7, 3, 5}));

    std::string finders, frames;
    FinderRecord finder;
    finder.Name = "Finder 8x50";
    finder.Count = 2;
    finder.Diameters = {360, 60, 0};
    FrameRecord frame;
    frame.Name = "Camera";
    frame.Width = 3713;
    frame.Height = 2475;
    frame.GuideFrame = 1;
    frame.GuideWidth = 600;
    frame.GuideHeight = 400;
    frame.GuideSeparation = 1800;
    Seed("instruments", "lists",
         fuzz::JoinParts(
             {FromText(FormatOpticsList({{"Refractor 80 mm f/6", 80, 6}, {"Newtonian 200 mm", 200, 6.3}},
                                        OpticsKind::Telescope)),
              FromText("; eyepieces\n" + FormatOpticsList({{"Plossl 25 mm", 25, 52}}, OpticsKind::Eyepiece)),
              FormatFinderFile({finder}), FormatFrameFile({frame})}));
    // A frame file of the first version: the five angles as uint16.
    CBinaryWriter v1;
    v1.WriteI32(1);
    v1.WriteFixedString("Old camera", 32);
    for (int a : {3713, 2475, 0, 0, 0})
        v1.WriteU16(uint16_t(a));
    for (double d : {36.0, 24.0, 0.0, 0.0, 0.0, 2000.0})
        v1.WriteF64(d);
    v1.WriteU8(1);
    v1.WriteU8(0);
    Seed("instruments", "frame-version-1", fuzz::JoinParts({{}, {}, {}, v1.Bytes()}));
}

void Overlays() {
    // The first boundary lines of the shipped conbound.dat, as the overlay tests write them.
    Bytes conbound;
    Check(ReadWholeFile(g_source + "/data/root/Data/conbound.dat", conbound), "conbound.dat");
    std::string boundaries =
        "title Boundaries\ndefine line bounds dash, 4, dkcyan, grey\nselect line bounds\n";
    CBinaryReader in(conbound);
    for (int i = 0; i < 60 && in.Remaining() >= 28; ++i) {
        in.Skip(8);
        const double sinRA = in.ReadF32(), cosRA = in.ReadF32(), sinDec = in.ReadF32(), cosDec = in.ReadF32();
        const int32_t pen = in.ReadI32();
        double ra = std::atan2(sinRA, cosRA);
        if (ra < 0) ra += 2 * M_PI;
        char line[80];
        std::snprintf(line, sizeof line, "%s %.6f, %.5f\n", pen == 0 ? "move" : "draw", ra * 12 / M_PI,
                      std::atan2(sinDec, cosDec) * 180 / M_PI);
        boundaries += line;
    }
    Seed("overlay", "boundaries", FromText(boundaries));
    Seed("overlay", "labels",
         FromText(
             "; Gemini\r\ntitle Gemini\r\ndefine colour amber 255,176,0\r\n"
             "define font names DejaVu Sans, 11, 1, 0, yellow, amber\r\ndefine line figure dot, 3, amber\r\n"
             "select font names\r\nselect line figure\r\nselect textalign left, bottom\r\n"
             "move 7 34 36, 31 53 18\r\ndraw 7 45 19, 28 1 34\r\ntext 7 34 36, 31 53 18, Castor\r\n"
             "select textalign right\r\ntext 7 45 19, 28 1 34, Pollux\r\n"));
    Seed("overlay", "epochs",
         FromText("epoch B1950.0\nmove 5 32.8, -0 19\ndraw 5 36.2, -1 13.5\nepoch J2000\n"
                  "move 23 50, 10\ndraw 0 10, 12\nepoch X\ntext 0, 89 59 59, pole\n"));
    Seed(
        "overlay", "odd-lines",
        FromText("move 1 2\nmove abc, 10\nmove 1 2 3 4, 5\ndefine font nosize Helvetica\nselect font nosize\n"
                 "define colour x 1,2\nselect\n" +
                 std::string(1100, 'x') + "\nmove 12, 0\ndraw 0, 0\n"));
}

void SearchHistories() {
    CSearchHistory history;
    for (const char* text : {"Vega", "M 31", "NGC 7000", "alp Ori", "\xc9toile du Berger", "vega"})
        history.Add(text);
    Seed("searchhistory", "written", FromText(history.Serialise()));
    Seed("searchhistory", "odd-lines",
         FromText("M 31\r\n\n\nVega\r\r\n M 42 \nm 31\n" + std::string(600, 'x') + "\nlast without end"));
}

// Names of the stars of the harness's small sky, by every kind of designation, and some misses.
void StarNames() {
    const std::pair<const char*, const char*> names[] = {
        {"proper", "Betelgeuse"}, {"bayer", "alp1 Ori"},       {"bayer-long", "alpha1 Orionis"},
        {"flamsteed", "58 Ori"},  {"tycho", "TYC 5096-1-1"},   {"hip", "HIP 27989"},
        {"hd", "HD 39801"},       {"hdec", "HDEC 272151"},     {"sao", "SAO 113271"},
        {"hr", "HR 2061"},        {"bd", "BD +7 1055"},        {"bd-south", "BD -5 0042a"},
        {"cd", "CD -22 00012"},   {"cpd", "CPD -60 00007"},    {"ppm", "PPM 149643"},
        {"variable", "RR Lyr"},   {"variable-v", "V1000 Lyr"}, {"wds", "BU 1264"},
        {"wds-dm", "STF 2000"},   {"gsc", "GSC 6462-0002"},    {"miss", "nothing at all"},
    };
    for (const auto& [file, name] : names)
        Seed("starfinder", file, FromText(name));
}

void EphemerisItems() {
    const std::string path = fuzz::ScratchFolder() + "/seed.eph";
    Check(WriteEphemerisItemFile(path, {kEphDate, kEphTime, kEphMagnitude}), "seed.eph");
    Bytes bytes;
    Check(ReadWholeFile(path, bytes), "seed.eph");
    Seed("ephitems", "date-time-magnitude", bytes);
    Check(WriteEphemerisItemFile(path, {kEphRA, kEphDec, kEphRise, kEphSet, kEphSiderealTime, kEphParallax}),
          "seed.eph");
    Check(ReadWholeFile(path, bytes), "seed.eph");
    bytes.insert(bytes.end(), {0x20, 0x00, 0xFF, 0xFF, 0x07});  // an id past 31, a negative one, an odd byte
    Seed("ephitems", "places-and-odd-ends", bytes);
}

// Tables as the event searches write them, and one whose rows are in a file of their own.
void Tables() {
    Seed("tables", "events",
         fuzz::JoinParts(
             {FromText("TABLE\nTITLE Conjunctions of Venus and Mars\nSOURCE Computed.\n;\n"
                       "COLUMN 1 18 Date (UT)\nCOLHELP The date and time of the event.\n;\n"
                       "COLUMN 21 10 Separation\nCOLHELP\n;\nDATE 1 YYYYY MMM DD hh:mm\nTIMEBASE UT\n;\n"
                       "END\n 2025 Feb 03 04:05   1\xB0"
                       "02' 03\"\n  -44 Mar 15 12:00  10\xB0"
                       "00' 00\"\n"),
              Bytes()}));
    Seed("tables", "jupiter",
         fuzz::JoinParts({FromText("table\r\nTITLE Jupiter satellite events\r\nCOLUMN 1 17 Time(TDT)\r\n"
                                   "COLUMN 20 3 Sat\r\nCOLUMN 25 24 Event\r\nDATE 1 YYYY MMM DD hh:mm\r\n"
                                   "TIMEBASE TDT\r\nOBJECT JUPITER\r\nFIELD 0.5\r\nEND\r\n"
                                   "2025 Jan 14 21:07  II   Shadow transit begins\r\n"),
                          Bytes()}));
    Seed("tables", "rows-file",
         fuzz::JoinParts({FromText("TABLE\nTITLE Rows apart\nCOLUMN 1 10 Date\nDATE 1 DD.MM.YYYY\n"
                                   "FILENAME rows.txt\nEND\n"),
                          FromText("03.02.2025\n31.12.-044\n\n")}));
}

// Target caches and report item sets: small hand-laid files (two records, a header only, a file cut
// inside its first record, a newer version; the default item set and an odd-length one).
void TargetCachesAndReportSets() {
    Seed("tgc", "cut",
         Bytes{0x00, 0x00, 0x00, 0x00, 0x4d, 0x20, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f});
    Seed("tgc", "empty", Bytes{0x01, 0x00, 0x00, 0x00});
    Seed("tgc", "newer",
         Bytes{0x02, 0x00, 0x00, 0x00, 0x4d, 0x20, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0xf0, 0x3f, 0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xd9, 0x3f, 0x09, 0x00, 0x48, 0x03,
               0xa4, 0x01, 0x00, 0x00, 0x2c, 0x01, 0x00, 0x00, 0x5a, 0x00, 0x00, 0x00});
    Seed("tgc", "two",
         Bytes{0x01, 0x00, 0x00, 0x00, 0x4d, 0x20, 0x33, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x2b, 0x87, 0x16, 0xd9, 0xce, 0xc7, 0x3f, 0x0a,
               0xd7, 0xa3, 0x70, 0x3d, 0x0a, 0xe7, 0x3f, 0x01, 0x00, 0x54, 0x01, 0xb8, 0x29, 0x00, 0x00,
               0x68, 0x10, 0x00, 0x00, 0x23, 0x00, 0x01, 0x00, 0x56, 0x65, 0x67, 0x61, 0x00, 0x00, 0x00,
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7b, 0x14, 0xae, 0x47, 0xe1,
               0x7a, 0x13, 0x40, 0xc3, 0xf5, 0x28, 0x5c, 0x8f, 0xc2, 0xe5, 0x3f, 0x08, 0x00, 0x0f, 0x27,
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0x00, 0x00});
    Seed("rep", "default",
         Bytes{0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x0b, 0x00});
    Seed("rep", "odd", Bytes{0x1d, 0x00, 0xff, 0xff, 0x07});
}

}  // namespace

void OldDatabases() {
    // No writer of these files exists here, and the one real file the log tools' tests read may
    // not be committed (scripts/fuzz seeds a run with it from the build tree). So the committed
    // seeds are the database header page of both versions, laid out as the readers expect it
    // (the magic, "Standard Jet DB", the version at 0x14), with no catalogue after it, and an
    // empty file.
    Seed("mdb", "empty", {});
    for (const auto& [name, version, pageSize] :
         {std::tuple{"header-jet3", 0, 2048}, std::tuple{"header-jet4", 1, 4096}}) {
        Bytes page(static_cast<size_t>(pageSize), 0);
        page[1] = 0x01;
        const std::string magic = "Standard Jet DB";
        std::copy(magic.begin(), magic.end(), page.begin() + 4);
        page[0x14] = static_cast<uint8_t>(version);
        Seed("mdb", name, page);
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    g_out = argv[1];
    g_source = CORVEX_SOURCE_DIR;
    fuzz::InitEnvironment();
    // Writers that stamp the time (a world map's observer, the log's search dates) read the
    // computer's clock, so the seeds come out the same on every run: the time the world-map seed
    // was first written (UTC, which is also the harness's zone and the default observer's).
    SetComputerClock([] { return UtcMomentOf({2026, 12, 14, 16, 28, 19}); });
    MapSettings();
    ObservingLog();
    ObjectNotes();
    TargetLists();
    TwoLineElements();
    CatalogDefinitions();
    DataCatalogs();
    QuickCatalogs();
    DeepSky();
    Stars();
    Constellations();
    Ephemeris();
    Keyboard();
    AddIns();
    FileLists();
    EclipseLines();
    EclipseSearches();
    WorldMaps();
    Locations();
    PageLinks();
    Pictures();
    Overlays();
    SearchHistories();
    StarNames();
    EphemerisItems();
    Tables();
    OldDatabases();
    TargetCachesAndReportSets();
    std::printf("seeds written to %s\n", g_out.c_str());
    return 0;
}
