// The table display (dialog 3004): a table file as a report page. Each column header explains its
// column (the column help dialog); Data Source shows the table's SOURCE text; a row of a table
// with a DATE column is selected by a click on its date; Go to closes the window with that row's
// date, time scale, the table's OBJECT and FIELD, which the chart then adopts.
//
// The table is read again from its file whenever the page is written. A file that cannot be read
// gives an empty page, with Go to and Data Source disabled. Placement: "WindowPos" /
// "TableDisplay".
#pragma once

#include "HtmlReportDlg.h"
#include "TableFile.h"

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;

enum TableDisplayControl {
    IDC_TABLE_GOTO = 1,
    IDC_TABLE_CANCEL = 2,
    IDC_TABLE_SOURCE = 554,
    IDC_HELP_TEXT = 183,
};

// The column help dialog (resource 295): a read-only text under a caption, opened with the caret
// at the start and nothing selected.
class CColumnHelpDlg : public QDialog {
    Q_OBJECT
public:
    CColumnHelpDlg(const QString& caption, const QString& text, QWidget* parent = nullptr);
    QPlainTextEdit* TextEdit() const { return m_Text; }

private:
    QPlainTextEdit* m_Text;
};

// What Go to hands the chart.
struct TableGoTo {
    TableDate date;
    int timeBase = kTableUT;
    std::string object;  // Windows-1252
    double field = 0;    // degrees; 0 none
};

class CTableDisplayDlg : public CHtmlReportDlg {
    Q_OBJECT
public:
    // The page is written at once.
    explicit CTableDisplayDlg(std::string path, QWidget* parent = nullptr);

    const TableGoTo& Result() const { return m_Result; }
    const TableDefinition& Table() const { return m_Table; }
    // The date texts of the rows that can be selected, by row.
    const std::vector<std::string>& RowDates() const { return m_RowDates; }

    void WriteHeading(CHtmlPage& page) override;
    void WriteBody(CHtmlPage& page) override;
    void OnButton(int id) override;
    // A header is explained, not sorted.
    void OnHeaderLink(int column) override;
    // The table file read again, as every rewrite of the page reads it: true while it holds what
    // the shown page was written from.
    bool SelectionKeepsPage() override;
    // Go to (OK).
    void OnGoTo();
    // The help of a column (-1: the data source).
    void ShowHelp(int column);

private:
    void ReadTable();

    std::string m_Path;
    TableDefinition m_Table;
    bool m_Readable = false;
    bool m_RefusalShown = false;
    std::vector<std::string> m_RowDates;  // Windows-1252; empty for rows without a date link
    TableGoTo m_Result;
};
