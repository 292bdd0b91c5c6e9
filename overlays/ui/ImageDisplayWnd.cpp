#include "ImageDisplayWnd.h"

#include "Format.h"
#include "MessageBox.h"
#include "Profile.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

CImageDisplayWnd::CImageDisplayWnd() : QWidget(nullptr, Qt::Window) {
    setObjectName("ImageDisplayWnd");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    m_Picture = new QLabel(scroll);
    m_Picture->setAlignment(Qt::AlignCenter);
    scroll->setWidget(m_Picture);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);
}

bool CImageDisplayWnd::Open(QWidget* owner, const std::string& path, const std::string& caption) {
    QImageReader reader(QString::fromStdString(path));
    const QImage image = reader.read();
    if (image.isNull()) {
        ShowMessage(StrFormat("Unable to open the picture\n\"%s\"", path.c_str()), MsgIcon::Error);
        delete this;
        return false;
    }
    if (owner) setParent(owner, Qt::Window);
    m_Picture->setPixmap(QPixmap::fromImage(image));
    setWindowTitle(QString::fromStdString(caption));
    setGeometry(GetProfileInt("ImageDisplay", "PosX", 50), GetProfileInt("ImageDisplay", "PosY", 50), 500,
                500);
    show();
    return true;
}
