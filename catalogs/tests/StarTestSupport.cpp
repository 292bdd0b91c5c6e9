/*
 * Gives each star test fresh process-wide state and a scratch data folder, and builds a region
 * table for tests that need one. The star tables outlive a single test, so they are freed before
 * the data root moves to the new folder and again when the test ends. The file helpers take names
 * relative to that root and report failures through gtest.
 */
#include "StarTestSupport.h"

#include "BinaryReader.h"
#include "DataFileWriter.h"
#include "GcvsCatalog.h"
#include "GscCatalog.h"
#include "StarFileAccess.h"
#include "TestEnvironment.h"
#include "Tycho2Catalog.h"
#include "Utility.h"

#include <filesystem>

void FreeAllStarTables() {
    FreeTycho2Tables();
    CloseGscCatalog();
    FreeGcvsZoneTable();
    FreeGscRegionTable();
}

void StarDataTest::SetUp() {
    FreeAllStarTables();
    m_root = MakeScratchFolder("stars");
    StoreDataRoot(m_root.c_str());
    StoreCDPath(nullptr);
}

void StarDataTest::TearDown() {
    FreeAllStarTables();
}

void StarDataTest::WriteRaw(const char* relativePath, const std::vector<uint8_t>& bytes) const {
    std::string error;
    ASSERT_TRUE(SaveDataFile(m_root, relativePath, bytes, &error)) << error;
}

std::vector<uint8_t> StarDataTest::ReadRaw(const char* relativePath) const {
    std::string path;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(LocateDataFile(relativePath, path)) << relativePath;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// A failed ASSERT leaves only this helper, and the calling test carries on. A size above the
// file's length would extend it with zeros.
void StarDataTest::Truncate(const char* relativePath, size_t size) const {
    std::string path;
    ASSERT_TRUE(LocateDataFile(relativePath, path)) << relativePath;
    std::filesystem::resize_file(path, size);
    // The readers keep a data file mapped for the run: the file cut is read as it is now.
    starfiles::ReleaseMappedDataFiles();
}

// Region b * 187 + s is sector s of band b, so the last one, 50 * 187 + 186 = 9536, ends at 360
// and +90 degrees. Neighbours compute their shared edge with the same formula, so rounding opens
// no gaps.
std::vector<RegionBoundary> SyntheticRegionBoundaries() {
    constexpr int kBands = 51;
    constexpr int kSectors = 187;
    static_assert(kBands * kSectors == kStarRegionCount);
    constexpr int64_t kDecSpan = 180LL * kRegionUnitsPerDegree;
    constexpr int64_t kRASpan = 360LL * kRegionUnitsPerDegree;
    std::vector<RegionBoundary> table;
    table.reserve(kStarRegionCount);
    for (int b = 0; b < kBands; ++b)
        for (int s = 0; s < kSectors; ++s)
            table.push_back({static_cast<int32_t>(kRASpan * s / kSectors),
                             static_cast<int32_t>(kRASpan * (s + 1) / kSectors),
                             static_cast<int32_t>(kDecSpan * b / kBands - kDecSpan / 2),
                             static_cast<int32_t>(kDecSpan * (b + 1) / kBands - kDecSpan / 2)});
    return table;
}
