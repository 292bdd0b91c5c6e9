#include "ChartProgram.h"

int RealTimeUpdatePeriod = 300;
int NewMap = 0;
int StartupComplete = 0;
std::vector<double> SinTable;
std::vector<double> CosTable;
