// Dialog 3011: the interval of the outline curves, in minutes (edit 603 with arrows 604, 0 to 99).
// The edit has the focus with its text selected when the dialog opens.
#pragma once

#include <QDialog>

class CUpDown;
class QLineEdit;

class CEclipseIntervalDlg : public QDialog {
    Q_OBJECT
public:
    explicit CEclipseIntervalDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    int Minutes = 60;

private:
    QLineEdit* m_Edit = nullptr;
    CUpDown* m_Spin = nullptr;
};
