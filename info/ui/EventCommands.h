// The chart's event searches: the event search and its results (the chart's time goes to the
// chosen event), the daily events (Set time) and the Jupiter satellite events (the chart goes to
// the event's time and centres on Jupiter).
#pragma once

#include "EventSearch.h"

#include <functional>

class CChartHost;
class CJupiterEventSearch;
class QWidget;

struct EventCommandParts {
    // The searches' criteria and last results, kept by the chart.
    CEventSearch& search;
    CJupiterEventSearch& jupiter;
    // Where the event search finds its objects, as the chart stands when a command runs.
    std::function<EventSources()> sources;
    // The chart's window, repainted after a Jupiter search that went nowhere.
    QWidget& view;
};

void RegisterEventCommands(CChartHost& chart, const EventCommandParts& parts);

// A Jupiter event's Go to: the chart's time to the event (TT), centred on Jupiter.
void GoToJupiterEvent(CChartHost& chart, double jdTT);
