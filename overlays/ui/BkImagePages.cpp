#include "BkImagePages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace {
QSpinBox* Spin(QWidget* parent, int low, int high) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(low, high);
    return spin;
}
}  // namespace

CBkImagePageGeneral::CBkImagePageGeneral(QWidget* parent) : QWidget(parent) {
    auto* form = new QFormLayout(this);
    m_Source = Spin(this, 0, 9);
    form->addRow(tr("Image &source:"), m_Source);
    m_Cache = new QCheckBox(tr("&Keep downloaded images"), this);
    form->addRow(m_Cache);
    m_Folder = new QLineEdit(this);
    form->addRow(tr("Image &folder:"), m_Folder);
    m_Level = Spin(this, 0, 10);
    form->addRow(tr("From view &level:"), m_Level);
}

void CBkImagePageGeneral::UpdateData(bool save) {
    if (save) {
        DataSource = m_Source->value();
        CacheImages = m_Cache->isChecked() ? 1 : 0;
        CacheFolder = m_Folder->text().toStdString();
        Level = m_Level->value();
    } else {
        m_Source->setValue(DataSource);
        m_Cache->setChecked(CacheImages != 0);
        m_Folder->setText(QString::fromStdString(CacheFolder));
        m_Level->setValue(Level);
    }
}

CBkImagePageRealSky::CBkImagePageRealSky(QWidget* parent) : QWidget(parent) {
    auto* form = new QFormLayout(this);
    m_Volume = Spin(this, 0, 999);
    form->addRow(tr("&Volume:"), m_Volume);
    m_Overlap = Spin(this, 0, 999);
    form->addRow(tr("&Overlap:"), m_Overlap);
    m_DontShare = new QCheckBox(tr("Do not &share the data CD drive"), this);
    form->addRow(m_DontShare);
    m_CDPath = new QLineEdit(this);
    form->addRow(tr("Survey &CD:"), m_CDPath);
    m_Width = Spin(this, 1, 9999);
    form->addRow(tr("Image &width:"), m_Width);
    m_Height = Spin(this, 1, 9999);
    form->addRow(tr("Image &height:"), m_Height);
    m_Subsample = Spin(this, 0, 99);
    form->addRow(tr("Su&bsample:"), m_Subsample);
}

void CBkImagePageRealSky::UpdateData(bool save) {
    if (save) {
        Volume = m_Volume->value();
        Overlap = m_Overlap->value();
        DontShareCD = m_DontShare->isChecked() ? 1 : 0;
        CDPath = m_CDPath->text().toStdString();
        ImageWidth = m_Width->value();
        ImageHeight = m_Height->value();
        Subsample = m_Subsample->value();
    } else {
        m_Volume->setValue(Volume);
        m_Overlap->setValue(Overlap);
        m_DontShare->setChecked(DontShareCD != 0);
        m_CDPath->setText(QString::fromStdString(CDPath));
        m_Width->setValue(ImageWidth);
        m_Height->setValue(ImageHeight);
        m_Subsample->setValue(Subsample);
    }
}
