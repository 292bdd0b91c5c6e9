// Designation parsers of the star catalogue. Each works on its own copy of the text; the
// catalogue prefixes ("tyc", "hip", "bd" ...) are matched without regard to case, variable-star
// letters with it (RR and rr are different GCVS names).
#include "StarCatalog.h"

#include "CatalogStrings.h"
#include "StarCrossIndex.h"
#include "StarFileAccess.h"
#include "TextHelpers.h"
#include "WdsCatalog.h"

#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

using starfiles::ToLowerAscii;
using starfiles::ToUpperAscii;

namespace {

constexpr std::string_view kBlanks = " \t";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The next token of s from pos: delimiters before it are skipped, and the delimiter that ends it
// is consumed, as the C library's strtok does.
std::string NextToken(const std::string& s, size_t& pos, std::string_view delimiters) {
    while (pos < s.size() && delimiters.find(s[pos]) != std::string_view::npos)
        ++pos;
    const size_t start = pos;
    while (pos < s.size() && delimiters.find(s[pos]) == std::string_view::npos)
        ++pos;
    std::string token = s.substr(start, pos - start);
    if (pos < s.size()) ++pos;
    return token;
}

// The first token (up to a blank or tab) and the rest of the text after it, white space around
// the rest removed: the constellation part of a designation.
void SplitDesignation(const std::string& text, std::string& token, std::string& rest) {
    size_t pos = 0;
    token = NextToken(text, pos, kBlanks);
    const size_t first = text.find_first_not_of(kBlanks, pos);
    if (first == std::string::npos) {
        rest.clear();
        return;
    }
    const size_t last = text.find_last_not_of(kBlanks);
    rest = text.substr(first, last - first + 1);
}

// A token of decimal digits only, at most 9 of them.
bool ParseDigits(const std::string& token, int& value) {
    if (token.empty() || token.size() > 9) return false;
    value = 0;
    for (char c : token) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Digits at pos (at most 9, the rest of the number refused); pos ends after them.
bool ParseLeadingDigits(const std::string& s, size_t& pos, int& value) {
    const size_t start = pos;
    value = 0;
    while (pos < s.size() && IsDigit(s[pos])) {
        if (pos - start == 9) return false;
        value = value * 10 + (s[pos++] - '0');
    }
    return pos > start;
}

// The catalogue number after a prefix ("hip 8102", "hip8102"): the decimal conversion of the
// rest, blanks before it allowed; 0 when the prefix differs or no positive number follows.
int CatalogNumber(const std::string& text, std::string_view prefix) {
    const std::string lower = ToLowerAscii(text);
    if (lower.compare(0, prefix.size(), prefix) != 0) return 0;
    size_t pos = lower.find_first_not_of(kBlanks, prefix.size());
    if (pos == std::string::npos) return 0;
    if (lower[pos] == '+') ++pos;
    int number = 0;
    if (!ParseLeadingDigits(lower, pos, number)) return 0;
    return number;
}

// A Durchmusterung zone token: optional sign ('+' assumed) and 0..90; the southern zones as
// 128 + zone (DmZone). -1 when it is no zone.
int ParseDmZone(const std::string& token) {
    size_t pos = 0;
    bool south = false;
    if (pos < token.size() && (token[pos] == '+' || token[pos] == '-')) south = token[pos++] == '-';
    int zone = 0;
    if (!ParseLeadingDigits(token, pos, zone) || zone > 90) return -1;
    return south ? 128 + zone : zone;
}

// The text after a Durchmusterung prefix, lower-cased; false when the prefix differs.
bool AfterPrefix(const std::string& text, std::string_view prefix, std::string& lower, size_t& pos) {
    lower = ToLowerAscii(text);
    if (lower.compare(0, prefix.size(), prefix) != 0) return false;
    pos = prefix.size();
    return true;
}

// CD and CPD: zone token, then the number up to '-', ':', blank or tab.
Tycho2Id ParseZoneNumberDesignation(const std::string& text, std::string_view prefix,
                                    Tycho2Id (*find)(int zone, int number)) {
    std::string lower;
    size_t pos = 0;
    if (!AfterPrefix(text, prefix, lower, pos)) return kNoTycho2Id;
    const int zone = ParseDmZone(NextToken(lower, pos, kBlanks));
    if (zone < 0) return kNoTycho2Id;
    const std::string numberToken = NextToken(lower, pos, "-: \t");
    size_t at = 0;
    int number = 0;
    if (!ParseLeadingDigits(numberToken, at, number) || number > INT16_MAX) return kNoTycho2Id;
    return find(zone, number);
}

// A Bayer letter typed without its superscript ("alpha Cen") where no star carries the letter
// bare: the system's component 1 (alpha1 Cen), as people mean it; without a component 1, the
// brightest component (ties to the lower superscript).
Tycho2Id FindBayerComponent(int letter, int constellation) {
    const std::vector<StarLabelEntry> components = FindStarBayerComponents(letter, constellation);
    for (const StarLabelEntry& e : components)
        if (e.BayerSuperscript == 1) return e.Id;
    if (components.size() > 1) OpenTycho2Data();
    const StarLabelEntry* best = nullptr;
    int bestMagnitude = INT_MAX;
    for (const StarLabelEntry& e : components) {
        // A star whose record cannot be read ranks after every one that can.
        const uint8_t* record = Tycho2RecordBytes(FindTycho2Record(e.Id));
        const int magnitude = record ? Tycho2RecordMagnitude(record) : INT_MAX;
        if (!best || magnitude < bestMagnitude ||
            (magnitude == bestMagnitude && e.BayerSuperscript < best->BayerSuperscript)) {
            best = &e;
            bestMagnitude = magnitude;
        }
    }
    return best ? best->Id : kNoTycho2Id;
}

}  // namespace

Tycho2Id CStarCatalog::ParseStarDesignation(const std::string& text) {
    LoadStarNameTables();
    using Parser = Tycho2Id (*)(const std::string&);
    static constexpr Parser kParsers[] = {
        FindStarByProperName, ParseBayerDesignation, ParseFlamsteedDesignation, ParseTycDesignation,
        ParseHipDesignation,  ParsePpmDesignation,   ParseSaoDesignation,       ParseHdDesignation,
        ParseBdDesignation,   ParseCdDesignation,    ParseCpdDesignation,       ParseHrDesignation,
    };
    for (Parser parse : kParsers) {
        const Tycho2Id id = parse(text);
        if (id > 0) return id;
    }
    return kNoTycho2Id;
}

Tycho2Id CStarCatalog::ParseBayerDesignation(const std::string& text) {
    std::string token;
    std::string rest;
    SplitDesignation(text, token, rest);
    token = ToLowerAscii(token);
    size_t letters = 0;
    while (letters < token.size() && IsLetter(token[letters]))
        ++letters;
    const int letter = GreekLetterOfWord(std::string_view(token).substr(0, letters));
    if (letter < 0) return kNoTycho2Id;
    size_t pos = letters;
    // SIMBAD pads the two-letter names to three with a dot ("mu.01 Sco").
    if (pos < token.size() && token[pos] == '.') ++pos;
    int superscript = 0;
    const bool superscriptTyped = pos < token.size() && IsDigit(token[pos]);
    if (superscriptTyped && !ParseLeadingDigits(token, pos, superscript)) return kNoTycho2Id;
    const int constellation = FindConstellation(rest);
    if (constellation < 0) return kNoTycho2Id;
    LoadStarNameTables();
    const Tycho2Id star = FindStarByBayer(letter, superscript, constellation);
    if (star > 0 || superscriptTyped) return star;
    return FindBayerComponent(letter, constellation);
}

Tycho2Id CStarCatalog::ParseFlamsteedDesignation(const std::string& text) {
    std::string token;
    std::string rest;
    SplitDesignation(text, token, rest);
    int number = 0;
    if (!ParseDigits(token, number)) return kNoTycho2Id;
    const int constellation = FindConstellation(rest);
    if (constellation < 0) return kNoTycho2Id;
    LoadStarNameTables();
    return FindStarByFlamsteed(number, constellation);
}

Tycho2Id CStarCatalog::ParseTycDesignation(const std::string& text) {
    std::string lower;
    size_t pos = 0;
    if (!AfterPrefix(text, "tyc", lower, pos)) return kNoTycho2Id;
    int tyc1 = 0;
    int tyc2 = 0;
    int tyc3 = 0;
    if (!ParseDigits(NextToken(lower, pos, "-: \t"), tyc1) ||
        !ParseDigits(NextToken(lower, pos, "- \t"), tyc2) ||
        !ParseDigits(NextToken(lower, pos, "- \t"), tyc3) || tyc3 == 0)
        return kNoTycho2Id;
    return MakeTycho2Id(tyc1, tyc2, tyc3);
}

Tycho2Id CStarCatalog::ParseHipDesignation(const std::string& text) {
    const int number = CatalogNumber(text, "hip");
    return number > 0 ? FindTychoByHip(number) : kNoTycho2Id;
}

Tycho2Id CStarCatalog::ParsePpmDesignation(const std::string& text) {
    const int number = CatalogNumber(text, "ppm");
    return number > 0 ? FindTychoByPpm(number) : kNoTycho2Id;
}

Tycho2Id CStarCatalog::ParseSaoDesignation(const std::string& text) {
    const int number = CatalogNumber(text, "sao");
    return number > 0 ? FindTychoBySao(number) : kNoTycho2Id;
}

Tycho2Id CStarCatalog::ParseHdDesignation(const std::string& text) {
    const int number = CatalogNumber(text, "hd");
    return number > 0 ? FindTychoByHd(number) : kNoTycho2Id;
}

Tycho2Id CStarCatalog::ParseHrDesignation(const std::string& text) {
    const int number = CatalogNumber(text, "hr");
    // HR numbers are 16-bit; a larger one would alias another star.
    if (number <= 0 || number > INT16_MAX) return kNoTycho2Id;
    return FindTychoByHr(number);
}

Tycho2Id CStarCatalog::ParseBdDesignation(const std::string& text) {
    std::string lower;
    size_t pos = 0;
    if (!AfterPrefix(text, "bd", lower, pos)) return kNoTycho2Id;
    const int zone = ParseDmZone(NextToken(lower, pos, kBlanks));
    if (zone < 0) return kNoTycho2Id;
    while (pos < lower.size() && kBlanks.find(lower[pos]) != std::string_view::npos)
        ++pos;
    int number = 0;
    if (!ParseLeadingDigits(lower, pos, number) || number > INT16_MAX) return kNoTycho2Id;
    // The text is lower-cased, so "345A" and "345a" both give the suffix 'a'.
    const char suffix = pos < lower.size() && IsLetter(lower[pos]) ? lower[pos] : ' ';
    return FindTychoByBd(zone, number, suffix);
}

Tycho2Id CStarCatalog::ParseCdDesignation(const std::string& text) {
    return ParseZoneNumberDesignation(text, "cd", FindTychoByCd);
}

Tycho2Id CStarCatalog::ParseCpdDesignation(const std::string& text) {
    return ParseZoneNumberDesignation(text, "cpd", FindTychoByCpd);
}

bool CStarCatalog::ParseBayerVariable(const std::string& text, int& constellation, int& numberCode) {
    std::string token;
    std::string rest;
    SplitDesignation(text, token, rest);
    int code = 0;
    for (int i = 0; i < kStarLetterCount && code == 0; ++i)
        if (token == StarLetterTable[static_cast<size_t>(i)]) code = i + 1;
    int number = 0;
    if (code == 0 && token.size() > 1 && token[0] == 'V' && ParseDigits(token.substr(1), number) &&
        number >= 335 && number <= 8999)
        code = number;
    if (code == 0 && token.size() == 1 && token[0] >= 'a' && token[0] <= 'z') code = token[0] + 9004;
    if (code == 0 && token.size() == 1 && token[0] >= 'A' && token[0] <= 'Z') code = token[0] + 9136;
    if (code == 0) return false;
    const int index = FindConstellation(rest);
    if (index < 0) return false;
    constellation = index + 1;
    numberCode = code;
    return true;
}

int CStarCatalog::ParseWdsDesignation(const std::string& text) {
    const std::string upper = ToUpperAscii(text);
    size_t letters = 0;
    while (letters < upper.size() && IsLetter(upper[letters]))
        ++letters;
    if (letters < 1 || letters > 3) return -1;
    size_t pos = upper.find_first_not_of(kBlanks, letters);
    if (pos == std::string::npos) return -1;
    int number = 0;
    if (!ParseLeadingDigits(upper, pos, number) || number <= 0) return -1;
    return LookupWdsName(upper.substr(0, letters), number);
}

bool CStarCatalog::ParseGscDesignation(const std::string& text, int& region, int& number) {
    size_t pos = 0;
    if (!starfiles::EqualsNoCase(NextToken(text, pos, kBlanks), "gsc")) return false;
    int r = 0;
    int n = 0;
    if (!ParseDigits(NextToken(text, pos, "-: \t"), r) || !ParseDigits(NextToken(text, pos, kBlanks), n))
        return false;
    region = r;
    number = n;
    return true;
}
