#include "ObjectResolver.h"

#include "AsteroidCatalog.h"
#include "ChartCoreStrings.h"
#include "CometCatalog.h"
#include "Constellation.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyDetails.h"
#include "ObjectTypes.h"
#include "ObserverDoc.h"
#include "QuickCatalog.h"
#include "SolarSystem.h"
#include "StarCatalog.h"
#include "StarFileAccess.h"
#include "StarInfo.h"
#include "StringTable.h"
#include "TextHelpers.h"
#include "Tycho2Catalog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int Normalised(int type) {
    return type == 9999 ? 0 : type;
}

bool EqualsNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return i == a.size() && b[i] == '\0';
}

// A place-list entry's name and place, for comets and asteroids alike.
template <class Place>
bool PlaceAt(const std::vector<Place>& places, int index, double& ra, double& dec) {
    if (index < 0 || static_cast<size_t>(index) >= places.size()) return false;
    const Place& p = places[static_cast<size_t>(index)];
    ra = p.ra;
    dec = p.dec;
    return true;
}

// The name of a place-list entry as its catalogue writes it; `otherwise` for an index out of range.
template <class Place>
std::string PlaceName(const std::vector<Place>& places, int index, const std::string& otherwise) {
    if (index < 0 || static_cast<size_t>(index) >= places.size()) return otherwise;
    const Place& p = places[static_cast<size_t>(index)];
    return std::string(p.name, strnlen(p.name, sizeof(p.name)));
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return text.size() >= n && starfiles::EqualsNoCase(text.substr(0, n), prefix);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Catalogues that people name in full and the deep-sky database files under a short prefix.
struct CatalogueName {
    const char* whole;
    const char* prefix;
};
constexpr CatalogueName kCatalogueNames[] = {
    {"Messier", "M"},     {"Caldwell", "C"},   {"Collinder", "Cr"}, {"Melotte", "Mel"},
    {"Barnard", "B"},     {"Trumpler", "Tr"},  {"Ruprecht", "Ru"},  {"Stock", "St"},
    {"Cederblad", "Ced"}, {"Sharpless", "Sh"}, {"Hickson", "HCG"},  {"van den Bergh", "vdB"},
};

// "Caldwell 14" as the catalogue files it, "C 14": a catalogue's whole name, then its number.
// Empty when the text is no such name.
std::string CatalogueShortForm(const std::string& text) {
    for (const CatalogueName& catalogue : kCatalogueNames) {
        if (!StartsWithNoCase(text, catalogue.whole)) continue;
        size_t at = std::strlen(catalogue.whole);
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        if (at < text.size() && text[at] >= '0' && text[at] <= '9')
            return std::string(catalogue.prefix) + " " + text.substr(at);
    }
    return std::string();
}

// The name without a leading "The" and the blanks after it, in upper case.
std::string NameKeyWithoutArticle(const std::string& name) {
    size_t at = 0;
    if (StartsWithNoCase(name, "the") && name.size() > 3 && IsBlank(name[3])) {
        at = 3;
        while (at < name.size() && IsBlank(name[at]))
            ++at;
        if (at == name.size()) at = 0;
    }
    return starfiles::ToUpperAscii(name.substr(at));
}

// The proper name of a star that a typed name stands for when it is not written as the star file
// writes it: with or without a leading "The" ("Garnet Star" for "The Garnet Star"), or longer than
// the file's name field, which cut the name ("Hind's Crimson Star" for "Hind's Crimson St").
// Empty when no star has such a name.
std::string StoredStarName(const std::string& text) {
    const std::string wanted = NameKeyWithoutArticle(text);
    const std::vector<std::string> names = StarProperNames();
    for (const std::string& stored : names)
        if (NameKeyWithoutArticle(stored) == wanted) return stored;
    for (const std::string& stored : names) {
        if (stored.size() + 1 < kStarNameFieldSize) continue;
        const std::string key = NameKeyWithoutArticle(stored);
        if (wanted.size() > key.size() && wanted.compare(0, key.size(), key) == 0) return stored;
    }
    return std::string();
}

// Whether a designation finds the star of a filled record: the same Tycho-2 record.
bool NamesStar(const std::string& designation, const StarInfo& star, CObserverDoc& observer,
               CSolarSystem* solarSystem) {
    StarInfo found;
    return FindStarInfo(designation, found, observer, solarSystem) && found.HasTycho &&
           found.Tycho2Index == star.Tycho2Index;
}

// The designation under which the program names a star elsewhere and which finds that star alone:
// its display name ("alpha Pegasi"), else the first of its designations that does ("HIP 12345");
// never the proper name it shares with other stars. Empty when none finds it.
std::string DesignationOfStar(const StarInfo& star, const std::string& properName, CObserverDoc& observer,
                              CSolarSystem* solarSystem) {
    std::vector<std::string> candidates = StarInfoDesignations(star);
    candidates.insert(candidates.begin(), StarInfoDisplayName(star));
    for (const std::string& candidate : candidates) {
        if (candidate.empty() || starfiles::EqualsNoCase(candidate, properName)) continue;
        if (NamesStar(candidate, star, observer, solarSystem)) return candidate;
    }
    return std::string();
}

// The summary fields a comet's or asteroid's information record gives.
void SmallBodySummary(const SmallBodyInfo& info, ObjectSummary& summary) {
    summary.RA = info.ra;
    summary.Dec = info.dec;
    summary.Constellation = static_cast<int16_t>(info.constellation);
    summary.Magnitude = info.magnitude;
    summary.MajorSize = summary.MinorSize = 0;
    summary.SurfaceBrightness = 9999;
    summary.Rise = info.rise;
    summary.Transit = info.transit;
    summary.Set = info.set;
}

}  // namespace

bool IsStarType(int type) {
    return type == 8 || type == 103 || type == 104;
}

int FindConstellationByName(const std::string& text) {
    for (int i = 0; i < kConstellationCount; ++i) {
        if (EqualsNoCase(text, ConstellationAbbreviation(i))) return i;
        if (static_cast<size_t>(i) < ConstellationNames.size() &&
            !ConstellationNames[static_cast<size_t>(i)].empty() &&
            EqualsNoCase(text, ConstellationNames[static_cast<size_t>(i)].c_str()))
            return i;
    }
    return -1;
}

CObjectResolver::CObjectResolver(CObserverDoc& observer, CSolarSystem& solarSystem, CDeepSkyCatalog& deepSky,
                                 CDataCatalogSet& dataCatalogs, CQuickCatalog& quickCatalog,
                                 CAsteroidCatalog& asteroids, CCometCatalog& comets)
    : m_Observer(observer),
      m_SolarSystem(solarSystem),
      m_DeepSky(deepSky),
      m_DataCatalogs(dataCatalogs),
      m_QuickCatalog(quickCatalog),
      m_Asteroids(asteroids),
      m_Comets(comets) {}

// ---- Catalogue objects ----

CatalogObjectHit CObjectResolver::FindCatalogObject(const std::string& name, int type, bool j2000) const {
    type = Normalised(type);
    CatalogObjectHit hit;
    const int noCorrection = j2000 ? 1 : 0;
    if (m_DeepSky.FindObjectPosition(name, type, m_Observer, &m_SolarSystem, hit.RA, hit.Dec, hit.Record,
                                     noCorrection)) {
        hit.From = CatalogObjectHit::DeepSky;
        return hit;
    }
    if (m_DataCatalogs.FindObjectPosition(name, type, m_Observer, &m_SolarSystem, hit.RA, hit.Dec,
                                          hit.Catalog, hit.Offset, noCorrection)) {
        hit.From = CatalogObjectHit::DataCatalog;
        return hit;
    }
    if (m_QuickCatalog.FindObjectPosition(name, m_Observer, &m_SolarSystem, hit.RA, hit.Dec, hit.Index,
                                          noCorrection)) {
        // The quick catalog's lookup knows no type: a wanted type is checked on the entry.
        QuickCatalogObjectInfo info;
        if (type == 0 || (m_QuickCatalog.GetObjectInfoAt(hit.Index, m_Observer, &m_SolarSystem, info) &&
                          info.Type == type)) {
            hit.From = CatalogObjectHit::QuickCatalog;
            return hit;
        }
    }
    return CatalogObjectHit{};
}

bool CObjectResolver::FindObjectPosition(const std::string& name, int type, double& ra, double& dec,
                                         bool j2000) const {
    const CatalogObjectHit hit = FindCatalogObject(name, type, j2000);
    if (hit.From == CatalogObjectHit::None) return false;
    ra = hit.RA;
    dec = hit.Dec;
    return true;
}

bool CObjectResolver::FindObjectPositionAtEpoch(const std::string& name, int type, double jd, double& ra,
                                                double& dec, bool j2000) const {
    type = Normalised(type);
    const int noCorrection = j2000 ? 1 : 0;
    int32_t record = 0, offset = 0;
    int catalog = 0, index = 0;
    return m_DeepSky.FindObjectPositionAtEpoch(name, type, m_Observer, &m_SolarSystem, jd, ra, dec, record,
                                               noCorrection) ||
           m_DataCatalogs.FindObjectPositionAtEpoch(name, type, m_Observer, &m_SolarSystem, jd, ra, dec,
                                                    catalog, offset, noCorrection) ||
           m_QuickCatalog.FindObjectPositionAtEpoch(name, m_Observer, &m_SolarSystem, jd, ra, dec, index,
                                                    noCorrection);
}

bool CObjectResolver::FindObjectData(const std::string& name, int type, double& ra, double& dec,
                                     int16_t& magnitude, int32_t& majorSize, int32_t& minorSize,
                                     int16_t& positionAngle, bool j2000) const {
    type = Normalised(type);
    const int noCorrection = j2000 ? 1 : 0;
    int32_t record = 0, offset = 0;
    int catalog = 0, index = 0;
    return m_DeepSky.FindObjectDetails(name, type, m_Observer, &m_SolarSystem, ra, dec, magnitude, majorSize,
                                       minorSize, positionAngle, record, noCorrection) ||
           m_DataCatalogs.FindObjectDetails(name, type, m_Observer, &m_SolarSystem, ra, dec, magnitude,
                                            majorSize, minorSize, positionAngle, catalog, offset,
                                            noCorrection) ||
           m_QuickCatalog.FindObjectDetails(name, m_Observer, &m_SolarSystem, ra, dec, magnitude, majorSize,
                                            minorSize, positionAngle, index, noCorrection);
}

// ---- Stars ----

bool CObjectResolver::FindStarPosition(const std::string& name, double& ra, double& dec, bool j2000) const {
    return CStarCatalog::FindStarPosition(name, m_Observer, &m_SolarSystem, ra, dec, j2000);
}

bool CObjectResolver::FindStarPositionAtEpoch(const std::string& name, double jd, double& ra, double& dec,
                                              bool j2000) const {
    return CStarCatalog::FindStarPositionAtEpoch(name, m_Observer, &m_SolarSystem, jd, ra, dec, j2000);
}

// ---- Any object ----

bool CObjectResolver::GetObjectPosition(const std::string& name, int type, double& ra, double& dec) const {
    type = Normalised(type);
    if (IsStarType(type) && FindStarPosition(name, ra, dec, false)) return true;
    switch (type) {
        case 100: {
            const int body = CSolarSystem::BodyIndexFromName(name.c_str());
            if (body < 0) return false;
            m_SolarSystem.GetTopocentricRADec(body, ra, dec);
            return true;
        }
        case 101:
            return PlaceAt(m_Comets.Places(), m_Comets.FindByName(name), ra, dec);
        case 102:
            return PlaceAt(m_Asteroids.Places(), m_Asteroids.FindByName(name), ra, dec);
        default:
            return FindObjectPosition(name, type, ra, dec, false);
    }
}

bool CObjectResolver::IdentifyObjectName(const std::string& name, int& type) const {
    const int filter = Normalised(type);
    if (CSolarSystem::BodyIndexFromName(name.c_str()) >= 0) {
        type = 100;
        return true;
    }
    int found = filter;
    if (!m_DeepSky.FindObject(name, found).empty()) {
        type = found;
        return true;
    }
    double ra = 0, dec = 0;
    if (FindStarPosition(name, ra, dec, true)) {
        type = 8;
        return true;
    }
    std::string stored;
    found = filter;
    if (m_DataCatalogs.FindObject(name, found, stored)) {
        type = found;
        return true;
    }
    found = filter;
    if (m_QuickCatalog.FindObject(name, stored, found)) {
        type = found;
        return true;
    }
    if (m_Asteroids.FindByName(name) >= 0) {
        type = 102;
        return true;
    }
    if (m_Comets.FindByName(name) >= 0) {
        type = 101;
        return true;
    }
    return false;
}

std::string CObjectResolver::GetDisplayName(const std::string& name, int& type) const {
    type = Normalised(type);
    std::string text;
    if (IsStarType(type)) {
        if (GetStarDisplayName(name, text, m_Observer, &m_SolarSystem)) return text;
        int found = type;
        if (m_DataCatalogs.FindObject(name, found, text)) return text;
        if (m_QuickCatalog.FindObject(name, text, found)) return text;
        return name;
    }
    if (type == 101 || type == 102) return name;
    int found = type;
    if (m_DeepSky.GetObjectName(name, found, text)) {
        type = found;
        return text;
    }
    return name;
}

std::vector<std::string> CObjectResolver::GetAlternativeNames(const std::string& name, int& type) const {
    type = Normalised(type);
    if (IsStarType(type)) {
        std::vector<std::string> names = GetStarDesignations(name, m_Observer, &m_SolarSystem);
        if (!names.empty()) return names;
        std::string stored;
        int found = type;
        if (m_DataCatalogs.FindObject(name, found, stored)) return {stored};
        if (m_QuickCatalog.FindObject(name, stored, found)) return {stored};
        return {name};
    }
    if (type == 100 || type == 101 || type == 102) return {name};
    // Deep-sky kinds: the database's names only; the data catalogs are never asked.
    int found = type;
    std::vector<std::string> names = m_DeepSky.FindObject(name, found);
    if (names.empty()) return {name};
    type = found;
    return names;
}

std::string CObjectResolver::GetNameAsWritten(const std::string& name, int type) const {
    type = Normalised(type);
    const std::string wanted = SearchKeyOf(name);
    if (IsStarType(type)) {
        // The star's designation that the name is; a name the star finder reads in some other
        // way ("alpha Ori" for "alp Ori") stays as given.
        const std::vector<std::string> designations = GetStarDesignations(name, m_Observer, &m_SolarSystem);
        for (const std::string& designation : designations)
            if (SearchKeyOf(designation) == wanted) return designation;
        if (!designations.empty()) return name;
        // A star the star finder does not know goes to the catalogues, as its position does.
    }
    switch (type) {
        case kObjectPlanet: {
            const int body = CSolarSystem::BodyIndexFromName(name.c_str());
            return body < 0 ? name : LoadResString(kBodyNameStringBase + body);
        }
        case kObjectComet:
            return PlaceName(m_Comets.Places(), m_Comets.FindByName(name), name);
        case kObjectAsteroid:
            return PlaceName(m_Asteroids.Places(), m_Asteroids.FindByName(name), name);
        default:
            break;
    }
    // The catalogues in the order of FindCatalogObject.
    std::string written = m_DeepSky.GetNameAsWritten(name, type);
    if (!written.empty()) return written;
    int found = type;
    if (m_DataCatalogs.FindObject(name, found, written)) return written;
    found = type;
    if (m_QuickCatalog.FindObject(name, written, found) && (type == 0 || found == type)) return written;
    return name;
}

// ---- Summaries ----

namespace {

// What the deep-sky database's and both user catalogues' object records give a summary alike: all
// but the sizes.
template <class Info>
void FillCatalogSummary(const Info& info, ObjectSummary& summary) {
    summary.RA = info.RAApparent;
    summary.Dec = info.DecApparent;
    summary.Constellation = info.Constellation;
    summary.Magnitude = info.Magnitude;
    summary.SurfaceBrightness = info.SurfaceBrightness;
    summary.Rise = info.Rise;
    summary.Transit = info.Transit;
    summary.Set = info.Set;
}

}  // namespace

bool CObjectResolver::GetStarSummary(ObjectSummary& summary) const {
    StarInfo info;
    if (!FindStarInfo(summary.Name, info, m_Observer, &m_SolarSystem)) return false;
    summary.RA = info.RA / kRadToCentiArcsec;
    summary.Dec = info.Dec / kRadToCentiArcsec;
    summary.Constellation = info.Constellation;
    if (info.HasHipparcos)
        summary.Magnitude = info.Hipparcos.VMagnitude;
    else if (info.HasTycho)
        summary.Magnitude = info.Tycho2Entry.Magnitude;
    else if (info.Kind == kStarKindGsc && !info.GscEntries.empty())
        summary.Magnitude = info.GscEntries.front().Magnitude;
    else
        summary.Magnitude = 9999;
    summary.MajorSize = summary.MinorSize = 0;
    summary.SurfaceBrightness = 9999;
    summary.Rise = info.Rise;
    summary.Transit = info.Transit;
    summary.Set = info.Set;
    return true;
}

bool CObjectResolver::GetObjectSummary(ObjectSummary& summary) const {
    const CatalogObjectHit hit = FindCatalogObject(summary.Name, summary.Type, false);
    switch (hit.From) {
        case CatalogObjectHit::DeepSky: {
            DeepSkyObjectInfo info;
            if (!m_DeepSky.GetObjectInfo(hit.Record, m_Observer, &m_SolarSystem, info)) return false;
            FillCatalogSummary(info, summary);
            summary.MajorSize = info.MajorSize;
            summary.MinorSize = info.MinorSize;
            return true;
        }
        case CatalogObjectHit::DataCatalog: {
            DataCatalogObjectInfo info;
            if (!m_DataCatalogs.GetObjectInfoAt(hit.Catalog, hit.Offset, m_Observer, &m_SolarSystem, info))
                return false;
            FillCatalogSummary(info, summary);
            // The catalog's sizes are unsigned 16-bit fields.
            summary.MajorSize = static_cast<uint16_t>(info.MajorSize);
            summary.MinorSize = static_cast<uint16_t>(info.MinorSize);
            return true;
        }
        case CatalogObjectHit::QuickCatalog: {
            QuickCatalogObjectInfo info;
            if (!m_QuickCatalog.GetObjectInfoAt(hit.Index, m_Observer, &m_SolarSystem, info)) return false;
            FillCatalogSummary(info, summary);
            summary.MajorSize = info.MajorSize;
            summary.MinorSize = info.MinorSize;
            return true;
        }
        case CatalogObjectHit::None:
            break;
    }
    return false;
}

bool CObjectResolver::GetPlanetSummary(int body, ObjectSummary& summary) const {
    if (body < 0 || body >= kBodyCount) return false;
    PlanetInfo info;
    m_SolarSystem.FillInfo(body, m_Observer, info);
    summary.RA = info.ra;
    summary.Dec = info.dec;
    summary.Constellation = info.constellation == 255 ? -1 : info.constellation;
    summary.Magnitude = static_cast<int16_t>(info.magnitude);
    // Diameters from the semi-diameters (arcseconds); a polar semi-diameter of 0 is a round disc.
    const double polar = info.polarSD != 0 ? info.polarSD : info.equatorialSD;
    summary.MajorSize = static_cast<int32_t>(2 * info.equatorialSD);
    summary.MinorSize = static_cast<int32_t>(2 * polar);
    summary.SurfaceBrightness = 9999;
    summary.Rise = info.rise;
    summary.Transit = info.transit;
    summary.Set = info.set;
    return true;
}

bool CObjectResolver::GetAsteroidSummary(int index, ObjectSummary& summary) const {
    SmallBodyInfo info;
    if (!m_Asteroids.FillInfo(index, m_Observer, &m_SolarSystem, info)) return false;
    SmallBodySummary(info, summary);
    return true;
}

bool CObjectResolver::GetCometSummary(int index, ObjectSummary& summary) const {
    SmallBodyInfo info;
    if (!m_Comets.FillInfo(index, m_Observer, &m_SolarSystem, info)) return false;
    SmallBodySummary(info, summary);
    return true;
}

// ---- The search box ----

std::vector<CommonNameMatch> CObjectResolver::StarsCalled(const std::string& name) const {
    const std::vector<Tycho2Id> ids = FindStarsByProperName(name);
    if (ids.size() < 2) return {};
    std::vector<CommonNameMatch> stars;
    for (const Tycho2Id id : ids) {
        StarInfo star;
        if (!FillStarInfoFromTychoId(id, star, m_Observer, &m_SolarSystem)) continue;
        std::string written;
        if (!GetStarProperName(id, written)) written = name;
        std::string designation = DesignationOfStar(star, written, m_Observer, &m_SolarSystem);
        if (!designation.empty()) stars.push_back({std::move(written), std::move(designation)});
    }
    // A star that cannot be read is no choice; one left is what the name alone finds.
    if (stars.size() < 2) return {};
    return stars;
}

namespace {

// The common names that place a catalogue object, one per object (two designations of one record
// are one choice), and the place of the first.
std::vector<CommonNameMatch> PlacedChoices(const CObjectResolver& resolver,
                                           std::vector<CommonNameMatch> matches, double& ra, double& dec) {
    std::vector<CommonNameMatch> choices;
    std::vector<int32_t> records;
    for (CommonNameMatch& match : matches) {
        const CatalogObjectHit hit = resolver.FindCatalogObject(match.Designation, 0, false);
        if (hit.From == CatalogObjectHit::None) continue;
        if (hit.From == CatalogObjectHit::DeepSky) {
            if (std::find(records.begin(), records.end(), hit.Record) != records.end()) continue;
            records.push_back(hit.Record);
        }
        if (choices.empty()) {
            ra = hit.RA;
            dec = hit.Dec;
        }
        choices.push_back(std::move(match));
    }
    return choices;
}

}  // namespace

SearchBoxTarget CObjectResolver::ResolveSearchText(const std::string& text) const {
    SearchBoxTarget target;
    if (text.empty()) return target;
    if ((target.Index = CSolarSystem::BodyIndexFromName(text.c_str())) >= 0) {
        target.What = SearchBoxTarget::Planet;
        return target;
    }
    if ((target.Index = FindConstellationByName(text)) >= 0) {
        target.What = SearchBoxTarget::Constellation;
        return target;
    }
    if ((target.Index = m_Asteroids.FindByName(text)) >= 0) {
        target.What = SearchBoxTarget::Asteroid;
        return target;
    }
    if ((target.Index = m_Comets.FindByName(text)) >= 0) {
        target.What = SearchBoxTarget::Comet;
        return target;
    }
    target.Index = -1;
    // A common name that several objects carry ("Double Cluster": NGC 869 and NGC 884) is theirs
    // to choose from, as the start of several names is: the catalogue's own lookup takes the first.
    double calledRA = 0, calledDec = 0;
    std::vector<CommonNameMatch> called =
        PlacedChoices(*this, FindCommonNamesCalled(text), calledRA, calledDec);
    if (called.size() > 1) {
        target.What = SearchBoxTarget::SeveralObjects;
        target.Choices = std::move(called);
        return target;
    }
    if (FindObjectPosition(text, 0, target.RA, target.Dec, false)) {
        target.What = SearchBoxTarget::CatalogObject;
        return target;
    }
    // A proper name that several stars carry ("Markab") is theirs to choose from: the star file's
    // lookup takes the first.
    if (std::vector<CommonNameMatch> stars = StarsCalled(text); !stars.empty()) {
        target.What = SearchBoxTarget::SeveralObjects;
        target.Choices = std::move(stars);
        return target;
    }
    if (FindStarPosition(text, target.RA, target.Dec, false)) {
        target.What = SearchBoxTarget::Star;
        return target;
    }
    // The whole name written otherwise than the sources write it: a common name without its
    // leading "The" (or with one it has not), a catalogue named in full ("Caldwell 14" for "C 14"),
    // a star's proper name with or without its "The" or longer than the star file's name field.
    if (called.size() == 1) {
        target.What = SearchBoxTarget::CatalogObject;
        target.Name = std::move(called.front().Name);
        target.RA = calledRA;
        target.Dec = calledDec;
        return target;
    }
    if (std::string prefixed = CatalogueShortForm(text);
        !prefixed.empty() && FindObjectPosition(prefixed, 0, target.RA, target.Dec, false)) {
        target.What = SearchBoxTarget::CatalogObject;
        target.Name = std::move(prefixed);
        return target;
    }
    if (std::string stored = StoredStarName(text); !stored.empty()) {
        if (std::vector<CommonNameMatch> stars = StarsCalled(stored); !stars.empty()) {
            target.What = SearchBoxTarget::SeveralObjects;
            target.Choices = std::move(stars);
            return target;
        }
        if (FindStarPosition(stored, target.RA, target.Dec, false)) {
            target.What = SearchBoxTarget::Star;
            target.Name = std::move(stored);
            return target;
        }
    }
    // Common names as people write them short ("omega Cen" for "omega Cen Cluster"): tried only
    // when no source knows the text itself, so an exact name always wins over a longer one.
    target.Choices = PlacedChoices(*this, FindCommonNamesStartingWith(text), target.RA, target.Dec);
    if (target.Choices.size() == 1) {
        target.What = SearchBoxTarget::CatalogObject;
        target.Name = std::move(target.Choices.front().Name);
        target.Choices.clear();
    } else if (target.Choices.size() > 1) {
        target.What = SearchBoxTarget::SeveralObjects;
        target.RA = target.Dec = 0;
    }
    return target;
}
