#include "UpDown.h"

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

void CUpDown::SetPosition(int position) {
    m_position = Clamp(position);
}

int CUpDown::Clamp(int position) const {
    if (position < m_low) return m_low;
    if (position > m_high) return m_high;
    return position;
}

void CUpDown::Step(int delta) {
    int current = m_position;
    if (m_buddy) {
        bool ok = false;
        const int typed = m_buddy->text().trimmed().toInt(&ok);
        if (ok) current = typed;
    }
    int next = current + delta;
    if (next > m_high) {
        next = (m_wrap && current >= m_high) ? m_low : m_high;
    } else if (next < m_low) {
        next = (m_wrap && current <= m_low) ? m_high : m_low;
    }
    m_position = next;
    if (m_buddy) m_buddy->setText(QString::number(next));
    emit positionChanged(next);
}
