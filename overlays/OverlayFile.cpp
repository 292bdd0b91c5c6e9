#include "OverlayFile.h"

#include "AstroHelpers.h"
#include "MapProjection.h"

#include <strings.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

constexpr size_t kTitleLine = 1023;
// An overlay line is read in pieces of at most this many characters.
constexpr size_t kOverlayPiece = 1022;
// A draw goes in steps of at most this much right ascension (radians, about one degree).
constexpr double kDrawStepRad = 0.017;
constexpr double kJ2000 = 2451545.0;
// Besselian and Julian epochs to Julian dates.
constexpr double kB1950 = 2433282.4235, kTropicalYear = 365.2421988, kJulianYear = 365.25;

// Plain loops rather than the string searches: overlay files are parsed again at every recompute.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    size_t first = 0, last = s.size();
    while (first < last && IsSpace(s[first]))
        ++first;
    while (last > first && IsSpace(s[last - 1]))
        --last;
    return s.substr(first, last - first);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The first word (up to a blank or tab) and what follows it.
std::string_view FirstWord(std::string_view s, std::string_view& rest) {
    size_t start = 0;
    while (start < s.size() && IsBlank(s[start]))
        ++start;
    size_t end = start;
    while (end < s.size() && !IsBlank(s[end]))
        ++end;
    rest = s.substr(end);
    return s.substr(start, end - start);
}

std::vector<std::string_view> SplitCommas(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = s.find(',', start);
        parts.push_back(
            Trim(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

// Plain decimals ("12", "-3.25") of at most 15 significant digits: the digits as an integer and a
// power of ten, both exact doubles, so one division gives the correctly rounded value (Clinger's
// fast path). False for anything else, which from_chars then reads.
bool ReadPlainDecimal(std::string_view token, double& value) {
    size_t i = 0;
    const bool negative = token[0] == '-';
    if (negative) ++i;
    uint64_t digits = 0;
    int count = 0, fraction = 0;
    bool point = false, any = false;
    for (; i < token.size(); ++i) {
        const unsigned d = static_cast<unsigned char>(token[i]) - '0';
        if (d <= 9) {
            any = true;
            fraction += point;
            if (digits == 0 && d == 0) continue;
            if (++count > 15) return false;
            digits = digits * 10 + d;
        } else if (token[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!any || fraction > 22) return false;
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double v = static_cast<double>(digits) / kPowers[fraction];
    value = negative ? -v : v;
    return true;
}

// A whole token as a finite number, in the C locale whatever the user's (an optional leading
// plus sign is allowed).
bool ReadNumber(std::string_view token, double& value) {
    if (token.empty() || IsSpace(token.front()) || IsSpace(token.back())) token = Trim(token);
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    if (token.empty()) return false;
    if (ReadPlainDecimal(token, value)) return true;
    double v = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), v);
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// A number read as an integer (its fraction dropped), within the range of an int.
bool ReadInteger(std::string_view token, int& value) {
    double v = 0;
    if (!ReadNumber(token, v) || std::fabs(v) > 2.0e9) return false;
    value = static_cast<int>(v);
    return true;
}

// "a", "a b" or "a b c": the whole units of the first two and the decimal last one, as a number
// of the first unit. (Scanned in place: overlay files are read again at every recompute.)
bool ReadSexagesimal(std::string_view text, double& value) {
    double v[3] = {};
    int count = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (true) {
        while (i < n && IsSpace(text[i]))
            ++i;
        if (i == n) break;
        const size_t start = i;
        while (i < n && !IsSpace(text[i]))
            ++i;
        if (count == 3 || !ReadNumber(text.substr(start, i - start), v[count])) return false;
        ++count;
    }
    switch (count) {
        case 1:
            value = v[0];
            return true;
        case 2:
            value = std::trunc(v[0]) + v[1] / 60.0;
            return true;
        case 3:
            value = std::trunc(v[0]) + std::trunc(v[1]) / 60.0 + v[2] / 3600.0;
            return true;
        default:
            return false;
    }
}

bool IsFinite(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

struct BuiltInColour {
    const char* name;
    ColourRef colour;
};
constexpr BuiltInColour kBuiltInColours[] = {
    {"black", RGBColour(0, 0, 0)},        {"white", RGBColour(255, 255, 255)},
    {"red", RGBColour(255, 0, 0)},        {"dkred", RGBColour(128, 0, 0)},
    {"green", RGBColour(0, 255, 0)},      {"dkgreen", RGBColour(0, 128, 0)},
    {"blue", RGBColour(0, 0, 255)},       {"dkblue", RGBColour(0, 0, 128)},
    {"yellow", RGBColour(255, 255, 0)},   {"dkyellow", RGBColour(128, 128, 0)},
    {"cyan", RGBColour(0, 255, 255)},     {"dkcyan", RGBColour(0, 128, 128)},
    {"magenta", RGBColour(255, 0, 255)},  {"dkmagenta", RGBColour(128, 0, 128)},
    {"grey", RGBColour(128, 128, 128)},   {"gray", RGBColour(128, 128, 128)},
    {"dkgrey", RGBColour(64, 64, 64)},    {"dkgray", RGBColour(64, 64, 64)},
    {"ltgrey", RGBColour(192, 192, 192)}, {"ltgray", RGBColour(192, 192, 192)},
};

std::string FileTitle(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

// A piece read as one line: its line end (and the CR of a Windows line end) removed.
std::string_view StripLineEnd(std::string_view piece) {
    if (!piece.empty() && piece.back() == '\n') piece.remove_suffix(1);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    return piece;
}

}  // namespace

FileLoad LoadOverlayTitle(const std::string& path, std::string& title) {
    std::string text;
    const FileLoad load = ReadUserFileText(path, text);
    if (!load.Read()) return load;
    // Lines are read in pieces of at most 1023 characters, as the file format has always been read.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        const size_t length =
            std::min((end == std::string::npos ? text.size() : end + 1) - start, kTitleLine);
        std::string line = text.substr(start, length);
        start += length;
        // A piece read as a C string ends at a NUL.
        line.resize(std::min(line.size(), line.find('\0')));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        std::string_view rest;
        const std::string_view word = FirstWord(line, rest);
        if (EqualsNoCase(word, "title"))
            title = std::string(Trim(rest));
        else
            title = FileTitle(path);
        break;
    }
    return load;
}

bool ReadOverlayTitle(const std::string& path, std::string& title) {
    return LoadOverlayTitle(path, title).Read();
}

bool OverlayBuiltInColour(std::string_view name, ColourRef& colour) {
    const std::string key = Lower(Trim(name));
    for (const BuiltInColour& c : kBuiltInColours)
        if (key == c.name) {
            colour = c.colour;
            return true;
        }
    return false;
}

// ---- The set ----

COverlaySet::COverlaySet(const std::vector<ExternalFileEntry>& list) {
    for (const ExternalFileEntry& e : list)
        Entries.push_back({e.path, e.title, e.LevelLow, e.LevelHigh, false});
}

COverlaySet::~COverlaySet() = default;

void COverlaySet::ClearParsed() {
    Items.clear();
    Texts.clear();
    ColourDefs.clear();
    FontDefs.clear();
    LineDefs.clear();
}

void COverlaySet::SetViewLevel(int level) {
    for (OverlayEntry& e : Entries)
        if (e.LevelLow != -1 && e.LevelHigh != -1) e.active = e.LevelLow <= level && level <= e.LevelHigh;
}

void COverlaySet::SetProjection(const CMapProjection& projection) {
    m_Plane.emplace(projection);
    m_Clip.emplace(m_Plane->Window());
    // No line is open until the first move.
    m_Clip->MoveTo(0, 0, false);
    m_LastRA = m_LastDec = 0;
}

void COverlaySet::Compute(CObserverDoc& observer, CSolarSystem* /*solarSystem*/,
                          const CMapProjection& projection) {
    // Whatever the caller did before, a computation starts from nothing: the items are parsed
    // anew for this field.
    ClearParsed();
    SetProjection(projection);
    for (const OverlayEntry& e : Entries)
        if (e.active) ParseFile(e.path, observer);
}

void COverlaySet::StartFile() {
    m_Epoch = kJ2000;
    m_Precess = false;
}

void COverlaySet::ParseFile(const std::string& path, CObserverDoc& observer) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    StartFile();
    char buffer[kOverlayPiece + 1];
    while (std::fgets(buffer, sizeof buffer, file))
        ParseLine(StripLineEnd(std::string_view(buffer, std::strlen(buffer))), observer);
    std::fclose(file);
}

void COverlaySet::ParseText(std::string_view text, CObserverDoc& observer) {
    StartFile();
    // The same pieces as a file read line by line gives.
    while (!text.empty()) {
        size_t length = std::min(text.size(), kOverlayPiece);
        const size_t newline = text.substr(0, length).find('\n');
        if (newline != std::string_view::npos) length = newline + 1;
        std::string_view piece = text.substr(0, length);
        // A NUL ends what a line read as a C string holds.
        piece = piece.substr(0, piece.find('\0'));
        ParseLine(StripLineEnd(piece), observer);
        text.remove_prefix(length);
    }
}

bool COverlaySet::ProjectPoint(double ra, double dec, double& x, double& y) const {
    if (!m_Plane) {
        x = y = 0;
        return false;
    }
    const SkyPlanePoint p = m_Plane->ProjectRADec(ra, dec);
    x = p.X;
    y = p.Y;
    // The centre's antipode has no place on the plane.
    return IsFinite(p.X, p.Y) && m_Plane->InView(p);
}

void COverlaySet::SetEpoch(double jd) {
    if (jd == kJ2000) {
        m_Precess = false;
        return;
    }
    m_Precess = true;
    m_Epoch = jd;
}

void COverlaySet::FillSelectionList(std::vector<CatalogLevelRow>& rows) const {
    for (const OverlayEntry& e : Entries) {
        CatalogLevelRow row;
        row.Name = e.title;
        row.LevelLow = e.LevelLow;
        row.LevelHigh = e.LevelHigh;
        row.Enabled = e.active ? 1 : 0;
        row.Kind = 0;
        rows.push_back(row);
    }
}

void COverlaySet::TakeSelection(std::vector<CatalogLevelRow>& rows) {
    size_t taken = 0;
    for (OverlayEntry& e : Entries) {
        if (taken >= rows.size()) break;
        const CatalogLevelRow& row = rows[taken++];
        e.LevelLow = row.LevelLow;
        e.LevelHigh = row.LevelHigh;
        e.active = row.Enabled != 0;
    }
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(taken));
}

// ---- Lines ----

bool COverlaySet::ReadPosition(std::string_view raText, std::string_view decText, CObserverDoc& observer,
                               double& ra, double& dec) const {
    double hours = 0, degrees = 0;
    if (!ReadSexagesimal(Trim(raText), hours)) return false;
    std::string_view d = Trim(decText);
    double sign = 1;
    if (!d.empty() && (d.front() == '-' || d.front() == '+')) {
        // The sign belongs to the whole value: "-0 30" is half a degree south.
        if (d.front() == '-') sign = -1;
        d.remove_prefix(1);
    }
    if (!ReadSexagesimal(d, degrees)) return false;
    ra = hours * std::numbers::pi / 12.0;
    dec = sign * degrees * std::numbers::pi / 180.0;
    if (m_Precess) PrecessRADecAt(m_Epoch, observer, ra, dec, 1);
    return std::isfinite(ra) && std::isfinite(dec);
}

ColourRef COverlaySet::ColourByName(std::string_view name, ColourRef fallback) const {
    ColourRef colour = fallback;
    if (OverlayBuiltInColour(name, colour)) return colour;
    const std::string key = Lower(Trim(name));
    for (const auto& [defined, value] : ColourDefs)
        if (defined == key) return value;
    return fallback;
}

void COverlaySet::ParseLine(std::string_view line, CObserverDoc& observer) {
    if (line.empty() || line.front() == ';' || !m_Plane) return;
    std::string_view args;
    const std::string keyword = Lower(FirstWord(line, args));
    if (keyword == "move" || keyword == "draw") {
        const size_t comma = args.find(',');
        if (comma == std::string_view::npos) return;
        double ra = 0, dec = 0;
        if (!ReadPosition(args.substr(0, comma), args.substr(comma + 1), observer, ra, dec)) return;
        if (keyword == "move")
            MoveTo(ra, dec);
        else
            DrawTo(ra, dec);
    } else if (keyword == "text") {
        const size_t first = args.find(',');
        const size_t second = first == std::string_view::npos ? first : args.find(',', first + 1);
        if (second == std::string_view::npos) return;
        double ra = 0, dec = 0;
        if (!ReadPosition(args.substr(0, first), args.substr(first + 1, second - first - 1), observer, ra,
                          dec))
            return;
        double x = 0, y = 0;
        if (!ProjectPoint(ra, dec, x, y)) return;
        Items.push_back({x, y, kOverlayText, static_cast<int32_t>(Texts.size())});
        Texts.emplace_back(Trim(args.substr(second + 1)));
    } else if (keyword == "epoch") {
        std::string_view rest;
        const std::string_view token = FirstWord(args, rest);
        if (token.empty()) return;
        double year = 0;
        const char kind = token.front();
        if ((kind != 'B' && kind != 'b' && kind != 'J' && kind != 'j') || !ReadNumber(token.substr(1), year))
            return;
        const bool besselian = kind == 'B' || kind == 'b';
        SetEpoch(besselian ? (year - 1950.0) * kTropicalYear + kB1950
                           : (year - 2000.0) * kJulianYear + kJ2000);
    } else if (keyword == "define") {
        std::string_view rest;
        const std::string what = Lower(FirstWord(args, rest));
        std::string_view values;
        const std::string name = Lower(FirstWord(rest, values));
        if (name.empty()) return;
        const std::vector<std::string_view> parts = SplitCommas(values);
        if (what == "colour" || what == "color") {
            int rgb[3] = {};
            if (parts.size() < 3) return;
            for (int i = 0; i < 3; ++i)
                if (!ReadInteger(parts[static_cast<size_t>(i)], rgb[i])) return;
            for (int& c : rgb)
                c = std::clamp(c, 0, 255);
            ColourDefs.emplace_back(name, RGBColour(rgb[0], rgb[1], rgb[2]));
        } else if (what == "font") {
            // The face and the size at least; the face may hold blanks.
            if (parts.size() < 2 || parts[0].empty()) return;
            OverlayFontDef font;
            font.name = name;
            font.face = std::string(parts[0]);
            if (!ReadInteger(parts[1], font.size)) return;
            if (parts.size() > 2 && !parts[2].empty() && !ReadInteger(parts[2], font.bold)) return;
            if (parts.size() > 3 && !parts[3].empty() && !ReadInteger(parts[3], font.italic)) return;
            if (parts.size() > 4) font.screen = ColourByName(parts[4], font.screen);
            if (parts.size() > 5) font.printer = ColourByName(parts[5], font.printer);
            FontDefs.push_back(font);
        } else if (what == "line") {
            OverlayLineDef pen;
            pen.name = name;
            const std::string style = parts.empty() ? std::string() : Lower(parts[0]);
            static const char* const kStyles[] = {"solid", "dash", "dot", "dashdot", "dashdotdot"};
            for (int i = 0; i < 5; ++i)
                if (style == kStyles[i]) pen.style = i;
            if (parts.size() > 1 && !parts[1].empty()) {
                if (!ReadInteger(parts[1], pen.width)) return;
                pen.width = std::max(pen.width, 0);
            }
            if (parts.size() > 2) pen.screen = ColourByName(parts[2], pen.screen);
            if (parts.size() > 3) pen.printer = ColourByName(parts[3], pen.printer);
            LineDefs.push_back(pen);
        }
    } else if (keyword == "select") {
        std::string_view rest;
        const std::string what = Lower(FirstWord(args, rest));
        if (what == "font" || what == "line") {
            std::string_view ignored;
            const std::string name = Lower(FirstWord(rest, ignored));
            if (what == "font") {
                for (size_t i = 0; i < FontDefs.size(); ++i)
                    if (FontDefs[i].name == name) {
                        Items.push_back({0, 0, kOverlayFont, static_cast<int32_t>(i)});
                        break;
                    }
            } else {
                for (size_t i = 0; i < LineDefs.size(); ++i)
                    if (LineDefs[i].name == name) {
                        Items.push_back({0, 0, kOverlayPen, static_cast<int32_t>(i)});
                        break;
                    }
            }
        } else if (what == "textalign") {
            const std::vector<std::string_view> parts = SplitCommas(rest);
            const std::string h = Lower(parts[0]);
            const std::string v = parts.size() > 1 ? Lower(parts[1]) : std::string();
            const int horizontal = h == "left" ? kAlignStart : h == "right" ? kAlignEnd : kAlignCentre;
            const int vertical = v == "top" ? kAlignStart : v == "bottom" ? kAlignEnd : kAlignCentre;
            Items.push_back({0, 0, kOverlayAlign, horizontal * 16 + vertical});
        }
    }
}

void COverlaySet::MoveTo(double ra, double dec) {
    AddPointItem(ra, dec, false);
    m_LastRA = ra;
    m_LastDec = dec;
}

void COverlaySet::DrawTo(double ra, double dec) {
    // The short way round in right ascension; declination follows linearly.
    const double dRA = std::remainder(ra - m_LastRA, 2.0 * std::numbers::pi);
    const double dDec = dec - m_LastDec;
    const int steps = static_cast<int>(std::fabs(dRA) / kDrawStepRad + 1.0);
    for (int i = 1; i <= steps; ++i)
        AddPointItem(m_LastRA + dRA * i / steps, m_LastDec + dDec * i / steps, true);
    m_LastRA = ra;
    m_LastDec = dec;
}

void COverlaySet::AddPointItem(double ra, double dec, bool draw) {
    const SkyPlanePoint p = m_Plane->ProjectRADec(ra, dec);
    // A point without a place on the plane (the antipode) is never clipped against.
    const bool finite = IsFinite(p.X, p.Y);
    const bool inFront = finite && p.InFront();
    if (!draw) {
        if (finite) Items.push_back({p.X, p.Y, kOverlayMove, 0});
        m_Clip->MoveTo(p.X, p.Y, inFront);
        return;
    }
    // A segment counts when both its ends are in front of the observer: it is drawn over its part
    // inside the window, also when both ends lie outside it.
    m_Clip->LineTo(p.X, p.Y, inFront, [this](double x, double y, int pen) {
        if (pen == 0) {
            // The run starts where the last move already stands.
            if (!Items.empty() && Items.back().code == kOverlayMove && Items.back().x == x &&
                Items.back().y == y)
                return;
            Items.push_back({x, y, kOverlayMove, 0});
        } else {
            Items.push_back({x, y, kOverlayDraw, 0});
        }
    });
}
