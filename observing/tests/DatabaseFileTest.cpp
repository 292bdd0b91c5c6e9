#include "DatabaseFile.h"

#include "LeBytes.h"
#include "TestEnvironment.h"
#include "UnattendedMessages.h"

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

// While nobody can answer (the session is ending), the guard of a database that could not be read
// takes the way that keeps the data, where the question's safe answer (No) would drop it: a missing
// file is created, an unreadable one is left alone and the data goes to a new file beside it.
TEST(DatabaseFile, WhileNobodyCanAnswerTheDataIsKeptAndNothingUnreadableOverwritten) {
    const std::string folder = MakeScratchFolder("unattended");
    WriteFileBytes(folder + "/Spoilt.cdb", {1, 2, 3});
    struct Case {
        std::string path;
        std::string written;
    } const cases[] = {
        {folder + "/Missing.cdb", folder + "/Missing.cdb"},
        {folder + "/Spoilt.cdb", folder + "/Spoilt (1).cdb"},
    };
    SetMessagesUnattended(true);
    for (const Case& c : cases) {
        CDatabaseFileGuard guard("observing log");
        guard.LoadFailed(c.path);
        std::string path = c.path;
        EXPECT_TRUE(guard.MayWrite(path)) << c.path;
        EXPECT_EQ(path, c.written);
    }
    SetMessagesUnattended(false);
    EXPECT_EQ(ReadFileBytes(folder + "/Spoilt.cdb"), (std::vector<uint8_t>{1, 2, 3}));
}
