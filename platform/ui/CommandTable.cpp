/*
 * Keeps one QAction per command id and works out from the current route whether it is enabled and
 * what it runs. A trigger goes to Dispatch, which calls Update before it looks up the handler;
 * UpdateMenu and UpdateAll bring menus and toolbars to the same Update. The route is asked for
 * afresh at each lookup, and until SetRoute has been called Update disables whatever it is given.
 */
#include "CommandTable.h"

#include <QAction>
#include <QMenu>

CCommandTable::CCommandTable(QObject* parent) : QObject(parent) {}

CCommandTable::~CCommandTable() = default;

QAction* CCommandTable::Action(int id, const QString& text) {
    auto it = m_actions.find(id);
    if (it != m_actions.end()) {
        // A later text only fills an empty one: after Action(5) and Action(5, "Open"), Action(5,
        // "Close") still reads "Open".
        if (!text.isEmpty() && it->second->text().isEmpty()) it->second->setText(text);
        return it->second;
    }
    auto* action = new QAction(text, this);
    // UpdateMenu reads the id back from here.
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
    m_actions[id] = action;
    return action;
}

// The result points into the target's own map, so it must not be used once that target is gone.
const CCommandTarget::Handler* CCommandTable::FindHandler(int id) const {
    if (!m_route) return nullptr;
    for (CCommandTarget* target : m_route())
        if (target)
            if (const auto* h = target->FindHandler(id)) return h;
    return nullptr;
}

bool CCommandTable::Update(int id, bool fromMenu) {
    QAction* action = nullptr;
    if (auto it = m_actions.find(id); it != m_actions.end()) action = it->second;
    CCmdUI ui(id, fromMenu, action ? action->text() : QString());
    bool updated = false;
    if (m_route) {
        for (CCommandTarget* target : m_route()) {
            if (!target) continue;
            // Searched separately from the command handler, so the two may come from different
            // targets.
            if (const auto* u = target->FindUpdate(id)) {
                (*u)(ui);
                updated = true;
                break;
            }
        }
    }
    // Without a handler anywhere on the route the command cannot run.
    bool enabled = FindHandler(id) != nullptr && (!updated || ui.IsEnabled());
    if (action) {
        action->setEnabled(enabled);
        if (ui.CheckSet()) {
            action->setCheckable(true);
            action->setChecked(ui.IsChecked());
        }
        if (ui.TextSet()) action->setText(ui.Text());
    }
    return enabled;
}

void CCommandTable::UpdateMenu(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->menu()) continue;
        bool ok = false;
        const int id = a->data().toInt(&ok);
        // A menu may hold other actions with a number as data, so the pointer is compared too. The
        // count comes first, as m_actions[id] would insert a null entry for an unknown id.
        if (ok && m_actions.count(id) && m_actions[id] == a) Update(id, true);
    }
}

void CCommandTable::UpdateAll() {
    for (const auto& [id, action] : m_actions)
        Update(id, false);
}

void CCommandTable::WatchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
}

bool CCommandTable::Dispatch(int id) {
    // The update runs first: a disabled command never runs, whether it came from a menu, a
    // toolbar button, a shortcut or a popup.
    if (!Update(id, false)) return false;
    const auto* handler = FindHandler(id);
    if (!handler) return false;
    const auto fn = *handler;  // the handler may change the route (close a window)
    fn(id);
    emit commandDispatched(id);
    return true;
}
