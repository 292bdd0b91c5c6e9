// The chart's tools: data tables (a row's date becomes the chart's time), the planet visibility
// report, the precession tool (the chart goes to the result), the date conversion tool (the
// chart's clock takes its Julian date) and the day-and-night chart; and the windows of the
// ephemeris tables that the information windows ask for.
#include "AstroHelpers.h"
#include "ChartTime.h"
#include "CommandIds.h"
#include "DateConversionDlg.h"
#include "DayNightChartDlg.h"
#include "EphemerisDisplayDlg.h"
#include "InfoStrings.h"
#include "LevelDefinition.h"
#include "MapDoc.h"
#include "MapView.h"
#include "PlanetVisReportDlg.h"
#include "PrecessDlg.h"
#include "TableDisplayDlg.h"
#include "TableIndexDlg.h"
#include "WaitCursor.h"

#include <cmath>

namespace {

constexpr double kJ2000 = 2451545.0;

}  // namespace

void CMapView::GoToTableRow(const TableGoTo& row) {
    CMapDoc& doc = m_Doc;
    CObserverDoc& observer = doc.m_Observer;
    const TableDate& d = row.date;
    const double jd = CObserverDoc::JulianDate(
        d.year, d.month, d.day + d.hour / 24.0 + d.minute / 1440.0 + d.second / 86400.0);
    switch (row.timeBase) {
        case kTableLMT:
            // The row's fields are the local clock as they stand.
            if (TimeMode != kTimeModeFixed) SetTimeMode(kTimeModeFixed);
            SetLocalTime(jd);
            break;
        case kTableTDT:
            SetTimeToDynamical(jd);
            break;
        default:
            SetTimeTo(jd);
            break;
    }
    bool moved = false;
    const int body = CSolarSystem::BodyIndexFromName(row.object.c_str());
    if (body >= 0) {
        doc.m_SolarSystem.ComputeAll(observer);
        double ra = 0, dec = 0;
        doc.m_SolarSystem.GetTopocentricRADec(body, ra, dec);
        if (std::isfinite(ra) && std::isfinite(dec)) {
            m_Projection.SetCentreRADec(observer, ra, dec);
            moved = true;
        }
    }
    if (row.field > 0) {
        m_Projection.SetField(row.field / 2);
        SetViewLevel(LevelForField(Levels(), m_Projection.m_Field), 0, 1, 1);
    } else if (moved) {
        Moved();
    }
}

void CMapView::RegisterToolCommands() {
    RegisterInfoStrings();
    InstallDayNightChartWindow();
    InstallEphemerisWindows(m_EphemerisTable, this);
    CMapDoc& doc = m_Doc;

    OnCommand(cmd::MToolsTables, [this](int) {
        CTableIndexDlg index(window());
        if (index.exec() != QDialog::Accepted) return;
        CTableDisplayDlg display(index.ChosenPath(), window());
        int code = 0;
        {
            CBusyScope busy(Busy);
            code = display.DoModal();
        }
        if (code == QDialog::Accepted) GoToTableRow(display.Result());
    });
    OnCommand(cmd::MToolsPhenVisReport, [this, &doc](int) {
        CPlanetVisReportDlg report(doc.m_SolarSystem, doc.m_Observer, window());
        CBusyScope busy(Busy);
        report.DoModal();
    });
    OnCommand(cmd::MToolsMiscPrecess, [this, &doc](int) {
        CObserverDoc& observer = doc.m_Observer;
        CPrecessDlg dialog(observer, window());
        if (dialog.exec() != QDialog::Accepted) return;
        double ra = dialog.ResultRA, dec = dialog.ResultDec;
        if (dialog.FinalJD != kJ2000) PrecessRADecAt(dialog.FinalJD, observer, ra, dec, +1);
        PrecessRADec(observer, ra, dec, -1);
        PushViewHistory();
        m_Projection.SetCentreRADec(observer, ra, dec);
        Moved();
    });
    OnCommand(cmd::MToolsMiscJulianDay, [this, &doc](int) {
        CDateConversionDlg dialog(doc.m_Observer, window());
        if (dialog.exec() == QDialog::Accepted) SetTimeTo(dialog.JulianDate);
    });
    OnCommand(cmd::MToolsPhenDayandNight, [this, &doc](int) {
        CBusyScope busy(Busy);
        doc.m_SolarSystem.ShowDayNightChart(doc.m_Observer);
    });
    for (int id : {cmd::MToolsTables, cmd::MToolsPhenVisReport, cmd::MToolsMiscPrecess,
                   cmd::MToolsMiscJulianDay, cmd::MToolsPhenDayandNight})
        OnUpdate(id, [this](CCmdUI& ui) { KeyText(ui); });
}
