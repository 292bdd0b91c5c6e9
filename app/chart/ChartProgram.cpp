/*
 * Defines the globals of the run and keeps the pointer through which other code finds the current
 * program. That pointer is set on construction and cleared on destruction, so TheProgram gives
 * null before and after.
 */
#include "ChartProgram.h"

#include "ObjectMenu.h"

int RealTimeUpdatePeriod = 300;
int NewMap = 0;
int StartupComplete = 0;
std::vector<double> SinTable;
std::vector<double> CosTable;

namespace {
CChartProgram* g_program = nullptr;
}  // namespace

CChartProgram::CChartProgram() {
    g_program = this;
}

CChartProgram::~CChartProgram() {
    // A program constructed later has replaced the pointer, and destroying an earlier one must not
    // clear it.
    if (g_program == this) g_program = nullptr;
}

CChartProgram* TheProgram() {
    return g_program;
}

ObjectMenuSettings CChartProgram::ObjectMenuOptions() const {
    ObjectMenuSettings s;
    s.MenuPicture = MenuPicture;
    s.MenuTargetList = MenuTargetList;
    s.MenuLog = MenuLog;
    s.MenuQuery = MenuQuery;
    s.DownloadPicture = DownloadPicture;
    s.BkImageLevel = BkLevel;
    s.LogLoaded = ObservingLog.IsLoaded();
    s.CanSlew = Telescope.IsConnected() && Telescope.CanSlew;
    return s;
}

void CChartProgram::AddToTargetList(const std::string& name, int type) {
    // The outcome is told to the user, and the list is saved at once.
    if (TargetList.AddObject(name, type, true, true)) TargetList.Save(true);
}
