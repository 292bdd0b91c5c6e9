// The data folder that scripts/prepare-data builds (build/share/corvex) and the independent
// sources it keeps beside it (build/share/corvex-reference), for the tests that read the real
// catalogues through the program's readers. The readers take the folder's catalogue files from
// memory, read once for the test program, so that a walk over every entry of an index costs no
// file lookup per entry. Without the folder every test fails, naming the command that makes it.
#pragma once

#include "Tycho2Catalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class DataFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static const std::string& Folder();
    // A file of the reference folder by name.
    static std::string ReferencePath(const char* name);
    // The "count" lines of manifest.txt.
    static const std::map<std::string, int64_t>& Counts();
    // The bytes of a data file by its relative name ("star\\Tycho2\\t2hip.idx").
    static std::vector<uint8_t> Bytes(const char* relativePath);
    // Every Tycho2.dat record, in file order (read once for the test program).
    static const std::vector<Tycho2Record>& Records();
    // The record index of an identifier, from the records themselves; -1 when absent.
    static int RecordOf(Tycho2Id id);
    // The record index nearest a J2000 place (degrees) within maxArcsec, or -1.
    static int NearestRecord(double raDeg, double decDeg, double maxArcsec);
};
