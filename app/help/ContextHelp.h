// Context help: the help page of what the user is working in.
//
//   F1 (command 57670)          the page of the highlighted item of an open menu, else of the
//                               window part with the keyboard focus.
//   Shift+F1, What's This?      help mode: the pointer becomes a question mark, and the next click
//   (command 57669)             opens the page of what it hits: a toolbar button or menu item
//                               (its command), or a window. Clicks on the menu bar open menus as
//                               usual so that their items can be asked about (by a click or by
//                               Enter on the highlighted item); Esc ends the mode.
//
// A window finds its page by its class (the table below): the widget, then its parents up to its
// window; when none of them has a page, the first part inside the window that has one (a property
// sheet built of pages). Keys bound in the shortcut table come first: F1 bound to a command there
// runs that command while the chart has the focus.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <span>
#include <string>

class CCommandTable;
class QAction;
class QMenu;
class QWidget;

// A class of window or window part and its page.
struct HelpWindowEntry {
    const QMetaObject* meta;
    const char* name;  // the class name, as the meta-object must give it
    const char* page;
};
std::span<const HelpWindowEntry> HelpWindowEntries();

// The page of a widget by its class, its parents' and its window's parts; empty when none has one.
std::string HelpPageForWindow(const QWidget* widget);

class CContextHelp : public QObject {
    Q_OBJECT
public:
    // `show` opens a page of the help folder; `commands` tells which actions are commands.
    CContextHelp(CCommandTable& commands, std::function<void(const std::string& page)> show,
                 QObject* parent = nullptr);
    ~CContextHelp() override;

    // F1.
    void HelpOnFocus();
    // What's This?
    void EnterHelpMode();
    void LeaveHelpMode();
    bool InHelpMode() const { return m_HelpMode; }

    // The page help mode opens for a click on the widget at its point (local coordinates): a
    // command's page for a toolbar button or menu item, else the window's; the contents when
    // nothing has a page.
    std::string PageAt(QWidget* widget, const QPoint& point) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The command of an action of the command table, or 0.
    int CommandOf(const QAction* action) const;
    std::string PageOfCommand(const QAction* action) const;
    bool OnHelpModeMouse(QWidget* widget, QEvent* event);
    void Show(const std::string& page);

    CCommandTable& m_Commands;
    std::function<void(const std::string&)> m_Show;
    bool m_HelpMode = false;
    bool m_SwallowRelease = false;
};
