#include "ChartHost.h"

#include <utility>

void AddChartCommand(CChartHost& chart, int id, CCommandTarget::Handler handler) {
    CCommandTarget& commands = chart.Commands();
    commands.OnCommand(id, std::move(handler));
    CProgramHost* program = &chart.Program();
    commands.OnUpdate(id, [program](CCmdUI& ui) { program->UpdateMenuText(ui); });
}
