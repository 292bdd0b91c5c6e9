#include "ToolAboutDlg.h"

#include "TextRoom.h"
#include "ToolIcon.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CToolAboutDlg::CToolAboutDlg(const QString& title, const QString& versionLine, const QString& secondLine,
                             QWidget* parent)
    : QDialog(parent) {
    setObjectName("AboutDlg");
    setWindowTitle(title);
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(ToolIcon().pixmap(32, 32));
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    m_Version = new QLabel(versionLine, this);
    m_Version->setObjectName("versionLine");
    layout->addWidget(m_Version, 0, 1);
    m_Text = new QLabel(secondLine, this);
    m_Text->setObjectName("secondLine");
    layout->addWidget(m_Text, 1, 1);
    m_Ok = new QPushButton(tr("OK"), this);
    m_Ok->setObjectName("ok");
    m_Ok->setDefault(true);
    layout->addWidget(m_Ok, 0, 2, Qt::AlignTop);
    connect(m_Ok, &QPushButton::clicked, this, &QDialog::accept);
    // Two short lines make a box narrower than its title.
    ReserveTitleWidth(this);
}
