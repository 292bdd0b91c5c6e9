#include "ObservationDlg.h"

#include "ChartHost.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "FontConvert.h"
#include "FontTables.h"
#include "Format.h"
#include "LogDialogSupport.h"
#include "LogListDlg.h"
#include "Magnitudes.h"
#include "MessageBox.h"
#include "ObjectTypes.h"
#include "ObserverDoc.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "SaveFileDialog.h"
#include "StringTable.h"
#include "TextHelpers.h"
#include "UpDown.h"
#include "Utility.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

const QString kNorth = QStringLiteral("North");
const QString kSouth = QStringLiteral("South");
// The caption of the picture window: this word, three blanks and the object's name.
constexpr const char* kPictureWord = "Picture";

QLabel* Label(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

// "12" "h" "34" "m" ... in one row.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    layout->addStretch();
    return box;
}

void ShowReal(QLineEdit* edit, double value) {
    ShowDouble(edit, value);
}

// The date and time as entered, with no zone: shown as UTC, which has no hour that clocks skip
// or repeat (in the computer's zone 01:30 on the night summer time begins does not exist).
QDateTime ToQDateTime(const LogDateTime& t) {
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute), QTimeZone::utc());
}

// The width of the dialog's long text fields (name, weather, observing aids).
constexpr int kTextFieldWidth = 180;

// Shows a text of the log whole: the field's limit holds for what is typed, and is raised for a
// longer stored text (the import from the older database copies texts of any length). A field
// narrower than the long ones grows up to their width to show such a text, which is shown from
// its start.
void ShowText(QLineEdit* edit, const std::string& text, int limit) {
    const QString shown = LogText(text);
    edit->setMaxLength(std::max<int>(limit, static_cast<int>(shown.size())));
    edit->setText(shown);
    edit->setCursorPosition(0);
    if (edit->width() >= kTextFieldWidth) return;
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
    const QMargins margins = edit->textMargins();
    // QLineEdit keeps 2 pixels beside its text on either side.
    const int textWidth = edit->fontMetrics().horizontalAdvance(shown) + 4 + margins.left() + margins.right();
    const int needed =
        edit->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(textWidth, edit->height()), edit)
            .width();
    if (needed > edit->width()) edit->setFixedWidth(std::min(needed, kTextFieldWidth));
}

// Chooses the entry of a ref. A stored observation whose ref names no record of the list (none was
// given, or the record was deleted) shows "None", which carries the ref, so that OK keeps it.
void ShowRef(QComboBox* combo, int32_t id, bool fromLog) {
    SelectComboId(combo, id);
    if (!fromLog || combo->currentIndex() >= 0) return;
    combo->insertItem(0, QObject::tr("None"), id);
    combo->setCurrentIndex(0);
}

}  // namespace

CObservationDlg::CObservationDlg(CObservingLog& log, const ObservationForm& form, CProgramHost* program,
                                 QWidget* parent)
    : QDialog(parent), m_Log(log), m_Form(form), m_Program(program), m_ImagePath(form.image) {
    setWindowTitle(tr("Observation"));

    // ---- The object ----
    auto* object = new QGroupBox(tr("Object"), this);
    auto* og = new QGridLayout(object);
    m_Name = MakeEdit(IDC_NAME, object, kTextFieldWidth);
    m_Name->setMaxLength(ObservationLimits::kMaxNameLength);
    m_Type = MakeCombo(IDC_TYPE, object);
    m_RaH = MakeEdit(IDC_RA_H, object, 32);
    m_RaM = MakeEdit(IDC_RA_M, object, 32);
    m_RaS = MakeEdit(IDC_RA_S, object, 32);
    m_DecD = MakeEdit(IDC_DEC_D, object, 32);
    m_DecM = MakeEdit(IDC_DEC_M, object, 32);
    m_DecS = MakeEdit(IDC_DEC_S, object, 32);
    m_DecSign = MakeEdit(IDC_DEC_SIGN, object, 48, true);
    m_DecSpin = MakeSpin(IDC_DEC_SPIN, nullptr, 0, 1, object);
    ConnectHemisphere(m_DecSpin, m_DecSign, kNorth, kSouth);
    m_Altitude = MakeEdit(IDC_ALTITUDE, object, 56);
    m_Azimuth = MakeEdit(IDC_AZIMUTH, object, 56);
    m_Magnitude = MakeEdit(IDC_MAGNITUDE, object, 56);
    og->addWidget(Label(tr("Name:"), object), 0, 0);
    og->addWidget(m_Name, 0, 1);
    og->addWidget(Label(tr("Type:"), object), 0, 2);
    og->addWidget(m_Type, 0, 3);
    og->addWidget(Label(tr("RA:"), object), 1, 0);
    og->addWidget(
        Row(object, {m_RaH, Label("h", object), m_RaM, Label("m", object), m_RaS, Label("s", object)}), 1, 1);
    og->addWidget(Label(tr("Dec:"), object), 1, 2);
    og->addWidget(Row(object, {m_DecD, Label(QStringLiteral("\u00b0"), object), m_DecM, Label("'", object),
                               m_DecS, Label("\"", object), m_DecSign, m_DecSpin}),
                  1, 3);
    og->addWidget(Label(tr("Altitude:"), object), 2, 0);
    og->addWidget(Row(object, {m_Altitude, Label(tr("Azimuth:"), object), m_Azimuth}), 2, 1);
    og->addWidget(Label(tr("Magnitude:"), object), 2, 2);
    og->addWidget(m_Magnitude, 2, 3);

    // ---- The observation ----
    auto* observation = new QGroupBox(tr("Observation"), this);
    auto* ob = new QGridLayout(observation);
    m_Time = new QDateTimeEdit(observation);
    m_Time->setObjectName(QStringLiteral("date%1").arg(IDC_TIME));
    m_Time->setTimeSpec(Qt::UTC);
    m_Time->setDisplayFormat(QStringLiteral("dd MMM yyyy  HH:mm"));
    m_Time->setDateRange(QDate(101, 1, 1), QDate(9998, 12, 31));
    m_Duration = MakeEdit(IDC_DURATION, observation, 56);
    m_Site = MakeCombo(IDC_SITE, observation);
    m_Seeing = MakeCombo(IDC_SEEING, observation);
    // The grades are read whole: "IV: Poor; constant undulations" is the widest.
    m_Seeing->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_Weather = MakeEdit(IDC_WEATHER, observation, kTextFieldWidth);
    m_Weather->setMaxLength(ObservationLimits::kMaxTextLength);
    m_Observer = MakeEdit(IDC_OBSERVER, observation, 80);
    m_Observer->setMaxLength(ObservationLimits::kMaxObserverLength);
    ob->addWidget(Label(tr("Date/Time:"), observation), 0, 0);
    ob->addWidget(m_Time, 0, 1);
    ob->addWidget(Label(tr("Duration (min):"), observation), 0, 2);
    ob->addWidget(m_Duration, 0, 3);
    ob->addWidget(Label(tr("Site:"), observation), 1, 0);
    ob->addWidget(m_Site, 1, 1);
    ob->addWidget(Label(tr("Seeing:"), observation), 1, 2);
    ob->addWidget(m_Seeing, 1, 3);
    ob->addWidget(Label(tr("Weather:"), observation), 2, 0);
    ob->addWidget(m_Weather, 2, 1);
    ob->addWidget(Label(tr("Obs:"), observation), 2, 2);
    ob->addWidget(m_Observer, 2, 3);

    // ---- The equipment ----
    auto* equipment = new QGroupBox(tr("Equipment"), this);
    auto* eg = new QGridLayout(equipment);
    m_Instrument = MakeCombo(IDC_INSTRUMENT, equipment);
    m_Eyepiece = MakeCombo(IDC_EYEPIECE, equipment);
    m_Barlow = MakeCombo(IDC_BARLOW, equipment);
    m_Magnification = MakeEdit(IDC_MAGNIFICATION, equipment, 56);
    m_FovDeg = MakeEdit(IDC_FOV_DEG, equipment, 40);
    m_FovMin = MakeEdit(IDC_FOV_MIN, equipment, 40);
    m_Aids = MakeEdit(IDC_AIDS, equipment, kTextFieldWidth);
    m_Aids->setMaxLength(ObservationLimits::kMaxTextLength);
    eg->addWidget(Label(tr("Instrument:"), equipment), 0, 0);
    eg->addWidget(m_Instrument, 0, 1);
    eg->addWidget(Label(tr("Magnification:"), equipment), 0, 2);
    eg->addWidget(m_Magnification, 0, 3);
    eg->addWidget(Label(tr("Eyepiece:"), equipment), 1, 0);
    eg->addWidget(m_Eyepiece, 1, 1);
    eg->addWidget(Label(tr("Field of view:"), equipment), 1, 2);
    eg->addWidget(Row(equipment, {m_FovDeg, Label(QStringLiteral("\u00b0"), equipment), m_FovMin,
                                  Label("'", equipment)}),
                  1, 3);
    eg->addWidget(Label(tr("Barlow:"), equipment), 2, 0);
    eg->addWidget(m_Barlow, 2, 1);
    eg->addWidget(Label(tr("Observing aids:"), equipment), 2, 2);
    eg->addWidget(m_Aids, 2, 3);

    // ---- Notes and buttons ----
    auto* notesLabel = Label(tr("Notes:"), this);
    m_Notes = MakeTextField(IDC_NOTES, this);
    m_Notes->setMinimumHeight(90);

    m_Previous = MakeButton(IDC_PREVIOUS, QStringLiteral("<<"), this);
    m_Next = MakeButton(IDC_NEXT, QStringLiteral(">>"), this);
    auto* picture = MakeButton(IDC_PICTURE, tr("&Picture..."), this);
    m_View = MakeButton(IDC_VIEW, tr("&View"), this);
    auto* copy = MakeButton(IDC_COPY, tr("Cop&y"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("button1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("button2"));
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {m_Previous, m_Next, picture, m_View, copy})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(object);
    layout->addWidget(observation);
    layout->addWidget(equipment);
    layout->addWidget(notesLabel);
    layout->addWidget(m_Notes, 1);
    layout->addLayout(row);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Confirm(0); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_Previous, &QPushButton::clicked, this, [this] { Confirm(1); });
    connect(m_Next, &QPushButton::clicked, this, [this] { Confirm(2); });
    connect(picture, &QPushButton::clicked, this, &CObservationDlg::OnPicture);
    connect(m_View, &QPushButton::clicked, this, &CObservationDlg::OnView);
    connect(copy, &QPushButton::clicked, this, &CObservationDlg::OnCopy);

    Fill();
    for (QComboBox* combo : {m_Instrument, m_Eyepiece, m_Barlow})
        connect(combo, &QComboBox::currentIndexChanged, this, &CObservationDlg::OnEquipmentChanged);
    // A name the user typed is looked up once it is complete: when the field is left or Enter is
    // pressed (before Enter confirms the dialog).
    connect(m_Name, &QLineEdit::textEdited, this, [this] { m_NameTyped = true; });
    connect(m_Type, &QComboBox::activated, this, [this] { m_TypeChosen = true; });
    connect(m_Name, &QLineEdit::editingFinished, this, &CObservationDlg::OnNameEntered);
    m_Name->setFocus();
}

CObservationDlg::~CObservationDlg() = default;

QPushButton* CObservationDlg::Button(int id) const {
    return findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
}

void CObservationDlg::Fill() {
    const ObservationForm& f = m_Form;
    m_Previous->setEnabled(f.previousEnabled);
    m_Next->setEnabled(f.nextEnabled);

    ShowText(m_Name, f.name, ObservationLimits::kMaxNameLength);
    for (const ObjectTypeEntry* e = ObjectTypeTable; e->code >= 0; ++e)
        m_Type->addItem(QString::fromUtf8(e->name), e->code);
    SelectComboId(m_Type, f.type);
    ShowInt(m_RaH, nullptr, f.raHours);
    ShowInt(m_RaM, nullptr, f.raMinutes);
    ShowInt(m_RaS, nullptr, f.raSeconds);
    ShowInt(m_DecD, nullptr, f.decDegrees);
    ShowInt(m_DecM, nullptr, f.decMinutes);
    ShowInt(m_DecS, nullptr, f.decSeconds);
    SetHemisphere(m_DecSpin, m_DecSign, f.decSouth, kNorth, kSouth);
    ShowReal(m_Altitude, f.altitude);
    ShowReal(m_Azimuth, f.azimuth);
    ShowReal(m_Magnitude, f.magnitude);

    m_Time->setDateTime(ToQDateTime(f.time));
    m_ShownTime = m_Time->dateTime();
    ShowInt(m_Duration, nullptr, f.duration);
    FillSiteCombo(m_Site, m_Log);
    ShowRef(m_Site, f.site, f.fromLog);
    for (int i = 0; i < 5; ++i)
        m_Seeing->addItem(QString::fromStdString(SeeingChoiceText(i)));
    m_Seeing->setCurrentIndex(f.seeingIndex >= 0 && f.seeingIndex < 5 ? f.seeingIndex : -1);
    ShowText(m_Weather, f.weather, ObservationLimits::kMaxTextLength);
    ShowText(m_Observer, f.observer, ObservationLimits::kMaxObserverLength);

    FillInstrumentCombo(m_Instrument, m_Log);
    ShowRef(m_Instrument, f.instrument, f.fromLog);
    FillEyepieceCombo(m_Eyepiece, m_Log);
    ShowRef(m_Eyepiece, f.eyepiece, f.fromLog);
    FillBarlowCombo(m_Barlow, m_Log);
    ShowRef(m_Barlow, f.barlow, f.fromLog);
    // Stored as a float: shown as it was typed.
    ShowStoredFloat(m_Magnification, static_cast<float>(f.magnification));
    ShowInt(m_FovDeg, nullptr, f.fovDegrees);
    ShowInt(m_FovMin, nullptr, f.fovMinutes);
    ShowText(m_Aids, f.aids, ObservationLimits::kMaxTextLength);

    if (m_Program) {
        const LogFont& font = m_Program->ScreenFontTable()[kFontObservationNotes];
        if (font.height != 0 || !font.faceName.empty())
            m_Notes->setFont(FontFromLogFont(font, logicalDpiY()));
    }
    m_Notes->setPlainText(LogLines(f.notes));
    m_ShownNotes = FieldLines(m_Notes);
    // Longer stored notes are kept whole; a line break counts as two characters.
    const auto shownLength = static_cast<int>(m_ShownNotes.size() + m_ShownNotes.count(QLatin1Char('\n')));
    LimitTextField(m_Notes, std::max(ObservationLimits::kMaxNotesLength, shownLength));
    m_View->setEnabled(!m_ImagePath.empty());
    // What the chart filled in belongs to the object it named.
    KeepFilledValues();
}

void CObservationDlg::OnNameEntered() {
    if (!m_NameTyped || !m_Form.lookup) return;
    m_NameTyped = false;
    // As the search box reads it: Greek letters spelt out, the first words of a common name.
    const std::string name = TypedObjectName(m_Name->text().trimmed().toStdString());
    if (name.empty()) return;
    // Only a type the user chose says what kind of object is meant. One the chart or the name
    // found before filled in says nothing of the next name: were it to narrow the lookup, words that
    // several objects' names begin with would find the one of that type without offering the others
    // ("Lagoon Nebula" after an open cluster, "Helix" after a planetary nebula).
    const int type = m_TypeChosen ? std::max(ComboId(m_Type), 0) : 0;
    ObservedObject found;
    bool known = m_Form.lookup(name, type, found);
    if (!known && !found.choices.empty()) {
        const CommonNameMatch chosen = ChooseCommonName(this, name, std::move(found.choices));
        found = ObservedObject();
        // A name that other objects carry too finds the one picked by its designation.
        known = !chosen.Name.empty() &&
                (m_Form.lookup(chosen.Name, type, found) || m_Form.lookup(chosen.Designation, type, found));
    }
    if (!known) {
        // Nothing of the object named before stays under this name.
        ForgetFilledValues(false);
        m_UnknownName = m_Name->text();
        return;
    }
    m_UnknownName.clear();
    m_TypeChosen = false;
    // The object goes into the log under the name that found it, as it goes on a target list.
    if (!found.name.empty()) ShowText(m_Name, found.name, ObservationLimits::kMaxNameLength);
    SelectComboId(m_Type, found.type);
    if (found.placed) {
        int raH = 0, raM = 0, raS = 0, south = 0, decD = 0, decM = 0, decS = 0;
        SplitRightAscension(found.ra, raH, raM, raS);
        SplitDeclination(found.dec, south, decD, decM, decS);
        ShowInt(m_RaH, nullptr, raH);
        ShowInt(m_RaM, nullptr, raM);
        ShowInt(m_RaS, nullptr, raS);
        ShowInt(m_DecD, nullptr, decD);
        ShowInt(m_DecM, nullptr, decM);
        ShowInt(m_DecS, nullptr, decS);
        SetHemisphere(m_DecSpin, m_DecSign, south, kNorth, kSouth);
        ShowReal(m_Altitude, TenthsOfDegree(found.altitude));
        ShowReal(m_Azimuth, TenthsOfDegree(found.azimuth));
    } else {
        // Known by its type alone: the place of the object named before is not this one's.
        ForgetFilledValues(true);
    }
    ShowReal(m_Magnitude, found.magnitude / 100.0);
    KeepFilledValues();
}

std::vector<QLineEdit*> CObservationDlg::ObjectFields() const {
    return {m_RaH, m_RaM, m_RaS, m_DecD, m_DecM, m_DecS, m_Altitude, m_Azimuth, m_Magnitude};
}

void CObservationDlg::KeepFilledValues() {
    m_FilledType = ComboId(m_Type);
    m_FilledTexts.clear();
    for (const QLineEdit* field : ObjectFields())
        m_FilledTexts.push_back(field->text());
    m_FilledSouth = m_DecSpin->Position();
}

void CObservationDlg::ForgetFilledValues(bool placeOnly) {
    // None, as the chart's log command opens the editor with no object: the place 0, the
    // magnitude unknown, no type chosen.
    const std::vector<QLineEdit*> fields = ObjectFields();
    const auto still = [this, &fields](const QLineEdit* field) {
        const auto at = static_cast<size_t>(std::find(fields.begin(), fields.end(), field) - fields.begin());
        return at < m_FilledTexts.size() && field->text() == m_FilledTexts[at];
    };
    // The hemisphere goes with the declination it was filled in with, unless that was typed.
    if (still(m_DecD) && still(m_DecM) && still(m_DecS) && m_DecSpin->Position() == m_FilledSouth)
        SetHemisphere(m_DecSpin, m_DecSign, 0, kNorth, kSouth);
    for (QLineEdit* field : {m_RaH, m_RaM, m_RaS, m_DecD, m_DecM, m_DecS})
        if (still(field)) ShowInt(field, nullptr, 0);
    for (QLineEdit* field : {m_Altitude, m_Azimuth})
        if (still(field)) ShowReal(field, 0);
    if (placeOnly) return;
    if (still(m_Magnitude)) ShowReal(m_Magnitude, kNoMagnitude / 100.0);
    if (!m_TypeChosen && ComboId(m_Type) == m_FilledType) m_Type->setCurrentIndex(-1);
}

bool CObservationDlg::NameMayBeLogged() {
    if (m_UnknownName.isEmpty() || m_Name->text() != m_UnknownName) return true;
    const std::string name = m_UnknownName.trimmed().toStdString();
    if (ShowMessage(StrFormat(LoadResString(IDS_OBSERVATION_NAME_UNKNOWN).c_str(), name.c_str()),
                    MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
        m_Name->setFocus(Qt::OtherFocusReason);
        m_Name->selectAll();
        return false;
    }
    m_UnknownName.clear();
    return true;
}

void CObservationDlg::OnEquipmentChanged() {
    ObservationForm computed;
    if (!EquipmentMagnification(m_Log, ComboId(m_Instrument), ComboId(m_Eyepiece), ComboId(m_Barlow),
                                computed))
        return;
    ShowInt(m_Magnification, nullptr, static_cast<int>(computed.magnification));
    if (computed.magnification > 0) {
        ShowInt(m_FovDeg, nullptr, computed.fovDegrees);
        ShowInt(m_FovMin, nullptr, computed.fovMinutes);
    }
}

void CObservationDlg::OnPicture() {
    CObsImageDlg dialog(LogText(m_ImagePath).toStdString(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    m_ImagePath = StoredText(QString::fromStdString(dialog.Path()));
    m_View->setEnabled(!m_ImagePath.empty());
}

void CObservationDlg::OnView() {
    if (m_ImagePath.empty() || !m_Program) return;
    const std::string caption = std::string(kPictureWord) + "   " + m_Name->text().toStdString();
    m_Program->ShowPicture(LogText(m_ImagePath).toStdString(), caption);
}

void CObservationDlg::OnCopy() {
    ObservationTexts t;
    const auto text = [](const QLineEdit* edit) { return edit->text().toStdString(); };
    t.name = text(m_Name);
    t.type = m_Type->currentText().toStdString();
    t.magnitude = text(m_Magnitude);
    t.raHours = text(m_RaH), t.raMinutes = text(m_RaM), t.raSeconds = text(m_RaS);
    t.decDegrees = text(m_DecD), t.decMinutes = text(m_DecM), t.decSeconds = text(m_DecS);
    t.decSign = text(m_DecSign);
    t.altitude = text(m_Altitude), t.azimuth = text(m_Azimuth);
    const QDateTime when = m_Time->dateTime();
    t.date = QLocale().toString(when.date(), QStringLiteral("dd MMM yyyy")).toStdString();
    t.hour = when.time().hour();
    t.minute = when.time().minute();
    t.duration = text(m_Duration);
    t.observer = text(m_Observer);
    t.site = m_Site->currentText().toStdString();
    t.seeing = m_Seeing->currentText().toStdString();
    t.weather = text(m_Weather);
    t.instrument = m_Instrument->currentText().toStdString();
    t.eyepiece = m_Eyepiece->currentText().toStdString();
    t.barlow = m_Barlow->currentText().toStdString();
    t.magnification = text(m_Magnification);
    t.fovDegrees = text(m_FovDeg), t.fovMinutes = text(m_FovMin);
    t.aids = text(m_Aids);
    t.notes = m_Notes->toPlainText().toStdString();
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(QString::fromStdString(ObservationCopyText(t)));
}

bool CObservationDlg::TakeFields(ObservationForm& f) {
    using namespace ObservationLimits;
    if (!TakeInt(m_RaH, 0, 23, f.raHours) || !TakeInt(m_RaM, 0, 59, f.raMinutes) ||
        !TakeInt(m_RaS, 0, 59, f.raSeconds) || !TakeInt(m_DecD, 0, 90, f.decDegrees) ||
        !TakeInt(m_DecM, 0, 59, f.decMinutes) || !TakeInt(m_DecS, 0, 59, f.decSeconds) ||
        !TakeDouble(m_Altitude, -90, 90, f.altitude) || !TakeDouble(m_Azimuth, 0, 360, f.azimuth) ||
        !TakeDouble(m_Magnitude, -kMagnitudeLimit, kMagnitudeLimit, f.magnitude) ||
        !TakeInt(m_Duration, 0, kMaxDuration, f.duration) ||
        !TakeDouble(m_Magnification, 0, kMaxMagnification, f.magnification) ||
        !TakeInt(m_FovDeg, 0, kMaxFovDegrees, f.fovDegrees) ||
        !TakeInt(m_FovMin, 0, kMaxFovMinutes, f.fovMinutes))
        return false;
    if (m_Name->text().isEmpty()) {
        RefuseField(m_Name, "Please enter an object name.");
        return false;
    }
    if (!NameMayBeLogged()) return false;
    // The site and the equipment come from lists of the log: an empty one is named and opened for
    // filling, as no choice can be made from it.
    CObservingLog& log = m_Log;
    const struct {
        QComboBox* combo;
        const char* message;
        const char* noun;
        std::function<LogListTable()> table;
        std::function<void(QComboBox*)> refill;
    } required[] = {
        {m_Type, "Please select an object type.", nullptr, nullptr, nullptr},
        {m_Site, "Please select a site name.", "observing site",
         [this] { return SiteListTable(m_Log, Observer()); },
         [&log](QComboBox* c) { FillSiteCombo(c, log); }},
        {m_Instrument, "Please select an instrument name.", "instrument",
         [&log] { return InstrumentListTable(log); }, [&log](QComboBox* c) { FillInstrumentCombo(c, log); }},
        {m_Eyepiece, "Please select an eyepiece name.", "eyepiece", [&log] { return EyepieceListTable(log); },
         [&log](QComboBox* c) { FillEyepieceCombo(c, log); }},
        {m_Barlow, "Please select a Barlow name.", "Barlow lens", [&log] { return BarlowListTable(log); },
         [&log](QComboBox* c) { FillBarlowCombo(c, log); }},
    };
    // "None" of a stored observation is a choice (its item data may be -1).
    for (const auto& r : required)
        if (r.combo->currentIndex() < 0) {
            if (!r.table || !OfferEmptyList(r.combo, r.table(), r.noun, r.refill, this))
                RefuseCombo(r.combo, r.message);
            return false;
        }

    f.name = StoredText(m_Name->text());
    f.type = ComboId(m_Type);
    f.decSouth = m_DecSpin->Position();
    // A date and time left as shown stays as stored, also one before the first day the picker
    // shows (an observation imported without a time has Julian date 0).
    const QDateTime when = m_Time->dateTime();
    if (when != m_ShownTime)
        f.time = {when.date().year(), when.date().month(),  when.date().day(),
                  when.time().hour(), when.time().minute(), 0};
    f.site = ComboId(m_Site);
    // No grade chosen for a stored observation keeps its stored seeing, also one off the scale.
    if (m_Seeing->currentIndex() >= 0 || !m_Form.fromLog) f.seeingIndex = m_Seeing->currentIndex();
    f.weather = StoredText(m_Weather->text());
    f.observer = StoredText(m_Observer->text());
    f.instrument = ComboId(m_Instrument);
    f.eyepiece = ComboId(m_Eyepiece);
    f.barlow = ComboId(m_Barlow);
    f.aids = StoredText(m_Aids->text());
    // Notes left as shown keep their bytes: the field breaks lines at a lone CR or LF as well.
    const QString notes = FieldLines(m_Notes);
    if (notes != m_ShownNotes) f.notes = StoredLines(notes);
    f.image = m_ImagePath;
    return true;
}

CObserverDoc& CObservationDlg::Observer() {
    if (m_Form.chartObserver) return *m_Form.chartObserver;
    // Edited from the log's results, with no chart behind: the observer's usual place.
    if (!m_DefaultObserver) m_DefaultObserver = std::make_unique<CObserverDoc>();
    return *m_DefaultObserver;
}

void CObservationDlg::Confirm(int navigation) {
    // A name typed and not yet looked up (OK reached by its key) is looked up first.
    OnNameEntered();
    ObservationForm form = m_Form;
    if (!TakeFields(form)) return;
    m_Form = form;
    m_Navigation = navigation;
    accept();
}

// ---- The picture ----

CObsImageDlg::CObsImageDlg(const std::string& path, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Observation Picture"));
    m_Path = MakeEdit(IDC_PATH, this, 320);
    // A longer path stored in the log is shown and kept whole; the limit is for typing.
    const QString shown = QString::fromStdString(path);
    m_Path->setMaxLength(std::max<int>(kMaxPathLength, static_cast<int>(shown.size())));
    m_Path->setText(shown);
    auto* browse = MakeButton(IDC_BROWSE, QStringLiteral("..."), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("button1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("button2"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Picture file:"), this));
    row->addWidget(m_Path, 1);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    connect(browse, &QPushButton::clicked, this, &CObsImageDlg::OnBrowse);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_Path->setFocus();
}

std::string CObsImageDlg::Path() const {
    return m_Path->text().toStdString();
}

void CObsImageDlg::OnBrowse() {
    // The file in the field, else the folder last used, else the user's documents folder.
    const QString current = m_Path->text();
    const QString folder = QString::fromStdString(GetProfileString("Paths", "ObsImage", ""));
    QFileDialog files(this, tr("Observation Picture"), FileDialogStart(current, folder));
    files.setObjectName(QStringLiteral("ObsImageFileDlg"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setFileMode(QFileDialog::ExistingFile);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setNameFilter(tr("All files (*)"));
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
    const QString chosen = files.selectedFiles().first();
    m_Path->setText(chosen);
    WriteProfileString("Paths", "ObsImage", QFileInfo(chosen).absolutePath().toStdString() + "/");
}
