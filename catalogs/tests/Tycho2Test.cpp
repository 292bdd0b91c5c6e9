// Tycho-2 files: round trips through the writer, the magnitude-limited region walk against a
// brute-force scan, label and name lookups, the region boundary table, and damaged files.
#include "DataFileWriter.h"
#include "DataFolderCatalogs.h"
#include "StarFileAccess.h"
#include "StarTestSupport.h"
#include "TestEnvironment.h"
#include "Tycho2Catalog.h"
#include "Tycho2Writer.h"
#include "Utility.h"
#include "WdsCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace {

Tycho2Record Star(int tyc1, int tyc2, int tyc3, int magnitude, uint32_t flags = 0) {
    Tycho2Record r;
    r.Tyc1 = static_cast<int16_t>(tyc1);
    r.Tyc2 = static_cast<uint16_t>(tyc2);
    r.Magnitude = static_cast<int16_t>(magnitude);
    r.Flags = static_cast<uint32_t>(tyc3) | flags;
    return r;
}

class Tycho2Test : public StarDataTest {
protected:
    // Saves the stars and opens the catalogue.
    void SaveAndOpen(CTycho2Writer& writer) {
        std::string error;
        ASSERT_TRUE(writer.Save(m_root, &error)) << error;
        ASSERT_TRUE(OpenTycho2Data());
    }
};

TEST_F(Tycho2Test, RecordsRoundTripFieldByField) {
    CTycho2Writer writer;
    Tycho2Record full = Star(9537, 12121, 3, -146, 0xFFFFFFF8u);
    full.ColourIndex = -9999;
    full.RA = 1295999999;  // just below 360 degrees in mas
    full.Dec = -324000000;
    full.PmRA = -3775.4f;
    full.PmDec = 10326.9f;
    full.Parallax = -1001.5f;
    full.ParallaxError = 0.25f;
    full.RadialVelocity = -1105;
    writer.Add(full);
    writer.Add(Star(1, 1, 1, 1500));
    SaveAndOpen(writer);

    const int index = FindTycho2Record(full.Id());
    ASSERT_EQ(index, writer.RecordIndexOf(full.Id()));
    Tycho2Record back;
    ASSERT_TRUE(GetTycho2Record(index, back));
    EXPECT_EQ(back.Tyc1, full.Tyc1);
    EXPECT_EQ(back.Tyc2, full.Tyc2);
    EXPECT_EQ(back.Tyc3(), 3);
    EXPECT_EQ(back.Magnitude, full.Magnitude);
    EXPECT_EQ(back.ColourIndex, full.ColourIndex);
    EXPECT_EQ(back.RA, full.RA);
    EXPECT_EQ(back.Dec, full.Dec);
    EXPECT_EQ(back.PmRA, full.PmRA);
    EXPECT_EQ(back.PmDec, full.PmDec);
    EXPECT_EQ(back.Parallax, full.Parallax);
    EXPECT_EQ(back.ParallaxError, full.ParallaxError);
    EXPECT_EQ(back.RadialVelocity, full.RadialVelocity);
    EXPECT_EQ(back.Flags, full.Flags);
    EXPECT_EQ(back.MagnitudeKind(), 3);
    EXPECT_EQ(back.Id(), 9537LL * 1000000 + 121210 + 3);
    EXPECT_EQ(Tycho2RecordCount(), 2);
    EXPECT_FALSE(GetTycho2Record(2, back));
    EXPECT_FALSE(GetTycho2Record(-1, back));
}

// The walk over a synthetic catalogue of 40 regions, among them empty regions and regions whose
// stars are all fainter than the limits, gives exactly what a scan of every record gives.
TEST_F(Tycho2Test, RegionWalkMatchesBruteForce) {
    std::mt19937 random(20);
    CTycho2Writer writer;
    int tyc2 = 1;
    for (int region = 1; region <= 40; ++region) {
        if (region % 7 == 0) continue;  // empty
        const bool faint = region % 5 == 0;
        const int count = 1 + static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            const int magnitude =
                faint ? 1300 + static_cast<int>(random() % 300) : -150 + static_cast<int>(random() % 1600);
            writer.Add(Star(region, tyc2++, 1, magnitude));
        }
    }
    writer.Add(Star(kStarRegionCount, 1, 1, 700));  // the last region ends at the sentinel
    SaveAndOpen(writer);
    const std::vector<Tycho2Record>& records = writer.Records();

    std::vector<int16_t> regions;
    for (int k = 0; k < 45; k += (k % 3 == 0 ? 1 : 2))
        regions.push_back(static_cast<int16_t>(k));
    regions.push_back(kStarRegionCount - 1);

    const int anExactMagnitude = records[3].Magnitude;  // a limit equal to a star's magnitude includes it
    for (int limit : {-200, 0, 500, anExactMagnitude, 1200, 1450, 30000}) {
        std::vector<int> expected;
        for (int16_t k : regions)
            for (size_t i = 0; i < records.size(); ++i)
                if (records[i].Tyc1 == k + 1 && records[i].Magnitude <= limit)
                    expected.push_back(static_cast<int>(i));
        std::vector<int> walked;
        Tycho2RegionIterator it;
        it.Reset();
        while (const uint8_t* p = it.Next(limit, regions))
            walked.push_back(Tycho2RecordIndex(p));
        EXPECT_EQ(walked, expected) << "limit " << limit;
        EXPECT_EQ(it.Next(limit, regions), nullptr) << "the walk stays at its end";
    }
}

// The walk skips a region on its index entry alone, and never yields a first record fainter
// than the limit, whatever the index claims.
TEST_F(Tycho2Test, RegionWalkSkipsOnIndexAndOnFirstRecord) {
    CTycho2Writer writer;
    writer.Add(Star(1, 1, 1, 500));
    writer.Add(Star(1, 2, 1, 600));
    writer.Add(Star(2, 1, 1, 1500));
    writer.Add(Star(3, 1, 1, 800));
    std::string error;
    ASSERT_TRUE(writer.Save(m_root, &error)) << error;
    std::vector<uint8_t> index = ReadRaw("star\\Tycho2\\t2region.idx");
    index[4] = 0xE8;  // region 1 claims a brightest star of 10.00 (1000 = 0x03E8)
    index[5] = 0x03;
    index[6 + 4] = 100;  // region 2 claims 1.00 although its only star is 15.00
    index[6 + 5] = 0;
    WriteRaw("star\\Tycho2\\t2region.idx", index);
    ASSERT_TRUE(OpenTycho2Data());

    const std::vector<int16_t> regions = {0, 1, 2};
    Tycho2RegionIterator it;
    it.Reset();
    std::vector<int> walked;
    while (const uint8_t* p = it.Next(900, regions))
        walked.push_back(Tycho2RecordIndex(p));
    EXPECT_EQ(walked, std::vector<int>{3});
}

TEST_F(Tycho2Test, LabelsAndNamesCompareWholeSignedIdentifiers) {
    // Identifiers around 2^31 and 2^32: their low 32 bits alone would sort differently.
    const std::vector<Tycho2Id> ids = {1000011,      2147000011LL, 2147483651LL, 2148000011LL,
                                       4294000011LL, 4295000011LL, 9537121213LL};
    std::vector<StarLabelEntry> labels;
    std::vector<StarNameEntry> names;
    for (size_t i = 0; i < ids.size(); ++i) {
        labels.push_back({ids[i], static_cast<uint8_t>(i), static_cast<uint8_t>(10 + i),
                          static_cast<uint8_t>(i), static_cast<uint8_t>(i % 3)});
        names.push_back({ids[i], "Star" + std::to_string(i)});
    }
    names.push_back({5000000001LL, "Seventeen chars!!"});   // the longest name the field holds
    names.push_back({5000000002LL, "Eighteen chars!!!!"});  // cut to 17 by the writer
    std::string error;
    ASSERT_TRUE(WriteStarLabels(m_root, labels, &error)) << error;
    ASSERT_TRUE(WriteStarNames(m_root, names, &error)) << error;
    ASSERT_TRUE(LoadStarNameTables());

    for (size_t i = 0; i < ids.size(); ++i) {
        uint8_t letter = 0, superscript = 0, flamsteed = 0, constellation = 0;
        EXPECT_TRUE(GetStarLabel(ids[i], letter, superscript, flamsteed, constellation));
        EXPECT_EQ(constellation, i);
        EXPECT_EQ(flamsteed, 10 + i);
        std::string name;
        EXPECT_TRUE(GetStarProperName(ids[i], name));
        EXPECT_EQ(name, "Star" + std::to_string(i));
    }
    std::string name;
    EXPECT_TRUE(GetStarProperName(5000000001LL, name));
    EXPECT_EQ(name, "Seventeen chars!!");
    EXPECT_TRUE(GetStarProperName(5000000002LL, name));
    EXPECT_EQ(name, "Eighteen chars!!!");

    uint8_t letter = 0, superscript = 9, flamsteed = 9, constellation = 0;
    EXPECT_FALSE(GetStarLabel(2147483652LL, letter, superscript, flamsteed, constellation));
    EXPECT_EQ(letter, 255);
    EXPECT_EQ(superscript, 0);
    EXPECT_EQ(flamsteed, 0);
    EXPECT_EQ(constellation, 255);
    EXPECT_FALSE(GetStarProperName(2147483652LL, name));
    EXPECT_EQ(name, "");

    EXPECT_EQ(FindStarByProperName("star3"), ids[3]);
    EXPECT_EQ(FindStarByProperName("STAR3"), ids[3]);
    EXPECT_EQ(FindStarByProperName("Star"), kNoTycho2Id);
    EXPECT_EQ(FindStarByBayer(2, 2, 2), ids[2]);
    EXPECT_EQ(FindStarByBayer(2, 0, 2), kNoTycho2Id);
    EXPECT_EQ(FindStarByFlamsteed(14, 4), ids[4]);
    EXPECT_EQ(FindStarByFlamsteed(14, 5), kNoTycho2Id);
}

TEST_F(Tycho2Test, FirstMatchInFileOrderAndNoFlamsteedZero) {
    // Two entries fit the same Bayer designation: the first in file order wins. A Flamsteed
    // number of 0 marks "none" and names no star.
    std::vector<StarLabelEntry> labels = {{3000001, 0, 0, 0, 0}, {4000001, 0, 21, 0, 0}};
    std::string error;
    ASSERT_TRUE(WriteStarLabels(m_root, labels, &error)) << error;
    ASSERT_TRUE(WriteStarNames(m_root, {}, &error)) << error;
    ASSERT_TRUE(LoadStarNameTables());
    EXPECT_EQ(FindStarByBayer(0, 0, 0), 3000001);
    EXPECT_EQ(FindStarByFlamsteed(21, 0), 4000001);
    EXPECT_EQ(FindStarByFlamsteed(0, 0), kNoTycho2Id);
}

TEST_F(Tycho2Test, AStarsLabelIsItsFirstEntryAndEveryEntryNamesIt) {
    // Stars with a second and a third entry among stars of one entry each (id, constellation,
    // Flamsteed, letter, superscript): 16 Lyn is also psi10 Aur; gamma2 Vel is also gamma Vel and
    // a Flamsteed number of another constellation. Every entry finds its star; the label shown is the star's
    // first entry, though a binary search over the nine entries meets gamma2 Vel's second one first.
    const std::vector<StarLabelEntry> labels = {
        {1000011, 1, 1, 255, 0}, {2000011, 50, 16, 255, 0}, {2000011, 7, 0, 22, 10},
        {4000011, 86, 0, 2, 2},  {4000011, 86, 0, 2, 0},    {4000011, 20, 7, 255, 0},
        {5000011, 4, 0, 1, 0},   {6000011, 5, 8, 255, 0},   {7000011, 6, 9, 255, 0}};
    std::string error;
    ASSERT_TRUE(WriteStarLabels(m_root, labels, &error)) << error;
    ASSERT_TRUE(WriteStarNames(m_root, {}, &error)) << error;
    ASSERT_TRUE(LoadStarNameTables());
    EXPECT_EQ(FindStarByFlamsteed(16, 50), 2000011);
    EXPECT_EQ(FindStarByBayer(22, 10, 7), 2000011);
    EXPECT_EQ(FindStarByBayer(2, 2, 86), 4000011);
    EXPECT_EQ(FindStarByBayer(2, 0, 86), 4000011);
    EXPECT_EQ(FindStarByFlamsteed(7, 20), 4000011);
    for (const auto& [id, constellation, flamsteed, letter, superscript] :
         {std::tuple{2000011, 50, 16, 255, 0}, std::tuple{4000011, 86, 0, 2, 2},
          std::tuple{6000011, 5, 8, 255, 0}}) {
        SCOPED_TRACE(id);
        uint8_t l = 0, sup = 0, f = 0, c = 0;
        ASSERT_TRUE(GetStarLabel(id, l, sup, f, c));
        EXPECT_EQ(c, constellation);
        EXPECT_EQ(f, flamsteed);
        EXPECT_EQ(l, letter);
        EXPECT_EQ(sup, superscript);
    }
}

TEST_F(Tycho2Test, NameFieldFilledToTheEndIsTerminated) {
    // An entry whose 18 name bytes hold no NUL ends at the field, not in the next entry.
    std::vector<uint8_t> bytes;
    for (int e = 0; e < 2; ++e) {
        const int64_t id = 1000001 + e;
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(id >> (8 * i)));
        for (int i = 0; i < 18; ++i)
            bytes.push_back(static_cast<uint8_t>('A' + e));
    }
    WriteRaw("star\\Tycho2\\StarProp.dat", bytes);
    std::string error;
    ASSERT_TRUE(WriteStarLabels(m_root, {}, &error)) << error;
    ASSERT_TRUE(LoadStarNameTables());
    std::string name;
    ASSERT_TRUE(GetStarProperName(1000001, name));
    EXPECT_EQ(name, std::string(18, 'A'));
}

TEST_F(Tycho2Test, DamagedFilesAreRefused) {
    CTycho2Writer writer;
    for (int i = 1; i <= 5; ++i)
        writer.Add(Star(i, i, 1, 100 * i));
    std::string error;
    ASSERT_TRUE(writer.Save(m_root, &error)) << error;
    const std::vector<uint8_t> data = ReadRaw("star\\Tycho2\\Tycho2.dat");
    const std::vector<uint8_t> index = ReadRaw("star\\Tycho2\\t2region.idx");
    const std::vector<int16_t> regions = {0, 1, 2, 3, 4};
    const auto walkCount = [&regions] {
        Tycho2RegionIterator it;
        it.Reset();
        int n = 0;
        while (it.Next(30000, regions))
            ++n;
        return n;
    };
    ASSERT_TRUE(OpenTycho2Data());
    EXPECT_EQ(walkCount(), 5);

    struct Damage {
        const char* what;
        const char* file;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> shortIndex(index.begin(), index.end() - 1);
    std::vector<uint8_t> descending = index;
    descending[6 * 3] = 0;  // region 4 starts before region 3
    std::vector<uint8_t> missingRecord(data.begin(), data.end() - kTycho2RecordSize);
    std::vector<uint8_t> partialRecord(data.begin(), data.end() - 1);
    const std::vector<Damage> damages = {
        {"index one byte short", "star\\Tycho2\\t2region.idx", shortIndex},
        {"index starts going backwards", "star\\Tycho2\\t2region.idx", descending},
        {"data shorter than the index claims", "star\\Tycho2\\Tycho2.dat", missingRecord},
        {"data ending in a partial record", "star\\Tycho2\\Tycho2.dat", partialRecord},
    };
    for (const Damage& d : damages) {
        FreeTycho2Tables();
        WriteRaw("star\\Tycho2\\t2region.idx", index);
        WriteRaw("star\\Tycho2\\Tycho2.dat", data);
        WriteRaw(d.file, d.bytes);
        EXPECT_FALSE(OpenTycho2Catalog()) << d.what;
        EXPECT_EQ(walkCount(), 0) << d.what;
        Tycho2Record record;
        EXPECT_FALSE(GetTycho2Record(0, record)) << d.what;
    }
}

TEST_F(Tycho2Test, IdIndexPointingOutsideTheDataIsNotFound) {
    CTycho2Writer writer;
    writer.Add(Star(1, 1, 1, 100));
    writer.Add(Star(1, 2, 1, 200));
    std::string error;
    ASSERT_TRUE(writer.Save(m_root, &error)) << error;
    std::vector<uint8_t> ids = ReadRaw("star\\Tycho2\\T2Id.idx");
    ids[10 + 6] = 2;  // the second entry names record 2 of 2
    WriteRaw("star\\Tycho2\\T2Id.idx", ids);
    ASSERT_TRUE(OpenTycho2Data());
    EXPECT_EQ(FindTycho2Record(MakeTycho2Id(1, 1, 1)), 0);
    EXPECT_EQ(FindTycho2Record(MakeTycho2Id(1, 2, 1)), -1);
    EXPECT_EQ(FindTycho2Record(MakeTycho2Id(1, 3, 1)), -1);
    Truncate("star\\Tycho2\\T2Id.idx", 15);  // a partial entry: the whole index is refused
    EXPECT_EQ(FindTycho2Record(MakeTycho2Id(1, 1, 1)), -1);
}

TEST_F(Tycho2Test, EmptyFilesAreAnEmptyCatalogue) {
    CTycho2Writer writer;
    SaveAndOpen(writer);
    EXPECT_TRUE(IsTycho2Mapped());
    EXPECT_EQ(Tycho2RecordCount(), 0);
    std::vector<int16_t> all(kStarRegionCount);
    for (int k = 0; k < kStarRegionCount; ++k)
        all[static_cast<size_t>(k)] = static_cast<int16_t>(k);
    Tycho2RegionIterator it;
    it.Reset();
    EXPECT_EQ(it.Next(30000, all), nullptr);
    EXPECT_EQ(FindTycho2Record(1000011), -1);
}

TEST_F(Tycho2Test, MissingFilesGiveNothing) {
    EXPECT_FALSE(OpenTycho2Catalog());
    EXPECT_FALSE(LoadStarNameTables());
    Tycho2RegionIterator it;
    it.Reset();
    const std::vector<int16_t> regions = {0};
    EXPECT_EQ(it.Next(30000, regions), nullptr);
    EXPECT_EQ(FindTycho2Record(1000011), -1);
    EXPECT_EQ(FindStarByProperName("Vega"), kNoTycho2Id);
}

TEST_F(Tycho2Test, FilesInMemoryReplaceTheDataFolderWhileInstalled) {
    // On disk a catalogue of one star; in memory another of two, under names spelt otherwise.
    CTycho2Writer disk;
    disk.Add(Star(1, 1, 1, 100));
    std::string error;
    ASSERT_TRUE(disk.Save(m_root, &error)) << error;
    CTycho2Writer memory;
    memory.Add(Star(2, 5, 1, 300));
    memory.Add(Star(2, 6, 1, 400));
    ASSERT_TRUE(memory.Build(&error)) << error;
    const starfiles::MemoryDataFiles files = {
        {starfiles::MemoryDataFileKey("STAR/tycho2/Tycho2.DAT"), memory.DataBytes()},
        {starfiles::MemoryDataFileKey("star\\Tycho2\\t2region.idx"), memory.RegionIndexBytes()},
        {starfiles::MemoryDataFileKey("star/Tycho2/T2Id.idx"), memory.IdIndexBytes()},
    };
    starfiles::SetMemoryDataFiles(&files);
    ASSERT_TRUE(OpenTycho2Data());
    EXPECT_EQ(Tycho2RecordCount(), 2);
    EXPECT_EQ(FindTycho2Record(MakeTycho2Id(2, 6, 1)), memory.RecordIndexOf(MakeTycho2Id(2, 6, 1)));
    EXPECT_EQ(FindTycho2Record(MakeTycho2Id(1, 1, 1)), -1);
    // A file missing from memory is missing, whatever the data folder holds.
    EXPECT_FALSE(LoadStarNameTables());
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(starfiles::ReadDataFileRange("star\\Tycho2\\T2Id.idx", 10, 10, bytes));
    EXPECT_EQ(bytes.size(), 10u);
    EXPECT_FALSE(starfiles::ReadDataFileRange("star\\Tycho2\\T2Id.idx", 11, 10, bytes));

    starfiles::SetMemoryDataFiles(nullptr);
    FreeAllStarTables();
    ASSERT_TRUE(OpenTycho2Data());
    EXPECT_EQ(Tycho2RecordCount(), 1);
    EXPECT_EQ(FindTycho2Record(MakeTycho2Id(1, 1, 1)), 0);
}

// Which catalogues a data folder holds is found once for the data folders in use; a test or
// harness that changes the files under them forgets the answers itself.
TEST_F(Tycho2Test, CatalogueAnswersAreKeptForTheDataFoldersUntilForgotten) {
    EXPECT_FALSE(WdsInDataFolder());
    WriteRaw(kWdsRecordFile, {});  // written in place: the answer stands
    EXPECT_FALSE(WdsInDataFolder());
    ForgetDataFolderCatalogs();
    EXPECT_TRUE(WdsInDataFolder());
    const starfiles::MemoryDataFiles none;  // files in memory without it, under the same folders
    starfiles::SetMemoryDataFiles(&none);
    EXPECT_TRUE(WdsInDataFolder());
    ForgetDataFolderCatalogs();
    EXPECT_FALSE(WdsInDataFolder());
    starfiles::SetMemoryDataFiles(nullptr);
    StoreDataRoot(MakeScratchFolder("stars").c_str());  // another data root: asked again
    EXPECT_FALSE(WdsInDataFolder());
    StoreDataRoot(m_root.c_str());
    EXPECT_TRUE(WdsInDataFolder());
}

// A data file is mapped at its first open and stays mapped for the run: every later open shares
// that mapping, also once the file is gone from the disk, until the mappings are let go
// (ReleaseMappedDataFiles, which the tables' Free functions call) or the data folders change. A
// view still open keeps its bytes.
TEST_F(Tycho2Test, DataFilesStayMappedForTheRunUntilLetGo) {
    const char* kFile = "star\\Tycho2\\hd.idx";
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    WriteRaw(kFile, bytes);
    CCatalogFile first, second;
    ASSERT_TRUE(starfiles::MapDataFile(kFile, first));
    ASSERT_TRUE(starfiles::MapDataFile(kFile, second));
    EXPECT_EQ(first.Data(), second.Data()) << "one mapping for the run, not one per open";
    first.Close();

    std::string path;
    ASSERT_TRUE(LocateDataFile(kFile, path));
    std::filesystem::remove(path);
    CCatalogFile third;
    ASSERT_TRUE(starfiles::MapDataFile(kFile, third));
    EXPECT_EQ(std::vector<uint8_t>(third.Bytes().begin(), third.Bytes().end()), bytes);
    std::vector<uint8_t> range;
    EXPECT_TRUE(starfiles::ReadDataFileRange(kFile, 4, 4, range));
    EXPECT_EQ(range, (std::vector<uint8_t>{5, 6, 7, 8}));

    starfiles::ReleaseMappedDataFiles();
    CCatalogFile fourth;
    EXPECT_FALSE(starfiles::MapDataFile(kFile, fourth)) << "let go: the file is looked for again";
    EXPECT_EQ(std::vector<uint8_t>(second.Bytes().begin(), second.Bytes().end()), bytes)
        << "an open view keeps its bytes";

    // Other data folders: their own files.
    const std::string other = MakeScratchFolder("stars");
    std::string error;
    ASSERT_TRUE(SaveDataFile(other, kFile, {42}, &error)) << error;
    WriteRaw(kFile, bytes);
    CCatalogFile here;
    ASSERT_TRUE(starfiles::MapDataFile(kFile, here));
    StoreDataRoot(other.c_str());
    CCatalogFile there;
    ASSERT_TRUE(starfiles::MapDataFile(kFile, there));
    EXPECT_EQ(std::vector<uint8_t>(there.Bytes().begin(), there.Bytes().end()), std::vector<uint8_t>{42});
    StoreDataRoot(m_root.c_str());
    ASSERT_TRUE(starfiles::MapDataFile(kFile, there));
    EXPECT_EQ(std::vector<uint8_t>(there.Bytes().begin(), there.Bytes().end()), bytes);
}

// ---- the region boundary table ----

class RegionTableTest : public StarDataTest {};

TEST_F(RegionTableTest, LoadsExactSizeAndRefusesAnyOther) {
    const std::vector<RegionBoundary> table = SyntheticRegionBoundaries();
    std::string error;
    ASSERT_TRUE(WriteRegionBoundaries(m_root, table, &error)) << error;
    ASSERT_TRUE(LoadGscRegionTable());
    ASSERT_EQ(GscRegionTable().size(), static_cast<size_t>(kStarRegionCount));
    EXPECT_EQ(GscRegionTable()[9536].DecMax, table[9536].DecMax);
    EXPECT_EQ(GscRegionTable()[100].RAMin, table[100].RAMin);

    std::vector<uint8_t> bytes = ReadRaw("data\\rgnbound.dat");
    ASSERT_EQ(bytes.size(), 152592u);
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    for (const auto& wrong : {std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), longer}) {
        WriteRaw("data\\rgnbound.dat", wrong);
        EXPECT_FALSE(LoadGscRegionTable());
        EXPECT_TRUE(GscRegionTable().empty());
    }
    std::vector<RegionBoundary> inverted = table;
    std::swap(inverted[5].RAMin, inverted[5].RAMax);
    ASSERT_TRUE(WriteRegionBoundaries(m_root, inverted, &error)) << error;
    EXPECT_FALSE(LoadGscRegionTable());
}

}  // namespace
