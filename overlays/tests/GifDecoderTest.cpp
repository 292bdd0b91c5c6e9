// The GIF decoder against giflib: GIF87a files and GIF89a animations giflib's encoder writes
// decode to the indices and colour table written and giflib's own DGifSlurp reads from them (the
// first frame); hand-made LZW streams show the decoder's handling of the code stream's faults;
// and the packed bitmap's layout.
#include "GifDecoder.h"
#include "PictureFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The DIB's pixel at GIF row r (GIF rows top down, DIB rows bottom up), column c.
uint8_t DibPixel(const PackedDib& dib, int r, int c) {
    const uint8_t* h = dib.data();
    const int width = DibWidth(h), height = DibHeight(h);
    return DibBits(h)[size_t(height - 1 - r) * DibRowBytes(width, 8) + c];
}

std::vector<uint8_t> DibIndices(const PackedDib& dib) {
    const int width = DibWidth(dib.data()), height = DibHeight(dib.data());
    std::vector<uint8_t> out;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            out.push_back(DibPixel(dib, r, c));
    return out;
}

std::vector<uint8_t> Pattern(int width, int height, int colours) {
    std::vector<uint8_t> p(size_t(width) * height);
    for (int i = 0; i < int(p.size()); ++i)
        p[i] = uint8_t((i * 7 + i / width * 3 + (i % 11 == 0 ? 5 : 0)) % colours);
    return p;
}

std::vector<uint8_t> Palette(int colours) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < colours; ++i)
        for (int v : {i, 255 - i, (i * 37) & 0xFF})
            rgb.push_back(uint8_t(v));
    return rgb;
}

class GifDecoderTest : public ::testing::Test {
protected:
    void SetUp() override { folder = MakeScratchFolder("gif"); }

    // Writes the fixture with giflib, decodes it both ways and compares.
    void ExpectSameAsGiflib(const std::string& name, const GifFixture& g, uint32_t pitch = 0) {
        const std::string path = folder + "/" + name;
        ASSERT_TRUE(WriteGif(path, g)) << name;
        const std::vector<uint8_t> bytes = ReadBytes(path);
        ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 6), g.gif89a ? "GIF89a" : "GIF87a") << name;
        const GifSlurp oracle = SlurpGif(path);
        ASSERT_TRUE(oracle.ok) << name;
        // giflib reads the first frame as it was written.
        ASSERT_EQ(oracle.indices, g.indices) << name;
        ASSERT_EQ(oracle.palette, g.localPalette.empty() ? g.globalPalette : g.localPalette) << name;
        CGifDecoder decoder;
        PackedDib dib;
        ASSERT_TRUE(decoder.DecodeToDib(path, dib)) << name << " error " << decoder.LastError();
        EXPECT_EQ(decoder.LastError(), 0);
        const uint8_t* h = dib.data();
        EXPECT_EQ(DibWidth(h), oracle.width) << name;
        EXPECT_EQ(DibHeight(h), oracle.height) << name;
        EXPECT_EQ(DibBitCount(h), 8);
        EXPECT_EQ(DibIndices(dib), oracle.indices) << name;
        // The palette: (blue, green, red, 0) for the table's entries, zeros after them.
        const uint8_t* palette = h + 40;
        for (size_t i = 0; i < 256; ++i) {
            const bool inTable = i * 3 < oracle.palette.size();
            EXPECT_EQ(palette[4 * i], inTable ? oracle.palette[3 * i + 2] : 0) << name << " entry " << i;
            EXPECT_EQ(palette[4 * i + 1], inTable ? oracle.palette[3 * i + 1] : 0) << name << " entry " << i;
            EXPECT_EQ(palette[4 * i + 2], inTable ? oracle.palette[3 * i] : 0) << name << " entry " << i;
            EXPECT_EQ(palette[4 * i + 3], 0) << name << " entry " << i;
        }
        if (pitch) {
            EXPECT_EQ(DibRowBytes(g.width, 8), pitch) << name;
            EXPECT_EQ(dib.size(), 40 + 1024 + size_t(pitch) * g.height) << name;
        }
    }

    int Decode(const std::vector<uint8_t>& bytes, PackedDib& dib) {
        CGifDecoder decoder;
        const bool ok = decoder.DecodeToDib(bytes, dib);
        EXPECT_EQ(ok, decoder.LastError() == 0);
        if (!ok) {
            EXPECT_TRUE(dib.empty());
        }
        return decoder.LastError();
    }

    std::string folder;
};

TEST_F(GifDecoderTest, GiflibsFilesDecodeToItsIndicesAndPalette) {
    // Two colours: the first two palette entries hold them.
    GifFixture two{13, 9, Pattern(13, 9, 2), {0, 0, 0, 255, 255, 255}};
    ExpectSameAsGiflib("two.gif", two);
    GifFixture full{37, 23, Pattern(37, 23, 256), Palette(256)};
    ExpectSameAsGiflib("256.gif", full);
    // A large picture: the code table fills and giflib starts it again.
    GifFixture large{300, 200, Pattern(300, 200, 256), Palette(256)};
    ExpectSameAsGiflib("large.gif", large);
    // A local table replaces the global one.
    GifFixture local{10, 4, Pattern(10, 4, 16), Palette(16), {}};
    local.localPalette = Palette(16);
    for (uint8_t& c : local.localPalette)
        c = uint8_t(255 - c);
    ExpectSameAsGiflib("local.gif", local);
    // An extension block before the image is skipped.
    GifFixture extension{6, 5, Pattern(6, 5, 4), Palette(4)};
    extension.extensionBlock = true;
    ExpectSameAsGiflib("extension.gif", extension);
    // Interlaced rows are put in their order, as giflib puts them.
    GifFixture interlaced{11, 19, Pattern(11, 19, 8), Palette(8)};
    interlaced.interlaced = true;
    ExpectSameAsGiflib("interlaced.gif", interlaced);
}

TEST_F(GifDecoderTest, RowsArePaddedToFourBytes) {
    const struct {
        int width;
        uint32_t pitch;
    } cases[] = {{1, 4}, {3, 4}, {4, 4}, {5, 8}};
    for (const auto& c : cases) {
        GifFixture g{c.width, 3, Pattern(c.width, 3, 4), Palette(4)};
        ExpectSameAsGiflib("width" + std::to_string(c.width) + ".gif", g, c.pitch);
    }
}

// Sky-survey servers answer with GIF89a files; an animation's extensions (graphic control,
// comment, looping application block, plain text) are passed over and its first frame is the
// picture.
TEST_F(GifDecoderTest, GifAnimationsDecodeToTheirFirstFrame) {
    GifFixture animated{29, 17, Pattern(29, 17, 16), Palette(16)};
    animated.gif89a = true;
    animated.secondFrame = Pattern(29, 17, 3);
    for (uint8_t& p : animated.secondFrame)
        p = uint8_t(15 - p);
    ExpectSameAsGiflib("animated.gif", animated);
    // With a table of its own, interlaced.
    GifFixture local{12, 21, Pattern(12, 21, 4), Palette(2), Palette(4)};
    local.gif89a = true;
    local.interlaced = true;
    local.secondFrame = Pattern(12, 21, 2);
    ExpectSameAsGiflib("animated-local.gif", local);
    // One frame, as a survey server sends it.
    GifFixture single{40, 40, Pattern(40, 40, 256), Palette(256)};
    single.gif89a = true;
    ExpectSameAsGiflib("single.gif", single);

    // Only the two signatures of the format are taken.
    const std::vector<uint8_t> whole = ReadBytes(folder + "/animated.gif");
    for (const char* signature : {"GIF88a", "GIF89b", "gif89a", "GIF90a", "JFIF89"}) {
        std::vector<uint8_t> bytes = whole;
        std::memcpy(bytes.data(), signature, 6);
        PackedDib dib;
        EXPECT_EQ(Decode(bytes, dib), kGifNotGif) << signature;
    }
}

// Streams of a 2 x 2 image of four colours (initial code size 2: clear 4, end 5, first free 6).
TEST_F(GifDecoderTest, FaultsOfTheCodeStreamHaveTheirErrorNumbers) {
    const struct {
        const char* name;
        std::vector<int> codes;
        int error;
    } cases[] = {
        {"whole", {4, 0, 1, 2, 3, 5}, kGifNoError},
        {"end before the last pixel", {4, 0, 1, 5}, kGifEarlyEnd},
        {"a code beyond the next free one", {4, 0, 7}, kGifBadData},
        {"a repeat with nothing to repeat", {4, 6}, kGifBadData},
        {"the end code first", {4, 5}, kGifEarlyEnd},
        {"a clear in the middle", {4, 0, 1, 4, 2, 3, 5}, kGifNoError},
    };
    for (const auto& c : cases) {
        PackedDib dib;
        EXPECT_EQ(Decode(HandMadeGif(2, 2, 2, 2, c.codes), dib), c.error) << c.name;
    }
    // The repeat: 1, then code 6 = "1 1": pixels 1 1 1, and a fourth from the next code.
    PackedDib dib;
    ASSERT_EQ(Decode(HandMadeGif(2, 2, 2, 2, {4, 1, 6, 2, 5}), dib), kGifNoError);
    EXPECT_EQ(DibIndices(dib), (std::vector<uint8_t>{1, 1, 1, 2}));
    // Only the image's pixels are written, however long the last string is: "2 2" for the one
    // pixel left.
    ASSERT_EQ(Decode(HandMadeGif(2, 1, 2, 2, {4, 2, 6}), dib), kGifNoError);
    EXPECT_EQ(DibIndices(dib), (std::vector<uint8_t>{2, 2}));
}

TEST_F(GifDecoderTest, AFullTableTakesNoMoreEntriesAndDecodingGoesOn) {
    // Literals only, never a clear: the table fills at 4096 entries with 12-bit codes and the
    // rest of the stream is read with 12-bit codes.
    const int width = 100, height = 60;
    std::vector<int> codes = {4};
    std::vector<uint8_t> expected;
    for (int i = 0; i < width * height; ++i) {
        codes.push_back(i % 4);
        expected.push_back(uint8_t(i % 4));
    }
    codes.push_back(5);
    PackedDib dib;
    ASSERT_EQ(Decode(HandMadeGif(width, height, 2, 2, codes), dib), kGifNoError);
    EXPECT_EQ(DibIndices(dib), expected);
    // The last entry of the full table, 4095, was made from the literals 4089 and 4090 (entry e
    // follows literal e - 5 and takes the literal before it as prefix); no later literal changed it.
    std::vector<int> late(codes.begin(), codes.begin() + 1 + 4094);
    late.push_back(4095);
    late.push_back(5);
    const int pixels = 4094 + 2;
    ASSERT_EQ(Decode(HandMadeGif(pixels, 1, 2, 2, late), dib), kGifNoError);
    const std::vector<uint8_t> got = DibIndices(dib);
    EXPECT_EQ(got[4094], 4089 % 4);
    EXPECT_EQ(got[4095], 4090 % 4);
}

TEST_F(GifDecoderTest, AnInterlacedStreamIsPutInRowOrder) {
    // Eight rows of one pixel: sent in the order 0, 4, 2, 6, 1, 3, 5, 7.
    std::vector<int> codes = {4};
    for (int sent : {0, 4, 2, 6, 1, 3, 5, 7})
        codes.push_back(sent % 4);
    codes.push_back(5);
    PackedDib dib;
    ASSERT_EQ(Decode(HandMadeGif(1, 8, 2, 2, codes, true), dib), kGifNoError);
    EXPECT_EQ(DibIndices(dib), (std::vector<uint8_t>{0, 1, 2, 3, 0, 1, 2, 3}));
}

TEST_F(GifDecoderTest, ACutOrDamagedFileFailsWithoutABitmap) {
    const std::string path = folder + "/whole.gif";
    ASSERT_TRUE(WriteGif(path, GifFixture{40, 30, Pattern(40, 30, 256), Palette(256)}));
    const std::vector<uint8_t> whole = ReadBytes(path);
    PackedDib dib;
    ASSERT_EQ(Decode(whole, dib), kGifNoError);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int error;
    };
    std::vector<Case> cases = {
        {"cut in the pixel data", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2),
         kGifReadFailed},
        {"cut in the header", std::vector<uint8_t>(whole.begin(), whole.begin() + 4), kGifReadFailed},
        {"cut in the colour table", std::vector<uint8_t>(whole.begin(), whole.begin() + 100), kGifReadFailed},
        {"a trailer before any image",
         {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0, ';'},
         kGifReadFailed},
        {"an unknown record", {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0, 'x'}, kGifUnknownRecord},
        {"an extension's sub-block longer than the file",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, '!', 0xFE, 10, 'a', 'b'},
         kGifReadFailed},
        {"an extension without its zero-length block",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, '!', 0xF9, 4, 0, 0, 0, 0},
         kGifReadFailed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.bytes, dib), c.error) << c.name;
    // A GIF89a animation cut anywhere before its first frame's data end fails; cut after them it
    // decodes, as the frames after the first are not read.
    const std::string animatedPath = folder + "/animated.gif";
    GifFixture animated{16, 8, Pattern(16, 8, 4), Palette(4)};
    animated.gif89a = true;
    animated.secondFrame = Pattern(16, 8, 4);
    ASSERT_TRUE(WriteGif(animatedPath, animated));
    const std::vector<uint8_t> animation = ReadBytes(animatedPath);
    const uint8_t descriptor[] = {',', 0, 0, 0, 0, 16, 0, 8, 0, 0};
    size_t end =
        std::search(animation.begin(), animation.end(), std::begin(descriptor), std::end(descriptor)) -
        animation.begin();
    ASSERT_LT(end, animation.size());
    end += sizeof descriptor + 1;  // and the initial code size
    while (end < animation.size() && animation[end] != 0)
        end += animation[end] + 1;
    ASSERT_LT(end, animation.size());
    ++end;  // the zero-length block
    for (size_t length = 6; length < end; ++length)
        EXPECT_EQ(Decode({animation.begin(), animation.begin() + length}, dib), kGifReadFailed) << length;
    EXPECT_EQ(Decode({animation.begin(), animation.begin() + end}, dib), kGifNoError);
    CGifDecoder decoder;
    EXPECT_FALSE(decoder.DecodeToDib(folder + "/none.gif", dib));
    EXPECT_EQ(decoder.LastError(), kGifCannotOpen);
}

TEST(DibHelpersTest, CreateRaisesTheBitCountAndCapsTheSize) {
    const struct {
        int asked, made;
        uint32_t colours;
    } cases[] = {{0, 1, 2},   {1, 1, 2},  {2, 4, 16},  {4, 4, 16}, {5, 8, 256},
                 {8, 8, 256}, {9, 24, 0}, {24, 24, 0}, {32, 4, 16}};
    for (const auto& c : cases) {
        const PackedDib dib = DibCreate(7, 3, c.asked);
        ASSERT_FALSE(dib.empty()) << c.asked;
        EXPECT_EQ(DibBitCount(dib.data()), c.made) << c.asked;
        EXPECT_EQ(DibColourCount(dib.data()), c.colours) << c.asked;
        EXPECT_EQ(DibPaletteBytes(dib.data()), c.colours * 4) << c.asked;
        EXPECT_EQ(dib.size(), 40 + c.colours * 4 + 3 * DibRowBytes(7, c.made)) << c.asked;
        EXPECT_EQ(DibBits(dib.data()) - dib.data(), 40 + c.colours * 4) << c.asked;
    }
    // A core header: three bytes a palette entry.
    uint8_t core[12] = {12, 0, 0, 0, 4, 0, 4, 0, 1, 0, 4, 0};
    EXPECT_EQ(DibColourCount(core), 16u);
    EXPECT_EQ(DibPaletteBytes(core), 48u);
    // 65535 x 65535 at 8 bits would be 4 GB: refused, in 64-bit arithmetic.
    EXPECT_TRUE(DibCreate(65535, 65535, 8).empty());
    // A picture of 400 million pixels is refused as not enough memory before it is decoded, when its
    // data could hold it; when they could not, the file ended early and no bitmap is made at all.
    std::vector<int> codes = {4};
    codes.insert(codes.end(), 50000, 1);
    PackedDib dib;
    CGifDecoder decoder;
    EXPECT_FALSE(decoder.DecodeToDib(HandMadeGif(20000, 20000, 2, 2, codes), dib));
    EXPECT_EQ(decoder.LastError(), kGifNoMemory);
    EXPECT_FALSE(decoder.DecodeToDib(HandMadeGif(20000, 20000, 2, 2, {4, 0, 5}), dib));
    EXPECT_EQ(decoder.LastError(), kGifReadFailed);
}

}  // namespace
