#include "PlanningCommands.h"

#include "ChartHost.h"
#include "CommandIds.h"
#include "DarkTimeDlg.h"
#include "MessageBox.h"
#include "TargetList.h"

#include <QFileInfo>

#include <string>

void RegisterPlanningCommands(CChartHost& chart, PlanningCommandParts parts) {
    CChartHost* host = &chart;
    AddChartCommand(chart, cmd::MPlanningTargetVisibility, [host, parts](int) {
        CTargetList& list = *parts.list;
        // The sheet plans the current list as every reader of the list finds it: the remembered
        // file, or else a new empty "Untitled" list, whose night data are worth seeing as well.
        std::string name;
        int type = 0, day = 0, month = 0, year = 0;
        bool observed = false;
        list.GetFirst(name, type, observed, day, month, year);
        if (!list.HasPath()) {
            ShowMessage("No target list is selected. Please open or create a target list first.",
                        MsgIcon::Error);
            return;
        }
        // The page the sheet opens on: the one last used during the run.
        static int startPage = 0;
        const QString file = QFileInfo(QString::fromStdString(list.GetPath())).fileName();
        CTargetVisibilitySheet sheet(QObject::tr("Target Visibility - %1").arg(file), host->DialogParent(),
                                     &startPage);
        sheet.Setup(list, parts.sources(), parts.hooks());
        sheet.exec();
        if (sheet.ListChanged() && parts.listChanged) parts.listChanged();
        if (sheet.TimeChanged() && parts.setTime) parts.setTime(sheet.Night().chartJD);
        if (sheet.ResultCode() == CTargetVisibilitySheet::GoTo)
            host->CentreOnPosition(sheet.GoToRA(), sheet.GoToDec());
    });
    AddChartCommand(chart, cmd::MPlanningDarkness, [host, parts](int) {
        CDarkTimeDlg dlg(host->Observer(), host->SolarSystem(), host->DialogParent());
        if (dlg.DoModal() == QDialog::Accepted && dlg.TimeChosen() && parts.setTime)
            parts.setTime(dlg.ChosenJD());
    });
}
