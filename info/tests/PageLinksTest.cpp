// The link protocol as addresses reach the owner window, and the "WindowPos" strings.

#include <gtest/gtest.h>

#include "PageLinks.h"
#include "Profile.h"
#include "WindowPlacement.h"

#include <string>

namespace {

struct LinkCase {
    const char* url;
    PageLinkKind kind;
    int number;
};

TEST(PageLinks, TheProtocolFromTheLastSeparator) {
    const LinkCase cases[] = {
        {"file:///home/ann/Pages/CVPLine12", PageLinkKind::Line, 12},
        {"/home/ann/Pages/cvpline3", PageLinkKind::Line, 3},  // letter case does not matter
        {"C:\\Temp\\CVPLINE0", PageLinkKind::Line, 0},        // a backslash separates too
        {"file:///p/Header2", PageLinkKind::Header, 2},
        {"file:///p/HEADER10", PageLinkKind::Header, 10},
        {"file:///p/ShowPic", PageLinkKind::ShowPic, -1},
        {"file:///p/showpic", PageLinkKind::ShowPic, -1},
        {"CVPLine3", PageLinkKind::None, -1},                      // no separator: the viewer's
        {"file:///p/CVPLine", PageLinkKind::None, -1},             // no number
        {"file:///p/CVPLine-1", PageLinkKind::None, -1},           // no number
        {"file:///p/CVPLine99999999999", PageLinkKind::None, -1},  // beyond int
        {"file:///p/CVX123.htm#Line5", PageLinkKind::None, -1},    // a jump inside the page
        {"https://example.org/", PageLinkKind::None, -1},
        {"file:///p/Headline", PageLinkKind::None, -1},
        {"", PageLinkKind::None, -1},
    };
    for (const auto& c : cases) {
        const PageLink link = ParsePageLink(c.url);
        EXPECT_EQ(link.kind, c.kind) << c.url;
        if (c.kind == PageLinkKind::Line || c.kind == PageLinkKind::Header) {
            EXPECT_EQ(link.number, c.number) << c.url;
        }
    }
}

struct PosCase {
    const char* text;
    bool ok;
    WindowRect rect;
};

// "%d %d %d %d" as written by "%1d %1d %1d %1d"; anything that is not exactly four integers
// making a rectangle is ignored.
TEST(WindowPos, OnlyFourIntegersMakeARectangle) {
    const PosCase cases[] = {
        {"10 20 410 320", true, {10, 20, 410, 320}},
        {"  10\t20 410 320 ", true, {10, 20, 410, 320}},
        {"-1600 -50 -800 550", true, {-1600, -50, -800, 550}},  // a screen left of the first
        {"+5 6 7 8", true, {5, 6, 7, 8}},
        {"", false, {}},
        {"10 20 410", false, {}},
        {"10 20 410 320 5", false, {}},
        {"10 20 410 320x", false, {}},
        {"a b c d", false, {}},
        {"10.5 20 410 320", false, {}},
        {"10 20 410-320", false, {}},
        {"10 20 5 320", false, {}},   // right left of left
        {"10 20 410 20", false, {}},  // no height
        {"99999999999 0 1 1", false, {}},
    };
    for (const auto& c : cases) {
        WindowRect rect{1, 2, 3, 4};
        EXPECT_EQ(ParseWindowPos(c.text, rect), c.ok) << c.text;
        const WindowRect expected = c.ok ? c.rect : WindowRect{1, 2, 3, 4};
        EXPECT_EQ(rect.left, expected.left) << c.text;
        EXPECT_EQ(rect.top, expected.top) << c.text;
        EXPECT_EQ(rect.right, expected.right) << c.text;
        EXPECT_EQ(rect.bottom, expected.bottom) << c.text;
    }
}

TEST(WindowPos, WrittenUnderItsKeyAndReadBack) {
    EXPECT_EQ(FormatWindowPos({-8, 0, 1024, 768}), "-8 0 1024 768");
    ASSERT_TRUE(WriteWindowPos("EventResults", {12, 34, 560, 780}));
    EXPECT_EQ(GetProfileString("WindowPos", "EventResults"), "12 34 560 780");
    WindowRect rect;
    ASSERT_TRUE(ReadWindowPos("EventResults", rect));
    EXPECT_EQ(rect.right, 560);
    EXPECT_FALSE(ReadWindowPos("NeverWritten", rect));
}

}  // namespace
