// The keyboard shortcut table: the defaults, lookups, the shortcut file and the menu text.
#include "BinaryWriter.h"
#include "CommandIds.h"
#include "CommandTarget.h"
#include "ShortcutTable.h"
#include "TestEnvironment.h"

#include <Qt>

#include <filesystem>
#include <iterator>

#include <gtest/gtest.h>

namespace {

constexpr int VK_TAB = 9, VK_F2 = 113, VK_F4 = 115;

class ShortcutTableTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::remove(CShortcutTable::FilePath()); }
    void TearDown() override { std::filesystem::remove(CShortcutTable::FilePath()); }

    static void WriteFile(int32_t version, int32_t count, const std::vector<ShortcutEntry>& entries) {
        CBinaryWriter w;
        w.WriteI32(version);
        w.WriteI32(count);
        for (const ShortcutEntry& e : entries) {
            w.WriteI32(e.command);
            w.WriteI32(e.key);
            w.WriteU8(e.ctrl);
            w.WriteU8(e.alt);
            w.WriteU8(e.shift);
        }
        ASSERT_TRUE(SaveFileAtomically(CShortcutTable::FilePath(), w.Bytes()));
    }
};

TEST_F(ShortcutTableTest, FirstStartBindsTheDefaults) {
    CShortcutTable table;
    ASSERT_EQ(table.Entries().size(), 71u);
    // Digits first, then their keypad keys; 0 is level 10.
    EXPECT_EQ(table.Entries()[0], (ShortcutEntry{cmd::GLevel01, '1', 0, 0, 0}));
    EXPECT_EQ(table.Entries()[1], (ShortcutEntry{cmd::GLevel01, 97, 0, 0, 0}));
    EXPECT_EQ(table.Entries()[18], (ShortcutEntry{cmd::GLevel10, '0', 0, 0, 0}));
    EXPECT_EQ(table.Entries()[19], (ShortcutEntry{cmd::GLevel10, 96, 0, 0, 0}));
    EXPECT_EQ(table.Entries().back(), (ShortcutEntry{cmd::GSearchGeneral, 117, 0, 0, 0}));
    // Every default binds a command of the assignable list.
    for (const ShortcutEntry& e : table.Entries())
        EXPECT_NE(CommandNameOf(e.command), nullptr) << e.command;
}

TEST_F(ShortcutTableTest, TheSeventyOneDefaultsInTheirOrder) {
    // The default bindings as the program's documentation lists them, in order: the key as its
    // shortcut text, then the command's name.
    const char* const expected[] = {
        "1 GLevel01",
        "NumPad1 GLevel01",
        "2 GLevel02",
        "NumPad2 GLevel02",
        "3 GLevel03",
        "NumPad3 GLevel03",
        "4 GLevel04",
        "NumPad4 GLevel04",
        "5 GLevel05",
        "NumPad5 GLevel05",
        "6 GLevel06",
        "NumPad6 GLevel06",
        "7 GLevel07",
        "NumPad7 GLevel07",
        "8 GLevel08",
        "NumPad8 GLevel08",
        "9 GLevel09",
        "NumPad9 GLevel09",
        "0 GLevel10",
        "NumPad0 GLevel10",
        "CurUp GScrollUp",
        "CurDn GScrollDown",
        "CurLeft GScrollLeft",
        "CurRt GScrollRight",
        "PgDn TRotateClockwise",
        "Ctrl+PgDn GRotateClockwise10",
        "PgUp TRotateAnticlockwise",
        "Ctrl+PgUp GRotateAnticlickwise10",
        ", TTimeBack",
        ". TTimeForward",
        "Tab GSnapToForward",
        "Shift+Tab GSnapToBack",
        "A TGridAltAz",
        "Ctrl+A TObjectAsteroid",
        "B GConstellationBoundary",
        "Ctrl+B GToggleBitmaps",
        "Ctrl+C TObjectCatalog",
        "Ctrl+D TObjectDeepSky",
        "Alt+D MSearchDeepSkyCatNumber",
        "E TViewEast",
        "F GConstellationFigure",
        "Ctrl+F TViewField",
        "Ctrl+G TGridConfigure",
        "H TFlipHorizontal",
        "Ctrl+L TViewObserver",
        "Ctrl+Shift+L MPlanningLog",
        "M GDeepSkyMagLimitToggle",
        "Ctrl+M TObjectComet",
        "N TViewNorth",
        "Ctrl+N TObjectConstellation",
        "Ctrl+O MFileOpen",
        "Ctrl+P MFilePrint",
        "Ctrl+Q MPlanningQuery",
        "R TGridRADec",
        "S TViewSouth",
        "Ctrl+S TObjectStar",
        "Alt+S MSearchStar",
        "T MViewToggleSearchTarget",
        "Ctrl+T TViewTime",
        "V TFlipVertical",
        "W TViewWest",
        "X GSolidHorizon",
        "Z TViewZenith",
        "Bksp MViewLastView",
        "F2 TZoomIn",
        "F3 TZoomOut",
        "F4 TMagLimitRaise",
        "Shift+F4 GDeepSkyMagLimitRaise",
        "F5 TMagLimitLower",
        "Shift+F5 GDeepSkyMagLimitLower",
        "F6 GSearchGeneral",
    };
    static_assert(std::size(expected) == 71);
    CShortcutTable table;
    ASSERT_EQ(table.Entries().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ShortcutEntry& e = table.Entries()[i];
        EXPECT_EQ(ShortcutText(e) + " " + ShortcutCommandName(e.command), expected[i]) << "entry " << i;
    }
}

TEST_F(ShortcutTableTest, LookupNeedsExactlyTheModifiers) {
    CShortcutTable table;
    struct Case {
        int key;
        bool ctrl, alt, shift;
        int command;  // 0: none
    } const cases[] = {
        {VK_TAB, false, false, false, cmd::GSnapToForward},
        {VK_TAB, false, false, true, cmd::GSnapToBack},
        {VK_TAB, true, false, true, 0},
        {'L', true, false, false, cmd::TViewObserver},
        {'L', true, false, true, cmd::MPlanningLog},
        {'L', false, false, false, 0},
        {'D', false, true, false, cmd::MSearchDeepSkyCatNumber},
        {VK_F2, false, false, false, cmd::TZoomIn},
        {VK_F4, false, false, true, cmd::GDeepSkyMagLimitRaise},
        {188, false, false, false, cmd::TTimeBack},
        {190, false, false, false, cmd::TTimeForward},
    };
    for (const Case& c : cases) {
        int command = 0;
        const bool found = table.Lookup(c.key, c.ctrl, c.alt, c.shift, command);
        EXPECT_EQ(found, c.command != 0) << c.key;
        if (found) {
            EXPECT_EQ(command, c.command) << c.key;
        }
    }
}

TEST_F(ShortcutTableTest, FileRoundTripAndItsFailures) {
    CShortcutTable table;
    table.SetEntries({{cmd::TZoomOut, 'Q', 1, 0, 1}, {cmd::MFileNew, 'N', 1, 0, 0}});
    ASSERT_TRUE(table.Save());
    CShortcutTable reread;
    EXPECT_EQ(reread.Entries(), table.Entries());

    // Count 0 is an empty table, not the defaults.
    WriteFile(1, 0, {});
    EXPECT_TRUE(CShortcutTable().Entries().empty());

    // A newer version, a cut-short file, a count beyond the file: the defaults, and Load leaves
    // an existing table untouched.
    const std::vector<ShortcutEntry> mine = {{cmd::TZoomIn, 'Z', 0, 0, 0}};
    const struct {
        int32_t version;
        int32_t count;
        size_t written;
    } bad[] = {{2, 1, 1}, {1, 2, 1}, {1, 0x7FFFFFFF, 1}, {1, -1, 0}};
    for (const auto& b : bad) {
        WriteFile(b.version, b.count, std::vector<ShortcutEntry>(b.written, mine[0]));
        EXPECT_EQ(CShortcutTable().Entries().size(), 71u) << b.version << " " << b.count;
        CShortcutTable kept;
        kept.SetEntries(mine);
        EXPECT_FALSE(kept.Load());
        EXPECT_EQ(kept.Entries(), mine);
    }

    // A file cut inside its last record is refused as a whole: nothing of it is taken.
    {
        CShortcutTable full;
        full.SetEntries({{cmd::TZoomOut, 'Q', 1, 0, 1}, {cmd::MFileNew, 'N', 1, 0, 0}});
        ASSERT_TRUE(full.Save());
        std::filesystem::resize_file(CShortcutTable::FilePath(), 8 + 2 * CShortcutTable::kRecordSize - 1);
        CShortcutTable kept;
        kept.SetEntries(mine);
        EXPECT_FALSE(kept.Load());
        EXPECT_EQ(kept.Entries(), mine);
    }

    // Modifier bytes other than exactly 1 read as not held.
    WriteFile(1, 1, {{cmd::TZoomIn, 'Z', 2, 255, 1}});
    EXPECT_EQ(CShortcutTable().Entries()[0], (ShortcutEntry{cmd::TZoomIn, 'Z', 0, 0, 1}));

    // A key outside the virtual-key codes is a damaged file, refused whole (0x60300000 once
    // overflowed the sort key of the list); 0 and 255 are codes.
    for (const int32_t key : {0x60300000, 256, -1}) {
        WriteFile(1, 2, {{cmd::MFileNew, 'N', 1, 0, 0}, {cmd::TZoomIn, key, 0, 0, 0}});
        CShortcutTable kept;
        kept.SetEntries(mine);
        EXPECT_FALSE(kept.Load()) << key;
        EXPECT_EQ(kept.Entries(), mine) << key;
    }
    WriteFile(1, 2, {{cmd::MFileNew, 0, 1, 0, 0}, {cmd::TZoomIn, 255, 0, 0, 0}});
    EXPECT_EQ(CShortcutTable().Entries().size(), 2u);
}

TEST_F(ShortcutTableTest, TextsAndMenuText) {
    EXPECT_EQ(ShortcutText({0, 'L', 1, 0, 1}), "Ctrl+Shift+L");
    EXPECT_EQ(ShortcutText({0, 33, 1, 1, 1}), "Ctrl+Alt+Shift+PgUp");
    EXPECT_EQ(ShortcutKeyName(105), "NumPad9");
    EXPECT_EQ(ShortcutKeyName(135), "F24");
    EXPECT_EQ(ShortcutKeyName(188), ",");
    EXPECT_EQ(ShortcutKeyName(7), "<Unknown>");
    EXPECT_EQ(ShortcutKeyName(256), "<Unknown key>");

    CShortcutTable table;
    // A bound item: its text up to the first tab, a tab and the shortcut.
    CCmdUI bound(cmd::MFileOpen, true, "&Open...\told text");
    table.UpdateMenuText(bound);
    EXPECT_EQ(bound.Text(), "&Open...\tCtrl+O");
    // Unbound commands and requests that do not come from a menu keep their text.
    CCmdUI unbound(cmd::MFileNew, true, "&New\tsomething");
    table.UpdateMenuText(unbound);
    EXPECT_FALSE(unbound.TextSet());
    CCmdUI toolbar(cmd::MFileOpen, false, "&Open...");
    table.UpdateMenuText(toolbar);
    EXPECT_FALSE(toolbar.TextSet());
}

TEST(VirtualKeys, QtKeysToKeyCodes) {
    const struct {
        int qt;
        bool keypad;
        int vk;
    } cases[] = {
        {Qt::Key_A, false, 'A'},
        {Qt::Key_5, false, '5'},
        {Qt::Key_5, true, 101},
        {Qt::Key_F2, false, 113},
        {Qt::Key_Backtab, false, 9},
        {Qt::Key_Comma, false, 188},
        {Qt::Key_Less, false, 188},
        {Qt::Key_Exclam, false, '1'},
        {Qt::Key_PageDown, false, 34},
        {Qt::Key_Escape, false, 27},
        {Qt::Key_Shift, false, 16},
        {Qt::Key_Asterisk, true, 106},
        {Qt::Key_Up, true, 38},
        {Qt::Key_Backspace, false, 8},
        {Qt::Key_unknown, false, 0},
        // Punctuation by its meaning, as the key names read: + is 187, ~ 192, ` 223.
        {Qt::Key_Plus, false, 187},
        {Qt::Key_Equal, false, 187},
        {Qt::Key_AsciiTilde, false, 192},
        {Qt::Key_QuoteLeft, false, 223},
        {Qt::Key_Period, false, 190},
        {Qt::Key_Period, true, 110},
        {Qt::Key_Plus, true, 107},
        {Qt::Key_Enter, true, 13},
        {Qt::Key_Semicolon, false, 186},
    };
    for (auto c : cases)
        EXPECT_EQ(VirtualKeyFromQt(c.qt, c.keypad), c.vk) << std::hex << c.qt;
    // Every named key of a keyboard comes back as a code whose name is the key's own.
    const struct {
        int qt;
        const char* name;
    } named[] = {{Qt::Key_Comma, ","},      {Qt::Key_Slash, "/"},      {Qt::Key_BracketLeft, "["},
                 {Qt::Key_Backslash, "\\"}, {Qt::Key_Apostrophe, "'"}, {Qt::Key_Minus, "-"},
                 {Qt::Key_F24, "F24"},      {Qt::Key_Delete, "Del"}};
    for (auto n : named)
        EXPECT_EQ(ShortcutKeyName(VirtualKeyFromQt(n.qt, false)), n.name) << n.name;
}

TEST(CommandNames, TheAssignableList) {
    EXPECT_EQ(AssignableCommands().size(), 190u);
    EXPECT_STREQ(AssignableCommands().front().name, "GConstellationFigure");
    EXPECT_STREQ(AssignableCommands().back().name, "TViewUnlock");
    EXPECT_STREQ(CommandNameOf(57600), "MFileNew");
    EXPECT_EQ(CommandNameOf(57669), nullptr);
}

}  // namespace
