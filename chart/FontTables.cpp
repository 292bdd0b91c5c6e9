#include "FontTables.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Codec.h"
#include "Format.h"
#include "Profile.h"
#include "StringTable.h"

#include <cstdio>

namespace {

constexpr uint8_t kSwiss = kFamilySwiss | kVariablePitch;  // 0x22
constexpr uint8_t kRoman = kFamilyRoman | kVariablePitch;  // 0x12

enum Face { kNoFace, kTextFace1, kTextFace2, kSymbolFace };

struct FontSpec {
    int points;
    uint8_t pitchAndFamily;
    bool italic = false;
    int weight = 0;
    Face face = kNoFace;
    uint8_t charSet = 0;
};

struct FontRow {
    const char* name;
    FontSpec screen;
    FontSpec printer;
};

constexpr FontSpec kNone{0, 0};
constexpr FontSpec Swiss(int pt, Face face = kNoFace) {
    return {pt, kSwiss, false, 0, face};
}
constexpr FontSpec Roman(int pt, bool italic = false, Face face = kNoFace) {
    return {pt, kRoman, italic, 0, face};
}
constexpr FontSpec kSymbol{10, kVariablePitch, false, 0, kSymbolFace, kSymbolCharSet};

constexpr FontRow kRows[kFontSlotCount] = {
    {"Printed map title", kNone, {16, kRoman, true, 700, kTextFace1}},
    {"Printed map key", kNone, Swiss(10, kTextFace1)},
    {"Printed map notes", kNone, {8, kSwiss, true, 0, kTextFace1}},
    {"Constellation names", Roman(12, true), Roman(12, true)},
    {"Alt/Az grid labels", Swiss(8), Swiss(8)},
    {"RA/Dec grid labels", Swiss(8), Swiss(8)},
    {"Star proper names", Swiss(10), Swiss(10)},
    {"Star Flamsteed numbers", Swiss(6), Swiss(8)},
    {"Star Bayer letters", kSymbol, kSymbol},
    {"Deep-sky catalogue numbers", Swiss(8), Swiss(6)},
    {"Comet labels", Swiss(8), Swiss(10)},
    {"Asteroid labels", Swiss(8), Swiss(10)},
    {"Track labels", Swiss(8, kTextFace1), Swiss(10, kTextFace1)},
    {"Planet names", Swiss(10), Swiss(10)},
    {"Map scale", Swiss(12), Swiss(12)},
    {"Compass", Roman(12, true), Roman(12, true)},
    {"Variable star labels", Swiss(8), Swiss(8)},
    {"Message box text", Swiss(10, kTextFace1), Swiss(10, kTextFace1)},
    {"Message box title", Roman(12, false, kTextFace2), Roman(12, false, kTextFace2)},
    {"Planetary satellite labels", Swiss(6), Swiss(6)},
    {"Ecliptic grid labels", Swiss(8), Swiss(8)},
    {"Galactic grid labels", Swiss(8), Swiss(8)},
    {"Eclipse line labels", Swiss(8), Swiss(8)},
    {"World map grid labels", Swiss(8), Swiss(8)},
    {"World map place names", Swiss(8), Swiss(8)},
    {"Report text", {8, kFixedPitch}, {8, kFixedPitch}},
    {"Satellite track labels", Swiss(8, kTextFace1), Swiss(10, kTextFace1)},
    {"Double star labels", Swiss(8), Swiss(8)},
    {"Observation notes", Swiss(10), kNone},
};

std::string FaceName(Face face) {
    switch (face) {
        case kTextFace1:
            return LoadResString(1074);
        case kTextFace2:
            return LoadResString(1075);
        case kSymbolFace:
            return LoadResString(1073);
        case kNoFace:
            break;
    }
    return std::string();
}

LogFont MakeFont(const FontSpec& fontSpec) {
    LogFont font;
    font.height = fontSpec.points;
    font.weight = fontSpec.weight;
    font.italic = fontSpec.italic ? 1 : 0;
    font.charSet = fontSpec.charSet;
    font.pitchAndFamily = fontSpec.pitchAndFamily;
    font.faceName = FaceName(fontSpec.face);
    return font;
}

std::string CutFace(std::string face) {
    if (face.size() > kLogFontFaceSize - 1) face.resize(kLogFontFaceSize - 1);
    return face;
}

void LoadFonts(const char* section, int firstSlot, FontTable& fonts, const FontTable& defaults) {
    for (int slot = firstSlot; slot < kFontSlotCount; ++slot) {
        const int n = slot - firstSlot;
        const std::string numbers = GetProfileString(section, StrFormat("Font%d", n));
        const std::string face = Utf8ToCp1252(GetProfileString(section, StrFormat("FaceName%d", n)));
        LogFont font = numbers.empty() ? defaults[slot] : ParseLogFont(numbers, std::string());
        font.faceName = face.empty() ? defaults[slot].faceName : CutFace(face);
        fonts[slot] = font;
    }
}

void SaveFonts(const char* section, int firstSlot, const FontTable& fonts) {
    for (int slot = firstSlot; slot < kFontSlotCount; ++slot) {
        const int n = slot - firstSlot;
        WriteProfileString(section, StrFormat("Font%d", n), FormatLogFontNumbers(fonts[slot]));
        WriteProfileString(section, StrFormat("FaceName%d", n), Cp1252ToUtf8(fonts[slot].faceName));
    }
}

}  // namespace

const char* FontSlotName(int slot) {
    return slot >= 0 && slot < kFontSlotCount ? kRows[slot].name : "";
}

FontTable DefaultScreenFonts() {
    FontTable fonts;
    for (int slot = kFirstScreenFontSlot; slot < kFontSlotCount; ++slot)
        fonts[slot] = MakeFont(kRows[slot].screen);
    return fonts;
}

FontTable DefaultPrinterFonts() {
    FontTable fonts;
    for (int slot = 0; slot < kFontSlotCount; ++slot)
        fonts[slot] = MakeFont(kRows[slot].printer);
    return fonts;
}

int FontHeightForDevice(int points, int dpiY) {
    return -(points * dpiY / 72);
}

LogFont ParseLogFont(const std::string& numbers, const std::string& faceName) {
    int v[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 2, 0};
    const char* p = numbers.c_str();
    for (int i = 0; i < 13; ++i) {
        int consumed = 0;
        if (std::sscanf(p, "%d%n", &v[i], &consumed) != 1) break;
        p += consumed;
    }
    LogFont font;
    font.height = v[0];
    font.width = v[1];
    font.escapement = v[2];
    font.orientation = v[3];
    font.weight = v[4];
    font.italic = static_cast<uint8_t>(v[5]);
    font.underline = static_cast<uint8_t>(v[6]);
    font.strikeOut = static_cast<uint8_t>(v[7]);
    font.charSet = static_cast<uint8_t>(v[8]);
    font.outPrecision = static_cast<uint8_t>(v[9]);
    font.clipPrecision = static_cast<uint8_t>(v[10]);
    font.quality = static_cast<uint8_t>(v[11]);
    font.pitchAndFamily = static_cast<uint8_t>(v[12]);
    font.faceName = CutFace(faceName);
    return font;
}

std::string FormatLogFontNumbers(const LogFont& f) {
    return StrFormat("%d %d %d %d %d %d %d %d %d %d %d %d %d", f.height, f.width, f.escapement, f.orientation,
                     f.weight, f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision,
                     f.quality, f.pitchAndFamily);
}

void LoadScreenFonts(FontTable& fonts) {
    LoadFonts("ScreenFonts", kFirstScreenFontSlot, fonts, DefaultScreenFonts());
}

void LoadPrinterFonts(FontTable& fonts) {
    LoadFonts("PrinterFonts", 0, fonts, DefaultPrinterFonts());
}

void SaveScreenFonts(const FontTable& fonts) {
    SaveFonts("ScreenFonts", kFirstScreenFontSlot, fonts);
}

void SavePrinterFonts(const FontTable& fonts) {
    SaveFonts("PrinterFonts", 0, fonts);
}

LogFont ReadLogFont(CBinaryReader& reader) {
    reader.Require(kLogFontRecordSize);
    LogFont font;
    font.height = reader.ReadI32();
    font.width = reader.ReadI32();
    font.escapement = reader.ReadI32();
    font.orientation = reader.ReadI32();
    font.weight = reader.ReadI32();
    font.italic = reader.ReadU8();
    font.underline = reader.ReadU8();
    font.strikeOut = reader.ReadU8();
    font.charSet = reader.ReadU8();
    font.outPrecision = reader.ReadU8();
    font.clipPrecision = reader.ReadU8();
    font.quality = reader.ReadU8();
    font.pitchAndFamily = reader.ReadU8();
    font.faceName = reader.ReadFixedString(kLogFontFaceSize);
    return font;
}

void WriteLogFont(CBinaryWriter& writer, const LogFont& f) {
    writer.WriteI32(f.height);
    writer.WriteI32(f.width);
    writer.WriteI32(f.escapement);
    writer.WriteI32(f.orientation);
    writer.WriteI32(f.weight);
    writer.WriteU8(f.italic);
    writer.WriteU8(f.underline);
    writer.WriteU8(f.strikeOut);
    writer.WriteU8(f.charSet);
    writer.WriteU8(f.outPrecision);
    writer.WriteU8(f.clipPrecision);
    writer.WriteU8(f.quality);
    writer.WriteU8(f.pitchAndFamily);
    writer.WriteFixedString(f.faceName, kLogFontFaceSize);
}
