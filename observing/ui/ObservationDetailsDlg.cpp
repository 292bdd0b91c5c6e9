/*
 * Pours one observation into a template and shows the page in a modal window. SetInputs only
 * stores values; Run builds the page from them and waits for the window to close. Stepping is left
 * to the caller, which reads Navigation, sets new inputs and calls Run again.
 */
#include "ObservationDetailsDlg.h"

#include "DetailReport.h"
#include "HtmlBrowserWnd.h"
#include "HtmlText.h"
#include "PageFiles.h"
#include "ReportTemplates.h"

#include <QLocale>
#include <QPushButton>

CObservationDetailsDlg::CObservationDetailsDlg(QWidget* parent)
    : CHtmlReportDlg(kWindowPosKey, parent, "OBS") {
    setWindowTitle(tr("Observation Details"));
    AddReportButtons(LowerLeft);
    // From the right edge: Close, then ">>", then "<<".
    AddButton(IDC_REPORT_OK, tr("Close"), LowerRight);
    AddButton(IDC_NEXT, QStringLiteral(">>"), LowerRight);
    AddButton(IDC_PREVIOUS, QStringLiteral("<<"), LowerRight);
}

void CObservationDetailsDlg::SetInputs(const std::string& templatePath, const CObservingLog* log, int index,
                                       bool previousEnabled, bool nextEnabled) {
    m_TemplatePath = templatePath;
    m_Log = log;
    m_Index = index;
    m_PreviousEnabled = previousEnabled;
    m_NextEnabled = nextEnabled;
}

void CObservationDetailsDlg::BuildReport() {
    // The window is reused, so the last answer must be cleared: otherwise Close after a ">>" would
    // still report 2 and the caller would step on.
    m_Navigation = 0;
    Button(IDC_PREVIOUS)->setEnabled(m_PreviousEnabled);
    Button(IDC_NEXT)->setEnabled(m_NextEnabled);
    std::string text;
    if (!m_Log || !ReadReportTemplate(m_TemplatePath, text)) {
        ShowPage(std::string());
        return;
    }
    DetailReportContext context;
    context.styleSheetUrl = FileUrl(StyleSheetPath(PageColourMode()));
    const QLocale locale;
    // Months count from 1 and the array from 0, so January goes into slot 0.
    for (int m = 1; m <= 12; ++m)
        context.monthNames[static_cast<size_t>(m - 1)] =
            locale.monthName(m, QLocale::ShortFormat).toStdString();
    ShowPage(BuildDetailReportPage(text, GatherDetailReport(*m_Log, m_Index), context));
}

int CObservationDetailsDlg::Run() {
    BuildReport();
    Browser().setFocus();
    return DoModal();
}

void CObservationDetailsDlg::OnButton(int id) {
    if (id == IDC_PREVIOUS || id == IDC_NEXT) {
        // The answer is set before accept, which ends the modal run.
        m_Navigation = id == IDC_PREVIOUS ? 1 : 2;
        accept();
        return;
    }
    CHtmlReportDlg::OnButton(id);
}
