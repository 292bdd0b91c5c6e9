/*
 * Lets the user edit a copy of the connection settings and takes the typed values over only when
 * OK finds a host filled in. After Cancel or a refused OK the copy still holds what the
 * constructor was given. Each change of the host text repeats the loopback test, which shows or
 * hides the warning about remote connections.
 */
#include "TelescopeSettingsDlg.h"

#include "MessageBox.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

CTelescopeSettingsDlg::CTelescopeSettingsDlg(const TelescopeSettings& settings, QWidget* parent)
    : QDialog(parent), m_Settings(settings) {
    setWindowTitle(tr("Telescope"));
    m_Host = new QLineEdit(QString::fromStdString(settings.host), this);
    m_Host->setObjectName("host");
    m_Port = new QSpinBox(this);
    m_Port->setObjectName("port");
    // The range must come before the value: a spin box starts with 0 to 99 and would cut 7624 down
    // to 99.
    m_Port->setRange(1, 65535);
    m_Port->setValue(settings.port);
    m_Device = new QLineEdit(QString::fromStdString(settings.device), this);
    m_Device->setObjectName("device");
    m_Device->setPlaceholderText(tr("The first telescope the server offers"));
    // Wide enough for that hint: a line edit's size hint is 17 "x" between its frame and margins,
    // and it keeps the font's overhang clear at either end.
    const QFontMetrics metrics(m_Device->font());
    // Taking 17 widths of "x" from the size hint leaves the frame and margins: with a hint of 150
    // pixels and an "x" of 8, that is 150 - 136 = 14. A negative result counts as 0 below.
    const int margins = m_Device->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    const int overhang = std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
    m_Device->setMinimumWidth(metrics.horizontalAdvance(m_Device->placeholderText()) + std::max(0, margins) +
                              overhang);
    m_Warning = new QLabel(tr("INDI connections are plain TCP, without a password and without encryption: "
                              "anyone who can reach that host can command the telescope, and anyone on the "
                              "network between can read or change what is sent. Use another computer's "
                              "server only on a network you trust."),
                           this);
    m_Warning->setObjectName("remoteWarning");
    m_Warning->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(tr("INDI server &host:"), m_Host);
    form->addRow(tr("&Port:"), m_Port);
    form->addRow(tr("&Device:"), m_Device);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so OK reaches the override below with its host check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_Warning);
    layout->addWidget(buttons);

    connect(m_Host, &QLineEdit::textChanged, this, [this] { UpdateWarning(); });
    // The host text was set before the connection above existed, so the first state of the warning
    // has to be worked out here.
    UpdateWarning();
}

bool CTelescopeSettingsDlg::RemoteWarningShown() const {
    // Asks for the label's own hidden flag, because isVisible would be false until the dialog
    // itself is on the screen.
    return !m_Warning->isHidden();
}

void CTelescopeSettingsDlg::UpdateWarning() {
    const std::string host = m_Host->text().trimmed().toStdString();
    m_Warning->setHidden(host.empty() || IsLoopbackHost(host));
}

void CTelescopeSettingsDlg::accept() {
    const QString host = m_Host->text().trimmed();
    if (host.isEmpty()) {
        ShowMessage("Please enter the host name or address of the INDI server.", MsgIcon::Error);
        m_Host->setFocus();
        return;
    }
    m_Settings.host = host.toStdString();
    m_Settings.port = m_Port->value();
    m_Settings.device = m_Device->text().trimmed().toStdString();
    QDialog::accept();
}
