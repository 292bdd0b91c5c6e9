/*
 * Runs two dialogs: one edits a single finder's name and circle sizes, the other keeps the list of
 * finders and returns the chosen one. The list dialog reads its records as it opens, lends a copy
 * of one record to the details dialog for Add or Edit, and takes it back only after OK there.
 * Changes stay in memory under m_Changed until the list's own OK saves them. The list widget is
 * refilled after each change, because the selection serves as an index into m_Records.
 */
#include "FinderDlgs.h"

#include "Codec.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "Format.h"
#include "InstrumentDlgSupport.h"
#include "MessageBox.h"
#include "Profile.h"
#include "UpDown.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kSection = "Annotation";

}  // namespace

// ---- Details ----

CFinderDetailsDlg::CFinderDetailsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("FinderDetailsDlg");
    setWindowTitle(tr("Finder"));
    auto* layout = new QVBoxLayout(this);
    m_Name = MakeNameEdit(this);
    layout->addLayout(MakeNameRow(m_Name, this));

    auto* countRow = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const char* counts[] = {"One c&ircle", "&Two circles", "T&hree circles"};
    for (int i = 0; i < 3; ++i) {
        m_Count[i] = MakeRadio(823 + i, tr(counts[i]), this);
        group->addButton(m_Count[i], i + 1);
        countRow->addWidget(m_Count[i]);
        // toggled fires for the button going off as well as for the one coming on, so the fields
        // end up matching the final choice.
        connect(m_Count[i], &QRadioButton::toggled, this, [this] { EnableCircles(); });
    }
    layout->addLayout(countRow);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Diameter"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Degrees"), this), 0, 1);
    grid->addWidget(new QLabel(tr("Minutes"), this), 0, 2);
    for (int i = 0; i < 3; ++i) {
        // Four consecutive ids per circle: circle 1 has 826 to 829, circle 2 has 830 to 833 and
        // circle 3 has 834 to 837.
        const int id = 826 + 4 * i;  // degrees, its arrows, minutes, its arrows
        m_Degrees[i] = MakeEdit(id, this);
        m_DegreeSpins[i] = MakeSpin(id + 1, m_Degrees[i], 0, 90, this);
        m_Minutes[i] = MakeEdit(id + 2, this);
        m_MinuteSpins[i] = MakeSpin(id + 3, m_Minutes[i], 0, 59, this);
        grid->addWidget(new QLabel(tr("Circle %1:").arg(i + 1), this), i + 1, 0);
        grid->addWidget(EditWithSpin(m_Degrees[i], m_DegreeSpins[i], this), i + 1, 1);
        grid->addWidget(EditWithSpin(m_Minutes[i], m_MinuteSpins[i], this), i + 1, 2);
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Copies Record into the controls before the modal loop starts, so the caller must fill Record
// first. Diameters are held in arcminutes: 330 shows as 5 degrees and 30 minutes.
int CFinderDetailsDlg::exec() {
    ShowName(m_Name, Record.Name);
    // The count picks an element of m_Count, so a stored value outside 1 to 3 is pulled in: 0
    // becomes 1 and 7 becomes 3.
    const int count = std::clamp<int>(Record.Count, 1, 3);
    m_Count[count - 1]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        ShowInt(m_Degrees[i], m_DegreeSpins[i], Record.Diameters[i] / 60);
        ShowInt(m_Minutes[i], m_MinuteSpins[i], Record.Diameters[i] % 60);
    }
    // Needed besides the signal: setChecked emits no toggled when the button was already checked.
    EnableCircles();
    m_Name->setFocus();
    return QDialog::exec();
}

// Falls back to one circle if no button is checked. Fields past the count are disabled but keep
// their text, so going from three circles to one and back loses nothing.
void CFinderDetailsDlg::EnableCircles() {
    int count = 1;
    for (int i = 0; i < 3; ++i)
        if (m_Count[i]->isChecked()) count = i + 1;
    for (int i = 0; i < 3; ++i)
        for (QWidget* w : {static_cast<QWidget*>(m_Degrees[i]), static_cast<QWidget*>(m_DegreeSpins[i]),
                           static_cast<QWidget*>(m_Minutes[i]), static_cast<QWidget*>(m_MinuteSpins[i])})
            w->setEnabled(i < count);
}

// Builds a separate record and assigns it to Record only after the last check, so a refusal leaves
// Record as it was and the dialog open.
void CFinderDetailsDlg::accept() {
    FinderRecord r;
    r.Name = NameFromEdit(m_Name);
    r.Count = 1;
    for (int i = 0; i < 3; ++i)
        if (m_Count[i]->isChecked()) r.Count = int16_t(i + 1);
    // Circles beyond the count are read and stored too. The largest entry, 90 degrees 59 minutes,
    // gives 5459 arcminutes, which fits int16_t.
    for (int i = 0; i < 3; ++i) {
        int degrees = 0, minutes = 0;
        if (!TakeInt(m_Degrees[i], 0, 90, degrees) || !TakeInt(m_Minutes[i], 0, 59, minutes)) return;
        r.Diameters[i] = int16_t(degrees * 60 + minutes);
    }
    if (r.Name.empty()) {
        ShowMessage("Please enter a name for the finder", MsgIcon::Error);
        m_Name->setFocus();
        return;
    }
    for (int i = 0; i < r.Count; ++i)
        if (r.Diameters[i] <= 0) {
            ShowMessage("Please enter a circle diameter greater than zero.", MsgIcon::Error);
            m_Degrees[i]->setFocus();
            return;
        }
    // Comparing neighbours is enough to order the whole set. Equal sizes pass: 300, 300, 120 is
    // accepted, while 120, 300 is refused with the focus on the second circle.
    for (int i = 1; i < r.Count; ++i)
        if (r.Diameters[i] > r.Diameters[i - 1]) {
            ShowMessage(
                "Please enter the circle diameters in decreasing\norder of size, with the largest circle "
                "first.",
                MsgIcon::Error);
            m_Degrees[i]->setFocus();
            return;
        }
    Record = r;
    QDialog::accept();
}

// ---- List ----

CFinderListDlg::CFinderListDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("FinderListDlg");
    setWindowTitle(tr("Finders"));
    m_List = MakeInstrumentList(182, this);
    QPushButton* add = MakeButton(274, tr("&Add..."), this);
    QPushButton* edit = MakeButton(275, tr("&Edit..."), this);
    QPushButton* remove = MakeButton(276, tr("&Delete"), this);
    m_Style = LayOutInstrumentList(this, m_List, {add, edit, remove});
    connect(add, &QPushButton::clicked, this, &CFinderListDlg::Add);
    connect(edit, &QPushButton::clicked, this, &CFinderListDlg::Edit);
    connect(remove, &QPushButton::clicked, this, &CFinderListDlg::Delete);
    connect(m_List, &QListWidget::itemDoubleClicked, this, &CFinderListDlg::Edit);
}

int CFinderListDlg::exec() {
    LoadList();
    return QDialog::exec();
}

// The style members must be set before this runs, since they are handed to the style box here.
// m_Load is kept because the save in accept needs the outcome of this read.
void CFinderListDlg::LoadList() {
    m_Load = ReadFinderList(m_Records);
    ReportFileNotRead("finder list", m_Load);
    m_Changed = false;
    // The profile holds UTF-8 and the records hold Windows-1252, so the name is converted before
    // the comparison; accept converts it back when writing.
    Fill(IndexOfName(m_Records, Utf8ToCp1252(GetProfileString(kSection, "SelectedFinder"))));
    m_Style->Set(Thickness, ScreenColour, PrinterColour, SkyColour);
}

void CFinderListDlg::Fill(int selectIndex) {
    FillInstrumentList(m_List, m_Records, selectIndex);
}

void CFinderListDlg::Add() {
    CFinderDetailsDlg details(this);
    details.Record = FinderRecord{};
    details.Record.Count = 1;
    // A new finder starts with one circle of 5 degrees, stored as 300 arcminutes.
    details.Record.Diameters = {5 * 60, 0, 0};
    if (details.exec() != QDialog::Accepted) return;
    m_Records.push_back(details.Record);
    m_Changed = true;
    Fill(int(m_Records.size()) - 1);
}

// The dialog works on a copy, so Cancel there leaves both the record and m_Changed untouched.
void CFinderListDlg::Edit() {
    const int index = SelectedListIndex(m_List, m_Records.size(), "Edit");
    if (index < 0) return;
    CFinderDetailsDlg details(this);
    details.Record = m_Records[index];
    if (details.exec() != QDialog::Accepted) return;
    m_Records[index] = details.Record;
    m_Changed = true;
    Fill(index);
}

void CFinderListDlg::Delete() {
    const int index = SelectedListIndex(m_List, m_Records.size(), "Delete");
    if (index < 0) return;
    const std::string question = StrFormat("Do you really want to delete the \"%s\" finder\nfrom the list?",
                                           Cp1252ToUtf8(m_Records[index].Name).c_str());
    if (ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) return;
    m_Records.erase(m_Records.begin() + index);
    m_Changed = true;
    // The erased record's index now belongs to its successor or to nothing, so no record is asked
    // to be selected.
    Fill(-1);
}

// Checks the selection and the thickness first, then saves, and only then sets the output members
// and the profile. A refusal or a failed save therefore leaves the caller's values alone.
void CFinderListDlg::accept() {
    const int index = SelectedListIndex(m_List, m_Records.size());
    if (index < 0) {
        ShowMessage("Please select a finder from the list.", MsgIcon::Error);
        return;
    }
    int thickness = 0;
    if (!m_Style->TakeThickness(thickness)) return;
    // Taken before the save: another copy's changes merged in move the records.
    const FinderRecord chosen = m_Records[index];
    // An unchanged list skips the save. After a failure m_Changed stays true, so the next OK tries
    // to save again.
    if (m_Changed && !SaveInstrumentList(m_Load, FinderFilePath(), "finder list", FinderListWriter(m_Records),
                                         FinderListMerge(m_Records))) {
        // A change that no file took stays in the open dialog: the user may try again, or Cancel.
        Fill(IndexOfName(m_Records, chosen.Name));
        return;
    }
    m_Changed = false;
    Thickness = thickness;
    ScreenColour = m_Style->Screen();
    PrinterColour = m_Style->Printer();
    Result = chosen;
    WriteProfileString(kSection, "SelectedFinder", Cp1252ToUtf8(Result.Name));
    WriteInstrumentStyle("Finder", Thickness, ScreenColour, PrinterColour);
    QDialog::accept();
}
