// The program's one command table: command id -> QAction, routed through a chain of command
// targets (see CommandTarget.h). Menus, toolbars, shortcuts and popups use the actions of this
// table, so a command behaves the same whichever way it is triggered.
#pragma once

#include "CommandTarget.h"

#include <QObject>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;

class CCommandTable : public QObject {
    Q_OBJECT
public:
    // Returns the targets a command travels through, first to last (e.g. active view, its
    // document, main frame, application). Null entries are skipped.
    using RouteFunction = std::function<std::vector<CCommandTarget*>()>;

    explicit CCommandTable(QObject* parent = nullptr);
    ~CCommandTable() override;

    void SetRoute(RouteFunction route) { m_route = std::move(route); }

    // The action of a command id, created on first request; its triggers go to Dispatch.
    QAction* Action(int id, const QString& text = QString());
    bool HasAction(int id) const { return m_actions.count(id) != 0; }

    // Runs the update handler for the id along the route and applies the result to the action.
    // Returns whether the command is enabled.
    bool Update(int id, bool fromMenu = false);
    // Updates every action shown in the menu (connected to its aboutToShow by WatchMenu).
    void UpdateMenu(QMenu* menu);
    // Updates every action the table holds (toolbars, on the frame tick).
    void UpdateAll();
    void WatchMenu(QMenu* menu);

    // Runs the command when it is enabled; false when it is disabled or has no handler.
    bool Dispatch(int id);

signals:
    // A command ran (after its handler returned).
    void commandDispatched(int id);

private:
    const CCommandTarget::Handler* FindHandler(int id) const;

    RouteFunction m_route;
    std::map<int, QAction*> m_actions;
};
