#include "LocationDlg.h"

#include "Codec.h"
#include "DialogBuilders.h"
#include "DialogExchange.h"
#include "ObserverDoc.h"
#include "ObserverStrings.h"
#include "Profile.h"
#include "StringTable.h"
#include "UpDown.h"
#include "Utility.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

using namespace ObserverDialogs;

constexpr const char* kSection = "Observer";
constexpr const char* kLocationFile = "Data\\Location.dat";

// Parts of a stored angle: 1/360000 degree per unit.
constexpr int kPerDegree = 360000;
constexpr int kPerMinute = 6000;
constexpr int kPerSecond = 100;

// The ranges of the number fields: their arrows and the Up and Down keys stop at the ends, and OK
// refuses a typed value outside them.
struct FieldRange {
    int low, high;
};
constexpr FieldRange kLatDegreesRange{0, 90};
constexpr FieldRange kLonDegreesRange{0, 180};
constexpr FieldRange kMinutesRange{0, 59};  // the minutes and the seconds of either angle
constexpr FieldRange kZoneMinutesRange{0, 780};
constexpr FieldRange kCelsiusRange{-100, 100};
constexpr FieldRange kPressureRange{800, 1200};
constexpr FieldRange kHeightRange{-32000, 32000};

bool TakeInRange(QLineEdit* edit, FieldRange range, int& value) {
    return TakeInt(edit, range.low, range.high, value);
}

QString Res(int id) {
    return QString::fromStdString(LoadResString(id));
}

// The parts of a stored angle: sign flag (1 when >= 0), degrees, minutes, whole seconds.
void SplitAngle(int32_t value, int& positive, int& degrees, int& minutes, int& seconds) {
    positive = value >= 0 ? 1 : 0;
    const long long magnitude = value >= 0 ? static_cast<long long>(value) : -static_cast<long long>(value);
    degrees = static_cast<int>(magnitude / kPerDegree);
    minutes = static_cast<int>((magnitude % kPerDegree) / kPerMinute);
    seconds = static_cast<int>((magnitude - static_cast<long long>(degrees) * kPerDegree -
                                static_cast<long long>(minutes) * kPerMinute) /
                               kPerSecond);
}

// A profile angle "deg min sec letter" without range checks; text that is not four fields gives
// the default angle.
void ReadProfileAngle(const char* key, const char* fallback, int& degrees, int& minutes, int& seconds,
                      char& letter) {
    const std::string text = GetProfileString(kSection, key, fallback);
    int d, m, s;
    char c;
    if (std::sscanf(text.c_str(), "%d %d %d %c", &d, &m, &s, &c) != 4)
        std::sscanf(fallback, "%d %d %d %c", &d, &m, &s, &c);
    degrees = d;
    minutes = m;
    seconds = s;
    letter = c;
}

}  // namespace

CLocationDlg::CLocationDlg(const LocationDlgData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    RegisterObserverStrings();
    setWindowTitle(tr("Location"));
    setObjectName(QStringLiteral("LocationDlg"));

    m_latDegrees = MakeEdit(IDC_LAT_DEGREES, this);
    m_latMinutes = MakeEdit(IDC_LAT_MINUTES, this);
    m_latSeconds = MakeEdit(IDC_LAT_SECONDS, this);
    // The sign fields are typed as they are shown ("South", or only "s"), or stepped.
    m_hemisphere = MakeEdit(IDC_HEMISPHERE, this, 96);
    m_lonDegrees = MakeEdit(IDC_LON_DEGREES, this);
    m_lonMinutes = MakeEdit(IDC_LON_MINUTES, this);
    m_lonSeconds = MakeEdit(IDC_LON_SECONDS, this);
    m_side = MakeEdit(IDC_SIDE, this, 96);
    m_zoneMinutes = MakeEdit(IDC_ZONE_MINUTES, this);
    m_zoneDirection = MakeEdit(IDC_ZONE_DIRECTION, this, 96);
    m_temperature = MakeEdit(IDC_TEMPERATURE, this);
    m_pressure = MakeEdit(IDC_PRESSURE, this);
    m_height = MakeEdit(IDC_HEIGHT, this, 64);

    // The sign spins run 0..1 and wrap; the number spins step their edits within the ranges.
    const auto numberSpin = [this](int id, QLineEdit* edit, FieldRange range) {
        return MakeSpin(id, edit, range.low, range.high, false, this);
    };
    m_latDegreesSpin = numberSpin(IDC_LAT_DEGREES_SPIN, m_latDegrees, kLatDegreesRange);
    m_latMinutesSpin = numberSpin(IDC_LAT_MINUTES_SPIN, m_latMinutes, kMinutesRange);
    m_latSecondsSpin = numberSpin(IDC_LAT_SECONDS_SPIN, m_latSeconds, kMinutesRange);
    m_hemisphereSpin = MakeSpin(IDC_HEMISPHERE_SPIN, m_hemisphere, 0, 1, true, this);
    m_lonDegreesSpin = numberSpin(IDC_LON_DEGREES_SPIN, m_lonDegrees, kLonDegreesRange);
    m_lonMinutesSpin = numberSpin(IDC_LON_MINUTES_SPIN, m_lonMinutes, kMinutesRange);
    m_lonSecondsSpin = numberSpin(IDC_LON_SECONDS_SPIN, m_lonSeconds, kMinutesRange);
    m_sideSpin = MakeSpin(IDC_SIDE_SPIN, m_side, 0, 1, true, this);
    m_zoneSpin = MakeSpin(IDC_ZONE_SPIN, m_zoneDirection, 0, 1, true, this);
    m_hemisphereSpin->SetChoices({Res(IDS_NORTH), Res(IDS_SOUTH)});
    m_sideSpin->SetChoices({Res(IDS_WEST), Res(IDS_EAST)});
    m_zoneSpin->SetChoices({Res(IDS_AHEAD_OF_UT), Res(IDS_BEHIND_UT)});
    // The numbers without arrows beside them step from the keyboard too.
    for (const auto& [edit, range] :
         {std::pair{m_zoneMinutes, kZoneMinutesRange}, std::pair{m_temperature, kCelsiusRange},
          std::pair{m_pressure, kPressureRange}, std::pair{m_height, kHeightRange}})
        CUpDown::StepWithArrowKeys(edit, range.low, range.high);

    m_dst = new QCheckBox(tr("Daylight saving time"), this);
    m_dst->setObjectName(ControlName(IDC_DST));
    m_placeList = new QListWidget(this);
    m_placeList->setObjectName(ControlName(IDC_PLACES));
    m_placeList->setMinimumHeight(140);
    m_placeList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_restoreDefaults = new QPushButton(tr("&Restore Defaults"), this);
    m_restoreDefaults->setObjectName(ControlName(IDC_RESTORE_DEFAULTS));
    m_restoreDefaults->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Tab follows the rows: daylight saving stands beside the time zone.
    setTabOrder(m_zoneDirection, m_dst);
    setTabOrder(m_dst, m_temperature);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Degrees"), this), 0, 1);
    grid->addWidget(new QLabel(tr("Minutes"), this), 0, 2);
    grid->addWidget(new QLabel(tr("Seconds"), this), 0, 3);
    grid->addWidget(new QLabel(tr("Latitude"), this), 1, 0);
    grid->addWidget(Pair(m_latDegrees, m_latDegreesSpin, this), 1, 1);
    grid->addWidget(Pair(m_latMinutes, m_latMinutesSpin, this), 1, 2);
    grid->addWidget(Pair(m_latSeconds, m_latSecondsSpin, this), 1, 3);
    grid->addWidget(Pair(m_hemisphere, m_hemisphereSpin, this), 1, 4);
    grid->addWidget(new QLabel(tr("Longitude"), this), 2, 0);
    grid->addWidget(Pair(m_lonDegrees, m_lonDegreesSpin, this), 2, 1);
    grid->addWidget(Pair(m_lonMinutes, m_lonMinutesSpin, this), 2, 2);
    grid->addWidget(Pair(m_lonSeconds, m_lonSecondsSpin, this), 2, 3);
    grid->addWidget(Pair(m_side, m_sideSpin, this), 2, 4);
    grid->addWidget(new QLabel(tr("Time zone (minutes)"), this), 3, 0);
    grid->addWidget(m_zoneMinutes, 3, 1);
    grid->addWidget(Pair(m_zoneDirection, m_zoneSpin, this), 3, 2, 1, 2);
    grid->addWidget(m_dst, 3, 4);
    grid->addWidget(new QLabel(tr("Temperature (°C)"), this), 4, 0);
    grid->addWidget(m_temperature, 4, 1);
    grid->addWidget(new QLabel(tr("Pressure (mbar)"), this), 4, 2);
    grid->addWidget(m_pressure, 4, 3);
    grid->addWidget(new QLabel(tr("Height (m)"), this), 5, 0);
    grid->addWidget(m_height, 5, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_restoreDefaults);
    bottom->addStretch();
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(tr("Places"), this));
    layout->addWidget(m_placeList);
    layout->addLayout(bottom);

    connect(buttons, &QDialogButtonBox::accepted, this, &CLocationDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLocationDlg::reject);
    connect(m_restoreDefaults, &QPushButton::clicked, this, &CLocationDlg::OnRestoreDefaults);
    // A place is taken when the user chooses it: a click, the arrow keys and typing its name select
    // its line, and Enter or a double click take the line they are on (again, after the fields were
    // edited). The list taking the focus changes nothing: Tab makes a line current without
    // selecting it, and only a selection is a choice.
    connect(m_placeList, &QListWidget::itemSelectionChanged, this, &CLocationDlg::OnSelchangePlace);
    connect(m_placeList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (!item->isSelected())
            m_placeList->setCurrentItem(item);  // selects it, and so takes it
        else
            TakePlace(m_placeList->row(item));
    });
    for (CUpDown* spin : {m_hemisphereSpin, m_sideSpin, m_zoneSpin})
        connect(spin, &CUpDown::positionChanged, this, &CLocationDlg::ShowSignTexts);

    ShowData(m_data);

    std::string path;
    if (LocateDataFile(kLocationFile, path)) m_places = ReadLocationList(path);
    for (const std::string& name : m_places.names)
        m_placeList->addItem(FromCp1252(name));
}

void CLocationDlg::ShowData(const LocationDlgData& data) {
    const auto show = [](QLineEdit* edit, CUpDown* spin, int value) {
        edit->setText(QString::number(value));
        if (spin) spin->SetPosition(value);
    };
    show(m_latDegrees, m_latDegreesSpin, data.latDegrees);
    show(m_latMinutes, m_latMinutesSpin, data.latMinutes);
    show(m_latSeconds, m_latSecondsSpin, data.latSeconds);
    show(m_lonDegrees, m_lonDegreesSpin, data.lonDegrees);
    show(m_lonMinutes, m_lonMinutesSpin, data.lonMinutes);
    show(m_lonSeconds, m_lonSecondsSpin, data.lonSeconds);
    show(m_zoneMinutes, nullptr, data.zoneMinutes);
    show(m_temperature, nullptr, data.celsius);
    show(m_pressure, nullptr, data.pressure);
    show(m_height, nullptr, data.height);
    m_hemisphereSpin->SetPosition(data.north ? 0 : 1);
    m_sideSpin->SetPosition(data.west ? 0 : 1);
    m_zoneSpin->SetPosition(data.ahead ? 0 : 1);
    m_dst->setChecked(data.dst == 1);  // only 1 means daylight saving
    ShowSignTexts();
}

void CLocationDlg::ShowSignTexts() {
    m_hemisphere->setText(Res(m_hemisphereSpin->Position() == 0 ? IDS_NORTH : IDS_SOUTH));
    m_side->setText(Res(m_sideSpin->Position() == 0 ? IDS_WEST : IDS_EAST));
    m_zoneDirection->setText(Res(m_zoneSpin->Position() == 0 ? IDS_AHEAD_OF_UT : IDS_BEHIND_UT));
}

void CLocationDlg::OnSelchangePlace() {
    const QList<QListWidgetItem*> selected = m_placeList->selectedItems();
    if (!selected.isEmpty()) TakePlace(m_placeList->row(selected.front()));
}

// A chosen place sets the latitude, longitude and zone; temperature, pressure, height and
// daylight saving stay as they are in the fields.
void CLocationDlg::TakePlace(int row) {
    if (row < 0 || row >= static_cast<int>(m_places.entries.size())) return;
    const LocationEntry& e = m_places.entries[row];
    LocationDlgData d;
    SplitAngle(e.latitude, d.north, d.latDegrees, d.latMinutes, d.latSeconds);
    SplitAngle(e.longitude, d.west, d.lonDegrees, d.lonMinutes, d.lonSeconds);
    d.ahead = e.timeDifference >= 0 ? 1 : 0;
    d.zoneMinutes = std::abs(e.timeDifference);
    const auto show = [](QLineEdit* edit, CUpDown* spin, int value) {
        edit->setText(QString::number(value));
        spin->SetPosition(value);
    };
    show(m_latDegrees, m_latDegreesSpin, d.latDegrees);
    show(m_latMinutes, m_latMinutesSpin, d.latMinutes);
    show(m_latSeconds, m_latSecondsSpin, d.latSeconds);
    show(m_lonDegrees, m_lonDegreesSpin, d.lonDegrees);
    show(m_lonMinutes, m_lonMinutesSpin, d.lonMinutes);
    show(m_lonSeconds, m_lonSecondsSpin, d.lonSeconds);
    m_zoneMinutes->setText(QString::number(d.zoneMinutes));
    m_hemisphereSpin->SetPosition(d.north ? 0 : 1);
    m_sideSpin->SetPosition(d.west ? 0 : 1);
    m_zoneSpin->SetPosition(d.ahead ? 0 : 1);
    ShowSignTexts();
}

// Fills every field from the profile section "Observer" as it is stored, without range checks:
// out-of-range values are shown and then refused on OK.
void CLocationDlg::OnRestoreDefaults() {
    LocationDlgData d;
    char letter;
    ReadProfileAngle("Latitude", "53 27 0 N", d.latDegrees, d.latMinutes, d.latSeconds, letter);
    d.north = (letter == 's' || letter == 'S') ? 0 : 1;
    ReadProfileAngle("Longitude", "2 31 0 W", d.lonDegrees, d.lonMinutes, d.lonSeconds, letter);
    d.west = (letter == 'e' || letter == 'E') ? 0 : 1;
    d.height = static_cast<short>(GetProfileInt(kSection, "Altitude", 10));
    d.celsius = GetProfileInt(kSection, "Temperature", 283) - 273;
    d.pressure = GetProfileInt(kSection, "Pressure", 1013);
    const int zone = GetProfileInt(kSection, "TimeZone", 0);
    d.ahead = zone < 0 ? 0 : 1;
    d.zoneMinutes = zone < 0 ? -zone : zone;
    d.dst = GetProfileInt(kSection, "DST", 0);
    ShowData(d);
}

void CLocationDlg::accept() {
    LocationDlgData d;
    int hemisphere = 0, side = 0, zone = 0;
    if (!TakeChoice(m_hemisphere, m_hemisphereSpin, EitherMessage(m_hemisphereSpin).c_str(), hemisphere) ||
        !TakeChoice(m_side, m_sideSpin, EitherMessage(m_sideSpin).c_str(), side) ||
        !TakeChoice(m_zoneDirection, m_zoneSpin, EitherMessage(m_zoneSpin).c_str(), zone))
        return;
    d.north = hemisphere == 0 ? 1 : 0;
    d.west = side == 0 ? 1 : 0;
    d.ahead = zone == 0 ? 1 : 0;
    // The fields in the order the class library checked them.
    if (!TakeInRange(m_pressure, kPressureRange, d.pressure)) return;
    if (!TakeInRange(m_temperature, kCelsiusRange, d.celsius)) return;
    d.dst = m_dst->isChecked() ? 1 : 0;
    if (!TakeInRange(m_zoneMinutes, kZoneMinutesRange, d.zoneMinutes)) return;
    if (!TakeInRange(m_latDegrees, kLatDegreesRange, d.latDegrees)) return;
    if (!TakeInRange(m_latMinutes, kMinutesRange, d.latMinutes)) return;
    if (!TakeInRange(m_latSeconds, kMinutesRange, d.latSeconds)) return;
    // Parts each in range can still make more than 90 degrees (90 30' 0").
    if (d.latDegrees == kLatDegreesRange.high && (d.latMinutes != 0 || d.latSeconds != 0)) {
        RefuseField(m_latDegrees, "Please enter a latitude of at most 90 degrees.");
        return;
    }
    if (!TakeInRange(m_lonDegrees, kLonDegreesRange, d.lonDegrees)) return;
    if (!TakeInRange(m_lonMinutes, kMinutesRange, d.lonMinutes)) return;
    if (!TakeInRange(m_lonSeconds, kMinutesRange, d.lonSeconds)) return;
    if (d.lonDegrees == kLonDegreesRange.high && (d.lonMinutes != 0 || d.lonSeconds != 0)) {
        RefuseField(m_lonDegrees, "Please enter a longitude of at most 180 degrees.");
        return;
    }
    int height = 0;
    if (!TakeInRange(m_height, kHeightRange, height)) return;
    d.height = static_cast<short>(height);
    m_data = d;
    QDialog::accept();
}

// ---- CObserverDoc::LocationDlg ----

int CObserverDoc::LocationDlg(QWidget* parent) {
    LocationDlgData data;
    GetLatitude(data.north, data.latDegrees, data.latMinutes, data.latSeconds);
    GetLongitude(data.west, data.lonDegrees, data.lonMinutes, data.lonSeconds);
    data.celsius = m_Temperature - 273;
    data.pressure = m_Pressure;
    data.height = m_Height;
    data.ahead = m_TimeDifference >= 0 ? 1 : 0;
    data.zoneMinutes = m_TimeDifference >= 0 ? m_TimeDifference : -m_TimeDifference;
    data.dst = m_DST;

    CLocationDlg dlg(data, parent);
    if (dlg.exec() != QDialog::Accepted) return 0;
    const LocationDlgData& d = dlg.Data();
    SetLatitude(d.north, d.latDegrees, d.latMinutes, d.latSeconds);
    SetLongitude(d.west, d.lonDegrees, d.lonMinutes, d.lonSeconds);
    m_Temperature = static_cast<int16_t>(d.celsius + 273);
    m_Pressure = static_cast<int16_t>(d.pressure);
    m_Height = d.height;
    m_TimeDifference = static_cast<int16_t>(d.ahead ? d.zoneMinutes : -d.zoneMinutes);
    m_DST = d.dst;
    InvalidateDerivedData();
    return 1;
}
