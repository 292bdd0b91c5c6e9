#include "LunarEclipseListDlg.h"

CLunarEclipseListDlg::CLunarEclipseListDlg(QWidget* parent)
    : CEclipseListDlg(false, tr("Lunar Eclipses"),
                      {{573, "&Local Circumstances", kLunarListLocal}, {578, "C&hart", kLunarListChart}},
                      parent) {}
