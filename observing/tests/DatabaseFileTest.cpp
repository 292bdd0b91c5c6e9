#include "DatabaseFile.h"

#include "LeBytes.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

TEST(DatabaseFile, NewFileNamesSkipFilesThatExist) {
    const std::string folder = MakeScratchFolder("beside");
    EXPECT_EQ(NewFileNameBeside(folder + "/Log.cdb"), folder + "/Log (1).cdb");
    WriteFileBytes(folder + "/Log (1).cdb", {1});
    EXPECT_EQ(NewFileNameBeside(folder + "/Log.cdb"), folder + "/Log (2).cdb");
    EXPECT_EQ(NewFileNameBeside(folder + "/Notes"), folder + "/Notes (1)");
}

TEST(DatabaseFile, OnlyRegularFilesAreRead) {
    const std::string folder = MakeScratchFolder("regular");
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadDatabaseFile(folder, bytes));  // a folder
    EXPECT_FALSE(ReadDatabaseFile(folder + "/none.cdb", bytes));
    EXPECT_FALSE(ReadDatabaseFile("", bytes));
    WriteFileBytes(folder + "/one.cdb", {7, 8});
    ASSERT_TRUE(ReadDatabaseFile(folder + "/one.cdb", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{7, 8}));
}
