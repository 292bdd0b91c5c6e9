// The table index (dialog 294): the titles of the table files of the data folder "Tables", in
// order; OK ("View table") or a double click gives the chosen file's path. With no table the OK
// button is disabled; OK without a choice asks for one and the dialog stays open.
#pragma once

#include "TableFile.h"

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

enum TableIndexControl { IDC_TABLE_LIST = 453 };

class CTableIndexDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTableIndexDlg(QWidget* parent = nullptr);

    const std::string& ChosenPath() const { return m_ChosenPath; }
    QListWidget* List() const { return m_List; }
    QPushButton* ViewButton() const { return m_View; }

public slots:
    void accept() override;

private:
    std::vector<TableIndexEntry> m_Entries;
    std::string m_ChosenPath;
    QListWidget* m_List;
    QPushButton* m_View;
};
