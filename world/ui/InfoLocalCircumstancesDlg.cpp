#include "InfoLocalCircumstancesDlg.h"

#include "EclipseReports.h"
#include "HtmlPage.h"

CInfoLocalCircumstancesDlg::CInfoLocalCircumstancesDlg(SolarCircumstancesRecord record, QWidget* parent)
    : CHtmlReportDlg("InfoLocalCircumstances", parent), m_Record(std::move(record)) {
    AddReportButtons(LowerLeft);
    AddButton(IDC_REPORT_OK, tr("OK"), LowerRight);
    SetTitle(m_Record.heading);
    BuildPage();
}

void CInfoLocalCircumstancesDlg::WriteBody(CHtmlPage& page) {
    WriteSolarCircumstancesBody(page, m_Record);
}
