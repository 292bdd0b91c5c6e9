/*
 * Binds menu commands to handlers that run a dialog or report and pass any result back to the
 * chart. The handlers share one chart host pointer, from which they take the observer, the solar
 * system and the dialog parent. A cancelled dialog leaves the chart's time and centre as they
 * were.
 */
#include "ToolCommands.h"

#include "AstroHelpers.h"
#include "ChartHost.h"
#include "CommandIds.h"
#include "DateConversionDlg.h"
#include "DayNightChartDlg.h"
#include "EphemerisDisplayDlg.h"
#include "InfoStrings.h"
#include "ObserverDoc.h"
#include "PlanetVisReportDlg.h"
#include "PrecessDlg.h"
#include "SolarSystem.h"
#include "TableDisplayDlg.h"
#include "TableIndexDlg.h"
#include "WaitCursor.h"

#include <cmath>

namespace {

// The epoch J2000.0 as a Julian date, 2000 January 1 at 12h.
constexpr double kJ2000 = 2451545.0;

}  // namespace

void GoToTableRow(CChartHost& chart, const TableGoTo& row) {
    const TableDate& d = row.date;
    // The clock is folded into the day: 2000-01-01 12:00:00 passes day 1.5 and gives 2451545.0.
    const double jd = CObserverDoc::JulianDate(
        d.year, d.month, d.day + d.hour / 24.0 + d.minute / 1440.0 + d.second / 86400.0);
    // The row's fields are the clock of its time base as they stand.
    switch (row.timeBase) {
        case kTableLMT:
            chart.SetChartTime(jd, CChartHost::TimeScale::Local);
            break;
        case kTableTDT:
            chart.SetChartTime(jd, CChartHost::TimeScale::Dynamical);
            break;
        default:
            chart.SetChartTime(jd, CChartHost::TimeScale::UT);
            break;
    }
    bool moved = false;
    const int body = CSolarSystem::BodyIndexFromName(row.object.c_str());
    if (body >= 0) {
        CSolarSystem& solar = chart.SolarSystem();
        // Runs after SetChartTime, so that the body's position belongs to the row's moment and not
        // to the chart's previous time.
        solar.ComputeAll(chart.Observer());
        double ra = 0, dec = 0;
        solar.GetTopocentricRADec(body, ra, dec);
        // A position that is not finite leaves the centre alone, and moved stays false.
        if (std::isfinite(ra) && std::isfinite(dec)) {
            chart.SetCentre(ra, dec);
            moved = true;
        }
    }
    // SetField gets half the row's field, so 10 is passed as 5. Without a field, Recompute is
    // called only if the centre moved.
    if (row.field > 0)
        chart.SetField(row.field / 2, true);
    else if (moved)
        chart.Recompute(CChartHost::Change::Field);
}

void RegisterToolCommands(CChartHost& chart, CEphemerisTable& ephemerides, QWidget* owner) {
    RegisterInfoStrings();
    InstallDayNightChartWindow();
    InstallEphemerisWindows(ephemerides, owner);
    // The lambdas copy this pointer, so the chart must still exist whenever a command runs.
    CChartHost* host = &chart;

    AddChartCommand(chart, cmd::MToolsTables, [host](int) {
        CTableIndexDlg index(host->DialogParent());
        if (index.exec() != QDialog::Accepted) return;
        CTableDisplayDlg display(index.ChosenPath(), host->DialogParent());
        int code = 0;
        {
            // The inner braces end the busy scope before GoToTableRow changes the chart.
            CBusyScope busy(host->BusyMark());
            code = display.DoModal();
        }
        if (code == QDialog::Accepted) GoToTableRow(*host, display.Result());
    });
    AddChartCommand(chart, cmd::MToolsPhenVisReport, [host](int) {
        CPlanetVisReportDlg report(host->SolarSystem(), host->Observer(), host->DialogParent());
        CBusyScope busy(host->BusyMark());
        report.DoModal();
    });
    AddChartCommand(chart, cmd::MToolsMiscPrecess, [host](int) {
        CObserverDoc& observer = host->Observer();
        CPrecessDlg dialog(observer, host->DialogParent());
        if (dialog.exec() != QDialog::Accepted) return;
        double ra = dialog.ResultRA, dec = dialog.ResultDec;
        // Two steps through J2000: +1 takes the result from the equinox FinalJD to J2000, then -1
        // takes it to the observer's date. A result already at J2000 needs only the second.
        if (dialog.FinalJD != kJ2000) PrecessRADecAt(dialog.FinalJD, observer, ra, dec, +1);
        PrecessRADec(observer, ra, dec, -1);
        // Called before SetCentre, while the chart still has the old view.
        host->PushViewHistory();
        host->SetCentre(ra, dec);
        host->Recompute(CChartHost::Change::Field);
    });
    AddChartCommand(chart, cmd::MToolsMiscJulianDay, [host](int) {
        CDateConversionDlg dialog(host->Observer(), host->DialogParent());
        if (dialog.exec() == QDialog::Accepted)
            host->SetChartTime(dialog.JulianDate, CChartHost::TimeScale::UT);
    });
    AddChartCommand(chart, cmd::MToolsPhenDayandNight, [host](int) {
        CBusyScope busy(host->BusyMark());
        host->SolarSystem().ShowDayNightChart(host->Observer());
    });
}
