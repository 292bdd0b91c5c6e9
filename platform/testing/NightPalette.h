// A palette like the program's red scheme, for the night style's tests and benchmark.
#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>

// A night palette like the one the program's red scheme makes: black faces, red texts, dark red
// fields, a red highlight with black text on it, grey texts in a dimmer red.
inline QPalette NightPalette() {
    QPalette p = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, Qt::black);
        p.setColor(group, QPalette::Button, Qt::black);
        p.setColor(group, QPalette::Base, QColor(128, 0, 0));
        p.setColor(group, QPalette::Light, Qt::red);
        p.setColor(group, QPalette::Dark, Qt::red);
        p.setColor(group, QPalette::Highlight, Qt::red);
        p.setColor(group, QPalette::HighlightedText, Qt::black);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            p.setColor(group, role, group == QPalette::Disabled ? QColor(161, 0, 0) : QColor(Qt::red));
    }
    p.setColor(QPalette::Disabled, QPalette::Base, Qt::black);
    return p;
}
