// Dialog 299: the eclipse settings. Delta T (TDT - UT) in seconds (edit 597, -999999 to 999999),
// the ratios of the Moon's radius to the Earth's for the penumbra and the umbra (598 and 599,
// 0 to 1), and the corrections to the Moon's longitude and latitude in arcseconds (600 and 601,
// -999 to 999).
#pragma once

#include <QDialog>

class QLineEdit;

class CEclipseSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CEclipseSettingsDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    double DeltaT = 0, KPenumbra = 0, KUmbra = 0, MoonLong = 0, MoonLat = 0;

private:
    QLineEdit* m_Edits[5] = {};
};
