/*
 * Holds the default key bindings and the translations between key codes, names and Qt keys.
 * Windows virtual-key codes are the common currency: VirtualKeyFromQt turns a Qt key into one,
 * DefaultShortcuts binds them to commands, and ShortcutText and ShortcutKeyName turn them into
 * readable text. ShortcutSortKey packs key and modifiers into one number for ordering. The
 * functions keep no state, and the tables are constant, so calls may come in whatever order suits
 * the caller.
 */
#include "ShortcutKeys.h"

#include "CommandIds.h"

#include <Qt>

namespace {

// Virtual-key codes used by the defaults.
enum : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_NUMPAD0 = 96,
    VK_F1 = 112,
    VK_OEM_COMMA = 188,
    VK_OEM_PERIOD = 190,
};

struct KeyNameRow {
    int key;
    const char* name;
};

// Names for codes that ShortcutKeyName does not build by arithmetic. Each code has one row, so the
// order of the rows does not matter. The names are not unique: 12 and 254 are both "Clear", 220
// and 226 both a backslash, so a name cannot be turned back into a code.
constexpr KeyNameRow kKeyNames[] = {
    {1, "LButton"},      {2, "RButton"},     {3, "Cancel"},       {4, "MButton"},     {5, "XButton1"},
    {6, "XButton2"},     {8, "Bksp"},        {9, "Tab"},          {12, "Clear"},      {13, "Enter"},
    {16, "Shift"},       {17, "Ctrl"},       {18, "Alt"},         {19, "Pause"},      {20, "CapsLk"},
    {21, "Kana"},        {22, "Hangul"},     {23, "Junja"},       {24, "Final"},      {25, "Kanji"},
    {27, "Esc"},         {28, "Convert"},    {29, "NonConvert"},  {30, "Accept"},     {31, "ModeChg"},
    {32, "Space"},       {33, "PgUp"},       {34, "PgDn"},        {35, "End"},        {36, "Home"},
    {37, "CurLeft"},     {38, "CurUp"},      {39, "CurRt"},       {40, "CurDn"},      {41, "Select"},
    {42, "Print"},       {43, "Execute"},    {44, "PrtScrn"},     {45, "Ins"},        {46, "Del"},
    {47, "Help"},        {91, "LWin"},       {92, "RWin"},        {93, "Apps"},       {95, "Sleep"},
    {106, "Mult"},       {107, "Add"},       {108, "Sep"},        {109, "Sub"},       {110, "Decimal"},
    {111, "Div"},        {144, "NumLk"},     {145, "ScrollLk"},   {146, "OEM1"},      {147, "OEM2"},
    {148, "OEM3"},       {149, "OEM4"},      {150, "OEM5"},       {160, "LShift"},    {161, "RShift"},
    {162, "LCtrl"},      {163, "RCtrl"},     {164, "LAlt"},       {165, "RAlt"},      {166, "BrowseBk"},
    {167, "BrowseFwd"},  {168, "BrowseRef"}, {169, "BrowseStop"}, {170, "BrowseSch"}, {171, "BrowseFav"},
    {172, "BrowseHome"}, {173, "VolMute"},   {174, "VolDn"},      {175, "VolUp"},     {176, "MediaNxt"},
    {177, "MediaPrv"},   {178, "MediaStop"}, {179, "MediaPause"}, {180, "Mail"},      {181, "Media"},
    {182, "App1"},       {183, "App2"},      {186, ";"},          {187, "+"},         {188, ","},
    {189, "-"},          {190, "."},         {191, "/"},          {192, "~"},         {219, "["},
    {220, "\\"},         {221, "]"},         {222, "'"},          {223, "`"},         {226, "\\"},
    {229, "Process"},    {231, "Packet"},    {246, "Attn"},       {247, "CrSel"},     {248, "ExSel"},
    {249, "ErEOF"},      {250, "Play"},      {251, "Zoom"},       {253, "PA1"},       {254, "Clear"},
};

// Makes an entry with its modifiers stored as 0 or 1. The flags come in the order Ctrl, Alt,
// Shift, and only their position at the call tells them apart.
ShortcutEntry Bind(int command, int key, bool ctrl = false, bool alt = false, bool shift = false) {
    return ShortcutEntry{command, key, static_cast<uint8_t>(ctrl), static_cast<uint8_t>(alt),
                         static_cast<uint8_t>(shift)};
}

}  // namespace

// Builds a fresh vector at each call, so the caller may change the result freely. Several entries
// may name the same command, as the levels do, but no combination of key and modifiers appears
// twice; keep it so when adding one.
std::vector<ShortcutEntry> DefaultShortcuts() {
    using namespace cmd;
    std::vector<ShortcutEntry> d;
    // This only sets room aside. The length comes from the entries pushed: 20 for the levels and
    // 51 after them, 71 together.
    d.reserve(kDefaultShortcutCount);
    // Each digit, then its keypad key; 0 is level 10.
    static constexpr int kLevels[10] = {GLevel01, GLevel02, GLevel03, GLevel04, GLevel05,
                                        GLevel06, GLevel07, GLevel08, GLevel09, GLevel10};
    // For n = 3, GLevel03 gets '3' (code 51) and keypad 3 (96 + 3 = 99). For n = 10 the remainder
    // is 0, so GLevel10 gets '0' (48) and keypad 0 (96).
    for (int n = 1; n <= 10; ++n) {
        const int digit = n % 10;
        d.push_back(Bind(kLevels[n - 1], '0' + digit));
        d.push_back(Bind(kLevels[n - 1], VK_NUMPAD0 + digit));
    }
    // Short names for Bind's flags, with the underscore holding the place of a modifier that is
    // not wanted: C, _, S is Ctrl+Shift.
    const bool C = true, A = true, S = true, _ = false;
    d.push_back(Bind(GScrollUp, VK_UP));
    d.push_back(Bind(GScrollDown, VK_DOWN));
    d.push_back(Bind(GScrollLeft, VK_LEFT));
    d.push_back(Bind(GScrollRight, VK_RIGHT));
    // VK_NEXT is Page Down and VK_PRIOR is Page Up. The same keys with Ctrl go to separate
    // commands.
    d.push_back(Bind(TRotateClockwise, VK_NEXT));
    d.push_back(Bind(GRotateClockwise10, VK_NEXT, C));
    d.push_back(Bind(TRotateAnticlockwise, VK_PRIOR));
    d.push_back(Bind(GRotateAnticlickwise10, VK_PRIOR, C));
    d.push_back(Bind(TTimeBack, VK_OEM_COMMA));
    d.push_back(Bind(TTimeForward, VK_OEM_PERIOD));
    d.push_back(Bind(GSnapToForward, VK_TAB));
    d.push_back(Bind(GSnapToBack, VK_TAB, _, _, S));
    // The virtual-key code of a letter is the character code of its capital, so 'A' means the A
    // key pressed without Shift. Shift has to be given as a flag.
    d.push_back(Bind(TGridAltAz, 'A'));
    d.push_back(Bind(TObjectAsteroid, 'A', C));
    d.push_back(Bind(GConstellationBoundary, 'B'));
    d.push_back(Bind(GToggleBitmaps, 'B', C));
    d.push_back(Bind(TObjectCatalog, 'C', C));
    d.push_back(Bind(TObjectDeepSky, 'D', C));
    d.push_back(Bind(MSearchDeepSkyCatNumber, 'D', _, A));
    d.push_back(Bind(TViewEast, 'E'));
    d.push_back(Bind(GConstellationFigure, 'F'));
    d.push_back(Bind(TViewField, 'F', C));
    d.push_back(Bind(TGridConfigure, 'G', C));
    d.push_back(Bind(TFlipHorizontal, 'H'));
    d.push_back(Bind(TViewObserver, 'L', C));
    d.push_back(Bind(MPlanningLog, 'L', C, _, S));
    d.push_back(Bind(GDeepSkyMagLimitToggle, 'M'));
    d.push_back(Bind(TObjectComet, 'M', C));
    d.push_back(Bind(TViewNorth, 'N'));
    d.push_back(Bind(TObjectConstellation, 'N', C));
    d.push_back(Bind(MFileOpen, 'O', C));
    d.push_back(Bind(MFilePrint, 'P', C));
    d.push_back(Bind(MPlanningQuery, 'Q', C));
    d.push_back(Bind(TGridRADec, 'R'));
    d.push_back(Bind(TViewSouth, 'S'));
    d.push_back(Bind(TObjectStar, 'S', C));
    d.push_back(Bind(MSearchStar, 'S', _, A));
    d.push_back(Bind(MViewToggleSearchTarget, 'T'));
    d.push_back(Bind(TViewTime, 'T', C));
    d.push_back(Bind(TFlipVertical, 'V'));
    d.push_back(Bind(TViewWest, 'W'));
    d.push_back(Bind(GSolidHorizon, 'X'));
    d.push_back(Bind(TViewZenith, 'Z'));
    d.push_back(Bind(MViewLastView, VK_BACK));
    // Function keys are counted from F1, so VK_F1 + 1 is F2 (113) and VK_F1 + 5 is F6 (117).
    d.push_back(Bind(TZoomIn, VK_F1 + 1));
    d.push_back(Bind(TZoomOut, VK_F1 + 2));
    d.push_back(Bind(TMagLimitRaise, VK_F1 + 3));
    d.push_back(Bind(GDeepSkyMagLimitRaise, VK_F1 + 3, _, _, S));
    d.push_back(Bind(TMagLimitLower, VK_F1 + 4));
    d.push_back(Bind(GDeepSkyMagLimitLower, VK_F1 + 4, _, _, S));
    d.push_back(Bind(GSearchGeneral, VK_F1 + 5));
    return d;
}

// The modifiers come in a fixed order, whatever order they were pressed in: key 76 with ctrl and
// shift set gives "Ctrl+Shift+L".
std::string ShortcutText(const ShortcutEntry& e) {
    std::string text;
    if (e.ctrl) text += "Ctrl+";
    if (e.alt) text += "Alt+";
    if (e.shift) text += "Shift+";
    return text + ShortcutKeyName(e.key);
}

// Digits, letters, keypad digits and function keys follow from their codes; the rest are looked up
// in kKeyNames. The two fallbacks differ: a code outside 0 to kMaxVirtualKey is "<Unknown key>",
// one inside it without a name, such as 7, is "<Unknown>".
std::string ShortcutKeyName(int key) {
    if (key < 0 || key > kMaxVirtualKey) return "<Unknown key>";
    // For these two ranges the code is the character itself, so 65 becomes "A".
    if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
    if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key));
    // 96 gives NumPad0 and 105 gives NumPad9.
    if (key >= 96 && key <= 105) return std::string("NumPad").append(std::to_string(key - 96));
    // 112 - 111 = 1 gives F1, and 135 - 111 = 24 gives F24.
    if (key >= 112 && key <= 135) return std::string("F").append(std::to_string(key - 111));
    for (const KeyNameRow& row : kKeyNames)
        if (row.key == key) return row.name;
    return "<Unknown>";
}

std::string ShortcutCommandName(int command) {
    const char* name = CommandNameOf(command);
    // A std::string must not be built from a null pointer, so a missing name is replaced first.
    return name ? name : "<Unknown>";
}

// The key counts most and the modifiers fill the three low bits, so entries for one key stay
// together and different combinations get different numbers. Ctrl+Shift+L is 76 * 8 + 4 + 1 = 613,
// just below plain M at 77 * 8 = 616. The command plays no part, so two entries with an equal
// result share a combination.
int ShortcutSortKey(const ShortcutEntry& e) {
    return e.key * 8 + (e.shift ? 4 : 0) + (e.alt ? 2 : 0) + (e.ctrl ? 1 : 0);
}

namespace {

// One row of the key translation: Qt keys first..last give the codes from vk on. Rows marked
// keypad apply only to keys of the numeric keypad and are tried before the others.
struct QtKeyRow {
    // Both ends belong to the range, and a single key has them equal. A longer range works only
    // where the Qt keys and the virtual-key codes both run without gaps in the same order.
    int first, last;
    int vk;
    bool keypad;
};

// Punctuation goes by what the key means, as the key names do (188 is the comma, whatever the
// layout puts it); symbols typed with Shift on the digit and punctuation keys of a US keyboard
// give the code of the key they share, so Shift+1 is Shift and the key 1.
constexpr QtKeyRow kQtKeys[] = {
    // The numeric keypad: digits and operators have codes of their own; its arrows, Home and
    // the like (NumLock off) are the keys they stand for.
    {Qt::Key_0, Qt::Key_9, 96, true},
    {Qt::Key_Asterisk, Qt::Key_Asterisk, 106, true},
    {Qt::Key_Plus, Qt::Key_Plus, 107, true},
    {Qt::Key_Minus, Qt::Key_Minus, 109, true},
    {Qt::Key_Period, Qt::Key_Period, 110, true},
    {Qt::Key_Comma, Qt::Key_Comma, 110, true},
    {Qt::Key_Slash, Qt::Key_Slash, 111, true},
    // Letters, digits, function keys.
    {Qt::Key_A, Qt::Key_Z, 'A', false},
    {Qt::Key_0, Qt::Key_9, '0', false},
    {Qt::Key_F1, Qt::Key_F24, 112, false},
    // Editing and navigation.
    {Qt::Key_Backspace, Qt::Key_Backspace, 8, false},
    {Qt::Key_Tab, Qt::Key_Tab, 9, false},
    {Qt::Key_Backtab, Qt::Key_Backtab, 9, false},  // Shift+Tab
    {Qt::Key_Clear, Qt::Key_Clear, 12, false},
    {Qt::Key_Return, Qt::Key_Return, 13, false},
    {Qt::Key_Enter, Qt::Key_Enter, 13, false},
    {Qt::Key_Shift, Qt::Key_Shift, 16, false},
    {Qt::Key_Control, Qt::Key_Control, 17, false},
    {Qt::Key_Alt, Qt::Key_Alt, 18, false},
    {Qt::Key_Pause, Qt::Key_Pause, 19, false},
    {Qt::Key_CapsLock, Qt::Key_CapsLock, 20, false},
    {Qt::Key_Escape, Qt::Key_Escape, 27, false},
    {Qt::Key_Space, Qt::Key_Space, 32, false},
    {Qt::Key_PageUp, Qt::Key_PageUp, 33, false},
    {Qt::Key_PageDown, Qt::Key_PageDown, 34, false},
    {Qt::Key_End, Qt::Key_End, 35, false},
    {Qt::Key_Home, Qt::Key_Home, 36, false},
    {Qt::Key_Left, Qt::Key_Left, 37, false},
    {Qt::Key_Up, Qt::Key_Up, 38, false},
    {Qt::Key_Right, Qt::Key_Right, 39, false},
    {Qt::Key_Down, Qt::Key_Down, 40, false},
    {Qt::Key_Select, Qt::Key_Select, 41, false},
    {Qt::Key_Print, Qt::Key_Print, 44, false},
    {Qt::Key_Insert, Qt::Key_Insert, 45, false},
    {Qt::Key_Delete, Qt::Key_Delete, 46, false},
    {Qt::Key_Help, Qt::Key_Help, 47, false},
    {Qt::Key_Meta, Qt::Key_Meta, 91, false},
    {Qt::Key_Menu, Qt::Key_Menu, 93, false},
    {Qt::Key_Sleep, Qt::Key_Sleep, 95, false},
    {Qt::Key_NumLock, Qt::Key_NumLock, 144, false},
    {Qt::Key_ScrollLock, Qt::Key_ScrollLock, 145, false},
    // Punctuation by meaning.
    {Qt::Key_Semicolon, Qt::Key_Semicolon, 186, false},
    {Qt::Key_Plus, Qt::Key_Plus, 187, false},
    {Qt::Key_Comma, Qt::Key_Comma, 188, false},
    {Qt::Key_Minus, Qt::Key_Minus, 189, false},
    {Qt::Key_Period, Qt::Key_Period, 190, false},
    {Qt::Key_Slash, Qt::Key_Slash, 191, false},
    {Qt::Key_AsciiTilde, Qt::Key_AsciiTilde, 192, false},
    {Qt::Key_BracketLeft, Qt::Key_BracketLeft, 219, false},
    {Qt::Key_Backslash, Qt::Key_Backslash, 220, false},
    {Qt::Key_BracketRight, Qt::Key_BracketRight, 221, false},
    {Qt::Key_Apostrophe, Qt::Key_Apostrophe, 222, false},
    {Qt::Key_QuoteLeft, Qt::Key_QuoteLeft, 223, false},
    // The other character of each of those keys on a US keyboard.
    {Qt::Key_Colon, Qt::Key_Colon, 186, false},
    {Qt::Key_Equal, Qt::Key_Equal, 187, false},
    {Qt::Key_Less, Qt::Key_Less, 188, false},
    {Qt::Key_Underscore, Qt::Key_Underscore, 189, false},
    {Qt::Key_Greater, Qt::Key_Greater, 190, false},
    {Qt::Key_Question, Qt::Key_Question, 191, false},
    {Qt::Key_BraceLeft, Qt::Key_BraceLeft, 219, false},
    {Qt::Key_Bar, Qt::Key_Bar, 220, false},
    {Qt::Key_BraceRight, Qt::Key_BraceRight, 221, false},
    {Qt::Key_QuoteDbl, Qt::Key_QuoteDbl, 222, false},
    // Shifted digits of a US keyboard.
    {Qt::Key_Exclam, Qt::Key_Exclam, '1', false},
    {Qt::Key_At, Qt::Key_At, '2', false},
    {Qt::Key_NumberSign, Qt::Key_NumberSign, '3', false},
    {Qt::Key_Dollar, Qt::Key_Dollar, '4', false},
    {Qt::Key_Percent, Qt::Key_Percent, '5', false},
    {Qt::Key_AsciiCircum, Qt::Key_AsciiCircum, '6', false},
    {Qt::Key_Ampersand, Qt::Key_Ampersand, '7', false},
    {Qt::Key_Asterisk, Qt::Key_Asterisk, '8', false},
    {Qt::Key_ParenLeft, Qt::Key_ParenLeft, '9', false},
    {Qt::Key_ParenRight, Qt::Key_ParenRight, '0', false},
};

}  // namespace

// Looks the key up in up to two passes over kQtKeys, the keypad rows first and only for a keypad
// key. The offset within a row's range is added to its code: keypad 5 gives 96 + 5 = 101, while 5
// on the main keyboard gives 48 + 5 = 53. An asterisk is 106 from the keypad and '8' otherwise.
// Keypad Home matches no keypad row and falls through to the second pass, which gives 36.
int VirtualKeyFromQt(int qtKey, bool keypad) {
    for (bool keypadRows : {true, false}) {
        if (keypadRows && !keypad) continue;
        for (const QtKeyRow& row : kQtKeys)
            if (row.keypad == keypadRows && qtKey >= row.first && qtKey <= row.last)
                return row.vk + (qtKey - row.first);
    }
    // No row maps to 0, so it can stand for a key without a translation; the key-capture dialog
    // does not capture such a key.
    return 0;
}
