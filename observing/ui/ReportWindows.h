// The two tabular report windows: the observation report of the observing log's results as an
// HTML table (CObsTabularReportDlg, on the report window of the information windows) and the
// target-list report as a sortable list with Copy and Save (CTargetReportDlg, dialog 3036).
#pragma once

#include "FontTables.h"
#include "HtmlReportDlg.h"
#include "TargetReport.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class CListTable;
class CObservingLog;
class CTargetListHost;
class QTreeWidget;

class CObsTabularReportDlg : public CHtmlReportDlg {
    Q_OBJECT
public:
    // The observations at these indices of the log, in that order, one column per item.
    CObsTabularReportDlg(const CObservingLog& log, std::vector<int> indices, std::vector<int16_t> items,
                         const std::string& title, QWidget* parent);
    const std::string& Html() const { return m_Html; }

private:
    std::string m_Html;
};

// Runs the observation report from the results window: the options dialog on the window's items
// and title (given back as confirmed), then the report window. The rows are the observations in
// list order and the selected ones among them. Only the row mode lives for the run.
void RunObsTabularReport(CObservingLog& log, const std::vector<int>& observationsInOrder,
                         const std::vector<int>& selectedObservations, std::vector<int16_t>& items,
                         std::string& title, QWidget* parent);

class CTargetReportDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_LIST = 453, IDC_COPY = 307, IDC_SAVE = 506 };

    CTargetReportDlg(QWidget* parent, const std::string& title, std::vector<int16_t> items,
                     std::vector<TargetReportRow> rows, const LogFont& listFont, CTargetListHost* files);

    CListTable* Table() const { return m_Table; }
    // The rows as they were collected.
    const std::vector<TargetReportRow>& Rows() const { return m_Rows; }
    QTreeWidget* List() const;
    // The fixed-column text (the title, an empty line, the columns) with the given line ends.
    QString ReportText(const QString& lineEnd) const;
    void OnCopy();
    void OnSave();

private:
    std::string m_Title;
    std::vector<int16_t> m_Items;
    std::vector<TargetReportRow> m_Rows;
    CListTable* m_Table = nullptr;
    CTargetListHost* m_Files = nullptr;
};
