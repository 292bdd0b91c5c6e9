// Background images cut from plate files by the extraction plugin (built beside the tests), seen
// from the chart's background-image layer: when no image comes, the user is told why in plain
// words, and nothing is added or left behind.
#include "BkImageLayer.h"
#include "MessageRecorder.h"
#include "PictureFixtures.h"
#include "Profile.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;
// The object asked for: 83.6 degrees, +22.0 degrees (J2000).
constexpr double kRADeg = 83.6, kDecDeg = 22.0;

class BkImageExtractTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppProfile().DeleteAll();
        folder = MakeScratchFolder("extract");
        cache = folder + "/cache/";
        StoreBGImageCacheDirectory(cache.c_str());
        StoreCDPath(nullptr);
        plates = folder + "/plates/";
        std::filesystem::create_directories(plates);
        sources.DataSource = 1;
        sources.ShareCD = false;
        sources.RealSkyCD = plates;
        sources.ImageWidth = sources.ImageHeight = 5;
    }
    void TearDown() override {
        CBkImageLayer::SetPluginFolder("");
        StoreBGImageCacheDirectory(nullptr);
    }

    // Asks the layer for the object's image under the key "Object"; the messages it showed.
    std::vector<MessageRequest> Ask(CBkImageLayer& layer, bool expectTile = false) {
        messages.Clear();
        EXPECT_EQ(layer.ShowImageFor(sources, "Object", kRADeg * kDeg, kDecDeg * kDeg, "Object"), expectTile);
        EXPECT_EQ(layer.Tiles().size(), expectTile ? 1u : 0u);
        std::string stored;
        EXPECT_EQ(FindBGImageFile("Object", stored), expectTile) << stored;
        layer.RemoveAll();
        return messages.Messages();
    }

    std::string folder, cache, plates;
    BkImageSources sources;
    CMessageRecorder messages;
};

TEST_F(BkImageExtractTest, WhenThePluginCutsNoImageTheUserIsToldWhy) {
    CBkImageLayer layer;
    ASSERT_TRUE(layer.HasExtractor())
        << "the plugin is built beside the tests: " << CBkImageLayer::PluginFolder();

    // A plate about the object gives its image, and nothing is said.
    const std::string covering = folder + "/covering.fits";
    ASSERT_EQ(WriteFits(covering, PlateExtract(kRADeg, kDecDeg, 400, 400, 200, 200)), "");
    {
        const std::string one = MakeScratchFolder("one-plate") + "/";
        std::filesystem::copy_file(covering, one + "plate.fits");
        sources.RealSkyCD = one;
        EXPECT_TRUE(Ask(layer, true).empty());
        std::filesystem::remove(cache + "Object.fit");
    }

    const std::string noPlate = "No plate in the plate folder\n\"" + plates + "\"\ncovers this object.";
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string text;
        MsgIcon icon;
    };
    const Case cases[] = {
        {"an empty plate folder", [] {}, noPlate, MsgIcon::Information},
        {"a plate far from the object",
         [&] {
             ASSERT_EQ(WriteFits(plates + "far.fits", PlateExtract(kRADeg + 90, -kDecDeg, 300, 300, 1, 1)),
                       "");
         },
         noPlate, MsgIcon::Information},
        {"a plate folder that does not exist", [&] { sources.RealSkyCD = folder + "/gone/"; },
         "The plate folder\n\"" + folder + "/gone/\"\ndoes not exist or cannot be read.", MsgIcon::Warning},
        // An empty folder setting is kept as a lone backslash.
        {"no plate folder set", [&] { sources.RealSkyCD = "\\"; },
         "No plate folder is set. Choose the folder of the plate files\nunder File > Preferences > "
         "Background Images.",
         MsgIcon::Warning},
        {"the plates in the second data folder, which is not set",
         [&] {
             sources.ShareCD = true;
             WriteProfileString("Preferences", "CDPath", "");
         },
         "No plate folder is set. Choose the folder of the plate files\nunder File > Preferences > "
         "Background Images.",
         MsgIcon::Warning},
        // The plate covers the object, but the background-image folder is a path through a file.
        {"an image that cannot be written",
         [&] {
             std::filesystem::copy_file(covering, plates + "plate.fits");
             std::ofstream(folder + "/file") << "not a folder";
             StoreBGImageCacheDirectory((folder + "/file/cache/").c_str());
         },
         "The background image could not be written to\n\"" + folder + "/file/cache/Object.fit\"",
         MsgIcon::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(plates);
        std::filesystem::create_directories(plates);
        sources.RealSkyCD = plates;
        sources.ShareCD = false;
        StoreBGImageCacheDirectory(cache.c_str());
        c.prepare();
        const std::vector<MessageRequest> shown = Ask(layer);
        EXPECT_EQ(shown.size(), 1u);
        if (shown.empty()) continue;
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].icon, c.icon);
        EXPECT_EQ(shown[0].buttons, MsgButtons::Ok);
    }
}

TEST_F(BkImageExtractTest, WithoutThePluginTheUserIsToldItIsNotInstalled) {
    CBkImageLayer::SetPluginFolder(MakeScratchFolder("no-plugin"));
    CBkImageLayer layer;
    ASSERT_FALSE(layer.HasExtractor());
    for (int source : {0, 1}) {
        sources.DataSource = source;
        const std::vector<MessageRequest> shown = Ask(layer);
        EXPECT_EQ(shown.size(), 1u) << source;
        if (shown.empty()) continue;
        EXPECT_EQ(shown[0].text,
                  "Background images cannot be cut from plate files:\nthe image extraction "
                  "plugin is not installed.");
        EXPECT_EQ(shown[0].icon, MsgIcon::Warning);
    }
}

// The results the plugin can give, each with its own words (a plate file that cannot be read, or
// a request the plugin refuses, cannot be made to happen with real plates and folders).
int g_Result = 0;
int Extract(ImageExtractParams*) {
    return g_Result;
}

TEST_F(BkImageExtractTest, EachResultOfThePluginHasItsOwnWords) {
    CBkImageLayer layer;
    layer.SetExtractor(&Extract);
    const struct {
        int result;
        std::string text;
    } cases[] = {
        {IMAGE_EXTRACT_BAD_REQUEST,
         "The image extraction plugin could not cut the background image (error 1)."},
        {IMAGE_EXTRACT_NO_PLATE, "No plate in the plate folder\n\"" + plates + "\"\ncovers this object."},
        {IMAGE_EXTRACT_READ_FAILED,
         "A plate file in the plate folder\n\"" + plates + "\"\ncould not be read."},
        {IMAGE_EXTRACT_NO_FOLDER, "The plate folder\n\"" + plates + "\"\ndoes not exist or cannot be read."},
        {IMAGE_EXTRACT_WRITE_FAILED,
         "The background image could not be written to\n\"" + cache + "Object.fit\""},
        {42, "The image extraction plugin could not cut the background image (error 42)."},
    };
    for (const auto& c : cases) {
        g_Result = c.result;
        const std::vector<MessageRequest> shown = Ask(layer);
        EXPECT_EQ(shown.size(), 1u) << c.result;
        if (shown.empty()) continue;
        EXPECT_EQ(shown[0].text, c.text) << c.result;
    }
}

}  // namespace
