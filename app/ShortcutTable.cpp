#include "ShortcutTable.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CommandIds.h"
#include "CommandTarget.h"
#include "Utility.h"

#include <Qt>

namespace {

constexpr int32_t kFileVersion = 1;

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

ShortcutEntry Bind(int command, int key, bool ctrl = false, bool alt = false, bool shift = false) {
    return ShortcutEntry{command, key, static_cast<uint8_t>(ctrl), static_cast<uint8_t>(alt),
                         static_cast<uint8_t>(shift)};
}

}  // namespace

CShortcutTable::CShortcutTable() {
    if (!Load()) SetDefaults();
}

std::string CShortcutTable::FilePath() {
    std::string path;
    GetDataFileName("keyboard.dat", path);
    return path;
}

bool CShortcutTable::Load() {
    return LoadFrom(FilePath());
}

bool CShortcutTable::LoadFrom(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    try {
        CBinaryReader reader(bytes);
        const int32_t version = reader.ReadI32();
        if (version > kFileVersion) return false;
        const int32_t count = reader.ReadI32();
        if (count < 0) return false;
        reader.CheckCount(static_cast<uint64_t>(count), kRecordSize);
        std::vector<ShortcutEntry> entries;
        entries.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            ShortcutEntry e;
            e.command = reader.ReadI32();
            e.key = reader.ReadI32();
            e.ctrl = reader.ReadU8() == 1 ? 1 : 0;
            e.alt = reader.ReadU8() == 1 ? 1 : 0;
            e.shift = reader.ReadU8() == 1 ? 1 : 0;
            entries.push_back(e);
        }
        m_Entries = std::move(entries);
        return true;
    } catch (const CFileFormatError&) {
        return false;
    }
}

bool CShortcutTable::Save() const {
    return SaveTo(FilePath());
}

bool CShortcutTable::SaveTo(const std::string& path) const {
    CBinaryWriter writer;
    writer.WriteI32(kFileVersion);
    writer.WriteI32(static_cast<int32_t>(m_Entries.size()));
    for (const ShortcutEntry& e : m_Entries) {
        writer.WriteI32(e.command);
        writer.WriteI32(e.key);
        writer.WriteU8(e.ctrl ? 1 : 0);
        writer.WriteU8(e.alt ? 1 : 0);
        writer.WriteU8(e.shift ? 1 : 0);
    }
    return SaveFileAtomically(path, writer.Bytes());
}

void CShortcutTable::SetDefaults() {
    m_Entries = Defaults();
}

std::vector<ShortcutEntry> CShortcutTable::Defaults() {
    using namespace cmd;
    std::vector<ShortcutEntry> d;
    d.reserve(kDefaultCount);
    // Each digit, then its keypad key; 0 is level 10.
    static constexpr int kLevels[10] = {GLevel01, GLevel02, GLevel03, GLevel04, GLevel05,
                                        GLevel06, GLevel07, GLevel08, GLevel09, GLevel10};
    for (int n = 1; n <= 10; ++n) {
        const int digit = n % 10;
        d.push_back(Bind(kLevels[n - 1], '0' + digit));
        d.push_back(Bind(kLevels[n - 1], VK_NUMPAD0 + digit));
    }
    const bool C = true, A = true, S = true, _ = false;
    d.push_back(Bind(GScrollUp, VK_UP));
    d.push_back(Bind(GScrollDown, VK_DOWN));
    d.push_back(Bind(GScrollLeft, VK_LEFT));
    d.push_back(Bind(GScrollRight, VK_RIGHT));
    d.push_back(Bind(TRotateClockwise, VK_NEXT));
    d.push_back(Bind(GRotateClockwise10, VK_NEXT, C));
    d.push_back(Bind(TRotateAnticlockwise, VK_PRIOR));
    d.push_back(Bind(GRotateAnticlickwise10, VK_PRIOR, C));
    d.push_back(Bind(TTimeBack, VK_OEM_COMMA));
    d.push_back(Bind(TTimeForward, VK_OEM_PERIOD));
    d.push_back(Bind(GSnapToForward, VK_TAB));
    d.push_back(Bind(GSnapToBack, VK_TAB, _, _, S));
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
    d.push_back(Bind(TZoomIn, VK_F1 + 1));
    d.push_back(Bind(TZoomOut, VK_F1 + 2));
    d.push_back(Bind(TMagLimitRaise, VK_F1 + 3));
    d.push_back(Bind(GDeepSkyMagLimitRaise, VK_F1 + 3, _, _, S));
    d.push_back(Bind(TMagLimitLower, VK_F1 + 4));
    d.push_back(Bind(GDeepSkyMagLimitLower, VK_F1 + 4, _, _, S));
    d.push_back(Bind(GSearchGeneral, VK_F1 + 5));
    return d;
}

bool CShortcutTable::Lookup(int key, bool ctrl, bool alt, bool shift, int& command) const {
    for (const ShortcutEntry& e : m_Entries) {
        if (e.key == key && (e.ctrl != 0) == ctrl && (e.alt != 0) == alt && (e.shift != 0) == shift) {
            command = e.command;
            return true;
        }
    }
    return false;
}

bool CShortcutTable::FindText(int command, std::string& text) const {
    for (const ShortcutEntry& e : m_Entries) {
        if (e.command == command) {
            text = ShortcutText(e);
            return true;
        }
    }
    return false;
}

void CShortcutTable::UpdateMenuText(CCmdUI& ui) const {
    std::string shortcut;
    if (!ui.FromMenu() || !FindText(ui.Id(), shortcut)) return;
    const QString text = ui.Text().section(QLatin1Char('\t'), 0, 0);
    ui.SetText(text + QLatin1Char('\t') + QString::fromStdString(shortcut));
}

std::string CShortcutTable::ShortcutText(const ShortcutEntry& e) {
    std::string text;
    if (e.ctrl) text += "Ctrl+";
    if (e.alt) text += "Alt+";
    if (e.shift) text += "Shift+";
    return text + KeyName(e.key);
}

std::string CShortcutTable::KeyName(int key) {
    if (key < 0 || key > 255) return "<Unknown key>";
    if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
    if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key));
    if (key >= 96 && key <= 105) return std::string("NumPad").append(std::to_string(key - 96));
    if (key >= 112 && key <= 135) return std::string("F").append(std::to_string(key - 111));
    for (const KeyNameRow& row : kKeyNames)
        if (row.key == key) return row.name;
    return "<Unknown>";
}

int VirtualKeyFromQt(int qtKey, bool keypad) {
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
        switch (qtKey) {
            case Qt::Key_Asterisk:
                return 106;
            case Qt::Key_Plus:
                return 107;
            case Qt::Key_Minus:
                return 109;
            case Qt::Key_Period:
            case Qt::Key_Comma:
                return 110;
            case Qt::Key_Slash:
                return 111;
            default:
                break;  // keypad arrows and the like are the keys they stand for
        }
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Clear:
            return 12;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Select:
            return 41;
        case Qt::Key_Print:
            return 44;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Help:
            return 47;
        case Qt::Key_Meta:
            return 91;
        case Qt::Key_Menu:
            return 93;
        case Qt::Key_Sleep:
            return 95;
        case Qt::Key_NumLock:
            return 144;
        case Qt::Key_ScrollLock:
            return 145;
        // The punctuation keys of a US keyboard, shifted or not.
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return 186;
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return 187;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return 188;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return 189;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return 190;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return 191;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return 192;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return 219;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return 220;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return 221;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return 222;
        // Shifted digits.
        case Qt::Key_Exclam:
            return '1';
        case Qt::Key_At:
            return '2';
        case Qt::Key_NumberSign:
            return '3';
        case Qt::Key_Dollar:
            return '4';
        case Qt::Key_Percent:
            return '5';
        case Qt::Key_AsciiCircum:
            return '6';
        case Qt::Key_Ampersand:
            return '7';
        case Qt::Key_Asterisk:
            return '8';
        case Qt::Key_ParenLeft:
            return '9';
        case Qt::Key_ParenRight:
            return '0';
        default:
            return 0;
    }
}
