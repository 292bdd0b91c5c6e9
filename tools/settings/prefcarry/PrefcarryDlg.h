// Prefcarry's window: choose the older version to copy from, then Copy.
#pragma once

#include <QDialog>

class QRadioButton;
class QPushButton;

class CPrefcarryDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPrefcarryDlg(QWidget* parent = nullptr);

    // The version button, 5 to 9.
    QRadioButton* VersionButton(int version) const { return m_Versions[version - 5]; }
    QPushButton* CopyButton() const { return m_Copy; }
    QPushButton* CloseButton() const { return m_Close; }
    // The chosen version, 5 to 9.
    int SelectedVersion() const;

    void OnCopy();

private:
    QRadioButton* m_Versions[5] = {};
    QPushButton* m_Copy = nullptr;
    QPushButton* m_Close = nullptr;
};
