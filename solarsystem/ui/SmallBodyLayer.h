// What the asteroid and comet layers of the chart view have in common: the display list built from
// the in-field entries of the document's catalogue, its screen positions, the level switch, the
// hit test's search, tooltips and the item lookups of popups and locks. A kind names the
// catalogue and the display item (AsteroidLayerKind, CometLayerKind); drawing, settings and the
// map-file blocks are each layer's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;
struct ChartComputeContext;
struct DeviceMetrics;
struct LevelDefinition;

template <typename Kind>
class CSmallBodyLayer {
public:
    using Catalog = typename Kind::Catalog;
    using Item = typename Kind::Item;

    // Visible inside the catalogue's level range (never when both ends are -1).
    void UpdateLevel(int level, const Catalog& catalog);

    // ---- The chart's passes (chart/ui/ChartLayerContext.h); drawing and the hit test are each
    // kind's own ----
    // The catalogue collects the bodies in the field, then the display list is built.
    int Compute(const ChartComputeContext& cx, Catalog& catalog);
    void Reproject(const ChartComputeContext& cx);
    void SetViewLevel(int level, const LevelDefinition& definition, const Catalog& catalog);

    // ---- The layer protocol ----
    // One item per in-field entry that is inside, then Project. Returns 1.
    int BuildDisplayList(const Catalog& catalog, const CMapProjection& projection);
    void Project(const CMapProjection& projection);

    // The name (asteroids: "(number) name" when numbered), magnitude and distances of the item's
    // place; empty for no such item.
    std::string GetToolTipText(const Catalog& catalog, int item) const;
    // A display item's name; false when there is no such item.
    bool GetItemName(int item, std::string& name) const;
    // The index in the catalogue's place list of an item; -1 for no such item.
    int PlaceIndex(int item) const;
    // The element index of the item's place; -1 for no such item.
    int GetElementIndex(int item) const;
    // The element index of the first item of that name (case counts); -1.
    int FindElementIndex(const std::string& name, const Catalog& catalog) const;

    // The apparent place of date, at the observer's time, of the body of that name that a chart's
    // lock follows: one the layer shows, or when it shows none of that name, one the catalogue
    // collects for the chart now (the list is then built again). False when there is no such body
    // or it has no place.
    bool LockedPlace(Catalog& catalog, CObserverDoc& observer, CSolarSystem& solarSystem,
                     const CMapProjection& projection, int sameTime, const std::string& name, double& ra,
                     double& dec);

    // The display list (built from the catalogue; tests and the chart's popups read it).
    const std::vector<Item>& Items() const { return m_Items; }
    std::vector<Item>& Items() { return m_Items; }

    int32_t Visible = 1;

protected:
    // The item nearest to the point within a tenth of an inch among those no fainter than
    // `limit` (hundredths; the first on ties), with its whole-pixel distance; -1.
    int NearestItem(const DeviceMetrics& dc, int x, int y, int limit, int& distance) const;

    std::vector<Item> m_Items;
};
