// The background images' display dialog (command 33028): how much of the darkest and brightest
// pixels goes black and white, brightness and contrast, and reverse video on the screen and in
// print. The labels beside the sliders follow them while they move.
#pragma once

#include "BkImageLayer.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QSlider;

class CConfigureBkImageDlg : public QDialog {
    Q_OBJECT
public:
    explicit CConfigureBkImageDlg(QWidget* parent = nullptr);
    // save: controls to Display; otherwise Display to controls.
    void UpdateData(bool save);

    BkImageDisplay Display;

    QSlider* BlackSlider() const { return m_Black; }
    QSlider* WhiteSlider() const { return m_White; }
    QSlider* BrightnessSlider() const { return m_Brightness; }
    QSlider* ContrastSlider() const { return m_Contrast; }

private:
    void UpdateLabels();

    QSlider *m_Black, *m_White, *m_Brightness, *m_Contrast;
    QLabel *m_BlackLabel, *m_WhiteLabel, *m_BrightnessLabel, *m_ContrastLabel;
    QCheckBox *m_Reverse, *m_ReversePrint;
};
