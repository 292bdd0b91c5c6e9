#include "WorldMapDialogs.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "TextRoom.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
}  // namespace

// ---- Map settings ----

CWorldMapSettingsDlg::CWorldMapSettingsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("WorldMapSettingsDlg");
    setWindowTitle(tr("Map Settings"));
    m_Screen = MakeEdit(606, this, 64);
    m_Print = MakeEdit(607, this, 64);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Screen quality"), this), 0, 0);
    grid->addWidget(m_Screen, 0, 1);
    grid->addWidget(new QLabel(tr("Printer quality"), this), 1, 0);
    grid->addWidget(m_Print, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Points of the coastlines and borders are kept about a\n"
                                    "quality-th of the view's radius apart."),
                                 this));
    layout->addLayout(grid);
    layout->addWidget(OkCancel(this));
}

int CWorldMapSettingsDlg::exec() {
    m_Screen->setText(QString::number(ScreenQuality));
    m_Print->setText(QString::number(PrintQuality));
    return QDialog::exec();
}

void CWorldMapSettingsDlg::accept() {
    int screen = 0, print = 0;
    if (!TakeInt(m_Screen, 10, 9999, screen) || !TakeInt(m_Print, 10, 9999, print)) return;
    ScreenQuality = screen;
    PrintQuality = print;
    QDialog::accept();
}

// ---- Grid ----

namespace {
// Latitude interval, longitude interval, level from, level to.
constexpr int kGridEdits[4] = {598, 600, 463, 464};
constexpr int kGridSpins[4] = {599, 601, 401, 403};
constexpr int kGridLow[4] = {1, 1, 0, 0};
constexpr int kGridHigh[4] = {90, 180, 10, 10};
}  // namespace

CLatLongGridDlg::CLatLongGridDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("LatLongGridDlg");
    setWindowTitle(tr("Latitude/Longitude Grid"));
    m_Visible = MakeCheck(602, tr("Show grid lines"), this);
    m_Labels = MakeCheck(233, tr("Show grid labels"), this);
    m_Automatic = MakeRadio(259, tr("Automatic intervals"), this);
    m_Manual = MakeRadio(260, tr("Manual intervals"), this);
    for (int i = 0; i < 4; ++i) {
        m_Edits[i] = MakeEdit(kGridEdits[i], this, 48);
        m_Spins[i] = MakeSpin(kGridSpins[i], m_Edits[i], kGridLow[i], kGridHigh[i], this);
    }
    auto* intervals = new QGroupBox(tr("Intervals"), this);
    auto* ig = new QGridLayout(intervals);
    ig->addWidget(m_Automatic, 0, 0, 1, 2);
    ig->addWidget(m_Manual, 1, 0, 1, 2);
    ig->addWidget(new QLabel(tr("Latitude (degrees)"), this), 2, 0);
    ig->addWidget(EditWithSpin(m_Edits[0], m_Spins[0], this), 2, 1);
    ig->addWidget(new QLabel(tr("Longitude (degrees)"), this), 3, 0);
    ig->addWidget(EditWithSpin(m_Edits[1], m_Spins[1], this), 3, 1);
    auto* levels = new QGroupBox(tr("View levels"), this);
    auto* lg = new QGridLayout(levels);
    lg->addWidget(new QLabel(tr("Show from level"), this), 0, 0);
    lg->addWidget(EditWithSpin(m_Edits[2], m_Spins[2], this), 0, 1);
    lg->addWidget(new QLabel(tr("to level"), this), 1, 0);
    lg->addWidget(EditWithSpin(m_Edits[3], m_Spins[3], this), 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Visible);
    layout->addWidget(m_Labels);
    layout->addWidget(intervals);
    layout->addWidget(levels);
    layout->addWidget(OkCancel(this));
    ReserveTitleWidth(this);
}

int CLatLongGridDlg::exec() {
    m_Visible->setChecked(Visible);
    m_Labels->setChecked(LabelVisible);
    m_Automatic->setChecked(Method == 0);
    m_Manual->setChecked(Method != 0);
    const int values[4] = {LatInterval, LongInterval, LevelLow + 1, LevelHigh + 1};
    for (int i = 0; i < 4; ++i)
        ShowInt(m_Edits[i], m_Spins[i], values[i]);
    return QDialog::exec();
}

void CLatLongGridDlg::accept() {
    int values[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!TakeInt(m_Edits[i], kGridLow[i], kGridHigh[i], values[i])) return;
    Visible = m_Visible->isChecked();
    LabelVisible = m_Labels->isChecked();
    Method = m_Manual->isChecked() ? 1 : 0;
    LatInterval = values[0];
    LongInterval = values[1];
    LevelLow = values[2] - 1;
    LevelHigh = values[3] - 1;
    QDialog::accept();
}

// ---- Place rows ----

class CWorldPlaceRows : public QObject {
public:
    // Latitude: degrees, minutes, seconds; longitude: the same.
    QLineEdit* edits[6] = {};
    CUpDown* spins[6] = {};
    QLineEdit* letters[2] = {};  // "N"/"S", "W"/"E"
    CUpDown* letterSpins[2] = {};

    explicit CWorldPlaceRows(QDialog* dialog) : QObject(dialog) {
        static constexpr int kEdits[6] = {584, 587, 588, 578, 580, 582};
        static constexpr int kSpins[6] = {585, 586, 589, 579, 581, 583};
        static constexpr int kHigh[6] = {90, 59, 59, 180, 59, 59};
        for (int i = 0; i < 6; ++i) {
            edits[i] = MakeEdit(kEdits[i], dialog, 40);
            spins[i] = MakeSpin(kSpins[i], edits[i], 0, kHigh[i], dialog);
        }
        letters[0] = MakeEdit(590, dialog, 28, true);
        letters[1] = MakeEdit(218, dialog, 28, true);
        letterSpins[0] = MakeSpin(591, nullptr, 0, 1, dialog);
        letterSpins[1] = MakeSpin(391, nullptr, 0, 1, dialog);
        for (int k = 0; k < 2; ++k) {
            letterSpins[k]->SetWrap(true);
            QObject::connect(letterSpins[k], &CUpDown::positionChanged, this,
                             [this, k](int) { ShowLetter(k); });
        }
    }
    QGridLayout* Layout(QDialog* dialog) {
        auto* grid = new QGridLayout;
        grid->addWidget(new QLabel(QObject::tr("Latitude"), dialog), 0, 0);
        grid->addWidget(new QLabel(QObject::tr("Longitude"), dialog), 1, 0);
        for (int i = 0; i < 6; ++i)
            grid->addWidget(EditWithSpin(edits[i], spins[i], dialog), i / 3, 1 + i % 3);
        grid->addWidget(EditWithSpin(letters[0], letterSpins[0], dialog), 0, 4);
        grid->addWidget(EditWithSpin(letters[1], letterSpins[1], dialog), 1, 4);
        return grid;
    }
    void ShowLetter(int k) {
        static constexpr const char* kLetters[2][2] = {{"N", "S"}, {"W", "E"}};
        letters[k]->setText(QString::fromLatin1(kLetters[k][letterSpins[k]->Position() ? 1 : 0]));
    }
    void Show(const DmsAngle& latitude, const DmsAngle& longitude) {
        const DmsAngle* a[2] = {&latitude, &longitude};
        for (int k = 0; k < 2; ++k) {
            ShowInt(edits[3 * k], spins[3 * k], a[k]->degrees);
            ShowInt(edits[3 * k + 1], spins[3 * k + 1], a[k]->minutes);
            ShowInt(edits[3 * k + 2], spins[3 * k + 2], a[k]->seconds);
            letterSpins[k]->SetPosition(a[k]->negative ? 1 : 0);
            ShowLetter(k);
        }
    }
    bool Take(DmsAngle& latitude, DmsAngle& longitude) {
        static constexpr int kHigh[6] = {90, 59, 59, 180, 59, 59};
        int v[6] = {};
        for (int i = 0; i < 6; ++i)
            if (!TakeInt(edits[i], 0, kHigh[i], v[i])) return false;
        latitude = {letterSpins[0]->Position() != 0, v[0], v[1], v[2]};
        longitude = {letterSpins[1]->Position() != 0, v[3], v[4], v[5]};
        return true;
    }
};

// ---- Location ----

CWorldLocationDlg::CWorldLocationDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("WorldLocationDlg");
    setWindowTitle(tr("Local Circumstances"));
    m_Place = new CWorldPlaceRows(this);
    m_Height = MakeEdit(184, this, 64);
    m_TimeDiff = MakeEdit(593, this, 48);
    m_Direction = MakeEdit(219, this, 96, true);
    m_DirectionSpin = MakeSpin(392, nullptr, 0, 1, this);
    m_DirectionSpin->SetWrap(true);
    connect(m_DirectionSpin, &CUpDown::positionChanged, this,
            [this](int after) { m_Direction->setText(after ? tr("after UT") : tr("before UT")); });
    m_Dst = MakeCheck(592, tr("Daylight saving time"), this);
    auto* more = new QGridLayout;
    more->addWidget(new QLabel(tr("Height above sea level (m)"), this), 0, 0);
    more->addWidget(m_Height, 0, 1);
    more->addWidget(new QLabel(tr("Time difference (minutes)"), this), 1, 0);
    more->addWidget(m_TimeDiff, 1, 1);
    more->addWidget(EditWithSpin(m_Direction, m_DirectionSpin, this), 1, 2);
    more->addWidget(m_Dst, 2, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_Place->Layout(this));
    layout->addLayout(more);
    layout->addWidget(OkCancel(this));
}

CWorldLocationDlg::~CWorldLocationDlg() = default;

int CWorldLocationDlg::exec() {
    m_Place->Show(Latitude, Longitude);
    m_Height->setText(QString::number(Height));
    m_TimeDiff->setText(QString::number(TimeDifference));
    m_DirectionSpin->SetPosition(AfterUT ? 1 : 0);
    m_Direction->setText(AfterUT ? tr("after UT") : tr("before UT"));
    m_Dst->setChecked(DaylightSaving);
    return QDialog::exec();
}

void CWorldLocationDlg::accept() {
    DmsAngle latitude, longitude;
    if (!m_Place->Take(latitude, longitude)) return;
    int height = 0, difference = 0;
    if (!TakeInt(m_Height, -32000, 32000, height) || !TakeInt(m_TimeDiff, 0, 780, difference)) return;
    Latitude = latitude;
    Longitude = longitude;
    Height = height;
    TimeDifference = difference;
    AfterUT = m_DirectionSpin->Position();
    DaylightSaving = m_Dst->isChecked();
    QDialog::accept();
}

// ---- View map ----

CWorldViewMapDlg::CWorldViewMapDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("WorldViewMapDlg");
    setWindowTitle(tr("Map Centre and Field"));
    m_Place = new CWorldPlaceRows(this);
    m_Field = MakeEdit(251, this, 80);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(new QLabel(tr("Field of view (degrees)"), this));
    fieldRow->addWidget(m_Field);
    fieldRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_Place->Layout(this));
    layout->addLayout(fieldRow);
    layout->addWidget(OkCancel(this));
}

CWorldViewMapDlg::~CWorldViewMapDlg() = default;

int CWorldViewMapDlg::exec() {
    m_Place->Show(Latitude, Longitude);
    ShowDouble(m_Field, Field);
    m_Field->setFocus();
    m_Field->selectAll();
    return QDialog::exec();
}

void CWorldViewMapDlg::accept() {
    DmsAngle latitude, longitude;
    if (!m_Place->Take(latitude, longitude)) return;
    double field = 0;
    if (!TakeDouble(m_Field, kMinField, kMaxField, field)) return;
    Latitude = latitude;
    Longitude = longitude;
    Field = field;
    QDialog::accept();
}
