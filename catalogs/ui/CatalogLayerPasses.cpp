// The catalogue layers' answers to the chart's passes: each takes the chart's context and its
// document part and hands them on in the terms of its own protocol.
#include "ChartLayerContext.h"
#include "ConstellationLayer.h"
#include "Constellations.h"
#include "DataCatalogLayer.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyLayer.h"
#include "LevelDefinition.h"
#include "QuickCatalog.h"
#include "QuickCatalogLayer.h"
#include "StarCatalog.h"
#include "StarLayer.h"

// ---- Stars ----

int CStarLayer::Compute(const ChartComputeContext& cx, CStarCatalog& catalog) {
    return Project(catalog, cx.Projection);
}

void CStarLayer::Reproject(const ChartComputeContext& cx, const CStarCatalog& catalog) {
    Reproject(catalog, cx.Projection);
}

void CStarLayer::Draw(const ChartPaintContext& pc, const CStarCatalog& catalog) const {
    const ColourTable& c = pc.Colours;
    const FontTable& f = pc.Fonts;
    Draw(pc.Painter, pc.Projection, catalog, c[kColourStarSymbols], c[kColourStarLabels],
         c[kColourProperMotion], f[kFontStarNames], f[kFontStarFlamsteed], f[kFontStarBayer],
         f[kFontVariableStarLabels], f[kFontDoubleStarLabels], pc.Daylight, pc.ColourMode);
}

bool CStarLayer::HitTest(const ChartComputeContext& cx, const CStarCatalog& catalog, int x, int y,
                         std::vector<ChartHit>& hits) const {
    return HitTest(catalog, cx.Device, x, y, hits);
}

void CStarLayer::SetViewLevel(int level, const LevelDefinition& definition, CStarCatalog& catalog) {
    SetLevel(level, definition, catalog);
}

// ---- Deep-sky objects ----

int CDeepSkyLayer::Compute(const ChartComputeContext& cx, CDeepSkyCatalog& catalog) {
    catalog.Collect(cx.Observer, cx.Projection, cx.SolarSystem);
    return Collect(catalog, cx.Projection);
}

void CDeepSkyLayer::Reproject(const ChartComputeContext& cx) {
    Reproject(cx.Projection);
}

void CDeepSkyLayer::Draw(const ChartPaintContext& pc, const CDeepSkyCatalog& catalog) const {
    Draw(pc.Painter, catalog, pc.Projection, *pc.Stars, &pc.Colours, &pc.Fonts, pc.Daylight, pc.ColourMode);
}

bool CDeepSkyLayer::HitTest(const ChartComputeContext& cx, const CDeepSkyCatalog& catalog, int x, int y,
                            std::vector<CatalogTooltipHit>& hits) const {
    return HitTest(catalog, cx.Device, x, y, hits);
}

void CDeepSkyLayer::SetViewLevel(int level, const LevelDefinition& definition, CDeepSkyCatalog& catalog) {
    catalog.SetLevel(level, definition);
}

void CDeepSkyLayer::WriteMapFile(CBinaryWriter& file, const CDeepSkyCatalog& catalog) const {
    catalog.WriteMapFile(file, Visible, LabelOption);
}

void CDeepSkyLayer::ReadMapFile(CBinaryReader& file, int version, CDeepSkyCatalog& catalog) {
    catalog.ReadMapFile(file, version, Visible, LabelOption);
}

// ---- User data catalogs ----

int CDataCatalogLayer::MagLimitOf(const CDeepSkyCatalog& deepSky) {
    return deepSky.m_DSMagnitude ? deepSky.m_MagLimit : 9999;
}

int CDataCatalogLayer::SizeLimitOf(const CDeepSkyCatalog& deepSky) {
    return deepSky.m_DSSize ? deepSky.m_DSSizeLimit : 0;
}

int CDataCatalogLayer::Compute(const ChartComputeContext& cx, CDataCatalogSet& set,
                               const CDeepSkyCatalog& deepSky, int labelOption) {
    set.CollectInField(cx.Observer, cx.SolarSystem, cx.Projection, deepSky.m_NameFilter);
    return Collect(set, deepSky, labelOption, MagLimitOf(deepSky), SizeLimitOf(deepSky), cx.Projection);
}

void CDataCatalogLayer::Reproject(const ChartComputeContext& cx, const CDataCatalogSet& set) {
    Reproject(set, cx.Projection);
}

void CDataCatalogLayer::Draw(const ChartPaintContext& pc, const CDataCatalogSet& set) const {
    Draw(pc.Painter, set, pc.Projection, *pc.Stars, &pc.Colours, &pc.Fonts, pc.Daylight, pc.ColourMode);
}

bool CDataCatalogLayer::HitTest(const ChartComputeContext& cx, const CDataCatalogSet& set, int x, int y,
                                std::vector<CatalogTooltipHit>& hits) const {
    return HitTest(set, cx.Device, x, y, cx.Stars->MagLimit, hits);
}

void CDataCatalogLayer::SetViewLevel(int level, const LevelDefinition&, CDataCatalogSet& set) {
    set.SetLevel(level);
}

// ---- The quick catalog ----

int CQuickCatalogLayer::Compute(const ChartComputeContext& cx, CQuickCatalog& catalog) {
    catalog.Collect(cx.Observer, cx.SolarSystem, cx.Projection);
    return Collect(catalog, cx.Projection);
}

void CQuickCatalogLayer::Reproject(const ChartComputeContext& cx, const CQuickCatalog& catalog) {
    Reproject(catalog, cx.Projection);
}

void CQuickCatalogLayer::Draw(const ChartPaintContext& pc, const CQuickCatalog& catalog) const {
    Draw(pc.Painter, catalog, pc.Projection, *pc.Stars, &pc.Colours, &pc.Fonts, pc.Daylight, pc.ColourMode);
}

int CQuickCatalogLayer::HitTest(const ChartComputeContext& cx, const CQuickCatalog& catalog, int x, int y,
                                int& distance) const {
    return HitTest(catalog, cx.Device, x, y, distance);
}

void CQuickCatalogLayer::SetViewLevel(int level, const LevelDefinition&, CQuickCatalog& catalog) {
    catalog.SetLevel(level);
}

// ---- Constellations ----

int CConstellationLayer::ComputeFigures(const ChartComputeContext& cx, CConstellations& constellations,
                                        CStarCatalog& stars) {
    constellations.ComputeFigures(cx.Observer, stars, cx.Projection, cx.SolarSystem, cx.TimeChanged ? 0 : 1);
    return ProjectFigures(constellations, cx.Projection);
}

int CConstellationLayer::ComputeNames(const ChartComputeContext& cx, CConstellations& constellations) {
    constellations.ComputeNames(cx.Observer, cx.Projection);
    return ProjectNames(constellations, cx.Projection);
}

int CConstellationLayer::ComputeBoundaries(const ChartComputeContext& cx, CConstellations& constellations) {
    constellations.ComputeBoundaries(cx.Observer, cx.Projection);
    return ProjectBoundaries(constellations, cx.Projection);
}

void CConstellationLayer::Reproject(const ChartComputeContext& cx) {
    Reproject(cx.Projection);
}

void CConstellationLayer::DrawFigures(const ChartPaintContext& pc) const {
    DrawFigures(pc.Painter, pc.Colours[kColourConstellationFigures], pc.ColourMode);
}

void CConstellationLayer::DrawNames(const ChartPaintContext& pc) const {
    DrawNames(pc.Painter, pc.Colours[kColourConstellationNames], pc.Fonts[kFontConstellationNames],
              pc.ColourMode);
}

void CConstellationLayer::DrawCornerNames(const ChartPaintContext& pc) const {
    DrawCornerNames(pc.Projection, pc.Painter, pc.Colours[kColourConstellationNames],
                    pc.Fonts[kFontConstellationNames], pc.ColourMode);
}

void CConstellationLayer::DrawBoundaries(const ChartPaintContext& pc) const {
    DrawBoundaries(pc.Painter, pc.Colours[kColourConstellationBoundaries], pc.ColourMode);
}

void CConstellationLayer::SetViewLevel(int level, const LevelDefinition&) {
    SetLevel(level);
}
