#include "ToolPathGroup.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

CToolPathGroup::CToolPathGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    auto* layout = new QHBoxLayout(this);
    m_Edit = new QLineEdit(this);
    m_Edit->setMinimumWidth(360);
    layout->addWidget(m_Edit, 1);
    m_Browse = new QPushButton(tr("&Browse..."), this);
    m_Browse->setAutoDefault(false);
    layout->addWidget(m_Browse);
}

std::string CToolPathGroup::Path() const {
    return m_Edit->text().toStdString();
}

void CToolPathGroup::SetPath(const std::string& path) {
    m_Edit->setText(QString::fromStdString(path));
}
