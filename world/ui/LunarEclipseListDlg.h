// The lunar eclipse list (profile section "LunarEclipse"): Local (573) and Chart (578) end it with
// their action.
#pragma once

#include "EclipseListDlg.h"

enum LunarEclipseListAction : int {
    kLunarListNothing = 0,
    kLunarListLocal = 1,
    kLunarListChart = 2,
};

class CLunarEclipseListDlg : public CEclipseListDlg {
    Q_OBJECT
public:
    explicit CLunarEclipseListDlg(QWidget* parent = nullptr);
};
