#include "QuickCatalog.h"

#include "AstroHelpers.h"
#include "CatalogSymbolPlan.h"
#include "Constellation.h"
#include "DataCatalogSet.h"
#include "DeepSkyLayer.h"
#include "MapProjection.h"
#include "ObjectTypes.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "TextHelpers.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace {

constexpr const char* kSection = "QuickCat";
// 1/100 arcsecond to radians.
constexpr double kCentiArcsecToRad = std::numbers::pi / 180.0 / 360000.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kJ2000 = 2451545.0;
// A covering radius from 5 degrees on is a wide field: no apparent-place correction.
constexpr double kWideFieldRadius = 0.0872664626;
constexpr double kMinCosDistance = -0.09;

std::string CutRowText(const std::string& text) {
    return text.size() > kVisibleObjectTextLength ? text.substr(0, kVisibleObjectTextLength) : text;
}

// Empties the entries when an operation ends, whichever way it ends.
struct EntriesScope {
    std::vector<QuickCatalogEntry>& entries;
    ~EntriesScope() { entries.clear(); }
};

}  // namespace

bool QuickCatalogEpochJD(const std::string& epoch, double& jd) {
    jd = kJ2000;
    if (epoch.size() < 2) return false;
    const char* first = epoch.data() + 1;
    const char* last = epoch.data() + epoch.size();
    while (first != last && (*first == ' ' || *first == '\t'))
        ++first;
    double year = 0;
    const auto [end, error] = std::from_chars(first, last, year);
    // An epoch that does not read is J2000.0, not the year 0.
    if (error != std::errc() || end == first || !std::isfinite(year)) return false;
    if (epoch[0] == 'B') {
        jd = BesselianEpochToJD(year);
        return true;
    }
    if (year == 2000.0) return false;
    jd = JulianEpochToJD(year);
    return true;
}

CQuickCatalog::CQuickCatalog() {
    Path = GetProfileString(kSection, "Path", "");
    LevelLow = GetProfileInt(kSection, "LevelLow", 0);
    LevelHigh = GetProfileInt(kSection, "LevelHigh", 9);
}

void CQuickCatalog::SaveSettings() const {
    WriteProfileInt(kSection, "LevelLow", LevelLow);
    WriteProfileInt(kSection, "LevelHigh", LevelHigh);
}

void CQuickCatalog::SetLevel(int level) {
    if (LevelLow == -1 || LevelHigh == -1) return;
    Active = (level >= LevelLow && level <= LevelHigh) ? 1 : 0;
}

void CQuickCatalog::AddLevelListEntry(std::vector<CatalogLevelRow>& rows) const {
    rows.push_back(CatalogLevelRow{"Quick Catalog", static_cast<int16_t>(LevelLow),
                                   static_cast<int16_t>(LevelHigh), Active ? 1 : 0, 0});
}

bool CQuickCatalog::Load() {
    Entries.clear();
    return ReadQuickCatalogFile(Path, Entries) == QuickCatalogStatus::Ok;
}

void CQuickCatalog::EntryJ2000Position(const QuickCatalogEntry& entry, CObserverDoc& observer, double& ra,
                                       double& dec) {
    ra = entry.RA * kCentiArcsecToRad;
    dec = entry.Dec * kCentiArcsecToRad;
    double jd = kJ2000;
    if (QuickCatalogEpochJD(entry.Epoch, jd)) PrecessRADecAt(jd, observer, ra, dec, 1);
}

bool CQuickCatalog::Collect(CObserverDoc& observer, CSolarSystem* solarSystem,
                            const CMapProjection& projection) {
    if (Computed || !Active) return true;
    EntriesScope scope{Entries};
    if (!Load()) return true;
    Visible.clear();

    const double ra0 = projection.m_RA2000, dec0 = projection.m_Dec2000;
    const double sinRA0 = std::sin(ra0), cosRA0 = std::cos(ra0);
    const double sinDec0 = std::sin(dec0), cosDec0 = std::cos(dec0);
    const double radius = projection.m_CoverRadius, cosRadius = std::cos(radius);
    double raMin, raMax, decMin, decMax;
    int wrap = 0;
    projection.GetFieldRADecWindow(raMin, raMax, wrap, decMin, decMax);

    for (const QuickCatalogEntry& entry : Entries) {
        if (!entry.Show) continue;
        double ra2000, dec2000;
        EntryJ2000Position(entry, observer, ra2000, dec2000);
        if (dec2000 < decMin || dec2000 > decMax) continue;
        if (!wrap ? (ra2000 < raMin || ra2000 > raMax) : (ra2000 > raMax && ra2000 < raMin)) continue;
        double ra = ra2000, dec = dec2000;
        if (radius < kWideFieldRadius) ApparentPlaceJ2000(observer, solarSystem, ra, dec, 1);
        const double sinRA = std::sin(ra), cosRA = std::cos(ra), sinDec = std::sin(dec),
                     cosDec = std::cos(dec);
        const double cosDA = cosRA * cosRA0 + sinRA * sinRA0;
        const double cosC = cosDA * cosDec * cosDec0 + sinDec * sinDec0;
        if (cosC < cosRadius || cosC < kMinCosDistance) continue;
        const double k = 2.0 / (1.0 + cosC);

        QuickCatalogObject object;
        object.Name = entry.Name;
        object.Notes = entry.Notes;
        object.Epoch = entry.Epoch;
        object.PlaneX = k * cosDec * (sinRA * cosRA0 - cosRA * sinRA0);
        object.PlaneY = k * (cosDA * cosDec * sinDec0 - sinDec * cosDec0);
        object.RA2000 = ra2000;
        object.Dec2000 = dec2000;
        object.RA = entry.RA;
        object.Dec = entry.Dec;
        object.Type = entry.Type;
        object.Symbol = entry.Symbol;
        object.Magnitude = entry.Magnitude;
        object.MajorSize = entry.MajorSize;
        object.MinorSize = entry.MinorSize;
        object.PositionAngle = entry.PositionAngle;
        Visible.push_back(std::move(object));
    }
    Computed = 1;
    return true;
}

bool CQuickCatalog::GetEntryName(int entry, std::string& name) const {
    if (entry < 0 || entry >= static_cast<int>(Visible.size())) return false;
    name = Visible[static_cast<size_t>(entry)].Name;
    return true;
}

int CQuickCatalog::GetEntryType(int entry) const {
    if (entry < 0 || entry >= static_cast<int>(Visible.size())) return 9999;
    return Visible[static_cast<size_t>(entry)].Type;
}

void CQuickCatalog::FillObjectInfo(const QuickCatalogEntry& entry, double ra2000, double dec2000,
                                   CObserverDoc& observer, CSolarSystem* solarSystem,
                                   QuickCatalogObjectInfo& info) const {
    info.Name = entry.Name;
    info.Notes = entry.Notes;
    info.Epoch = entry.Epoch;
    info.Type = entry.Type;
    info.Symbol = entry.Symbol;
    info.RA = entry.RA;
    info.Dec = entry.Dec;
    info.MajorSize = entry.MajorSize;
    info.MinorSize = entry.MinorSize;
    info.Magnitude = entry.Magnitude;
    info.PositionAngle = entry.PositionAngle;
    info.SurfaceBrightness =
        CatalogSurfaceBrightness(entry.Type, entry.Magnitude, entry.MajorSize, entry.MinorSize);
    info.RA2000 = ra2000;
    info.Dec2000 = dec2000;
    info.Constellation =
        static_cast<int16_t>(ConstellationFromPosition(ra2000 * kRadToDeg, dec2000 * kRadToDeg, kJ2000));
    info.RAApparent = ra2000;
    info.DecApparent = dec2000;
    MeanToApparent(observer, solarSystem, info.RAApparent, info.DecApparent, 0);
    RADecToAltAz(observer, info.RAApparent, info.DecApparent, info.Altitude, info.Azimuth);
    observer.RiseSetTransit(info.RAApparent, info.DecApparent, info.Rise, info.Set, info.Transit);
    FormatLocalDateTime(observer, info.DateTimeText);
    info.JulianDate = observer.JulianDate();
}

bool CQuickCatalog::GetObjectInfo(int n, CObserverDoc& observer, CSolarSystem* solarSystem,
                                  QuickCatalogObjectInfo& info) const {
    if (n < 0 || n >= static_cast<int>(Visible.size())) return false;
    const QuickCatalogObject& v = Visible[static_cast<size_t>(n)];
    QuickCatalogEntry entry;
    entry.Name = v.Name;
    entry.Notes = v.Notes;
    entry.Epoch = v.Epoch;
    entry.Type = v.Type;
    entry.Symbol = v.Symbol;
    entry.RA = v.RA;
    entry.Dec = v.Dec;
    entry.MajorSize = v.MajorSize;
    entry.MinorSize = v.MinorSize;
    entry.Magnitude = v.Magnitude;
    entry.PositionAngle = v.PositionAngle;
    FillObjectInfo(entry, v.RA2000, v.Dec2000, observer, solarSystem, info);
    return true;
}

bool CQuickCatalog::GetObjectInfoAt(int i, CObserverDoc& observer, CSolarSystem* solarSystem,
                                    QuickCatalogObjectInfo& info) {
    EntriesScope scope{Entries};
    if (!Load() || i < 0 || i >= static_cast<int>(Entries.size())) return false;
    const QuickCatalogEntry& entry = Entries[static_cast<size_t>(i)];
    double ra, dec;
    EntryJ2000Position(entry, observer, ra, dec);
    FillObjectInfo(entry, ra, dec, observer, solarSystem, info);
    return true;
}

bool CQuickCatalog::GetSlewTarget(int n, CObserverDoc& observer, CSolarSystem* solarSystem, double& ra,
                                  double& dec) const {
    if (n < 0 || n >= static_cast<int>(Visible.size())) return false;
    ra = Visible[static_cast<size_t>(n)].RA2000;
    dec = Visible[static_cast<size_t>(n)].Dec2000;
    MeanToApparent(observer, solarSystem, ra, dec, 0);
    return true;
}

void CQuickCatalog::ListVisible(std::vector<VisibleObjectRow>& rows) const {
    if (!Active) return;
    for (const QuickCatalogObject& v : Visible) {
        VisibleObjectRow row;
        row.Name = CutRowText(v.Name);
        row.TypeText = CutRowText(DeepSkyTypeText(v.Type));
        row.Type = v.Type;
        row.Magnitude = v.Magnitude;
        row.MajorSize = v.MajorSize;
        row.MinorSize = v.MinorSize;
        row.Constellation = ConstellationFromPosition(v.RA2000 * kRadToDeg, v.Dec2000 * kRadToDeg, kJ2000);
        rows.push_back(std::move(row));
    }
}

void CQuickCatalog::GetDistances(double a, double b, std::vector<PlaneDistanceEntry>& list) const {
    for (const QuickCatalogObject& v : Visible) {
        const double dx = a - v.PlaneX, dy = b - v.PlaneY;
        list.push_back({v.PlaneX, v.PlaneY, dx * dx + dy * dy});
    }
}

// ---- By name ----

int CQuickCatalog::FindEntry(const std::string& name, bool shownOnly) {
    if (!Load()) return -1;
    std::string wanted = name;
    MakeSearchKey(wanted);
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (shownOnly && !Entries[i].Show) continue;
        std::string key = Entries[i].Name;
        MakeSearchKey(key);
        if (key == wanted) return static_cast<int>(i);
    }
    return -1;
}

bool CQuickCatalog::FindObject(const std::string& name, std::string& foundName, int& type) {
    EntriesScope scope{Entries};
    const int i = FindEntry(name, false);
    if (i < 0) return false;
    foundName = Entries[static_cast<size_t>(i)].Name;
    type = Entries[static_cast<size_t>(i)].Type;
    return true;
}

bool CQuickCatalog::FindObjectPosition(const std::string& name, CObserverDoc& observer,
                                       CSolarSystem* solarSystem, double& ra, double& dec, int& index,
                                       int noCorrection) {
    int16_t magnitude = 0, positionAngle = 0;
    int32_t majorSize = 0, minorSize = 0;
    return FindObjectDetails(name, observer, solarSystem, ra, dec, magnitude, majorSize, minorSize,
                             positionAngle, index, noCorrection);
}

bool CQuickCatalog::FindObjectPositionAtEpoch(const std::string& name, CObserverDoc& observer,
                                              CSolarSystem* solarSystem, double julianDate, double& ra,
                                              double& dec, int& index, int noCorrection) {
    EntriesScope scope{Entries};
    const int i = FindEntry(name, true);
    if (i < 0) return false;
    EntryJ2000Position(Entries[static_cast<size_t>(i)], observer, ra, dec);
    if (!noCorrection) MeanToApparentAt(observer, solarSystem, julianDate, ra, dec);
    index = i;
    return true;
}

bool CQuickCatalog::FindObjectDetails(const std::string& name, CObserverDoc& observer,
                                      CSolarSystem* solarSystem, double& ra, double& dec, int16_t& magnitude,
                                      int32_t& majorSize, int32_t& minorSize, int16_t& positionAngle,
                                      int& index, int noCorrection) {
    EntriesScope scope{Entries};
    const int i = FindEntry(name, true);
    if (i < 0) return false;
    const QuickCatalogEntry& entry = Entries[static_cast<size_t>(i)];
    EntryJ2000Position(entry, observer, ra, dec);
    if (!noCorrection) MeanToApparent(observer, solarSystem, ra, dec, 0);
    magnitude = entry.Magnitude;
    majorSize = entry.MajorSize;
    minorSize = entry.MinorSize;
    positionAngle = entry.PositionAngle;
    index = i;
    return true;
}
