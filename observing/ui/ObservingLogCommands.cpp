/*
 * Ties menu commands to the observing log's editors and search, each with an action and an update
 * handler. The handlers keep raw pointers to the chart and the log, so both must outlive the
 * registered commands.
 */
#include "ObservingLogCommands.h"

#include "ChartHost.h"
#include "CommandIds.h"
#include "ObservingLog.h"

#include <functional>

void RegisterObservingLogCommands(CChartHost& chart, CObservingLog& log) {
    CChartHost* view = &chart;
    CObservingLog* database = &log;
    // The handler's int argument is dropped, so each action below can be a plain call.
    const auto add = [view, database](int id, std::function<void()> action) {
        CCommandTarget& commands = view->Commands();
        commands.OnCommand(id, [action = std::move(action)](int) { action(); });
        CProgramHost* program = &view->Program();
        commands.OnUpdate(id, [program, database](CCmdUI& ui) {
            program->UpdateMenuText(ui);
            // Asked at every update, so the items follow the log's state without being registered
            // again.
            ui.Enable(database->IsLoaded());
        });
    };
    using namespace cmd;
    // The observer is fetched when the command runs, not at registration.
    add(MFilePrefDataSite, [view, database] { database->EditSites(view->Observer()); });
    add(MFilePrefDataManufact, [database] { database->EditTypeList(kManufacturers); });
    add(MFilePrefDataInstType, [database] { database->EditTypeList(kInstrumentTypes); });
    add(MFilePrefDataMountType, [database] { database->EditTypeList(kMountTypes); });
    add(MFilePrefDataEyeType, [database] { database->EditTypeList(kEyepieceTypes); });
    add(MFilePrefDataInstruments, [database] { database->EditInstruments(); });
    add(MFilePrefDataEyepieces, [database] { database->EditEyepieces(); });
    add(MFilePrefDataBarlow, [database] { database->EditBarlows(); });
    // Through the program, which saves the log once an observation was added.
    add(MPlanningLog, [view] { view->Program().LogObservation("", -1, view->Observer(), 0, 0, 0, 0, 9999); });
    add(MPlanningQuery, [database] { database->Search(); });
}
