#include "SolarEclipseListDlg.h"

CSolarEclipseListDlg::CSolarEclipseListDlg(QWidget* parent)
    : CEclipseListDlg(true, tr("Solar Eclipses"),
                      {{572, "&World Map", kSolarListWorldMap},
                       {573, "&Local Circumstances", kSolarListLocal},
                       {578, "C&hart", kSolarListChart}},
                      parent) {}
