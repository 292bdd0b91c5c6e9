/*
 * Presents the deep-sky display settings as a page of filters, limits and label choices. Show
 * fills the controls from a DeepSkySettings, and Take checks the controls and writes them back.
 * The settings hold magnitudes in hundredths and sizes in arcseconds, both in 16 bits, while the
 * page shows magnitudes and minutes with seconds; the two methods convert in opposite directions.
 * Show should run before Take, since the constructor selects no radio button.
 */
#include "DeepSkyDisplayPage.h"

#include "Codec.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "DialogSupport.h"
#include "LevelDefinition.h"
#include "Utility.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kMaxNameFilterLength = 31;
}

CConfigDeepSkyDisplayPage::CConfigDeepSkyDisplayPage(QWidget* parent) : QWidget(parent) {
    setObjectName("DeepSkyDisplayPage");
    m_NameFilter = MakeEdit(467, this, 160);
    m_NameFilter->setMaxLength(kMaxNameFilterLength);
    auto* filterRow = new QFormLayout;
    filterRow->addRow(tr("Show only objects whose name begins with:"), m_NameFilter);

    m_AllMagnitudes = MakeRadio(237, tr("All objects"), this);
    m_BrighterThan = MakeRadio(164, tr("Brighter than"), this);
    m_MagLimit = MakeEdit(235, this);
    // Each set of radio buttons has its own group, so a choice of magnitude leaves the size and
    // label choices alone.
    auto* magGroup = new QButtonGroup(this);
    magGroup->addButton(m_AllMagnitudes);
    magGroup->addButton(m_BrighterThan);
    auto* magRow = new QHBoxLayout;
    magRow->addWidget(m_BrighterThan);
    magRow->addWidget(m_MagLimit);
    magRow->addWidget(new QLabel(tr("magnitude"), this));
    magRow->addStretch();
    auto* magBox = new QVBoxLayout;
    magBox->addWidget(m_AllMagnitudes);
    magBox->addLayout(magRow);
    auto* magnitudes = new QGroupBox(tr("Magnitude"), this);
    magnitudes->setLayout(magBox);

    m_AllSizes = MakeRadio(238, tr("All objects"), this);
    m_LargerThan = MakeRadio(165, tr("Larger than"), this);
    m_Minutes = MakeEdit(239, this);
    m_Seconds = MakeEdit(240, this);
    auto* sizeGroup = new QButtonGroup(this);
    sizeGroup->addButton(m_AllSizes);
    sizeGroup->addButton(m_LargerThan);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_LargerThan);
    sizeRow->addWidget(m_Minutes);
    sizeRow->addWidget(new QLabel(QStringLiteral("'"), this));
    sizeRow->addWidget(m_Seconds);
    sizeRow->addWidget(new QLabel(QStringLiteral("\""), this));
    sizeRow->addStretch();
    auto* sizeBox = new QVBoxLayout;
    sizeBox->addWidget(m_AllSizes);
    sizeBox->addLayout(sizeRow);
    auto* sizes = new QGroupBox(tr("Size"), this);
    sizes->setLayout(sizeBox);

    const char* labelTexts[4] = {"None", "Catalog numbers only", "Popular names only", "Both"};
    auto* labelGroup = new QButtonGroup(this);
    auto* labelBox = new QVBoxLayout;
    // The position of a button is the stored LabelOption, so the order of the texts matters: 2
    // stands for popular names only. Show and Take both index m_Labels this way.
    for (int i = 0; i < 4; ++i) {
        m_Labels[i] = MakeRadio(786 + i, tr(labelTexts[i]), this);
        labelGroup->addButton(m_Labels[i]);
        labelBox->addWidget(m_Labels[i]);
    }
    auto* labels = new QGroupBox(tr("Labels"), this);
    labels->setLayout(labelBox);

    m_Show = MakeCheck(236, tr("Show deep-sky objects"), this);

    auto* limits = new QHBoxLayout;
    limits->addWidget(magnitudes);
    limits->addWidget(sizes);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addLayout(limits);
    layout->addWidget(labels);
    layout->addWidget(m_Show);
    layout->addStretch();
}

void CConfigDeepSkyDisplayPage::Show(const DeepSkySettings& s) {
    m_NameFilter->setText(FromCp1252(s.NameFilter));
    m_AllMagnitudes->setChecked(s.DSMagnitude == 0);
    m_BrighterThan->setChecked(s.DSMagnitude != 0);
    // A stored 1250 is shown as 12.5.
    ShowDouble(m_MagLimit, s.MagLimit / 100.0);
    m_AllSizes->setChecked(s.DSSize == 0);
    m_LargerThan->setChecked(s.DSSize != 0);
    // A negative limit is shown as 0. A limit of 754 arcseconds appears as 12 minutes and 34
    // seconds.
    const int size = std::max<int>(s.DSSizeLimit, 0);
    ShowInt(m_Minutes, nullptr, size / 60);
    ShowInt(m_Seconds, nullptr, size % 60);
    // An option outside 0 to 3 falls back to 3, both kinds of label, which also keeps the array
    // index in range.
    const int option = s.LabelOption >= 0 && s.LabelOption <= 3 ? s.LabelOption : 3;
    m_Labels[option]->setChecked(true);
    m_Show->setChecked(s.Visible != 0);
}

// Every check comes before the first write to `s`, so when this returns false the settings are
// unchanged. The limits are checked even while "All objects" is chosen, because their values are
// stored in either case.
bool CConfigDeepSkyDisplayPage::Take(DeepSkySettings& s) {
    double limit = 0;
    if (!TakeDouble(m_MagLimit, -kDeepSkyMagLimitRange, kDeepSkyMagLimitRange, limit)) return false;
    int minutes = 0, seconds = 0;
    if (!ReadIntegerField(m_Minutes, 0, kMaxDSSizeMinutes, minutes)) return false;
    if (!ReadIntegerField(m_Seconds, 0, 59, seconds)) return false;
    const int size = minutes * 60 + seconds;
    // The minute and second ranges can't express this bound by themselves. The 546'07" of the
    // message is 546 * 60 + 7 = 32767, the largest value a signed 16-bit field can hold.
    if (size > kMaxDSSizeArcsec) {
        RefuseField(m_Minutes, "Please enter a size between 0'00\" and 546'07\".");
        return false;
    }
    s.NameFilter = ToCp1252(m_NameFilter->text());
    s.DSMagnitude = m_BrighterThan->isChecked() ? 1 : 0;
    // Rounding matters because the product may fall just short of a whole number: 1.15 * 100 is
    // slightly under 115 in floating point, and a plain cast would store 114.
    s.MagLimit = static_cast<int16_t>(NearestInt(limit * 100.0));
    s.DSSize = m_LargerThan->isChecked() ? 1 : 0;
    s.DSSizeLimit = static_cast<int16_t>(size);
    // If no label button is checked, LabelOption keeps the value it came with.
    for (int i = 0; i < 4; ++i)
        if (m_Labels[i]->isChecked()) s.LabelOption = static_cast<int16_t>(i);
    s.Visible = m_Show->isChecked() ? 1 : 0;
    return true;
}
