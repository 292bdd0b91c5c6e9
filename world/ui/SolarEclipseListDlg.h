// The solar eclipse list (profile section "SolarEclipse"): World Map (572), Local (573) and Chart
// (578) end it with their action.
#pragma once

#include "EclipseListDlg.h"

enum SolarEclipseListAction : int {
    kSolarListNothing = 0,
    kSolarListWorldMap = 1,
    kSolarListLocal = 2,
    kSolarListChart = 3,
};

class CSolarEclipseListDlg : public CEclipseListDlg {
    Q_OBJECT
public:
    explicit CSolarEclipseListDlg(QWidget* parent = nullptr);
};
