// The font tables of the chart and the logical-font record they hold.
//
// A screen table and a printer table of 29 font slots. The screen uses slots 3 to 28; slots 0 to 2
// are the printed page's title, key and notes. The height of a table entry is the size in points
// (positive); whoever makes a font from it converts it to device units with FontHeightForDevice.
//
// Profile: "ScreenFonts" Font0..Font25 hold slots 3..28 and "PrinterFonts" Font0..Font28 slots
// 0..28, each as thirteen decimal numbers separated by single blanks (height, width, escapement,
// orientation, weight, italic, underline, strike-out, character set, output precision, clip
// precision, quality, pitch and family), with the face name under FaceName<n>. A non-empty Font
// value replaces the whole record: the numbers it holds are taken in order and the fields it does
// not reach are zero, output precision 4 and quality 2. An empty face name gives the slot's
// default face.
//
// LogFont is also the 60-byte font record of the map settings file and the annotations:
//   0 int32 height  4 int32 width  8 int32 escapement  12 int32 orientation  16 int32 weight
//   20 u8 italic  21 u8 underline  22 u8 strike-out  23 u8 character set  24 u8 output precision
//   25 u8 clip precision  26 u8 quality  27 u8 pitch and family  28 char[32] face, NUL-terminated
#pragma once

#include <array>
#include <cstdint>
#include <string>

class CBinaryReader;
class CBinaryWriter;

struct LogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;  // 0 any, 400 normal, 700 bold
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;  // 0 ANSI, 2 symbol
    uint8_t outPrecision = 4;
    uint8_t clipPrecision = 0;
    uint8_t quality = 2;
    uint8_t pitchAndFamily = 0;  // low bits pitch (1 fixed, 2 variable), high nibble family
    std::string faceName;        // Windows-1252, at most 31 bytes
    bool operator==(const LogFont&) const = default;
};

inline constexpr size_t kLogFontRecordSize = 60;
inline constexpr size_t kLogFontFaceSize = 32;
inline constexpr int kFontSlotCount = 29;
inline constexpr int kFirstScreenFontSlot = 3;
inline constexpr uint8_t kSymbolCharSet = 2;
inline constexpr uint8_t kFixedPitch = 0x01;
inline constexpr uint8_t kVariablePitch = 0x02;
inline constexpr uint8_t kFamilyRoman = 0x10;
inline constexpr uint8_t kFamilySwiss = 0x20;
inline constexpr uint8_t kFamilyModern = 0x30;

using FontTable = std::array<LogFont, kFontSlotCount>;

// The font roles: the slot of each entry, named after the text it sets. Whoever takes an entry for
// the text it sets takes it by this name.
enum FontSlot : int {
    kFontPrintTitle = 0,
    kFontPrintKey,
    kFontPrintNotes,
    kFontConstellationNames,
    kFontAltAzGridLabels,
    kFontRADecGridLabels,
    kFontStarNames,
    kFontStarFlamsteed,
    kFontStarBayer,  // the symbol face: Greek letters
    kFontDeepSkyLabels,
    kFontCometLabels,  // 10
    kFontAsteroidLabels,
    kFontTrackLabels,
    kFontPlanetNames,
    kFontMapScale,
    kFontCompass,
    kFontVariableStarLabels,
    kFontMessageText,
    kFontMessageTitle,
    kFontPlanetarySatelliteLabels,
    kFontEclipticGridLabels,  // 20
    kFontGalacticGridLabels,
    kFontEclipseLineLabels,
    kFontWorldGridLabels,
    kFontWorldPlaceNames,
    kFontReportText,
    kFontSatelliteTrackLabels,
    kFontDoubleStarLabels,
    kFontObservationNotes,  // 28
};

// The name shown in the font dialogs.
const char* FontSlotName(int slot);

// The defaults; the screen table's slots 0 to 2 are left as empty records. The face names of the
// text and symbol faces come from the program's strings 1073 to 1075.
FontTable DefaultScreenFonts();
FontTable DefaultPrinterFonts();

// A point size to the height of a font on a device: -(points x dpiY / 72), the division truncating.
int FontHeightForDevice(int points, int dpiY);

// The thirteen numbers of a profile value, and back.
LogFont ParseLogFont(const std::string& numbers, const std::string& faceName);
std::string FormatLogFontNumbers(const LogFont& font);

// Profile sections: "ScreenFonts" (slots 3-28) and "PrinterFonts" (slots 0-28).
void LoadScreenFonts(FontTable& fonts);
void LoadPrinterFonts(FontTable& fonts);
void SaveScreenFonts(const FontTable& fonts);
void SavePrinterFonts(const FontTable& fonts);

// The 60-byte record; reading throws CFileFormatError when the record is cut short.
LogFont ReadLogFont(CBinaryReader& reader);
void WriteLogFont(CBinaryWriter& writer, const LogFont& font);
