// Test fixtures of the deep-sky tests: a private data folder per test, the global tables freed
// around each test, and small helpers to build databases with the writers.
#pragma once

#include "BinaryReader.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyReader.h"
#include "DeepSkyWriters.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <string>

class DeepSkyDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Root = MakeScratchFolder("deepsky");
        StoreDataRoot(m_Root.c_str());
        FreeDeepSkyTables();
    }
    void TearDown() override { FreeDeepSkyTables(); }

    // Writes the database and forgets tables loaded from an earlier one.
    void WriteDatabase(CDeepSkyDatabaseWriter& writer) {
        std::string error;
        ASSERT_TRUE(writer.Write(m_Root, &error)) << error;
        FreeDeepSkyTables();
    }
    void WriteFile(const std::string& relativePath, const std::vector<uint8_t>& bytes) {
        std::string error;
        ASSERT_TRUE(WriteDeepSkyDataFile(m_Root, relativePath, bytes, &error)) << error;
        FreeDeepSkyTables();
    }
    void WriteText(const std::string& relativePath, const std::string& text) {
        std::string error;
        ASSERT_TRUE(WriteDeepSkyDataFile(m_Root, relativePath, std::string_view(text), &error)) << error;
    }

    std::string m_Root;
};
