/*
 * Builds rows of small edits with arrows for a date and for a time, and moves values between them
 * and the dialogs. Month and era live in the position of their spins, and their edits are
 * rewritten from it by ShowMonth and ShowEra. Setting goes from an astronomical year to a year and
 * an era, and reading goes back the same way. TakeFields checks each field by itself, and TakeDate
 * builds on it to check the date as a whole. Both widgets report typing and arrow steps through
 * edited().
 */
#include "DateEntry.h"

#include "CalculationTools.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "Format.h"
#include "MoonPhases.h"
#include "ObserverStrings.h"
#include "StringTable.h"
#include "UpDown.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace {

// Shared by the day's arrows and by TakeFields, so stepping and typing accept the same range.
constexpr int kDayLow = 0, kDayHigh = 31;

}  // namespace

// The fixed size policy leaves spare width to the stretch at the end of the row instead of
// widening the field.
QWidget* Packed(QWidget* field) {
    field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return field;
}

// Returns the widget to put in a layout and hands the edit and the spin back through the
// references. The edit is made first because the spin is attached to it. A spin with id 0 loses
// its object name, so several of them do not share one.
QWidget* NumberField(int editId, int spinId, int low, int high, QWidget* parent, QLineEdit*& edit,
                     CUpDown*& spin, int width) {
    edit = MakeEdit(editId, parent, width);
    spin = MakeSpin(spinId, edit, low, high, parent);
    if (spinId == 0) spin->setObjectName(QString());
    return Packed(EditWithSpin(edit, spin, parent));
}

CDateEntry::CDateEntry(const DateEntryIds& ids, int yearLow, int yearHigh, QWidget* parent)
    : QWidget(parent), m_YearLow(yearLow), m_YearHigh(yearHigh) {
    RegisterObserverStrings();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(NumberField(ids.day, ids.daySpin, kDayLow, kDayHigh, this, m_Day, m_DaySpin, 40));
    // The month is typed as it is shown (or by its number) or stepped with the arrows, as in the
    // time dialog and the Moon phases window.
    m_Month = MakeEdit(ids.month, this, 64);
    m_MonthSpin = MakeSpin(ids.monthSpin, m_Month, 0, 11, this);
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << QString::fromStdString(MonthAbbreviationText(month));
    // The choices must be in place before ShowMonth runs, since it indexes them by the spin's
    // position.
    m_MonthSpin->SetChoices(months, true);
    row->addWidget(Packed(EditWithSpin(m_Month, m_MonthSpin, this)));
    // The arrows run from 0 to 9999 whatever limits the constructor was given. A year outside
    // m_YearLow..m_YearHigh is refused when the fields are read.
    row->addWidget(NumberField(ids.year, ids.yearSpin, 0, 9999, this, m_Year, m_YearSpin, 56));
    m_Era = MakeEdit(ids.era, this, 40, true);
    // The era's spin gets no edit to update, so its text changes only through ShowEra.
    m_EraSpin = MakeSpin(ids.eraSpin, nullptr, 0, 1, this);
    row->addWidget(Packed(EditWithSpin(m_Era, m_EraSpin, this)));
    row->addStretch();
    // The month and era spins were made without NumberField, so their names for id 0 are cleared
    // here.
    for (CUpDown* spin : {m_DaySpin, m_MonthSpin, m_YearSpin, m_EraSpin})
        if (spin->objectName() == QLatin1String("spin0")) spin->setObjectName(QString());

    // The text is updated before edited() is sent, so a listener that reads the month's edit sees
    // the new month.
    connect(m_MonthSpin, &CUpDown::positionChanged, this, [this] {
        ShowMonth();
        emit edited();
    });
    connect(m_EraSpin, &CUpDown::positionChanged, this, [this] {
        ShowEra();
        emit edited();
    });
    for (CUpDown* spin : {m_DaySpin, m_YearSpin})
        connect(spin, &CUpDown::positionChanged, this, &CDateEntry::edited);
    for (QLineEdit* edit : {m_Day, m_Month, m_Year})
        connect(edit, &QLineEdit::textEdited, this, &CDateEntry::edited);
    ShowMonth();
    ShowEra();
}

// Year -43, for example, gives bc true, 1 - (-43) = 44 in the year field and era position 1. Year
// 0 gives 1 BC. The month goes in as 1 to 12 and is stored as a position from 0 to 11, and both
// texts are then refreshed from the positions.
void CDateEntry::SetDate(int year, int month, int day) {
    const bool bc = year <= 0;
    ShowInt(m_Day, m_DaySpin, day);
    m_MonthSpin->SetPosition(month - 1);
    ShowInt(m_Year, m_YearSpin, bc ? 1 - year : year);
    m_EraSpin->SetPosition(bc ? 1 : 0);
    ShowMonth();
    ShowEra();
}

// Fields are checked in the order day, month, year, and the first refusal ends the reading. The
// day may already have been written by then, so the outputs count only when true is returned.
bool CDateEntry::TakeFields(int& enteredYear, bool& bc, int& month, int& day) {
    const QStringList& months = m_MonthSpin->Choices();
    const std::string monthMessage =
        StrFormat("Please enter a month: %s to %s, or its number from 1 to 12.",
                  months.front().toStdString().c_str(), months.back().toStdString().c_str());
    int monthPosition = 0;
    if (!TakeInt(m_Day, kDayLow, kDayHigh, day)) return false;
    if (!TakeChoice(m_Month, m_MonthSpin, monthMessage.c_str(), monthPosition)) return false;
    if (!TakeInt(m_Year, m_YearLow, m_YearHigh, enteredYear)) return false;
    month = monthPosition + 1;
    bc = IsBC();
    return true;
}

// Reads into locals, so the caller's values change only when the whole date is accepted. An empty
// message from CheckEnteredDate means that the date is valid; otherwise the message is shown at
// the day field.
bool CDateEntry::TakeDate(int& year, int& month, int& day) {
    int entered = 0, m = 0, d = 0;
    bool bc = false;
    if (!TakeFields(entered, bc, m, d)) return false;
    const std::string message = CheckEnteredDate(entered, bc, m, d);
    if (!message.empty()) {
        RefuseField(m_Day, message.c_str());
        return false;
    }
    year = AstronomicalYear(entered, bc);
    month = m;
    day = d;
    return true;
}

int CDateEntry::MonthPosition() const {
    return m_MonthSpin->Position();
}

bool CDateEntry::IsBC() const {
    return m_EraSpin->Position() != 0;
}

void CDateEntry::ShowMonth() {
    // The position is used as an index without a check, which relies on the spin's range 0 to 11
    // matching the twelve choices.
    m_Month->setText(m_MonthSpin->Choices()[MonthPosition()]);
}

void CDateEntry::ShowEra() {
    m_Era->setText(QString::fromStdString(LoadResString(IsBC() ? IDS_BC : IDS_AD)));
}

CTimeEntry::CTimeEntry(const TimeEntryIds& ids, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const int editIds[3] = {ids.hour, ids.minute, ids.second};
    const int spinIds[3] = {ids.hourSpin, ids.minuteSpin, ids.secondSpin};
    const int highs[3] = {23, 59, 59};
    // Each pass makes one field from the same index of the three arrays, so their order of hour,
    // minute, second must match that of m_Edits, which the accessors and TakeTime rely on.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) row->addWidget(new QLabel(QStringLiteral(":"), this));
        row->addWidget(NumberField(editIds[i], spinIds[i], 0, highs[i], this, m_Edits[i], m_Spins[i], 40));
        connect(m_Edits[i], &QLineEdit::textEdited, this, &CTimeEntry::edited);
        connect(m_Spins[i], &CUpDown::positionChanged, this, &CTimeEntry::edited);
    }
    row->addStretch();
}

void CTimeEntry::SetTime(int hour, int minute, int second) {
    const int values[3] = {hour, minute, second};
    for (int i = 0; i < 3; ++i)
        ShowInt(m_Edits[i], m_Spins[i], values[i]);
}

// The values are collected first and copied out when all three have passed, so a refused minute
// does not leave the caller with a new hour. The limits repeat those given to the arrows, because
// typed text has to be checked as well.
bool CTimeEntry::TakeTime(int& hour, int& minute, int& second) {
    int* values[3] = {&hour, &minute, &second};
    const int highs[3] = {23, 59, 59};
    int taken[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!TakeInt(m_Edits[i], 0, highs[i], taken[i])) return false;
    for (int i = 0; i < 3; ++i)
        *values[i] = taken[i];
    return true;
}
