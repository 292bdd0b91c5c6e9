// What a person reads on a window's labels: a plain-text label with a mnemonic mark ("&" before a
// letter) but no buddy draws the "&" itself instead of underlining the letter.
#pragma once

#include <QLabel>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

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
