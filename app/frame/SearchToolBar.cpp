#include "SearchToolBar.h"

#include "Codec.h"
#include "CommandIds.h"
#include "TextHelpers.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

CSearchToolBar::CSearchToolBar(const QString& caption, QWidget* parent)
    : QToolBar(caption, parent), HistoryPath(CSearchHistory::FilePath(kToolbarHistoryFile)) {}

QComboBox* CSearchToolBar::CreateSearchBox(int dpiX, int dpiY) {
    m_Box = new QComboBox(this);
    m_Box->setObjectName(QString("combo%1").arg(ctl::SearchBox));
    m_Box->setEditable(true);
    m_Box->setInsertPolicy(QComboBox::NoInsert);
    // An editable box completes typed text inline from its list, and Enter then takes the whole
    // remembered name: "eta Car" typed after a search for "eta Car Nebula" would search the nebula
    // again. Enter searches what was typed; the history is picked from the drop-down list.
    m_Box->setCompleter(nullptr);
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
    // The edit hands its keyboard focus to the box, and the box passes typed keys straight to the
    // edit's own handler, past any filter on the edit: Enter is caught on the box. The edit is
    // watched too, for keys sent to it directly (an input method).
    m_Box->installEventFilter(this);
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
    if (m_Box) m_Box->removeEventFilter(this);
    if (m_Edit) m_Edit->removeEventFilter(this);
    m_Edit = nullptr;
}

void CSearchToolBar::LoadHistory() {
    m_History.Load(HistoryPath);
    if (!m_Box) return;
    m_Box->clear();
    for (const std::string& entry : m_History.Entries())
        m_Box->addItem(FromCp1252(entry));
    m_Box->setEditText(QString());
}

bool CSearchToolBar::SaveHistory() {
    return m_History.Save(HistoryPath);
}

std::string CSearchToolBar::AddCurrentText() {
    if (!m_Box) return std::string();
    const std::string text = TypedObjectName(m_Box->currentText().toStdString());
    AddToHistory(m_Box->currentText());
    return text;
}

void CSearchToolBar::AddToHistory(const QString& text) {
    if (text.isEmpty()) return;
    m_History.Add(TypedObjectName(text.toStdString()));
    if (!m_Box) return;
    // The box shows the history as it now stands, the new text at the top and selected.
    const QSignalBlocker block(m_Box);
    m_Box->clear();
    for (const std::string& entry : m_History.Entries())
        m_Box->addItem(FromCp1252(entry));
    m_Box->setCurrentIndex(0);
}

bool CSearchToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (m_Edit && (watched == m_Edit || watched == m_Box) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit searchEnter();
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}
