// Catforge's about box: the program's icon, its name and version, a line on what it does, and OK.
#pragma once

#include "ToolAboutDlg.h"

class CAboutDlg : public CToolAboutDlg {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    static constexpr const char* kVersion = "2.1";
};
