#include "KeyCaptureDlg.h"

#include "ShortcutKeys.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Keys that are never captured on their own: Shift, Ctrl, Alt; Esc cancels.
constexpr int kShift = 16, kCtrl = 17, kAlt = 18, kEscape = 27;
}  // namespace

CKeyCaptureDlg::CKeyCaptureDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("KeyCaptureDlg");
    setWindowTitle(tr("Keyboard Shortcut"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Press the key, with Ctrl, Alt or Shift if you want them,\n"
                                    "that is to run the command. Press Esc to cancel."),
                                 this));
    // No control takes the focus: the dialog itself receives every key.
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    setFocusPolicy(Qt::StrongFocus);
}

void CKeyCaptureDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_Captured = false;
    setFocus(Qt::OtherFocusReason);
}

bool CKeyCaptureDlg::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int vk = VirtualKeyFromQt(key->key(), key->modifiers().testFlag(Qt::KeypadModifier));
        // Esc goes on to the dialog's own handling, which cancels.
        if (vk == kEscape) return QDialog::event(event);
        // Before any shortcut or focus change: every other key is the dialog's.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (vk != 0 && vk != kShift && vk != kCtrl && vk != kAlt && !m_Captured) {
            m_Key = vk;
            const Qt::KeyboardModifiers held = key->modifiers();
            m_Ctrl = held.testFlag(Qt::ControlModifier);
            m_Alt = held.testFlag(Qt::AltModifier);
            m_Shift = held.testFlag(Qt::ShiftModifier);
            m_Captured = true;
            accept();
        }
        event->accept();
        return true;
    }
    return QDialog::event(event);
}
