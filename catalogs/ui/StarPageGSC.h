// The Guide Star Catalog page of the "Stars" sheet (dialog 284): every object of the catalogue
// (radio 540) or only those classified as stars (161), and whether its stars that are also
// Tycho-2 stars are left out (check box 541). Without the catalogue in the data folder the page
// says so and its controls are greyed.
#pragma once

#include "StarSettings.h"

#include <QWidget>

class QCheckBox;
class QRadioButton;

class CStarPageGSC : public QWidget {
    Q_OBJECT
public:
    explicit CStarPageGSC(QWidget* parent = nullptr);

    void Show(const StarSettings& settings);
    void Take(StarSettings& settings) const;

private:
    QRadioButton* m_AllObjects = nullptr;
    QRadioButton* m_StarsOnly = nullptr;
    QCheckBox* m_HideTycho = nullptr;
};
