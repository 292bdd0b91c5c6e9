/*
 * Shows the planet visibility report for one fixed set of inputs, either gathered from the solar
 * system and observer or handed in. Both constructors fill m_Inputs before BuildReport, because
 * the title and the body are made from it.
 */
#include "PlanetVisReportDlg.h"

#include <QApplication>

CPlanetVisReportDlg::CPlanetVisReportDlg(CSolarSystem& solarSystem, CObserverDoc& observer, QWidget* parent)
    : CHtmlReportDlg("PlanetVisReport", parent, "VIS") {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GatherVisibilityInputs(solarSystem, observer, m_Inputs);
    // Override cursors stack, so this must match the set above.
    QApplication::restoreOverrideCursor();
    BuildReport();
}

CPlanetVisReportDlg::CPlanetVisReportDlg(const VisibilityInputs& inputs, QWidget* parent)
    : CHtmlReportDlg("PlanetVisReport", parent, "VIS"), m_Inputs(inputs) {
    BuildReport();
}

void CPlanetVisReportDlg::BuildReport() {
    setObjectName(QStringLiteral("PlanetVisReportDlg"));
    AddReportButtons(LowerLeft);
    AddButton(IDC_REPORT_OK, tr("OK"), LowerRight);
    SetTitle(VisibilityReportTitle(m_Inputs));
    BuildPage();
}

void CPlanetVisReportDlg::WriteBody(CHtmlPage& page) {
    WriteVisibilityReport(page, m_Inputs);
}
