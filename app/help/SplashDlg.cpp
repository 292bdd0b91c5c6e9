/*
 * Builds a frameless, non-modal window with a picture above the version text, and places it each
 * time it is shown. The constructor only fills the layout; the position is worked out in
 * showEvent, when the dialog's size is known.
 */
#include "SplashDlg.h"

#include "ProgramPictures.h"
#include "ProgramVersion.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

CSplashDlg::CSplashDlg(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("SplashDlg");
    // Closing frees the object, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_Picture = new CPictureControl(this);
    m_Picture->setObjectName("static146");
    QImage picture;
    if (LoadBitmapWithPalette(picture)) m_Picture->SetPicture(picture);
    layout->addWidget(m_Picture, 1);
    m_Version = new QLabel(tr("Corvex Pro"), this);
    m_Version->setObjectName("static219");
    m_Version->setAlignment(Qt::AlignCenter);
    m_Version->setText(QString::fromStdString(ProductVersion()));
    layout->addWidget(m_Version);
}

void CSplashDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the main window, or on the screen while that is not shown yet.
    QRect area;
    if (parentWidget() && parentWidget()->isVisible())
        area = parentWidget()->window()->geometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // A 400x300 splash over a 1920x1040 area at the origin moves to (959,519) - (199,149) =
    // (760,370).
    if (area.isValid()) move(area.center() - rect().center());
}
