// The chart view's own commands that change what the chart shows or how: copying the chart, the
// clean-up of everything the user put on it, the search marker, the deep-sky magnitude limit,
// flips, scroll modes, star bitmaps, the Moon phases and closing the window; and the steps the
// chart's commands end with.
#include "AstroHelpers.h"
#include "CatalogLevelCommands.h"
#include "ChartProgram.h"
#include "ChartTime.h"
#include "ChildFrame.h"
#include "Clipboard.h"
#include "CommandIds.h"
#include "EclipseCommands.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MoonPhaseDlg.h"
#include "WaitCursor.h"

#include <cmath>

// ---- Closing steps ----

void CMapView::TimeChanged() {
    // Clearing TimeValid as well as PositionsValid is what tells the layers that the time moved:
    // ComputeContext derives its time flag from TimeValid being 0. Both must be cleared before the
    // recompute starts.
    m_Doc.TimeValid = m_Doc.PositionsValid = 0;
    RecomputeMap(1, 1);
}

// For a chart that points elsewhere at the same time. TimeValid is left alone, so the layers are
// not told of a new time and RebuildLayers keeps the tracks' screen points.
void CMapView::Moved() {
    m_Doc.FieldValid = m_Doc.PositionsValid = 0;
    RecomputeMap(1, 1);
}

// Changes the projection only. No validity flag is cleared and no recompute starts here, so the
// caller has to finish with a closing step such as Moved().
void CMapView::SetCentre(double ra, double dec) {
    m_Projection.SetCentreRADec(m_Doc.m_Observer, ra, dec);
}

// The level is looked up from the field the projection holds after the call, not from the
// argument, so the two agree. SetViewLevel gets setField 0, otherwise the level's own field would
// replace the one just set. With recompute false the chart is still left marked stale, and the
// caller must recompute it.
void CMapView::SetField(double halfFieldDeg, bool recompute) {
    m_Projection.SetField(halfFieldDeg);
    SetViewLevel(LevelForField(Levels(), m_Projection.m_Field), 0, recompute ? 1 : 0, 1);
}

// The result points into the document and copies nothing, so it must not be used after the
// document is gone.
EventSources CMapView::EventSearchSources() {
    CMapDoc& doc = m_Doc;
    EventSources sources;
    sources.observer = &doc.m_Observer;
    sources.solarSystem = &doc.m_SolarSystem;
    sources.comets = &doc.m_Comets;
    sources.asteroids = &doc.m_Asteroids;
    // Capturing the local reference by reference is sound after this method returns: the lambda is
    // bound to the document itself, not to the local name.
    sources.starAtEpoch = [&doc](const std::string& name, double jd, double& ra, double& dec) {
        return doc.FindStarPositionAtEpoch(name, jd, ra, dec);
    };
    sources.objectAtEpoch = [&doc](const std::string& name, int type, double jd, double& ra, double& dec) {
        return doc.FindObjectPositionAtEpoch(name, type, jd, ra, dec);
    };
    return sources;
}

// ---- Eclipses ----

void CMapView::ShowSolarEclipseCircumstances(int year, int month, int day, int hour, int minute, char type) {
    ::ShowSolarEclipseCircumstances(*this, EclipseEntry(year, month, day, hour, minute, type));
}

// The leading :: is needed, because an unqualified name would find this member first and its
// parameters do not match.
void CMapView::ShowLunarEclipseCircumstances(int year, int month, int day, int hour, int minute) {
    ::ShowLunarEclipseCircumstances(*this, EclipseEntry(year, month, day, hour, minute));
}

void CMapView::ShowEclipseWorldMap(int year, int month, int day, int hour, int minute, int mode) {
    Program().NewWorldMap(mode, EclipseListJulianDate(EclipseEntry(year, month, day, hour, minute)));
}

void CMapView::SetChartToEclipse(int year, int month, int day, int hour, int minute) {
    ::SetChartToEclipse(*this, EclipseEntry(year, month, day, hour, minute));
}

// Unlike the solar case, this one also hands over the view's Earth shadow layer.
void CMapView::SetChartToLunarEclipse(int year, int month, int day, int hour, int minute) {
    ::SetChartToLunarEclipse(*this, m_EarthShadowLayer, EclipseEntry(year, month, day, hour, minute));
}

// ---- The deep-sky magnitude limit ----

void CMapView::RecollectDeepSky() {
    // The catalogue is collected first because both layers below read from it; in another order
    // they would show the selection made under the old limit.
    CMapDoc& doc = m_Doc;
    // A chart whose positions are stale collects everything on its next computation.
    if (doc.PositionsValid) {
        CWaitCursorScope wait;
        CDeepSkyCatalog& ds = doc.m_DeepSky;
        const CMapProjection& p = m_Projection;
        Step("recollect deep sky", [&] {
            ds.Invalidate();
            return ds.Collect(doc.m_Observer, p, &doc.m_SolarSystem);
        });
        Step("recollect deep-sky layer", [&] {
            m_DeepSkyLayer.Clear();
            return m_DeepSkyLayer.Collect(ds, p);
        });
        Step("recollect data catalogs", [&] {
            // Emptied before collecting so that the objects of the old limit do not stay. The
            // label option and both limits come from the deep-sky side, which is why this step is
            // last.
            m_DataCatalogLayer.Clear();
            return m_DataCatalogLayer.Collect(doc.m_DataCatalogs, ds, m_DeepSkyLayer.LabelOption,
                                              DataCatalogMagLimit(ds), DataCatalogSizeLimit(ds), p);
        });
    }
    // Runs for a stale chart too, where it is the only thing done.
    Redraw();
}

void CMapView::StepDeepSkyMagLimit(int delta) {
    CDeepSkyCatalog& ds = m_Doc.m_DeepSky;
    // With the limit switched off there is nothing to step, so the raise and lower commands do
    // nothing.
    if (!ds.m_DSMagnitude) return;
    const int limit = StepCommandMagLimit(ds.m_MagLimit, delta);
    // An unchanged limit would give the same objects, so the costly recollection is skipped.
    if (limit == ds.m_MagLimit) return;
    ds.m_MagLimit = static_cast<int16_t>(limit);
    RecollectDeepSky();
}

// ---- Clean-up, flips and scroll modes ----

void CMapView::CleanUpMap() {
    CMapDoc& doc = m_Doc;
    Step("clean up tracks", [&] { doc.m_Tracks.RemoveAll(); });
    Step("clean up annotations", [&] {
        // The shapes are built again after the list is emptied; the layer draws from its own
        // shapes and would otherwise go on showing the removed annotations.
        doc.m_Annotations.RemoveAll();
        doc.m_Annotations.Invalidate();
        m_AnnotationLayer.BuildScreenShapes(WindowMetrics(), doc.m_Annotations, m_Projection);
    });
    Step("clean up satellite passes", [&] {
        // Passes exist twice, in the document and as tracks in the layer, and both have to go.
        doc.m_Satellites.ClearPasses();
        m_SatellitePassLayer.ClearTracks();
    });
    Step("clean up search marker", [&] { doc.m_SearchMarker.Clear(); });
    Step("clean up background images", [&] { m_BkImageLayer.RemoveAll(); });
    Step("clean up pending annotation", [&] { CancelPendingAnnotation(); });
    Redraw();
}

void CMapView::FlipChart(bool horizontal) {
    int16_t& flip = horizontal ? m_Projection.m_FlipH : m_Projection.m_FlipV;
    // The flip is a sign: 1 becomes -1 and a second call brings back 1. A stored 0 could never
    // flip.
    flip = static_cast<int16_t>(-flip);
    // A flip moves pixels but not the sky, so the stored positions are projected again and nothing
    // is recomputed.
    ReprojectLayers(WindowMetrics());
    Redraw();
}

void CMapView::SetScrollMode(int mode) {
    // Set before ResetRotation, so that the rotation is reset with the new mode in place.
    m_Projection.m_CentreMode = mode;
    m_Projection.ResetRotation(m_Doc.m_Observer);
    ReprojectLayers(WindowMetrics());
    Redraw();
}

// ---- Registration ----

void CMapView::RegisterViewCommands() {
    auto keyText = [this](CCmdUI& ui) { KeyText(ui); };
    CMapDoc& doc = m_Doc;

    OnCommand(cmd::MViewCopy, [this](int) { CopyWindowToClipboard(*this); });
    OnCommand(cmd::MViewCleanUpMap, [this](int) { CleanUpMap(); });
    OnCommand(cmd::MViewToggleSearchTarget, [this, &doc](int) {
        // Only the switch changes; the marker's position is not touched, so a second press brings
        // it back in the same place.
        doc.m_SearchMarker.Enabled = doc.m_SearchMarker.Enabled ? 0 : 1;
        Redraw();
    });
    OnUpdate(cmd::MViewToggleSearchTarget, [this, &doc](CCmdUI& ui) {
        KeyText(ui);
        ui.Enable(doc.m_SearchMarker.HasPosition());
    });

    OnCommand(cmd::GDeepSkyMagLimitRaise, [this](int) { StepDeepSkyMagLimit(+50); });
    OnCommand(cmd::GDeepSkyMagLimitLower, [this](int) { StepDeepSkyMagLimit(-50); });
    OnCommand(cmd::GDeepSkyMagLimitToggle, [this, &doc](int) {
        // The limit's value survives the switch, so turning it on again restores the earlier
        // limit. The selection depends on the switch, hence the recollection.
        doc.m_DeepSky.m_DSMagnitude = doc.m_DeepSky.m_DSMagnitude ? 0 : 1;
        RecollectDeepSky();
    });

    OnCommand(cmd::TFlipHorizontal, [this](int) { FlipChart(true); });
    OnCommand(cmd::TFlipVertical, [this](int) { FlipChart(false); });
    OnUpdate(cmd::TFlipHorizontal, [this](CCmdUI& ui) {
        KeyText(ui);
        ui.SetCheck(m_Projection.m_FlipH < 0);
    });
    OnUpdate(cmd::TFlipVertical, [this](CCmdUI& ui) {
        KeyText(ui);
        ui.SetCheck(m_Projection.m_FlipV < 0);
    });
    for (const auto& [id, mode] : {std::pair{cmd::TScrollAltAz, int(CMapProjection::kCentreAltAz)},
                                   std::pair{cmd::TScrollRADec, int(CMapProjection::kCentreRADec)}}) {
        // The init-capture copies the mode into each handler, since the loop's binding is gone
        // when the command runs.
        OnCommand(id, [this, mode = mode](int) { SetScrollMode(mode); });
        OnUpdate(id, [this, mode = mode](CCmdUI& ui) {
            KeyText(ui);
            // Compared with the projection rather than a remembered command, so the check also
            // follows a mode set by SetViewLevel.
            ui.SetCheck(m_Projection.m_CentreMode == mode);
        });
    }
    OnCommand(cmd::GToggleBitmaps, [this](int) {
        m_StarLayer.ShowBitmaps = m_StarLayer.ShowBitmaps ? 0 : 1;
        Redraw();
    });
    OnCommand(cmd::MToolsPhenMoonPhase, [this, &doc](int) {
        CMoonPhaseDlg dialog(window());
        // The dialog gets the address of the document's observer, not a copy; it is modal, so the
        // pointer is used only while this handler runs.
        dialog.m_pObserver = &doc.m_Observer;
        dialog.DoModal();
    });
    // The window's close, as the window's close box does it.
    OnCommand(cmd::MFileClose, [this](int) {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* child = qobject_cast<CChildFrame*>(w)) {
                // Returns straight after the close, because the frame and this view may be on
                // their way out and the parent chain must not be walked further. Without such a
                // frame among the parents nothing happens.
                child->close();
                return;
            }
    });
    // These commands have no check mark or enabling rule of their own and share the plain key text
    // handler.
    for (int id :
         {cmd::MViewCopy, cmd::MViewCleanUpMap, cmd::GDeepSkyMagLimitRaise, cmd::GDeepSkyMagLimitLower,
          cmd::GDeepSkyMagLimitToggle, cmd::GToggleBitmaps, cmd::MToolsPhenMoonPhase, cmd::MFileClose})
        OnUpdate(id, keyText);
}
