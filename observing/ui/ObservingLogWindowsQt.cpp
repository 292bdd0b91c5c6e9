/*
 * Fills a table of callbacks with Qt dialogs and hands it over through SetObservingLogWindows.
 * Each callback builds its dialog on the stack and returns only once it is closed. The editor and
 * search callbacks write to the caller's form only on acceptance, while the others return nothing.
 */
#include "ObservingLogWindowsQt.h"

#include "LogListDlg.h"
#include "LogWindows.h"
#include "ObsSearchDlg.h"
#include "ObsSearchResultsDlg.h"
#include "ObservationDlg.h"

#include <QApplication>

void InstallObservingLogWindows(CProgramHost* program) {
    ObservingLogWindows w;
    w.observationEditor = [program](CObservingLog& log, ObservationForm& form, int& navigation) {
        CObservationDlg dialog(log, form, program, QApplication::activeWindow());
        // After a cancel, form and navigation keep the caller's values, so only the returned false
        // tells the outcome.
        if (dialog.exec() != QDialog::Accepted) return false;
        form = dialog.Form();
        navigation = dialog.Navigation();
        return true;
    };
    w.searchDialog = [](CObservingLog& log, LogSearchForm& form) {
        CObsSearchDlg dialog(log, form, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted) return false;
        form = dialog.Form();
        return true;
    };
    w.resultsWindow = [](CObservingLog& log) {
        CObsSearchResultsDlg dialog(log, QApplication::activeWindow());
        dialog.exec();
    };
    // Copied into each list callback below, since those run after this function's locals are gone.
    const auto runList = [](LogListTable table) {
        CLogListDlg dialog(std::move(table), QApplication::activeWindow());
        dialog.exec();
    };
    w.siteList = [runList](CObservingLog& log, CObserverDoc& observer) {
        runList(SiteListTable(log, observer));
    };
    w.typeList = [runList](CObservingLog& log, int code) { runList(TypeListTable(log, code)); };
    w.instrumentList = [runList](CObservingLog& log) { runList(InstrumentListTable(log)); };
    w.eyepieceList = [runList](CObservingLog& log) { runList(EyepieceListTable(log)); };
    w.barlowList = [runList](CObservingLog& log) { runList(BarlowListTable(log)); };
    SetObservingLogWindows(std::move(w));
}

void RemoveObservingLogWindows() {
    // Hands over a table with no callbacks set.
    SetObservingLogWindows({});
}
