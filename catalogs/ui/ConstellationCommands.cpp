#include "ConstellationCommands.h"

#include "CommandIds.h"
#include "CorvexApp.h"
#include "MainFrame.h"
#include "MapDoc.h"
#include "MapView.h"

namespace {

void ComputeShown(CMapView& view, int kinds) {
    CMapDoc& doc = view.GetDocument();
    if (!doc.PositionsValid) return;
    view.m_ConstellationLayer.ComputeShown(kinds, doc.m_Constellations, doc.m_Observer, doc.m_StarCatalog,
                                           &doc.m_SolarSystem, doc.TimeValid, view.m_Projection,
                                           view.ChartComputed);
}

}  // namespace

void RegisterConstellationCommands(CMapView& view, CCorvexApp& app) {
    CMapView* chart = &view;
    view.OnCommand(cmd::GConstellationFigure, [chart](int) {
        CConstellationLayer& layer = chart->m_ConstellationLayer;
        layer.ConFigureVisible = layer.ConFigureVisible ? 0 : 1;
        if (layer.ConFigureVisible) ComputeShown(*chart, CConstellationLayer::kShowFigures);
        chart->Redraw();
    });
    view.OnCommand(cmd::GConstellationBoundary, [chart](int) {
        CConstellationLayer& layer = chart->m_ConstellationLayer;
        layer.ConBoundaryVisible = layer.ConBoundaryVisible ? 0 : 1;
        if (layer.ConBoundaryVisible) ComputeShown(*chart, CConstellationLayer::kShowBoundaries);
        chart->Redraw();
    });
    view.OnCommand(cmd::TObjectConstellation, [chart](int) {
        if (!chart->m_ConstellationLayer.Configure(chart->window())) return;
        ComputeShown(*chart, CConstellationLayer::kShowBoundaries | CConstellationLayer::kShowFigures |
                                 CConstellationLayer::kShowNames);
        chart->Redraw();
    });
    CCorvexApp* application = &app;
    for (int id : {cmd::GConstellationFigure, cmd::GConstellationBoundary, cmd::TObjectConstellation})
        view.OnUpdate(id, [application](CCmdUI& ui) {
            if (CMainFrame* frame = application->MainFrame()) frame->Shortcuts.UpdateMenuText(ui);
        });
}
