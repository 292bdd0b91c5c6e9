#include "SplashWnd.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

CSplashWnd::CSplashWnd(QWidget* parent) : QFrame(parent) {
    setObjectName("SplashWnd");
    setFrameStyle(QFrame::Box | QFrame::Raised);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("Corvex Pro", this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* version = new QLabel(QString("Version %1").arg(QApplication::applicationVersion()), this);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    setFixedSize(320, 160);
    if (parent) move((parent->width() - width()) / 2, (parent->height() - height()) / 2);
    setAttribute(Qt::WA_DeleteOnClose);
}
