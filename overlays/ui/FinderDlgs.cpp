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
    auto* nameRow = new QHBoxLayout;
    m_Name = MakeNameEdit(this);
    auto* nameCaption = new QLabel(tr("&Name:"), this);
    nameCaption->setBuddy(m_Name);
    nameRow->addWidget(nameCaption);
    nameRow->addWidget(m_Name);
    layout->addLayout(nameRow);

    auto* countRow = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const char* counts[] = {"&One circle", "&Two circles", "T&hree circles"};
    for (int i = 0; i < 3; ++i) {
        m_Count[i] = MakeRadio(823 + i, tr(counts[i]), this);
        group->addButton(m_Count[i], i + 1);
        countRow->addWidget(m_Count[i]);
        connect(m_Count[i], &QRadioButton::toggled, this, [this] { EnableCircles(); });
    }
    layout->addLayout(countRow);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Diameter"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Degrees"), this), 0, 1);
    grid->addWidget(new QLabel(tr("Minutes"), this), 0, 2);
    for (int i = 0; i < 3; ++i) {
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

int CFinderDetailsDlg::exec() {
    ShowName(m_Name, Record.Name);
    const int count = std::clamp<int>(Record.Count, 1, 3);
    m_Count[count - 1]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        ShowInt(m_Degrees[i], m_DegreeSpins[i], Record.Diameters[i] / 60);
        ShowInt(m_Minutes[i], m_MinuteSpins[i], Record.Diameters[i] % 60);
    }
    EnableCircles();
    m_Name->setFocus();
    return QDialog::exec();
}

void CFinderDetailsDlg::EnableCircles() {
    int count = 1;
    for (int i = 0; i < 3; ++i)
        if (m_Count[i]->isChecked()) count = i + 1;
    for (int i = 0; i < 3; ++i)
        for (QWidget* w : {static_cast<QWidget*>(m_Degrees[i]), static_cast<QWidget*>(m_DegreeSpins[i]),
                           static_cast<QWidget*>(m_Minutes[i]), static_cast<QWidget*>(m_MinuteSpins[i])})
            w->setEnabled(i < count);
}

void CFinderDetailsDlg::accept() {
    FinderRecord r;
    r.Name = NameFromEdit(m_Name);
    r.Count = 1;
    for (int i = 0; i < 3; ++i)
        if (m_Count[i]->isChecked()) r.Count = int16_t(i + 1);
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
    auto* layout = new QHBoxLayout(this);
    m_List = new QListWidget(this);
    m_List->setObjectName("list182");
    m_List->setSortingEnabled(true);
    m_List->setMinimumWidth(220);
    layout->addWidget(m_List);
    auto* side = new QVBoxLayout;
    QPushButton* add = MakeButton(274, tr("&Add..."), this);
    QPushButton* edit = MakeButton(275, tr("&Edit..."), this);
    QPushButton* remove = MakeButton(276, tr("&Delete"), this);
    for (QPushButton* b : {add, edit, remove})
        side->addWidget(b);
    m_Style = new CInstrumentStyleBox(this);
    side->addWidget(m_Style);
    side->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    side->addWidget(buttons);
    layout->addLayout(side);
    connect(add, &QPushButton::clicked, this, &CFinderListDlg::Add);
    connect(edit, &QPushButton::clicked, this, &CFinderListDlg::Edit);
    connect(remove, &QPushButton::clicked, this, &CFinderListDlg::Delete);
    connect(m_List, &QListWidget::itemDoubleClicked, this, &CFinderListDlg::Edit);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CFinderListDlg::exec() {
    m_State = ReadFinderList(m_Records);
    m_Changed = false;
    const std::string selected = GetProfileString(kSection, "SelectedFinder");
    int index = -1;
    for (size_t i = 0; i < m_Records.size() && index < 0; ++i)
        if (m_Records[i].Name == Utf8ToCp1252(selected)) index = int(i);
    Fill(index);
    m_Style->Set(Thickness, ScreenColour, PrinterColour, SkyColour);
    return QDialog::exec();
}

void CFinderListDlg::Fill(int selectIndex) {
    m_List->clear();
    for (size_t i = 0; i < m_Records.size(); ++i) {
        auto* item = new QListWidgetItem(FromCp1252(m_Records[i].Name));
        item->setData(Qt::UserRole, int(i));
        m_List->addItem(item);
    }
    for (int row = 0; row < m_List->count(); ++row)
        if (m_List->item(row)->data(Qt::UserRole).toInt() == selectIndex) m_List->setCurrentRow(row);
}

int CFinderListDlg::SelectedIndex() const {
    const QListWidgetItem* item = m_List->currentItem();
    if (!item || !item->isSelected()) return -1;
    const int index = item->data(Qt::UserRole).toInt();
    return index >= 0 && index < int(m_Records.size()) ? index : -1;
}

void CFinderListDlg::Add() {
    CFinderDetailsDlg details(this);
    details.Record = FinderRecord{};
    details.Record.Count = 1;
    details.Record.Diameters = {5 * 60, 0, 0};
    if (details.exec() != QDialog::Accepted) return;
    m_Records.push_back(details.Record);
    m_Changed = true;
    Fill(int(m_Records.size()) - 1);
}

void CFinderListDlg::Edit() {
    const int index = SelectedIndex();
    if (index < 0) {
        ShowMessage("Please select an item from the list before\nclicking the \"Edit\" button.",
                    MsgIcon::Error);
        return;
    }
    CFinderDetailsDlg details(this);
    details.Record = m_Records[index];
    if (details.exec() != QDialog::Accepted) return;
    m_Records[index] = details.Record;
    m_Changed = true;
    Fill(index);
}

void CFinderListDlg::Delete() {
    const int index = SelectedIndex();
    if (index < 0) {
        ShowMessage("Please select an item from the list before\nclicking the \"Delete\" button.",
                    MsgIcon::Error);
        return;
    }
    const std::string question = StrFormat("Do you really want to delete the \"%s\" finder\nfrom the list?",
                                           Cp1252ToUtf8(m_Records[index].Name).c_str());
    if (ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) return;
    m_Records.erase(m_Records.begin() + index);
    m_Changed = true;
    Fill(-1);
}

void CFinderListDlg::accept() {
    const int index = SelectedIndex();
    if (index < 0) {
        ShowMessage("Please select a finder from the list.", MsgIcon::Error);
        return;
    }
    int thickness = 0;
    if (!m_Style->TakeThickness(thickness)) return;
    Thickness = thickness;
    ScreenColour = m_Style->Screen();
    PrinterColour = m_Style->Printer();
    Result = m_Records[index];
    WriteProfileString(kSection, "SelectedFinder", Cp1252ToUtf8(Result.Name));
    WriteProfileInt(kSection, "FinderThickness", Thickness);
    WriteProfileInt(kSection, "FinderScreen", int(ScreenColour));
    WriteProfileInt(kSection, "FinderPrinter", int(PrinterColour));
    if (m_Changed) {
        // A file of a newer version is never written over; one that cannot be written is said.
        if (m_State == ListFileState::Newer)
            ReportNewerListFile(FinderFilePath());
        else if (!SaveFinderList(m_Records))
            ReportCannotCreate(FinderFilePath());
    }
    QDialog::accept();
}
