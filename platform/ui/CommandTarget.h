// Command routing: every command of the program has a numeric id; menus, toolbars, keyboard
// shortcuts and popups all reach it through the command table (CommandTable.h), which routes it
// along a chain of command targets (the active chart view, its document, the main frame, the
// application) to the first target with a handler for that id.
//
// An update handler decides whether a command is enabled, checked or how its menu text reads;
// it runs when a menu is about to show, on the frame tick, and before every dispatch, so a
// disabled command never runs, whatever triggered it. A command with no handler anywhere on the
// route is disabled.
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <utility>

class QAction;

// One update request for one command, filled by the first update handler on the route.
class CCmdUI {
public:
    explicit CCmdUI(int id, bool fromMenu = false, QString menuText = QString())
        : m_id(id), m_fromMenu(fromMenu), m_text(std::move(menuText)) {}

    int Id() const { return m_id; }
    void Enable(bool enabled = true) { m_enabled = enabled; }
    // 0 unchecked, 1 checked (2, indeterminate, shows as checked).
    void SetCheck(int check = 1) {
        m_checked = check != 0;
        m_checkSet = true;
    }
    void SetRadio(bool on = true) {
        m_checked = on;
        m_checkSet = true;
    }
    void SetText(const QString& text) {
        m_text = text;
        m_textSet = true;
    }
    // True when the request comes from a menu about to show (menu text can then be changed).
    bool FromMenu() const { return m_fromMenu; }
    // The current text of the menu item (for handlers that append a shortcut).
    const QString& Text() const { return m_text; }

    bool IsEnabled() const { return m_enabled; }
    bool IsChecked() const { return m_checked; }
    bool CheckSet() const { return m_checkSet; }
    bool TextSet() const { return m_textSet; }

private:
    int m_id;
    bool m_fromMenu;
    QString m_text;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_checkSet = false;
    bool m_textSet = false;
};

// A participant in command routing. Classes register their handlers by id (or id range), the
// way a message map lists them.
class CCommandTarget {
public:
    using Handler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(CCmdUI& ui)>;

    virtual ~CCommandTarget() = default;

    void OnCommand(int id, Handler handler) { m_handlers[{id, id}] = std::move(handler); }
    void OnCommandRange(int first, int last, Handler handler) {
        m_handlers[{first, last}] = std::move(handler);
    }
    void OnUpdate(int id, UpdateHandler handler) { m_updates[{id, id}] = std::move(handler); }
    void OnUpdateRange(int first, int last, UpdateHandler handler) {
        m_updates[{first, last}] = std::move(handler);
    }

    // The handler of an id, or null.
    const Handler* FindHandler(int id) const { return Find(m_handlers, id); }
    const UpdateHandler* FindUpdate(int id) const { return Find(m_updates, id); }

private:
    template <class Map>
    static const typename Map::mapped_type* Find(const Map& map, int id) {
        for (const auto& [range, fn] : map)
            if (id >= range.first && id <= range.second) return &fn;
        return nullptr;
    }

    std::map<std::pair<int, int>, Handler> m_handlers;
    std::map<std::pair<int, int>, UpdateHandler> m_updates;
};
