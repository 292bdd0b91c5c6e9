// The program as its main frame sees it. CCorvexApp implements it; the frame is handed one at
// its making and reaches the program only through it, so that nothing of the frame includes the
// application: the program makes its frame, the frame calls back through this.
//
// CChartProgram gives the settings the frame reads (the status panes, the clock's tick, the
// telescope) and the command table; this adds what only the frame asks of the program.
#pragma once

#include "ChartProgram.h"

#include <string>
#include <vector>

class CCommandTarget;
struct SubsystemHooks;

class CFrameProgram : public CChartProgram {
public:
    static constexpr const char* kMainTitle = "Corvex Pro";
    static constexpr int kRecentFileCount = 4;

    // The calls into the other parts of the program that the frame makes while it is made and
    // closed (the star bitmaps, the catalogue headers, the add-ins, the search history, the
    // target list and the telescope).
    virtual SubsystemHooks& Hooks() = 0;
    // The recently used files, the most recent first, for the File menu.
    virtual const std::vector<std::string>& RecentFiles() const = 0;
    // The route of a command: the active child's view and document, the main frame, the program.
    virtual std::vector<CCommandTarget*> CommandRoute() const = 0;
    // The tip of the day on request, and after start-up unless the user turned it off. The one
    // after start-up comes when the splash screen goes, after every message of the start-up, and
    // starts the clock (StartupComplete) once it has been read.
    virtual void ShowTip() = 0;
    virtual void ShowTipAtStartup() = 0;
};
