#include "PrefcarryDlg.h"

#include "SettingsCopy.h"
#include "ToolIcon.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CPrefcarryDlg::CPrefcarryDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("PrefcarryDlg");
    setWindowTitle(QStringLiteral("Prefcarry"));
    setWindowIcon(ToolIcon());
    auto* layout = new QVBoxLayout(this);
    auto* text =
        new QLabel(tr("Choose the version of Corvex Pro whose settings you want to copy to Corvex Pro 10, "
                      "then press Copy. Please make sure that Corvex Pro is not running."),
                   this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* group = new QButtonGroup(this);
    for (int version = 5; version <= 9; ++version) {
        auto* button = new QRadioButton(tr("Copy the settings of Corvex Pro %1").arg(version), this);
        button->setObjectName(QStringLiteral("version%1").arg(version));
        group->addButton(button, version);
        layout->addWidget(button);
        m_Versions[version - 5] = button;
    }
    VersionButton(9)->setChecked(true);

    auto* buttons = new QHBoxLayout;
    m_Copy = new QPushButton(tr("&Copy"), this);
    m_Copy->setObjectName("copy");
    m_Copy->setAutoDefault(false);
    m_Close = new QPushButton(tr("Close"), this);
    m_Close->setObjectName("close");
    m_Close->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_Copy);
    buttons->addWidget(m_Close);
    layout->addLayout(buttons);
    connect(m_Copy, &QPushButton::clicked, this, &CPrefcarryDlg::OnCopy);
    connect(m_Close, &QPushButton::clicked, this, &QDialog::reject);
}

int CPrefcarryDlg::SelectedVersion() const {
    for (int version = 5; version <= 9; ++version)
        if (VersionButton(version)->isChecked()) return version;
    return 9;
}

void CPrefcarryDlg::OnCopy() {
    std::string backup;
    CopyOlderSettings(SelectedVersion(), backup);
}
