#include "InfoLunarCircumstancesDlg.h"

#include "HtmlPage.h"

CInfoLunarCircumstancesDlg::CInfoLunarCircumstancesDlg(LunarCircumstancesRecord record, QWidget* parent)
    : CHtmlReportDlg("InfoLunarCircumstances", parent), m_Record(std::move(record)) {
    AddReportButtons(LowerLeft);
    AddButton(IDC_REPORT_OK, tr("OK"), LowerRight);
    SetTitle(LunarCircumstancesTitle(m_Record));
    BuildPage();
}

void CInfoLunarCircumstancesDlg::WriteBody(CHtmlPage& page) {
    WriteLunarCircumstancesBody(page, m_Record);
}
