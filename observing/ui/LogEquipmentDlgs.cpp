/*
 * Edits one piece of equipment, one site or one name at a time, on the dialog's own copy of the
 * record. A constructor fills the controls from the given record and hands a check to
 * FinishLayout, which runs it on OK. Except in CNameDlg that check is Take, which stops at the
 * first refusal and writes m_Record only once everything has passed. The caller runs the dialog,
 * reads Record or Name after it was accepted and stores the result in the log itself. Choosing
 * from an empty type list goes through OfferEmptyList, which can add entries to the log before OK
 * succeeds.
 */
#include "LogEquipmentDlgs.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "LogDialogSupport.h"
#include "LogListDlg.h"
#include "ObserverDoc.h"
#include "UpDown.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Counts characters in the name field of the equipment and site dialogs; CNameDlg has its own
// limit, kMaxLength.
constexpr int kMaxNameLength = 255;
constexpr int kMaxCommentsLength = 65535;

// QLineEdit applies the limit to text set from code too: a stored name of 300 characters shows
// only its first 255, and OK then stores the shortened name.
QLineEdit* NameEdit(QWidget* parent, const std::string& name) {
    QLineEdit* edit = MakeEdit(253, parent, 220);
    edit->setMaxLength(kMaxNameLength);
    edit->setText(LogText(name));
    return edit;
}

// Stored text passes through LogLines on its way in and through StoredLines in each Take on its
// way out, so the two conversions have to stay a matching pair.
QPlainTextEdit* CommentsField(QWidget* parent, const std::string& comments) {
    QPlainTextEdit* field = MakeTextField(607, parent);
    field->setPlainText(LogLines(comments));
    LimitTextField(field, kMaxCommentsLength);
    field->setMinimumHeight(60);
    return field;
}

// A number the record stores as a float, shown as it was typed.
QLineEdit* RealEdit(int id, QWidget* parent, float value) {
    // ShowStoredFloat does the formatting because a plain conversion to double would show the
    // float's rounding: a stored 1.1 would become 1.10000002384.
    QLineEdit* edit = MakeEdit(id, parent, 72);
    ShowStoredFloat(edit, value);
    return edit;
}

// A type list's combo showing the record's entry; a list of one entry has it chosen (a first
// log's only manufacturer, "Unknown", needs no choosing).
QComboBox* TypeCombo(int id, QWidget* parent, const CObservingLog& log, int code, int32_t selected) {
    QComboBox* combo = MakeCombo(id, parent);
    // The combo is filled first, since the selection is made among the entries it already holds.
    FillTypeListCombo(combo, log, code);
    SelectComboIdOrOnlyEntry(combo, selected);
    return combo;
}

// A choice from a type list. Nothing chosen from an empty list opens the list for filling first;
// else the refusal's message. True when an entry is chosen.
bool TypeChosen(QComboBox* combo, CObservingLog& log, int code, const char* noun, const char* refusal,
                QWidget* parent) {
    // A negative id means that no entry is chosen.
    if (ComboId(combo) >= 0) return true;
    // The log is captured by reference, which holds because OfferEmptyList runs the refill before
    // it returns and does not keep it.
    const auto refill = [&log, code](QComboBox* c) { FillTypeListCombo(c, log, code); };
    // OfferEmptyList returns true when it has dealt with an empty list, its own message included,
    // so the refusal appears only when there are entries and none is chosen.
    if (!OfferEmptyList(combo, TypeListTable(log, code), noun, refill, parent)) RefuseCombo(combo, refusal);
    // False also after the list was just filled: the dialog stays open with the new entry
    // selected, and the user confirms it with another OK.
    return false;
}

// The form, then OK and Cancel; OK runs `take` and closes only when it succeeds.
template <class Dialog, class Take>
void FinishLayout(Dialog* dialog, QFormLayout* form, QLineEdit* name, Take take) {
    // The button box creates its own buttons, so they get their object names here instead of from
    // MakeButton.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("button1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("button2"));
    // The accepted signal is not connected to QDialog::accept directly, since that would close the
    // dialog before the fields were checked. `take` is copied into the connection, and with the
    // dialog as context object the connection ends when the dialog does.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, take] {
        if (take()) dialog->accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The form was created without a parent; adding it to the dialog's layout gives it its owner.
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // With the whole name selected, typing replaces a suggested name such as "New Barlow" at once.
    name->setFocus();
    name->selectAll();
}

}  // namespace

// ---- Barlow lens ----

CLogBarlowDlg::CLogBarlowDlg(CObservingLog& log, const BarlowInfo& record, QWidget* parent)
    : QDialog(parent), m_Log(log), m_Record(record) {
    setWindowTitle(tr("Barlow Lens"));
    auto* form = new QFormLayout;
    m_Name = NameEdit(this, record.name);
    m_Manufacturer = TypeCombo(IDC_MANUFACTURER, this, log, kManufacturers, record.manufacturer);
    m_Power = RealEdit(IDC_POWER, this, record.power);
    m_Comments = CommentsField(this, record.comments);
    form->addRow(tr("Name:"), m_Name);
    form->addRow(tr("Manufacturer:"), m_Manufacturer);
    form->addRow(tr("Power:"), m_Power);
    form->addRow(tr("Comments:"), m_Comments);
    // The lambda calls the private Take through `this`; it lives in a connection bound to this
    // dialog, so the pointer stays valid whenever it runs.
    FinishLayout(this, form, m_Name, [this] { return Take(); });
}

// Checks the power, then the name, then the manufacturer, and returns false at the first refusal.
// The record is assigned only below the last check, so a refused OK leaves Record() with the
// values it had before.
bool CLogBarlowDlg::Take() {
    double power = 0;
    // The range starts at 0.01, so a power of 0 is refused here, unlike the numbers of the
    // eyepiece and instrument dialogs, where 0 passes.
    if (!TakeDouble(m_Power, 0.01, 1000, power)) return false;
    if (m_Name->text().isEmpty()) {
        RefuseField(m_Name, "Please enter a name.");
        return false;
    }
    if (!TypeChosen(m_Manufacturer, m_Log, kManufacturers, "manufacturer", "Please select a manufacturer.",
                    this))
        return false;
    m_Record.name = StoredText(m_Name->text());
    // TypeChosen has returned true by now, so this id is not negative.
    m_Record.manufacturer = ComboId(m_Manufacturer);
    // The range was checked on the double; only the stored value is narrowed to float.
    m_Record.power = static_cast<float>(power);
    m_Record.comments = StoredLines(m_Comments->toPlainText());
    return true;
}

// ---- Eyepiece ----

CLogEyepieceDlg::CLogEyepieceDlg(CObservingLog& log, const EyepieceInfo& record, QWidget* parent)
    : QDialog(parent), m_Log(log), m_Record(record) {
    setWindowTitle(tr("Eyepiece"));
    auto* form = new QFormLayout;
    m_Name = NameEdit(this, record.name);
    m_Manufacturer = TypeCombo(IDC_MANUFACTURER, this, log, kManufacturers, record.manufacturer);
    m_Type = TypeCombo(IDC_TYPE, this, log, kEyepieceTypes, record.eyepieceType);
    m_FocalLength = RealEdit(IDC_FOCAL_LENGTH, this, record.focalLength);
    m_Field = RealEdit(IDC_FIELD, this, record.apparentField);
    m_Barrel = RealEdit(IDC_BARREL, this, record.barrel);
    m_Comments = CommentsField(this, record.comments);
    form->addRow(tr("Name:"), m_Name);
    form->addRow(tr("Manufacturer:"), m_Manufacturer);
    form->addRow(tr("Eyepiece type:"), m_Type);
    form->addRow(tr("Focal length (mm):"), m_FocalLength);
    form->addRow(tr("Apparent field (\u00b0):"), m_Field);
    form->addRow(tr("Barrel diameter (in):"), m_Barrel);
    form->addRow(tr("Comments:"), m_Comments);
    FinishLayout(this, form, m_Name, [this] { return Take(); });
}

// Works as in the Barlow dialog, with two type lists: numbers, name, manufacturer, eyepiece type,
// and only then the record.
bool CLogEyepieceDlg::Take() {
    double focal = 0, field = 0, barrel = 0;
    // The || chain ends at the first refused number, so the user meets one complaint per OK. A
    // field of 180 degrees still passes, 181 does not.
    if (!TakeDouble(m_FocalLength, 0, 99999, focal) || !TakeDouble(m_Field, 0, 180, field) ||
        !TakeDouble(m_Barrel, 0, 9999, barrel))
        return false;
    if (m_Name->text().isEmpty()) {
        RefuseField(m_Name, "Please enter an eyepiece name.");
        return false;
    }
    // The eyepiece type is looked at only once a manufacturer is chosen, so at most one empty list
    // is opened per OK.
    if (!TypeChosen(m_Manufacturer, m_Log, kManufacturers, "manufacturer", "Please select a manufacturer.",
                    this) ||
        !TypeChosen(m_Type, m_Log, kEyepieceTypes, "eyepiece type", "Please select an eyepiece type.", this))
        return false;
    // From here on nothing can fail, so the record's fields change together.
    m_Record.name = StoredText(m_Name->text());
    m_Record.manufacturer = ComboId(m_Manufacturer);
    m_Record.eyepieceType = ComboId(m_Type);
    m_Record.focalLength = static_cast<float>(focal);
    m_Record.apparentField = static_cast<float>(field);
    m_Record.barrel = static_cast<float>(barrel);
    m_Record.comments = StoredLines(m_Comments->toPlainText());
    return true;
}

// ---- Instrument ----

CLogInstrumentDlg::CLogInstrumentDlg(CObservingLog& log, const InstrumentInfo& record, QWidget* parent)
    : QDialog(parent), m_Log(log), m_Record(record) {
    setWindowTitle(tr("Instrument"));
    auto* form = new QFormLayout;
    m_Name = NameEdit(this, record.name);
    m_Manufacturer = TypeCombo(IDC_MANUFACTURER, this, log, kManufacturers, record.manufacturer);
    m_Type = TypeCombo(IDC_TYPE, this, log, kInstrumentTypes, record.instrumentType);
    m_Mount = TypeCombo(IDC_MOUNT, this, log, kMountTypes, record.mountType);
    m_Aperture = RealEdit(IDC_APERTURE, this, record.aperture);
    m_FocalRatio = RealEdit(IDC_FOCAL_RATIO, this, record.focalRatio);
    m_Comments = CommentsField(this, record.comments);
    form->addRow(tr("Name:"), m_Name);
    form->addRow(tr("Manufacturer:"), m_Manufacturer);
    form->addRow(tr("Instrument type:"), m_Type);
    form->addRow(tr("Mount type:"), m_Mount);
    form->addRow(tr("Aperture (mm):"), m_Aperture);
    form->addRow(tr("Focal ratio:"), m_FocalRatio);
    form->addRow(tr("Comments:"), m_Comments);
    FinishLayout(this, form, m_Name, [this] { return Take(); });
}

// Checks the two numbers, the name and the three type lists before it touches the record.
bool CLogInstrumentDlg::Take() {
    double aperture = 0, ratio = 0;
    if (!TakeDouble(m_Aperture, 0, 99999, aperture) || !TakeDouble(m_FocalRatio, 0, 99999, ratio))
        return false;
    if (m_Name->text().isEmpty()) {
        RefuseField(m_Name, "Please enter an instrument name.");
        return false;
    }
    // One row per required choice, in the order of the form. A further type list needs a row here
    // besides its combo and its assignment below.
    const struct {
        QComboBox* combo;
        int code;
        const char* noun;
        const char* message;
    } required[] = {{m_Manufacturer, kManufacturers, "manufacturer", "Please select a manufacturer."},
                    {m_Type, kInstrumentTypes, "instrument type", "Please select an instrument type."},
                    {m_Mount, kMountTypes, "mount type", "Please select a mount type."}};
    // Stops at the first list without a choice. With all three lists empty and an entry added each
    // time, three presses of OK open one list each and the fourth closes the dialog.
    for (const auto& r : required)
        if (!TypeChosen(r.combo, m_Log, r.code, r.noun, r.message, this)) return false;
    m_Record.name = StoredText(m_Name->text());
    m_Record.manufacturer = ComboId(m_Manufacturer);
    m_Record.instrumentType = ComboId(m_Type);
    m_Record.mountType = ComboId(m_Mount);
    m_Record.aperture = static_cast<float>(aperture);
    m_Record.focalRatio = static_cast<float>(ratio);
    m_Record.comments = StoredLines(m_Comments->toPlainText());
    return true;
}

// ---- Site ----

void ObserverSiteParts(const CObserverDoc& observer, SiteAngleParts& latitude, SiteAngleParts& longitude,
                       float& height) {
    // Both flags start at 1, meaning north and west; the observer's calls receive them as
    // variables, and a 0 afterwards means south or east.
    int north = 1, west = 1;
    observer.GetLatitude(north, latitude.degrees, latitude.minutes, latitude.seconds);
    observer.GetLongitude(west, longitude.degrees, longitude.minutes, longitude.seconds);
    latitude.negative = north == 0;
    // Longitude counts as positive to the west, so east is the negative side: 10 degrees east
    // gives west == 0 and negative == true.
    longitude.negative = west == 0;
    height = observer.GetHeight();
}

namespace {

const QString kN = QStringLiteral("N"), kS = QStringLiteral("S"), kW = QStringLiteral("W"),
              kE = QStringLiteral("E");

// Degrees, minutes and seconds with their arrows, then the hemisphere word and its arrows.
QWidget* AngleRow(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    // Adding a widget to this layout makes it a child of the row, although it was created as a
    // child of the dialog. The row itself belongs to the dialog.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    // Without margins the row lines up with the plain fields of the form.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    // The stretch takes up the spare width, so the small fields stay together at the left when the
    // dialog is widened.
    layout->addStretch();
    return row;
}

}  // namespace

CLogSiteDlg::CLogSiteDlg(const SiteInfo& record, CObserverDoc* observer, QWidget* parent)
    : QDialog(parent), m_Record(record), m_Observer(observer) {
    setWindowTitle(tr("Observing Site"));
    m_Name = NameEdit(this, record.name);
    m_LatDeg = MakeEdit(IDC_LAT_DEG, this, 36);
    m_LatMin = MakeEdit(IDC_LAT_MIN, this, 36);
    m_LatSec = MakeEdit(IDC_LAT_SEC, this, 36);
    // Each edit has to exist before its arrows, which are attached to it. The limits repeat those
    // Take checks: 0 to 90 degrees here, 0 to 180 for longitude, 0 to 59 for minutes and seconds.
    m_LatDegSpin = MakeSpin(IDC_LAT_DEG_SPIN, m_LatDeg, 0, 90, this);
    m_LatMinSpin = MakeSpin(IDC_LAT_MIN_SPIN, m_LatMin, 0, 59, this);
    m_LatSecSpin = MakeSpin(IDC_LAT_SEC_SPIN, m_LatSec, 0, 59, this);
    m_LatHemisphere = MakeEdit(IDC_LAT_HEMISPHERE, this, 24, true);
    // These arrows have no edit to count in. Their position is the hemisphere itself, 0 for N and
    // 1 for S, and Take reads the position, not the letter shown.
    m_LatSpin = MakeSpin(IDC_LAT_HEMISPHERE_SPIN, nullptr, 0, 1, this);
    ConnectHemisphere(m_LatSpin, m_LatHemisphere, kN, kS);
    m_LonDeg = MakeEdit(IDC_LON_DEG, this, 36);
    m_LonMin = MakeEdit(IDC_LON_MIN, this, 36);
    m_LonSec = MakeEdit(IDC_LON_SEC, this, 36);
    m_LonDegSpin = MakeSpin(IDC_LON_DEG_SPIN, m_LonDeg, 0, 180, this);
    m_LonMinSpin = MakeSpin(IDC_LON_MIN_SPIN, m_LonMin, 0, 59, this);
    m_LonSecSpin = MakeSpin(IDC_LON_SEC_SPIN, m_LonSec, 0, 59, this);
    m_LonHemisphere = MakeEdit(IDC_LON_HEMISPHERE, this, 24, true);
    m_LonSpin = MakeSpin(IDC_LON_HEMISPHERE_SPIN, nullptr, 0, 1, this);
    // Position 0 is W and 1 is E, in step with the sign of a stored longitude.
    ConnectHemisphere(m_LonSpin, m_LonHemisphere, kW, kE);
    m_Height = MakeEdit(IDC_HEIGHT, this, 72);
    m_Comments = CommentsField(this, record.comments);
    auto* map = MakeButton(IDC_MAP_LOCATION, tr("&Map Location"), this);
    connect(map, &QPushButton::clicked, this, &CLogSiteDlg::OnMapLocation);

    auto* form = new QFormLayout;
    form->addRow(tr("Name:"), m_Name);
    form->addRow(tr("Latitude:"),
                 AngleRow(this, {m_LatDeg, m_LatDegSpin, new QLabel("\u00b0", this), m_LatMin, m_LatMinSpin,
                                 new QLabel("'", this), m_LatSec, m_LatSecSpin, new QLabel("\"", this),
                                 m_LatHemisphere, m_LatSpin}));
    form->addRow(tr("Longitude:"),
                 AngleRow(this, {m_LonDeg, m_LonDegSpin, new QLabel("\u00b0", this), m_LonMin, m_LonMinSpin,
                                 new QLabel("'", this), m_LonSec, m_LonSecSpin, new QLabel("\"", this),
                                 m_LonHemisphere, m_LonSpin}));
    form->addRow(tr("Height (m):"), AngleRow(this, {m_Height, map}));
    form->addRow(tr("Comments:"), m_Comments);

    // This comes after the controls are made, because both branches write into them. A new site
    // without an observer falls to the second branch and shows the values of the record it was
    // given.
    if (record.id < 0 && observer) {
        OnMapLocation();
    } else {
        ShowParts(SplitSiteAngle(record.latitude), SplitSiteAngle(record.longitude), record.height);
    }
    FinishLayout(this, form, m_Name, [this] { return Take(); });
}

// The one place that fills the position fields, used for a stored site as well as for the
// observer's place. Name and comments are left alone, so "Map Location" keeps what was typed
// there.
void CLogSiteDlg::ShowParts(const SiteAngleParts& latitude, const SiteAngleParts& longitude, float height) {
    ShowInt(m_LatDeg, m_LatDegSpin, latitude.degrees);
    ShowInt(m_LatMin, m_LatMinSpin, latitude.minutes);
    ShowInt(m_LatSec, m_LatSecSpin, latitude.seconds);
    // The degrees are shown without a sign; the negative flag becomes arrow position 1, which is S
    // here and E below.
    SetHemisphere(m_LatSpin, m_LatHemisphere, latitude.negative ? 1 : 0, kN, kS);
    ShowInt(m_LonDeg, m_LonDegSpin, longitude.degrees);
    ShowInt(m_LonMin, m_LonMinSpin, longitude.minutes);
    ShowInt(m_LonSec, m_LonSecSpin, longitude.seconds);
    SetHemisphere(m_LonSpin, m_LonHemisphere, longitude.negative ? 1 : 0, kW, kE);
    ShowStoredFloat(m_Height, height);
}

void CLogSiteDlg::OnMapLocation() {
    // Without an observer the button does nothing and the fields keep their values.
    if (!m_Observer) return;
    SiteAngleParts latitude, longitude;
    float height = 0;
    ObserverSiteParts(*m_Observer, latitude, longitude, height);
    ShowParts(latitude, longitude, height);
}

// Reads latitude, longitude and height in that order into local parts and assigns the record only
// after the last number has passed.
bool CLogSiteDlg::Take() {
    SiteAngleParts latitude, longitude;
    double height = 0;
    if (!TakeInt(m_LatDeg, 0, 90, latitude.degrees) || !TakeInt(m_LatMin, 0, 59, latitude.minutes) ||
        !TakeInt(m_LatSec, 0, 59, latitude.seconds))
        return false;
    latitude.negative = m_LatSpin->Position() == 1;
    // Each part can be in range while the whole is not: 90 degrees, 0 minutes and 1 second joins
    // to about 90.0003 and is refused, while 89 59 59 passes. The absolute value makes the test
    // serve both hemispheres.
    if (std::fabs(JoinSiteAngle(latitude)) > 90) {
        RefuseField(m_LatDeg, "Please enter a latitude of at most 90 degrees.");
        return false;
    }
    if (!TakeInt(m_LonDeg, 0, 180, longitude.degrees) || !TakeInt(m_LonMin, 0, 59, longitude.minutes) ||
        !TakeInt(m_LonSec, 0, 59, longitude.seconds))
        return false;
    longitude.negative = m_LonSpin->Position() == 1;
    // The same test on the joined value: 180 0 0 passes, 180 0 1 is refused.
    if (std::fabs(JoinSiteAngle(longitude)) > 180) {
        RefuseField(m_LonDeg, "Please enter a longitude of at most 180 degrees.");
        return false;
    }
    // Heights below zero are allowed, for places under sea level.
    if (!TakeDouble(m_Height, -32000, 32000, height)) return false;
    m_Record.name = StoredText(m_Name->text());
    // The sign from the hemisphere is part of the joined value, so south and east are stored as
    // negative angles.
    m_Record.latitude = JoinSiteAngle(latitude);
    m_Record.longitude = JoinSiteAngle(longitude);
    m_Record.height = static_cast<float>(height);
    m_Record.comments = StoredLines(m_Comments->toPlainText());
    return true;
}

// ---- Name ----

CNameDlg::CNameDlg(const QString& caption, const std::string& name, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    m_Name = MakeEdit(IDC_NAME, this, 220);
    // Set before the text, and it shortens a longer stored name just as NameEdit does, here to 254
    // characters.
    m_Name->setMaxLength(kMaxLength);
    m_Name->setText(LogText(name));
    auto* form = new QFormLayout;
    form->addRow(tr("Name:"), m_Name);
    // The check accepts anything, so an empty name also closes the dialog; what it means is up to
    // the caller.
    FinishLayout(this, form, m_Name, [] { return true; });
}

// Reads the field itself rather than a saved copy, so it has to be called while the dialog object
// still exists, as the callers do after exec.
std::string CNameDlg::Name() const {
    return StoredText(m_Name->text());
}
