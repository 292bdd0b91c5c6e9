// Choosing the two-line element file and the satellites of the chart. On OK the chosen file goes
// to CSatelliteManager::SetTleFile. Choosing satellites from the file belongs to the satellite
// subsystem; so far the dialog chooses the file.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

class CSatelliteListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSatelliteListDlg(QWidget* parent = nullptr);
    int exec() override;

    std::string TleFile;

private:
    QLineEdit* m_File;
};
