// The planet visibility report window (dialog 3074): the report for the chart's observer and time
// as a page, with Copy, Save, Print and OK. The page is written once, when the window is made,
// and does not follow later changes of the chart. Placement: "WindowPos" / "PlanetVisReport".
#pragma once

#include "HtmlReportDlg.h"
#include "VisibilityReport.h"

class CObserverDoc;
class CSolarSystem;

class CPlanetVisReportDlg : public CHtmlReportDlg {
    Q_OBJECT
public:
    CPlanetVisReportDlg(CSolarSystem& solarSystem, CObserverDoc& observer, QWidget* parent = nullptr);
    // The same for values given (tests).
    explicit CPlanetVisReportDlg(const VisibilityInputs& inputs, QWidget* parent = nullptr);

    void WriteBody(CHtmlPage& page) override;
    const VisibilityInputs& Inputs() const { return m_Inputs; }

private:
    void BuildReport();

    VisibilityInputs m_Inputs;
};
