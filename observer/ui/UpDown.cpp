#include "UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

CUpDown::CUpDown(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CUpDown::SetRange(int low, int high) {
    m_low = low;
    m_high = high;
    m_position = Clamp(m_position);
}

void CUpDown::SetBuddy(QLineEdit* buddy) {
    if (m_buddy) {
        m_buddy->removeEventFilter(this);
        disconnect(m_buddy, nullptr, this, nullptr);
    }
    m_buddy = buddy;
    if (!m_buddy) return;
    // The arrow keys are the control's before the edit sees them, as they were the buddy's
    // arrows on the original control.
    m_buddy->installEventFilter(this);
    connect(m_buddy, &QLineEdit::textEdited, this, &CUpDown::OnBuddyEdited);
    connect(m_buddy, &QLineEdit::editingFinished, this, &CUpDown::OnBuddyFinished);
}

void CUpDown::SetChoices(const QStringList& texts, bool numbered) {
    m_choices = texts;
    m_numbered = numbered;
}

void CUpDown::SetPosition(int position) {
    m_position = Clamp(position);
}

int CUpDown::Clamp(int position) const {
    if (position < m_low) return m_low;
    if (position > m_high) return m_high;
    return position;
}

int CUpDown::ChoiceOf(const QString& text) const {
    const QString t = text.trimmed();
    if (t.isEmpty() || m_choices.isEmpty()) return -1;
    const int count = static_cast<int>(m_choices.size());
    if (m_numbered) {
        bool ok = false;
        const int n = t.toInt(&ok);
        if (ok) return n >= 1 && n <= count ? Clamp(m_low + n - 1) : -1;
    }
    // A whole text first, so that a text that begins another (none of ours today) still wins.
    for (int i = 0; i < count; ++i)
        if (m_choices[i].compare(t, Qt::CaseInsensitive) == 0) return Clamp(m_low + i);
    for (int i = 0; i < count; ++i)
        if (m_choices[i].startsWith(t, Qt::CaseInsensitive)) return Clamp(m_low + i);
    // A whole word of which the field shows the start: "September" for "Sep".
    for (int i = 0; i < count; ++i)
        if (t.startsWith(m_choices[i], Qt::CaseInsensitive)) return Clamp(m_low + i);
    return -1;
}

bool CUpDown::TypedChoice(int& position) const {
    if (!m_buddy) return false;
    const int p = ChoiceOf(m_buddy->text());
    if (p < 0) return false;
    position = p;
    return true;
}

// While the user types, the position follows the choice named so far, quietly: the text is left
// as typed until the field is left, and a step or OK starts from what was typed.
void CUpDown::OnBuddyEdited() {
    int p = 0;
    if (TypedChoice(p)) m_position = p;
}

// Leaving the field shows the whole text of the choice typed ("mar" becomes "Mar"); a text that
// names none stays for OK to refuse.
void CUpDown::OnBuddyFinished() {
    int p = 0;
    if (!TypedChoice(p)) return;
    m_position = p;
    m_buddy->setText(m_choices[p - m_low]);
}

void CUpDown::Step(int delta) {
    int current = m_position;
    if (m_buddy) {
        if (!m_choices.isEmpty()) {
            TypedChoice(current);
        } else {
            bool ok = false;
            const int typed = m_buddy->text().trimmed().toInt(&ok);
            if (ok) current = typed;
        }
    }
    int next = current + delta;
    if (next > m_high) {
        next = (m_wrap && current >= m_high) ? m_low : m_high;
    } else if (next < m_low) {
        next = (m_wrap && current <= m_low) ? m_high : m_low;
    }
    m_position = next;
    if (m_buddy) {
        const int index = next - m_low;
        m_buddy->setText(m_choices.isEmpty()        ? QString::number(next)
                         : index < m_choices.size() ? m_choices[index]
                                                    : QString());
    }
    emit positionChanged(next);
}

bool CUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            Step(key->key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CUpDown::StepWithArrowKeys(QLineEdit* edit, int low, int high) {
    // A control of its own that is never shown: the edit's keys step it, nothing else.
    auto* spin = new CUpDown(edit);
    spin->hide();
    spin->SetRange(low, high);
    spin->SetBuddy(edit);
}
