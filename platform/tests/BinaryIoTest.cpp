#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

TEST(BinaryIo, FieldsRoundTripLittleEndian) {
    CBinaryWriter w;
    w.WriteRawString("CVP1");
    w.WriteI16(-2);
    w.WriteU32(0x01020304);
    w.WriteF64(-1.25);
    w.WriteFixedString("Vega", 8);
    w.WriteCountedString("M 31", 2);
    w.WriteVarCountedString(std::string(300, 'x'));
    // Little-endian on disk, whatever the host.
    EXPECT_EQ(w.Bytes()[6], 0x04);
    EXPECT_EQ(w.Bytes()[9], 0x01);

    CBinaryReader r(w.Bytes());
    EXPECT_EQ(r.ReadRawString(4), "CVP1");
    EXPECT_EQ(r.ReadI16(), -2);
    EXPECT_EQ(r.ReadU32(), 0x01020304u);
    EXPECT_EQ(r.ReadF64(), -1.25);
    EXPECT_EQ(r.ReadFixedString(8), "Vega");
    EXPECT_EQ(r.ReadCountedString(2), "M 31");
    EXPECT_EQ(r.ReadVarCountedString(), std::string(300, 'x'));
    EXPECT_TRUE(r.AtEnd());
}

TEST(BinaryIo, FixedFieldsAreTerminatedOnReadAndWrite) {
    // A full field without a NUL still yields at most N bytes.
    const unsigned char raw[] = {'A', 'B', 'C', 'D', 'E'};
    CBinaryReader r(raw, 4);
    EXPECT_EQ(r.ReadFixedString(4), "ABCD");
    CBinaryWriter w;
    w.WriteFixedString("ABCDEFGH", 4);
    ASSERT_EQ(w.Size(), 4u);
    EXPECT_EQ(w.Bytes()[3], 0);
}

TEST(BinaryIo, TruncatedInputIsRefusedWithoutMoving) {
    const unsigned char raw[] = {1, 2, 3};
    CBinaryReader r(raw, sizeof raw);
    EXPECT_THROW(r.ReadU32(), CFileFormatError);
    EXPECT_EQ(r.Tell(), 0u);
    EXPECT_EQ(r.ReadU16(), 0x0201);
    EXPECT_THROW(r.ReadF64(), CFileFormatError);
    EXPECT_THROW(r.Skip(2), CFileFormatError);
    EXPECT_THROW(r.Seek(4), CFileFormatError);
    EXPECT_EQ(r.ReadU8(), 3);
    EXPECT_THROW(r.ReadU8(), CFileFormatError);
}

TEST(BinaryIo, OversizedCountsAreRefusedBeforeReading) {
    // A count that claims more than the file holds: the string reader refuses and stays put.
    CBinaryWriter w;
    w.WriteU32(0xFFFFFFF0u);
    w.WriteRawString("abc");
    CBinaryReader r(w.Bytes());
    EXPECT_THROW(r.ReadCountedString(4), CFileFormatError);
    EXPECT_EQ(r.Tell(), 0u);
    // Record counts: 1e9 records of 56 bytes cannot fit in 7 bytes.
    EXPECT_THROW(r.CheckCount(1000000000ull, 56), CFileFormatError);
    EXPECT_NO_THROW(r.CheckCount(7, 1));
    EXPECT_THROW(r.CheckCount(8, 1), CFileFormatError);
    // Overflowing products are caught too.
    EXPECT_THROW(r.CheckCount(~0ull, 16), CFileFormatError);

    CBinaryWriter v;
    v.WriteU8(0xFF);
    v.WriteU16(0xFFFF);
    v.WriteU32(1000);
    CBinaryReader rv(v.Bytes());
    EXPECT_THROW(rv.ReadVarCountedString(), CFileFormatError);
    EXPECT_EQ(rv.Tell(), 0u);
}

TEST(BinaryIo, FailedSaveLeavesTheOldFileIntact) {
    const std::string folder = MakeScratchFolder("save");
    const std::string path = folder + "/Log.cdb";
    ASSERT_TRUE(SaveFileAtomically(path, std::string_view("old contents")));

    // The folder refuses new files, so the temporary copy cannot be made: the save fails and
    // reports it, and the old file keeps its contents.
    ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    std::string error;
    const bool saved = SaveFileAtomically(path, std::string_view("new contents, never complete"), &error);
    ::chmod(folder.c_str(), 0700);
    if (::geteuid() != 0) {
        EXPECT_FALSE(saved);
        EXPECT_FALSE(error.empty());
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    if (!saved) {
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old contents");
    }

    // A target that is a folder cannot be replaced: failure, and the folder is untouched.
    std::filesystem::create_directory(folder + "/sub");
    EXPECT_FALSE(SaveFileAtomically(folder + "/sub", std::string_view("x"), &error));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/sub"));
    // No stray temporary files are left beside the target.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(folder))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(BinaryIo, ReadWholeFileReportsMissingFiles) {
    std::vector<uint8_t> bytes{1};
    std::string error;
    EXPECT_FALSE(ReadWholeFile(MakeScratchFolder("missing") + "/none.dat", bytes, &error));
    EXPECT_FALSE(error.empty());
    // A folder is no file (it opens as a stream whose size is the largest offset there is).
    error.clear();
    EXPECT_FALSE(ReadWholeFile(MakeScratchFolder("a-folder"), bytes, &error));
    EXPECT_FALSE(ReadWholeFile(MakeScratchFolder("a-folder") + "/.", bytes, &error));
    EXPECT_FALSE(error.empty());
}
