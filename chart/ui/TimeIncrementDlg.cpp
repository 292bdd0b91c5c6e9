/*
 * Builds the time-increment dialog and carries its three values between the public members and the
 * controls. The constructor only lays out widgets; exec loads the members into them at each run,
 * so a caller sets the members first. On OK, accept checks both numbers before it changes
 * anything, then updates the members and the profile. Cancel goes to reject, which leaves both as
 * they were.
 */
#include "TimeIncrementDlg.h"

#include "ChartTime.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "UpDown.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

CTimeIncrementDlg::CTimeIncrementDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("TimeIncrementDlg");
    setWindowTitle(tr("Time Increment"));
    m_Number = MakeEdit(902, this);
    m_NumberSpin = MakeSpin(903, m_Number, kMinValue, kMaxValue, this);
    m_Unit = new QComboBox(this);
    m_Unit->setObjectName("combo904");
    // The list index is the unit's value, so the string ids must run on without gaps from
    // IDS_TIMEUNIT_YEAR: TimeUnit 3 picks the fourth entry.
    for (int unit = 0; unit < kTimeUnitCount; ++unit)
        m_Unit->addItem(QString::fromStdString(LoadResString(IDS_TIMEUNIT_YEAR + unit)));
    m_Interval = MakeEdit(905, this);
    m_IntervalSpin = MakeSpin(906, m_Interval, kMinValue, kMaxValue, this);

    auto* form = new QFormLayout;
    form->addRow(tr("Step by"), EditWithSpin(m_Number, m_NumberSpin, this));
    form->addRow(tr("Units"), m_Unit);
    form->addRow(tr("Animation interval (seconds)"), EditWithSpin(m_Interval, m_IntervalSpin, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTimeIncrementDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTimeIncrementDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int CTimeIncrementDlg::exec() {
    ShowInt(m_Number, m_NumberSpin, TimeNumber);
    // A unit outside the list moves to the nearest entry, so -1 selects entry 0 instead of
    // clearing the selection.
    m_Unit->setCurrentIndex(std::clamp(TimeUnit, 0, kTimeUnitCount - 1));
    ShowInt(m_Interval, m_IntervalSpin, TimeUpdateInterval);
    return QDialog::exec();
}

void CTimeIncrementDlg::accept() {
    int number = 0, interval = 0;
    // Reading into locals keeps TimeNumber unchanged when the interval is refused after a good
    // number.
    if (!TakeInt(m_Number, kMinValue, kMaxValue, number)) return;
    if (!TakeInt(m_Interval, kMinValue, kMaxValue, interval)) return;
    TimeNumber = number;
    TimeUnit = m_Unit->currentIndex();
    TimeUpdateInterval = interval;
    WriteProfileInt("AreaMap", "TimeUnit", TimeUnit);
    WriteProfileInt("AreaMap", "TimeNumber", TimeNumber);
    WriteProfileInt("AreaMap", "TimeUpdateInterval", TimeUpdateInterval);
    QDialog::accept();
}
