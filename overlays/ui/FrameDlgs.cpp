/*
 * Runs two dialogs for camera frames: one edits a single frame, the other keeps the list and
 * returns the chosen frame. In the details dialog the angles can be typed, or worked out from
 * sensor sizes and a focal length; the calculator only fills the angle fields, and OK reads those
 * fields back into the record. The list dialog passes copies of its records to the details dialog
 * and keeps the results in memory. Its own OK saves a changed list before it publishes the choice
 * and the line style.
 */
#include "FrameDlgs.h"

#include "Codec.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "Format.h"
#include "InstrumentDlgSupport.h"
#include "MessageBox.h"
#include "Profile.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

namespace {

constexpr const char* kSection = "Annotation";

// A calculator field: a number in [low, high], else the message and false.
bool TakeLength(QLineEdit* edit, double low, double high, const char* message, double& value) {
    // from_chars ignores the locale and may stop early, so the end pointer must reach the end of
    // the text: "36.5" is accepted, while "36,5" and "36 mm" are refused.
    const std::string text = edit->text().trimmed().toStdString();
    double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The isfinite test is needed because from_chars accepts "nan", and a NaN would pass both
    // range comparisons.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(v) ||
        v < low || v > high) {
        RefuseField(edit, message);
        return false;
    }
    // Written only on success, so a refused field leaves the caller's variable unchanged.
    value = v;
    return true;
}

}  // namespace

// ---- Details ----

void CFrameDetailsDlg::Angle::Show(int32_t arcsec) const {
    // The three edits hold degrees, minutes and seconds in that order: 3725 arcseconds shows as 1,
    // 2 and 5.
    int d = 0, m = 0, s = 0;
    SplitArcsec(arcsec, d, m, s);
    edits[0]->setText(QString::number(d));
    edits[1]->setText(QString::number(m));
    edits[2]->setText(QString::number(s));
}

// Stops at the first field that fails and leaves arcsec untouched then. The fields are limited one
// by one, so with maxDegrees 180 an entry of 180, 59, 59 still passes.
bool CFrameDetailsDlg::Angle::Take(int maxDegrees, int32_t& arcsec) const {
    int d = 0, m = 0, s = 0;
    if (!TakeInt(edits[0], 0, maxDegrees, d) || !TakeInt(edits[1], 0, 59, m) || !TakeInt(edits[2], 0, 59, s))
        return false;
    arcsec = JoinArcsec(d, m, s);
    return true;
}

// Makes the three edits of one angle and the widgets that go into the grid for them. Ids advance
// by two per edit whether or not there are arrows: 828 gives edits 828, 830 and 832 with arrows
// 829, 831 and 833, while 845 gives edits 845, 847 and 849 only.
CFrameDetailsDlg::Angle CFrameDetailsDlg::MakeAngle(int firstId, bool spins) {
    Angle angle;
    for (int i = 0; i < 3; ++i) {
        angle.edits[i] = MakeEdit(firstId + 2 * i, this, 44);
        // Without arrows the cell is the edit itself, so the constructor can lay out both kinds in
        // the same way.
        angle.cells[i] = angle.edits[i];
        // The main frame's edits have arrows (their ids follow the edits').
        if (spins)
            angle.cells[i] =
                EditWithSpin(angle.edits[i],
                             MakeSpin(firstId + 2 * i + 1, angle.edits[i], 0, i == 0 ? 180 : 59, this), this);
    }
    return angle;
}

CFrameDetailsDlg::CFrameDetailsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("FrameDetailsDlg");
    setWindowTitle(tr("Camera Frame"));
    auto* layout = new QVBoxLayout(this);
    m_Name = MakeNameEdit(this);
    layout->addLayout(MakeNameRow(m_Name, this));

    // These must exist before the rows table below is walked, as it points at the members and
    // takes their cells.
    m_Width = MakeAngle(828, true);
    m_Height = MakeAngle(834, true);
    m_GuideWidth = MakeAngle(845, false);
    m_GuideHeight = MakeAngle(851, false);
    m_Separation = MakeAngle(858, false);
    m_Guide = MakeCheck(857, tr("&Guide frame"), this);
    m_Circles = MakeCheck(844, tr("Show &rotation circles"), this);

    auto* angles = new QGroupBox(tr("Frame size (degrees, minutes, seconds)"), this);
    auto* grid = new QGridLayout(angles);
    const struct {
        QString caption;
        const Angle* angle;
    } rows[] = {{tr("Width:"), &m_Width},
                {tr("Height:"), &m_Height},
                {tr("Guide width:"), &m_GuideWidth},
                {tr("Guide height:"), &m_GuideHeight},
                {tr("Guide separation:"), &m_Separation}};
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(new QLabel(r.caption, angles), row, 0);
        for (int i = 0; i < 3; ++i)
            grid->addWidget(r.angle->cells[i], row, 1 + i);
        // Columns 0 to 3 hold the caption and the three cells, so the check box goes into column
        // 4, on the following row, beside the guide width.
        if (row == 1) grid->addWidget(m_Guide, row + 1, 4);
        ++row;
    }
    layout->addWidget(angles);
    layout->addWidget(m_Circles);

    auto* calculator = new QGroupBox(tr("Calculator (millimetres)"), this);
    auto* form = new QGridLayout(calculator);
    m_SensorWidth = MakeEdit(864, this, 70);
    m_SensorHeight = MakeEdit(865, this, 70);
    m_GuideSensorWidth = MakeEdit(866, this, 70);
    m_GuideSensorHeight = MakeEdit(867, this, 70);
    m_GuideSensorSeparation = MakeEdit(868, this, 70);
    m_FocalLength = MakeEdit(842, this, 70);
    const struct {
        QString caption;
        QLineEdit* edit;
    } fields[] = {{tr("Sensor width:"), m_SensorWidth},
                  {tr("Sensor height:"), m_SensorHeight},
                  {tr("Guide sensor width:"), m_GuideSensorWidth},
                  {tr("Guide sensor height:"), m_GuideSensorHeight},
                  {tr("Guide separation:"), m_GuideSensorSeparation},
                  {tr("Focal length:"), m_FocalLength}};
    int field = 0;
    for (const auto& f : fields) {
        // Two fields share a grid row, each taking a caption column and an edit column: field 3
        // lands in row 1, columns 2 and 3. The six fields fill rows 0 to 2, which leaves row 3 for
        // the button.
        form->addWidget(new QLabel(f.caption, calculator), field / 2, (field % 2) * 2);
        form->addWidget(f.edit, field / 2, (field % 2) * 2 + 1);
        ++field;
    }
    QPushButton* calculate = MakeButton(869, tr("Ca&lculate"), calculator);
    form->addWidget(calculate, 3, 3);
    layout->addWidget(calculator);
    connect(calculate, &QPushButton::clicked, this, [this] { Calculate(); });
    connect(m_Guide, &QCheckBox::toggled, this, [this] { EnableGuide(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Copies Record into the controls before the modal loop starts, so the caller must fill Record
// first.
int CFrameDetailsDlg::exec() {
    const FrameRecord& r = Record;
    ShowName(m_Name, r.Name);
    m_Width.Show(r.Width);
    m_Height.Show(r.Height);
    m_GuideWidth.Show(r.GuideWidth);
    m_GuideHeight.Show(r.GuideHeight);
    m_Separation.Show(r.GuideSeparation);
    // Only the value 1 counts as on; accept writes back 0 or 1.
    m_Guide->setChecked(r.GuideFrame == 1);
    m_Circles->setChecked(r.RotationCircles == 1);
    ShowDouble(m_SensorWidth, r.SensorWidth);
    ShowDouble(m_SensorHeight, r.SensorHeight);
    ShowDouble(m_GuideSensorWidth, r.GuideSensorWidth);
    ShowDouble(m_GuideSensorHeight, r.GuideSensorHeight);
    ShowDouble(m_GuideSensorSeparation, r.GuideSensorSeparation);
    ShowDouble(m_FocalLength, r.FocalLength);
    // setChecked emits toggled only when the state changes, so the guide fields are brought into
    // line explicitly.
    EnableGuide();
    m_Name->setFocus();
    return QDialog::exec();
}

// Switches the guide's angle fields and its calculator fields together. Disabled fields keep their
// text, and accept still reads them.
void CFrameDetailsDlg::EnableGuide() {
    const bool on = m_Guide->isChecked();
    for (const Angle* a : {&m_GuideWidth, &m_GuideHeight, &m_Separation})
        for (QLineEdit* e : a->edits)
            e->setEnabled(on);
    for (QLineEdit* e : {m_GuideSensorWidth, m_GuideSensorHeight, m_GuideSensorSeparation})
        e->setEnabled(on);
}

// Touches only the angle fields; Record changes when the dialog is accepted. TakeLength is chained
// with ||, so the first bad field ends the reading and one message is shown.
bool CFrameDetailsDlg::Calculate() {
    double width = 0, height = 0, focal = 0;
    if (!TakeLength(m_SensorWidth, 0.01, 999, "Please enter a valid physical width.", width) ||
        !TakeLength(m_SensorHeight, 0.01, 999, "Please enter a valid physical height.", height) ||
        !TakeLength(m_FocalLength, 0.01, 99999, "Please enter a valid focal length.", focal))
        return false;
    // Shown before the guide values are read, so a bad guide value returns false with the main
    // frame's angles already updated.
    m_Width.Show(FrameAngleArcsec(width, focal));
    m_Height.Show(FrameAngleArcsec(height, focal));
    // With the guide off, its fields are neither checked nor recalculated, and whatever they hold
    // stays.
    if (!m_Guide->isChecked()) return true;
    double guideWidth = 0, guideHeight = 0, separation = 0;
    if (!TakeLength(m_GuideSensorWidth, 0.01, 999, "Please enter a valid guide frame width.", guideWidth) ||
        !TakeLength(m_GuideSensorHeight, 0.01, 999, "Please enter a valid guide frame height.",
                    guideHeight) ||
        !TakeLength(m_GuideSensorSeparation, 0, 99999, "Please enter a valid guide frame separation.",
                    separation))
        return false;
    m_GuideWidth.Show(FrameAngleArcsec(guideWidth, focal));
    m_GuideHeight.Show(FrameAngleArcsec(guideHeight, focal));
    m_Separation.Show(FrameAngleArcsec(separation, focal));
    return true;
}

// Works on a copy of Record that the fields overwrite one after another. Record itself is assigned
// after the last check, so a failure halfway leaves it as it was.
void CFrameDetailsDlg::accept() {
    FrameRecord r = Record;
    r.Name = NameFromEdit(m_Name);
    if (!m_Width.Take(180, r.Width) || !m_Height.Take(180, r.Height) ||
        !m_GuideWidth.Take(180, r.GuideWidth) || !m_GuideHeight.Take(180, r.GuideHeight) ||
        !m_Separation.Take(180, r.GuideSeparation))
        return;
    // Each edit is paired with a pointer into r, so the loop fills the record directly. Zero is
    // accepted here although the calculator refuses it for sizes and focal length, so a frame can
    // be stored with angles alone.
    for (auto [edit, value] :
         {std::pair{m_SensorWidth, &r.SensorWidth}, std::pair{m_SensorHeight, &r.SensorHeight},
          std::pair{m_GuideSensorWidth, &r.GuideSensorWidth},
          std::pair{m_GuideSensorHeight, &r.GuideSensorHeight},
          std::pair{m_GuideSensorSeparation, &r.GuideSensorSeparation},
          std::pair{m_FocalLength, &r.FocalLength}})
        if (!TakeDouble(edit, 0, 99999, *value)) return;
    r.GuideFrame = m_Guide->isChecked() ? 1 : 0;
    r.RotationCircles = m_Circles->isChecked() ? 1 : 0;
    // The chain keeps the first reason that applies, so one message is shown at a time. A square
    // frame passes, since only a width smaller than the height is refused; the guide frame has no
    // such rule, and its sizes are checked only while it is switched on.
    const char* refusal = nullptr;
    if (r.Name.empty())
        refusal = "Please enter a name for the frame";
    else if (r.Width <= 0)
        refusal = "Please enter a positive width for the frame.";
    else if (r.Height <= 0)
        refusal = "Please enter a positive height for the frame.";
    else if (r.Width < r.Height)
        refusal = "Please enter the larger frame dimension as the width.";
    else if (r.GuideFrame && r.GuideWidth <= 0)
        refusal = "Please enter a positive width for the guide frame.";
    else if (r.GuideFrame && r.GuideHeight <= 0)
        refusal = "Please enter a positive height for the guide frame.";
    else if (r.GuideFrame && r.GuideSeparation < 0)
        refusal = "Please enter a positive separation for the guide frame.";
    if (refusal) {
        ShowMessage(refusal, MsgIcon::Error);
        return;
    }
    Record = r;
    QDialog::accept();
}

// ---- List ----

CFrameListDlg::CFrameListDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("FrameListDlg");
    setWindowTitle(tr("Camera Frames"));
    m_List = MakeInstrumentList(182, this);
    QPushButton* add = MakeButton(274, tr("&Add..."), this);
    QPushButton* edit = MakeButton(275, tr("&Edit..."), this);
    QPushButton* copy = MakeButton(307, tr("Cop&y"), this);
    QPushButton* remove = MakeButton(276, tr("&Delete"), this);
    m_Style = LayOutInstrumentList(this, m_List, {add, edit, copy, remove});
    connect(add, &QPushButton::clicked, this, &CFrameListDlg::Add);
    connect(edit, &QPushButton::clicked, this, &CFrameListDlg::Edit);
    connect(copy, &QPushButton::clicked, this, &CFrameListDlg::Copy);
    connect(remove, &QPushButton::clicked, this, &CFrameListDlg::Delete);
    // The slot takes no argument, so the clicked item is dropped and Edit works from the
    // selection.
    connect(m_List, &QListWidget::itemDoubleClicked, this, &CFrameListDlg::Edit);
}

int CFrameListDlg::exec() {
    LoadList();
    return QDialog::exec();
}

// The style members must be set before this runs, since they are handed to the style box here.
// m_Load is kept because the save in accept needs the outcome of this read.
void CFrameListDlg::LoadList() {
    m_Load = ReadFrameList(m_Records);
    ReportFileNotRead("frame list", m_Load);
    m_Changed = false;
    // The profile holds UTF-8 and the records hold Windows-1252, hence the conversion before names
    // are compared.
    Fill(IndexOfName(m_Records, Utf8ToCp1252(GetProfileString(kSection, "SelectedFrame"))));
    m_Style->Set(Thickness, ScreenColour, PrinterColour, SkyColour);
}

void CFrameListDlg::Fill(int selectIndex) {
    FillInstrumentList(m_List, m_Records, selectIndex);
}

// A negative result means there is no record to work on, and callers must test for it before
// indexing m_Records. The button name is passed for the three list commands; accept passes null
// and shows a message of its own.
int CFrameListDlg::SelectedIndex(const char* button) const {
    return SelectedListIndex(m_List, m_Records.size(), button);
}

void CFrameListDlg::Add() {
    CFrameDetailsDlg details(this);
    details.Record = FrameRecord{};
    if (details.exec() != QDialog::Accepted) return;
    m_Records.push_back(details.Record);
    m_Changed = true;
    Fill(int(m_Records.size()) - 1);
}

// The record is replaced only after OK in the details dialog; Cancel leaves the list and m_Changed
// as they were.
void CFrameListDlg::Edit() {
    const int index = SelectedIndex("Edit");
    if (index < 0) return;
    CFrameDetailsDlg details(this);
    details.Record = m_Records[index];
    if (details.exec() != QDialog::Accepted) return;
    m_Records[index] = details.Record;
    m_Changed = true;
    Fill(index);
}

void CFrameListDlg::Copy() {
    const int index = SelectedIndex("Copy");
    if (index < 0) return;
    // push_back copes with an argument taken from the same vector, even when it has to reallocate.
    // The copy has the same name as its source until it is edited, and it becomes the last record.
    m_Records.push_back(m_Records[index]);
    m_Changed = true;
    Fill(int(m_Records.size()) - 1);
}

void CFrameListDlg::Delete() {
    const int index = SelectedIndex("Delete");
    if (index < 0) return;
    const std::string question = StrFormat("Do you really want to delete the \"%s\" frame\nfrom the list?",
                                           Cp1252ToUtf8(m_Records[index].Name).c_str());
    if (ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) return;
    m_Records.erase(m_Records.begin() + index);
    m_Changed = true;
    // The erased record's index now belongs to its successor or to nothing, so no record is asked
    // to be selected.
    Fill(-1);
}

// Selection and thickness are checked before anything is saved, and the output members and the
// profile are written only after the save has succeeded or was not needed.
void CFrameListDlg::accept() {
    const int index = SelectedIndex(nullptr);
    if (index < 0) {
        ShowMessage("Please select a frame from the list.", MsgIcon::Error);
        return;
    }
    int thickness = 0;
    if (!m_Style->TakeThickness(thickness)) return;
    // Taken before the save: another copy's changes merged in move the records.
    const FrameRecord chosen = m_Records[index];
    // m_Changed stays true after a failed save, so the next OK tries again.
    if (m_Changed && !SaveInstrumentList(m_Load, FrameFilePath(), "frame list", FrameListWriter(m_Records),
                                         FrameListMerge(m_Records))) {
        // A change that no file took stays in the open dialog: the user may try again, or Cancel.
        Fill(IndexOfName(m_Records, chosen.Name));
        return;
    }
    m_Changed = false;
    Thickness = thickness;
    ScreenColour = m_Style->Screen();
    PrinterColour = m_Style->Printer();
    Result = chosen;
    WriteProfileString(kSection, "SelectedFrame", Cp1252ToUtf8(Result.Name));
    WriteInstrumentStyle("Frame", Thickness, ScreenColour, PrinterColour);
    QDialog::accept();
}
