// Fixtures shared by the star catalogue tests: a private data folder per test, a synthetic
// table of 9537 sky regions, and small helpers for writing damaged files.
#pragma once

#include "RegionBoundaries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Frees every process-wide star table so that the next test starts from nothing.
void FreeAllStarTables();

// A test with its own empty data folder as the data root.
class StarDataTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes bytes under the program's relative name in the data folder.
    void WriteRaw(const char* relativePath, const std::vector<uint8_t>& bytes) const;
    // The bytes of a data file the test wrote.
    std::vector<uint8_t> ReadRaw(const char* relativePath) const;
    // Cuts a data file to its first size bytes.
    void Truncate(const char* relativePath, size_t size) const;

    std::string m_root;
};

// 9537 regions on a grid of 51 declination bands and 187 right-ascension sectors.
std::vector<RegionBoundary> SyntheticRegionBoundaries();
