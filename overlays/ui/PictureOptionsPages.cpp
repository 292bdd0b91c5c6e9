#include "PictureOptionsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace {
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
}  // namespace

CConfigurePicturesViewPage::CConfigurePicturesViewPage(QWidget* parent) : QWidget(parent) {
    auto* form = new QFormLayout(this);
    m_Method = new QComboBox(this);
    m_Method->addItems({tr("Picture window"), tr("External viewer")});
    form->addRow(tr("&Show pictures in:"), m_Method);
    m_Program = new QLineEdit(this);
    form->addRow(tr("Viewer &program:"), m_Program);
    m_Command = new QLineEdit(this);
    form->addRow(tr("Viewer &command line:"), m_Command);
    m_Thumbnail = new QSpinBox(this);
    m_Thumbnail->setRange(0, 1000);
    form->addRow(tr("&Thumbnail height:"), m_Thumbnail);
}

void CConfigurePicturesViewPage::UpdateData(bool save) {
    if (save) {
        DisplayMethod = m_Method->currentIndex();
        ViewerProgram = m_Program->text().toStdString();
        ViewerCommand = m_Command->text().toStdString();
        ThumbnailHeight = m_Thumbnail->value();
    } else {
        m_Method->setCurrentIndex(DisplayMethod == 1 ? 1 : 0);
        m_Program->setText(Q(ViewerProgram));
        m_Command->setText(Q(ViewerCommand));
        m_Thumbnail->setValue(ThumbnailHeight);
    }
}

CConfigurePicturesSearchPage::CConfigurePicturesSearchPage(QWidget* parent) : QWidget(parent) {
    auto* form = new QFormLayout(this);
    m_Folders = new QLineEdit(this);
    form->addRow(tr("Picture &folders:"), m_Folders);
    m_Extensions = new QLineEdit(this);
    form->addRow(tr("&Extensions:"), m_Extensions);
    m_Download = new QCheckBox(tr("&Download missing pictures"), this);
    form->addRow(m_Download);
    m_DownloadFolder = new QLineEdit(this);
    form->addRow(tr("Download f&older:"), m_DownloadFolder);
    m_Quality = new QSpinBox(this);
    m_Quality->setRange(0, 100000);
    form->addRow(tr("&JPEG quality flag:"), m_Quality);
}

void CConfigurePicturesSearchPage::UpdateData(bool save) {
    if (save) {
        PictureFolders = m_Folders->text().toStdString();
        Extensions = m_Extensions->text().toStdString();
        DownloadMissing = m_Download->isChecked() ? 1 : 0;
        DownloadFolder = m_DownloadFolder->text().toStdString();
        QualityJPEG = m_Quality->value();
    } else {
        m_Folders->setText(Q(PictureFolders));
        m_Extensions->setText(Q(Extensions));
        m_Download->setChecked(DownloadMissing != 0);
        m_DownloadFolder->setText(Q(DownloadFolder));
        m_Quality->setValue(QualityJPEG);
    }
}
