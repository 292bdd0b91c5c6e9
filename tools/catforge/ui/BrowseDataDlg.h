// The Browse Data dialog: the data file page by page, one column per field with the bytes the
// field cuts from each record, so that the user sees whether the fields lie where they should.
// Every page is read afresh from the file; nothing is written.
#pragma once

#include "CatalogDefinition.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

class CBrowseDataDlg : public QDialog {
    Q_OBJECT
public:
    // total: the records the file held when the command looked, up to its first line that is not
    // one record long; no page shows more.
    CBrowseDataDlg(const std::vector<FieldDefinition>& fields, const std::string& path, int32_t recordLength,
                   int64_t total, QWidget* parent = nullptr);

    // Shows the page that starts at the first record.
    void FillPage();
    void OnNext();
    void OnPrevious();

    int RecordsPerPage() const { return m_PerPage; }
    int64_t FirstRecord() const { return m_First; }
    QTableWidget* Table() const { return m_Table; }
    QLabel* PageLabel() const { return m_Label; }
    QPushButton* NextButton() const { return m_Next; }
    QPushButton* PreviousButton() const { return m_Previous; }
    QPushButton* OkButton() const { return m_Ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<FieldDefinition> m_Fields;
    std::string m_Path;
    int32_t m_RecordLength;
    int64_t m_Total;
    int64_t m_First = 0;
    int m_PerPage = 0;  // set when the dialog is first shown
    bool m_ReachedEnd = false;

    QTableWidget* m_Table = nullptr;
    QLabel* m_Label = nullptr;
    QPushButton* m_Next = nullptr;
    QPushButton* m_Previous = nullptr;
    QPushButton* m_Ok = nullptr;
};
