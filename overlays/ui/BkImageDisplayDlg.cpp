/*
 * Edits a copy of the image display settings held in Display. The caller fills Display, calls
 * UpdateData(false) and runs the dialog; after acceptance it calls UpdateData(true) and reads
 * Display back, since OK by itself does not copy the controls. Slider positions start at 0, so the
 * two signed settings are shifted by kOffset on the way in, on the way out and in the labels.
 */
#include "BkImageDisplayDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Brightness and contrast sliders run 0..40 for -20..20.
constexpr int kOffset = 20;

// The range bounds the setting: QSlider pulls a value outside 0..high to the nearest end, so a
// Black of 95 would show as 90. The parent owns the slider.
QSlider* MakeSlider(const char* name, int high, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(0, high);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(5);
    slider->setPageStep(5);
    slider->setMinimumWidth(200);
    return slider;
}

}  // namespace

CConfigureBkImageDlg::CConfigureBkImageDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("ConfigureBkImageDlg");
    setWindowTitle(tr("Background Image Display"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_Black = MakeSlider("sliderBlack", 90, this);
    m_White = MakeSlider("sliderWhite", 30, this);
    m_Brightness = MakeSlider("sliderBrightness", 2 * kOffset, this);
    m_Contrast = MakeSlider("sliderContrast", 2 * kOffset, this);
    m_BlackLabel = new QLabel(this);
    m_WhiteLabel = new QLabel(this);
    m_BrightnessLabel = new QLabel(this);
    m_ContrastLabel = new QLabel(this);
    m_BlackLabel->setObjectName("labelBlack");
    m_WhiteLabel->setObjectName("labelWhite");
    m_BrightnessLabel->setObjectName("labelBrightness");
    m_ContrastLabel->setObjectName("labelContrast");
    const struct {
        QString text;
        QSlider* slider;
        QLabel* label;
    } rows[] = {{tr("&Black:"), m_Black, m_BlackLabel},
                {tr("&White:"), m_White, m_WhiteLabel},
                {tr("B&rightness:"), m_Brightness, m_BrightnessLabel},
                {tr("Co&ntrast:"), m_Contrast, m_ContrastLabel}};
    int row = 0;
    for (const auto& r : rows) {
        auto* caption = new QLabel(r.text, this);
        // The buddy lets the caption's mnemonic move the focus to the slider.
        caption->setBuddy(r.slider);
        grid->addWidget(caption, row, 0);
        grid->addWidget(r.slider, row, 1);
        r.label->setMinimumWidth(40);
        grid->addWidget(r.label, row, 2);
        // Connected only once all sliders and labels exist, since UpdateLabels reads all four
        // pairs whichever slider moved.
        connect(r.slider, &QSlider::valueChanged, this, &CConfigureBkImageDlg::UpdateLabels);
        ++row;
    }
    layout->addLayout(grid);
    m_Reverse = new QCheckBox(tr("Show in reverse &video"), this);
    m_Reverse->setObjectName("checkReverseVideo");
    m_ReversePrint = new QCheckBox(tr("&Print in reverse video"), this);
    m_ReversePrint->setObjectName("checkReversePrint");
    layout->addWidget(m_Reverse);
    layout->addWidget(m_ReversePrint);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // New sliders stand at 0 and have signalled nothing, so the labels are filled here: 0% for
    // black and white, -20 for brightness and contrast.
    UpdateLabels();
}

void CConfigureBkImageDlg::UpdateData(bool save) {
    if (save) {
        Display.Black = m_Black->value();
        Display.White = m_White->value();
        // Undoes the shift: position 25 is stored as 5, position 0 as -20.
        Display.Brightness = m_Brightness->value() - kOffset;
        Display.Contrast = m_Contrast->value() - kOffset;
        Display.ReverseVideo = m_Reverse->isChecked() ? 1 : 0;
        Display.ReversePrint = m_ReversePrint->isChecked() ? 1 : 0;
    } else {
        m_Black->setValue(Display.Black);
        m_White->setValue(Display.White);
        m_Brightness->setValue(Display.Brightness + kOffset);
        m_Contrast->setValue(Display.Contrast + kOffset);
        m_Reverse->setChecked(Display.ReverseVideo != 0);
        m_ReversePrint->setChecked(Display.ReversePrint != 0);
        // setValue signals only when the position changes, so this call makes the labels right in
        // either case.
        UpdateLabels();
    }
}

void CConfigureBkImageDlg::UpdateLabels() {
    m_BlackLabel->setText(QStringLiteral("%1%").arg(m_Black->value()));
    m_WhiteLabel->setText(QStringLiteral("%1%").arg(m_White->value()));
    m_BrightnessLabel->setText(QString::number(m_Brightness->value() - kOffset));
    m_ContrastLabel->setText(QString::number(m_Contrast->value() - kOffset));
}
