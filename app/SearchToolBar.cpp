#include "SearchToolBar.h"

#include "Codec.h"
#include "CommandIds.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
constexpr int kMaxHistory = 100;
}

CSearchToolBar::CSearchToolBar(const QString& caption, QWidget* parent) : QToolBar(caption, parent) {}

QComboBox* CSearchToolBar::CreateSearchBox(int dpiX, int dpiY) {
    m_Box = new QComboBox(this);
    m_Box->setObjectName(QString("combo%1").arg(ctl::SearchBox));
    m_Box->setEditable(true);
    m_Box->setInsertPolicy(QComboBox::NoInsert);
    m_Box->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    m_Box->setFixedWidth(dpiX * 5 / 4);
    m_Box->setMaxVisibleItems(std::max(1, (dpiY * 3 / 2) / std::max(1, m_Box->fontMetrics().height() + 2)));
    m_Box->setToolTip(tr("Find an object by name"));
    addWidget(m_Box);
    return m_Box;
}

void CSearchToolBar::SubclassComboEdit() {
    if (!m_Box || m_Edit) return;
    m_Edit = m_Box->lineEdit();
    if (!m_Edit) return;
    m_Edit->installEventFilter(this);
    connect(m_Edit, &QLineEdit::textEdited, m_Edit, [edit = m_Edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(pos);
        }
    });
}

void CSearchToolBar::UnsubclassComboEdit() {
    if (m_Edit) m_Edit->removeEventFilter(this);
    m_Edit = nullptr;
}

void CSearchToolBar::LoadHistory() {}

void CSearchToolBar::SaveHistory() {}

std::string CSearchToolBar::AddCurrentText() {
    if (!m_Box) return std::string();
    const QString text = m_Box->currentText();
    AddToHistory(text);
    return ToCp1252(text);
}

void CSearchToolBar::AddToHistory(const QString& text) {
    if (!m_Box || text.isEmpty()) return;
    const int existing = m_Box->findText(text, Qt::MatchFixedString);
    if (existing >= 0) m_Box->removeItem(existing);
    m_Box->insertItem(0, text);
    while (m_Box->count() > kMaxHistory)
        m_Box->removeItem(m_Box->count() - 1);
    m_Box->setCurrentIndex(0);
}

bool CSearchToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_Edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit searchEnter();
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}
