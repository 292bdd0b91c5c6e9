#include "ColourTables.h"

#include "Format.h"
#include "Profile.h"

#include <cstdio>

namespace {

constexpr ColourRef kWhite = RGBColour(255, 255, 255);
constexpr ColourRef kBlack = RGBColour(0, 0, 0);
constexpr ColourRef kYellow = RGBColour(255, 255, 0);
constexpr ColourRef kRed = RGBColour(255, 0, 0);
constexpr ColourRef kGreen = RGBColour(0, 255, 0);
constexpr ColourRef kDarkGreen = RGBColour(0, 128, 0);
constexpr ColourRef kBlue = RGBColour(0, 0, 255);
constexpr ColourRef kCyan = RGBColour(0, 255, 255);
constexpr ColourRef kLightGrey = RGBColour(192, 192, 192);
constexpr ColourRef kGrey = RGBColour(128, 128, 128);
constexpr ColourRef kDarkGrey = RGBColour(64, 64, 64);
constexpr ColourRef kPink = RGBColour(255, 128, 128);

struct ColourRow {
    const char* name;
    int32_t kind;
    ColourEntry screen;
    ColourEntry printer;
};

constexpr ColourEntry C(ColourRef c, int32_t style = kPenSolid, int32_t width = 0) {
    return ColourEntry{0, c, style, width};
}

// Index order; the kind is filled into both entries when the tables are built.
constexpr ColourRow kRows[kColourCount] = {
    {"", 0, C(kBlack), C(kWhite)},
    {"Star symbols", 0, C(kWhite), C(kBlack)},
    {"Star labels", 0, C(kWhite), C(kBlack)},
    {"Planet symbols", 0, C(kYellow), C(kRed)},
    {"Planet labels", 0, C(kYellow), C(kRed)},
    {"Deep-sky symbols", 0, C(kGreen), C(kBlack)},
    {"Deep-sky labels", 0, C(kGreen), C(kBlack)},
    {"Sun", 0, C(kYellow), C(kRed)},
    {"Moon bright limb", 1, C(kYellow), C(kRed)},
    {"Comet symbols", 0, C(kLightGrey), C(kBlack)},
    {"Comet labels", 0, C(kLightGrey), C(kBlack)},
    {"Constellation boundaries", 1, C(kWhite, kPenDot, 1), C(kGrey, kPenDot, 1)},
    {"Constellation figures", 1, C(kYellow, kPenSolid, 1), C(kBlue, kPenSolid, 1)},
    {"Constellation names", 0, C(kRed), C(kGreen)},
    {"Horizon", 1, C(kWhite, kPenSolid, 2), C(kBlack, kPenSolid, 2)},
    {"Alt/Az grid lines", 1, C(kLightGrey, kPenSolid, 1), C(kGrey)},
    {"Alt/Az grid labels", 0, C(kLightGrey), C(kGrey)},
    {"RA/Dec grid lines", 1, C(kLightGrey), C(kGrey)},
    {"RA/Dec grid labels", 0, C(kLightGrey), C(kGrey)},
    {"Map border", 1, C(kWhite, kPenSolid, 1), C(kBlack, kPenSolid, 1)},
    {"Asteroid symbols", 0, C(kCyan), C(kBlack)},
    {"Asteroid labels", 0, C(kCyan), C(kBlack)},
    {"Track lines", 1, C(kWhite), C(kBlack)},
    {"Track marks", 1, C(kYellow), C(kBlack)},
    {"Track labels", 0, C(kYellow), C(kBlack)},
    {"Ecliptic", 1, C(kLightGrey, kPenSolid, 2), C(kBlack, kPenSolid, 2)},
    {"Scale line", 1, C(kWhite), C(kBlack)},
    {"Compass", 1, C(kWhite), C(kBlack)},
    {"Planet outlines", 0, C(kLightGrey), C(kLightGrey)},
    {"Planet features", 1, C(kGrey), C(kGrey)},
    {"Planet rings", 0, C(kGrey), C(kGrey)},
    {"Planetary satellites", 0, C(kGreen), C(kBlue)},
    {"Planetary satellite labels", 0, C(kRed), C(kRed)},
    {"Ecliptic grid lines", 1, C(kLightGrey, kPenSolid, 1), C(kGrey)},
    {"Ecliptic grid labels", 0, C(kLightGrey), C(kGrey)},
    {"Galactic equator", 1, C(kLightGrey, kPenSolid, 2), C(kBlack, kPenSolid, 2)},
    {"Galactic grid lines", 1, C(kLightGrey), C(kGrey)},
    {"Galactic grid labels", 0, C(kLightGrey), C(kGrey)},
    {"Celestial equator", 1, C(kLightGrey, kPenSolid, 2), C(kGrey, kPenSolid, 2)},
    {"Proper motion indicators", 1, C(kCyan), C(kGrey)},
    {"Earth umbra", 0, C(kGrey), C(kGrey)},
    {"Earth penumbra", 0, C(kLightGrey), C(kLightGrey)},
    {"World map coastlines", 1, C(kDarkGrey), C(kDarkGrey)},
    {"World map state boundaries", 1, C(kGrey), C(kGrey)},
    {"World map country boundaries", 1, C(kLightGrey), C(kLightGrey)},
    {"World map background", 0, C(kWhite), C(kWhite)},
    {"Eclipse centre line", 1, C(kBlue, kPenSolid, 2), C(kBlue, kPenSolid, 2)},
    {"Eclipse limits of totality", 1, C(kBlue), C(kBlue)},
    {"Eclipse limits of partiality", 1, C(kBlue), C(kBlue)},
    {"Eclipse north and south contours", 1, C(kRed), C(kRed)},
    {"World map grid lines", 1, C(kLightGrey), C(kLightGrey)},
    {"World map grid labels", 0, C(kLightGrey), C(kLightGrey)},
    {"Eclipse maximum at the horizon", 1, C(kDarkGreen), C(kDarkGreen)},
    {"Eclipse rise and set curves", 1, C(kDarkGreen), C(kDarkGreen)},
    {"Eclipse outline", 1, C(kGreen, kPenDot, 0), C(kGreen, kPenDot, 0)},
    {"World map place markers", 1, C(kBlue), C(kBlue)},
    {"World map place labels", 0, C(kBlue), C(kBlue)},
    {"User horizon", 1, C(kYellow, kPenSolid, 2), C(kRed)},
    {"Satellite track lines", 1, C(kWhite), C(kBlack)},
    {"Satellite track marks", 1, C(kYellow, kPenSolid, 1), C(kBlack)},
    {"Satellite track labels", 0, C(kYellow), C(kBlack)},
    {"Horizon fill", 0, C(kDarkGrey), C(kGreen)},
    {"Moon dark limb", 1, C(kYellow, kPenDot, 0), C(kRed, kPenDot, 0)},
    {"Planet dark belts", 0, C(kGrey), C(kGrey)},
    {"Planet bright zones", 0, C(kLightGrey), C(kLightGrey)},
    {"Great Red Spot", 0, C(kPink), C(kPink)},
    {"Moon dark side", 0, C(kDarkGrey), C(kDarkGrey)},
};

ColourTable BuildTable(bool printer) {
    ColourTable table;
    for (int i = 0; i < kColourCount; ++i) {
        table[i] = printer ? kRows[i].printer : kRows[i].screen;
        table[i].kind = kRows[i].kind;
    }
    return table;
}

// Up to `count` decimal numbers of a stored value; returns how many were read.
int ScanNumbers(const std::string& text, int* values, int count) {
    int read = 0;
    const char* p = text.c_str();
    while (read < count) {
        int consumed = 0;
        if (std::sscanf(p, "%d%n", &values[read], &consumed) != 1) break;
        p += consumed;
        ++read;
    }
    return read;
}

std::string Key(const char* prefix, int index) {
    return StrFormat("%s%d", prefix, index);
}

}  // namespace

const char* ColourName(int index) {
    return index >= 0 && index < kColourCount ? kRows[index].name : "";
}

const char* SkyColourName(int index) {
    static constexpr const char* kNames[kSkyColourCount] = {"Night sky", "Twilight sky", "Day sky"};
    return index >= 0 && index < kSkyColourCount ? kNames[index] : "";
}

const ColourTable& DefaultScreenColours() {
    static const ColourTable table = BuildTable(false);
    return table;
}

const ColourTable& DefaultPrinterColours() {
    static const ColourTable table = BuildTable(true);
    return table;
}

SkyColourTable DefaultSkyColours() {
    return {kBlack, RGBColour(0, 0, 128), kBlue};
}

CustomColourTable DefaultCustomColours() {
    CustomColourTable custom;
    custom.fill(kWhite);
    return custom;
}

PaletteTable BuildChartPalette() {
    PaletteTable palette{};
    for (int k = 0; k < 128; ++k)
        palette[k] = RGBColour(2 * k, 2 * k, 2 * k);
    for (int k = 0; k < 16; ++k) {
        palette[128 + k] = RGBColour(16 * k, 16 * k, 255);
        palette[144 + k] = RGBColour(255, 255, 16 * k);
        palette[160 + k] = RGBColour(255, 16 * k, 0);
    }
    return palette;
}

ColourEntry ParseColourEntry(const std::string& text, const ColourEntry& start) {
    int v[5] = {RedOf(start.colour), GreenOf(start.colour), BlueOf(start.colour), start.penStyle,
                start.penWidth};
    ScanNumbers(text, v, 5);
    ColourEntry entry = start;
    entry.colour = RGBColour(v[0], v[1], v[2]);
    // A style or width no pen can have keeps the one the entry had.
    if (v[3] >= kPenSolid && v[3] <= kPenDashDotDot) entry.penStyle = v[3];
    if (v[4] >= 0) entry.penWidth = v[4];
    return entry;
}

ColourRef ParseColourRef(const std::string& text, ColourRef start) {
    int v[3] = {RedOf(start), GreenOf(start), BlueOf(start)};
    ScanNumbers(text, v, 3);
    return RGBColour(v[0], v[1], v[2]);
}

std::string FormatColourEntry(const ColourEntry& e) {
    return StrFormat("%1d %1d %1d %1d %1d", RedOf(e.colour), GreenOf(e.colour), BlueOf(e.colour), e.penStyle,
                     e.penWidth);
}

std::string FormatColourRef(ColourRef c) {
    return StrFormat("%1d %1d %1d", RedOf(c), GreenOf(c), BlueOf(c));
}

void LoadColourTable(const char* section, const ColourTable& defaults, ColourTable& table) {
    for (int i = 0; i < kColourCount; ++i) {
        const std::string value = GetProfileString(section, Key("Colour", i));
        table[i] = value.empty() ? defaults[i] : ParseColourEntry(value, defaults[i]);
        table[i].kind = defaults[i].kind;
    }
}

void SaveColourTable(const char* section, const ColourTable& table) {
    for (int i = 0; i < kColourCount; ++i)
        WriteProfileString(section, Key("Colour", i), FormatColourEntry(table[i]));
}

void LoadSkyColours(SkyColourTable& sky) {
    const SkyColourTable defaults = DefaultSkyColours();
    for (int i = 0; i < kSkyColourCount; ++i) {
        const std::string value = GetProfileString("SkyColour", Key("Colour", i));
        sky[i] = value.empty() ? defaults[i] : ParseColourRef(value, defaults[i]);
    }
}

void SaveSkyColours(const SkyColourTable& sky) {
    for (int i = 0; i < kSkyColourCount; ++i)
        WriteProfileString("SkyColour", Key("Colour", i), FormatColourRef(sky[i]));
}

void LoadCustomColours(CustomColourTable& custom) {
    for (int i = 0; i < kCustomColourCount; ++i) {
        const std::string value = GetProfileString("CustomColour", Key("Colour", i));
        custom[i] = value.empty() ? kWhite : ParseColourRef(value, kWhite);
    }
}

void SaveCustomColours(const CustomColourTable& custom) {
    for (int i = 0; i < kCustomColourCount; ++i)
        WriteProfileString("CustomColour", Key("Colour", i), FormatColourRef(custom[i]));
}
