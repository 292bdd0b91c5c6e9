// The orbital elements of one satellite as a short report, with a button that copies it.
#pragma once

#include "FontTables.h"
#include "SatelliteElements.h"

#include <QDialog>

class CReportRichEditCtrl;

class CSatelliteElementsDlg : public QDialog {
    Q_OBJECT
public:
    CSatelliteElementsDlg(const SatelliteElements& elements, const LogFont& headingFont,
                          const LogFont& bodyFont, QWidget* parent = nullptr);
    CReportRichEditCtrl* Report() const { return m_Report; }

private:
    void WriteReport();
    SatelliteElements m_Elements;
    CReportRichEditCtrl* m_Report;
};
