/*
 * Turns the visible objects and outlines held by a CDeepSkyCatalog into device positions, draws
 * them with their labels, and answers hit tests, single-object queries and list requests about
 * them. Collect has to run first and again after the catalogue's lists change, because an item
 * refers to its object by index. Reproject refreshes only the device positions. The object number
 * n taken by the query methods is an index into Items, and HitTest hands it out as the hit's Id.
 */
#include "DeepSkyLayer.h"

#include "AstroHelpers.h"
#include "CatalogSymbolPlan.h"
#include "Constellation.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyReader.h"
#include "DeviceMetrics.h"
#include "Format.h"
#include "MapProjection.h"
#include "ObjectTypes.h"
#include "Profile.h"
#include "SymbolCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Epoch given to the constellation lookup in ListVisible, matching the J2000 positions of the
// database.
constexpr double kJ2000 = 2451545.0;

// Bounds-checks the stored index on every use, so an item left over from a longer object list
// yields null instead of a read past the end. The pointer goes into m_Objects and lasts only until
// that vector changes.
const VisibleDeepSkyObject* EntryOf(const CDeepSkyCatalog& catalog, const DeepSkyDisplayItem& item) {
    if (item.Entry < 0 || static_cast<size_t>(item.Entry) >= catalog.m_Objects.size()) return nullptr;
    return &catalog.m_Objects[static_cast<size_t>(item.Entry)];
}

std::string CutText(const std::string& text) {
    return text.size() > kVisibleObjectTextLength ? text.substr(0, kVisibleObjectTextLength) : text;
}

}  // namespace

// Without stored settings the layer is visible and labels show designation and popular name
// together. A stored LabelOption outside 1..3 is kept as it is and simply gives empty labels.
CDeepSkyLayer::CDeepSkyLayer() {
    LabelOption = SaturateInt16(GetProfileInt(kDeepSkySection, "LabelOption", 3));
    Visible = GetProfileInt(kDeepSkySection, "Visible", 1);
}

void CDeepSkyLayer::SaveSettings() const {
    WriteProfileInt(kDeepSkySection, "LabelOption", LabelOption);
    WriteProfileInt(kDeepSkySection, "Visible", Visible);
}

// ---- The layer protocol ----

void CDeepSkyLayer::Clear() {
    Items.clear();
    OutlineScreen.clear();
    Built = 0;
}

// Rebuilds both lists from scratch in catalogue order, so Items[i] shows m_Objects[i]. An empty
// catalogue still counts as built.
int CDeepSkyLayer::Collect(const CDeepSkyCatalog& catalog, const CMapProjection& projection) {
    Clear();
    Items.reserve(catalog.m_Objects.size());
    for (size_t i = 0; i < catalog.m_Objects.size(); ++i) {
        const VisibleDeepSkyObject& e = catalog.m_Objects[i];
        DeepSkyDisplayItem item;
        // The plane position is copied so that Reproject can work without the catalogue.
        item.PlaneX = e.PlaneX;
        item.PlaneY = e.PlaneY;
        projection.PlaneToScreen(e.PlaneX, e.PlaneY, item.ScreenX, item.ScreenY);
        item.Entry = static_cast<int32_t>(i);
        item.Magnitude = e.Magnitude;
        Items.push_back(item);
    }
    OutlineScreen.reserve(catalog.m_Outlines.size());
    for (const OutlinePoint& p : catalog.m_Outlines) {
        OutlineScreenPoint s;
        s.Code = p.Code;
        s.PlaneX = p.PlaneX;
        s.PlaneY = p.PlaneY;
        projection.PlaneToScreen(p.PlaneX, p.PlaneY, s.ScreenX, s.ScreenY);
        OutlineScreen.push_back(s);
    }
    Built = 1;
    return 1;
}

// Maps the plane positions saved by Collect to the device again. This fits a change of the
// plane-to-device mapping only; if the plane positions themselves change, Collect is needed.
void CDeepSkyLayer::Reproject(const CMapProjection& projection) {
    for (DeepSkyDisplayItem& item : Items)
        projection.PlaneToScreen(item.PlaneX, item.PlaneY, item.ScreenX, item.ScreenY);
    for (OutlineScreenPoint& p : OutlineScreen)
        projection.PlaneToScreen(p.PlaneX, p.PlaneY, p.ScreenX, p.ScreenY);
}

// For "NGC 224" with the popular name "Andromeda Galaxy", option 1 gives "224", option 2
// "Andromeda Galaxy" and option 3 "NGC 224 - Andromeda Galaxy". Only the prefix "NGC " is dropped,
// and option 3 keeps it when a popular name follows. Without a popular name, options 2 and 3 fall
// back to the short form of option 1.
std::string CDeepSkyLayer::LabelText(const VisibleDeepSkyObject& e) const {
    auto designation = [&e] {
        return e.Designation.compare(0, 4, "NGC ") == 0 ? e.Designation.substr(4) : e.Designation;
    };
    switch (LabelOption) {
        case 1:
            return designation();
        case 2:
            return e.PopularName.empty() ? designation() : e.PopularName;
        case 3:
            return e.PopularName.empty() ? designation() : e.Designation + " - " + e.PopularName;
        default:
            return {};
    }
}

void CDeepSkyLayer::DrawObjects(CSymbolCanvas& dc, const CDeepSkyCatalog& catalog,
                                const SymbolMeasures& measures) const {
    const int height = dc.Height();
    for (const DeepSkyDisplayItem& item : Items) {
        const VisibleDeepSkyObject* e = EntryOf(catalog, item);
        if (!e) continue;
        const int x = item.ScreenX, y = item.ScreenY;
        if (e->Symbol == kSymbolStar) {
            // The star layer draws the symbol with the label beside it.
            dc.StarSymbol(x, y, e->Magnitude, LabelText(*e));
            continue;
        }
        const SymbolGeometry g =
            BuildSymbol(measures, x, y, e->Symbol, e->MajorSize, e->MinorSize, e->PositionAngle);
        if (!g.Drawn) continue;  // larger than the chart: neither symbol nor label
        // An outline stands for the symbol, but for the small default galaxy.
        const bool defaultGalaxy = e->Symbol == kSymbolGalaxy && !g.SizeBased;
        if (!e->HasOutline || defaultGalaxy) dc.Symbol(g);
        // A label whose top lies above or below the chart is dropped before its text is built.
        if (LabelOption == 0 || g.LabelTop < 0 || g.LabelTop >= height) continue;
        const std::string label = LabelText(*e);
        if (label.empty()) continue;
        // Centred on the object: a label 40 pixels wide at x = 100 starts at 80.
        dc.Text(x - dc.TextWidth(label) / 2, g.LabelTop, label);
    }

    // The outlines: the pen changes only where the kind of line does.
    int current = -1;
    for (const OutlineScreenPoint& p : OutlineScreen) {
        // No line code equals the initial -1, so the first visible line selects its pen whatever
        // the symbols left selected. Moves and hidden lines leave current alone, so solid, hidden,
        // solid selects the pen once.
        if ((p.Code == kShapeSolid || p.Code == kShapeDotted) && p.Code != current) {
            dc.SelectOutlinePen(p.Code == kShapeDotted);
            current = p.Code;
        }
        switch (p.Code) {
            case kShapeMove:
            // A line that is kept but never drawn ends where the next one starts.
            case kShapeHidden:
                dc.MoveTo(p.ScreenX, p.ScreenY);
                break;
            case kShapeSolid:
            case kShapeDotted:
                dc.LineTo(p.ScreenX, p.ScreenY);
                break;
            // The end code draws nothing and does not move the pen, so the next outline has to
            // open with a move or it would be joined to this one.
            default:
                break;
        }
    }
}

// ---- Objects under the cursor ----

bool CDeepSkyLayer::HitTest(const CDeepSkyCatalog& catalog, const DeviceMetrics& dc, int x, int y,
                            std::vector<CatalogTooltipHit>& hits) const {
    if (Visible == 0) return false;
    // The tolerance is a tenth of an inch each way, in whole pixels: 9 at 96 dpi.
    const int64_t tx = dc.dpiX / 10, ty = dc.dpiY / 10;
    bool found = false;
    for (size_t i = 0; i < Items.size(); ++i) {
        const DeepSkyDisplayItem& item = Items[i];
        // Widened before subtracting, because the difference of two 32-bit coordinates may not fit
        // in 32 bits.
        const int64_t dx = static_cast<int64_t>(item.ScreenX) - x,
                      dy = static_cast<int64_t>(item.ScreenY) - y;
        if (std::llabs(dx) > tx || std::llabs(dy) > ty) continue;
        const VisibleDeepSkyObject* e = EntryOf(catalog, item);
        if (!e) continue;
        CatalogTooltipHit hit;
        hit.Magnitude = item.Magnitude;
        // The index into Items, not the database record number; it holds until the next Collect.
        hit.Id = static_cast<int32_t>(i);
        hit.Type = e->Type;
        hit.PositionAngle = e->PositionAngle;
        hit.MajorSize = e->MajorSize;
        hit.MinorSize = e->MinorSize;
        // The tolerance is a box, so a corner hit can be farther away than either limit: offsets 9
        // and 9 give 12 after truncation.
        hit.Distance = static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        hit.Name = GetObjectName(catalog, static_cast<int>(i), LabelOption >= 2);
        hits.push_back(std::move(hit));
        found = true;
    }
    return found;
}

std::string CDeepSkyLayer::GetTooltipText(const CatalogTooltipHit& hit) const {
    std::string text = hit.Name + "\n" + DeepSkyTypeText(hit.Type);
    // Both 9999 (none) and 7990 (not applicable) are markers, not brightnesses, so they get no
    // line; 840 shows as 8.4.
    if (hit.Magnitude != kNoMagnitude && hit.Magnitude != kMagnitudeNotApplicable)
        text += StrFormat("\nMag: %.1f", hit.Magnitude / 100.0);
    return text + CatalogSizeTooltipText(hit.MajorSize, hit.MinorSize, hit.PositionAngle);
}

// Nearest first, and at equal whole-pixel distance the smaller magnitude, that is the brighter
// object. An object without magnitude carries 9999 and so falls behind the others at its distance.
void CDeepSkyLayer::SortTooltipHits(std::vector<CatalogTooltipHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const CatalogTooltipHit& a, const CatalogTooltipHit& b) {
        return a.Distance != b.Distance ? a.Distance < b.Distance : a.Magnitude < b.Magnitude;
    });
}

// ---- Single objects ----

std::string CDeepSkyLayer::GetObjectName(const CDeepSkyCatalog& catalog, int n, bool usePopular) const {
    if (n < 0 || static_cast<size_t>(n) >= Items.size()) return {};
    const VisibleDeepSkyObject* e = EntryOf(catalog, Items[static_cast<size_t>(n)]);
    if (!e) return {};
    return usePopular && !e->PopularName.empty() ? e->PopularName : e->Designation;
}

int CDeepSkyLayer::GetObjectType(const CDeepSkyCatalog& catalog, int n) const {
    if (n < 0 || static_cast<size_t>(n) >= Items.size()) return kObjectUnknown;
    const VisibleDeepSkyObject* e = EntryOf(catalog, Items[static_cast<size_t>(n)]);
    return e ? static_cast<int>(e->Type) : static_cast<int>(kObjectUnknown);
}

bool CDeepSkyLayer::GetObjectInfo(int n, const CDeepSkyCatalog& catalog, CObserverDoc& observer,
                                  CSolarSystem* solarSystem, DeepSkyObjectInfo& info) const {
    if (n < 0 || static_cast<size_t>(n) >= Items.size()) return false;
    return catalog.GetVisibleObjectInfo(Items[static_cast<size_t>(n)].Entry, observer, solarSystem, info);
}

// Reads the J2000 position from the database record, converts it to radians and passes it through
// MeanToApparent. The outputs ra and dec are written only on success, so a bad number or a failed
// read leaves them untouched.
bool CDeepSkyLayer::GetSlewTarget(int n, const CDeepSkyCatalog& catalog, CObserverDoc& observer,
                                  CSolarSystem* solarSystem, double& ra, double& dec) const {
    if (n < 0 || static_cast<size_t>(n) >= Items.size()) return false;
    const VisibleDeepSkyObject* e = EntryOf(catalog, Items[static_cast<size_t>(n)]);
    DeepSkyRecord record;
    if (!e || !CDeepSkyReader::ReadRecord(e->Record, record)) return false;
    double alpha = record.RA * kDeepSkyUnitToRad, delta = record.Dec * kDeepSkyUnitToRad;
    MeanToApparent(observer, solarSystem, alpha, delta);
    ra = alpha;
    dec = delta;
    return true;
}

// ---- Lists ----

void CDeepSkyLayer::ListVisible(const CDeepSkyCatalog& catalog, std::vector<VisibleObjectRow>& rows) const {
    // Rows are appended; those already in the list stay.
    rows.reserve(rows.size() + Items.size());
    for (const DeepSkyDisplayItem& item : Items) {
        const VisibleDeepSkyObject* e = EntryOf(catalog, item);
        if (!e) continue;
        VisibleObjectRow row;
        row.Name = CutText(e->Designation);
        row.TypeText = CutText(DeepSkyTypeText(e->Type));
        row.Type = e->Type;
        row.Magnitude = e->Magnitude;
        row.MajorSize = e->MajorSize;
        row.MinorSize = e->MinorSize;
        // Database units to degrees: 5400000 becomes 15.
        row.Constellation = ConstellationFromPosition(e->RA / kDeepSkyUnitsPerDegree,
                                                      e->Dec / kDeepSkyUnitsPerDegree, kJ2000);
        rows.push_back(std::move(row));
    }
}

// Adds one entry per item in item order, so an entry's place after the earlier ones is its object
// number. The third value is the squared distance, which ranks the same without a root: offsets 3
// and 4 give 25.
void CDeepSkyLayer::GetDistances(double a, double b, std::vector<PlaneDistanceEntry>& list) const {
    list.reserve(list.size() + Items.size());
    for (const DeepSkyDisplayItem& item : Items) {
        const double dx = a - item.PlaneX, dy = b - item.PlaneY;
        list.push_back({item.PlaneX, item.PlaneY, dx * dx + dy * dy});
    }
}

void CDeepSkyLayer::ApplyCatalogLevels(const CMapProjection& projection, CDeepSkyCatalog& catalog,
                                       CObserverDoc& observer, CSolarSystem* solarSystem,
                                       std::vector<CatalogLevelRow>& rows) {
    if (rows.empty()) return;
    // Copied, since erasing the front row would invalidate a reference to it. Removing it leaves
    // the next row at the front for whoever reads the list afterwards.
    const CatalogLevelRow row = rows.front();
    rows.erase(rows.begin());
    const int32_t wasActive = catalog.m_Active;
    catalog.m_Active = row.Enabled;
    catalog.m_LevelLowDeepSky = row.LevelLow;
    catalog.m_LevelHighDeepSky = row.LevelHigh;
    // New limits alone are stored without collecting anything here; only switching the catalogue
    // on or off goes on.
    if (catalog.m_Active == wasActive) return;
    catalog.Invalidate();
    catalog.Collect(observer, projection, solarSystem);
    // Must follow the catalogue's own collection, because the items index the object list it has
    // just rebuilt.
    Collect(catalog, projection);
}
