// The chart's layers in their sequences: every sequence names each layer once, in its order, and
// hands it the pass's context (ChartLayerContext.h) with the layer's document part. The order of
// DrawMap is the chart's z-order; the order of GatherHits decides ties between kinds; the order
// of the map settings file's blocks is the file's format.
#include "AnnotationLayer.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ChartLayerContext.h"
#include "ChartProgram.h"
#include "LevelDefinition.h"
#include "MapDoc.h"
#include "MapView.h"
#include "SkyLighting.h"
#include "TrackLayer.h"
#include "WaitCursor.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// The title field of the map settings file.
constexpr size_t kTitleFieldSize = 80;

// The print and time members are stored as the low 16 bits of their values and read back
// sign-extended.
void WriteLow16(CBinaryWriter& file, int value) {
    // 70000 is stored as 4464 (70000 - 65536) and 40000 comes back as -25536, so only values from
    // -32768 to 32767 survive the round trip. -1 does.
    file.WriteI16(static_cast<int16_t>(value));
}

// A print text: i16 length, then the bytes; a length of 0 or less is an empty text.
void WriteText(CBinaryWriter& file, const std::string& text) {
    // 32767 is the largest length the i16 can hold. A text of 40000 bytes would get the length
    // -25536, which ReadText takes as empty, leaving the bytes unread and every later field
    // shifted.
    const std::string stored = text.substr(0, 32767);
    file.WriteI16(static_cast<int16_t>(stored.size()));
    file.WriteRawString(stored);
}
std::string ReadText(CBinaryReader& file) {
    const int16_t length = file.ReadI16();
    // Tested before the cast: a negative length turned into size_t would ask for an enormous read.
    if (length <= 0) return std::string();
    return file.ReadRawString(static_cast<size_t>(length));
}

}  // namespace

// The time flag is true while TimeValid is 0, so a context has to be built before RebuildLayers
// sets TimeValid again. The context carries addresses of the view's and document's parts and is
// meant for one pass only.
ChartComputeContext CMapView::ComputeContext(const DeviceMetrics& dc) const {
    return ChartComputeContext{m_Doc.m_Observer,     &m_Doc.m_SolarSystem, m_Projection, dc,
                               m_Doc.TimeValid == 0, &m_StarLayer};
}

// ---- Levels ----

void CMapView::SetViewLevel(int level, int setField, int recompute, int resetRotation) {
    // Keeps the index into the level table valid: -1 becomes 0, and kLevelCount becomes
    // kLevelCount - 1.
    level = std::clamp(level, 0, kLevelCount - 1);
    const LevelDefinition& definition = Levels()[level];
    const LevelDefinition& d = definition;
    CMapDoc& doc = m_Doc;
    CurrentLevel = level;
    // SetField passes 0 here because it has already set the field and only wants the level that
    // fits it.
    if (setField) m_Projection.SetField(definition.Field);
    // The level's scroll mode replaces the current one, so a mode chosen with SetScrollMode lasts
    // only until the next level change.
    m_Projection.m_CentreMode = definition.ScrollMode;
    // The level goes to the components in this order; the grids are computed again at once while
    // the document's positions are valid.
    Step("level planets", [&] { m_PlanetLayer.SetViewLevel(level, d); });
    Step("level stars", [&] { m_StarLayer.SetViewLevel(level, d, doc.m_StarCatalog); });
    Step("level comets", [&] { m_CometLayer.SetViewLevel(level, d, doc.m_Comets); });
    Step("level asteroids", [&] { m_AsteroidLayer.SetViewLevel(level, d, doc.m_Asteroids); });
    Step("level deep sky", [&] { m_DeepSkyLayer.SetViewLevel(level, d, doc.m_DeepSky); });
    Step("level data catalogs", [&] { m_DataCatalogLayer.SetViewLevel(level, d, doc.m_DataCatalogs); });
    Step("level overlays", [&] { m_OverlayLayer.SetViewLevel(level, d, doc.m_Overlays); });
    Step("level quick catalog", [&] { m_QuickCatalogLayer.SetViewLevel(level, d, doc.m_QuickCatalog); });
    Step("level target list", [&] { m_TargetListLayer.SetViewLevel(level, d, doc.m_TargetList); });
    Step("level alt-azimuth grid", [&] { m_AltAzGridLayer.SetViewLevel(level, d); });
    Step("level RA/Dec grid", [&] { m_RADecGridLayer.SetViewLevel(level, d); });
    // PositionsValid still describes the chart before this level change, since it is cleared only
    // near the end. Clearing it earlier would make all four grid recomputes drop out.
    if (doc.PositionsValid) {
        Step("level recompute alt-azimuth grid", [&] { RecomputeAltAzGrid(); });
        Step("level recompute RA/Dec grid", [&] { RecomputeRADecGrid(); });
    }
    Step("level ecliptic grid", [&] { m_EclipticGridLayer.SetViewLevel(level, d); });
    // Follows the grid's own SetViewLevel, so that it is computed with the new level's settings.
    if (doc.PositionsValid) Step("level recompute ecliptic grid", [&] { RecomputeEclipticGrid(); });
    Step("level galactic grid", [&] { m_GalacticGridLayer.SetViewLevel(level, d); });
    if (doc.PositionsValid) Step("level recompute galactic grid", [&] { RecomputeGalacticGrid(); });
    Step("level scale bar", [&] { m_ScaleLineLayer.SetViewLevel(level, d); });
    Step("level constellations", [&] { m_ConstellationLayer.SetViewLevel(level, d); });
    // VaryLighting is worked out afresh from the level and its two bounds; a value set by other
    // means does not outlive a level change.
    Step("level lighting",
         [&] { VaryLighting = VaryLightingForLevel(LightingLevelLow, LightingLevelHigh, level); });
    Step("level Earth shadow", [&] { m_EarthShadowLayer.SetViewLevel(level, d); });
    Step("level compass", [&] { m_CompassLayer.SetViewLevel(level, d); });
    Step("level horizon", [&] { m_HorizonLayer.SetViewLevel(level, d); });
    // TimeValid stays as it is, because a level change does not move the clock. A caller that
    // passes recompute 0 must recompute later: RebuildLayers does nothing while PositionsValid is
    // 0.
    doc.FieldValid = doc.PositionsValid = 0;
    // resetRotation matters only together with recompute; without it the argument is ignored.
    if (recompute) RecomputeMap(1, resetRotation);
}

// ---- Compute and reproject ----

void CMapView::RebuildLayers(int invalidate, int resetRotation) {
    CMapDoc& doc = m_Doc;
    // The positions must have been computed before this call; on a stale document the layers and
    // all flags stay as they were.
    if (!doc.PositionsValid) return;
    // These layers are emptied up front because ComputeLayers can skip them, when a part is hidden
    // or an earlier step fails. What they held for the old view would then still be drawn.
    m_ConstellationLayer.ClearProjected();
    m_DeepSkyLayer.Clear();
    m_DataCatalogLayer.Clear();
    m_QuickCatalogLayer.Clear();
    // Screen points of tracks are dropped when the time has changed, except in the first rebuild
    // after a map file was read.
    if (!doc.TimeValid && !LoadedFromFile) m_TrackLayer.FreeScreenPoints();
    // A recomputed chart ends the distance measurement, and the step commands gather afresh.
    m_Objects.ForgetVisibleObjects();
    m_Navigator.ResetMeasurement();
    {
        CWaitCursorScope wait;
        // The window set-up and the rotation come before the compute, which places every layer
        // through the projection they leave behind.
        PrepareForWindow();
        if (resetRotation) m_Projection.ResetRotation(doc.m_Observer);
        ComputeLayers(WindowMetrics());
        ChartComputed = 1;
        doc.ResetPending = 0;
        // Set only after ComputeLayers, whose context reads TimeValid to learn whether the time
        // changed. Set any earlier, a new time would look like an old one to every layer.
        doc.LayersBuilt = doc.TimeValid = doc.FieldValid = 1;
    }
    // Cleared after the track test above, so the exception for a loaded file holds for one
    // rebuild.
    LoadedFromFile = 0;
    // The kept picture is dropped even when no repaint is asked for, so that the next paint cannot
    // show the old chart.
    m_ImageValid = false;
    if (invalidate) update();
}

void CMapView::ComputeLayers(const DeviceMetrics& dc) {
    CWaitCursorScope wait;
    CBusyScope busy(Busy);
    CMapDoc& doc = m_Doc;
    // One context serves the whole sequence, so all layers work with the same time flag and the
    // same device metrics.
    const ChartComputeContext cx = ComputeContext(dc);
    CConstellationLayer& cons = m_ConstellationLayer;

    // The compute sequence. The steps from the stars to the asteroids form one chain, the four
    // grids a second: a step that fails skips the rest of its chain and everything after it but
    // the Earth's shadow and the overlays.
    Step("compute background images", [&] { return m_BkImageLayer.Compute(cx); });
    // Suppose the deep sky step returns 0: the constellation parts, comets, asteroids, all four
    // grids and the closing block are passed over, while the Earth's shadow and the overlays still
    // run.
    int ok = Build("compute stars", [&] { return m_StarLayer.Compute(cx, doc.m_StarCatalog); });
    if (ok) ok = Build("compute planets", [&] { return m_PlanetLayer.Compute(cx, doc.m_SolarSystem); });
    if (ok) ok = Build("compute deep sky", [&] { return m_DeepSkyLayer.Compute(cx, doc.m_DeepSky); });
    // A hidden part leaves ok as it was, so switching something off never breaks the chain for the
    // steps behind it.
    if (ok && cons.ConFigureVisible)
        ok = Build("compute constellation figures",
                   [&] { return cons.ComputeFigures(cx, doc.m_Constellations, doc.m_StarCatalog); });
    if (ok && cons.ConNameVisible)
        ok =
            Build("compute constellation names", [&] { return cons.ComputeNames(cx, doc.m_Constellations); });
    if (ok && cons.ConBoundaryVisible)
        ok = Build("compute constellation boundaries",
                   [&] { return cons.ComputeBoundaries(cx, doc.m_Constellations); });
    if (ok && m_CometLayer.Visible)
        ok = Build("compute comets", [&] { return m_CometLayer.Compute(cx, doc.m_Comets); });
    if (ok && m_AsteroidLayer.Visible)
        ok = Build("compute asteroids", [&] { return m_AsteroidLayer.Compute(cx, doc.m_Asteroids); });
    // Neither tests nor changes ok, so it runs after a failed chain and its own failure does not
    // stop the grids.
    if (m_EarthShadowLayer.IsOn())
        Step("compute Earth shadow", [&] { return m_EarthShadowLayer.Compute(cx, doc.m_EarthShadow); });
    // The test is for greater than 0, so a negative Visible counts as hidden just as 0 does.
    if (ok && m_RADecGridLayer.Visible > 0)
        ok = Build("compute RA/Dec grid", [&] { return m_RADecGridLayer.Compute(cx, doc.m_RADecGrid); });
    // The solid horizon is painted by this layer too, so it has to be computed for the horizon
    // even while its grid lines are hidden.
    if (ok && (m_AltAzGridLayer.Visible > 0 || m_AltAzGridLayer.SolidHorizon))
        ok = Build("compute alt-azimuth grid", [&] { return m_AltAzGridLayer.Compute(cx, doc.m_AltAzGrid); });
    if (ok && m_EclipticGridLayer.Visible > 0)
        ok = Build("compute ecliptic grid",
                   [&] { return m_EclipticGridLayer.Compute(cx, doc.m_EclipticGrid); });
    if (ok && m_GalacticGridLayer.Visible > 0)
        ok = Build("compute galactic grid",
                   [&] { return m_GalacticGridLayer.Compute(cx, doc.m_GalacticGrid); });
    // Inside this block the results are not looked at: if the annotations fail, the tracks,
    // satellites and the rest are still computed.
    if (ok) {
        if (m_HorizonLayer.Visible)
            Build("compute horizon", [&] { return m_HorizonLayer.Compute(cx, doc.m_HorizonProfile); });
        Build("compute annotations", [&] { return m_AnnotationLayer.Compute(cx, doc.m_Annotations); });
        Build("compute tracks", [&] { return m_TrackLayer.Compute(cx, doc.m_Tracks); });
        Build("compute satellites", [&] { return m_SatellitePassLayer.Compute(cx, doc.m_Satellites); });
        if (m_ScaleLineLayer.Visible)
            Build("compute scale bar", [&] { return m_ScaleLineLayer.Compute(cx, m_Print.PrintScale); });
        // Needs the deep-sky catalogue and its label option, and so comes after the deep sky step
        // of the chain.
        Build("compute data catalogs", [&] {
            return m_DataCatalogLayer.Compute(cx, doc.m_DataCatalogs, doc.m_DeepSky,
                                              m_DeepSkyLayer.LabelOption);
        });
        Build("compute quick catalog", [&] { return m_QuickCatalogLayer.Compute(cx, doc.m_QuickCatalog); });
        Build("compute target list", [&] {
            return m_TargetListLayer.Compute(cx, doc.m_TargetList, m_App.TargetList, doc.TargetLookup());
        });
    }
    // Stands outside the block on purpose of the sequence: the overlays are computed whatever
    // became of ok.
    Step("compute overlays", [&] { return m_OverlayLayer.Compute(cx, doc.m_Overlays); });
}

void CMapView::ReprojectLayers(const DeviceMetrics& dc) {
    CMapDoc& doc = m_Doc;
    // For changes that leave the sky alone, such as a flip. The steps do not depend on each
    // other's results, and visibility is not tested here, so hidden layers get the call as well.
    const ChartComputeContext cx = ComputeContext(dc);
    // New pixel positions from the stored plane positions; the sky is not computed again.
    Step("reproject stars", [&] { m_StarLayer.Reproject(cx, doc.m_StarCatalog); });
    Step("reproject planets", [&] { m_PlanetLayer.Reproject(cx, doc.m_SolarSystem); });
    Step("reproject constellations", [&] { m_ConstellationLayer.Reproject(cx); });
    Step("reproject RA/Dec grid", [&] { m_RADecGridLayer.Reproject(cx); });
    Step("reproject alt-azimuth grid", [&] { m_AltAzGridLayer.Reproject(cx); });
    Step("reproject ecliptic grid", [&] { m_EclipticGridLayer.Reproject(cx); });
    Step("reproject galactic grid", [&] { m_GalacticGridLayer.Reproject(cx); });
    Step("reproject horizon", [&] { m_HorizonLayer.Reproject(cx, doc.m_HorizonProfile); });
    Step("reproject deep sky", [&] { m_DeepSkyLayer.Reproject(cx); });
    Step("reproject comets", [&] { m_CometLayer.Reproject(cx); });
    Step("reproject asteroids", [&] { m_AsteroidLayer.Reproject(cx); });
    Step("reproject tracks", [&] { m_TrackLayer.Reproject(cx, doc.m_Tracks); });
    Step("reproject annotations", [&] { m_AnnotationLayer.Reproject(cx, doc.m_Annotations); });
    Step("reproject data catalogs", [&] { m_DataCatalogLayer.Reproject(cx, doc.m_DataCatalogs); });
    Step("reproject satellites", [&] { m_SatellitePassLayer.Reproject(cx, doc.m_Satellites); });
    Step("reproject quick catalog", [&] { m_QuickCatalogLayer.Reproject(cx, doc.m_QuickCatalog); });
    Step("reproject target list", [&] { m_TargetListLayer.Reproject(cx, doc.m_TargetList); });
    Step("reproject background images", [&] { m_BkImageLayer.Reproject(cx); });
    Step("reproject Earth shadow", [&] { m_EarthShadowLayer.Reproject(cx, doc.m_EarthShadow); });
    Step("reproject overlays", [&] { m_OverlayLayer.Reproject(cx, doc.m_Overlays); });
    // Without this the picture kept from before the change could be shown again. Asking for the
    // repaint is left to the caller, as FlipChart does with Redraw().
    m_ImageValid = false;
}

// Does nothing on a stale chart, whose next full computation brings the grid along. It neither
// checks Visible nor repaints; both are the caller's concern.
void CMapView::RecomputeRADecGrid() {
    if (m_Doc.PositionsValid) m_RADecGridLayer.Compute(ComputeContext(WindowMetrics()), m_Doc.m_RADecGrid);
}

// Also renews what the solid horizon is drawn from, since both belong to the same layer.
void CMapView::RecomputeAltAzGrid() {
    if (m_Doc.PositionsValid) m_AltAzGridLayer.Compute(ComputeContext(WindowMetrics()), m_Doc.m_AltAzGrid);
}

// SetViewLevel calls this while the positions are still marked valid; after its closing lines the
// call would have no effect.
void CMapView::RecomputeEclipticGrid() {
    if (m_Doc.PositionsValid)
        m_EclipticGridLayer.Compute(ComputeContext(WindowMetrics()), m_Doc.m_EclipticGrid);
}

// Uses the window's metrics, like the other three, so it does not serve a pass for another device.
void CMapView::RecomputeGalacticGrid() {
    if (m_Doc.PositionsValid)
        m_GalacticGridLayer.Compute(ComputeContext(WindowMetrics()), m_Doc.m_GalacticGrid);
}

// ---- Painting ----

void CMapView::DrawMap(QPainter& dc, int colourMode, const ColourTable& c, const FontTable& f) const {
    // The method's const covers the view but not the document, which stays writable through this
    // reference. Painting should not change it.
    CMapDoc& doc = m_Doc;
    // Painting works from what the compute and reproject passes stored. The target behind dc may
    // be the window, a picture or a printed page, and the colours and fonts are passed in to suit
    // it.
    const ChartPaintContext pc{dc,           m_Projection,   c, f, colourMode, Daylight != 0,
                               &m_StarLayer, &doc.m_Observer};
    const CConstellationLayer& cons = m_ConstellationLayer;

    // Call order is z-order: every line paints over the lines above it.
    Step("draw solid horizon", [&] { m_AltAzGridLayer.DrawSolidHorizon(pc); });
    Step("draw background images", [&] { m_BkImageLayer.Draw(pc); });
    if (m_EarthShadowLayer.IsOn())
        Step("draw Earth shadow", [&] { m_EarthShadowLayer.Draw(pc, doc.m_EarthShadow); });
    Step("draw RA/Dec grid", [&] { m_RADecGridLayer.Draw(pc, doc.m_RADecGrid); });
    Step("draw alt-azimuth grid", [&] { m_AltAzGridLayer.Draw(pc, doc.m_AltAzGrid); });
    Step("draw ecliptic grid", [&] { m_EclipticGridLayer.Draw(pc, doc.m_EclipticGrid); });
    Step("draw galactic grid", [&] { m_GalacticGridLayer.Draw(pc, doc.m_GalacticGrid); });
    Step("draw overlays", [&] { m_OverlayLayer.Draw(pc, doc.m_Overlays); });
    Step("draw horizon", [&] { m_HorizonLayer.Draw(pc); });
    // The figures go below the stars, so that their lines do not cross the star symbols.
    if (cons.ConFigureVisible) Step("draw constellation figures", [&] { cons.DrawFigures(pc); });
    Step("draw stars", [&] { m_StarLayer.Draw(pc, doc.m_StarCatalog); });
    Step("draw planets", [&] { m_PlanetLayer.Draw(pc, doc.m_SolarSystem); });
    Step("draw comets", [&] { m_CometLayer.Draw(pc); });
    Step("draw asteroids", [&] { m_AsteroidLayer.Draw(pc); });
    if (m_DeepSkyLayer.Visible) Step("draw deep sky", [&] { m_DeepSkyLayer.Draw(pc, doc.m_DeepSky); });
    // The data catalogues have no switch of their own here and follow the deep-sky layer's.
    // GatherHits uses the same test, so objects that are not drawn are not found under the cursor
    // either.
    if (m_DeepSkyLayer.Visible)
        Step("draw data catalogs", [&] { m_DataCatalogLayer.Draw(pc, doc.m_DataCatalogs); });
    Step("draw quick catalog", [&] { m_QuickCatalogLayer.Draw(pc, doc.m_QuickCatalog); });
    Step("draw target list", [&] { m_TargetListLayer.Draw(pc, doc.m_TargetList); });
    // Names come after all the objects, so that no symbol covers the text.
    if (cons.ConNameVisible) Step("draw constellation names", [&] { cons.DrawNames(pc); });
    if (cons.CornerNamesShown) Step("draw constellation corner names", [&] { cons.DrawCornerNames(pc); });
    if (cons.ConBoundaryVisible) Step("draw constellation boundaries", [&] { cons.DrawBoundaries(pc); });
    Step("draw tracks", [&] { m_TrackLayer.Draw(pc, doc.m_Tracks); });
    Step("draw satellites", [&] { m_SatellitePassLayer.Draw(pc); });
    Step("draw annotations", [&] { m_AnnotationLayer.Draw(pc); });
    Step("draw search marker", [&] {
        // The marker inverts a screen's picture: the window, a saved picture; never a printed page.
        const QPaintDevice* device = dc.device();
        // A painter without a device counts as unknown, which makes rasterDisplay false.
        const int kind = device ? device->devType() : QInternal::UnknownDevice;
        // m_Printing is tested first and overrides the device type: a page that is painted through
        // an image or pixmap while printing still gets the print form of the marker.
        const bool rasterDisplay = !m_Printing && (kind == QInternal::Widget || kind == QInternal::Image ||
                                                   kind == QInternal::Pixmap);
        // Inverting acts on what is already painted, so the marker has to follow the sky layers.
        // The scale bar and compass are drawn later and are not inverted by it.
        doc.m_SearchMarker.Draw(dc, m_Projection, rasterDisplay, colourMode);
    });
    if (m_ScaleLineLayer.Visible) Step("draw scale bar", [&] { m_ScaleLineLayer.Draw(pc); });
    if (m_CompassLayer.Visible) Step("draw compass", [&] { m_CompassLayer.Draw(pc); });
}

// ---- Objects under the cursor ----

std::vector<HitCandidate> CMapView::GatherHits(const DeviceMetrics& dc, int x, int y) {
    CMapDoc& doc = m_Doc;
    const ChartComputeContext cx = ComputeContext(dc);
    std::vector<HitCandidate> candidates;
    // Everything kept from the last gathering is reset first, so a tooltip cannot name an object
    // from an earlier cursor position. In the index members -1 means no hit, because 0 is a valid
    // index.
    m_StarHits.clear();
    m_DeepSkyHits.clear();
    PlanetHit = CometHit = AsteroidHit = QuickCatalogHit = TargetListHit = -1;
    // Shared by all the single-object tests: each test writes it through the reference and the
    // lambda stores it at once, before the next test overwrites it.
    int distance = 0;
    // A layer's nearest object, kept in `index` and offered as a candidate of its kind.
    auto nearest = [&](const char* step, int16_t kind, int& index, auto&& test) {
        index = Step(step, test);
        // Only an index of 0 or more becomes a candidate, so after a miss the distance left in the
        // variable is not used.
        if (index >= 0) candidates.push_back({distance, kind});
    };
    // Candidates are gathered in this order; the earlier one wins a tie.
    if (m_PlanetLayer.Visible)
        nearest("hit planets", kHitPlanet, PlanetHit,
                [&] { return m_PlanetLayer.HitTest(cx, doc.m_SolarSystem, x, y, distance); });
    if (m_CometLayer.Visible)
        nearest("hit comets", kHitComet, CometHit,
                [&] { return m_CometLayer.HitTest(cx, doc.m_Comets, x, y, distance); });
    if (m_AsteroidLayer.Visible)
        nearest("hit asteroids", kHitAsteroid, AsteroidHit,
                [&] { return m_AsteroidLayer.HitTest(cx, doc.m_Asteroids, x, y, distance); });
    if (m_DeepSkyLayer.Visible) {
        // The first layer fills the list and the data catalogues add to it, so this order and the
        // clearing at the top both matter.
        Step("hit deep sky", [&] { return m_DeepSkyLayer.HitTest(cx, doc.m_DeepSky, x, y, m_DeepSkyHits); });
        Step("hit data catalogs",
             [&] { return m_DataCatalogLayer.HitTest(cx, doc.m_DataCatalogs, x, y, m_DeepSkyHits); });
        // Both layers' hits in one list: nearest first, the brighter of equal distances first.
        CDeepSkyLayer::SortTooltipHits(m_DeepSkyHits);
        // The whole list enters the contest as one candidate with its nearest distance. The sort
        // before it is what makes the front entry the right one.
        if (!m_DeepSkyHits.empty()) candidates.push_back({m_DeepSkyHits.front().Distance, kHitDeepSky});
    }
    // Unlike planets, comets and asteroids, the target list and the quick catalogue are asked
    // without a visibility test here.
    nearest("hit target list", kHitTargetList, TargetListHit,
            [&] { return m_TargetListLayer.HitTest(cx, doc.m_TargetList, x, y, distance); });
    nearest("hit quick catalog", kHitQuickCatalog, QuickCatalogHit,
            [&] { return m_QuickCatalogLayer.HitTest(cx, doc.m_QuickCatalog, x, y, distance); });
    if (m_StarLayer.Visible) {
        Step("hit stars", [&] { return m_StarLayer.HitTest(cx, doc.m_StarCatalog, x, y, m_StarHits); });
        // The list is not sorted here, so the star layer has to deliver its nearest hit first.
        if (!m_StarHits.empty()) candidates.push_back({m_StarHits.front().Distance, kHitStar});
    }
    return candidates;
}

std::string CMapView::GetToolTipText(int x, int y) {
    // With tooltips switched off nothing is gathered, and the hit members keep their values from
    // the last call.
    if (!m_App.DisplayTTInfo) return std::string();
    const std::vector<HitCandidate> candidates = GatherHits(WindowMetrics(), x, y);
    // The result is an index into the candidates, negative when there are none. With a planet and
    // a star both at distance 4 the planet wins, because it was gathered first.
    const int winner = NearestHitCandidate(candidates);
    if (winner < 0) return std::string();
    CMapDoc& doc = m_Doc;
    std::string text;
    switch (candidates[winner].Kind) {
        case kHitStar:
            // front() is valid here: a star candidate is offered only when the list holds at least
            // one hit.
            text = m_StarLayer.GetTooltipText(doc.m_StarCatalog, m_StarHits.front());
            break;
        case kHitDeepSky: {
            const CatalogTooltipHit& hit = m_DeepSkyHits.front();
            // Both deep-sky sources share one list, and the Id tells them apart: values from
            // kDataCatalogHitBase upwards belong to the data catalogues, smaller ones to the
            // deep-sky layer.
            text = hit.Id >= kDataCatalogHitBase ? m_DataCatalogLayer.GetTooltipText(doc.m_DataCatalogs, hit)
                                                 : m_DeepSkyLayer.GetTooltipText(hit);
            break;
        }
        case kHitPlanet:
            text = m_PlanetLayer.GetToolTipText(doc.m_SolarSystem, PlanetHit);
            break;
        case kHitComet:
            text = m_CometLayer.GetToolTipText(doc.m_Comets, CometHit);
            break;
        case kHitAsteroid:
            text = m_AsteroidLayer.GetToolTipText(doc.m_Asteroids, AsteroidHit);
            break;
        case kHitTargetList:
            text = m_TargetListLayer.GetToolTipText(doc.m_TargetList, TargetListHit);
            break;
        case kHitQuickCatalog:
            text = m_QuickCatalogLayer.GetToolTipText(doc.m_QuickCatalog, QuickCatalogHit);
            break;
    }
    // A tooltip here has no fixed buffer: the text is shown whole, so that no value is cut.
    return text;
}

// ---- Map settings file ----

void CMapView::WriteMapFile(CBinaryWriter& file) const {
    // The fields carry no tags, so their order and widths are the only thing ReadMapFile can go
    // by. There is no version test: the layout is the one read for version 11 or later, with
    // TimeMode present and without the extra field of versions 4 to 6.
    const CMapDoc& doc = m_Doc;
    // The view block.
    file.WriteFixedString(doc.GetTitle(), kTitleFieldSize);
    // A fixed word that ReadMapFile reads and drops; it still has to be written to keep the fields
    // behind it in place.
    file.WriteU16(1);
    WriteLow16(file, m_Print.PrintKey);
    WriteLow16(file, m_Print.PrintMono);
    WriteLow16(file, m_Print.PrintStatus);
    WriteLow16(file, m_Print.PrintTitle);
    for (int16_t margin : {m_Print.PrintTopMargin, m_Print.PrintBottomMargin, m_Print.PrintLeftMargin,
                           m_Print.PrintRightMargin})
        file.WriteI16(margin);
    WriteText(file, m_Print.PrintText1);
    WriteText(file, m_Print.PrintText2);
    // TimeMode goes before the unit and the number, and the reader expects it there.
    WriteLow16(file, m_Clock.TimeMode);
    WriteLow16(file, m_Clock.TimeUnit);
    WriteLow16(file, m_Clock.TimeNumber);
    WriteLow16(file, m_Clock.TimeUpdateInterval);
    // These two take 32 bits each, while the values around them take 16.
    file.WriteI32(VaryLighting);
    file.WriteI32(Moonlight);
    for (int16_t v :
         {MinMoonAlt, MinMoonPhase, LowerTwilight, UpperTwilight, LightingLevelLow, LightingLevelHigh})
        file.WriteI16(v);
    m_ScaleLineLayer.WriteMapFile(file);

    // The document's block lies between the view's block and the components, as in the reader.
    doc.WriteMapFile(file);

    // The components, in their fixed order.
    m_Projection.WriteMapFile(file);
    // A layer that is given a document part here gets the same part when reading; both calls must
    // change together.
    m_StarLayer.WriteMapFile(file, doc.m_StarCatalog);
    m_PlanetLayer.WriteMapFile(file);
    m_CometLayer.WriteMapFile(file, doc.m_Comets);
    m_AsteroidLayer.WriteMapFile(file);
    m_DeepSkyLayer.WriteMapFile(file, doc.m_DeepSky);
    m_RADecGridLayer.WriteMapFile(file);
    m_AltAzGridLayer.WriteMapFile(file);
    m_EclipticGridLayer.WriteMapFile(file);
    m_GalacticGridLayer.WriteMapFile(file);
    m_ConstellationLayer.WriteMapFile(file);
    m_EarthShadowLayer.WriteMapFile(file);
    m_CompassLayer.WriteMapFile(file);
    m_HorizonLayer.WriteMapFile(file);
}

void CMapView::ReadMapFile(CBinaryReader& file, int version) {
    const int v = version;
    CMapDoc& doc = m_Doc;
    // Makes the next RebuildLayers keep the tracks' screen points although the time counts as
    // changed.
    LoadedFromFile = 1;
    // Read in every case, even if the title is not used, because the reading position has to move
    // past the whole field.
    const std::string title = file.ReadFixedString(kTitleFieldSize);
    // A temporary copy keeps the title of a new chart.
    if (!m_App.MapFileTempCopy && !title.empty()) doc.SetTitle(title);
    file.ReadU16();
    m_Print.PrintKey = file.ReadI16();
    m_Print.PrintMono = file.ReadI16();
    // A version 2 file has none of these fields, and the members then keep the values they had.
    if (v >= 3) {
        m_Print.PrintStatus = file.ReadI16();
        m_Print.PrintTitle = file.ReadI16();
        m_Print.PrintTopMargin = file.ReadI16();
        m_Print.PrintBottomMargin = file.ReadI16();
        m_Print.PrintLeftMargin = file.ReadI16();
        m_Print.PrintRightMargin = file.ReadI16();
        m_Print.PrintText1 = ReadText(file);
        m_Print.PrintText2 = ReadText(file);
    }
    // Unlike the other members, the time mode does not keep its present value for an older file:
    // below version 11 it becomes 0.
    int timeMode = 0;
    if (v >= 11) timeMode = file.ReadI16();
    // The time fields came in at different versions, so each has its own gate. A version 9 file
    // gives the unit and the number here, skips the mode and the update interval, and goes on with
    // the lighting.
    if (v >= 3) {
        m_Clock.TimeUnit = file.ReadI16();
        m_Clock.TimeNumber = file.ReadI16();
    }
    if (v >= 10) m_Clock.TimeUpdateInterval = file.ReadI16();
    // The six 16-bit values must be read in the order of the writer's list; a swap would go
    // unnoticed, since they all have the same width.
    if (v >= 5) {
        VaryLighting = file.ReadI32();
        Moonlight = file.ReadI32();
        MinMoonAlt = file.ReadI16();
        MinMoonPhase = file.ReadI16();
        LowerTwilight = file.ReadI16();
        UpperTwilight = file.ReadI16();
        LightingLevelLow = file.ReadI16();
        LightingLevelHigh = file.ReadI16();
    }
    m_ScaleLineLayer.ReadMapFile(file, v);
    // Only versions 4 to 6 hold this value. It has to be consumed there, or the document's block
    // would start two bytes too early.
    if (v >= 4 && v <= 6) m_ObsoleteField = static_cast<uint8_t>(file.ReadI16());

    doc.ReadMapFile(file, v);

    m_Projection.ReadMapFile(file, v);
    m_StarLayer.ReadMapFile(file, v, doc.m_StarCatalog);
    m_PlanetLayer.ReadMapFile(file, v);
    m_CometLayer.ReadMapFile(file, v, doc.m_Comets);
    m_AsteroidLayer.ReadMapFile(file, v);
    m_DeepSkyLayer.ReadMapFile(file, v, doc.m_DeepSky);
    m_RADecGridLayer.ReadMapFile(file, v);
    m_AltAzGridLayer.ReadMapFile(file, v);
    m_EclipticGridLayer.ReadMapFile(file, v);
    m_GalacticGridLayer.ReadMapFile(file, v);
    m_ConstellationLayer.ReadMapFile(file, v);
    // Older files can hold further blocks at exactly this point, between the constellations and
    // the Earth's shadow. The three skips take the version and move past them; WriteMapFile writes
    // nothing in their place.
    CTrackLayer::SkipLegacyTrackBlock(file, v);
    CAnnotationLayer::SkipLegacyAnnotationBlock(file, v);
    SkipLegacyMapFileField(file, v);
    m_EarthShadowLayer.ReadMapFile(file, v);
    m_CompassLayer.ReadMapFile(file, v);
    m_HorizonLayer.ReadMapFile(file, v);

    // Applied last, when the unit, number, interval and the document's own data from the file are
    // all in place.
    SetTimeMode(timeMode);
}

// ---- Saved settings ----

void CMapView::SaveDefaults() {
    // Stores the current state as the defaults, apart from any map file. It reaches further than
    // WriteMapFile does: tracks, annotations, background images, the target list and the ephemeris
    // table save settings here but have no component block there.
    SaveViewSettings();
    m_Doc.SaveSettings();
    m_Projection.SaveSettings();
    m_ConstellationLayer.SaveSettings();
    m_StarLayer.SaveSettings();
    m_PlanetLayer.SaveSettings();
    m_CometLayer.SaveSettings();
    m_AsteroidLayer.SaveSettings();
    m_DeepSkyLayer.SaveSettings();
    m_RADecGridLayer.SaveSettings();
    m_AltAzGridLayer.SaveSettings();
    m_EclipticGridLayer.SaveSettings();
    m_GalacticGridLayer.SaveSettings();
    m_TrackLayer.SaveSettings();
    m_AnnotationLayer.SaveSettings();
    m_BkImageLayer.SaveSettings();
    m_EarthShadowLayer.SaveSettings();
    m_CompassLayer.SaveSettings();
    m_ScaleLineLayer.SaveSettings();
    m_HorizonLayer.SaveSettings();
    m_TargetListLayer.SaveSettings();
    m_EphemerisTable.SaveSettings();
}
