#include "Codec.h"

#include <gtest/gtest.h>

TEST(Codec, Cp1252ToUtf8AndBack) {
    // "Café – “M 31” €" in Windows-1252.
    const std::string cp = "Caf\xE9 \x96 \x93M 31\x94 \x80";
    const std::string utf8 = "Caf\xC3\xA9 \xE2\x80\x93 \xE2\x80\x9CM 31\xE2\x80\x9D \xE2\x82\xAC";
    EXPECT_EQ(Cp1252ToUtf8(cp), utf8);
    EXPECT_EQ(Utf8ToCp1252(utf8), cp);
    EXPECT_EQ(ToCp1252(FromCp1252(cp)), cp);
}

TEST(Codec, EveryByteRoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Codec, UnrepresentableBecomesQuestionMark) {
    // Greek alpha, a CJK character and an emoji have no Windows-1252 form.
    EXPECT_EQ(Utf8ToCp1252("\xCE\xB1-\xE6\x98\x9F-\xF0\x9F\x94\xAD"), "?-?-?");
    // Broken UTF-8 does not eat the following text.
    EXPECT_EQ(Utf8ToCp1252("a\x80z"), "a?z");
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");
}
