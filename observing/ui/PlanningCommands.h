// The chart's planning commands: the visibility of the current target list (33118) and the
// darkness-times table (33063).
#pragma once

#include "TargetVisibilitySheet.h"

#include <functional>

class CChartHost;
class CTargetList;

struct PlanningCommandParts {
    CTargetList* list = nullptr;
    // The chart's sources and hooks at the moment a command runs.
    std::function<PlanningSources()> sources;
    std::function<PlanningHooks()> hooks;
    // After the sheet changed observed flags: every window hears of the list's change and the
    // target-list layer is built again.
    std::function<void()> listChanged;
    // Sets the chart's clock to a UT Julian date (as local time) and computes the chart again.
    std::function<void(double jdUT)> setTime;
};

void RegisterPlanningCommands(CChartHost& chart, PlanningCommandParts parts);
