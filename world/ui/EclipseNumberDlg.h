// The eclipse lines' one-number questions: a label, an edit with arrows, OK and Cancel. The edit
// has the focus with its text selected when the dialog opens; OK takes a whole number inside the
// question's range and refuses anything else, leaving the dialog open.
#pragma once

#include <QDialog>
#include <QString>

class CUpDown;
class QLineEdit;

struct EclipseNumberQuestion {
    const char* objectName;
    QString title, label;
    int editId, spinId;
    int low, high;
};

class CEclipseNumberDlg : public QDialog {
    Q_OBJECT
public:
    CEclipseNumberDlg(const EclipseNumberQuestion& question, int value, QWidget* parent);
    int exec() override;
    void accept() override;

    int Value;

private:
    QLineEdit* m_Edit = nullptr;
    CUpDown* m_Spin = nullptr;
    int m_Low, m_High;
};

// Dialog 298: the magnitude of a line of equal magnitude, in percent (edit 596 with arrows 595,
// 0 to 99).
class CEclipseMagnitudeDlg : public CEclipseNumberDlg {
    Q_OBJECT
public:
    explicit CEclipseMagnitudeDlg(QWidget* parent = nullptr);
};

// Dialog 3011: the interval of the outline curves, in minutes (edit 603 with arrows 604, 0 to 99).
class CEclipseIntervalDlg : public CEclipseNumberDlg {
    Q_OBJECT
public:
    explicit CEclipseIntervalDlg(QWidget* parent = nullptr);
};
