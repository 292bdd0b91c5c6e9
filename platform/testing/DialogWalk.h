// A walk through a program's dialogs as a person takes it: what an action opens is looked at page
// by page (each page of a stacked widget or tab in turn), the buttons and dialog menu items that
// promise a further dialog ("...") are pressed, two levels deep, and every dialog is cancelled.
// What a person would see is checked on each window: no label shows a mnemonic "&" as a literal
// character, the Alt letters of its controls and of each level of its menus are its own and every
// push button and menu item has one (LabelMnemonics.h), no title, caption or button speaks of
// another platform's things (a registry, CDs in drives, ".exe" files), and what WindowFit.h checks
// (titles, columns, tabs, hints, notes and overlaps whole; with a readable contrast given, the
// colours of every text). With a readable contrast given, what NightPixels.h checks is also looked
// at as drawn: the texts of every list and tree row, of every drop-down list opened, and of every
// item of the dialogs' menus (greyed ones too) against their own ground, the marks that say a
// control's state and every arrow, the rings and boxes of radio buttons and check boxes that are
// not ticked, the handles and grooves of scroll bars and sliders, the tick marks of sliders, the
// grips of windows and toolbars and the edge lines of toolbars, the frames of fields and groups,
// the tabs of sheets and the frames of their pages, push buttons, drop-down lists one cannot type
// in and the pictures of buttons (MarksOf, enabled and greyed; the ticks, dots and submenu arrows
// of the menus too) at that contrast too, every picture red on black, every pixel of each window
// red, with no green or blue at all (frames, bars, grips, icons, focus marks, the ground of a print
// preview around its pages; colour samples and the colour picker left out), and the text cursor of
// the field that has the keyboard red. Text cursors do not blink while a walk looks.
//
// With WALK_SCREENSHOT_DIR set, a picture of every window walked is saved there, named by its title.
#pragma once

#include "LabelMnemonics.h"
#include "NightPixels.h"
#include "QtTestWaits.h"
#include "WindowFit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class DialogWalk {
public:
    // `readableContrast`: the least contrast a text may have against what it is drawn on (0: the
    // colours are not checked); `programName`: the name the title bars add to every title (the
    // program's display name, where it set one).
    explicit DialogWalk(double readableContrast = 0, QString programName = QString())
        : m_ReadableContrast(readableContrast), m_ProgramName(std::move(programName)) {}

    std::vector<std::string> findings;
    std::set<std::string> dialogsSeen;
    // The menu items whose texts were read as drawn (InspectMenus and the dialogs' menus).
    MenuItemsRead menuItemsRead;
    // The windows whose text cursor was looked at (a field of theirs had the keyboard).
    std::set<std::string> cursorsSeen;
    // Every mark and arrow of the windows' controls read (MarksOf), with the window and the control.
    struct MarkSeen {
        std::string window, control;
        MarkRead mark;
    };
    std::vector<MarkSeen> marksSeen;

    // The findings, one to a line, for a failure message.
    std::string FindingsText() const {
        std::string all;
        for (const std::string& f : findings)
            all += "\n  " + f;
        return all;
    }

    // Runs `act` (which may open dialogs, one after another or not at all) with every modal dialog
    // it opens walked and cancelled; then walks and closes the windows it left open.
    void RunAndWalk(const std::function<void()>& act, int depth) {
        std::optional<SteadyTextCursors> steady;
        if (m_ReadableContrast > 0) steady.emplace();
        const QWidgetList before = QApplication::topLevelWidgets();
        auto active = std::make_shared<bool>(true);
        Watch(active, depth);
        act();
        *active = false;
        FlushEvents();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (before.contains(w) || !w->isVisible()) continue;
            if (qobject_cast<QMenu*>(w)) continue;
            QPointer<QWidget> window(w);
            Walk(w, depth);
            if (window) window->close();
        }
        FlushEvents();
    }

    // Walks a window that is open already (a main window), pressing what opens further dialogs.
    void WalkWindow(QWidget* window) {
        std::optional<SteadyTextCursors> steady;
        if (m_ReadableContrast > 0) steady.emplace();
        Walk(window, 0);
        FlushEvents();
    }

    // Checks the Alt letters of a menu bar the walk does not open as a window's (each of a main
    // window's menu bars in turn), every level of its menus on its own; `where` names the bar.
    void InspectMenuBar(const QMenuBar* bar, const QString& where) {
        for (const QString& fault : MenuBarMnemonicFindings(bar, where))
            Record(fault);
    }

    // Opens every menu of a menu bar and its submenus, as a person opens them (their update
    // handlers run), and looks at their texts and pictures as drawn (with a readable contrast
    // given); `name` names the bar in the findings.
    void InspectMenus(QMenuBar* bar, const QString& name) {
        if (m_ReadableContrast <= 0) return;
        for (QAction* entry : bar->actions())
            if (entry->menu() && entry->isVisible())
                for (const QString& fault :
                     MenuFindings(entry->menu(), name + ": " + ShownText(entry->text()), m_ReadableContrast,
                                  &menuItemsRead))
                    Record(fault);
    }

private:
    // Polls for a modal dialog that is not one being walked already; walks it and cancels it.
    void Watch(const std::shared_ptr<bool>& active, int depth) {
        QTimer::singleShot(5, [this, active, depth] {
            if (!*active) return;
            // A popup menu a command runs is left as a person leaves it.
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && !m_Stack.contains(modal)) {
                QPointer<QWidget> dialog(modal);
                Walk(modal, depth);
                if (dialog) {
                    if (auto* d = qobject_cast<QDialog*>(dialog.data())) {
                        d->reject();
                        if (dialog && d->isVisible()) d->done(QDialog::Rejected);
                    } else {
                        dialog->close();
                    }
                }
            }
            Watch(active, depth);
        });
    }

    // Looks at every page of a window, then presses what opens further dialogs.
    void Walk(QWidget* window, int depth) {
        m_Stack.push_back(window);
        const QString name = window->windowTitle().isEmpty()
                                 ? QString::fromLatin1(window->metaObject()->className())
                                 : window->windowTitle();
        if (dialogsSeen.insert(name.toStdString()).second) Picture(window, name);
        Inspect(window, name);
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            if (bar->window() == window) InspectMenus(bar, name);
        for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
            QPointer<QStackedWidget> guard(stack);
            for (int i = 0; guard && i < stack->count(); ++i) {
                stack->setCurrentIndex(i);
                FlushEvents();
                Inspect(window, name);
            }
        }
        if (depth < kMaxDepth) Press(window, depth + 1);
        m_Stack.pop_back();
    }

    static void Picture(QWidget* window, QString name) {
        const char* folder = std::getenv("WALK_SCREENSHOT_DIR");
        if (!folder || !*folder) return;
        name.replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
        window->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
    }

    void Inspect(QWidget* window, const QString& name) {
        for (const QString& text : LabelsShowingAmpersand(window))
            Record(name + ": \"" + text + "\"");
        for (const QString& fault : WindowMnemonicFindings(window))
            Record(name + ": " + fault);
        QStringList shown = {window->windowTitle()};
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->window() == window) shown << label->text();
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->window() == window) shown << button->text();
        for (const QGroupBox* box : window->findChildren<QGroupBox*>())
            if (box->isVisible() && box->window() == window) shown << box->title();
        for (const QTabBar* tabs : window->findChildren<QTabBar*>())
            for (int i = 0; i < tabs->count(); ++i)
                shown << tabs->tabText(i);
        for (const QString& fault : FitFindings(window, m_ProgramName))
            Record(name + ": " + fault);
        if (m_ReadableContrast > 0) {
            for (const QString& fault : FaintTexts(window, m_ReadableContrast))
                Record(name + ": faint text: " + fault);
            std::vector<std::pair<QString, MarkRead>> marks;
            for (const QString& fault : FaintMarks(window, m_ReadableContrast, &marks))
                Record(name + ": faint mark: " + fault);
            for (const auto& [control, mark] : marks)
                marksSeen.push_back({name.toStdString(), control.toStdString(), mark});
            for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
                if (view->isVisible() && view->window() == window)
                    for (const QString& fault : RowFindings(view, m_ReadableContrast))
                        Record(name + ": faint row or picture: " + fault);
            for (const QString& fault : PictureFindings(window))
                Record(name + ": " + fault);
            for (const QString& fault : NotRedInWindow(window))
                Record(name + ": " + fault);
            if (QWidget* field = QApplication::focusWidget(); field && field->window() == window) {
                bool read = false;
                const QString fault = CursorFinding(field, &read);
                if (read) cursorsSeen.insert(name.toStdString());
                if (!fault.isEmpty()) Record(name + ": " + WindowFitName(field) + " " + fault);
            }
            // A drop-down list is a list of its own while it is open.
            for (QComboBox* combo : window->findChildren<QComboBox*>()) {
                if (!combo->isVisible() || combo->window() != window || !combo->isEnabled() ||
                    combo->count() == 0)
                    continue;
                const UnsoftenedText unsoftened(combo);
                combo->showPopup();
                QAbstractItemView* list = combo->view();
                WaitUntil([list] { return list->isVisible(); });
                if (list->isVisible())
                    for (const QString& fault : RowFindings(list, m_ReadableContrast))
                        Record(name + ": faint drop-down row or picture: " + fault);
                combo->hidePopup();
            }
        }
        // (a "CD" followed by a zone is a star's Cordoba Durchmusterung number)
        static const QRegularExpression otherPlatform(R"(\b(registry|drive)\b|\.exe\b)",
                                                      QRegularExpression::CaseInsensitiveOption),
            otherNames(R"(\bWindows\b|\bCD\b(?! [-+]?\d))");
        for (const QString& text : shown)
            if (otherPlatform.match(text).hasMatch() || otherNames.match(text).hasMatch())
                Record(name + " speaks of another platform: \"" + text + "\"");
    }

    void Record(const QString& text) {
        const std::string s = text.toStdString();
        for (const std::string& f : findings)
            if (f == s) return;
        findings.push_back(s);
    }

    // The buttons and dialog menu items whose text promises a dialog ("..."), each pressed once.
    void Press(QWidget* window, int depth) {
        QPointer<QWidget> guard(window);
        std::vector<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->window() == window && !b->isCheckable() && ShownText(b->text()).endsWith("..."))
                buttons.emplace_back(b);
        std::vector<QPointer<QAction>> items;
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            for (QAction* menu : bar->actions())
                if (menu->menu())
                    for (QAction* a : menu->menu()->actions())
                        if (!a->isSeparator() && !a->menu() && ShownText(a->text()).endsWith("..."))
                            items.emplace_back(a);
        for (const auto& b : buttons) {
            if (!guard || !guard->isVisible()) return;
            if (b && b->isVisible() && b->isEnabled()) RunAndWalk([&b] { b->click(); }, depth);
        }
        for (const auto& a : items) {
            if (!guard || !guard->isVisible()) return;
            if (a && a->isEnabled()) RunAndWalk([&a] { a->trigger(); }, depth);
        }
    }

    static constexpr int kMaxDepth = 2;
    QWidgetList m_Stack;
    double m_ReadableContrast;
    QString m_ProgramName;
};

// Walks a companion tool's main window as its program shows it: the window made once the program's
// name is set (it reserves room for that name in its title bar), run modally, and every dialog it
// leads to walked and cancelled.
inline DialogWalk WalkToolWindow(const QString& programName,
                                 const std::function<std::unique_ptr<QDialog>()>& make) {
    QApplication::setApplicationDisplayName(programName);
    std::unique_ptr<QDialog> window = make();
    DialogWalk walk(0, programName);
    walk.RunAndWalk([&window] { window->exec(); }, 0);
    QApplication::setApplicationDisplayName(QString());
    return walk;
}
