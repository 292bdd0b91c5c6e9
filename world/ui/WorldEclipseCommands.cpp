#include "WorldEclipseCommands.h"

#include "CentralLineTableDlg.h"
#include "ChartHost.h"
#include "CommandIds.h"
#include "EclipseLinesDlg.h"
#include "EclipseSettingsDlg.h"
#include "SolarEclipse.h"
#include "WorldDoc.h"
#include "WorldView.h"

bool EditEclipseLines(CSolarEclipse& eclipse, QWidget* parent) {
    CEclipseLinesDlg dialog(parent);
    dialog.Lines = eclipse.m_Lines;
    if (dialog.exec() != QDialog::Accepted) return false;
    eclipse.m_Lines = dialog.Lines;
    eclipse.m_CurvesTraced = 0;
    return true;
}

bool EditSettings(CSolarEclipse& eclipse, QWidget* parent) {
    CEclipseSettingsDlg dialog(parent);
    dialog.DeltaT = eclipse.m_DeltaT;
    dialog.KPenumbra = eclipse.m_KPenumbra;
    dialog.KUmbra = eclipse.m_KUmbra;
    dialog.MoonLong = eclipse.m_MoonLong;
    dialog.MoonLat = eclipse.m_MoonLat;
    if (dialog.exec() != QDialog::Accepted) return false;
    eclipse.m_DeltaT = dialog.DeltaT;
    eclipse.m_KPenumbra = dialog.KPenumbra;
    eclipse.m_KUmbra = dialog.KUmbra;
    eclipse.m_MoonLong = dialog.MoonLong;
    eclipse.m_MoonLat = dialog.MoonLat;
    eclipse.m_ElementsFitted = 0;
    eclipse.m_CurvesTraced = 0;
    return true;
}

void ShowCentralLineTable(const CSolarEclipse& eclipse, const LogFont& font, QWidget* parent) {
    CCentralLineTableDlg dialog(eclipse.m_Points, eclipse.m_DeltaT, font, parent);
    dialog.exec();
}

void RegisterWorldEclipseCommands(CWorldView& view) {
    CWorldView* map = &view;
    auto changed = [map] {
        CWorldDoc& doc = map->GetDocument();
        doc.m_Computed = false;
        doc.m_Curves.m_Computed = false;
        map->RecomputeAndRedraw(true);
    };
    view.OnCommand(cmd::MMapEclipseLines, [map, changed](int) {
        if (EditEclipseLines(map->GetDocument().m_Eclipse, map->window())) changed();
    });
    view.OnCommand(cmd::MMapEclipseSettings, [map, changed](int) {
        if (EditSettings(map->GetDocument().m_Eclipse, map->window())) changed();
    });
    view.OnCommand(cmd::MMapCentralLine, [map](int) {
        ShowCentralLineTable(map->GetDocument().m_Eclipse, map->Program().ScreenFontTable()[kFontReportText],
                             map->window());
    });
    for (int id : {cmd::MMapEclipseLines, cmd::MMapEclipseSettings})
        view.OnUpdate(id, [map](CCmdUI& ui) { map->Program().UpdateMenuText(ui); });
}
