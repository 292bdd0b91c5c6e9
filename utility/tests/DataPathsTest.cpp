#include "TestEnvironment.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
}

class DataPaths : public ::testing::Test {
protected:
    void SetUp() override {
        root = MakeScratchFolder("root");
        cd = MakeScratchFolder("cd");
        Touch(root + "/star/Tycho2/TYCHO2.DAT");
        Touch(root + "/Data/Location.dat");
        Touch(root + "/DeepSky/Name.idx");
        Touch(cd + "/STAR/gsc/GSC.dat");
        Touch(cd + "/Data/Location.dat");
        StoreDataRoot(root.c_str());
        StoreCDPath((cd + "\\").c_str());
    }
    void TearDown() override {
        StoreDataRoot("");
        StoreCDPath(nullptr);
    }
    std::string root, cd;
};

}  // namespace

TEST_F(DataPaths, RootEndsWithASeparator) {
    const std::string r = GetDataPath();
    EXPECT_EQ(r, root + "/");
    StoreCDPath(nullptr);
    EXPECT_EQ(GetCDPath(), nullptr);
    StoreCDPath("");
    EXPECT_EQ(GetCDPath(), nullptr);
}

TEST_F(DataPaths, MixedCaseAndBackslashes) {
    std::string full;
    ASSERT_TRUE(LocateDataFile("star\\Tycho2\\Tycho2.dat", full));
    EXPECT_EQ(full, root + "/star/Tycho2/TYCHO2.DAT");
    ASSERT_TRUE(LocateDataFile("deepsky\\NAME.IDX", full));
    EXPECT_EQ(full, root + "/DeepSky/Name.idx");
    ASSERT_TRUE(LocateDataFile("data/location.DAT", full));
    EXPECT_EQ(full, root + "/Data/Location.dat");
}

TEST_F(DataPaths, DataRootBeforeTheCD) {
    std::string full;
    // Present on both: the data root wins.
    ASSERT_TRUE(LocateDataFile("Data\\Location.dat", full));
    EXPECT_EQ(full.rfind(root, 0), 0u);
    // Only on the CD.
    ASSERT_TRUE(LocateDataFile("star\\GSC\\gsc.dat", full));
    EXPECT_EQ(full, cd + "/STAR/gsc/GSC.dat");
}

TEST_F(DataPaths, MissingFilesAndFoldersAreNotFound) {
    std::string full = "stale";
    EXPECT_FALSE(LocateDataFile("star\\Tycho2\\Tycho2.idx", full));
    EXPECT_TRUE(full.empty());
    EXPECT_FALSE(LocateDataFile("star\\Tycho2", full));  // a folder is not a data file
    EXPECT_FALSE(LocateDataFile("", full));
    EXPECT_FALSE(LocateDataFile("..\\..\\etc\\passwd", full));
    StoreCDPath(nullptr);
    EXPECT_FALSE(LocateDataFile("star\\gsc\\gsc.dat", full));
}

TEST_F(DataPaths, StoreDataPathFromTheProgramFile) {
    unsetenv("CORVEX_DATA_ROOT");
    StoreDataPath("/opt/corvex/bin/corvex32");
    EXPECT_STREQ(GetDataPath(), "/opt/corvex/share/corvex/");
    setenv("CORVEX_DATA_ROOT", root.c_str(), 1);
    StoreDataPath("/opt/corvex/bin/corvex32");
    EXPECT_EQ(std::string(GetDataPath()), root + "/");
    unsetenv("CORVEX_DATA_ROOT");
}

TEST_F(DataPaths, UserFilesGoToTheXdgDataFolder) {
    std::string full;
    GetDataFileName("keyboard.dat", full);
    const std::string xdg = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(full, xdg + "/Corvex Software/Corvex Pro v10/keyboard.dat");
    EXPECT_FALSE(fs::exists(full));  // named, not created
    GetDataFileName("Tables\\jupiter.tbl", full);
    EXPECT_EQ(full, xdg + "/Corvex Software/Corvex Pro v10/Tables/jupiter.tbl");
    EXPECT_TRUE(fs::is_directory(fs::path(full).parent_path()));
    EXPECT_EQ(full.find(root), std::string::npos);
}

TEST_F(DataPaths, PicturesByKeyAndExtension) {
    const std::string pics = MakeScratchFolder("pics"), cache = MakeScratchFolder("cache");
    Touch(pics + "/NGC0224.jpg");
    Touch(cache + "/M042.PNG");
    StoreImageDirectoryPath(("/no/such/folder;" + pics).c_str());
    StoreImageExtensions("BMP;JPG;PNG");
    StoreImageCacheDirectory(cache.c_str());
    EXPECT_STREQ(GetImageExtensions(), "BMP;JPG;PNG");
    std::string full;
    ASSERT_TRUE(FindImageFile("NGC0224", full));
    EXPECT_EQ(full, pics + "/NGC0224.jpg");
    ASSERT_TRUE(FindImageFile("M042", full));
    EXPECT_EQ(full, cache + "/M042.PNG");
    EXPECT_FALSE(FindImageFile("NGC0001", full));
}

TEST_F(DataPaths, BackgroundImages) {
    const std::string bg = MakeScratchFolder("bk");
    StoreBGImageCacheDirectory(bg.c_str());
    std::string full;
    EXPECT_FALSE(FindBGImageFile("M51", full));
    GetBGPath("M51", full);
    EXPECT_EQ(full, bg + "/M51.fit");
    Touch(full);
    ASSERT_TRUE(FindBGImageFile("M51", full));
    std::string a, b;
    GetBGPath(nullptr, a);
    GetBGPath("", b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::exists(a));
    StoreBGImageCacheDirectory("");
}
