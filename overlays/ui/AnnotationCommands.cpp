#include "AnnotationCommands.h"

#include "AnnotationDialogs.h"
#include "AnnotationLayer.h"
#include "AnnotationTrackers.h"
#include "ChartHost.h"
#include "CommandIds.h"
#include "MapAnnotation.h"

#include <QPoint>

namespace {

using Begin = std::function<std::unique_ptr<CAnnotationTracker>(QWidget* parent, const QPoint& centre,
                                                                ColourRef sky, int dpiY)>;

// A new mark at the centre of the chart window, while nothing else is being placed.
void AddInsertCommand(CChartHost& chart, const AnnotationCommandParts& parts, int id, Begin begin) {
    CChartHost* host = &chart;
    AddChartCommand(chart, id, [host, parts, begin](int) {
        if (!host->State().ChartComputed || parts.pending()) return;
        const DeviceMetrics dc = host->WindowMetrics();
        const QPoint centre(dc.widthPixels / 2, dc.heightPixels / 2);
        parts.start(begin(host->DialogParent(), centre, parts.skyColour(), dc.dpiY));
    });
    CProgramHost* program = &chart.Program();
    chart.Commands().OnUpdate(id, [host, program, pending = parts.pending](CCmdUI& ui) {
        program->UpdateMenuText(ui);
        ui.Enable(!pending() && host->State().ChartComputed);
    });
}

bool DeleteAnnotations(CChartHost& chart, const AnnotationCommandParts& parts) {
    CAnnotationList& list = parts.annotations;
    CDeleteAnnotationsDlg dlg(chart.DialogParent(), list.Annotations);
    if (dlg.exec() != QDialog::Accepted || dlg.Checked.empty()) return false;
    // From the last index down, so that each index still names its mark.
    for (auto it = dlg.Checked.rbegin(); it != dlg.Checked.rend(); ++it)
        list.RemoveAt(*it);
    parts.layer.BuildScreenShapes(chart.WindowMetrics(), list, chart.Projection());
    chart.Recompute(CChartHost::Change::Field, 0);
    return true;
}

}  // namespace

void RegisterAnnotationCommands(CChartHost& chart, const AnnotationCommandParts& parts) {
    CAnnotationLayer* layer = &parts.layer;
    CChartHost* host = &chart;
    AddInsertCommand(chart, parts, cmd::TAnnotTelRad,
                     [layer, host](QWidget* parent, const QPoint& centre, ColourRef sky, int) {
                         return layer->BeginFinder(parent, host->Projection(), centre, sky);
                     });
    std::string* telescope = &parts.telescope;
    std::string* eyepiece = &parts.eyepiece;
    AddInsertCommand(
        chart, parts, cmd::TAnnotEyepiece,
        [layer, host, telescope, eyepiece](QWidget* parent, const QPoint& centre, ColourRef sky, int) {
            return layer->BeginEyepiece(parent, host->Projection(), centre, sky, *telescope, *eyepiece);
        });
    AddInsertCommand(chart, parts, cmd::TAnnotFrame,
                     [layer, host](QWidget* parent, const QPoint& centre, ColourRef sky, int) {
                         return layer->BeginFrame(parent, host->Projection(), centre, sky);
                     });
    AddInsertCommand(chart, parts, cmd::TAnnotText,
                     [layer](QWidget* parent, const QPoint& centre, ColourRef sky, int dpiY) {
                         return layer->BeginText(parent, centre, sky, dpiY);
                     });
    AddInsertCommand(chart, parts, cmd::TAnnotLine,
                     [layer](QWidget* parent, const QPoint& centre, ColourRef sky, int) {
                         return layer->BeginLine(parent, centre, sky);
                     });
    AddChartCommand(chart, cmd::MViewDeleteAnnotations,
                    [host, parts](int) { DeleteAnnotations(*host, parts); });
    CProgramHost* program = &chart.Program();
    CAnnotationList* list = &parts.annotations;
    chart.Commands().OnUpdate(cmd::MViewDeleteAnnotations, [program, list](CCmdUI& ui) {
        program->UpdateMenuText(ui);
        ui.Enable(list->Count() > 0);
    });
}
