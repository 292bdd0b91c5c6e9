/*
 * Turns the objects a catalogue set has found in the field into a display list, and answers
 * drawing, pointing and listing from that list. Collect filters set.Found and stores each
 * survivor's plane and pixel position with its index in Found; Reproject later refreshes the
 * pixels alone. Drawing, hit testing, visible rows and distances walk Entries through ShownObject,
 * so a catalogue switched off disappears without a rebuild. Because entries hold indices and not
 * the objects themselves, the list has to be collected again whenever Found changes, as
 * ApplyCatalogLevels does when the set reports a new collection.
 */
#include "DataCatalogLayer.h"

#include "Constellation.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyLayer.h"
#include "DeviceMetrics.h"
#include "MapProjection.h"
#include "ObjectTypes.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kJ2000 = 2451545.0;

// A catalogue number outside Entries counts as switched off, so callers may index Entries with any
// number that passes here.
bool ActiveCatalog(const CDataCatalogSet& set, int catalog) {
    return catalog >= 0 && catalog < static_cast<int>(set.Entries.size()) &&
           set.Entries[static_cast<size_t>(catalog)].Active != 0;
}

// The found object of a display entry when its catalogue is switched on (only those are drawn);
// null otherwise. The objects of a catalogue switched off stay in the set until it is collected
// again.
const DataCatalogObject* ShownObject(const CDataCatalogSet& set, const DataCatalogDisplayEntry& e) {
    // The range check covers a Found that has become shorter than the one the list was built from.
    // The pointer returned leads into set.Found and lasts only as long as that list is left alone.
    if (e.FoundIndex < 0 || e.FoundIndex >= static_cast<int>(set.Found.size())) return nullptr;
    const DataCatalogObject& object = set.Found[static_cast<size_t>(e.FoundIndex)];
    return ActiveCatalog(set, object.Catalog) ? &object : nullptr;
}

std::string CutRowText(const std::string& text) {
    return text.size() > kVisibleObjectTextLength ? text.substr(0, kVisibleObjectTextLength) : text;
}

}  // namespace

int CDataCatalogLayer::Collect(const CDataCatalogSet& set, const CDeepSkyCatalog& deepSky, int, int magLimit,
                               int sizeLimit, const CMapProjection& projection) {
    Entries.clear();
    const uint32_t typeMask = deepSky.m_ObjectTypes;
    for (size_t i = 0; i < set.Found.size(); ++i) {
        const DataCatalogObject& object = set.Found[i];
        const int type = object.Type;
        // Bit 0 of the mask lets every type through; otherwise bit n stands for type n. With a
        // mask of 0x102 only types 1 and 8 pass. The range test comes before the shift, which is
        // undefined for a negative count or one of 32 and more.
        if (!(typeMask & 1u) && !(type >= 0 && type < 32 && (typeMask & (1u << type)))) continue;

        // Stars pass whatever the deep-sky limit; so do the types the deep-sky settings always show.
        const bool hasMagnitudes = object.Catalog >= 0 &&
                                   object.Catalog < static_cast<int>(set.Entries.size()) &&
                                   set.Entries[static_cast<size_t>(object.Catalog)].MagFieldCount > 0;
        // 9999 has two meanings here: as the limit it switches the test off, as an object's
        // magnitude it means none is known, and such an object is dropped while a limit is on.
        // With a limit of 1200 and an adjustment of 100 for the type, 1300 passes and 1301 does
        // not. A catalogue without magnitude fields skips the test, or all its objects could be
        // lost.
        if (hasMagnitudes && magLimit != 9999 && type != 8 && !deepSky.IsAlwaysVisible(type)) {
            if (object.Magnitude == 9999) continue;
            if (object.Magnitude > magLimit + deepSky.GetMagAdjust(type)) continue;
        }
        // Sizes compared as unsigned numbers, as the limit is one.
        if (sizeLimit > 0 && object.MajorSize > 0 &&
            static_cast<uint32_t>(object.MajorSize) < static_cast<uint32_t>(sizeLimit))
            continue;

        DataCatalogDisplayEntry entry;
        entry.PlaneX = object.PlaneX;
        entry.PlaneY = object.PlaneY;
        projection.PlaneToScreen(entry.PlaneX, entry.PlaneY, entry.ScreenX, entry.ScreenY);
        // The position in Found, not in Entries: the two part as soon as one object is filtered
        // out.
        entry.FoundIndex = static_cast<int32_t>(i);
        entry.Magnitude = object.Magnitude;
        Entries.push_back(entry);
    }
    // Set for an empty list too: it tells that the list was built, not that it holds anything.
    Valid = 1;
    return 1;
}

// Only the pixels are worked out again, from the stored plane positions. The filters are not
// applied anew, so a changed limit or type mask needs Collect.
void CDataCatalogLayer::Reproject(const CDataCatalogSet&, const CMapProjection& projection) {
    for (DataCatalogDisplayEntry& e : Entries)
        projection.PlaneToScreen(e.PlaneX, e.PlaneY, e.ScreenX, e.ScreenY);
}

ColourRef CDataCatalogLayer::DrawItems(const CDataCatalogSet& set, const CMapProjection& projection,
                                       const DeviceMetrics& dc, const ColourTable& colours, int colourMode,
                                       const CatalogDrawVisitor& visit) const {
    const ColourRef symbolColour = CatalogModeColour(colours[kColourDeepSkySymbols].colour, colourMode);
    const SymbolMeasures m = MeasureSymbols(dc, projection);

    // The colour last asked for. It starts as the common symbol colour, but NewPens is still set
    // for the first item through the first flag, since no pens exist before it.
    ColourRef pens = symbolColour;
    int previousCatalog = -1;
    bool first = true;
    CatalogDrawItem item;  // one item, reused: its strings and lists keep their room
    for (const DataCatalogDisplayEntry& e : Entries) {
        const DataCatalogObject* shown = ShownObject(set, e);
        if (!shown) continue;
        const DataCatalogObject& object = *shown;
        const DataCatalogEntry& catalog = set.Entries[static_cast<size_t>(object.Catalog)];

        // In the configured colours, a catalogue may have its own, on the screen and on paper.
        if (colourMode == kColourModeNormal && object.Catalog != previousCatalog) {
            const ColourRef own =
                static_cast<ColourRef>(dc.isPrinter ? catalog.PrintColour : catalog.ScreenColour);
            const ColourRef wanted = catalog.UseOwnColour ? own : symbolColour;
            // The colours are compared, not the catalogues: two neighbouring catalogues drawn in
            // the same colour share one set of pens.
            item.NewPens = first || wanted != pens;
            pens = wanted;
        } else {
            item.NewPens = first;
        }
        first = false;
        previousCatalog = object.Catalog;
        item.PenColour = pens;
        item.X = e.ScreenX;
        item.Y = e.ScreenY;
        item.Label.assign(object.Name.data());
        item.Magnitude = object.Magnitude;
        item.User.Shapes.clear();
        // Only what a symbol sets is read: a cleared geometry is one that draws nothing.
        item.BuiltIn.Drawn = false;
        item.BuiltIn.ShapeCount = item.BuiltIn.PointCount = 0;

        if (object.Symbol == 9) {
            // The star layer draws the star and its label.
            item.Symbol = CatalogDrawItem::Kind::Star;
            item.LabelTop = -1;
        } else if (object.Symbol < 0) {
            item.Symbol = CatalogDrawItem::Kind::User;
            // User symbols are numbered downwards from -1, so -1 gives index 0 and -3 gives index
            // 2. A number past the catalogue's list builds nothing: the shapes stay cleared and
            // the label top stays -1.
            const int n = -object.Symbol - 1;
            item.User.LabelTop = -1;
            if (n < static_cast<int>(catalog.UserSymbols.size()))
                BuildUserSymbol(m, e.ScreenX, e.ScreenY, catalog.UserSymbols[static_cast<size_t>(n)],
                                object.MajorSize, item.User);
            item.LabelTop = item.User.LabelTop;
        } else {
            item.Symbol = CatalogDrawItem::Kind::BuiltIn;
            item.BuiltIn = BuildSymbol(m, e.ScreenX, e.ScreenY, object.Symbol, object.MajorSize,
                                       object.MinorSize, object.PositionAngle);
            item.LabelTop = item.BuiltIn.Drawn ? item.BuiltIn.LabelTop : -1;
        }
        // The visitor sees the one reused item, which the next object overwrites. A visitor that
        // wants to keep it must copy it, as PlanDrawing does.
        visit(item);
    }
    return CatalogModeColour(colours[kColourDeepSkyLabels].colour, colourMode);
}

CatalogDrawPlan CDataCatalogLayer::PlanDrawing(const CDataCatalogSet& set, const CMapProjection& projection,
                                               const DeviceMetrics& dc, const ColourTable& colours,
                                               int colourMode) const {
    CatalogDrawPlan plan;
    plan.TextColour = DrawItems(set, projection, dc, colours, colourMode,
                                [&plan](const CatalogDrawItem& item) { plan.Items.push_back(item); });
    return plan;
}

bool CDataCatalogLayer::HitTest(const CDataCatalogSet& set, const DeviceMetrics& dc, int x, int y,
                                int starMagLimit, std::vector<CatalogTooltipHit>& hits) const {
    // Half the side of a square box around the cursor, in whole pixels: at 96 dpi it reaches 9
    // pixels each way. The corners count, so a hit may lie farther off than 9.
    const int boxX = dc.dpiX / 10, boxY = dc.dpiY / 10;
    bool any = false;
    for (size_t i = 0; i < Entries.size(); ++i) {
        const DataCatalogDisplayEntry& e = Entries[i];
        // Widened to 64 bits before subtracting, as objects far outside the window can have pixel
        // positions whose difference or squares overflow 32 bits.
        const int64_t dx = static_cast<int64_t>(e.ScreenX) - x, dy = static_cast<int64_t>(e.ScreenY) - y;
        if (std::llabs(dx) > boxX || std::llabs(dy) > boxY) continue;
        const DataCatalogObject* shown = ShownObject(set, e);
        if (!shown) continue;
        const DataCatalogObject& object = *shown;
        // A star too faint to be drawn is not there to be pointed at.
        if (object.Type == 8 && object.Magnitude > starMagLimit) continue;
        CatalogTooltipHit hit;
        hit.Magnitude = object.Magnitude;
        hit.Id = static_cast<int32_t>(i) + kDataCatalogHitBase;
        hit.Type = object.Type;
        hit.PositionAngle = object.PositionAngle;
        hit.MajorSize = object.MajorSize;
        hit.MinorSize = object.MinorSize;
        // The fraction is cut off: offsets of 9 and 9 give 12, not 13.
        hit.Distance = static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        set.GetFoundObjectName(e.FoundIndex, hit.Name);
        hits.push_back(std::move(hit));
        any = true;
    }
    return any;
}

std::string CDataCatalogLayer::GetTooltipText(const CDataCatalogSet&, const CatalogTooltipHit& hit) const {
    return CatalogTooltipText(hit.Name, hit.Type, hit.Magnitude, hit.MajorSize, hit.MinorSize,
                              hit.PositionAngle);
}

// Here n is the plain display index, without the kDataCatalogHitBase that HitTest adds to its Ids.
int CDataCatalogLayer::GetObjectIndex(int n) const {
    if (n < 0 || n >= static_cast<int>(Entries.size())) return -1;
    return Entries[static_cast<size_t>(n)].FoundIndex;
}

void CDataCatalogLayer::ListVisible(const CDataCatalogSet& set, std::vector<VisibleObjectRow>& rows) const {
    for (const DataCatalogDisplayEntry& e : Entries) {
        const DataCatalogObject* shown = ShownObject(set, e);
        if (!shown) continue;
        const DataCatalogObject& object = *shown;
        VisibleObjectRow row;
        std::string name;
        set.GetFoundObjectName(e.FoundIndex, name);
        row.Name = CutRowText(name);
        row.TypeText = CutRowText(DeepSkyTypeText(object.Type));
        row.Type = object.Type;
        row.Magnitude = object.Magnitude;
        row.MajorSize = object.MajorSize;
        row.MinorSize = object.MinorSize;
        // Found positions are in radians for J2000, while the constellation lookup is given
        // degrees and the epoch they belong to.
        row.Constellation = ConstellationFromPosition(object.RA * kRadToDeg, object.Dec * kRadToDeg, kJ2000);
        rows.push_back(std::move(row));
    }
}

void CDataCatalogLayer::GetDistances(const CDataCatalogSet& set, double a, double b,
                                     std::vector<PlaneDistanceEntry>& list) const {
    list.reserve(list.size() + Entries.size());
    for (const DataCatalogDisplayEntry& e : Entries) {
        if (!ShownObject(set, e)) continue;
        const double dx = a - e.PlaneX, dy = b - e.PlaneY;
        // The squared distance is kept: it sorts in the same order as the true one and saves the
        // root. Entries of switched-off catalogues are left out, so a position in this list is not
        // a display index.
        list.push_back({e.PlaneX, e.PlaneY, dx * dx + dy * dy});
    }
}

void CDataCatalogLayer::ApplyCatalogLevels(const CMapProjection& projection, CDataCatalogSet& set,
                                           const CDeepSkyCatalog& deepSky, CObserverDoc& observer,
                                           CSolarSystem* solarSystem, int magLimit, int sizeLimit,
                                           std::vector<CatalogLevelRow>& rows) {
    // Rows and catalogues are paired by position, so the rows must come in entry order. The
    // smaller count keeps both lists within bounds.
    const size_t taken = std::min(rows.size(), set.Entries.size());
    for (size_t i = 0; i < taken; ++i) {
        DataCatalogEntry& entry = set.Entries[i];
        entry.LevelLow = rows[i].LevelLow;
        entry.LevelHigh = rows[i].LevelHigh;
        entry.Active = rows[i].Enabled ? 1 : 0;
    }
    // Rows beyond the catalogues' own move to the front for the next reader of the list.
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(taken));
    // The switches must be set before this call, which collects by them. When nothing new is read
    // the old display list stays, and ShownObject hides what was just switched off.
    if (set.CollectInField(observer, solarSystem, projection, deepSky.m_NameFilter)) {
        Clear();
        Collect(set, deepSky, 0, magLimit, sizeLimit, projection);
    }
}
