#include "BkImagePages.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "DirectoryPicker.h"
#include "SaveFileDialog.h"
#include "UpDown.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

int BkImageSheetPage = 0;

namespace {

QComboBox* MakeCombo(int id, const QStringList& items, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("combo%1").arg(id));
    combo->addItems(items);
    return combo;
}

void Select(QComboBox* combo, int index) {
    combo->setCurrentIndex(std::clamp(index, 0, combo->count() - 1));
}

}  // namespace

// ---- General ----

CBkImagePageGeneral::CBkImagePageGeneral(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* sources = new QGroupBox(tr("Image source"), this);
    auto* sourceLayout = new QVBoxLayout(sources);
    const char* names[] = {"Compressed &survey CDs (north and south)",
                           "&Digitized Sky Survey CDs (102 disks)", "Download from the &internet"};
    const int ids[] = {554, 161, 163};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_Source[i] = MakeRadio(ids[i], tr(names[i]), sources);
        group->addButton(m_Source[i], i);
        sourceLayout->addWidget(m_Source[i]);
    }
    layout->addWidget(sources);
    m_Cache = MakeCheck(940, tr("&Keep the images in the cache folder"), this);
    layout->addWidget(m_Cache);
    auto* folderRow = new QHBoxLayout;
    m_Folder = MakeEdit(942, this, 300);
    QPushButton* browse = MakeButton(941, tr("&Browse..."), this);
    folderRow->addWidget(m_Folder, 1);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);
    auto* form = new QFormLayout;
    m_Level = MakeEdit(184, this, 40);
    m_LevelSpin = MakeSpin(553, m_Level, 0, 10, this);
    form->addRow(tr("Offer images from view &level:"), EditWithSpin(m_Level, m_LevelSpin, this));
    layout->addLayout(form);
    layout->addStretch();
    connect(browse, &QPushButton::clicked, this, &CBkImagePageGeneral::Browse);
}

void CBkImagePageGeneral::showEvent(QShowEvent* event) {
    BkImageSheetPage = 0;
    QWidget::showEvent(event);
}

void CBkImagePageGeneral::Browse() {
    QString chosen;
    if (DirectoryPicker(this, tr("Cache Directory"), chosen, FileDialogStart(m_Folder->text())))
        m_Folder->setText(chosen);
}

bool CBkImagePageGeneral::UpdateData(bool save) {
    if (save) {
        int level = 0;
        if (!TakeInt(m_Level, 0, 10, level)) return false;
        DataSource = 2;
        for (int i = 0; i < 3; ++i)
            if (m_Source[i]->isChecked()) DataSource = i;
        CacheImages = m_Cache->isChecked() ? 1 : 0;
        CacheFolder = m_Folder->text().toStdString();
        Level = level;
    } else {
        m_Source[std::clamp(DataSource, 0, 2)]->setChecked(true);
        m_Cache->setChecked(CacheImages != 0);
        m_Folder->setText(QString::fromStdString(CacheFolder));
        ShowInt(m_Level, m_LevelSpin, Level);
    }
    return true;
}

// ---- Survey plates ----

CBkImagePageRealSky::CBkImagePageRealSky(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_Volume = MakeCombo(555, {tr("Northern part"), tr("Southern part"), tr("Both parts")}, this);
    form->addRow(tr("&Available:"), m_Volume);
    m_Overlap = MakeCombo(556, {tr("Northern part"), tr("Southern part")}, this);
    form->addRow(tr("Where &both overlap:"), m_Overlap);
    layout->addLayout(form);

    auto* drive = new QGroupBox(tr("Plate data"), this);
    auto* driveLayout = new QVBoxLayout(drive);
    m_Share = MakeRadio(428, tr("&In the second data folder"), drive);
    m_Folder = MakeRadio(161, tr("In this &folder:"), drive);
    auto* group = new QButtonGroup(this);
    group->addButton(m_Share, 0);
    group->addButton(m_Folder, 1);
    m_CDPath = MakeEdit(562, drive, 240);
    driveLayout->addWidget(m_Share);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_Folder);
    folderRow->addWidget(m_CDPath, 1);
    driveLayout->addLayout(folderRow);
    layout->addWidget(drive);

    auto* size = new QFormLayout;
    m_Width = MakeEdit(508, this, 50);
    m_WidthSpin = MakeSpin(557, m_Width, 1, 999, this);
    m_Height = MakeEdit(509, this, 50);
    m_HeightSpin = MakeSpin(561, m_Height, 1, 999, this);
    size->addRow(tr("Image &width (arcminutes):"), EditWithSpin(m_Width, m_WidthSpin, this));
    size->addRow(tr("Image &height (arcminutes):"), EditWithSpin(m_Height, m_HeightSpin, this));
    QStringList factors;
    for (int factor : {1, 2, 4, 5, 10, 20, 25, 50, 100, 125, 250, 500})
        factors << QString::number(factor);
    m_Subsample = MakeCombo(563, factors, this);
    size->addRow(tr("Com&pression factor:"), m_Subsample);
    layout->addLayout(size);
    layout->addStretch();
}

void CBkImagePageRealSky::showEvent(QShowEvent* event) {
    BkImageSheetPage = 1;
    QWidget::showEvent(event);
}

bool CBkImagePageRealSky::UpdateData(bool save) {
    if (save) {
        int width = 0, height = 0;
        if (!TakeInt(m_Width, 1, 999, width) || !TakeInt(m_Height, 1, 999, height)) return false;
        Volume = m_Volume->currentIndex();
        Overlap = m_Overlap->currentIndex();
        DontShareCD = m_Folder->isChecked() ? 1 : 0;
        CDPath = m_CDPath->text().toStdString();
        ImageWidth = width;
        ImageHeight = height;
        Subsample = m_Subsample->currentIndex();
    } else {
        Select(m_Volume, Volume);
        Select(m_Overlap, Overlap);
        (DontShareCD ? m_Folder : m_Share)->setChecked(true);
        m_CDPath->setText(QString::fromStdString(CDPath));
        ShowInt(m_Width, m_WidthSpin, ImageWidth);
        ShowInt(m_Height, m_HeightSpin, ImageHeight);
        Select(m_Subsample, Subsample);
    }
    return true;
}
