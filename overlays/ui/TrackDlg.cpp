/*
 * Edits the settings of a new track through public fields that the caller fills before exec and
 * reads after it. The constructor builds the controls without values; exec copies the fields into
 * them and runs the dialog, and accept checks the entries and copies them back. Cancelling leaves
 * the fields as they were, apart from the magnitude label, which exec itself clears when the
 * object has no magnitudes. The number ranges stand both at the spin controls and in accept, so a
 * change to one needs the same change in the other.
 */
#include "TrackDlg.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "ObserverDoc.h"
#include "UpDown.h"
#include "Utility.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CTrackDlg::CTrackDlg(CObserverDoc& observer, bool noMagnitude, QWidget* parent)
    : QDialog(parent), m_Observer(observer), m_NoMagnitude(noMagnitude) {
    setObjectName("TrackDlg");
    setWindowTitle(tr("Object Track"));
    // Makes a number field with its spin control, stores both through the reference parameters in
    // the members that exec and accept use, and returns the widget holding the pair for the grid.
    auto edit = [this](int id, int spinId, int low, int high, QLineEdit*& e, CUpDown*& spin) {
        e = MakeEdit(id, this, 48);
        spin = MakeSpin(spinId, e, low, high, this);
        return EditWithSpin(e, spin, this);
    };
    auto* times = new QGroupBox(tr("Time"), this);
    auto* grid = new QGridLayout(times);
    grid->addWidget(new QLabel(tr("Start time (h, m)"), times), 0, 0);
    grid->addWidget(edit(130, 384, 0, 23, m_StartHour, m_StartHourSpin), 0, 1);
    grid->addWidget(edit(131, 385, 0, 59, m_StartMinute, m_StartMinuteSpin), 0, 2);
    auto* chartTime = MakeButton(905, tr("&Chart time"), times);
    grid->addWidget(chartTime, 0, 3);
    grid->addWidget(new QLabel(tr("Interval (d, h, m)"), times), 1, 0);
    grid->addWidget(edit(132, 386, 0, 99, m_Days, m_DaysSpin), 1, 1);
    grid->addWidget(edit(128, 380, 0, 23, m_Hours, m_HoursSpin), 1, 2);
    grid->addWidget(edit(129, 381, 0, 59, m_Minutes, m_MinutesSpin), 1, 3);
    grid->addWidget(new QLabel(tr("Number of positions"), times), 2, 0);
    grid->addWidget(edit(184, 382, 1, 9999, m_Points, m_PointsSpin), 2, 1);
    // Changes the edit fields alone; StartTime follows in accept, so Cancel still drops the
    // chart's time. The seconds are left out, as the start time counts whole minutes.
    connect(chartTime, &QPushButton::clicked, this, [this] {
        int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
        m_Observer.GetLocalTime(second, minute, hour, day, month, year);
        ShowInt(m_StartHour, m_StartHourSpin, hour);
        ShowInt(m_StartMinute, m_StartMinuteSpin, minute);
    });

    auto* marks = new QGroupBox(tr("Marks and labels"), this);
    auto* markGrid = new QGridLayout(marks);
    markGrid->addWidget(new QLabel(tr("Mark every n positions"), marks), 0, 0);
    markGrid->addWidget(edit(185, 383, 0, 999, m_Mark, m_MarkSpin), 0, 1);
    markGrid->addWidget(new QLabel(tr("Label every n marks"), marks), 1, 0);
    markGrid->addWidget(edit(186, 387, 1, 999, m_Label, m_LabelSpin), 1, 1);
    m_LabelDate = MakeCheck(912, tr("Label with date"), marks);
    m_LabelMag = MakeCheck(913, tr("Label with magnitude"), marks);
    markGrid->addWidget(m_LabelDate, 2, 0);
    markGrid->addWidget(m_LabelMag, 2, 1);
    m_Horizontal = MakeRadio(232, tr("Horizontal labels"), marks);
    m_Vertical = MakeRadio(233, tr("Vertical labels"), marks);
    markGrid->addWidget(m_Horizontal, 3, 0);
    markGrid->addWidget(m_Vertical, 3, 1);
    // The group makes the two radio buttons exclude each other, so accept need ask only the
    // vertical one.
    auto* direction = new QButtonGroup(this);
    direction->addButton(m_Horizontal);
    direction->addButton(m_Vertical);

    auto* format = new QGroupBox(tr("Label format"), this);
    auto* formatLayout = new QVBoxLayout(format);
    m_FormatDate = MakeCheck(908, tr("Date"), format);
    m_FormatTime = MakeCheck(911, tr("Time"), format);
    m_DateOnChange = MakeCheck(907, tr("Date only when it changes"), format);
    m_NoMidnight = MakeCheck(909, tr("No time at midnight"), format);
    m_NoYear = MakeCheck(910, tr("No year"), format);
    for (QCheckBox* c : {m_FormatDate, m_FormatTime, m_DateOnChange, m_NoMidnight, m_NoYear})
        formatLayout->addWidget(c);
    // The clicked signal comes from the user's clicks and not from setChecked, which is why exec
    // calls UpdateFormatChecks itself after setting the boxes.
    connect(m_FormatDate, &QCheckBox::clicked, this, &CTrackDlg::UpdateFormatChecks);
    connect(m_FormatTime, &QCheckBox::clicked, this, &CTrackDlg::UpdateFormatChecks);

    auto* type = new QGroupBox(tr("Track type"), this);
    auto* typeLayout = new QVBoxLayout(type);
    m_RADec = MakeRadio(726, tr("RA/Dec"), type);
    m_AltAz = MakeRadio(727, tr("Altitude/azimuth"), type);
    typeLayout->addWidget(m_RADec);
    typeLayout->addWidget(m_AltAz);
    auto* typeGroup = new QButtonGroup(this);
    typeGroup->addButton(m_RADec);
    typeGroup->addButton(m_AltAz);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTrackDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTrackDlg::reject);
    auto* right = new QVBoxLayout;
    right->addWidget(format);
    right->addWidget(type);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(times);
    left->addWidget(marks);
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
}

int CTrackDlg::exec() {
    // Minutes after midnight split into two fields: 1110 gives 18 h 30 min.
    ShowInt(m_StartHour, m_StartHourSpin, StartTime / 60);
    ShowInt(m_StartMinute, m_StartMinuteSpin, StartTime % 60);
    // The interval in whole minutes.
    const int minutes = NearestInt(Interval * 1440.0);
    // An interval of 1.520833 days gives 2190 minutes: 2190 / 1440 = 1 day, 36 % 24 = 12 hours and
    // 2190 % 60 = 30 minutes. Rounding to whole minutes first keeps a value such as 0.000694444
    // days (0.99999936 minutes) from being shown as 0.
    ShowInt(m_Days, m_DaysSpin, minutes / 1440);
    ShowInt(m_Hours, m_HoursSpin, (minutes / 60) % 24);
    ShowInt(m_Minutes, m_MinutesSpin, minutes % 60);
    ShowInt(m_Points, m_PointsSpin, Points);
    ShowInt(m_Mark, m_MarkSpin, MarkInterval);
    ShowInt(m_Label, m_LabelSpin, LabelInterval);
    m_LabelDate->setChecked(LabelDate != 0);
    if (m_NoMagnitude) {
        // Planets, the Sun and the Moon have no magnitude to show.
        LabelMag = 0;
        m_LabelMag->setEnabled(false);
    }
    m_LabelMag->setChecked(LabelMag != 0);
    (LabelDir ? m_Vertical : m_Horizontal)->setChecked(true);
    (TrackType ? m_AltAz : m_RADec)->setChecked(true);
    m_FormatDate->setChecked(LabelFormatDate != 0);
    m_FormatTime->setChecked(LabelFormatTime != 0);
    m_DateOnChange->setChecked(LabelFormatDateOnlyOnChange != 0);
    m_NoMidnight->setChecked(LabelFormatNoMidnightTime != 0);
    m_NoYear->setChecked(LabelFormatNoYear != 0);
    UpdateFormatChecks();
    m_Points->setFocus(Qt::OtherFocusReason);
    m_Points->selectAll();
    return QDialog::exec();
}

// A disabled box keeps its tick, and accept stores that tick all the same, so the choice is there
// again once the date and time boxes allow it.
void CTrackDlg::UpdateFormatChecks() {
    const bool date = m_FormatDate->isChecked(), time = m_FormatTime->isChecked();
    m_NoYear->setEnabled(date);
    m_DateOnChange->setEnabled(date && time);
    m_NoMidnight->setEnabled(date && time);
}

// The entries go into locals first, and the first one that TakeInt refuses ends the function with
// the dialog still open; the public fields thus change together or not at all.
void CTrackDlg::accept() {
    int hour = 0, minute = 0, days = 0, hours = 0, minutes = 0, points = 0, mark = 0, label = 0;
    if (!TakeInt(m_StartHour, 0, 23, hour) || !TakeInt(m_StartMinute, 0, 59, minute) ||
        !TakeInt(m_Days, 0, 99, days) || !TakeInt(m_Hours, 0, 23, hours) ||
        !TakeInt(m_Minutes, 0, 59, minutes) || !TakeInt(m_Points, 1, 9999, points) ||
        !TakeInt(m_Mark, 0, 999, mark) || !TakeInt(m_Label, 1, 999, label))
        return;
    StartTime = hour * 60 + minute;
    // Dividing by 1440.0 keeps the fraction: 6 hours make 360 / 1440.0 = 0.25 days, where
    // whole-number division would give 0.
    Interval = (days * 1440 + hours * 60 + minutes) / 1440.0;
    Points = points;
    MarkInterval = mark;
    LabelInterval = label;
    LabelDate = m_LabelDate->isChecked() ? 1 : 0;
    LabelMag = m_LabelMag->isChecked() ? 1 : 0;
    LabelDir = m_Vertical->isChecked() ? 1 : 0;
    TrackType = m_AltAz->isChecked() ? 1 : 0;
    LabelFormatDate = m_FormatDate->isChecked() ? 1 : 0;
    LabelFormatTime = m_FormatTime->isChecked() ? 1 : 0;
    LabelFormatDateOnlyOnChange = m_DateOnChange->isChecked() ? 1 : 0;
    LabelFormatNoMidnightTime = m_NoMidnight->isChecked() ? 1 : 0;
    LabelFormatNoYear = m_NoYear->isChecked() ? 1 : 0;
    // Closes the dialog and makes exec return Accepted, which tells the caller to take the fields.
    QDialog::accept();
}
