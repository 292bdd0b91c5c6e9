// The window of a solar eclipse's local circumstances: the page of a filled record in a report
// window (Copy, Save, Print, OK); its place is kept under "WindowPos" / "InfoLocalCircumstances".
#pragma once

#include "HtmlReportDlg.h"
#include "SolarCircumstancesRecord.h"

class CInfoLocalCircumstancesDlg : public CHtmlReportDlg {
    Q_OBJECT
public:
    CInfoLocalCircumstancesDlg(SolarCircumstancesRecord record, QWidget* parent = nullptr);
    void WriteBody(CHtmlPage& page) override;
    const SolarCircumstancesRecord& Record() const { return m_Record; }

private:
    SolarCircumstancesRecord m_Record;
};
