/*
 * Turns the names of a target list into points on a chart's projection plane and answers questions
 * about those points. LoadCache supplies places by name, from the cache file or by looking up each
 * list entry, and Compute filters and projects them into m_Entries, which the getters,
 * GetDistances and ListVisible then read. Compute works only while Active is set and Computed is
 * clear, so SetLevel has to switch the catalogue on first, and Invalidate has to come before a
 * recompute for another field.
 */
#include "TargetListCatalog.h"

#include "AstroHelpers.h"
#include "Constellation.h"
#include "DeepSkyLayer.h"
#include "MapProjection.h"
#include "ObjectTypes.h"
#include "Profile.h"
#include "TargetList.h"
#include "TextHelpers.h"

#include <cmath>

namespace {
constexpr const char* kSection = "TargetList";
constexpr double kJ2000Epoch = 2451545.0;
constexpr double kRadToDeg = 57.295779513082320877;

std::string CutName(const std::string& text) {
    return text.substr(0, std::min(text.size(), kVisibleObjectTextLength));
}
}  // namespace

CTargetListCatalog::CTargetListCatalog() {
    LevelLow = GetProfileInt(kSection, "CatLevelLow", -1);
    LevelHigh = GetProfileInt(kSection, "CatLevelHigh", -1);
}

// Only the level range is kept between sessions; Active starts false and waits for SetLevel.
void CTargetListCatalog::SaveSettings() const {
    WriteProfileInt(kSection, "CatLevelLow", LevelLow);
    WriteProfileInt(kSection, "CatLevelHigh", LevelHigh);
}

void CTargetListCatalog::SetLevel(int level) {
    if (LevelLow == -1 || LevelHigh == -1) return;
    // Both ends count: with a range of 3 to 6, level 6 is on and level 7 is off.
    Active = level >= LevelLow && level <= LevelHigh;
}

void CTargetListCatalog::Invalidate() {
    m_Entries.clear();
    Computed = false;
}

bool CTargetListCatalog::LoadCache(CTargetList& list, CTargetLookup& lookup,
                                   std::vector<TargetCacheRecord>& records) {
    records.clear();
    if (list.GetPath().empty()) return false;
    const std::string path = CTargetList::CachePath(list.GetPath());
    // A cache that reads well is taken as it is, without consulting the list's entries or the
    // lookup.
    if (ReadTargetCache(path, records)) return true;

    // Missing, unreadable or of a newer version: built again from the list. The places are
    // the mean J2000 ones; a chart corrects them itself where that shows.
    records.clear();
    std::string name;
    int type = 0, day = 0, month = 0, year = 0;
    bool observed = false;
    for (bool more = list.GetFirst(name, type, observed, day, month, year); more;
         more = list.GetNext(name, type, observed, day, month, year)) {
        // Type 0 matches any object in FindObjectData and also opens the star fallback below.
        if (type == 9999) type = 0;
        if (type == 100 || type == 101 || type == 102) continue;  // moving bodies
        TargetCacheRecord r;
        // Only the stored name is cut to 31 characters; the lookups below use the full one.
        r.Name = name.substr(0, std::min<size_t>(name.size(), 31));
        r.Type = static_cast<int16_t>(type);
        r.Observed = observed ? 1 : 0;
        bool found = false;
        // A star found here keeps the record's default magnitude and sizes, since this lookup
        // fills in only the place.
        if (type == 8 || type == 103 || type == 104) found = lookup.FindStarPosition(name, r.RA, r.Dec);
        if (!found)
            found = lookup.FindObjectData(name, type, r.RA, r.Dec, r.Magnitude, r.Size1, r.Size2,
                                          r.PositionAngle);
        // A target of unknown type is placed as the search box places a bare name: a catalogue
        // object first, then a star.
        if (!found && type == 0) found = lookup.FindStarPosition(name, r.RA, r.Dec);
        // A NaN place would pass the rejecting comparisons in Compute, as each of them is false
        // for NaN.
        if (found && std::isfinite(r.RA) && std::isfinite(r.Dec)) records.push_back(std::move(r));
    }
    // A cache that cannot be written costs only time at the next compute. A list whose file could
    // not be read is not that file's: its places would stand for the file's targets later.
    if (!list.FileNotRead()) WriteTargetCache(path, records);
    return true;
}

void CTargetListCatalog::Compute(CTargetList& list, CTargetLookup& lookup, CObserverDoc& observer,
                                 CSolarSystem* solarSystem, const CMapProjection& projection) {
    if (Computed || !Active) return;
    const double ra0 = projection.m_RA2000, dec0 = projection.m_Dec2000;
    const double radius = projection.m_CoverRadius;
    const double cosR = std::cos(radius);
    const double sinRA0 = std::sin(ra0), cosRA0 = std::cos(ra0);
    const double sinDec0 = std::sin(dec0), cosDec0 = std::cos(dec0);
    double raLow = 0, raHigh = 0, decLow = 0, decHigh = 0;
    int wrap = 0;
    projection.GetRADecWindowAt(ra0, dec0, raLow, raHigh, wrap, decLow, decHigh);

    std::vector<TargetCacheRecord> records;
    // On failure Computed stays false, so the next call tries again.
    if (!LoadCache(list, lookup, records)) return;
    m_Entries.clear();
    for (const TargetCacheRecord& r : records) {
        // The coordinate window discards most distant targets cheaply, before any trigonometry.
        if (r.Dec < decLow || r.Dec > decHigh) continue;
        // With wrap the window crosses 0h and raLow exceeds raHigh: for 6.1 to 0.2 radians, 6.2
        // and 0.1 stay while 3.0 is dropped.
        if (wrap ? (r.RA > raHigh && r.RA < raLow) : (r.RA < raLow || r.RA > raHigh)) continue;
        double a = r.RA, d = r.Dec;
        // Only the copies are corrected. The entry keeps the J2000 place, because GetSlewTarget
        // applies its own conversion to it and would otherwise correct twice.
        if (radius < kTargetCorrectionRadius) ApparentPlaceJ2000(observer, solarSystem, a, d, 1);
        const double sinA = std::sin(a), cosA = std::cos(a), sinD = std::sin(d), cosD = std::cos(d);
        // Cosine of the angular distance from the field centre; comparing cosines avoids an acos
        // per target.
        const double cosC = cosD * (cosA * cosRA0 + sinA * sinRA0) * cosDec0 + sinD * sinDec0;
        // The second limit, about 95 degrees from the centre, holds even for a wider field: the
        // scale below grows without bound towards the opposite point, where it would divide by
        // zero.
        if (cosC < cosR || cosC < -0.09) continue;
        // Stereographic scale: 1 at the centre, 2 at 90 degrees away.
        const double k = 2.0 / (1.0 + cosC);
        TargetCatalogEntry e;
        e.Name = r.Name;
        e.X = k * cosD * (cosRA0 * sinA - cosA * sinRA0);
        // Y grows southwards: a target 0.1 radians north of a centre on the equator, at the same
        // right ascension, gets about -0.1.
        e.Y = k * (cosD * std::cos(a - ra0) * sinDec0 - sinD * cosDec0);
        e.RA = r.RA;
        e.Dec = r.Dec;
        e.Type = r.Type;
        e.SymbolGroup = static_cast<int16_t>(ObjectSymbolGroup(r.Type));
        e.Magnitude = r.Magnitude;
        e.Size1 = r.Size1;
        e.Size2 = r.Size2;
        e.PositionAngle = r.PositionAngle;
        e.Observed = r.Observed != 0;
        m_Entries.push_back(std::move(e));
    }
    Computed = true;
}

bool CTargetListCatalog::GetEntryName(int entry, std::string& name) const {
    // An entry number is a position in m_Entries, so it holds only until the entries are next
    // replaced or cleared.
    if (entry < 0 || entry >= Count()) return false;
    name = m_Entries[entry].Name;
    return true;
}

int CTargetListCatalog::GetEntryType(int entry) const {
    if (entry < 0 || entry >= Count()) return 9999;
    return m_Entries[entry].Type;
}

bool CTargetListCatalog::GetSlewTarget(int entry, CObserverDoc& observer, CSolarSystem* solarSystem,
                                       double& ra, double& dec) const {
    if (entry < 0 || entry >= Count()) return false;
    ra = m_Entries[entry].RA;
    dec = m_Entries[entry].Dec;
    MeanToApparent(observer, solarSystem, ra, dec, 0);
    return true;
}

void CTargetListCatalog::GetDistances(double x, double y, std::vector<PlaneDistanceEntry>& list) const {
    // Rows are appended, so entry i lands at the list's earlier size plus i.
    list.reserve(list.size() + m_Entries.size());
    for (const TargetCatalogEntry& e : m_Entries) {
        const double dx = x - e.X, dy = y - e.Y;
        list.push_back({e.X, e.Y, dx * dx + dy * dy});
    }
}

const char* TargetTypeText(int type) {
    // Double and variable stars are named as stars.
    return DeepSkyTypeText(type == kObjectDoubleStar || type == kObjectVariableStar ? kObjectStar : type);
}

void CTargetListCatalog::ListVisible(std::vector<VisibleObjectRow>& rows) const {
    rows.reserve(rows.size() + m_Entries.size());
    for (const TargetCatalogEntry& e : m_Entries) {
        VisibleObjectRow row;
        row.Name = CutName(e.Name);
        row.TypeText = CutName(TargetTypeText(e.Type));
        row.Type = e.Type;
        row.Magnitude = e.Magnitude;
        row.MajorSize = e.Size1;
        row.MinorSize = e.Size2;
        // The lookup is given degrees and the epoch of the place, so the uncorrected J2000
        // coordinates must go with kJ2000Epoch.
        row.Constellation = ConstellationFromPosition(e.RA * kRadToDeg, e.Dec * kRadToDeg, kJ2000Epoch);
        rows.push_back(std::move(row));
    }
}
