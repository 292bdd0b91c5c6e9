// What a person reads on a window's labels, and the Alt letters of its controls and menus.
//
// A plain-text label with a mnemonic mark ("&" before a letter) but no buddy draws the "&" itself
// instead of underlining the letter. Within one window every Alt letter belongs to one control
// (a button, a labelled field, a group, a tab, a menu title), counting the letters a desktop marks
// on the standard buttons: with two, the key only moves between them and presses neither. Every
// push button but OK, Cancel and Close (Enter and Esc press those) has a letter. Within one menu
// every item has a letter of its own, so that the letter chooses it, and an "&" of a name in an
// item shows as itself.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

// The text a person reads on a button or a menu item, without its mnemonic marks.
inline QString ShownText(QString text) {
    text = text.section(QLatin1Char('\t'), 0, 0);
    return text.replace("&&", "\x01").remove('&').replace("\x01", "&").trimmed();
}

// The key a text's mnemonic mark gives Alt, in capitals ("Save &As..." gives "A"); empty without
// one ("&&" is an ampersand, not a mark).
inline QString MnemonicLetter(const QString& text) {
    const QString shown = text.section(QLatin1Char('\t'), 0, 0);
    for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
        if (shown[i] != '&') continue;
        if (shown[i + 1] == '&') {
            ++i;
            continue;
        }
        return shown[i + 1].isSpace() ? QString() : QString(shown[i + 1]).toUpper();
    }
    return QString();
}

// Whether a text carries more than one mnemonic mark: a name with an "&" of its own put into a
// menu or a button as it stands, which hides the "&" and underlines the letter after it.
inline bool HasSeveralMnemonicMarks(const QString& text) {
    const QString shown = text.section(QLatin1Char('\t'), 0, 0);
    int marks = 0;
    for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
        if (shown[i] != '&') continue;
        if (shown[i + 1] != '&') ++marks;
        ++i;
    }
    return marks > 1;
}

// Whether the label shows a mnemonic mark as a literal "&" ("&&" is an ampersand on purpose).
inline bool ShowsLiteralMnemonic(const QLabel* label) {
    if (!label || label->buddy()) return false;
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) return false;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        if (text[i + 1].isLetterOrNumber()) return true;
    }
    return false;
}

// The texts of the window's shown labels (its own, not those of windows it owns) that show a
// literal "&".
inline QStringList LabelsShowingAmpersand(const QWidget* window) {
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && label->window() == window && ShowsLiteralMnemonic(label))
            texts << label->text();
    return texts;
}

namespace label_mnemonics_detail {
// Keeps who holds each letter; a second holder is a finding.
class LetterOwners {
public:
    void Claim(const QString& text, const QString& where, QStringList& faults) {
        const QString letter = MnemonicLetter(text);
        if (letter.isEmpty()) return;
        const QString shown = ShownText(text);
        const auto [it, fresh] = m_Owners.emplace(letter, shown);
        if (!fresh) faults << where + "\"" + it->second + "\" and \"" + shown + "\" share Alt+" + letter;
    }

private:
    std::map<QString, QString> m_Owners;
};
}  // namespace label_mnemonics_detail

// The faults of the Alt letters of a menu and of every menu under it, each level on its own: an
// item without a letter, two items of one menu with the same. `path` names the menu
// ("Chart: File > Preferences").
inline QStringList MenuMnemonicFindings(const QMenu* menu, const QString& path) {
    QStringList faults;
    label_mnemonics_detail::LetterOwners owners;
    std::vector<std::pair<const QMenu*, QString>> below;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        const QString shown = ShownText(action->text());
        if (MnemonicLetter(action->text()).isEmpty())
            faults << path + ": \"" + shown + "\" has no Alt letter";
        if (HasSeveralMnemonicMarks(action->text()))
            faults << path + ": \"" + action->text() + "\" hides an \"&\" of its text";
        owners.Claim(action->text(), path + ": ", faults);
        if (action->menu()) below.emplace_back(action->menu(), path + " > " + shown);
    }
    for (const auto& [sub, subPath] : below)
        faults << MenuMnemonicFindings(sub, subPath);
    return faults;
}

// The same for a menu bar: its titles, then each of its menus.
inline QStringList MenuBarMnemonicFindings(const QMenuBar* bar, const QString& where) {
    QStringList faults;
    label_mnemonics_detail::LetterOwners owners;
    for (const QAction* title : bar->actions()) {
        if (title->isSeparator() || !title->isVisible()) continue;
        if (MnemonicLetter(title->text()).isEmpty())
            faults << where + ": the menu \"" + ShownText(title->text()) + "\" has no Alt letter";
        owners.Claim(title->text(), where + ": ", faults);
    }
    for (const QAction* title : bar->actions())
        if (title->menu() && title->isVisible())
            faults << MenuMnemonicFindings(title->menu(), where + ": " + ShownText(title->text()));
    return faults;
}

// The text a Linux desktop shows on a button: the themes of the desktops mark a letter on the
// standard OK, Cancel, Close and Save buttons of a button box ("&OK"), where the offscreen
// platform the tests run on marks none. A standard button given a text of its own keeps it.
inline QString DesktopButtonText(const QAbstractButton* button) {
    const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget());
    if (!box || !MnemonicLetter(button->text()).isEmpty()) return button->text();
    static const std::map<QDialogButtonBox::StandardButton, std::pair<QString, QString>> marked = {
        {QDialogButtonBox::Ok, {"OK", "&OK"}},
        {QDialogButtonBox::Cancel, {"Cancel", "&Cancel"}},
        {QDialogButtonBox::Close, {"Close", "&Close"}},
        {QDialogButtonBox::Save, {"Save", "&Save"}},
    };
    const auto it = marked.find(box->standardButton(const_cast<QAbstractButton*>(button)));
    if (it == marked.end() || ShownText(button->text()) != it->second.first) return button->text();
    return it->second.second;
}

// Whether Enter or Esc presses the button, so that it needs no letter.
inline bool PressedByEnterOrEsc(const QAbstractButton* button) {
    const QString shown = ShownText(button->text());
    return shown == "OK" || shown == "Cancel" || shown == "Close";
}

// The faults of the Alt letters of the controls a person sees in a window (its own, not those of
// windows it owns): two controls with one letter, a push button without one. A control on a page
// that is not shown holds no letter.
inline QStringList WindowMnemonicFindings(const QWidget* window) {
    QStringList faults;
    // The toolkit's own colour, file, font and print dialogs carry the toolkit's letters.
    for (const char* toolkit : {"QColorDialog", "QFileDialog", "QFontDialog", "QPrintDialog",
                                "QPageSetupDialog", "QPrintPreviewDialog"})
        if (window->inherits(toolkit)) return faults;
    label_mnemonics_detail::LetterOwners owners;
    const auto own = [window](const QWidget* w) { return w->isVisible() && w->window() == window; };
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (!own(bar)) continue;
        for (const QAction* title : bar->actions())
            if (title->isVisible()) owners.Claim(title->text(), QString(), faults);
        faults << MenuBarMnemonicFindings(bar, "its menus");
    }
    for (const QTabBar* tabs : window->findChildren<QTabBar*>())
        if (own(tabs))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i)) owners.Claim(tabs->tabText(i), QString(), faults);
    for (const QGroupBox* box : window->findChildren<QGroupBox*>())
        if (own(box)) owners.Claim(box->title(), QString(), faults);
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (own(label) && label->buddy()) owners.Claim(label->text(), QString(), faults);
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!own(button)) continue;
        owners.Claim(DesktopButtonText(button), QString(), faults);
        const bool speaks = ShownText(button->text()).contains(QRegularExpression("[A-Za-z0-9]"));
        if (qobject_cast<const QPushButton*>(button) && speaks && MnemonicLetter(button->text()).isEmpty() &&
            !PressedByEnterOrEsc(button))
            faults << "the button \"" + ShownText(button->text()) + "\" has no Alt letter";
    }
    return faults;
}
