// Dialog 298: the magnitude of a line of equal magnitude, in percent (edit 596 with arrows 595,
// 0 to 99). The edit has the focus with its text selected when the dialog opens.
#pragma once

#include <QDialog>

class CUpDown;
class QLineEdit;

class CEclipseMagnitudeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CEclipseMagnitudeDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    int Magnitude = 50;

private:
    QLineEdit* m_Edit = nullptr;
    CUpDown* m_Spin = nullptr;
};
