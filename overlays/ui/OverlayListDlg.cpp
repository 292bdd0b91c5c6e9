/*
 * Lets the user add, edit and delete the overlay files in a list, and set each one's path and
 * level range. The list dialog works on OverlayList and refills its rows after a change, so a
 * row's position is also the entry's index. Add and Edit pass path and levels through the members
 * of the properties dialog, which writes them back only when OK passes its checks. Levels are
 * 0..10 in the dialogs and one less in the entries, so 0 is stored as -1.
 */
#include "OverlayListDlg.h"

#include "Codec.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "Format.h"
#include "MessageBox.h"
#include "OverlayFile.h"
#include "Profile.h"
#include "SaveFileDialog.h"
#include "UpDown.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr const char* kEditWithoutSelection =
    "To edit an overlay, select it by clicking\non its name in the list, and then click\nthe \"Edit\" "
    "button.";
constexpr const char* kDeleteWithoutSelection =
    "To delete an overlay, select it by clicking\non its name in the list, and then click\nthe \"Delete\" "
    "button.";
constexpr int kLowest = 0, kHighest = 10;
}  // namespace

// ---- The list ----

COverlayListDlg::COverlayListDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("OverlayListDlg");
    setWindowTitle(tr("Overlays"));
    m_List = new QTreeWidget(this);
    m_List->setObjectName("list453");
    m_List->setHeaderLabels({tr("Overlay"), tr("Min Lvl"), tr("Max Lvl")});
    m_List->setRootIsDecorated(false);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setAllColumnsShowFocus(true);
    m_List->header()->setStretchLastSection(false);
    // A double click does the same as the Edit button, working on the selected row.
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    auto* add = MakeButton(274, tr("&Add..."), this);
    auto* edit = MakeButton(275, tr("&Edit..."), this);
    auto* remove = MakeButton(276, tr("&Delete"), this);
    connect(add, &QPushButton::clicked, this, &COverlayListDlg::OnAdd);
    connect(edit, &QPushButton::clicked, this, &COverlayListDlg::OnEdit);
    connect(remove, &QPushButton::clicked, this, &COverlayListDlg::OnDelete);
    auto* side = new QVBoxLayout;
    side->addWidget(add);
    side->addWidget(edit);
    side->addWidget(remove);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_List, 1);
    top->addLayout(side);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Every chart copies the list when it is made.
    auto* note = new QLabel(
        tr("New charts show the changes made here; charts already open keep their overlays."), this);
    note->setObjectName("chartsNote");
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(note);
    layout->addWidget(buttons);
    resize(520, 300);
}

void COverlayListDlg::showEvent(QShowEvent* event) {
    // Filling here rather than in the constructor shows whatever OverlayList holds by the time the
    // dialog opens.
    FillList();
    QDialog::showEvent(event);
}

void COverlayListDlg::resizeEvent(QResizeEvent* event) {
    // The base class handles the new size first; the columns are then fitted to the list's
    // viewport.
    QDialog::resizeEvent(event);
    SetColumnWidths();
}

void COverlayListDlg::SetColumnWidths() {
    // The title two thirds of the width, each level a sixth.
    const int width = m_List->viewport()->width();
    // A viewport 300 pixels wide gives columns of 200, 50 and 50.
    m_List->setColumnWidth(0, width * 2 / 3);
    m_List->setColumnWidth(1, width / 6);
    m_List->setColumnWidth(2, width / 6);
}

void COverlayListDlg::FillList() {
    m_List->clear();
    for (const ExternalFileEntry& e : OverlayList) {
        // Levels are shown 1-based; a stored -1 shows as 0.
        m_List->addTopLevelItem(new QTreeWidgetItem(
            {FromCp1252(e.title), QString::number(e.LevelLow + 1), QString::number(e.LevelHigh + 1)}));
    }
    SetColumnWidths();
}

int COverlayListDlg::Selected() const {
    QTreeWidgetItem* item = m_List->currentItem();
    // The current item can be one that is no longer selected; it does not count, so Edit and
    // Delete act only on a highlighted row.
    if (!item || !item->isSelected()) return -1;
    return m_List->indexOfTopLevelItem(item);
}

void COverlayListDlg::OnAdd() {
    COverlayPropertiesDlg dlg(tr("Add New Overlay"), this);
    dlg.Path.clear();
    // A new overlay starts with the full range, 1..10 here and 0..9 in the entry.
    dlg.LevelLow = 1;
    dlg.LevelHigh = 10;
    if (dlg.exec() != QDialog::Accepted) return;
    ExternalFileEntry entry;
    entry.path = dlg.Path;
    // The title comes from the file itself; when it cannot be read, nothing is added.
    if (!ReadOverlayTitle(entry.path, entry.title)) return;
    entry.LevelLow = static_cast<int16_t>(dlg.LevelLow - 1);
    entry.LevelHigh = static_cast<int16_t>(dlg.LevelHigh - 1);
    OverlayList.push_back(entry);
    FillList();
}

void COverlayListDlg::OnEdit() {
    const int index = Selected();
    if (index < 0 || index >= static_cast<int>(OverlayList.size())) {
        ShowMessage(kEditWithoutSelection, MsgIcon::Error);
        return;
    }
    // The work is done on a copy, so Cancel or an unreadable new file leaves the list as it was.
    ExternalFileEntry entry = OverlayList[static_cast<size_t>(index)];
    COverlayPropertiesDlg dlg(tr("Edit Overlay"), this);
    dlg.Path = entry.path;
    dlg.LevelLow = entry.LevelLow + 1;
    dlg.LevelHigh = entry.LevelHigh + 1;
    if (dlg.exec() != QDialog::Accepted) return;
    entry.LevelLow = static_cast<int16_t>(dlg.LevelLow - 1);
    entry.LevelHigh = static_cast<int16_t>(dlg.LevelHigh - 1);
    // With the path unchanged, the entry keeps its place and its title, and the file is not read
    // again.
    if (dlg.Path == entry.path) {
        OverlayList[static_cast<size_t>(index)] = entry;
    } else {
        entry.path = dlg.Path;
        // The title of the new file must be read before the old entry is erased, or a failure
        // would lose it.
        if (!ReadOverlayTitle(entry.path, entry.title)) return;
        // The entry goes to the end of the list, as its row does.
        OverlayList.erase(OverlayList.begin() + index);
        OverlayList.push_back(entry);
    }
    FillList();
}

void COverlayListDlg::OnDelete() {
    const int index = Selected();
    if (index < 0 || index >= static_cast<int>(OverlayList.size())) {
        ShowMessage(kDeleteWithoutSelection, MsgIcon::Error);
        return;
    }
    // The stored title is Windows-1252 and is converted for the message. The local string must
    // live until StrFormat has used its c_str.
    const std::string title = Cp1252ToUtf8(OverlayList[static_cast<size_t>(index)].title);
    if (ShowMessage(StrFormat("Do you want to delete overlay\n\"%s\"?", title.c_str()), MsgIcon::Warning,
                    MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // The index was taken before the question, and the entry is erased only after a Yes.
    OverlayList.erase(OverlayList.begin() + index);
    FillList();
}

// ---- Properties ----

COverlayPropertiesDlg::COverlayPropertiesDlg(const QString& caption, QWidget* parent) : QDialog(parent) {
    setObjectName("OverlayPropertiesDlg");
    setWindowTitle(caption);
    m_Path = MakeEdit(184, this, 320);
    auto* browse = MakeButton(461, tr("&Browse..."), this);
    connect(browse, &QPushButton::clicked, this, &COverlayPropertiesDlg::OnBrowse);
    m_Low = MakeEdit(463, this);
    m_High = MakeEdit(464, this);
    // The arrows keep to 0..10, but a number can also be typed, which is why accept checks the
    // range again.
    m_LowSpin = MakeSpin(367, m_Low, kLowest, kHighest, this);
    m_HighSpin = MakeSpin(368, m_High, kLowest, kHighest, this);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_Path, 1);
    pathRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(tr("Overlay file"), pathRow);
    form->addRow(tr("Minimum level (0 never)"), EditWithSpin(m_Low, m_LowSpin, this));
    form->addRow(tr("Maximum level (0 never)"), EditWithSpin(m_High, m_HighSpin, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &COverlayPropertiesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COverlayPropertiesDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int COverlayPropertiesDlg::exec() {
    // The members must be set before exec, since the fields are filled from them here and not in
    // the constructor.
    m_Path->setText(QString::fromStdString(Path));
    ShowInt(m_Low, m_LowSpin, LevelLow);
    ShowInt(m_High, m_HighSpin, LevelHigh);
    return QDialog::exec();
}

void COverlayPropertiesDlg::accept() {
    // The numbers are taken first, as the dialog's data exchange did, then checked in order.
    int low = 0, high = 0;
    // Each refusal returns before QDialog::accept, so the dialog stays open and Path, LevelLow and
    // LevelHigh keep their old values.
    if (!ParseEditInt(m_Low, low)) return RefuseField(m_Low, "Please enter an integer.");
    if (!ParseEditInt(m_High, high)) return RefuseField(m_High, "Please enter an integer.");
    // Spaces around the path are dropped, so a field of blanks counts as empty. The result is
    // UTF-8, as exec expects when it shows Path.
    const std::string path = m_Path->text().trimmed().toStdString();
    if (path.empty()) {
        ShowMessage("Please enter the pathname of the Corvex overlay (.cvo) file.", MsgIcon::Error);
        m_Path->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (low < kLowest || low > kHighest)
        return RefuseField(m_Low, "The minimum activation level must be\nbetween 0 and 10.");
    if (high < kLowest || high > kHighest)
        return RefuseField(m_High, "The maximum activation level must be\nbetween 0 and 10.");
    // Equal levels pass, so 4 and 4 means one level only, and 0 with 0 is allowed and stored as -1
    // and -1.
    if (low > high)
        return RefuseField(m_Low, "The minimum activation level cannot be\nhigher than the maximum level!");
    // Reached only when every check has passed, so the caller gets a complete, ordered set of
    // values.
    Path = path;
    LevelLow = low;
    LevelHigh = high;
    QDialog::accept();
}

void COverlayPropertiesDlg::OnBrowse() {
    // The file in the field, else the folder last used.
    const QString folder = QString::fromStdString(GetProfileString("Paths", "Overlay"));
    QFileDialog dialog(this, tr("Overlay File"), FileDialogStart(m_Path->text().trimmed(), folder),
                       QStringLiteral("Corvex overlay files(*.cvo);;All files (*.*)"));
    dialog.setObjectName("OverlayFileDialog");
    // Uses Qt's own file dialog instead of the platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("cvo");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString file = dialog.selectedFiles().first();
    // Only the field changes; Path follows when OK is accepted.
    m_Path->setText(file);
    // The folder is remembered as soon as a file is chosen, even if the properties dialog is then
    // cancelled. absolutePath gives the folder without a closing slash, so one is added: a file in
    // /data/maps stores /data/maps/.
    WriteProfileString("Paths", "Overlay", QFileInfo(file).absolutePath().toStdString() + "/");
}
