#include "AboutDlg.h"

#include "ProgramPictures.h"
#include "ProgramVersion.h"
#include "StaticLink.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutDlg");
    setWindowTitle(tr("About Corvex Pro"));
    auto* layout = new QVBoxLayout(this);
    m_Picture = new CPictureControl(this);
    m_Picture->setObjectName("static146");
    QImage picture;
    // When the picture cannot be loaded, the control keeps its place without one and the box still
    // opens.
    if (LoadBitmapWithPalette(picture)) m_Picture->SetPicture(picture);
    layout->addWidget(m_Picture, 1);

    m_Version = new QLabel(this);
    m_Version->setObjectName("static219");
    m_Version->setText(QString::fromStdString(ProductVersion()));
    layout->addWidget(m_Version, 0, Qt::AlignHCenter);
    auto* copyright =
        new QLabel(tr("A planetarium and star atlas.\nCopyright \u00a9 Corvex Software."), this);
    copyright->setAlignment(Qt::AlignCenter);
    layout->addWidget(copyright);

    auto* links = new QGridLayout;
    links->addWidget(new QLabel(tr("Web site:"), this), 0, 0);
    // The web link opens its own text.
    m_Web = new CStaticLink(std::string(), this);
    m_Web->setObjectName("static486");
    m_Web->setText(QString::fromLatin1(kWebAddress));
    links->addWidget(m_Web, 0, 1);
    links->addWidget(new QLabel(tr("Support:"), this), 1, 0);
    // Target and text differ here: the click needs the "mailto:" prefix, while the text set below
    // shows the bare address.
    m_Mail = new CStaticLink(std::string("mailto:") + kSupportAddress, this);
    m_Mail->setObjectName("static487");
    m_Mail->setText(QString::fromLatin1(kSupportAddress));
    links->addWidget(m_Mail, 1, 1);
    layout->addLayout(links);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
