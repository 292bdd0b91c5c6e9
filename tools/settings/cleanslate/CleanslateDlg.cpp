#include "CleanslateDlg.h"

#include "SettingsReset.h"
#include "TextRoom.h"
#include "ToolIcon.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CCleanslateDlg::CCleanslateDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CleanslateDlg");
    setWindowTitle(tr("Corvex Pro Settings Initialisation"));
    setWindowIcon(ToolIcon());
    auto* layout = new QVBoxLayout(this);
    auto* first =
        new QLabel(tr("This tool puts Corvex Pro back to its first default settings. This can help when "
                      "many changed settings have left the program in a bad state."),
                   this);
    first->setWordWrap(true);
    layout->addWidget(first);
    auto* second =
        new QLabel(tr("Make sure that Corvex Pro is not running, then press the button below."), this);
    second->setWordWrap(true);
    layout->addWidget(second);

    auto* box = new QGroupBox(tr("Program version"), this);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(this);
    for (int version = 5; version <= 10; ++version) {
        auto* button = new QRadioButton(tr("Corvex Pro %1").arg(version), box);
        button->setObjectName(QStringLiteral("version%1").arg(version));
        group->addButton(button, version);
        boxLayout->addWidget(button);
        m_Versions[version - 5] = button;
    }
    VersionButton(10)->setChecked(true);
    layout->addWidget(box);

    auto* buttons = new QHBoxLayout;
    m_Reset = new QPushButton(tr("&Initialise Settings"), this);
    m_Reset->setObjectName("reset");
    m_Reset->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_Reset);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_Reset, &QPushButton::clicked, this, &CCleanslateDlg::OnReset);
    // The wrapped texts would let the window be narrower than its long title.
    ReserveTitleWidth(this);
}

int CCleanslateDlg::SelectedVersion() const {
    for (int version = 5; version <= 10; ++version)
        if (VersionButton(version)->isChecked()) return version;
    return 10;
}

void CCleanslateDlg::OnReset() {
    ResetVersionSettings(SelectedVersion());
}
