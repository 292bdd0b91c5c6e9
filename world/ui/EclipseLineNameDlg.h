// Dialog 3012: the name under which a list of eclipse lines is stored (edit 253).
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

class CEclipseLineNameDlg : public QDialog {
    Q_OBJECT
public:
    explicit CEclipseLineNameDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    QString Name;

private:
    QLineEdit* m_Edit = nullptr;
};
