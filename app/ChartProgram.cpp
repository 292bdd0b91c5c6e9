#include "ChartProgram.h"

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
    if (g_program == this) g_program = nullptr;
}

CChartProgram* TheProgram() {
    return g_program;
}
