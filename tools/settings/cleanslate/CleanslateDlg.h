// Cleanslate's window: choose a version and press the reset button (the default button, so Enter
// resets too). It asks nothing before it deletes; the reset keeps a backup copy of the settings
// file and names it in its done message (SettingsReset.h).
#pragma once

#include <QDialog>

class QRadioButton;
class QPushButton;

class CCleanslateDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCleanslateDlg(QWidget* parent = nullptr);

    // The version button, 5 to 10.
    QRadioButton* VersionButton(int version) const { return m_Versions[version - 5]; }
    QPushButton* ResetButton() const { return m_Reset; }
    int SelectedVersion() const;

    void OnReset();

private:
    QRadioButton* m_Versions[6] = {};
    QPushButton* m_Reset = nullptr;
};
