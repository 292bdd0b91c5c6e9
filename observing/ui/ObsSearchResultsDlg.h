// The observation results window (dialog 3023): the observations of the last query in a sortable
// list, with the detailed report of one of them (a template chosen from the list of templates),
// the observation editor on one of them, and deleting those selected. Modal; it works on the
// log's result set as it stands when the window opens.
//
// The list report (643) shows the observations, or the selected ones, as a table of chosen columns.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class CLogResultsModel;
class CObservingLog;
class QComboBox;
class QPushButton;
class QTableView;

class CObsSearchResultsDlg : public QDialog {
    Q_OBJECT
public:
    enum Control {
        IDC_LIST = 182,
        IDC_TEMPLATE = 949,
        IDC_DETAILS = 644,
        IDC_EDIT = 633,
        IDC_DELETE = 276,
        IDC_LIST_REPORT = 643,
        IDC_CLOSE = 2,
    };

    explicit CObsSearchResultsDlg(CObservingLog& log, QWidget* parent = nullptr);

    QTableView* List() const { return m_List; }
    CLogResultsModel* Model() const { return m_Model; }
    QComboBox* Templates() const { return m_Templates; }
    QPushButton* Button(int id) const;

    void OnDetails();
    void OnEdit();
    void OnDelete();
    void OnListReport();

    // The list report's columns and title: each results window starts from the shipped default
    // items and no title, and keeps what the options dialog last gave for as long as it is open.
    const std::vector<int16_t>& ReportItems() const { return m_ReportItems; }
    const std::string& ReportTitle() const { return m_ReportTitle; }

private:
    // The selected rows, in list order.
    std::vector<int> SelectedRows() const;
    // Selects only this row, makes it current and scrolls to it.
    void SelectRow(int row);

    CObservingLog& m_Log;
    std::vector<int16_t> m_ReportItems;
    std::string m_ReportTitle;
    CLogResultsModel* m_Model = nullptr;
    QTableView* m_List = nullptr;
    QComboBox* m_Templates = nullptr;
};
