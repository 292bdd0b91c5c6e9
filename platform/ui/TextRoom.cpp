/*
 * Makes windows and wrapped labels big enough for their text. ReserveTitleWidth takes the estimate
 * of TitleBarWidth once and puts it into the window's layout, so the title and the layout must be
 * set before the call. KeepWrappedTextWhole instead hangs an event filter on a label, which
 * adjusts its minimum height as its width changes.
 */
#include "TextRoom.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>

int TitleBarWidth(const QWidget* window) {
    QString title = window->windowTitle();
    // Qt shows this marker as an asterisk or as nothing, so it must not count as text.
    title.remove(QStringLiteral("[*]"));
    // The platform adds the display name the program set; without one, Qt's display name is the
    // program's name and the width counted for it is to spare.
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !title.endsWith(program))
        title += (title.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + program;
    QFont font = QGuiApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // With a line height of 16 this adds 4 * 24 + 16 = 112 pixels to the text.
    return metrics.horizontalAdvance(title) + 4 * (metrics.height() + 8) + 2 * 8;
}

void ReserveTitleWidth(QWidget* window) {
    const int width = TitleBarWidth(window);
    auto* spacer = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    QLayout* layout = window->layout();
    if (auto* box = qobject_cast<QBoxLayout*>(layout);
        box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
        box->addSpacerItem(spacer);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        grid->addItem(spacer, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        form->addItem(spacer);  // a row across both columns
    } else {
        // No layout took the spacer, so it is still owned here.
        delete spacer;
        window->setMinimumWidth(std::max(window->minimumWidth(), width));
    }
}

namespace {

class WrappedTextKeeper : public QObject {
public:
    explicit WrappedTextKeeper(QLabel* label) : QObject(label), m_Label(label) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_Label && event->type() == QEvent::Resize) {
            const int needed = m_Label->heightForWidth(m_Label->width());
            // The comparison keeps a resize that this call causes from setting the same height
            // again.
            if (needed > 0 && needed != m_Label->minimumHeight()) m_Label->setMinimumHeight(needed);
        }
        return false;
    }

private:
    QLabel* m_Label;
};

}  // namespace

void KeepWrappedTextWhole(QLabel* label) {
    // The label is the filter's parent and deletes it.
    label->installEventFilter(new WrappedTextKeeper(label));
}
