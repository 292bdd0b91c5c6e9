// Deep-sky objects by name, and the deep-sky half of the advanced object search.

#include "AstroHelpers.h"
#include "ChartCoreStrings.h"
#include "Constellation.h"
#include "DataFolderCatalogs.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyReader.h"
#include "ObserverDoc.h"
#include "StarFileAccess.h"
#include "TextHelpers.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <unordered_map>

namespace {

// Julian date of J2000, the epoch handed to the constellation test, because the records' RA and
// Dec are passed to it as stored, without precession.
constexpr double kJ2000 = 2451545.0;

// The search dialog's catalogue rows and their Sources bits, in the order of SearchIncludes.
struct SearchCatalogRow {
    const char* name;
    uint32_t source;
};
// Row i belongs to m_SearchIncludes[i] by index alone, both where the rows are offered and where
// the source mask is built. Reordering one without the other would make a switch select a
// different source.
constexpr SearchCatalogRow kSearchCatalogs[5] = {
    {"Revised NGC/IC database", kSourceNgcIc},
    {"Saguaro Astronomy Club database (SAC 7.2)", kSourceSac},
    {"Lyon-Meudon Extragalactic Database (PGC 1999)", kSourcePgc},
    {"Strasbourg-ESO Catalogue of Galactic Planetary Nebulae", kSourcePlanetaryNebulae},
    {"Globular Clusters in the Milky Way (Harris, 1997)", kSourceGlobularClusters},
};

// Plain range comparison, independent of the locale. Unlike std::isdigit it also accepts negative
// char values, which accented Windows-1252 letters have where char is signed.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Folds ASCII letters only; other bytes must be equal as they stand. An empty prefix matches every
// text, so callers have to sort out empty prefixes themselves.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
        if (a != b) return false;
    }
    return true;
}

// Number rule: a bare NGC number, with or without a final component letter, gets "NGC " in front.
std::string WithNgcPrefix(std::string name) {
    // "7000" becomes "NGC 7000" and "1234A" becomes "NGC 1234A". "M31" stays as it is because its
    // first character is no digit, and an empty name stays empty.
    bool allDigits = !name.empty();
    for (const char c : name)
        if (!IsDigit(c)) allDigits = false;
    // At least two characters are required, so a lone letter is not taken for a number with a
    // component letter.
    bool numberAndLetter = name.size() >= 2 && IsLetter(name.back());
    // The last character is left out of this loop, having already been tested as the letter;
    // everything before it must be a digit.
    for (size_t i = 0; numberAndLetter && i + 1 < name.size(); ++i)
        if (!IsDigit(name[i])) numberAndLetter = false;
    if (allDigits || numberAndLetter) name = "NGC " + name;
    return name;
}

// The words of a name for comparing common names: upper case, split at blanks and tabs, a
// constellation's genitive turned into its abbreviation (catalogues write "eta Car Nebula", people
// "eta Carinae Nebula").
std::vector<std::string> NameWords(const std::string& text) {
    // Genitive -> abbreviation, both in upper case; the tables never change.
    static const std::unordered_map<std::string, std::string> genitives = [] {
        // Built once, on the first call, and shared by later ones. Both sides are upper case
        // because finish looks a word up after raising it to upper case.
        std::unordered_map<std::string, std::string> table;
        for (int i = 0; i < kConstellationCount; ++i)
            table.emplace(starfiles::ToUpperAscii(ConstellationGenitive(i)),
                          starfiles::ToUpperAscii(ConstellationAbbreviation(i)));
        return table;
    }();
    std::vector<std::string> words;
    std::string word;
    // Ends the current word and stores it. Doing nothing for an empty word lets runs of blanks,
    // and blanks at either end, pass without producing empty entries.
    auto finish = [&words, &word] {
        if (word.empty()) return;
        word = starfiles::ToUpperAscii(std::move(word));
        // The replacement is applied to typed text and file names alike, so "eta Carinae Nebula"
        // and "eta Car Nebula" give the same word list.
        if (const auto genitive = genitives.find(word); genitive != genitives.end()) word = genitive->second;
        words.push_back(word);
        word.clear();
    };
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            finish();
        else
            word += c;
    }
    // The last word has no blank after it, so the loop has not stored it yet.
    finish();
    return words;
}

// "The Cocoon Nebula" is the Cocoon Nebula: the words of a name without a leading article.
std::vector<std::string> WithoutArticle(std::vector<std::string> words) {
    // A name consisting of "The" alone keeps its word. An empty list would count as the beginning
    // of every name in Matching.
    if (words.size() > 1 && words.front() == "THE") words.erase(words.begin());
    return words;
}

// Common names with one match per object, the first of its names in file order.
class CommonNameList {
public:
    // The object key decides, not the name: a second common name for the same object is dropped,
    // so the line met first supplies the match.
    void Add(const std::string& name, const std::string& designation, const std::string& objectKey) {
        if (std::find(m_Objects.begin(), m_Objects.end(), objectKey) != m_Objects.end()) return;
        m_Objects.push_back(objectKey);
        m_Found.push_back({name, designation});
    }
    bool Empty() const { return m_Found.empty(); }
    // Moves the matches out, so it is meant as the last call on a list.
    std::vector<CommonNameMatch> Take() { return std::move(m_Found); }

private:
    std::vector<CommonNameMatch> m_Found;
    std::vector<std::string> m_Objects;  // the search keys of the designations found
};

// The table read, and the data folders it was read from.
struct CommonNamesRead {
    // Both paths are kept with the table so that a change of either folder can be noticed and the
    // file read again.
    std::string root, cd;
    std::shared_ptr<const CDeepSkyCommonNames> table;
};

// One instance for the whole program, created at first use. It is returned by reference because
// DeepSkyCommonNames and ForgetDeepSkyCommonNames change it in place.
CommonNamesRead& CommonNamesInUse() {
    static CommonNamesRead read;
    return read;
}

// PopName.dat of the data folders; null when it cannot be read.
std::shared_ptr<const CDeepSkyCommonNames> ReadCommonNames() {
    std::vector<uint8_t> bytes;
    if (!starfiles::ReadDataFile(kDeepSkyPopularNameFile, bytes)) return nullptr;
    // The length is passed along since the bytes carry no terminating zero. The table copies what
    // it needs, so the buffer may go when this function returns.
    return std::make_shared<const CDeepSkyCommonNames>(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The designation a name is searched for in the database: the one a common name stands for, then
// the number rule.
std::string ResolvedName(const CDeepSkyCommonNames& commonNames, const std::string& name) {
    // The common name is looked up first and the number rule applied to the outcome, so a file
    // line that gives just "7000" as designation still leads to "NGC 7000".
    const std::string* designation = commonNames.DesignationOf(name);
    return WithNgcPrefix(designation ? *designation : name);
}

// The shared step of the lookups by name: resolve the name, find its record number under the given
// type, read the record. On false neither number nor record is fit for use.
bool ReadRecordByName(const std::string& name, int type, int32_t& number, DeepSkyRecord& record) {
    number = CDeepSkyReader::FindRecord(ResolveDeepSkyName(name), type);
    // A negative number means not found and must not reach ReadRecord; the short circuit sees to
    // that.
    return number >= 0 && CDeepSkyReader::ReadRecord(number, record);
}

// The search's range tests: mode 1 "at most limit", 2 "between", 3 "at least limit".
bool PassesRange(int mode, int value, int brighterOrLarger, int lower, int upper, int fainterOrSmaller,
                 bool upperIsFirst) {
    // Magnitudes fall as brightness rises, so with upperIsFirst mode 1 keeps values at or below
    // its limit: limit 900 passes 850. Sizes run the other way: without the flag, limit 300 passes
    // 420 in mode 1 and rejects 240. Mode 3 mirrors this.
    switch (mode) {
        case 1:
            return upperIsFirst ? value <= brighterOrLarger : value >= brighterOrLarger;
        // Both ends belong to the range; a lower limit above the upper one lets nothing through.
        case 2:
            return value >= lower && value <= upper;
        case 3:
            return upperIsFirst ? value >= fainterOrSmaller : value <= fainterOrSmaller;
        default:
            // Mode 0, no limit chosen, ends up here and accepts every value.
            return true;
    }
}

}  // namespace

// ---- Common names ----

CDeepSkyCommonNames::CDeepSkyCommonNames(std::string_view fileText) {
    std::istringstream file{std::string(fileText)};
    std::string line;
    while (std::getline(file, line)) {
        // A semicolon in the first column marks a line to be passed over.
        if (!line.empty() && line.front() == ';') continue;
        // The first bar separates name from designation; a further bar would stay in the
        // designation.
        const size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        Line entry;
        entry.Name = line.substr(0, bar);
        entry.Designation = line.substr(bar + 1);
        // The line end is no part of the designation (the search key would drop it anyway, but
        // the number rule looks at the name as it stands).
        while (!entry.Designation.empty() &&
               (entry.Designation.back() == '\r' || entry.Designation.back() == '\n'))
            entry.Designation.pop_back();
        // ObjectKey comes from the designation as the file has it and tells objects apart in match
        // lists. NumberedKey has the number rule applied, so that a bare "7000" can equal the
        // database name "NGC 7000" in PopularNamesOf.
        entry.ObjectKey = SearchKeyOf(entry.Designation);
        entry.NumberedKey = SearchKeyOf(WithNgcPrefix(entry.Designation));
        entry.Words = NameWords(entry.Name);
        entry.BareWords = WithoutArticle(entry.Words);
        // emplace keeps the first entry, so among names with equal keys the earliest line wins.
        // The index is taken before push_back and is therefore that of the line about to be added;
        // an index, unlike a pointer, stays valid while the vector grows.
        m_FirstLine.emplace(SearchKeyOf(entry.Name), m_Lines.size());
        m_Lines.push_back(std::move(entry));
    }
}

// Null when no line has this name. The pointer leads into the table, so the caller must keep the
// table alive while using it.
const std::string* CDeepSkyCommonNames::DesignationOf(const std::string& name) const {
    const auto found = m_FirstLine.find(SearchKeyOf(name));
    return found == m_FirstLine.end() ? nullptr : &m_Lines[found->second].Designation;
}

// Finds the same line as DesignationOf but returns the common name in the file's own spelling,
// with the same lifetime rule.
const std::string* CDeepSkyCommonNames::WrittenAs(const std::string& name) const {
    const auto found = m_FirstLine.find(SearchKeyOf(name));
    return found == m_FirstLine.end() ? nullptr : &m_Lines[found->second].Name;
}

// The common names whose words begin with the words of a text (whole: are those words), a
// leading article of either left out; for whole names, those with the article as typed when there
// are any.
std::vector<CommonNameMatch> CDeepSkyCommonNames::Matching(const std::string& text, bool whole) const {
    const std::vector<std::string> typed = NameWords(text);
    // Text of blanks alone has no words, and an empty word list would match every line.
    if (typed.empty()) return {};
    const std::vector<std::string> wanted = WithoutArticle(typed);
    // Two lists filled in a single pass: names equal to the text including its article, and names
    // equal or beginning alike once articles are dropped.
    CommonNameList asTyped, anyArticle;
    for (const Line& line : m_Lines) {
        if (whole && line.Words == typed) asTyped.Add(line.Name, line.Designation, line.ObjectKey);
        // Words are compared as units: "Cocoon Neb" does not find "Cocoon Nebula", while "Cocoon"
        // does when beginnings are wanted. The size test has to come before std::equal, which
        // would otherwise read past the end of a shorter name.
        const std::vector<std::string>& bare = line.BareWords;
        if (bare.size() < wanted.size() || (whole && bare.size() != wanted.size()) ||
            !std::equal(wanted.begin(), wanted.end(), bare.begin()))
            continue;
        anyArticle.Add(line.Name, line.Designation, line.ObjectKey);
    }
    // When beginnings are searched, asTyped is never filled, so the result is anyArticle.
    return asTyped.Empty() ? anyArticle.Take() : asTyped.Take();
}

std::vector<CommonNameMatch> CDeepSkyCommonNames::StartingWith(const std::string& text) const {
    return Matching(text, false);
}

std::vector<CommonNameMatch> CDeepSkyCommonNames::Called(const std::string& text) const {
    // A name written as typed comes before one that differs in its article ("Great Spiral" is
    // M 31, "The Great Spiral" M 81).
    return Matching(text, true);
}

std::vector<std::string> CDeepSkyCommonNames::PopularNamesOf(
    const std::vector<std::string>& objectNames) const {
    // Empty keys are left out so that they cannot match a line whose own key is empty.
    std::vector<std::string> keys;
    for (const std::string& name : objectNames)
        if (std::string key = SearchKeyOf(name); !key.empty()) keys.push_back(std::move(key));
    std::vector<std::string> popularNames;
    for (const Line& line : m_Lines) {
        if (line.Name.empty() || std::find(keys.begin(), keys.end(), line.NumberedKey) == keys.end())
            continue;
        // Lines may repeat a name for the same object; each spelling is returned once, in file
        // order.
        if (std::find(popularNames.begin(), popularNames.end(), line.Name) == popularNames.end())
            popularNames.push_back(line.Name);
    }
    return popularNames;
}

std::shared_ptr<const CDeepSkyCommonNames> DeepSkyCommonNames() {
    // An empty table stands in when the file cannot be read, so callers can dereference the result
    // without a null test.
    static const auto none = std::make_shared<const CDeepSkyCommonNames>();
    // Files in memory change between a harness's runs: read them each time.
    if (starfiles::MemoryDataFilesInUse()) {
        std::shared_ptr<const CDeepSkyCommonNames> table = ReadCommonNames();
        return table ? table : none;
    }
    CommonNamesRead& read = CommonNamesInUse();
    const char* root = GetDataPath();
    const char* cd = GetCDPath();
    // Null paths become empty strings because comparing a std::string with a null pointer is
    // undefined.
    if (!root) root = "";
    if (!cd) cd = "";
    // Reads when nothing is held or a folder has changed. A failed read leaves the table null, so
    // the next call tries again.
    if (!read.table || read.root != root || read.cd != cd) {
        read.table = ReadCommonNames();
        read.root = root;
        read.cd = cd;
    }
    return read.table ? read.table : none;
}

void ForgetDeepSkyCommonNames() {
    // Drops this cache's share only; a caller still holding the table keeps it. The next
    // DeepSkyCommonNames call reads the file afresh.
    CommonNamesInUse() = CommonNamesRead{};
}

std::string ResolveDeepSkyName(const std::string& name) {
    // The temporary shared pointer lives until the end of the full expression, and the result is a
    // string of its own, so nothing points into the table afterwards.
    return ResolvedName(*DeepSkyCommonNames(), name);
}

std::vector<std::string> DeepSkyPopularNames(const std::vector<std::string>& objectNames) {
    return DeepSkyCommonNames()->PopularNamesOf(objectNames);
}

std::vector<CommonNameMatch> FindCommonNamesStartingWith(const std::string& text) {
    return DeepSkyCommonNames()->StartingWith(text);
}

std::vector<CommonNameMatch> FindCommonNamesCalled(const std::string& text) {
    return DeepSkyCommonNames()->Called(text);
}

// ---- Lookups ----

std::vector<std::string> CDeepSkyCatalog::FindObject(const std::string& name, int& type) const {
    CDeepSkyReader reader;
    if (!reader.Open()) return {};
    int32_t number;
    DeepSkyRecord record;
    // An unknown name gives an empty list and leaves type as it was.
    if (!ReadRecordByName(name, type, number, record)) return {};
    std::vector<std::string> names = reader.GetNames(record);
    // The popular name goes behind the record's own names, so GetNameAsWritten tries those first.
    if (record.Flags & kDeepSkyHasPopularName) {
        std::string popular;
        CDeepSkyReader::GetPopularName(number, popular);
        names.push_back(popular);
    }
    // type works both ways: on entry it restricts the search, on success it becomes the type of
    // the record found.
    type = record.Type;
    return names;
}

bool CDeepSkyCatalog::FindObjectPosition(const std::string& name, int type, CObserverDoc& doc,
                                         CSolarSystem* solarSystem, double& ra, double& dec, int32_t& record,
                                         int noCorrection) const {
    DeepSkyRecord found;
    int32_t number;
    // Failure returns before any output is written, so ra, dec and record keep the caller's
    // values.
    if (!ReadRecordByName(name, type, number, found)) return false;
    ra = found.RA * kDeepSkyUnitToRad;
    dec = found.Dec * kDeepSkyUnitToRad;
    // Works on ra and dec in place, so they must already be in radians. With noCorrection set the
    // caller gets the catalogue place unchanged.
    if (!noCorrection) MeanToApparent(doc, solarSystem, ra, dec, 0);
    record = number;
    return true;
}

bool CDeepSkyCatalog::FindObjectPositionAtEpoch(const std::string& name, int type, CObserverDoc& doc,
                                                CSolarSystem* solarSystem, double jd, double& ra, double& dec,
                                                int32_t& record, int noCorrection) const {
    DeepSkyRecord found;
    int32_t number;
    if (!ReadRecordByName(name, type, number, found)) return false;
    ra = found.RA * kDeepSkyUnitToRad;
    dec = found.Dec * kDeepSkyUnitToRad;
    // The correction is made for jd, not for the date held by the document; otherwise this is the
    // same path as FindObjectPosition.
    if (!noCorrection) MeanToApparentAt(doc, solarSystem, jd, ra, dec);
    record = number;
    return true;
}

bool CDeepSkyCatalog::FindObjectDetails(const std::string& name, int type, CObserverDoc& doc,
                                        CSolarSystem* solarSystem, double& ra, double& dec,
                                        int16_t& magnitude, int32_t& majorSize, int32_t& minorSize,
                                        int16_t& positionAngle, int32_t& record, int noCorrection) const {
    DeepSkyRecord found;
    int32_t number;
    if (!ReadRecordByName(name, type, number, found)) return false;
    ra = found.RA * kDeepSkyUnitToRad;
    dec = found.Dec * kDeepSkyUnitToRad;
    if (!noCorrection) MeanToApparent(doc, solarSystem, ra, dec, 0);
    // These values are passed on as the record holds them, so magnitude may be kNoMagnitude and
    // both sizes may be 0, the marks for values not known.
    magnitude = found.Magnitude;
    majorSize = found.MajorSize;
    minorSize = found.MinorSize;
    positionAngle = found.PositionAngle;
    record = number;
    return true;
}

bool CDeepSkyCatalog::GetObjectName(const std::string& name, int& type, std::string& designation) const {
    CDeepSkyReader reader;
    if (!reader.Open()) return false;
    int32_t number;
    DeepSkyRecord record;
    if (!ReadRecordByName(name, type, number, record)) return false;
    // The reader was opened for this call, which needs it to get at the record's names; the lookup
    // itself uses static functions.
    GetDesignation(reader, record, designation);
    type = record.Type;
    return true;
}

std::string CDeepSkyCatalog::GetNameAsWritten(const std::string& name, int type) const {
    // type is a copy here, so the change FindObject makes to it does not reach the caller.
    const std::vector<std::string> names = FindObject(name, type);
    if (names.empty()) return std::string();
    // Spellings are compared by search key. The order of attempts is the object's own names, then
    // the common name from the file, then the designation made by the number rule, so "7000" can
    // come back as the database writes "NGC 7000".
    const std::string wanted = SearchKeyOf(name);
    for (const std::string& own : names)
        if (SearchKeyOf(own) == wanted) return own;
    // Held in a local variable because WrittenAs returns a pointer into the table.
    const std::shared_ptr<const CDeepSkyCommonNames> commonNames = DeepSkyCommonNames();
    if (const std::string* popular = commonNames->WrittenAs(name)) return *popular;
    // Found through the number rule: the designation it made.
    const std::string designation = SearchKeyOf(ResolvedName(*commonNames, name));
    for (const std::string& own : names)
        if (SearchKeyOf(own) == designation) return own;
    // The list is known not to be empty from the test at the top.
    return names.front();
}

// ---- Advanced search ----

void CDeepSkyCatalog::GetSearchCatalogs(std::vector<CatalogSearchSelection>& rows) const {
    // A source is searched by the records' Sources bits: one that no record carries would match
    // nothing.
    const uint32_t present = DeepSkySourcesInDatabase();
    // Rows are appended behind those already present. The last field is true for a source whose
    // bit is missing from the database.
    for (size_t i = 0; i < std::size(kSearchCatalogs); ++i)
        rows.push_back(CatalogSearchSelection{kSearchCatalogs[i].name, m_SearchIncludes[i],
                                              (present & kSearchCatalogs[i].source) == 0});
}

void CDeepSkyCatalog::SetSearchCatalogs(std::vector<CatalogSearchSelection>& rows) {
    // The dialog's list may be shorter than the switches; those without a row keep their setting.
    const size_t taken = std::min(rows.size(), m_SearchIncludes.size());
    for (size_t i = 0; i < taken; ++i)
        m_SearchIncludes[i] = rows[i].Include ? 1 : 0;
    // Takes off exactly the rows used, so whatever follows is at the front for the next reader of
    // the list.
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(taken));
}

void CDeepSkyCatalog::Search(const DeepSkySearchCriteria& criteria, std::vector<SearchResultEntry>& results,
                             CObserverDoc& doc) const {
    // With no catalogue switched on the mask stays 0 and MatchesSearch rejects each record at its
    // first test.
    uint32_t sourceMask = 0;
    for (size_t i = 0; i < std::size(kSearchCatalogs); ++i)
        if (m_SearchIncludes[i]) sourceMask |= kSearchCatalogs[i].source;

    CDeepSkyReader reader;
    if (!reader.Open()) return;
    // The whole sky: right ascension 0 to 2 pi, declination from pole to pole.
    reader.SelectZones(0, 2 * std::numbers::pi, -std::numbers::pi / 2, std::numbers::pi / 2);
    reader.Rewind();
    // Next ends the loop with null. Matches are appended to results, which is not cleared here.
    while (const DeepSkyRecord* record = reader.Next()) {
        if (!MatchesSearch(criteria, doc, reader, *record, sourceMask)) continue;
        SearchResultEntry entry;
        GetDesignation(reader, *record, entry.Name);
        // Longer names are cut to kSearchResultNameSize - 1 characters, which leaves room for a
        // terminating zero in a field of that size.
        if (entry.Name.size() >= kSearchResultNameSize) entry.Name.resize(kSearchResultNameSize - 1);
        entry.Type = record->Type;
        results.push_back(std::move(entry));
    }
}

bool CDeepSkyCatalog::MatchesSearch(const DeepSkySearchCriteria& c, CObserverDoc& doc,
                                    const CDeepSkyReader& reader, const DeepSkyRecord& record,
                                    uint32_t sourceMask) const {
    // The cheap integer tests come first.
    if ((record.Sources & sourceMask) == 0) return false;

    // Bit 0 accepts every type; otherwise bit n stands for type n, so type 7 needs 0x80. The
    // bounds 0 to 31 come first because shifting a 32-bit value by more is undefined.
    if (!(c.TypeMask & 1u) && !(record.Type >= 0 && record.Type < 32 && (c.TypeMask & (1u << record.Type))))
        return false;

    // The mark for an unknown magnitude is sorted out before any comparison, or it would be
    // measured as if it were a brightness.
    if (record.Magnitude == kNoMagnitude) {
        if (c.MagnitudeMode != 0 && !c.IncludeNoMagnitude) return false;
    } else if (record.Type == 7) {
        // Dark nebulae are not measured against the limits, only let through or not.
        if (c.MagnitudeMode != 0 && !c.IncludeDarkNebulae) return false;
    } else if (!PassesRange(c.MagnitudeMode, record.Magnitude, c.MagBrighterThan, c.MagLower, c.MagUpper,
                            c.MagFainterThan, true)) {
        return false;
    }

    // Zero in both axes means no size is known; one axis alone is enough to be measured.
    if (record.MajorSize == 0 && record.MinorSize == 0) {
        if (c.SizeMode != 0 && !c.IncludeNoSize) return false;
    } else {
        // Limits in arcminutes against sizes in arcseconds.
        const int size = std::max(record.MajorSize, record.MinorSize);
        // The longer axis counts. A limit of 5 arcminutes becomes 300, so an object of 420 by 240
        // arcseconds passes "larger than 5". The final false selects the direction for sizes.
        if (!PassesRange(c.SizeMode, size, c.SizeLargerThan * 60, c.SizeLower * 60, c.SizeUpper * 60,
                         c.SizeSmallerThan * 60, false))
            return false;
    }

    if (c.ConstellationFilter) {
        const int constellation = ConstellationFromPosition(record.RA / kDeepSkyUnitsPerDegree,
                                                            record.Dec / kDeepSkyUnitsPerDegree, kJ2000);
        // A constellation number outside the list, negative ones included, does not exclude the
        // object.
        if (constellation >= 0 && constellation < static_cast<int>(c.Constellations.size()) &&
            !c.Constellations[static_cast<size_t>(constellation)])
            return false;
    }

    if (c.PositionMode != 0) {
        // The mean place of the observer's date, radians.
        double alpha, delta;
        // The record carries the sines and cosines of its place, so they need not be computed for
        // each object.
        PrecessRADecSinCos(doc, record.SinRA, record.CosRA, record.SinDec, record.CosDec, alpha, delta, -1);
        if (!MatchesSearchPosition(c, doc.LatitudeRad(), alpha, delta)) return false;
    }

    if (c.NameFilterOn) {
        // Reading the names costs more than the number tests, so it waits until the record has
        // passed those.
        const std::vector<std::string> names = reader.GetNames(record);
        bool matched = false;
        size_t start = 0;
        // A name passes when it begins with any one piece: "NGC 70;M 3" accepts NGC 7000 as well
        // as M 31. start may equal the length after a final separator; substr allows that and
        // yields an empty piece.
        while (!matched && start <= c.NameList.size()) {
            const size_t stop = c.NameList.find_first_of(",;", start);
            const std::string piece =
                c.NameList.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
            // Empty pieces (",," or a list ending in ';') name nothing.
            if (!piece.empty())
                for (const std::string& objectName : names)
                    if (StartsWithNoCase(objectName, piece)) matched = true;
            if (stop == std::string::npos) break;
            start = stop + 1;
        }
        if (!matched) return false;
    }

    // Surface brightness is tested for type 1 alone; other types pass whatever its limits are.
    if (record.Type == 1) {
        if (record.SurfaceBrightness == kNoMagnitude) {
            if (c.SurfaceBrightnessMode != 0 && !c.IncludeNoSurfaceBrightness) return false;
        } else if (!PassesRange(c.SurfaceBrightnessMode, record.SurfaceBrightness, c.SBBrighterThan,
                                c.SBLower, c.SBUpper, c.SBFainterThan, true)) {
            return false;
        }
    }
    // The filters are joined by "and": a record gets here after passing each one that is switched
    // on.
    return true;
}
