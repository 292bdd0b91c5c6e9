/*
 * Lets the user edit the comet catalogue and the settings that choose and draw its comets.
 * CometRecords supplies the file reading, formatting and texts that the shared list editor needs
 * for this kind of record, and the dialog passes its list buttons on to that editor.
 * CCometLayer::ConfigureDialog fills the dialog's public values, runs it, copies them back after
 * OK and decides whether the chart must read the catalogue again. Within the dialog, OnInitDialog
 * moves the values into the controls, and accept checks them, saves the records and only then
 * moves them back.
 */
#include "CometCatalogDlg.h"

#include "Codec.h"
#include "CometCatalog.h"
#include "CometLayer.h"
#include "CometOrbitDlg.h"
#include "DialogControls.h"
#include "DialogSupport.h"
#include "ElementCheckList.h"
#include "ElementFiles.h"
#include "Format.h"
#include "MessageBox.h"
#include "Profile.h"
#include "UpDown.h"
#include "Utility.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

using namespace catalogfile;

namespace {

// The arrows and the checks in accept share these bounds, so an arrow cannot reach a level that OK
// would refuse.
constexpr int kLowestLevel = 0, kHighestLevel = 10;

}  // namespace

void CometRecords::Read(const std::string& path, std::vector<Record>& records, ElementFileSummary& summary) {
    ReadCometCatalog(path, nullptr, records, &summary);
}

bool CometRecords::Write(const std::string& path, const std::vector<Record>& records, FileSaveError* error) {
    return WriteCometCatalog(path, records, error);
}

void CometRecords::Parse(const std::vector<uint8_t>& bytes, std::vector<Record>& records,
                         ElementFileSummary& summary) {
    ParseCometCatalog(bytes, records, summary);
}

std::string CometRecords::Line(const Record& c) {
    return FormatCometCatalogLine(c);
}

// One text for the list's single column; the record keeps its name in Windows-1252, so it is
// converted for Qt here and to UTF-8 in DeleteQuestion.
QStringList CometRecords::Row(const Record& c) {
    return {FromCp1252(c.name)};
}

std::string CometRecords::DeleteQuestion(const Record& c) {
    const std::string name = Cp1252ToUtf8(c.name);
    return StrFormat("Delete comet \"%s\" from the catalog?", name.c_str());
}

// This struct is no QObject, so it borrows the dialog's tr and the title is looked up among the
// dialog's translations.
std::string CometRecords::OpenTitle() {
    return CCometCatalogDlg::tr("Open Comet Catalog").toStdString();
}

// Only builds and connects the controls. The public values are still their defaults at this point,
// since the caller sets them after construction; OnInitDialog shows them.
CCometCatalogDlg::CCometCatalogDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CometCatalogDlg");
    setWindowTitle(tr("Comets"));

    m_List = new CElementCheckList(1000, this);
    m_List->setColumnCount(1);
    m_List->setHeaderLabels({QString()});
    m_List->header()->setStretchLastSection(true);
    m_List->setMinimumSize(320, 260);
    // The editor gets its list before any signal is connected and long before LoadList has it read
    // a file.
    m_Editor.Attach(m_List);
    connect(m_List, &CElementCheckList::toggled, this,
            [this](QTreeWidgetItem* item, bool checked) { m_Editor.Toggled(item, checked); });
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });

    auto* listButtons = new QHBoxLayout;
    auto addButton = [&](int id, const QString& text, auto slot) {
        QPushButton* b = MakeButton(id, text, this);
        connect(b, &QPushButton::clicked, this, slot);
        listButtons->addWidget(b);
    };
    addButton(1004, tr("O&pen..."), [this] { OnOpen(); });
    addButton(1001, tr("&Add..."), [this] { OnAdd(); });
    addButton(1002, tr("&Edit..."), [this] { OnEdit(); });
    addButton(1003, tr("&Delete"), [this] { OnDelete(); });
    addButton(1005, tr("A&ll"), [this] { OnAll(true); });
    addButton(1006, tr("&None"), [this] { OnAll(false); });

    auto* selection = new QGroupBox(tr("Comets to compute"), this);
    // Qt makes radio buttons with the same parent exclude each other. Keeping this pair in its own
    // group box separates it from the pair under Display, so a choice in one leaves the other
    // alone.
    m_Flagged = MakeRadio(1007, tr("Only the selected comets"), selection);
    m_Interval = MakeRadio(1008, tr("All comets within"), selection);
    m_Days = MakeEdit(1009, selection, 64);
    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(m_Interval);
    intervalRow->addWidget(m_Days);
    intervalRow->addWidget(new QLabel(tr("days of perihelion"), selection), 1);
    auto* selectionLayout = new QVBoxLayout(selection);
    selectionLayout->addWidget(m_Flagged);
    selectionLayout->addLayout(intervalRow);

    auto* display = new QGroupBox(tr("Display"), this);
    m_Visible = MakeCheck(1016, tr("Show comets on the chart"), display);
    m_AllComets = MakeRadio(1011, tr("All selected comets"), display);
    m_Brighter = MakeRadio(1012, tr("Comets brighter than"), display);
    m_MagLimit = MakeEdit(1010, display, 64);
    auto* brighterRow = new QHBoxLayout;
    brighterRow->addWidget(m_Brighter);
    brighterRow->addWidget(m_MagLimit);
    brighterRow->addStretch(1);
    m_LabelName = MakeCheck(1018, tr("Label with names"), display);
    m_LabelMag = MakeCheck(1019, tr("Label with magnitudes"), display);
    m_Low = MakeEdit(1013, display, 40);
    m_High = MakeEdit(1015, display, 40);
    m_LowSpin = MakeSpin(1014, m_Low, kLowestLevel, kHighestLevel, display);
    m_HighSpin = MakeSpin(1017, m_High, kLowestLevel, kHighestLevel, display);
    auto* levels = new QFormLayout;
    levels->addRow(tr("Minimum level"), EditWithSpin(m_Low, m_LowSpin, display));
    levels->addRow(tr("Maximum level"), EditWithSpin(m_High, m_HighSpin, display));
    auto* displayLayout = new QVBoxLayout(display);
    displayLayout->addWidget(m_Visible);
    displayLayout->addWidget(m_AllComets);
    displayLayout->addLayout(brighterRow);
    displayLayout->addWidget(m_LabelName);
    displayLayout->addWidget(m_LabelMag);
    displayLayout->addLayout(levels);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCometCatalogDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCometCatalogDlg::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(m_List, 1);
    left->addLayout(listButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(selection);
    right->addWidget(display);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
}

// Filling the controls here rather than in the constructor also means that a dialog run a second
// time starts from its current public values and a fresh read of the file.
int CCometCatalogDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

void CCometCatalogDlg::OnInitDialog() {
    LoadList();
    // Cleared after the load, so that only what the user does from here on counts as a change.
    // Left set, they could make accept save an untouched file or ConfigureDialog reload the chart
    // for nothing.
    m_Editor.Modified = m_Editor.SelectionChanged = m_Editor.PathChanged = false;
    (SelectionMethod == 0 ? m_Flagged : m_Interval)->setChecked(true);
    m_Days->setText(QString::number(SelectionInterval));
    m_Visible->setChecked(Visible != 0);
    (MagFilter ? m_Brighter : m_AllComets)->setChecked(true);
    ShowDouble(m_MagLimit, MagLimit);
    m_LabelName->setChecked(LabelName != 0);
    m_LabelMag->setChecked(LabelMag != 0);
    ShowInt(m_Low, m_LowSpin, LevelLow);
    ShowInt(m_High, m_HighSpin, LevelHigh);
}

void CCometCatalogDlg::LoadList() {
    // The title names the file the comets were read from: the new file that took them earlier in
    // the run, when they went there.
    const FileLoad load = m_Editor.Load(Catalog);
    setWindowTitle(tr("Comets: %1").arg(QString::fromStdString(load.path)));
}

// A false answer leaves the path and the list as they are. The change flags are not cleared after
// the new list is loaded, unlike in OnInitDialog, because accept and ConfigureDialog still have to
// learn what happened before.
void CCometCatalogDlg::OnOpen() {
    std::string chosen;
    if (!m_Editor.ChooseAnother(this, Catalog, Catalog, AskOpenPath, chosen)) return;
    Catalog = chosen;
    LoadList();
}

// Offers the editor a starting record: perihelion today at distance 1.0, and eccentricity 1.0,
// which is a parabola. The record is a local, so it is up to the editor's Add whether it joins the
// list.
void CCometCatalogDlg::OnAdd() {
    const QDate today = QDate::currentDate();
    CometElements r;
    r.periYear = static_cast<int16_t>(today.year());
    r.periMonth = static_cast<int16_t>(today.month());
    r.periDay = today.day();
    r.periDistance = 1.0;
    r.eccentricity = 1.0;
    r.absMagH = 6.0;
    r.slopeK = 6.0;
    m_Editor.Add(this, r);
}

void CCometCatalogDlg::OnEdit() {
    m_Editor.Edit(this);
}

void CCometCatalogDlg::OnDelete() {
    m_Editor.Delete();
}

void CCometCatalogDlg::OnAll(bool selected) {
    m_Editor.SetAll(selected);
}

// Works in a fixed order: check the fields, save the records, store the path, hand over the
// values. The fields are read into locals, so a refusal at any step, such as 0 days where 1 is the
// least, returns with the public values as the caller set them and the dialog still open. Checking
// first also means that a mistyped number is found before the file is written.
void CCometCatalogDlg::accept() {
    int interval = 0, low = 0, high = 0;
    double magLimit = 0;
    if (!ReadIntegerField(m_Days, 1, 99999, interval)) return;
    if (!TakeDouble(m_MagLimit, -99, 99, magLimit)) return;
    if (!ReadIntegerField(m_Low, kLowestLevel, kHighestLevel, low)) return;
    if (!ReadIntegerField(m_High, kLowestLevel, kHighestLevel, high)) return;
    // A save that did not happen (it failed, or the user chose not to have the comets where they
    // could go) keeps the dialog open with the changes in it: Cancel drops them.
    if (m_Editor.Modified && !ListSaved(m_Editor.Save(Catalog))) return;
    // Reached only when the save succeeded or was not needed, so the profile is not pointed at a
    // new catalogue while its changes are still unsaved.
    if (m_Editor.PathChanged) {
        WriteProfileString("Comets", "Catalog", Catalog);
        CommitSettings();
    }
    // The radio pair becomes 0 for the flagged comets and 1 for the interval, the reverse of the
    // choice in OnInitDialog.
    SelectionMethod = m_Flagged->isChecked() ? 0 : 1;
    SelectionInterval = interval;
    Visible = m_Visible->isChecked() ? 1 : 0;
    MagFilter = m_Brighter->isChecked() ? 1 : 0;
    MagLimit = magLimit;
    LabelName = m_LabelName->isChecked() ? 1 : 0;
    LabelMag = m_LabelMag->isChecked() ? 1 : 0;
    LevelLow = low;
    LevelHigh = high;
    QDialog::accept();
}

// ---- The layer's command ----

bool CCometLayer::ConfigureDialog(CCometCatalog& catalog, QWidget* parent) {
    // The catalogue and layer keep levels from 0 and magnitudes in hundredths, while the dialog
    // shows levels from 1 and plain magnitudes. A stored level 4 and limit 1300 appear as 5 and
    // 13.0 and are turned back after OK; a shown level 0 is stored as -1.
    CCometCatalogDlg dlg(parent);
    dlg.Catalog = catalog.CatalogPath();
    dlg.SelectionMethod = catalog.SelectionMethod;
    dlg.SelectionInterval = catalog.SelectionInterval;
    dlg.LevelLow = catalog.LevelLow + 1;
    dlg.LevelHigh = catalog.LevelHigh + 1;
    dlg.Visible = Visible;
    dlg.MagFilter = MagFilter ? 1 : 0;
    dlg.MagLimit = MagLimit / 100.0;
    dlg.LabelName = LabelName;
    dlg.LabelMag = LabelMag;
    // Kept from before the dialog, because OK overwrites both in the catalogue and the reload test
    // below needs the old values.
    const int32_t method = catalog.SelectionMethod, interval = catalog.SelectionInterval;
    if (dlg.exec() == QDialog::Accepted) {
        // The path shown came from CatalogPath(), so the catalogue's own Catalog is replaced only
        // after a real change; a plain OK leaves it exactly as it was.
        if (dlg.PathChanged()) catalog.Catalog = dlg.Catalog;
        catalog.SelectionMethod = dlg.SelectionMethod;
        catalog.SelectionInterval = dlg.SelectionInterval;
        catalog.LevelLow = static_cast<int16_t>(dlg.LevelLow - 1);
        catalog.LevelHigh = static_cast<int16_t>(dlg.LevelHigh - 1);
        Visible = dlg.Visible;
        MagFilter = dlg.MagFilter ? 1 : 0;
        // Rounding matters for values such as 0.57, whose product with 100.0 falls just below 57.
        MagLimit = NearestInt(dlg.MagLimit * 100.0);
        LabelName = dlg.LabelName;
        LabelMag = dlg.LabelMag;
    }
    // Whether it ended with OK or not: the chart reads the catalogue again when what it selects
    // may have changed.
    const bool reload = (dlg.SelectionChanged() && catalog.SelectionMethod == 0) || dlg.PathChanged() ||
                        catalog.SelectionInterval != interval || catalog.SelectionMethod != method;
    // Ticks count only under method 0, where they decide which comets are taken. After Cancel the
    // method and interval still equal their copies, so only the editor's flags can ask for a
    // reload. Going from 180 to 200 days reloads; a new label setting or level range alone does
    // not.
    if (reload) {
        // Both go together: the items carry place and element indices, which would be stale once
        // the catalogue is emptied.
        catalog.Clear();
        m_Items.clear();
    }
    return reload;
}
