/*
 * Turns the bodies a catalogue has collected for the current field into display items, and answers
 * lookups on that list by item index or by name. Compute collects and rebuilds; BuildDisplayList
 * copies what an item needs out of the catalogue's in-field and place vectors and ends in Project,
 * which gives the items their pixels. Reproject repeats only that last step and relies on the
 * plane coordinates of an earlier build. An item refers to its place by index, so whoever has the
 * catalogue collect again must rebuild the list before using those indices.
 */
#include "SmallBodyLayer.h"

#include "AsteroidCatalog.h"
#include "AsteroidLayer.h"
#include "ChartLayerContext.h"
#include "CometCatalog.h"
#include "CometLayer.h"
#include "DeviceMetrics.h"
#include "Format.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "SmallBodyDraw.h"

#include <cmath>
#include <cstring>

namespace {

// What only an asteroid's item and tooltip carry: its number.
void Identify(const AsteroidPlace& p, AsteroidDisplayItem& item) {
    item.number = p.number;
}
// Comets have no number to copy; the empty overload lets BuildDisplayList call Identify for either
// kind.
void Identify(const CometPlace&, CometDisplayItem&) {}

std::string ToolTipName(const AsteroidPlace& p) {
    return p.number > 0 ? StrFormat("(%1d) %s", p.number, p.name) : std::string(p.name);
}
std::string ToolTipName(const CometPlace& p) {
    return p.name;
}

}  // namespace

template <typename Kind>
void CSmallBodyLayer<Kind>::UpdateLevel(int level, const Catalog& catalog) {
    // Both ends count as inside: with a range of 3 to 5, level 5 shows the layer and level 6 hides
    // it.
    Visible = (level >= catalog.LevelLow && level <= catalog.LevelHigh) ? 1 : 0;
}

template <typename Kind>
int CSmallBodyLayer<Kind>::Compute(const ChartComputeContext& cx, Catalog& catalog) {
    // The flag is the inverse of TimeChanged: 1 means the time is the same as before, like
    // sameTime in LockedPlace.
    catalog.CollectVisible(cx.Observer, cx.SolarSystem, cx.Projection, cx.TimeChanged ? 0 : 1);
    return BuildDisplayList(catalog, cx.Projection);
}

template <typename Kind>
void CSmallBodyLayer<Kind>::Reproject(const ChartComputeContext& cx) {
    Project(cx.Projection);
}

template <typename Kind>
void CSmallBodyLayer<Kind>::SetViewLevel(int level, const LevelDefinition&, const Catalog& catalog) {
    UpdateLevel(level, catalog);
}

template <typename Kind>
int CSmallBodyLayer<Kind>::BuildDisplayList(const Catalog& catalog, const CMapProjection& projection) {
    m_Items.clear();
    const std::vector<InFieldEntry>& inField = catalog.InField();
    const auto& places = catalog.Places();
    // Entry i of one vector belongs to entry i of the other; the loop ends with the shorter one.
    for (size_t i = 0; i < inField.size() && i < places.size(); ++i) {
        if (!inField[i].inside) continue;
        Item item;
        Identify(places[i], item);
        std::memcpy(item.name, places[i].name, sizeof item.name);
        item.magnitude = places[i].magnitude;
        item.planeX = inField[i].planeX;
        item.planeY = inField[i].planeY;
        // An index into the place list, not into m_Items: when only entries 0 and 2 are inside,
        // item 1 has placeIndex 2.
        item.placeIndex = static_cast<int32_t>(i);
        item.elementIndex = places[i].elementIndex;
        m_Items.push_back(item);
    }
    Project(projection);
    return 1;
}

template <typename Kind>
void CSmallBodyLayer<Kind>::Project(const CMapProjection& projection) {
    for (Item& item : m_Items) {
        int x = 0, y = 0;
        projection.PlaneToScreen(item.planeX, item.planeY, x, y);
        item.screenX = x;
        item.screenY = y;
    }
}

template <typename Kind>
int CSmallBodyLayer<Kind>::NearestItem(const DeviceMetrics& dc, int x, int y, int limit,
                                       int& distance) const {
    // Magnitudes are in hundredths and grow as bodies get fainter: a limit of 650 keeps 6.50 and
    // drops 6.51. At 96 dpi the search box reaches 9 pixels each way.
    return smallbodydraw::Nearest(
        static_cast<int>(m_Items.size()), dc.dpiX, dc.dpiY, x, y,
        [&](int i) { return m_Items[static_cast<size_t>(i)].magnitude <= limit; },
        [&](int i, int& px, int& py) {
            px = m_Items[static_cast<size_t>(i)].screenX;
            py = m_Items[static_cast<size_t>(i)].screenY;
        },
        distance);
}

template <typename Kind>
std::string CSmallBodyLayer<Kind>::GetToolTipText(const Catalog& catalog, int item) const {
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return {};
    const size_t place = static_cast<size_t>(m_Items[static_cast<size_t>(item)].placeIndex);
    // The catalogue may hold fewer places now than when the list was built, so the stored index is
    // checked again.
    if (place >= catalog.Places().size()) return {};
    const auto& p = catalog.Places()[place];
    return ToolTipName(p) +
           StrFormat("\nMag: %.1lf\nD: %.3lf AU\nR: %.3lf AU", p.magnitude / 100.0, p.delta, p.r);
}

template <typename Kind>
bool CSmallBodyLayer<Kind>::GetItemName(int item, std::string& name) const {
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return false;
    name = m_Items[static_cast<size_t>(item)].name;
    return true;
}

template <typename Kind>
int CSmallBodyLayer<Kind>::PlaceIndex(int item) const {
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return -1;
    return m_Items[static_cast<size_t>(item)].placeIndex;
}

template <typename Kind>
int CSmallBodyLayer<Kind>::GetElementIndex(int item) const {
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return -1;
    return m_Items[static_cast<size_t>(item)].elementIndex;
}

template <typename Kind>
int CSmallBodyLayer<Kind>::FindElementIndex(const std::string& name, const Catalog&) const {
    for (const Item& item : m_Items)
        if (name == item.name) return item.elementIndex;
    return -1;
}

template <typename Kind>
bool CSmallBodyLayer<Kind>::LockedPlace(Catalog& catalog, CObserverDoc& observer, CSolarSystem& solarSystem,
                                        const CMapProjection& projection, int sameTime,
                                        const std::string& name, double& ra, double& dec) {
    int element = FindElementIndex(name, catalog);
    if (element < 0) {
        // The body may be missing only because the list does not hold it at present, so one fresh
        // collection is tried before giving up.
        catalog.CollectVisible(observer, &solarSystem, projection, sameTime);
        BuildDisplayList(catalog, projection);
        element = FindElementIndex(name, catalog);
    }
    if (element < 0) return false;
    // ApparentPosition is not told which element to use, so the orbit has to be loaded first.
    catalog.LoadOrbit(element);
    int16_t magnitude = 0;
    catalog.ApparentPosition(observer, &solarSystem, observer.JulianDateTDT(), ra, dec, magnitude, 0, 0);
    return std::isfinite(ra) && std::isfinite(dec);
}

// The member definitions are in this source file, so other files can link only to the kinds
// instantiated here; a new kind needs its own line.
template class CSmallBodyLayer<AsteroidLayerKind>;
template class CSmallBodyLayer<CometLayerKind>;
