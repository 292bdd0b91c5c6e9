// The detailed observation report (dialog 375): one observation poured into an HTML template
// (DetailReport.h) and shown in the report window, with Copy, Save and Print, and "<<" and ">>"
// that close it asking for the observation above or below in the results list. One window may be
// run again and again with new inputs while the list is stepped through.
#pragma once

#include "HtmlReportDlg.h"

#include <string>

class CObservingLog;

class CObservationDetailsDlg : public CHtmlReportDlg {
    Q_OBJECT
public:
    enum Control { IDC_PREVIOUS = 950, IDC_NEXT = 951 };
    static constexpr const char* kWindowPosKey = "ObsReportDetail";

    explicit CObservationDetailsDlg(QWidget* parent = nullptr);

    // The inputs of the next run: the template file, the log, the observation, and whether there
    // are observations above and below it in the list.
    void SetInputs(const std::string& templatePath, const CObservingLog* log, int index, bool previousEnabled,
                   bool nextEnabled);
    // Builds the page and runs the window modally; the result of DoModal.
    int Run();
    // Builds and shows the page (an empty page when the template cannot be read).
    void BuildReport();
    // How the window was closed: 0 Close, 1 "<<", 2 ">>".
    int Navigation() const { return m_Navigation; }

    void OnButton(int id) override;

private:
    std::string m_TemplatePath;
    const CObservingLog* m_Log = nullptr;
    int m_Index = -1;
    bool m_PreviousEnabled = false;
    bool m_NextEnabled = false;
    int m_Navigation = 0;
};
