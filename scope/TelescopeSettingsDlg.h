// The telescope's settings dialog: the INDI server's host and port, and the device to drive.
//
// INDI is plain TCP without authentication or encryption. While the host is not this computer's
// own loopback interface the dialog says so under the host field.
#pragma once

#include "TelescopeSettings.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;

class CTelescopeSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTelescopeSettingsDlg(const TelescopeSettings& settings, QWidget* parent = nullptr);

    // The settings taken when OK succeeded.
    const TelescopeSettings& Settings() const { return m_Settings; }
    // True while the warning about a remote host is shown.
    bool RemoteWarningShown() const;

    // An empty host is refused (the dialog stays open); the rest is taken as typed, trimmed.
    void accept() override;

private:
    void UpdateWarning();

    TelescopeSettings m_Settings;
    QLineEdit* m_Host;
    QSpinBox* m_Port;
    QLineEdit* m_Device;
    QLabel* m_Warning;
};
