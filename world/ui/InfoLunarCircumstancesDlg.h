// The window of a lunar eclipse's circumstances at the observer's place: the page of a filled
// record in a report window (Copy, Save, Print, OK); its place is kept under "WindowPos" /
// "InfoLunarCircumstances".
#pragma once

#include "EclipseReports.h"
#include "HtmlReportDlg.h"

class CInfoLunarCircumstancesDlg : public CHtmlReportDlg {
    Q_OBJECT
public:
    CInfoLunarCircumstancesDlg(LunarCircumstancesRecord record, QWidget* parent = nullptr);
    void WriteBody(CHtmlPage& page) override;

private:
    LunarCircumstancesRecord m_Record;
};
